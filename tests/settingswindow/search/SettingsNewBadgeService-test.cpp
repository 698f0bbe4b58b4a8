/*
 * Checks how settings rows gain and lose their "new" badges through two stored id sets, the known
 * and the seen. A service compares its catalog with both sets when it is made, and its registry
 * adds rows to the seen set as they are marked. Once no new row is left unseen, the catalog's ids
 * become known and the seen set is emptied. The tests fill the sets with knowing(), make one or
 * more services and read the sets back.
 */
#include "settingswindow/search/SettingsNewBadgeService.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace quayline {
namespace {

using IDs = std::set<QString>;
using Rows = SettingsNewBadgeService::Rows;

// Rows "a" to "e" on two pages.
Rows rows(std::initializer_list<const char*> ids) {
    Rows made;
    for (const char* id : ids) {
        made.emplace_back();
        made.back().id = QString::fromLatin1(id);
        // The first letter picks the page: "a" and "b" go to page 1, anything from "c" on to page
        // 2.
        made.back().tab = id[0] < 'c' ? 1 : 2;
    }
    return made;
}

IDs known() {
    return SettingsStore::read(SettingsKeys::knownSettingsSearchIDs());
}

IDs seen() {
    return SettingsStore::read(SettingsKeys::seenNewSettingIDs());
}

// Asks only about the rows of the given catalog, so a badge on an id outside it would not show up
// here.
IDs badged(const SettingsNewBadgeService& service, const Rows& catalog) {
    IDs ids;
    for (const auto& row : catalog)
        if (service.registry().isNew(row.id)) ids.insert(row.id);
    return ids;
}

class SettingsNewBadgeServiceTest : public testing::Test {
protected:
    // A test may make its own service's registry the current one. That service ends with the test
    // body, so the pointer is cleared here before the next test.
    ~SettingsNewBadgeServiceTest() override { tunewell::SettingsNewBadgeRegistry::setCurrent(nullptr); }

    // Leaving out the second argument empties the seen set; it does not keep what was there.
    void knowing(const IDs& ids, const IDs& alreadySeen = {}) {
        SettingsStore::write(SettingsKeys::knownSettingsSearchIDs(), ids);
        SettingsStore::write(SettingsKeys::seenNewSettingIDs(), alreadySeen);
    }

    test::TemporarySettingsStore store;
};

TEST_F(SettingsNewBadgeServiceTest, the_first_opening_badges_nothing_and_knows_the_whole_catalog) {
    // Only the seen set is written. The known set stays unset, which is what makes this a first
    // opening.
    SettingsStore::write(SettingsKeys::seenNewSettingIDs(), {QStringLiteral("stale")});
    const Rows catalog = rows({"a", "b", "c"});
    const SettingsNewBadgeService service(catalog);
    EXPECT_TRUE(badged(service, catalog).empty());
    EXPECT_FALSE(service.registry().hasNewItems(1));
    EXPECT_EQ(known(), (IDs{"a", "b", "c"}));
    EXPECT_TRUE(seen().empty());
}

TEST_F(SettingsNewBadgeServiceTest, new_rows_keep_their_badges_across_openings_until_all_are_seen) {
    knowing({"a", "b"});
    const Rows catalog = rows({"a", "b", "c", "d", "e"});
    {
        // The block ends this service as closing the window would, so the next one has only the
        // stored sets to go by.
        SettingsNewBadgeService service(catalog);
        EXPECT_EQ(badged(service, catalog), (IDs{"c", "d", "e"}));
        service.registry().markSeen(QStringLiteral("c"));
        service.registry().markSeen(QStringLiteral("d"));
        // "a" is known already, so marking it must not bring it into the seen set.
        service.registry().markSeen(QStringLiteral("a"));
        EXPECT_EQ(seen(), (IDs{"c", "d"}));
        // "e" is still unseen, and the known set grows only when the last new row has been seen.
        EXPECT_EQ(known(), (IDs{"a", "b"}));
    }
    SettingsNewBadgeService reopened(catalog);
    EXPECT_EQ(badged(reopened, catalog), (IDs{"e"}));
    EXPECT_FALSE(reopened.registry().hasNewItems(1));
    // "e" is the last unseen row of page 2, so this completes the set: all five ids become known
    // and the seen set is emptied.
    reopened.registry().markPageSeen(2);
    EXPECT_EQ(known(), (IDs{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(seen().empty());
    EXPECT_TRUE(badged(SettingsNewBadgeService(catalog), catalog).empty());
}

TEST_F(SettingsNewBadgeServiceTest, a_shrunk_catalog_badges_nothing_and_keeps_the_removed_ids_known) {
    knowing({"a", "b", "gone"}, {"left"});
    const Rows catalog = rows({"a", "b"});
    const SettingsNewBadgeService service(catalog);
    EXPECT_TRUE(badged(service, catalog).empty());
    // With no new rows there is nothing to learn, and "gone" stays known, so it would not be
    // badged if it came back. The leftover "left" is dropped from the seen set.
    EXPECT_EQ(known(), (IDs{"a", "b", "gone"}));
    EXPECT_TRUE(seen().empty());
}

TEST_F(SettingsNewBadgeServiceTest, a_seen_set_that_already_covers_the_new_rows_makes_them_known_at_once) {
    // "other" is no row of the catalog: it vanishes with the seen set and does not become known.
    knowing({"a"}, {"b", "c", "other"});
    const Rows catalog = rows({"a", "b", "c"});
    const SettingsNewBadgeService service(catalog);
    EXPECT_TRUE(badged(service, catalog).empty());
    EXPECT_EQ(known(), (IDs{"a", "b", "c"}));
    EXPECT_TRUE(seen().empty());
}

TEST_F(SettingsNewBadgeServiceTest, marking_all_seen_clears_the_badges_on_screen_and_knows_the_catalog) {
    knowing({"a"}, {"b"});
    const Rows catalog = rows({"a", "b", "c", "d"});
    const SettingsNewBadgeService service(catalog);
    ASSERT_EQ(badged(service, catalog), (IDs{"c", "d"}));
    // markAllSeen() is static and gets no service, so the badges on screen are reached through the
    // current registry, which must be set before the call.
    tunewell::SettingsNewBadgeRegistry::setCurrent(&service.registry());
    int changes = 0;
    QObject::connect(&service.registry(), &tunewell::SettingsNewBadgeRegistry::newItemsChanged, [&] { ++changes; });
    SettingsNewBadgeService::markAllSeen(catalog);
    EXPECT_TRUE(badged(service, catalog).empty());
    // How many signals are sent is left open; one is enough for a view to redraw.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(known(), (IDs{"a", "b", "c", "d"}));
    EXPECT_TRUE(seen().empty());
    EXPECT_TRUE(badged(SettingsNewBadgeService(catalog), catalog).empty());
}

TEST_F(SettingsNewBadgeServiceTest, marking_all_seen_without_a_window_still_knows_the_catalog) {
    knowing({"gone"}, {"x"});
    SettingsNewBadgeService::markAllSeen(rows({"a", "b"}));
    // The known set is replaced by the catalog, so "gone" is forgotten here, while merely opening
    // a service keeps removed ids.
    EXPECT_EQ(known(), (IDs{"a", "b"}));
    EXPECT_TRUE(seen().empty());
}

} // namespace
} // namespace quayline
