/*
 * Tests the app group editor inside a complete DockSettingsPage that runs on a temporary store and
 * a simulated desktop. Edits enter as mouse drags, row removals or direct calls on the page, and
 * end up in the stored profile "work". The table cases then compare the stored members, the rows
 * shown, the selected item and the debug log lines. The last two tests change the profile behind
 * the page, to show that an edit works on the list as stored now and not on the one the rows were
 * built from.
 */
#include "settingswindow/pages/DockAppGroupEditor.h"

#include "core/DebugLogger.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

namespace quayline {
namespace {

// The title is the key in upper case, so the tests can derive the expected row titles from the
// stored keys.
DockItem memberApp(const char* key) {
    return DockItem::app(QString::fromLatin1(key), QString::fromLatin1(key).toUpper());
}

// The fixed id makes the item's id "appGroup:G", which the tests select and search for.
DockItem toolsGroup(std::vector<DockItem> members) {
    return DockItem::appGroup(QStringLiteral("G"), QStringLiteral("Tools"), std::move(members));
}

// "work": a widget stack in the leading zone, an app, the group Tools (b, c, d) and a folder in the centre, an app
// in the trailing zone.
std::vector<DockItem> threeZoneItems() {
    // Zones are not stored per item; the two boundary entries split the flat list. What stands
    // before the leading one or after the trailing one lies in an outer zone, so an edit of the
    // group has to leave the other six entries in place.
    return {DockItem::widgetStackReference(QStringLiteral("w")),
            DockItem::zoneBoundary(DockZoneEdge::leading),
            memberApp("a"),
            toolsGroup({memberApp("b"), memberApp("c"), memberApp("d")}),
            DockItem::folder(QStringLiteral("/f"), QStringLiteral("F")),
            DockItem::zoneBoundary(DockZoneEdge::trailing),
            memberApp("t")};
}

// The list as the edit log describes it, with the group holding `keys` (none: the group is gone).
QString describedWithGroup(const std::optional<QString>& keys) {
    // The separator after the group belongs to the optional part, so leaving the group out does
    // not produce two separators in a row.
    return QStringLiteral("Widget Stack(widgetStack:w) | Leading Edge(zoneBoundary:leading) | app(a) | ") +
           (keys ? QStringLiteral("group(id:appGroup:G,name:Tools,keys:[%1]) | ").arg(*keys) : QString()) +
           QStringLiteral("Folder(folder:/f) | Trailing Edge(zoneBoundary:trailing) | app(t)");
}

// The Apps & Profiles page on "work" with the pinned items open, Tools chosen and the debug log on.
class DockAppGroupEditorTest : public ::testing::Test {
protected:
    DockAppGroupEditorTest() {
        // Cleared here and again in the destructor, so that icons held by the manager do not pass
        // from one test to another.
        CustomIconManager::reset();
        // The setting is on before the logger is installed and starts observing, so it sees debug
        // mode enabled from the start.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        // Alerts are answered with Ok at once, since a real dialog would wait for a user.
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .alertRunner = [](QMessageBox&) { return int(QMessageBox::Ok); },
                                        .clock = &desktop.platform().clock()});
        DockProfile work;
        work.id = QStringLiteral("work");
        work.name = QStringLiteral("Work");
        work.configuration.pinnedItems = threeZoneItems();
        DockProfile fallback;
        fallback.id = QStringLiteral("default");
        fallback.name = QStringLiteral("Default");
        // The order matters: "work" is at index 1, which a later test relies on when it edits the
        // stored list.
        SettingsStore::write(SettingsKeys::dockProfiles(), {fallback, work});
        // The manager is a member and was built before these profiles were written, so it has to
        // read them again.
        manager.reloadStoredRecords();
        // Done before the page is built, because the page is handed only the platform and not this
        // manager.
        DockProfileManager::setShared(&manager);
        page = std::make_unique<DockSettingsPage>(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        // The drags aim at real row positions, so the page is given a fixed size and shown before
        // any row is measured.
        page->resize(720, 1400);
        page->show();
        desktop.settle();
        // The profile is chosen before the item, as the item id set below belongs to the list of
        // "work".
        page->setProfileListSelection(QStringLiteral("work"));
        page->profilesPanel().editDoneButton().click();
        page->setSelectedItemId(QStringLiteral("appGroup:G"));
        desktop.settle();
        // Delivers what Qt itself has still queued, such as layout requests, so that the rows have
        // their final positions.
        QApplication::processEvents();
    }
    ~DockAppGroupEditorTest() override {
        // The page goes first, while the shared manager, the kit and the logger are still
        // installed. The manager is a member and is destroyed only after this body.
        page.reset();
        DockProfileManager::setShared(nullptr);
        tunewell::SettingsKit::uninstall();
        DebugLogger::uninstall();
        CustomIconManager::reset();
    }

