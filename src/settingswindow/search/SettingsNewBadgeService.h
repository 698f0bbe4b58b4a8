#pragma once

#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsSearch.h"

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace quayline {

// Decides which catalog rows are new since the user's installation last knew the catalog, hands them to the
// kit's badge registry, and stores which of them the user has seen. Main thread only.
class SettingsNewBadgeService {
public:
    using Rows = std::vector<tunewell::SettingsSearchItem>;

    // Reads the known and seen sets, writing them back where the catalog settles them. A first run badges nothing.
    explicit SettingsNewBadgeService(const Rows& rows);
    ~SettingsNewBadgeService();

    // A registry over no rows when nothing is new.
    tunewell::SettingsNewBadgeRegistry& registry() const { return *m_registry; }

    // The registry's "seen" report: once every new id is seen, they all join the known set in one step.
    static void recordSeen(const QString& id, const QSet<QString>& newIDs);
    // Clears the current registry's badges and makes every row of the catalog known.
    static void markAllSeen(const Rows& rows);

private:
    std::unique_ptr<tunewell::SettingsNewBadgeRegistry> m_registry;
};

} // namespace quayline
