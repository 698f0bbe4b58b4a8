/*
 * Answers badge queries for an application by bundle identifier or bundle path, asking the store
 * on each call.
 */
#include "paneforge/facade/AppBadgeState.h"

#include "paneforge/dock/DockBadgeStore.h"

namespace paneforge {

AppBadgeState::AppBadgeState(std::optional<QString> bundleIdentifier, std::optional<QUrl> bundleURL,
                             AppBadgeLookup lookup, DockBadgeStore& badgeStore, QObject* parent)
    : QObject(parent)
    , m_bundleIdentifier(std::move(bundleIdentifier))
    , m_bundleURL(std::move(bundleURL))
    , m_lookup(std::move(lookup))
    , m_badgeStore(badgeStore) {}

std::optional<QString> AppBadgeState::badgeText() const {
    if (m_lookup.kind == AppBadgeLookup::Kind::bundleIdentifier)
        return m_badgeStore.badgeForBundleIdentifier(m_lookup.value);
    return m_badgeStore.badgeForBundleURL(QUrl::fromLocalFile(m_lookup.value));
}

// Gives 0 without a badge and also when the text yields no number, so hasBadge() can be true while
// the count is 0.
qint64 AppBadgeState::badgeCount() const {
    const auto text = badgeText();
    return text ? DockBadgeStore::badgeNumber(*text).value_or(0) : 0;
}

void AppBadgeState::bumpBadgeVersion() {
    ++m_badgeVersion;
    Q_EMIT badgeVersionChanged();
}

} // namespace paneforge