    DockAppGroupEditor& editor() const { return page->profilesPanel().groupEditor(); }
    tunewell::SettingsItemList& members() const { return editor().memberList(); }
    // Returns a fresh copy from the manager on each call, not what the page shows. The profile
    // "work" must exist.
    std::vector<DockItem> pinned() const { return manager.profile(QStringLiteral("work"))->configuration.pinnedItems; }
    // The keys of the stored group's members; none when it is gone.
    std::optional<QStringList> storedMembers() const {
        for (const DockItem& item : pinned())
            if (item.id() == u"appGroup:G") {
                QStringList keys;
                // A member without an app key appears as an empty entry instead of being skipped,
                // so the count stays right and a comparison fails visibly.
                for (const DockItem& member : item.items)
                    keys << member.appKey().value_or(QString());
                return keys;
            }
        // Tells a group that is gone from one that is there with no members, which would give an
        // empty list.
        return std::nullopt;
    }
    // Reads the titles from the row widgets themselves, so a list that has new ids but old rows is
    // noticed.
    QStringList shownTitles() const {
        QStringList titles;
        for (int row = 0; row < members().items().size(); ++row)
            if (auto* shown = qobject_cast<tunewell::SettingsItemRow*>(members().rowContent(row)))
                titles << shown->title();
        return titles;
    }
    std::optional<DockItem> shownGroup() const { return editor().group(); }

