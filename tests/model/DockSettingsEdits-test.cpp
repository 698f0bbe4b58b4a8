/*
 * Checks how DockProfileManager edits a stored profile's pinned list, comparing the list read back
 * from the manager, the profiles in SettingsStore and the lines in the debug log. The fixture
 * starts from the same seven entries: w, leading boundary, a, group G of b and c, folder /f,
 * trailing boundary and t. A table of edits runs through one parameterised test, while edits that
 * create ids, delete icon files or need several steps have tests of their own. The logger has to
 * run before the edits and is taken down after the manager.
 */
#include "model/DockProfileManager.h"

#include "core/DebugLogger.h"
#include "model/CustomIconManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace quayline {
namespace {

// The key doubles as the name, so a test finds the app again under the id "app:" plus key, such as
// app:b.
DockItem app(const char* key, std::optional<QString> icon = std::nullopt) {
    return DockItem::app(QString::fromLatin1(key), QString::fromLatin1(key), icon);
}

// Gives a std::string because gtest streams that as readable text; one entry per line shows where
// two lists part.
std::string joined(const QStringList& list) {
    return list.join(QStringLiteral("\n")).toStdString();
}

// Looks at one level: a group gives its own id and not those of its members, so checks on members
// pass the group's items in instead.
QStringList idsOf(const std::vector<DockItem>& items) {
    QStringList ids;
    for (const DockItem& item : items)
        ids << item.id();
    return ids;
}

// A profile with items in all three zones and a group, edited through the manager with the debug log on.
class DockSettingsEditsTest : public testing::Test {
protected:
    // The store member already exists when this body runs, so the debug setting lands in it, ahead
    // of the logger's start. Creating the profile adds no [DockSettings] line, which lets tests
    // compare the whole filtered log with the lines of their own edits.
    DockSettingsEditsTest() {
        CustomIconManager::reset();
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        manager = std::make_unique<DockProfileManager>(desktop.platform());
        // Only the id is kept. In the full list a is at position 2, but movePinnedItems counts
        // without the two boundaries, so there its offset is 1.
        work = manager
                   ->createProfile(QStringLiteral("Work"),
                                   DockConfiguration{{DockItem::widgetStackReference("w"),
                                                      DockItem::zoneBoundary(DockZoneEdge::leading), app("a"),
                                                      DockItem::appGroup("G", "Tools", {app("b"), app("c")}),
                                                      DockItem::folder("/f", "F"),
                                                      DockItem::zoneBoundary(DockZoneEdge::trailing), app("t")}})
                   .id;
    }
    // The manager is reset by hand because members are destroyed only after this body; otherwise
    // it would still be alive when the logger is uninstalled.
    ~DockSettingsEditsTest() override {
        manager.reset();
        DebugLogger::uninstall();
        CustomIconManager::reset();
    }

    // Looks the profile up afresh and copies its list, so a result taken before an edit stays as
    // it was. The work profile must exist, as the lookup is dereferenced directly.
    std::vector<DockItem> pinned() const { return manager->profile(work)->configuration.pinnedItems; }
    // Finds top-level entries only, so app:b inside G is not found. An unknown id gives a default
    // DockItem.
    DockItem item(const QString& id) const {
        for (const DockItem& item : pinned())
            if (item.id() == id) return item;
        return {};
    }
    QStringList logLines() { return test::debugLogLines(desktop, QStringLiteral("[DockSettings]")); }
    // Each call overwrites the same source.png, so tests must go by the returned path of the
    // imported icon. The colour makes the content of two imports differ.
    QString importedIcon(QColor color) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        const QString source = files.filePath(QStringLiteral("source.png"));
        EXPECT_TRUE(image.save(source, "PNG"));
        return *CustomIconManager::importIcon(desktop.fileLocations(), source);
    }

    // Declaration order matters: the store is built first and destroyed last, so the desktop and
    // the manager spend their whole life with it in place.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    std::unique_ptr<DockProfileManager> manager;
    QString work;
};

