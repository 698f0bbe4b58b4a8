/*
 * Compares the catalog's row ids with two stored sets, the known ids and the seen new ones, and
 * builds a badge registry from the difference. The constructor picks the rows to badge; afterwards
 * the registry calls recordSeen() for each id seen. When no new id is left unseen, makeKnown()
 * merges them into the known set and empties the seen set, so the next start finds nothing new.
 */
#include "settingswindow/search/SettingsNewBadgeService.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"

#include <set>

namespace quayline {

namespace {

using IDs = std::set<QString>;

IDs idsOf(const SettingsNewBadgeService::Rows& rows) {
    IDs ids;
    for (const auto& row : rows)
        ids.insert(row.id);
    return ids;
}

void makeKnown(const QSet<QString>& newIDs) {
    IDs known = SettingsStore::read(SettingsKeys::knownSettingsSearchIDs());
    known.insert(newIDs.begin(), newIDs.end());
    // Known is written before seen is cleared. If only the first write lands, the next start finds
    // no new ids and clears the seen set itself; the other order could bring badges back.
    SettingsStore::write(SettingsKeys::knownSettingsSearchIDs(), known);
    SettingsStore::write(SettingsKeys::seenNewSettingIDs(), {});
}

std::unique_ptr<tunewell::SettingsNewBadgeRegistry> emptyRegistry() {
    return std::make_unique<tunewell::SettingsNewBadgeRegistry>(SettingsNewBadgeService::Rows{}, nullptr);
}

} // namespace

SettingsNewBadgeService::SettingsNewBadgeService(const Rows& rows) {
    const IDs known = SettingsStore::read(SettingsKeys::knownSettingsSearchIDs());
    // An empty known set is the mark of a first run. Without this branch every row would count as
    // new.
    if (known.empty()) {
        SettingsStore::write(SettingsKeys::knownSettingsSearchIDs(), idsOf(rows));
        SettingsStore::write(SettingsKeys::seenNewSettingIDs(), {});
        m_registry = emptyRegistry();
        return;
    }
    QSet<QString> newIDs;
    for (const auto& row : rows)
        if (!known.contains(row.id)) newIDs.insert(row.id);
    if (newIDs.isEmpty()) {
        SettingsStore::write(SettingsKeys::seenNewSettingIDs(), {});
        m_registry = emptyRegistry();
        return;
    }
    const IDs seen = SettingsStore::read(SettingsKeys::seenNewSettingIDs());
    Rows unseen;
    // With a known, b seen and rows a, b, c, the new ids are b and c, but only c gets a badge.
    for (const auto& row : rows)
        if (newIDs.contains(row.id) && !seen.contains(row.id)) unseen.push_back(row);
    // Reached when every new id still in the catalog was seen earlier, for instance after the one
    // unseen row was dropped from the catalog.
    if (unseen.empty()) {
        makeKnown(newIDs);
        m_registry = emptyRegistry();
        return;
    }
    // The callback keeps its own copy of all new ids, not just the unseen ones, and calls a static
    // method, so it does not depend on this object.
    m_registry = std::make_unique<tunewell::SettingsNewBadgeRegistry>(
        unseen, [newIDs](const QString& id) { recordSeen(id, newIDs); });
}

SettingsNewBadgeService::~SettingsNewBadgeService() = default;

void SettingsNewBadgeService::recordSeen(const QString& id, const QSet<QString>& newIDs) {
    IDs seen = SettingsStore::read(SettingsKeys::seenNewSettingIDs());
    seen.insert(id);
    SettingsStore::write(SettingsKeys::seenNewSettingIDs(), seen);
    for (const QString& newID : newIDs)
        if (!seen.contains(newID)) return;
    makeKnown(newIDs);
}

void SettingsNewBadgeService::markAllSeen(const Rows& rows) {
    if (tunewell::SettingsNewBadgeRegistry* current = tunewell::SettingsNewBadgeRegistry::current()) {
        for (const auto& row : rows)
            current->markSeen(row.id);
        std::set<qint64> pages;
        for (const auto& row : rows)
            pages.insert(row.tab);
        // Collected in a set first, so each page is marked once however many rows it has.
        for (qint64 page : pages)
            current->markPageSeen(page);
    }
    // Replaces the known set, unlike makeKnown(), which adds to it: ids no longer in the catalog
    // drop out. Written last, so it settles whatever the marking above caused to be stored.
    SettingsStore::write(SettingsKeys::knownSettingsSearchIDs(), idsOf(rows));
    SettingsStore::write(SettingsKeys::seenNewSettingIDs(), {});
}

} // namespace quayline