    // Pressed on one member's row and let go a little above or below the middle of another's, as a hand drags.
    void drag(int from, int to, int belowMiddle) {
        // The events go to the widget around the content, which is the row that is dragged.
        QWidget* source = members().rowContent(from)->parentWidget();
        QWidget* target = members().rowContent(to)->parentWidget();
        const QPoint start = source->rect().center();
        // The end point is converted through global coordinates into those of the source row,
        // because during a drag the pressed widget receives all mouse events, wherever the pointer
        // is.
        const QPoint end =
            source->mapFromGlobal(target->mapToGlobal(target->rect().center() + QPoint(0, belowMiddle)));
        send(source, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // A move halfway comes first, so the drag is under way before the pointer reaches the
        // target.
        send(source, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        send(source, QEvent::MouseMove, end, Qt::LeftButton);
        // The button is already up when a release is reported, so the set of held buttons is
        // empty.
        send(source, QEvent::MouseButtonRelease, end, Qt::NoButton);
        desktop.settle();
    }
    static void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // sendEvent handles the event before it returns, so an event on the stack is enough.
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Keeps only the lines with this tag, so that messages from other parts of the program cannot
    // disturb an exact comparison.
    QStringList logLines() { return test::debugLogLines(desktop, QStringLiteral("[DockSettings]")); }

public:
    // Public, like the members below, because the edit functions in the case table are not members
    // of the fixture and cannot reach its protected part.
    void dragRow(int from, int to, int belowMiddle) { drag(from, to, belowMiddle); }
    // A row's "Remove".
    void removeRow(const char* identifier) {
        members().removeItem(QString::fromLatin1(identifier));
        desktop.settle();
    }
    DockSettingsPage& shownPage() { return *page; }
    // Requires that a group is shown. The copy keeps the group as it was at this moment, even
    // after an edit has changed the stored one.
    DockItem groupAsShown() const { return *shownGroup(); }

protected:

    // Declared first, so the temporary store is in place before the manager and the page are built
    // and stays until both are gone.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager manager{desktop.platform()};
    std::unique_ptr<DockSettingsPage> page;
};

TEST_F(DockAppGroupEditorTest, shows_the_chosen_groups_members_in_order_and_nothing_for_other_items) {
    ASSERT_TRUE(editor().isVisibleTo(page.get()));
    EXPECT_EQ(members().items(), (QStringList{"app:b", "app:c", "app:d"}));
    EXPECT_EQ(shownTitles(), (QStringList{"B", "C", "D"}));
    EXPECT_TRUE(members().deletes());
    // A folder, or no selection at all, hides the editor.
    page->setSelectedItemId(QStringLiteral("folder:/f"));
    EXPECT_FALSE(editor().isVisibleTo(page.get()));
    page->setSelectedItemId(std::nullopt);
    EXPECT_FALSE(editor().isVisibleTo(page.get()));
}

struct MemberEditCase {
    const char* name;
    std::function<void(DockAppGroupEditorTest&)> edit;
    std::optional<QStringList> members; // none: the group is gone
    // Whether the group is still the selected item afterwards; otherwise nothing is selected.
    bool selectionKept;
    QStringList logLines;
};

class DockAppGroupEditorCaseTest : public DockAppGroupEditorTest,
                                   public ::testing::WithParamInterface<MemberEditCase> {};

TEST_P(DockAppGroupEditorCaseTest, edits_the_stored_group_and_logs_each_removal) {
    GetParam().edit(*this);
    EXPECT_EQ(storedMembers(), GetParam().members);
    if (GetParam().members) {
        QStringList titles;
        for (const QString& key : *GetParam().members)
            titles << key.toUpper();
        EXPECT_EQ(shownTitles(), titles) << "the rows follow the stored group";
    } else {
        EXPECT_FALSE(editor().isVisibleTo(page.get()));
    }
    // Removing the group must also clear the selection, or the page would point at an item that no
    // longer exists.
    EXPECT_EQ(page->selectedItemId(),
              GetParam().selectionKept ? std::optional<QString>(QStringLiteral("appGroup:G")) : std::nullopt);
    const QStringList lines = logLines();
    // An exact comparison, so the cases with an empty list also prove that a move writes no
    // removal line.
    EXPECT_EQ(lines, GetParam().logLines) << lines.join(u'\n').toStdString();
}

using Fixture = DockAppGroupEditorTest;

// A drop below a row's middle lands after it and one above lands before it: b dropped 8 pixels
// under the middle of d gives c, d, b. In the case with {0, 2, 9, -1}, the indexes 9 and -1 are
// out of range and ignored. Index 2 goes before 0, so d is removed first and index 0 still means
// b.
INSTANTIATE_TEST_SUITE_P(
    Members, DockAppGroupEditorCaseTest,
    ::testing::Values(
        MemberEditCase{"DraggedBelowTheLastGoesToTheEnd", [](Fixture& f) { f.dragRow(0, 2, 8); },
                       QStringList{"c", "d", "b"}, true, {}},
        MemberEditCase{"DraggedAboveTheFirstGoesToTheFront", [](Fixture& f) { f.dragRow(2, 0, -8); },
                       QStringList{"d", "b", "c"}, true, {}},
        MemberEditCase{"DroppedOnItsOwnPlaceWritesNothing", [](Fixture& f) { f.dragRow(1, 1, 0); },
                       QStringList{"b", "c", "d"}, true, {}},
        MemberEditCase{"RemoveTakesThatMemberOffTheDock", [](Fixture& f) { f.removeRow("app:c"); },
                       QStringList{"b", "d"}, true,
                       {"[DockSettings] removeItemFromGroup - removed=app(c) result=" +
                        describedWithGroup(QStringLiteral("b,d"))}},
        MemberEditCase{"SeveralGoHighestFirstEachWithItsLine",
                       [](Fixture& f) { f.shownPage().removeGroupMembers({0, 2, 9, -1}, f.groupAsShown()); },
                       QStringList{"c"}, true,
                       {"[DockSettings] removeItemFromGroup - removed=app(d) result=" +
                            describedWithGroup(QStringLiteral("b,c")),
                        "[DockSettings] removeItemFromGroup - removed=app(b) result=" +
                            describedWithGroup(QStringLiteral("c"))}},
        MemberEditCase{"TheLastMemberTakesTheGroupAndTheSelection",
                       [](Fixture& f) {
                           // Each removal names its member by id, so the shifting rows do not
                           // matter. The third empties the group, which then leaves the list as
                           // well, and its log line describes the list without it.
                           f.removeRow("app:b");
                           f.removeRow("app:c");
                           f.removeRow("app:d");
                       },
                       std::nullopt, false,
                       {"[DockSettings] removeItemFromGroup - removed=app(b) result=" +
                            describedWithGroup(QStringLiteral("c,d")),
                        "[DockSettings] removeItemFromGroup - removed=app(c) result=" +
                            describedWithGroup(QStringLiteral("d")),
                        "[DockSettings] removeItemFromGroup - removed=app(d) result=" +
                            describedWithGroup(std::nullopt)}},
        MemberEditCase{"AnItemThatIsNoGroupChangesNothing",
                       [](Fixture& f) {
                           // Two ways of not being a group of this profile: an item of another
                           // kind, and a group whose id the profile does not hold although its
                           // members look familiar. Both leave the list as it was and log nothing.
                           const DockItem folder = DockItem::folder(QStringLiteral("/f"), QStringLiteral("F"));
                           f.shownPage().moveGroupMembers({0}, 2, folder);
                           f.shownPage().removeGroupMembers({0}, folder);
                           const DockItem missing = DockItem::appGroup(QStringLiteral("X"), QStringLiteral("X"),
                                                                       {memberApp("b"), memberApp("c")});
                           f.shownPage().moveGroupMembers({0}, 2, missing);
                           f.shownPage().removeGroupMembers({0}, missing);
                       },
                       QStringList{"b", "c", "d"}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The dock pins an app while the page shows the group: a member dragged afterwards keeps it.
TEST_F(DockAppGroupEditorTest, an_app_pinned_on_the_dock_meanwhile_survives_a_member_reorder) {
    // The return value is the number of apps added. The page is not involved, so the list it built
    // its rows from is now out of date.
    ASSERT_EQ(manager.addPinnedItems({memberApp("n")}, QStringLiteral("work")), 1);
    desktop.settle();
    // b is dropped just below the middle of c, which turns b, c, d into c, b, d.
    drag(0, 1, 8);
    EXPECT_EQ(storedMembers(), (QStringList{"c", "b", "d"}));
    // Kept in a variable because pinned() returns a new vector each time, and iterators from two
    // calls would not belong together.
    const std::vector<DockItem> items = pinned();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const DockItem& item) { return item.id() == u"app:n"; }))
        << "the app the dock pinned is gone";
    // Seven entries and the new app make eight, so the move neither lost nor doubled an item.
    EXPECT_EQ(items.size(), threeZoneItems().size() + 1);
}

// A group gone from the store while it is shown: what the rows still offer writes nothing.
TEST_F(DockAppGroupEditorTest, a_group_ungrouped_elsewhere_takes_no_move_from_its_old_rows) {
    std::vector<DockProfile> stored = SettingsStore::read(SettingsKeys::dockProfiles());
    // Refers into the local copy at index 1, the profile "work". After the erase it also serves as
    // the expected list at the end.
    std::vector<DockItem>& items = stored[1].configuration.pinnedItems;
    std::erase_if(items, [](const DockItem& item) { return item.kind == DockItem::Kind::appGroup; });
    // Rebuilds the group with its old id and members, as rows made before the change would still
    // hold it.
    const DockItem kept = toolsGroup({memberApp("b"), memberApp("c"), memberApp("d")});
    SettingsStore::write(SettingsKeys::dockProfiles(), stored);
    // Writing to the store directly goes past the manager, so it has to be told to read the
    // profiles again.
    manager.reloadStoredRecords();
    desktop.settle();
    EXPECT_FALSE(editor().isVisibleTo(page.get()));
    // Both calls look the group up by its id and do not find it, so they must not bring it back
    // from the copy they are given.
    page->moveGroupMembers({0}, 3, kept);
    page->removeGroupMembers({0}, kept);
    EXPECT_EQ(pinned(), items);
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace
} // namespace quayline