// The edit gets the group as it stood before the call and checks return values itself, since the
// runner looks only at the list and the log. The name becomes part of the gtest name, so it must
// be unique and made of letters, digits or underscores.
struct EditCase {
    const char* name;
    std::function<void(DockProfileManager&, const QString& profileId, const DockItem& group)> edit;
    QStringList expected; // empty: the list stays as it was
    QString logLine;      // empty: nothing logged
};

class DockSettingsEditCaseTest : public DockSettingsEditsTest, public testing::WithParamInterface<EditCase> {};

TEST_P(DockSettingsEditCaseTest, edits_the_stored_list_and_logs_the_change) {
    // Both copies are taken ahead of the edit, one as the manager reports it and one as the store
    // holds it. A row that expects no change must leave both equal.
    const std::vector<DockItem> before = pinned();
    const std::vector<DockProfile> stored = SettingsStore::read(SettingsKeys::dockProfiles());
    GetParam().edit(*manager, work, item(QStringLiteral("appGroup:G")));
    if (GetParam().expected.isEmpty()) {
        EXPECT_EQ(pinned(), before);
        EXPECT_EQ(SettingsStore::read(SettingsKeys::dockProfiles()), stored) << "nothing written";
    } else {
        // Ids show order and presence only; the members of a group are checked through the keys in
        // the log line.
        EXPECT_EQ(idsOf(pinned()), GetParam().expected) << joined(idsOf(pinned()));
    }
    // The match is exact, so an extra line from the same edit fails the row too. The reorder rows
    // expect none, as movePinnedItems writes no [DockSettings] line.
    const QStringList lines = logLines();
    if (GetParam().logLine.isEmpty())
        EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
    else
        EXPECT_EQ(lines, QStringList{GetParam().logLine}) << joined(lines);
}

// The starting list in log form, cut off before the trailing boundary. New center items land at
// that cut, so users of this string add their items, then the trailing boundary and t.
const QString fullResult = QStringLiteral(
    "Widget Stack(widgetStack:w) | Leading Edge(zoneBoundary:leading) | app(a) | "
    "group(id:appGroup:G,name:Tools,keys:[b,c]) | Folder(folder:/f)");

