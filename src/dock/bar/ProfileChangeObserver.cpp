/*
 * Remembers the id of the profile resolved for one display and calls back when a new resolution
 * gives another id. Manager signals and mapping changes both go through reread(), which filters
 * out those that leave the id as it was.
 */
#include "dock/bar/ProfileChangeObserver.h"

#include "model/DockProfileManager.h"

namespace quayline {

ProfileChangeObserver::ProfileChangeObserver(DockProfileManager& manager, QString screenIdentifier,
                                             std::map<QString, QString> displayProfileMapping,
                                             std::function<void()> onProfileChanged)
    : m_manager(&manager)
    , m_screenIdentifier(std::move(screenIdentifier))
    , m_mapping(std::move(displayProfileMapping))
    , m_onProfileChanged(std::move(onProfileChanged))
    , m_profileID(resolve()) {
    connect(&manager, &DockProfileManager::profilesChanged, this, &ProfileChangeObserver::reread);
    connect(&manager, &DockProfileManager::activeProfileIdChanged, this, &ProfileChangeObserver::reread);
}

void ProfileChangeObserver::setDisplayProfileMapping(std::map<QString, QString> mapping) {
    if (mapping == m_mapping) return;
    m_mapping = std::move(mapping);
    reread();
}

QString ProfileChangeObserver::resolve() const {
    return m_manager ? m_manager->profileForDisplay(m_screenIdentifier, m_mapping).id : QString();
}

void ProfileChangeObserver::reread() {
    QString now = resolve();
    if (now == m_profileID) return;
    m_profileID = std::move(now);
    // The callback may destroy this observer. The local copy keeps the running function alive, and
    // the new id is stored beforehand, so profileID() already answers with it.
    const auto changed = m_onProfileChanged;
    if (changed) changed();
}

} // namespace quayline
