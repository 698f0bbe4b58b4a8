/*
 * Tracks which setting ids still carry a dot and which were already reported as seen. Seeing a row
 * reports it but leaves its dot; leaving the page removes the page's dots and reports the rest.
 * The per-page sets keep their ids for good, so they are always read together with the set of ids
 * still new.
 */
#include "tunewell/SettingsNewBadgeRegistry.h"

namespace tunewell {

namespace {
// A QPointer, so a destroyed registry reads as null without being unset.
QPointer<SettingsNewBadgeRegistry>& currentRegistry() {
    static QPointer<SettingsNewBadgeRegistry> registry;
    return registry;
}
} // namespace

SettingsNewBadgeRegistry::SettingsNewBadgeRegistry(const std::vector<SettingsSearchItem>& items,
                                                   std::function<void(const QString&)> onSeen, QObject* parent)
    : QObject(parent)
    , m_onSeen(std::move(onSeen)) {
    for (const SettingsSearchItem& item : items) {
        m_newItemIDs.insert(item.id);
        m_newItemsByPage[item.tab].insert(item.id);
    }
}

SettingsNewBadgeRegistry::SettingsNewBadgeRegistry(const std::vector<Item>& items,
                                                   std::function<void(const QString&)> onSeen, QObject* parent)
    : SettingsNewBadgeRegistry(
          [&] {
              std::vector<SettingsSearchItem> entries(items.size());
              for (std::size_t i = 0; i < items.size(); ++i) {
                  entries[i].id = items[i].id;
                  entries[i].tab = items[i].page;
              }
              return entries;
          }(),
          std::move(onSeen), parent) {}

SettingsNewBadgeRegistry* SettingsNewBadgeRegistry::current() {
    return currentRegistry();
}

void SettingsNewBadgeRegistry::setCurrent(SettingsNewBadgeRegistry* registry) {
    currentRegistry() = registry;
}

bool SettingsNewBadgeRegistry::hasNewItems(qint64 page) const {
    const auto found = m_newItemsByPage.find(page);
    // The page's own set never shrinks; it has new items only while one of its ids is still new.
    return found != m_newItemsByPage.end() && found->second.intersects(m_newItemIDs);
}

void SettingsNewBadgeRegistry::markSeen(const QString& id) {
    if (!m_newItemIDs.contains(id) || m_seenItemIDsThisSession.contains(id)) return;
    m_seenItemIDsThisSession.insert(id);
    if (m_onSeen) m_onSeen(id);
}

void SettingsNewBadgeRegistry::markPageSeen(qint64 page) {
    const auto found = m_newItemsByPage.find(page);
    if (found == m_newItemsByPage.end()) return;
    // intersect() and subtract() change the set they are called on, hence the copies here and
    // below.
    const QSet<QString> shown = QSet<QString>(found->second).intersect(m_newItemIDs);
    if (shown.isEmpty()) return;
    // Done before the signal, so listeners calling isNew() get the new answer. With a and b new
    // and a already seen, both lose their dot and only b is reported.
    m_newItemIDs.subtract(shown);
    const QSet<QString> unreported = QSet<QString>(shown).subtract(m_seenItemIDsThisSession);
    m_seenItemIDsThisSession.subtract(shown);
    Q_EMIT newItemsChanged();
    if (m_onSeen)
        for (const QString& id : unreported)
            m_onSeen(id);
}

} // namespace tunewell