// In the append row, b is taken although G holds it, because only top-level entries count as
// pinned there; a, the second /x and the separator are dropped. The rest lands between /f and the
// trailing boundary. In the row that moves to 5, offsets 1 and 3 pick a and /f, which end up
// behind t.
INSTANTIATE_TEST_SUITE_P(
    Edits, DockSettingsEditCaseTest,
    testing::Values(
        EditCase{"AppendLandsBeforeTheTrailingZone",
                 [](DockProfileManager& m, const QString& p, const DockItem&) {
                     // b is pinned only inside the group, a at the top level; the folder comes twice.
                     m.appendPinnedItems(p, {app("b"), app("a"), DockItem::folder("/x", "X"),
                                             DockItem::folder("/x", "X"), DockItem::separator("s")});
                 },
                 {"widgetStack:w", "zoneBoundary:leading", "app:a", "appGroup:G", "folder:/f", "app:b",
                  "folder:/x", "zoneBoundary:trailing", "app:t"},
                 "[DockSettings] appendPinnedItems - additions=app(b) | Folder(folder:/x) result=" + fullResult +
                     " | app(b) | Folder(folder:/x) | Trailing Edge(zoneBoundary:trailing) | app(t)"},
        EditCase{"AppendOfPinnedOrNonContentItemsWritesNothing",
                 [](DockProfileManager& m, const QString& p, const DockItem&) {
                     // Both a in the center zone and t in the trailing one count as pinned
                     // already, and a separator or spacer is not content. Nothing is left to add,
                     // so there is no write and no log line.
                     m.appendPinnedItems(p, {app("a"), app("t"), DockItem::separator("s"), DockItem::spacer("g")});
                     m.appendPinnedItems(p, {});
                 },
                 {},
                 {}},
        EditCase{"GroupFromAppsOneOfWhichIsGroupedMergesIntoThatGroup",
                 [](DockProfileManager& m, const QString& p, const DockItem&) {
                     // Since c is already in G, that group is the target and its id is returned
                     // instead of a new one. Only d and e join, giving b, c, d, e with c kept
                     // once.
                     EXPECT_EQ(m.addAppGroup(p, {"d", "c", "e"}, {app("d"), app("c"), app("e")}),
                               QStringLiteral("appGroup:G"));
                 },
                 {"widgetStack:w", "zoneBoundary:leading", "app:a", "appGroup:G", "folder:/f",
                  "zoneBoundary:trailing", "app:t"},
                 "[DockSettings] addAppGroup - newKeys=[\"c\", \"d\", \"e\"] result=Widget Stack(widgetStack:w) "
                 "| Leading Edge(zoneBoundary:leading) | app(a) | group(id:appGroup:G,name:Tools,keys:[b,c,d,e]) | "
                 "Folder(folder:/f) | Trailing Edge(zoneBoundary:trailing) | app(t)"},
        EditCase{"AddingAppsTheGroupHoldsWritesNothing",
                 [](DockProfileManager& m, const QString& p, const DockItem& g) {
                     // G holds c, given directly, and b, given inside another group, so unpacking
                     // H brings nothing new.
                     m.addItemsToGroup(p, {app("c"), DockItem::appGroup("H", "H", {app("b")})}, g);
                     // A folder yields no app, so the group has nothing to take from it.
                     m.addItemsToGroup(p, {DockItem::folder("/y", "Y")}, g);
                     // The target is a folder and not a group, so z is not added anywhere.
                     m.addItemsToGroup(p, {app("z")}, DockItem::folder("/f", "F"));
                 },
                 {},
                 {}},
        EditCase{"AddingToAGroupTakesTheAppsInsideTheItems",
                 [](DockProfileManager& m, const QString& p, const DockItem& g) {
                     // H is unpacked into c and d. G already has c, and d comes a second time on
                     // its own, so a single d is added; H itself does not get pinned.
                     m.addItemsToGroup(p, {DockItem::appGroup("H", "H", {app("c"), app("d")}), app("d")}, g);
                 },
                 {"widgetStack:w", "zoneBoundary:leading", "app:a", "appGroup:G", "folder:/f",
                  "zoneBoundary:trailing", "app:t"},
                 "[DockSettings] addItemsToGroup - group=appGroup:G additions=app(d) result=Widget "
                 "Stack(widgetStack:w) | Leading Edge(zoneBoundary:leading) | app(a) | "
                 "group(id:appGroup:G,name:Tools,keys:[b,c,d]) | Folder(folder:/f) | Trailing "
                 "Edge(zoneBoundary:trailing) | app(t)"},
        EditCase{"ReorderToTheEditableCountGoesToTheVeryEnd",
                 [](DockProfileManager& m, const QString& p, const DockItem&) {
                     // Editable: w, a, G, /f, t. Out-of-range offsets are ignored.
                     m.movePinnedItems(p, std::set<int>{1, 3, 9, -1}, 5);
                 },
                 {"widgetStack:w", "zoneBoundary:leading", "appGroup:G", "zoneBoundary:trailing", "app:t",
                  "app:a", "folder:/f"},
                 {}},
        EditCase{"ReorderInFrontOfAnItemKeepsTheMovedOrder",
                 [](DockProfileManager& m, const QString& p, const DockItem&) {
                     // The set iterates as 1, 4 however it is written, so a comes before t. Both
                     // go in front of w, which takes t out of the trailing zone and leaves that
                     // zone's boundary as the last entry.
                     m.movePinnedItems(p, std::set<int>{4, 1}, 0);
                 },
                 {"app:a", "app:t", "widgetStack:w", "zoneBoundary:leading", "appGroup:G", "folder:/f",
                  "zoneBoundary:trailing"},
                 {}},
        EditCase{"ReorderWithNoOffsetInRangeWritesNothing",
                 [](DockProfileManager& m, const QString& p, const DockItem&) {
                     // Five editable items have offsets 0 to 4, so 5 and 7 pick nothing. As a
                     // destination 5 is valid and means the end; as an offset to move it is not.
                     m.movePinnedItems(p, std::set<int>{5, 7}, 0);
                 },
                 {},
                 {}},
        EditCase{"MovingAnAppIntoItsOwnGroupDoesNothing",
                 [](DockProfileManager& m, const QString& p, const DockItem& g) {
                     // G already holds b, so the move reports false instead of removing and adding
                     // it again.
                     EXPECT_FALSE(m.moveAppIntoGroup(p, QStringLiteral("b"), g));
                     // An app that is not pinned anywhere cannot be moved, so the target group
                     // must stay as it was.
                     EXPECT_FALSE(m.moveAppIntoGroup(p, QStringLiteral("nowhere"), g));
                 },
                 {},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockSettingsEditsTest, moving_a_top_level_app_into_a_group_logs_the_new_list) {
    // The app leaves the trailing zone and joins behind b and c, so the logged list ends with the
    // bare trailing boundary.
    ASSERT_TRUE(manager->moveAppIntoGroup(work, QStringLiteral("t"), item(QStringLiteral("appGroup:G"))));
    EXPECT_EQ(logLines(),
              QStringList{"[DockSettings] moveAppIntoGroup - app=t group=appGroup:G result=Widget "
                          "Stack(widgetStack:w) | Leading Edge(zoneBoundary:leading) | app(a) | "
                          "group(id:appGroup:G,name:Tools,keys:[b,c,t]) | Folder(folder:/f) | Trailing "
                          "Edge(zoneBoundary:trailing)"});
}

TEST_F(DockSettingsEditsTest, a_new_group_sits_at_the_end_of_the_center_zone_with_the_apps_in_their_order) {
    // Neither y nor x is in a group yet, so a new one is made, unlike the table row where c pulls
    // the others into G.
    const std::optional<QString> group = manager->addAppGroup(work, {"y", "x"}, {app("y"), app("x")});
    ASSERT_TRUE(group);
    // The id is random, so only its shape can be checked: a UUID in upper case without braces,
    // whereas QUuid::toString() gives lower case with braces by default.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^appGroup:[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(*group)
                    .hasMatch())
        << group->toStdString();
    // The parentheses around the list are needed: the preprocessor would otherwise split the
    // braces at their commas into extra macro arguments.
    EXPECT_EQ(idsOf(pinned()), (QStringList{"widgetStack:w", "zoneBoundary:leading", "app:a", "appGroup:G",
                                            "folder:/f", *group, "zoneBoundary:trailing", "app:t"}));
    const DockItem created = item(*group);
    EXPECT_EQ(created.name, QStringLiteral("App Group"));
    // Members keep the order of the request, y then x. The log line below sorts its keys to x, y,
    // so it cannot stand in for this check.
    EXPECT_EQ(idsOf(created.items), (QStringList{"app:y", "app:x"}));
    EXPECT_FALSE(created.customIconPath);
    EXPECT_EQ(logLines(), QStringList{"[DockSettings] addAppGroup - newKeys=[\"x\", \"y\"] result=" + fullResult +
                                      " | group(id:" + *group +
                                      ",name:App Group,keys:[x,y]) | Trailing Edge(zoneBoundary:trailing) | app(t)"});
}

TEST_F(DockSettingsEditsTest, removing_the_last_member_removes_the_group_and_its_unused_icon) {
    // One icon is used only by h in group H, the other by s both in the Home profile and in group
    // K. Removing each member then shows both outcomes for the file.
    const QString ownIcon = importedIcon(Qt::red);
    const QString sharedIcon = importedIcon(Qt::blue);
    manager->createProfile(QStringLiteral("Home"), DockConfiguration{{app("s", sharedIcon)}});
    const QString solo = manager
                             ->createProfile(QStringLiteral("Solo"),
                                             DockConfiguration{{DockItem::appGroup("H", "H", {app("h", ownIcon)}),
                                                                DockItem::appGroup("K", "K", {app("s", sharedIcon)})}})
                             .id;
    // A copy taken before the removal, so it can be passed again once the stored group is gone.
    const DockItem h = manager->profile(solo)->configuration.pinnedItems.at(0);
    EXPECT_EQ(manager->removeItemFromGroup(solo, h.items[0], h), DockProfileManager::MemberRemoval::groupRemoved);
    // The stored list decides and not the copy passed in: H no longer exists, so the repeat
    // changes nothing and adds no log line.
    EXPECT_EQ(manager->removeItemFromGroup(solo, h.items[0], h), DockProfileManager::MemberRemoval::unchanged);
    EXPECT_FALSE(QFileInfo::exists(ownIcon));
    // With H removed, K has moved up to position 0.
    const DockItem k = manager->profile(solo)->configuration.pinnedItems.at(0);
    EXPECT_EQ(manager->removeItemFromGroup(solo, k.items[0], k), DockProfileManager::MemberRemoval::groupRemoved);
    EXPECT_TRUE(QFileInfo::exists(sharedIcon)) << "the Home profile still uses it";
    EXPECT_TRUE(manager->profile(solo)->configuration.pinnedItems.empty());
    // Two lines for three calls. The second ends right after "result=" because the list is empty
    // by then.
    EXPECT_EQ(logLines(), (QStringList{"[DockSettings] removeItemFromGroup - removed=app(h) result=group(id:appGroup:K,"
                                       "name:K,keys:[s])",
                                       "[DockSettings] removeItemFromGroup - removed=app(s) result="}));
}

TEST_F(DockSettingsEditsTest, moving_the_only_member_of_a_group_into_another_removes_it_and_its_icon) {
    const QString icon = importedIcon(Qt::green);
    // Here the icon belongs to group H itself and not to its member h, so it must go when the
    // group does.
    const QString solo = manager
                             ->createProfile(QStringLiteral("Solo"),
                                             DockConfiguration{{DockItem::appGroup("G", "G", {app("a")}),
                                                                DockItem::appGroup("H", "H", {app("h")}, icon)}})
                             .id;
    const DockItem g = manager->profile(solo)->configuration.pinnedItems.at(0);
    // Taking h out leaves H empty, and an empty group is not kept: H disappears from the list and
    // its icon file is deleted.
    EXPECT_TRUE(manager->moveAppIntoGroup(solo, QStringLiteral("h"), g));
    const std::vector<DockItem> items = manager->profile(solo)->configuration.pinnedItems;
    // Stops the test unless exactly one entry is left, so indexing items[0] below is valid.
    ASSERT_EQ(idsOf(items), QStringList{"appGroup:G"});
    EXPECT_EQ(idsOf(items[0].items), (QStringList{"app:a", "app:h"}));
    EXPECT_FALSE(QFileInfo::exists(icon));
}

TEST_F(DockSettingsEditsTest, group_members_reorder_in_the_stored_group) {
    manager->addItemsToGroup(work, {app("d")}, item(QStringLiteral("appGroup:G")));
    // This copy holds b, c, d and is used for both moves, though the first one makes it out of
    // date.
    const DockItem g = item(QStringLiteral("appGroup:G"));
    manager->moveGroupMembers(work, {2}, 0, g);
    EXPECT_EQ(idsOf(item(QStringLiteral("appGroup:G")).items), (QStringList{"app:d", "app:b", "app:c"}));
    // Offsets apply to the stored order d, b, c: d and b go behind c, giving c, d, b. Applied to
    // the old copy b, c, d they would give d, b, c. The destination 3 is counted before the moved
    // members are taken out, so it means the end.
    manager->moveGroupMembers(work, {0, 1}, 3, g);
    EXPECT_EQ(idsOf(item(QStringLiteral("appGroup:G")).items), (QStringList{"app:c", "app:d", "app:b"}));
}

} // namespace
} // namespace quayline
