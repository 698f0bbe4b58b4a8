/*
 * Exercises the dock settings page over a simulated desktop with virtual time and a profile
 * manager of its own. A typical test writes profiles or keys to the store, opens the page, acts
 * through a control, a search target or a simulated drag, then settles or advances the clock and
 * compares the stored profiles with what the page shows. DockSettingsPageTest owns the store,
 * desktop, manager and page, and the fixtures derived from it add zones, file panels or
 * parameters. Settling matters because changes can reach the widgets through queued work, and a
 * check made too early may see the old rows.
 */
#include "settingswindow/pages/DockSettingsPage.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockView.h"
#include "kit/Dialogs.h"
#include "kit/SettingsListAddMenu.h"
#include "kit/SymbolPickerButton.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "model/WidgetInstance.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemDock.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/LinkedAppRow.h"
#include "settingswindow/RovOzuviLinkedAppPicker.h"
#include "settingswindow/RovOzuviLinkedAppsSheet.h"
#include "settingswindow/pages/DockAppGroupEditor.h"
#include "settingswindow/pages/DockContentSettingsSection.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/ExcludedAppsSection.h"
#include "settingswindow/pages/ParseItemSearchTarget.h"
#include "settingswindow/pages/SearchableAppPickerView.h"
#include "settingswindow/pages/SettingsAppListRows.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
namespace Keys = SettingsKeys;

// Empty for a row that is not built and for content of another type, so comparing with a title
// also catches a missing row. Long lists build rows near the view alone; scroll to an offset
// before asking for it.
QString rowTitle(const tunewell::SettingsItemList& list, int offset) {
    const auto* row = qobject_cast<tunewell::SettingsItemRow*>(list.rowContent(offset));
    return row ? row->title() : QString();
}

// Presses on one row of the list and lets go just above or below the middle of another, as a user's drag does.
void dragRow(tunewell::SettingsItemList& list, int from, int to, bool below) {
    // Both offsets must belong to built rows, as the parent of each content widget is taken
    // without a check. In a long list that means both have to be in view.
    QWidget* source = list.rowContent(from)->parentWidget();
    QWidget* target = list.rowContent(to)->parentWidget();
    const QPoint start = source->rect().center();
    // While a button is held Qt sends the mouse events to the pressed widget, so the drop point is
    // converted into the source's coordinates. The six pixels off the target's middle choose the
    // side: below it the row goes after the target, above it before.
    const QPoint end = source->mapFromGlobal(target->mapToGlobal(target->rect().center() + QPoint(0, below ? 6 : -6)));
    const auto send = [source](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), source->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(source, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The pointer first travels halfway and then to the drop point, so the list sees a movement
    // and not just an end position. The release carries no pressed buttons, since QMouseEvent
    // reports the state after the event.
    send(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// ---- The item target's form.

struct TargetCase {
    const char* name;
    const char* target;
    std::optional<ItemSearchTarget> expected;
};

class ParseItemSearchTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ParseItemSearchTargetTest, splits_at_the_first_colon_into_profile_and_item) {
    EXPECT_EQ(parseItemSearchTarget(QString::fromUtf8(GetParam().target)), GetParam().expected);
}

// After the prefix, "work:folder:/home/me" splits into "work" and "folder:/home/me", and "p::x"
// into "p" and ":x". Item ids hold colons of their own, so splitting at the last colon would tear
// "app:org.example.Editor" apart. An empty half on either side refuses the target, and so does the
// prefix found anywhere but at the start.
INSTANTIATE_TEST_SUITE_P(
    Targets, ParseItemSearchTargetTest,
    ::testing::Values(TargetCase{"plain", "apps.item.work:folder:/home/me",
                                 ItemSearchTarget{"work", "folder:/home/me"}},
                      TargetCase{"app_item_keeps_its_colon", "apps.item.default:app:org.example.Editor",
                                 ItemSearchTarget{"default", "app:org.example.Editor"}},
                      TargetCase{"doubled_colon_stays_in_the_item", "apps.item.p::x", ItemSearchTarget{"p", ":x"}},
                      TargetCase{"nothing_before_the_colon", "apps.item.:app:x", std::nullopt},
                      TargetCase{"nothing_after_the_colon", "apps.item.work:", std::nullopt},
                      TargetCase{"no_colon", "apps.item.work", std::nullopt},
                      TargetCase{"prefix_alone", "apps.item.", std::nullopt},
                      TargetCase{"another_area", "dock.pinnedItems", std::nullopt},
                      TargetCase{"prefix_not_at_the_start", "x.apps.item.a:b", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Edge-zone controls.

struct EdgeZoneCase {
    const char* name;
    DockStyle style;
    bool forceIdealIconSize;
    bool expected;
};

// No page is needed: showsEdgeZoneControls() is static and goes by the stored style and icon size
// flag, so a temporary store is enough.
class EdgeZoneControlsTest : public ::testing::TestWithParam<EdgeZoneCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(EdgeZoneControlsTest, follow_the_style_and_the_forced_icon_size) {
    SettingsStore::write(Keys::dockStyle(), GetParam().style);
    SettingsStore::write(Keys::forceIdealIconSize(), GetParam().forceIdealIconSize);
    EXPECT_EQ(DockSettingsPage::showsEdgeZoneControls(), GetParam().expected);
}

// Both styles with the flag off and on. The result is "taskbar or forced", so floating without a
// forced size is the one combination that hides the controls.
INSTANTIATE_TEST_SUITE_P(Styles, EdgeZoneControlsTest,
                         ::testing::Values(EdgeZoneCase{"taskbar", DockStyle::taskbar, false, true},
                                           EdgeZoneCase{"taskbar_forced", DockStyle::taskbar, true, true},
                                           EdgeZoneCase{"floating", DockStyle::floating, false, false},
                                           EdgeZoneCase{"floating_forced", DockStyle::floating, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The page over a profile manager of its own: "default", "work" (an app, a group holding an app, a folder)
// and "play".

DockProfile profile(const char* id, const char* name, std::vector<DockItem> items = {}) {
    // What is not set here, such as the symbol and the enabled flag, stays at the defaults of
    // DockProfile, and some tests compare against those defaults.
    DockProfile made;
    made.id = QLatin1String(id);
    made.name = QLatin1String(name);
    made.configuration.pinnedItems = std::move(items);
    return made;
}

// The "work" profile pins these in the order editor 0, group 1, folder 2, and the tests count on
// those offsets. The grouped app is pinned inside the group alone, which makes it the example of
// an item that is not at the top level.
const DockItem editor = DockItem::app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
const DockItem grouped = DockItem::app(QStringLiteral("org.example.Viewer"), QStringLiteral("Viewer"));
const DockItem group = DockItem::appGroup(QStringLiteral("g1"), QStringLiteral("Tools"), {grouped});
const DockItem folder = DockItem::folder(QStringLiteral("/home/me/Documents"), QStringLiteral("Documents"));

const AppLauncherResult notes{QStringLiteral("/apps/notes.desktop"),
                              QStringLiteral("Notes"),
                              QStringLiteral("/apps/notes.desktop"),
                              QStringLiteral("org.example.Notes"),
                              {}};
// The item expected when `notes` is picked: identifier and name are carried over, there is no
// custom picture, and the launcher's path becomes the item's path. A change to the one needs the
// matching change to the other.
const DockItem notesItem = DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), std::nullopt,
                                         QStringLiteral("/apps/notes.desktop"));

class DockSettingsPageTest : public ::testing::Test {
protected:
    DockSettingsPageTest() {
        platform::DisplayInfo main;
        main.name = QStringLiteral("Main");
        main.displayID = 1;
        main.frame = main.visibleFrame = {0, 0, 1440, 900};
        main.isMain = true;
        desktop.addDisplay(main);
        // The kit gets the simulated scheduler and clock, so delays and springs move when a test
        // advances time. Alerts are answered with Ok at once and recorded as
        // "text|informativeText", the form the tests compare, so no message box blocks the run.
        // The lambda holds this fixture, which is why the destructor uninstalls the kit.
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .alertRunner =
                                            [this](QMessageBox& alert) {
                                                alerts << alert.text() + u'|' + alert.informativeText();
                                                alertFormats << alert.textFormat();
                                                return int(QMessageBox::Ok);
                                            },
                                        .clock = &desktop.platform().clock()});
        setProfiles(
            {profile("default", "Default"), profile("work", "Work", {editor, group, folder}), profile("play", "Play")});
        // open() hands the page a platform but no manager; the page finds this one through the
        // shared pointer, so it has to be set before a page is made.
        DockProfileManager::setShared(&manager);
    }
    ~DockSettingsPageTest() override {
        // The page goes first, while the shared manager and the kit are still in place. Left to
        // the member's own destruction, it would be torn down after both had been withdrawn.
        page.reset();
        DockProfileManager::setShared(nullptr);
        tunewell::SettingsKit::uninstall();
    }

    // Stands in for a change made outside the page: the store is written and the manager told to
    // read it again. Taking the records in again also resets the active profile, so a test that
    // needs another active one sets it after this call.
    void setProfiles(const std::vector<DockProfile>& profiles) {
        SettingsStore::write(Keys::dockProfiles(), profiles);
        manager.reloadStoredRecords();
    }
    // The page as the window shows it, opened on `target` when one is given.
    DockSettingsPage& open(std::optional<QString> target = std::nullopt) {
        page = std::make_unique<DockSettingsPage>(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        // Set before the page is first shown, as when the window opens on a target. The target()
        // helper below covers the other path, a target that arrives while the page is already on
        // show.
        if (target) tunewell::setSettingsScrollTarget(page.get(), target);
        page->resize(720, 1400);
        page->show();
        desktop.settle();
        return *page;
    }
    void target(const QString& id) {
        tunewell::setSettingsScrollTarget(page.get(), id);
        desktop.settle();
    }
    // The stored mapping is keyed by a display's stable identifier and not by its displayID, so
    // the key is computed the same way the program does it.
    QString mainDisplayKey() {
        return ScreenIdentity::stableIdentifier(desktop.platform().displays(),
                                                *desktop.platform().displays().mainDisplay());
    }

    // The order of declaration matters, since members are built from top to bottom and destroyed
    // the other way round. The store exists before the manager reads from it, the desktop before
    // the manager takes its platform, and the manager outlives the page.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager manager{desktop.platform()};
    std::unique_ptr<DockSettingsPage> page;
    QStringList alerts;
    QList<Qt::TextFormat> alertFormats;
};

TEST_F(DockSettingsPageTest, opens_on_the_profile_the_main_display_shows) {
    // Written before the page exists, as the mapping is consulted when the page opens. Without an
    // entry for the main display the page opens on "default", as other tests here show.
    SettingsStore::write(Keys::displayProfileMapping(), {{mainDisplayKey(), QStringLiteral("work")}});
    DockSettingsPage& shown = open();
    EXPECT_EQ(shown.selectedProfileId(), u"work");
    EXPECT_EQ(shown.profilesPanel().profileName().text(), u"Work");
    EXPECT_EQ(shown.profilesPanel().profileList().currentItem()->text(), u"Work");
}

TEST_F(DockSettingsPageTest, selected_profile_and_configuration_follow_the_id_and_fall_back_without_one) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    ASSERT_TRUE(shown.selectedProfile());
    EXPECT_EQ(shown.selectedProfile()->name, u"Work");
    EXPECT_EQ(shown.selectedConfiguration().pinnedItems.size(), 3u);

    // Deleted elsewhere: no profile, the built-in configuration, and a setter that stores nothing.
    manager.deleteProfile(QStringLiteral("work"));
    // There is no settle after the deletion, so the page and its panel have to notice the missing
    // profile at once.
    EXPECT_FALSE(shown.selectedProfile());
    EXPECT_EQ(shown.selectedConfiguration(), DockProfile::builtInDefault().configuration);
    EXPECT_FALSE(shown.profilesPanel().showsEditor());
    const auto before = SettingsStore::read(Keys::dockProfiles());
    shown.setSelectedConfiguration(DockConfiguration{{folder}});
    EXPECT_EQ(SettingsStore::read(Keys::dockProfiles()), before);
}

TEST_F(DockSettingsPageTest, the_list_moves_the_selection_and_clears_the_item_but_never_clears_the_profile) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.setSelectedItemId(folder.id());
    // The index counts the stored list: editor 0, group 1, folder 2.
    ASSERT_EQ(shown.selectedItemIndex(), 2);

    // nullopt stands for a list without a current row. It is ignored as a whole, so the selected
    // item survives as well; a move to another profile, as below, is what drops the item.
    shown.setProfileListSelection(std::nullopt);
    EXPECT_EQ(shown.selectedProfileId(), u"work");
    EXPECT_EQ(shown.selectedItemId(), folder.id());

    shown.profilesPanel().profileList().setCurrentRow(2);
    EXPECT_EQ(shown.selectedProfileId(), u"play");
    EXPECT_FALSE(shown.selectedItemId());
}

TEST_F(DockSettingsPageTest, a_profile_dragged_in_the_list_is_stored_in_its_new_place) {
    DockSettingsPage& shown = open();
    QListWidget& list = shown.profilesPanel().profileList();
    // Moving the model's row does what a drop in the view amounts to. Row 2 of default, work, play
    // goes before row 0, which gives play, default, work.
    ASSERT_TRUE(list.model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    desktop.settle();
    QStringList order;
    for (const DockProfile& stored : SettingsStore::read(Keys::dockProfiles()))
        order << stored.id;
    EXPECT_EQ(order, (QStringList{"play", "default", "work"}));
    EXPECT_EQ(manager.profiles().front().id, u"play");
    EXPECT_EQ(list.item(0)->text(), u"Play");
}

TEST_F(DockSettingsPageTest, a_member_of_an_app_group_is_not_a_selected_item) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    // The id itself is accepted, but the lookup covers the top level of the pinned items, and
    // Viewer is pinned inside the group alone. So there is neither an item nor an index.
    shown.setSelectedItemId(grouped.id());
    EXPECT_FALSE(shown.selectedItem());
    EXPECT_FALSE(shown.selectedItemIndex());
    shown.setSelectedItemId(group.id());
    EXPECT_EQ(shown.selectedItemIndex(), 1);
}

TEST_F(DockSettingsPageTest, an_item_target_selects_its_profile_opens_the_editor_and_scrolls_to_the_item) {
    DockSettingsPage& shown = open(QStringLiteral("apps.item.work:") + folder.id());
    EXPECT_EQ(shown.selectedProfileId(), u"work");
    EXPECT_TRUE(shown.isManagingItems());
    EXPECT_TRUE(shown.profilesPanel().showsPinnedItemsEditor());
    EXPECT_EQ(shown.selectedItemId(), folder.id());
    EXPECT_EQ(shown.profilesPanel().pinnedItemList().selection(), folder.id());
    // The profile, the editor and the selection are in place at once, while the scroll still waits
    // for the editor to open.
    EXPECT_TRUE(shown.isScrollingToPending());

    // The scroll starts 0.35 s after the target arrives, so 400 ms is enough to see the pending
    // item taken up and forgotten.
    desktop.advance(400ms);
    EXPECT_FALSE(shown.pendingScrollItemId());
    EXPECT_FALSE(shown.isScrollingToPending());
    // The page finds the target in its items' list: no hint that it cannot be reached.
    desktop.advance(tunewell::SettingsScrollablePage::reachabilityDelay);
    EXPECT_FALSE(shown.page().showsUnreachableHint());
}

TEST_F(DockSettingsPageTest, an_item_target_of_an_app_item_whose_id_holds_a_colon_arrives_while_shown) {
    DockSettingsPage& shown = open();
    // The id is "app:org.example.Editor", so the whole target reads
    // "apps.item.work:app:org.example.Editor". Splitting anywhere but at the first colon would
    // look for the wrong profile.
    target(QStringLiteral("apps.item.work:") + editor.id());
    EXPECT_EQ(shown.selectedProfileId(), u"work");
    EXPECT_EQ(shown.selectedItem(), editor);
    EXPECT_TRUE(shown.isManagingItems());
}

TEST_F(DockSettingsPageTest, an_item_target_of_a_missing_profile_changes_nothing) {
    DockSettingsPage& shown = open();
    // The item id is a real one from "work". It must not be looked for in other profiles: without
    // the named profile the target is dropped before anything is selected.
    target(QStringLiteral("apps.item.gone:") + folder.id());
    EXPECT_EQ(shown.selectedProfileId(), u"default");
    EXPECT_FALSE(shown.isManagingItems());
    EXPECT_FALSE(shown.selectedItemId());
}

TEST_F(DockSettingsPageTest, an_item_target_of_a_missing_item_selects_the_profile_and_leaves_the_scroll_pending) {
    DockSettingsPage& shown = open();
    target(QStringLiteral("apps.item.play:app:org.example.Gone"));
    EXPECT_EQ(shown.selectedProfileId(), u"play");
    EXPECT_TRUE(shown.isManagingItems());
    EXPECT_FALSE(shown.selectedItem());
    desktop.advance(400ms);
    // The profile exists, so it is selected and its editor opened, but no item has this id. The
    // request stays pending with no scroll under way, so the two flags differ here, while after a
    // scroll that found its item both are clear.
    EXPECT_EQ(shown.pendingScrollItemId(), u"app:org.example.Gone");
    EXPECT_FALSE(shown.isScrollingToPending());
}

TEST_F(DockSettingsPageTest, a_profile_scoped_target_reselects_only_when_the_selected_profile_is_gone) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("play"));
    target(QStringLiteral("dock.customIconScale"));
    EXPECT_EQ(shown.selectedProfileId(), u"play") << "an existing selection stays";

    // The active profile when it is listed.
    manager.setActiveProfileId(QStringLiteral("work"));
    // The selected profile goes while "work" is active. "default" is first in the list, so ending
    // on "work" proves that the active profile is preferred to the first one.
    manager.deleteProfile(QStringLiteral("play"));
    target(QStringLiteral("dock.pinnedItems"));
    EXPECT_EQ(shown.selectedProfileId(), u"work");
}

TEST_F(DockSettingsPageTest, a_profile_scoped_target_takes_the_first_profile_when_the_active_one_is_not_listed) {
    setProfiles({profile("work", "Work"), profile("play", "Play")});
    DockSettingsPage& shown = open();
    // Selecting an id that no profile has puts the page in the state of a deleted selection
    // without deleting anything.
    shown.setProfileListSelection(QStringLiteral("gone"));
    target(QStringLiteral("dock.profileCustomIcon"));
    // The active profile falls back to the first enabled one, which is listed: "work".
    EXPECT_EQ(shown.selectedProfileId(), u"work");

    manager.setProfiles({});
    shown.setProfileListSelection(QStringLiteral("gone"));
    target(QStringLiteral("dock.appGroup"));
    EXPECT_EQ(shown.selectedProfileId(), u"gone") << "no profiles: the selection stays";
}

// A target naming the profile lands on the header card of the profile it chooses, which comes into view lit.
TEST_F(DockSettingsPageTest, a_profile_target_lights_the_header_card_of_the_profile_it_chooses) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("gone"));
    tunewell::SettingsCard& header = shown.profilesPanel().profileHeader();
    ASSERT_FALSE(header.isVisibleTo(&shown)) << "no profile, no header";
    manager.setActiveProfileId(QStringLiteral("work"));
    target(QStringLiteral("dock.profile"));
    // A target that changes while the page is shown is acted on after scrollOnChangeDelay; twice
    // that time lets the scroll begin and the light come on.
    desktop.advance(2 * tunewell::SettingsScrollablePage::scrollOnChangeDelay);
    EXPECT_EQ(shown.selectedProfileId(), u"work");
    EXPECT_EQ(shown.profilesPanel().profileName().text(), u"Work");
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&header), u"dock.profile");
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&header), u"dock.profile");
    EXPECT_TRUE(header.isVisibleTo(&shown));
    EXPECT_TRUE(header.isAncestorOf(&shown.profilesPanel().renameButton()));
    const tunewell::SettingsSearchHighlight* light = tunewell::SettingsSearchHighlight::of(&header);
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->isHighlighted());
    // Another target puts the light out.
    target(QStringLiteral("dock.pinnedItems"));
    desktop.advance(1s);
    EXPECT_FALSE(light->isHighlighted());
}

TEST_F(DockSettingsPageTest, edit_and_done_open_and_close_the_pinned_items_editor) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    EXPECT_FALSE(shown.profilesPanel().showsPinnedItemsEditor());
    shown.profilesPanel().editDoneButton().click();
    EXPECT_TRUE(shown.profilesPanel().showsPinnedItemsEditor());
    EXPECT_EQ(shown.profilesPanel().pinnedItemList().items().size(), 3);
    EXPECT_EQ(shown.profilesPanel().editDoneButton().text(), u"Done");
    // With the editor open the items list does the scrolling, so the page gives up its own scroll
    // bar; Done brings it back.
    EXPECT_EQ(shown.page().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    shown.profilesPanel().editDoneButton().click();
    EXPECT_FALSE(shown.profilesPanel().showsPinnedItemsEditor());
    EXPECT_EQ(shown.page().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// The editor's drag names its items: an app the dock pinned after the list was shown is kept in its place.
TEST_F(DockSettingsPageTest, a_pinned_item_dragged_in_the_editor_keeps_what_the_dock_pinned_meanwhile) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.profilesPanel().editDoneButton().click();
    tunewell::SettingsItemList& list = shown.profilesPanel().pinnedItemList();
    ASSERT_EQ(list.items().size(), 3);
    // Pinned on the dock, stored from outside the page: the manager takes it in and the list follows.
    std::vector<DockProfile> stored = SettingsStore::read(Keys::dockProfiles());
    // Index 1 is "work". A boundary is stored along with the new app but is not listed, so the
    // profile now stores five items and the list shows four.
    stored[1].configuration.pinnedItems.push_back(notesItem);
    stored[1].configuration.pinnedItems.push_back(DockItem::zoneBoundary(DockZoneEdge::trailing));
    setProfiles(stored);
    desktop.settle();
    ASSERT_EQ(list.items().size(), 4);
    // Offsets before the drop: editor 0, group 1, folder 2, notes 3. Writing back the list as it
    // was first shown would lose the notes app and the boundary.
    dragRow(list, 2, 0, false); // the folder to the front
    desktop.settle();
    EXPECT_EQ(
        manager.profile(QStringLiteral("work"))->configuration.pinnedItems,
        (std::vector<DockItem>{folder, editor, group, notesItem, DockItem::zoneBoundary(DockZoneEdge::trailing)}));
    // The folder, now at offset 0, is dropped below offset 3. It lands behind the trailing
    // boundary too, so the end of the list is the end of the last zone and not of the center.
    dragRow(list, 0, 3, true); // and to the end of the list
    desktop.settle();
    EXPECT_EQ(
        manager.profile(QStringLiteral("work"))->configuration.pinnedItems,
        (std::vector<DockItem>{editor, group, notesItem, DockItem::zoneBoundary(DockZoneEdge::trailing), folder}));
    EXPECT_EQ(rowTitle(list, 3), u"Documents");
}

// A profile of 5,000 apps that no desktop entry names: the open editor builds a screenful of rows, not one an item,
// and the rows it shows, scrolled anywhere, are those items, which still reorder and remove by their places.
TEST_F(DockSettingsPageTest, the_editor_over_thousands_of_items_builds_a_screenful_of_rows_and_edits_them) {
    std::vector<DockItem> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(
            DockItem::app(QStringLiteral("org.example.Unknown%1").arg(i), QStringLiteral("Unknown %1").arg(i)));
    setProfiles({profile("default", "Default"), profile("big", "Big", many)});
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("big"));
    shown.profilesPanel().editDoneButton().click();
    desktop.settle();
    tunewell::SettingsItemList& list = shown.profilesPanel().pinnedItemList();
    ASSERT_EQ(list.items().size(), 5000);
    // Counts the row widgets that exist under the list, as opposed to items().size(), which counts
    // what the profile holds.
    const auto builtRows = [&] { return list.findChildren<DockPinnedItemRow*>().size(); };
    EXPECT_GT(builtRows(), 0);
    // The bound of 60 is meant to be loose. It leaves room for a tall window and some spare rows
    // and still lies far below 5,000.
    EXPECT_LT(builtRows(), 60) << "rows for the items out of sight were built";
    EXPECT_EQ(rowTitle(list, 0), u"Unknown 0");

    // Scrolled to the end: the last items show there, and the rows of the first have gone.
    QScrollBar& bar = *list.scrollArea()->verticalScrollBar();
    bar.setValue(bar.maximum());
    desktop.settle();
    // Widgets released with deleteLater() stay children of the list until their deferred delete
    // event arrives. Without this they would still be found and counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rowTitle(list, 4999), u"Unknown 4999");
    EXPECT_EQ(list.rowContent(0), nullptr);
    EXPECT_LT(builtRows(), 60);

    // The last but one dragged below the last, and the last removed from its context menu's command.
    dragRow(list, 4998, 4999, true);
    desktop.settle();
    std::vector<DockItem> stored = manager.profile(QStringLiteral("big"))->configuration.pinnedItems;
    ASSERT_EQ(stored.size(), 5000u);
    EXPECT_EQ(stored[4998], many[4999]);
    EXPECT_EQ(stored[4999], many[4998]);
    EXPECT_EQ(rowTitle(list, 4999), u"Unknown 4998");
    list.removeItem(many[4998].id());
    // More than a settle, so that a removal shown in motion has come to its end. The list then
    // holds 4,999 items, and its last offset is 4998.
    desktop.advance(1s);
    stored = manager.profile(QStringLiteral("big"))->configuration.pinnedItems;
    ASSERT_EQ(stored.size(), 4999u);
    EXPECT_EQ(stored.back(), many[4999]);
    EXPECT_EQ(rowTitle(list, 4998), u"Unknown 4999");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(builtRows(), 60);
}

// ---- The pinned items list: drags across zones, the delete command and the Add Item menu.

const DockItem appA = DockItem::app(QStringLiteral("org.example.A"), QStringLiteral("A"));
const DockItem appB = DockItem::app(QStringLiteral("org.example.B"), QStringLiteral("B"));
const DockItem appC = DockItem::app(QStringLiteral("org.example.C"), QStringLiteral("C"));
const DockItem leadingEdge = DockItem::zoneBoundary(DockZoneEdge::leading);

class PinnedItemsListTest : public DockSettingsPageTest {
protected:
    // The layout is A, boundary, B, C: A is a leading item, B and C are center ones, and without a
    // trailing boundary the center runs to the end. The taskbar style is written first so that the
    // edge zones exist. The editor is opened because a closed one builds no rows to drag.
    DockSettingsPage& openZones() {
        SettingsStore::write(Keys::dockStyle(), DockStyle::taskbar);
        setProfiles({profile("default", "Default"), profile("zones", "Zones", {appA, leadingEdge, appB, appC})});
        DockSettingsPage& shown = open();
        shown.setProfileListSelection(QStringLiteral("zones"));
        shown.editDoneToggle();
        desktop.settle();
        return shown;
    }
    std::vector<DockItem> stored() const { return manager.profile(QStringLiteral("zones"))->configuration.pinnedItems; }
    tunewell::SettingsItemList& list() const { return page->profilesPanel().pinnedItemList(); }
    // The entries of a fresh Add Item menu, separators as "-".
    QStringList menuEntries() {
        // A new menu for each call, since the entries depend on what the profile holds at that
        // moment.
        QMenu menu;
        page->buildAddItemMenu(menu);
        QStringList entries;
        for (QAction* action : menu.actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return entries;
    }
    void choose(const QString& entry) {
        // Triggers the first entry with this text. A text that is not there fails the test, as a
        // choice without effect could otherwise pass unnoticed. Entries inside a submenu are not
        // searched.
        QMenu menu;
        page->buildAddItemMenu(menu);
        for (QAction* action : menu.actions())
            if (action->text() == entry) return action->trigger();
        ADD_FAILURE() << "no entry " << entry.toStdString();
    }
};

TEST_F(PinnedItemsListTest, a_drag_across_the_leading_boundary_moves_the_item_into_the_other_zone) {
    openZones();
    // A taskbar over the simulated desktop showing the profile: its cells follow the drops.
    manager.setActiveProfileId(QStringLiteral("zones"));
    paneforge::Paneforge facade{desktop.platform()};
    DockSettings settings = DockSettings::load();
    settings.dockPosition = DockPosition::bottom;
    // The bar is given the page's own manager, so a drop in the settings list has to travel
    // through that manager to reach its cells.
    DockView bar(settings, QStringLiteral("screen-1"), 1400, DockView::Callbacks{});
    bar.setServices({.platform = &desktop.platform(), .profileManager = &manager, .paneforge = &facade});
    desktop.settle();
    // The app cells, in the bar's order, each as "<section> <id>".
    const auto barApps = [&bar] {
        QStringList cells;
        for (const DockView::CellSnapshot& cell : bar.cellSnapshots())
            if (cell.kind == u"app") cells << cell.section + u' ' + cell.id;
        return cells;
    };
    const auto in = [](const char* section, const DockItem& item) { return QLatin1String(section) + u' ' + item.id(); };
    ASSERT_EQ(barApps(), (QStringList{in("leading", appA), in("middle", appB), in("middle", appC)}));

    ASSERT_EQ(list().items(), (QStringList{appA.id(), appB.id(), appC.id()})) << "the boundary is not listed";
    dragRow(list(), 1, 0, false); // B above A: a leading item
    desktop.settle();
    // The boundary keeps its place relative to C while B crosses it: A, boundary, B, C becomes B,
    // A, boundary, C. Two items now come before the boundary, so the bar shows two leading cells.
    EXPECT_EQ(stored(), (std::vector<DockItem>{appB, appA, leadingEdge, appC}));
    EXPECT_EQ(DockConfiguration::zonePlacement(stored(), appB.id()), DockZonePlacement::leading);
    EXPECT_EQ(barApps(), (QStringList{in("leading", appB), in("leading", appA), in("middle", appC)}));

    // Back to the first layout, so that the second drag does not build on the result of the first.
    setProfiles({profile("default", "Default"), profile("zones", "Zones", {appA, leadingEdge, appB, appC})});
    manager.setActiveProfileId(QStringLiteral("zones")); // the stored records taken again show the default one
    desktop.settle();
    ASSERT_EQ(barApps(), (QStringList{in("leading", appA), in("middle", appB), in("middle", appC)}));
    dragRow(list(), 0, 2, true); // A below C: the last center item
    desktop.settle();
    // With A gone to the end nothing is left before the boundary. The leading zone is empty, but
    // its boundary stays in the stored list.
    EXPECT_EQ(stored(), (std::vector<DockItem>{leadingEdge, appB, appC, appA}));
    EXPECT_EQ(DockConfiguration::zonePlacement(stored(), appA.id()), DockZonePlacement::center);
    EXPECT_EQ(barApps(), (QStringList{in("middle", appB), in("middle", appC), in("middle", appA)}));
}

TEST_F(PinnedItemsListTest, the_rows_are_built_once_the_editor_opens_with_the_items_stored_meanwhile) {
    setProfiles({profile("default", "Default"), profile("zones", "Zones", {appA, appB})});
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("zones"));
    setProfiles({profile("default", "Default"), profile("zones", "Zones", {appA, appB, appC})});
    desktop.settle();
    // rowBuilds() counts builds since the list was made, not the rows that exist, which is how a
    // kept row is told from one built again: 0 while closed, 3 after opening, still 3 after
    // closing and reopening.
    EXPECT_EQ(list().rowBuilds(), 0) << "a closed editor builds no rows";
    shown.editDoneToggle();
    desktop.settle();
    EXPECT_EQ(list().items(), (QStringList{appA.id(), appB.id(), appC.id()}));
    EXPECT_EQ(list().rowBuilds(), 3);
    shown.editDoneToggle();
    shown.editDoneToggle();
    desktop.settle();
    EXPECT_EQ(list().rowBuilds(), 3) << "reopened on the same items, the rows are kept";
}

TEST_F(PinnedItemsListTest, the_rows_are_kept_when_the_items_move_and_a_pin_from_the_dock_survives_a_drag) {
    openZones();
    const int built = list().rowBuilds();
    // The widget itself is remembered. Finding the same pointer at offset 1 after the drag proves
    // the row was moved and not replaced by an equal one.
    QWidget* rowOfC = list().rowContent(2);
    // C above B: both stay in the center, so C's row shows the same (a move into an edge zone adds its badge).
    dragRow(list(), 2, 1, false);
    desktop.settle();
    EXPECT_EQ(list().rowBuilds(), built) << "a move draws no row anew";
    EXPECT_EQ(list().rowContent(1), rowOfC);
    // Pinned on the dock meanwhile: stored from outside; the next edit keeps it.
    std::vector<DockItem> fromDock = stored();
    fromDock.push_back(notesItem);
    setProfiles({profile("default", "Default"), profile("zones", "Zones", fromDock)});
    desktop.settle();
    // One more build, for the notes row alone; the three rows already there carry over.
    EXPECT_EQ(list().rowBuilds(), built + 1);
    list().setSelection(appB.id());
    // The removal has to work on the items as they are stored now. A list remembered from before
    // the pin would drop the notes app again.
    list().removeItem(appB.id());
    desktop.settle();
    EXPECT_EQ(stored(), (std::vector<DockItem>{appA, leadingEdge, appC, notesItem}));
}

TEST_F(PinnedItemsListTest, the_delete_key_removes_the_selected_item_and_clears_the_selection) {
    DockSettingsPage& shown = openZones();
    shown.setSelectedItemId(appC.id());
    desktop.settle();
    ASSERT_EQ(list().selection(), appC.id());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent to the list directly, so the test does not depend on which widget has the keyboard
    // focus. The selection has to go along with the item, or it would name one that is no longer
    // pinned.
    QApplication::sendEvent(&list(), &press);
    desktop.settle();
    EXPECT_EQ(stored(), (std::vector<DockItem>{appA, leadingEdge, appB}));
    EXPECT_FALSE(shown.selectedItemId());
    EXPECT_FALSE(list().items().contains(appC.id()));
}

// The menu's end by the markers the profile holds; without a system Dock (X11) no Handoff tile can show.
struct MarkerMenuCase {
    const char* name;
    std::vector<DockItem> items;
    // What follows the nine fixed entries. With both markers already pinned it is empty, so the
    // separator that would introduce them is left out as well.
    QStringList end;
    bool systemDock = true;
};

class AddItemMenuMarkersTest : public PinnedItemsListTest, public ::testing::WithParamInterface<MarkerMenuCase> {};

TEST_P(AddItemMenuMarkersTest, offers_each_marker_the_profile_lacks) {
    desktop.systemDock().setAvailable(GetParam().systemDock);
    setProfiles({profile("default", "Default"), profile("zones", "Zones", GetParam().items)});
    open().setProfileListSelection(QStringLiteral("zones"));
    const QStringList entries = menuEntries();
    // The first nine entries are offered whatever the profile holds. mid(9) gives an empty list
    // when nothing follows, so the case with both markers needs no check of its own.
    EXPECT_EQ(entries.mid(0, 9), (QStringList{"Application...", "Folder...", "File...", "Web Link", "App Group...",
                                              "Widget Stack", "-", "Separator", "Spacer"}));
    EXPECT_EQ(entries.mid(9), GetParam().end);
}

// One marker of each sort is enough for a profile, so an entry disappears once its marker is
// pinned. The last case pins neither and still lacks the Handoff entry, because the system Dock is
// reported as absent.
INSTANTIATE_TEST_SUITE_P(
    Markers, AddItemMenuMarkersTest,
    ::testing::Values(
        MarkerMenuCase{"neither", {appA}, {"-", "Running Apps & Minimized Windows", "Handoff Tile"}},
        MarkerMenuCase{"running_apps_only", {appA, DockItem::runningAppsAnchor()}, {"-", "Handoff Tile"}},
        MarkerMenuCase{"handoff_only", {DockItem::handoffAnchor()}, {"-", "Running Apps & Minimized Windows"}},
        MarkerMenuCase{"both", {DockItem::handoffAnchor(), DockItem::runningAppsAnchor()}, {}},
        MarkerMenuCase{"without_a_system_dock", {appA}, {"-", "Running Apps & Minimized Windows"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinnedItemsListTest, menu_insertions_go_to_the_end_of_the_center_zone) {
    DockSettingsPage& shown = openZones();
    // The selected item lies in the leading zone, so new items landing in the center show that the
    // place does not follow the selection.
    shown.setSelectedItemId(appA.id());
    choose(QStringLiteral("Separator"));
    choose(QStringLiteral("Separator"));
    EXPECT_EQ(shown.selectedItemId(), appA.id()) << "separators leave the selection";
    // A, the boundary, B and C take places 0 to 3, so the two separators are at 4 and 5. Their ids
    // have to differ although they look the same, because rows, selection and removal all go by
    // id.
    std::vector<DockItem> items = stored();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[4].kind, DockItem::Kind::separator);
    EXPECT_EQ(items[5].kind, DockItem::Kind::separator);
    EXPECT_NE(items[4].id(), items[5].id());

    choose(QStringLiteral("Web Link"));
    const std::optional<QString> first = shown.selectedItemId();
    choose(QStringLiteral("Web Link"));
    ASSERT_TRUE(first && shown.selectedItemId());
    EXPECT_NE(*first, *shown.selectedItemId());
    // New links start from the same placeholder address. The part after "#" differs from one to
    // the next, and since a link's id holds its address, that keeps the ids apart.
    EXPECT_TRUE(shown.selectedItemId()->startsWith(u"url:https://example.invalid/#"));

    choose(QStringLiteral("Running Apps & Minimized Windows"));
    EXPECT_EQ(shown.selectedItemId(), u"runningAppsAnchor");
    EXPECT_EQ(stored().back().kind, DockItem::Kind::runningAppsAnchor);
    EXPECT_FALSE(menuEntries().contains(u"Running Apps & Minimized Windows"));
    // Every listed row is one the list shows, separators included.
    desktop.settle();
    // One less than is stored, because the leading boundary is not listed. By now nine items are
    // stored: A, the boundary, B, C, two separators, two links and the running apps marker. Eight
    // rows are shown.
    EXPECT_EQ(list().items().size(), qsizetype(stored().size() - 1));
}

// A stack of one clock named `name`.
WidgetStackConfig clockStack(const QString& name) {
    // The id stays "desk" whatever the name, so a reference to it has the item id
    // "widgetStack:desk".
    WidgetStackConfig stack;
    stack.id = QStringLiteral("desk");
    stack.name = name;
    stack.widgetInstances = {WidgetInstance::make(QStringLiteral("clock"))};
    return stack;
}

TEST_F(PinnedItemsListTest, the_widget_stack_submenu_adds_a_stack_once_and_selects_it) {
    DockSettingsPage& shown = openZones();
    // The name has blanks and a line break around it, and the submenu is expected to show it
    // trimmed.
    const WidgetStackConfig desk = clockStack(QStringLiteral("  Desk \n"));
    WidgetStackConfig empty;
    empty.id = QStringLiteral("empty");
    empty.name = QStringLiteral("Empty");
    manager.setWidgetStackLibrary({desk, empty});
    QMenu menu;
    shown.buildAddItemMenu(menu);
    QMenu* stacks = nullptr;
    for (QAction* action : menu.actions())
        if (action->menu()) stacks = action->menu();
    ASSERT_TRUE(stacks);
    ASSERT_EQ(stacks->actions().size(), 1) << "stacks without widgets are left out";
    EXPECT_EQ(stacks->actions().front()->text(), u"Desk");
    stacks->actions().front()->trigger();
    // Triggered twice on purpose. The second time the stack is already pinned, so it is selected
    // and not added again, which the count of 1 checks.
    stacks->actions().front()->trigger();
    EXPECT_EQ(shown.selectedItemId(), u"widgetStack:desk");
    const std::vector<DockItem> items = stored();
    EXPECT_EQ(std::count(items.begin(), items.end(), DockItem::widgetStackReference(QStringLiteral("desk"))), 1);

    manager.setWidgetStackLibrary({empty});
    QMenu hinted;
    shown.buildAddItemMenu(hinted);
    for (QAction* action : hinted.actions())
        if (action->menu()) {
            // The remaining stack has no widgets, so there is nothing to add. The submenu then
            // holds a single disabled entry in place of a choice.
            ASSERT_EQ(action->menu()->actions().size(), 1);
            EXPECT_FALSE(action->menu()->actions().front()->isEnabled());
        }
}

// Every insertion of the Add Item menu grows its new row in on the 0.225 s spring while the rows already listed
// stay at full height and are not built again.
struct InsertionCase {
    const char* label;
    const char* entry; // a top-level entry, or "stack" for the Widget Stack submenu's
};

class PinnedInsertionSpringTest : public PinnedItemsListTest, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(PinnedInsertionSpringTest, the_new_row_grows_in_and_the_others_stay) {
    DockSettingsPage& shown = openZones();
    manager.setWidgetStackLibrary({clockStack(QStringLiteral("Desk"))});
    desktop.settle();
    const QStringList before = list().items();
    const int builds = list().rowBuilds();
    // The stack's entry sits in a submenu, which choose() does not search, so it is triggered here
    // directly.
    if (QLatin1String(GetParam().entry) == QLatin1String("stack")) {
        QMenu menu;
        shown.buildAddItemMenu(menu);
        for (QAction* action : menu.actions())
            if (action->menu()) action->menu()->actions().front()->trigger();
    } else {
        choose(QString::fromUtf8(GetParam().entry));
    }
    ASSERT_EQ(list().items().size(), before.size() + 1);
    EXPECT_EQ(list().rowBuilds(), builds + 1);
    desktop.advance(60ms);
    // No trailing boundary is stored, so the end of the center zone is the end of the list and the
    // new row is the last one. 60 ms into the spring it is partly grown, hence the strict bounds
    // on both sides.
    const double coming = list().rowPresence(list().items().back());
    EXPECT_GT(coming, 0.0);
    EXPECT_LT(coming, 1.0);
    for (const QString& id : before)
        EXPECT_EQ(list().rowPresence(id), 1.0) << id.toStdString();
    // Steps frame by frame for at most 60 times 16 ms, which is 960 ms. The limit keeps an
    // animation that does not end from hanging the test; the check after the loop then fails.
    for (int frame = 0; frame < 60 && list().isAnimatingRows(); ++frame)
        desktop.advance(16ms);
    EXPECT_FALSE(list().isAnimatingRows());
    EXPECT_EQ(list().rowPresence(list().items().back()), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Entries, PinnedInsertionSpringTest,
                         ::testing::Values(InsertionCase{"separator", "Separator"}, InsertionCase{"spacer", "Spacer"},
                                           InsertionCase{"running_apps", "Running Apps & Minimized Windows"},
                                           InsertionCase{"handoff", "Handoff Tile"},
                                           InsertionCase{"web_link", "Web Link"},
                                           InsertionCase{"widget_stack", "stack"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- The profile list's add menu and delete, and the export and import through a file panel.

class ProfileListTest : public DockSettingsPageTest {
protected:
    ProfileListTest() {
        // Takes the file panel's place and answers at once from chosenPath, where nullopt stands
        // for a cancelled panel. The kind and title of each request are recorded, so a test can
        // tell a save panel from an open one.
        DockSettingsPage::setProfileFilePanel([this](const DockSettingsPage::ProfileFileRequest& request,
                                                     std::function<void(const std::optional<QString>&)> chosen) {
            requests << (request.save ? QStringLiteral("save:") : QStringLiteral("open:")) + request.title;
            chosen(chosenPath);
        });
    }
    // The hook is static and its function holds this fixture, so it is emptied before the fixture
    // is gone.
    ~ProfileListTest() override { DockSettingsPage::setProfileFilePanel({}); }
    QStringList names() const {
        QStringList shown;
        for (const DockProfile& stored : manager.profiles())
            shown << stored.name;
        return shown;
    }

    QTemporaryDir files;
    std::optional<QString> chosenPath;
    QStringList requests;
};

TEST_F(ProfileListTest, new_profiles_are_selected_and_deleting_keeps_default) {
    DockSettingsPage& shown = open();
    QStringList entries;
    shown.profilesPanel().profileAddMenu().click();
    ASSERT_TRUE(shown.profilesPanel().profileAddMenu().shownMenu());
    for (QAction* action : shown.profilesPanel().profileAddMenu().shownMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    shown.profilesPanel().profileAddMenu().shownMenu()->close();
    EXPECT_EQ(entries, (QStringList{"New Profile", "-", "Export...", "Import..."}));

    shown.createNewProfile();
    shown.createNewProfile();
    EXPECT_EQ(names(), (QStringList{"Default", "Work", "Play", "New Profile", "New Profile"}));
    // Both new profiles have the same name, so the selection is compared by id with the last one.
    EXPECT_EQ(shown.selectedProfileId(), manager.profiles().back().id);
    EXPECT_FALSE(manager.profiles().back().configuration.pinnedItems.empty()) << "the default items";

    // Row 0 is "default", which stays; row 4 is the second new profile; row 9 lies outside the
    // list and is passed over. One profile goes, and as it was the one shown, the selection moves
    // to "default".
    shown.deleteProfiles({0, 4, 9});
    EXPECT_EQ(names(), (QStringList{"Default", "Work", "Play", "New Profile"}));
    EXPECT_EQ(shown.selectedProfileId(), u"default") << "the shown profile went";
    shown.setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&shown.profilesPanel().profileList(), &press);
    EXPECT_EQ(names(), (QStringList{"Default", "Play", "New Profile"}));
}

TEST_F(ProfileListTest, duplicate_selects_the_copy_and_the_symbol_goes_to_the_shown_profile) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    shown.profilesPanel().duplicateButton().click();
    EXPECT_EQ(names(), (QStringList{"Default", "Work", "Play", "Work Copy"}));
    EXPECT_EQ(shown.selectedProfileId(), manager.profiles().back().id);
    EXPECT_EQ(manager.profiles().back().configuration.pinnedItems, (std::vector<DockItem>{editor, group, folder}));
    desktop.settle();
    // Stands for a pick by the user. It has to reach the shown profile, which is the copy, and
    // leave the original with its own symbol.
    shown.profilesPanel().symbolButton().setSymbol(QStringLiteral("star"));
    EXPECT_EQ(manager.profiles().back().icon, u"star");
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->icon, u"square.grid.2x2");
    // Showing another profile sets the button's symbol too. If that counted as a pick, switching
    // profiles would write symbols into the store.
    shown.setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    EXPECT_EQ(shown.profilesPanel().symbolButton().symbol(), u"square.grid.2x2") << "shows the shown profile's";
    EXPECT_EQ(manager.profiles().back().icon, u"star") << "showing another profile stores nothing";
}

TEST_F(ProfileListTest, profiles_exported_import_back_and_a_bad_file_changes_nothing) {
    DockSettingsPage& shown = open();
    chosenPath.reset();
    shown.runProfileExport();
    EXPECT_TRUE(alerts.isEmpty()) << "a cancelled panel says nothing";

    chosenPath = files.filePath(QLatin1String(DockSettingsPage::profilesFileName));
    shown.runProfileExport();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.back().startsWith(u"Export Successful|Dock profiles exported to VovudidaZov-DockProfiles.json."))
        << alerts.back().toStdString();
    EXPECT_EQ(requests.front(), u"save:Export Dock Profiles");

    // Renamed here, the exported ones come back as new profiles; "default" never does.
    manager.renameProfile(QStringLiteral("work"), QStringLiteral("Office"));
    // The file holds the names from before the rename. "Work" matches no present profile and comes
    // in beside "Office", while "Play" is still there and is the one skipped. "default" appears in
    // neither number.
    shown.runProfileImport();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.back(), u"Import Complete|Imported 1 dock profile(s). Skipped 1 already existing.");
    EXPECT_EQ(names(), (QStringList{"Default", "Office", "Play", "Work"}));

    QFile bad(files.filePath(QStringLiteral("bad.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();
    chosenPath = bad.fileName();
    // Whole profiles are kept for the comparison and not just their names, so an import applied in
    // part would be noticed.
    const std::vector<DockProfile> kept = manager.profiles();
    shown.runProfileImport();
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_TRUE(alerts.back().startsWith(u"Import Failed|")) << alerts.back().toStdString();
    EXPECT_EQ(manager.profiles(), kept);
}

TEST_F(DockSettingsPageTest, a_group_made_of_a_grouped_app_merges_and_ungrouping_selects_the_first_member) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.createAppGroup({folder});
    EXPECT_FALSE(shown.selectedItemId()) << "folders hold no apps";
    // The apps offered are Notes and then, from inside the other group, Viewer and Editor. Viewer
    // already sits in g1, so no new group is made and the others join g1 behind it: Viewer, Notes,
    // Editor. The Editor pinned at the top level stays where it is, which keeps the count at
    // three.
    shown.createAppGroup({notesItem, DockItem::appGroup(QStringLiteral("h"), QStringLiteral("H"), {grouped, editor})});
    EXPECT_EQ(shown.selectedItemId(), QStringLiteral("appGroup:g1"));
    const std::vector<DockItem> items = manager.profile(QStringLiteral("work"))->configuration.pinnedItems;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].items, (std::vector<DockItem>{grouped, notesItem, editor}));
    EXPECT_EQ(shown.appKeyLocation(QStringLiteral("org.example.Notes")).kind,
              DockConfiguration::AppKeyLocation::Kind::group);

    shown.profilesPanel().editDoneButton().click();
    DockAppGroupEditor& groupEditor = shown.profilesPanel().groupEditor();
    ASSERT_TRUE(groupEditor.ungroupRow().isVisibleTo(&shown));
    // The members take the place the group had, at index 1, in their order within the group. The
    // item after the group moves back accordingly, and the first member becomes the selection.
    groupEditor.ungroupButton().click();
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->configuration.pinnedItems,
              (std::vector<DockItem>{editor, grouped, notesItem, editor, folder}));
    EXPECT_EQ(shown.selectedItemId(), grouped.id());
    EXPECT_FALSE(groupEditor.ungroupRow().isVisibleTo(&shown));
}

TEST_F(DockSettingsPageTest, removing_the_last_members_clears_the_selection_with_the_group) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.setSelectedItemId(group.id());
    // The group has one member, at offset 0. Offset 5 is outside it and is ignored, so the first
    // call changes nothing and the second removes that member. An emptied group does not stay
    // pinned, and a selection naming it would point at nothing.
    shown.removeGroupMembers({5}, group);
    EXPECT_EQ(shown.selectedItemId(), group.id());
    shown.removeGroupMembers({0, 5}, group);
    EXPECT_FALSE(shown.selectedItemId());
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->configuration.pinnedItems,
              (std::vector<DockItem>{editor, folder}));
}

TEST_F(DockSettingsPageTest, rename_saves_the_name_as_typed_and_cancel_keeps_it) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.profilesPanel().renameButton().click();
    ASSERT_TRUE(shown.isRenaming());
    ASSERT_TRUE(shown.renameSheet());
    EXPECT_EQ(shown.renameSheet()->title(), u"Rename Dock Profile");
    EXPECT_EQ(shown.renameText(), u"Work");

    shown.setRenameText(QStringLiteral("  Deep Work "));
    shown.cancelRename();
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->name, u"Work");
    EXPECT_FALSE(shown.isRenaming());

    // Called without a settle after the cancel, so the closing of the first sheet may still be
    // under way and must not take the new one down with it.
    shown.renameAction();
    ASSERT_TRUE(shown.renameSheet());
    EXPECT_TRUE(shown.renameSheet()->isVisible()) << "a new sheet right after the last one closed";
    // The blanks at both ends are part of the check: the name is stored as typed, without
    // trimming.
    shown.setRenameText(QStringLiteral("  Deep Work "));
    shown.saveRename();
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->name, u"  Deep Work ");
    EXPECT_EQ(SettingsStore::read(Keys::dockProfiles())[1].name, u"  Deep Work ");
    EXPECT_EQ(shown.profilesPanel().profileName().text(), u"  Deep Work ");
    EXPECT_FALSE(shown.isRenaming());
}

TEST_F(DockSettingsPageTest, a_rename_saved_after_the_profile_went_changes_nothing_and_closes) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("play"));
    shown.renameAction();
    // The sheet is still open at this point. Saving then finds no profile to rename, which has to
    // leave the store as it is and still close the sheet.
    manager.deleteProfile(QStringLiteral("play"));
    const auto before = SettingsStore::read(Keys::dockProfiles());
    shown.setRenameText(QStringLiteral("Games"));
    shown.saveRename();
    EXPECT_EQ(SettingsStore::read(Keys::dockProfiles()), before);
    EXPECT_FALSE(shown.isRenaming());
}

// ---- The app picker sheets: what confirming each context's sheet does to the "work" profile.

struct PickerCase {
    const char* name;
    AppPickerContext context;
    const char* title;
    // Receives "work" as the manager holds it after the sheet was confirmed.
    std::function<void(const DockProfile& work)> check;
};

class DockSettingsPagePickerTest : public DockSettingsPageTest, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(DockSettingsPagePickerTest, confirming_adds_the_chosen_apps_and_closes_the_sheet) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.setPickerContext(GetParam().context);
    ASSERT_TRUE(shown.pickerSheet());
    EXPECT_EQ(shown.pickerSheet()->title(), QString::fromUtf8(GetParam().title));
    EXPECT_TRUE(shown.pickerSheet()->isVisible());

    // Calls the sheet's confirm function directly with one app. Searching and choosing inside the
    // sheet are passed over, as the test is about what the page does with the result.
    shown.pickerSheet()->inputs().onConfirm({notes});
    desktop.settle();
    EXPECT_FALSE(shown.pickerContext());
    EXPECT_FALSE(shown.pickerSheet());
    GetParam().check(*manager.profile(QStringLiteral("work")));
}

// The contexts differ in where Notes ends up: last among the pinned items, in a new group at the
// end, in g1 behind Viewer, or by its identifier among the linked apps. The last one must leave
// the three pinned items as they are.
INSTANTIATE_TEST_SUITE_P(
    Contexts, DockSettingsPagePickerTest,
    ::testing::Values(
        PickerCase{
            "add_applications", AppPickerContext::addTopLevel(), "Add Applications",
            [](const DockProfile& work) {
                EXPECT_EQ(work.configuration.pinnedItems, (std::vector<DockItem>{editor, group, folder, notesItem}));
            }},
        PickerCase{"new_group", AppPickerContext::newGroup(), "New App Group",
                   [](const DockProfile& work) {
                       ASSERT_EQ(work.configuration.pinnedItems.size(), 4u);
                       const DockItem& made = work.configuration.pinnedItems.back();
                       EXPECT_EQ(made.kind, DockItem::Kind::appGroup);
                       EXPECT_EQ(made.items, std::vector<DockItem>{notesItem});
                   }},
        PickerCase{"add_to_group", AppPickerContext::addToGroup(QStringLiteral("g1")), "Add Apps to Group",
                   [](const DockProfile& work) {
                       ASSERT_EQ(work.configuration.pinnedItems.size(), 3u);
                       EXPECT_EQ(work.configuration.pinnedItems[1].items, (std::vector<DockItem>{grouped, notesItem}));
                   }},
        PickerCase{"link_rov_ozuvi_apps", AppPickerContext::rovOzuvi(QStringLiteral("work")), "Link RovOzuvi Apps",
                   [](const DockProfile& work) {
                       EXPECT_EQ(work.linkedAppBundleIds, QStringList{QStringLiteral("org.example.Notes")});
                       EXPECT_EQ(work.configuration.pinnedItems.size(), 3u);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockSettingsPageTest, a_context_of_another_identity_replaces_the_sheet_and_cancel_closes_it) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    shown.profilesPanel().addApplicationsButton().click();
    // A QPointer becomes null when its sheet is destroyed. That allows two checks: an equal
    // context keeps the very same sheet, and a replaced sheet is really deleted and not just
    // hidden.
    const QPointer<SearchableAppPickerView> first = shown.pickerSheet();
    ASSERT_TRUE(first);
    shown.setPickerContext(AppPickerContext::addTopLevel());
    EXPECT_EQ(shown.pickerSheet(), first) << "the same identity keeps its sheet";
    shown.profilesPanel().newGroupButton().click();
    EXPECT_NE(shown.pickerSheet(), first);
    EXPECT_EQ(shown.pickerContext(), AppPickerContext::newGroup());
    // The old sheet may outlive the replacement by a turn of the event loop, so its end is checked
    // after a settle.
    desktop.settle();
    EXPECT_FALSE(first);

    shown.pickerSheet()->inputs().onCancel();
    EXPECT_FALSE(shown.pickerContext());
    EXPECT_FALSE(shown.pickerSheet());
}

// Two apps without an identifier that share a name are one app to the dock, whatever their files: one whose name
// the profile pins already is not added again, and of two chosen together only the first is.
TEST_F(DockSettingsPageTest, an_app_without_identifier_is_added_only_once_by_its_name) {
    const auto chosen = [](const char* name, const char* path) {
        return AppLauncherResult{QLatin1String(path), QLatin1String(name), QLatin1String(path), std::nullopt, {}};
    };
    // An app without identifier is pinned with an empty one, while the picker's result above
    // carries nullopt for the same thing.
    const auto item = [](const char* name, const char* path) {
        return DockItem::app(QString(), QLatin1String(name), std::nullopt, QLatin1String(path));
    };
    const DockItem tool = item("Tool", "/opt/tool/tool.desktop");
    setProfiles({profile("default", "Default"), profile("work", "Work", {editor, tool}), profile("play", "Play")});
    DockSettingsPage& shown = open();
    // An ASSERT inside a lambda leaves the lambda alone. The calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE so that a missing sheet ends the test too.
    const auto add = [&](const char* profileId, const QList<AppLauncherResult>& apps) {
        shown.setProfileListSelection(QLatin1String(profileId));
        shown.profilesPanel().addApplicationsButton().click();
        ASSERT_TRUE(shown.pickerSheet());
        shown.pickerSheet()->inputs().onConfirm(apps);
        desktop.settle();
    };

    // "Tool" is pinned with its file under /opt and chosen here with one under /home. The names
    // agree and neither has an identifier, so it counts as pinned and "Other" is the one app
    // added.
    ASSERT_NO_FATAL_FAILURE(
        add("work", {chosen("Tool", "/home/me/bin/tool.desktop"), chosen("Other", "/opt/other/other.desktop")}));
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->configuration.pinnedItems,
              (std::vector<DockItem>{editor, tool, item("Other", "/opt/other/other.desktop")}));

    // "play" is empty, so the first "Tool" is added and the second dropped as its double. The
    // order of choice decides which path is kept, here the one under /home.
    ASSERT_NO_FATAL_FAILURE(
        add("play", {chosen("Tool", "/home/me/bin/tool.desktop"), chosen("Tool", "/opt/tool/tool.desktop")}));
    EXPECT_EQ(manager.profile(QStringLiteral("play"))->configuration.pinnedItems,
              std::vector<DockItem>{item("Tool", "/home/me/bin/tool.desktop")});
}

// ---- "Use Finder...": desktop entries chosen in the open panel, which the test answers.

class DockSettingsPageFinderTest : public DockSettingsPageTest {
protected:
    DockSettingsPageFinderTest() {
        // This panel does not answer by itself: the callback is stored and the test calls it
        // later. That leaves room to look at the page, or to destroy it, between the opening of
        // the panel and its answer.
        Dialogs::setDesktopEntriesPanel(
            [this](const Dialogs::DesktopEntriesRequest& request, std::function<void(const QStringList&)> chosen) {
                requests << request.directory;
                answer = std::move(chosen);
            });
    }
    ~DockSettingsPageFinderTest() override { Dialogs::setDesktopEntriesPanel({}); }

    QString entry(const QString& file, const QByteArray& keys) {
        const QString path = folder.filePath(file);
        QFile written(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("[Desktop Entry]\n" + keys);
        return path;
    }
    QString app(const char* id, const char* name) {
        // The file's base name serves as the identifier: org.example.Notes.desktop becomes a
        // pinned item with the identifier org.example.Notes, as the checks below expect.
        return entry(QLatin1String(id) + QStringLiteral(".desktop"),
                     QByteArray("Type=Application\nExec=true\nName=") + name + "\n");
    }
    // The sheet of `context` on "work", its "Use Finder..." pressed and answered with `paths`.
    void useFinder(const AppPickerContext& context, const QStringList& paths) {
        open();
        page->setProfileListSelection(QStringLiteral("work"));
        page->setPickerContext(context);
        ASSERT_TRUE(page->pickerSheet() && page->pickerSheet()->useFinderButton());
        page->pickerSheet()->useFinderButton()->click();
        ASSERT_TRUE(answer) << "no open panel";
        // Taken just before the answer, so a later comparison covers what the answer did and
        // nothing that happened while the sheet was opened.
        storedBefore = SettingsStore::read(Keys::dockProfiles());
        answer(paths);
        desktop.settle();
    }
    std::vector<DockItem> workItems() { return manager.profile(QStringLiteral("work"))->configuration.pinnedItems; }

    QTemporaryDir folder;
    std::vector<DockProfile> storedBefore; // as the panel answers
    QStringList requests;
    std::function<void(const QStringList&)> answer;
};

struct FinderCase {
    const char* name;
    AppPickerContext context;
    std::function<void(const std::vector<DockItem>& work, const DockItem& notes)> check;
};

class DockSettingsPageFinderAddTest : public DockSettingsPageFinderTest,
                                      public ::testing::WithParamInterface<FinderCase> {};

// The panel knows nothing of the dock: of Notes, the group's Viewer and the pinned Editor, only Notes is new.
TEST_P(DockSettingsPageFinderAddTest, adds_the_chosen_entries_the_profile_lacks_for_the_context_and_closes) {
    const QString notesPath = app("org.example.Notes", "Notes");
    // Viewer is known through the group and Editor through the top level, so the comparison with
    // what is pinned has to look inside groups. The new app stands between the two known ones, so
    // skipping one must not end the work.
    ASSERT_NO_FATAL_FAILURE(useFinder(
        GetParam().context, {app("org.example.Viewer", "Viewer"), notesPath, app("org.example.Editor", "Editor")}));
    EXPECT_EQ(requests, QStringList{desktop.platform().desktopEntries().applicationFolders().value(0)})
        << "the panel opens in the user's applications folder";
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'\n').toStdString();
    EXPECT_FALSE(page->pickerContext());
    GetParam().check(workItems(), DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"),
                                                std::nullopt, notesPath));
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, DockSettingsPageFinderAddTest,
    ::testing::Values(FinderCase{"top_level", AppPickerContext::addTopLevel(),
                                 [](const std::vector<DockItem>& work, const DockItem& notes) {
                                     EXPECT_EQ(work, (std::vector<DockItem>{editor, group, folder, notes}));
                                 }},
                      FinderCase{"group", AppPickerContext::addToGroup(QStringLiteral("g1")),
                                 [](const std::vector<DockItem>& work, const DockItem& notes) {
                                     ASSERT_EQ(work.size(), 3u);
                                     EXPECT_EQ(work[1].items, (std::vector<DockItem>{grouped, notes}));
                                 }},
                      FinderCase{"new_group", AppPickerContext::newGroup(),
                                 [](const std::vector<DockItem>& work, const DockItem& notes) {
                                     ASSERT_EQ(work.size(), 4u);
                                     EXPECT_EQ(work.back().kind, DockItem::Kind::appGroup);
                                     EXPECT_EQ(work.back().items, std::vector<DockItem>{notes});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadEntryCase {
    const char* name;
    const char* file;
    const char* keys; // none: the file is not there
};

class DockSettingsPageFinderRefusalTest : public DockSettingsPageFinderTest,
                                          public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(DockSettingsPageFinderRefusalTest, says_which_file_is_no_application_and_adds_nothing) {
    const QString bad = GetParam().keys ? entry(QLatin1String(GetParam().file), GetParam().keys)
                                        : folder.filePath(QLatin1String(GetParam().file));
    // Notes is a proper application and comes first, yet it is not added either: one bad file
    // refuses the whole choice. The files are therefore looked through before anything is stored.
    ASSERT_NO_FATAL_FAILURE(useFinder(AppPickerContext::addTopLevel(), {app("org.example.Notes", "Notes"), bad}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.front().contains(QLatin1String(GetParam().file))) << alerts.front().toStdString();
    EXPECT_EQ(alertFormats.front(), Qt::PlainText) << "a file name read as markup";
    EXPECT_EQ(SettingsStore::read(Keys::dockProfiles()), storedBefore);
    EXPECT_FALSE(page->pickerContext()) << "the sheet went when the panel opened";
}

// notes.txt holds the keys of a proper application, so what refuses it is the name without the
// .desktop ending. site.desktop has the right ending and is refused for its type. The file name
// with tags in it also checks that the alert shows the name literally.
INSTANTIATE_TEST_SUITE_P(
    Files, DockSettingsPageFinderRefusalTest,
    ::testing::Values(BadEntryCase{"not_a_desktop_entry", "notes.txt", "Type=Application\nExec=true\nName=T\n"},
                      BadEntryCase{"a_link_entry", "site.desktop", "Type=Link\nURL=https://example.org\nName=S\n"},
                      BadEntryCase{"no_entry_group", "plain.desktop", nullptr},
                      BadEntryCase{"gone", "gone.desktop", nullptr},
                      BadEntryCase{"markup_in_its_name", "<b>notes<i>.txt", "Type=Application\nExec=true\nName=T\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockSettingsPageFinderTest, the_sheet_closes_before_the_panel_and_a_page_gone_meanwhile_hears_nothing) {
    // An empty list stands for a cancelled panel: the sheet is closed, but nothing is stored and
    // no alert appears.
    ASSERT_NO_FATAL_FAILURE(useFinder(AppPickerContext::newGroup(), {}));
    const auto before = storedBefore;
    EXPECT_EQ(SettingsStore::read(Keys::dockProfiles()), before);
    EXPECT_FALSE(page->pickerContext());
    EXPECT_FALSE(page->pickerSheet());
    EXPECT_TRUE(alerts.isEmpty());

    page->setPickerContext(AppPickerContext::newGroup());
    ASSERT_TRUE(page->pickerSheet() && page->pickerSheet()->useFinderButton());
    page->pickerSheet()->useFinderButton()->click();
    EXPECT_FALSE(page->pickerSheet()) << "closed as the panel opens";
    // The page goes while its panel is still open. The callback is alive in `answer` and is called
    // next, so it has to find out by itself that the page no longer exists.
    page.reset();
    answer({app("org.example.Notes", "Notes")});
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::dockProfiles()), before);
}

// ---- The reveal of an item target and the list's scroll to it, on the kit's springs over virtual time.

class DockSettingsPageMotionTest : public DockSettingsPageTest, public ::testing::WithParamInterface<double> {};

TEST_P(DockSettingsPageMotionTest, the_editor_grows_open_and_the_list_scrolls_to_the_item_unless_animations_are_off) {
    // The parameter is the animation speed, where 4 means without animation. The limit lies just
    // below 4 to avoid comparing floating-point values for equality.
    const bool animates = GetParam() < 3.99;
    SettingsStore::write(Keys::globalAnimationSpeed(), GetParam());
    std::vector<DockItem> many;
    for (int index = 0; index < 60; ++index)
        many.push_back(DockItem::folder(QStringLiteral("/home/me/f%1").arg(index), QStringLiteral("F%1").arg(index)));
    setProfiles({profile("default", "Default"), profile("big", "Big", many)});
    // Item 40 of 60 has enough rows on both sides to come to rest in the middle of the list; an
    // item near an end could not get there.
    DockSettingsPage& shown = open(QStringLiteral("apps.item.big:") + many[40].id());
    // Hides the pinned item of the same name declared above for the rest of this test.
    QWidget& editor = shown.profilesPanel().pinnedItemsEditor();
    tunewell::SettingsItemList& list = shown.profilesPanel().pinnedItemList();
    ASSERT_TRUE(shown.profilesPanel().showsPinnedItemsEditor());
    // While it grows open, the editor is held below its full height by its maximum height. Without
    // animation no such cap is set, so the comparison has to come out equal to `animates`.
    EXPECT_EQ(editor.maximumHeight() < editor.sizeHint().height(), animates) << editor.maximumHeight();
    QScrollBar& bar = *list.scrollArea()->verticalScrollBar();
    const int start = bar.value();

    // Nothing moves while the scroll waits; once its wait is over the list scrolls (at once at speed 4) and
    // comes to rest with the item in its middle.
    desktop.advance(300ms);
    EXPECT_EQ(bar.value(), start) << "moved before 0.35 s";
    EXPECT_TRUE(shown.isScrollingToPending());
    // Together with the 300 ms above this reaches the 350 ms at which the scroll starts. A spring
    // has covered no distance at its first instant, so the animated run gets another 20 ms before
    // the position is read.
    desktop.advance(50ms);
    if (animates) desktop.advance(20ms);
    const int early = bar.value();
    EXPECT_NE(early, start) << "still at rest after 0.35 s";
    desktop.advance(2s);
    // QWIDGETSIZE_MAX is Qt's value for no maximum. The cap used while growing has to be lifted at
    // the end, or rows added later would be cut off.
    EXPECT_EQ(editor.maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(editor.height(), editor.heightForWidth(editor.width()));
    const int end = bar.value();
    ASSERT_NE(start, end) << "nothing to scroll";
    // Without animation the first step goes the whole way, so the early and the final position are
    // the same; with it the list is still travelling at the early reading.
    EXPECT_EQ(early == end, !animates) << start << " " << early << " " << end;
    QWidget* row = list.rowContent(40)->parentWidget();
    // The row is mapped into the viewport's coordinates, where its middle may miss the viewport's
    // middle by up to one row height.
    const QRect item(row->mapTo(list.scrollArea()->viewport(), QPoint()), row->size());
    EXPECT_LE(std::abs(item.center().y() - list.scrollArea()->viewport()->rect().center().y()), item.height());
    EXPECT_FALSE(shown.isScrollingToPending());
}

// The last item comes to rest at the list's bottom edge rather than its middle.
TEST_F(DockSettingsPageTest, a_target_on_the_last_item_scrolls_it_to_the_bottom_edge) {
    std::vector<DockItem> many;
    for (int index = 0; index < 60; ++index)
        many.push_back(DockItem::folder(QStringLiteral("/home/me/f%1").arg(index), QStringLiteral("F%1").arg(index)));
    setProfiles({profile("default", "Default"), profile("big", "Big", many)});
    DockSettingsPage& shown = open(QStringLiteral("apps.item.big:") + many.back().id());
    tunewell::SettingsItemList& list = shown.profilesPanel().pinnedItemList();
    QScrollArea& area = *list.scrollArea();
    desktop.advance(300ms);
    // The list still rests at its top while the wait of 0.35 s runs, so the movement found later
    // belongs to the scroll.
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
    desktop.advance(2s);
    EXPECT_FALSE(shown.isScrollingToPending());
    QWidget* row = list.rowContent(59)->parentWidget();
    const QRect item(row->mapTo(area.viewport(), QPoint()), row->size());
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    // Two bounds hold the row to the edge: its bottom may lie at most one pixel below the viewport
    // and at most half a row above it. The first catches a row cut off, the second a scroll that
    // stopped short.
    EXPECT_LE(item.bottom(), area.viewport()->rect().bottom() + 1);
    EXPECT_GE(item.bottom(), area.viewport()->rect().bottom() - item.height() / 2) << "not at the bottom edge";
}

INSTANTIATE_TEST_SUITE_P(Speeds, DockSettingsPageMotionTest, ::testing::Values(1.0, 4.0),
                         [](const auto& info) { return info.param < 3.99 ? "animated" : "speed_4_at_once"; });

// ---- What reaches the running window package: the user's changes, and only with application actions.

class NoOpActions : public AppActionsProtocol {
public:
    // The page behaves differently when it has an actions object at all. What the calls do is of
    // no interest here, so they do nothing.
    void initializeApp() override {}
    void installStatusItem() override {}
    void removeStatusItem() override {}
    void setWindowPreviewsEnabled(bool) override {}
    void relaunchApplication() override {}
    void quitApplication() override {}
};

// Run once without and once with application actions. The settings are stored in both runs; the
// parameter decides whether a change also goes on to the running window package.
class DockSettingsPageFacadeTest : public DockSettingsPageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DockSettingsPageFacadeTest, isolated_apps_and_minimized_tiles_reach_the_window_package_with_actions_only) {
    paneforge::Paneforge facade{desktop.platform()};
    // The page reaches the window package through this shared pointer, so it is set before the
    // page is made.
    paneforge::Paneforge::setShared(&facade);
    NoOpActions actions;
    const bool withActions = GetParam();
    // Built here and not by open(), which passes no actions.
    page = std::make_unique<DockSettingsPage>(withActions ? &actions : nullptr,
                                              DockSettingsPage::Services{.platform = &desktop.platform()});
    page->show();
    desktop.settle();
    // Read after the page has been shown and settled, so that anything its opening does is already
    // included and the checks see the user's changes alone.
    const QSet<QString> excludedBefore = facade.excludedBundleIdentifiers();
    const bool tracksBefore = facade.tracksOrphanedMinimizedWindows();

    // The two settings change in different ways, one written to the store and one through its
    // toggle, and both have to arrive.
    SettingsStore::write(Keys::accessibilityExcludedApps(), {QStringLiteral("org.example.Fragile")});
    page->contentSection().appLessMinimizedToggle().click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::showAppLessMinimizedWindows()), !tracksBefore) << "stored either way";
    if (withActions) {
        EXPECT_EQ(facade.excludedBundleIdentifiers(), QSet<QString>{QStringLiteral("org.example.Fragile")});
        EXPECT_EQ(facade.tracksOrphanedMinimizedWindows(), !tracksBefore);
    } else {
        EXPECT_EQ(facade.excludedBundleIdentifiers(), excludedBefore);
        EXPECT_EQ(facade.tracksOrphanedMinimizedWindows(), tracksBefore);
    }
    // The package and the actions are locals and end with this test body, while the page is a
    // member and would outlive them. It is therefore destroyed here, before the shared pointer is
    // withdrawn.
    page.reset();
    paneforge::Paneforge::setShared(nullptr);
}

// Taken out one by one through the list's rows, then cleared: each step reaches the window package at once.
TEST_P(DockSettingsPageFacadeTest, an_isolated_app_removed_and_the_list_cleared_reach_the_window_package) {
    paneforge::Paneforge facade{desktop.platform()};
    paneforge::Paneforge::setShared(&facade);
    NoOpActions actions;
    const bool withActions = GetParam();
    const QString fragile = QStringLiteral("org.example.Fragile"), flaky = QStringLiteral("org.example.Flaky");
    SettingsStore::write(Keys::accessibilityExcludedApps(), {fragile, flaky});
    page = std::make_unique<DockSettingsPage>(withActions ? &actions : nullptr,
                                              DockSettingsPage::Services{.platform = &desktop.platform()});
    page->show();
    desktop.settle();
    const QSet<QString> before = facade.excludedBundleIdentifiers();
    // What the window package should hold after a step: the new set when the page has actions,
    // otherwise the set it held at the start.
    const auto reached = [&](const QSet<QString>& expected) { return withActions ? expected : before; };
    SettingsAppListRows& isolated = page->excludedAppsSection().isolatedApps();

    ASSERT_NE(isolated.removeButton(flaky), nullptr);
    isolated.removeButton(flaky)->click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::accessibilityExcludedApps()), std::set<QString>{fragile});
    EXPECT_EQ(facade.excludedBundleIdentifiers(), reached({fragile}));
    // The rows have to follow the removal too, since the next step uses the same list.
    EXPECT_EQ(isolated.itemRows().size(), 1u);

    isolated.clearAllButton()->click();
    desktop.settle();
    EXPECT_TRUE(SettingsStore::read(Keys::accessibilityExcludedApps()).empty());
    EXPECT_EQ(facade.excludedBundleIdentifiers(), reached({}));
    EXPECT_TRUE(isolated.itemRows().empty());
    // The same order as in the test above: the page must be gone before the package it talks to.
    page.reset();
    paneforge::Paneforge::setShared(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Actions, DockSettingsPageFacadeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "with_actions" : "without_actions"; });

// ---- The pinned items' icons and the RovOzuvi row of the profile editor.

int pixelsNear(const QImage& image, const QColor& colour) {
    // Counts pixels that are nearly opaque and less than 40 off in each of the three channels, so
    // blended edges and small shifts from scaling do not disturb the result. An empty image has no
    // pixels and gives 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (seen.alpha() > 200 && std::abs(seen.red() - colour.red()) < 40 &&
                std::abs(seen.green() - colour.green()) < 40 && std::abs(seen.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

TEST_F(DockSettingsPageTest, a_pinned_app_shows_its_icon_and_a_group_its_members_grid_or_its_own_icon) {
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const auto picture = [&](const char* name, const QColor& colour) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = pictures.filePath(QLatin1String(name));
        image.save(path, "PNG");
        return path;
    };
    // Any two of the four colours used here differ by at least 200 in some channel. With a
    // tolerance below 40 no pixel can count for two of them.
    const QColor green(0, 200, 0), yellow(240, 220, 0);
    const DockItem red =
        DockItem::app(QStringLiteral("org.example.Red"), QStringLiteral("Red"), picture("red.png", Qt::red));
    const DockItem blue =
        DockItem::app(QStringLiteral("org.example.Blue"), QStringLiteral("Blue"), picture("blue.png", Qt::blue));
    const DockItem app =
        DockItem::app(QStringLiteral("org.example.Green"), QStringLiteral("Green"), picture("green.png", green));
    const DockItem grid = DockItem::appGroup(QStringLiteral("g:grid"), QStringLiteral("Grid"), {red, blue});
    // Has a red member as well as a yellow picture, so red pixels in its row would mean the grid
    // was drawn after all.
    const DockItem own =
        DockItem::appGroup(QStringLiteral("g:own"), QStringLiteral("Own"), {red}, picture("yellow.png", yellow));
    setProfiles({profile("default", "Default"), profile("icons", "Icons", {app, grid, own})});
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("icons"));
    shown.editDoneToggle();
    desktop.settle();

    tunewell::SettingsItemList& list = shown.profilesPanel().pinnedItemList();
    ASSERT_EQ(list.items().size(), 3);
    // Gives an empty image when the row or its label is not what is expected. pixelsNear then
    // returns 0, and the checks for a colour fail without a null pointer being followed.
    const auto icon = [&](int row) {
        const auto* content = qobject_cast<tunewell::SettingsItemRow*>(list.rowContent(row));
        const auto* label = content ? qobject_cast<QLabel*>(content->icon()) : nullptr;
        return label ? label->pixmap().toImage() : QImage();
    };
    EXPECT_GT(pixelsNear(icon(0), green), 100) << "the app's own icon";
    // The bound is lower than for a full icon because the members are drawn small inside the
    // group's grid.
    EXPECT_GT(pixelsNear(icon(1), Qt::red), 10) << "the first member in the group's grid";
    EXPECT_GT(pixelsNear(icon(1), Qt::blue), 10) << "the second member in the group's grid";
    EXPECT_GT(pixelsNear(icon(2), yellow), 100) << "the group's own icon";
    EXPECT_EQ(pixelsNear(icon(2), Qt::red), 0) << "a group's own icon takes the grid's place";
}

// 10,000 profiles coming in while the page shows: each profile's tints are taken in the same change, and the list
// and pickers are built once for it, not once a profile.
TEST_F(DockSettingsPageTest, ten_thousand_profiles_taken_in_while_shown_build_the_list_once) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    // Counts are compared as differences from here on, since opening the page and selecting a
    // profile have built the list already.
    const int builds = shown.profilesPanel().profileListBuilds();
    int announcements = 0;
    QObject::connect(&manager, &DockProfileManager::profilesChanged, [&] { ++announcements; });
    // "default" and "work" stay in the new list, so the selection has a profile to hold on to when
    // the list is built again.
    std::vector<DockProfile> many{profile("default", "Default"), profile("work", "Work", {editor, group, folder})};
    // Five apps recur over the 10,000 profiles. 9999 % 5 is 4, so the last one pins
    // org.example.App4, whose tint is looked up below.
    for (int i = 0; i < 10000; ++i)
        many.push_back(profile(qPrintable(QStringLiteral("many-%1").arg(i)),
                               qPrintable(QStringLiteral("Many %1").arg(i)),
                               {DockItem::app(QStringLiteral("org.example.App%1").arg(i % 5), QStringLiteral("App"))}));
    // As a re-read of the file another program wrote delivers it.
    SettingsStore::write(Keys::dockProfiles(), many);
    desktop.settle();

    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(shown.profilesPanel().profileListBuilds() - builds, 1);
    // The 10,000 and the two at the front. Profile n therefore stands in row n + 2: 9999 in row
    // 10001, and number 5, renamed below, in row 7.
    ASSERT_EQ(shown.profilesPanel().profileList().count(), 10002);
    EXPECT_EQ(shown.profilesPanel().profileList().item(10001)->text(), u"Many 9999");
    EXPECT_EQ(shown.profilesPanel().profileList().currentItem()->text(), u"Work");
    EXPECT_TRUE(
        manager.profile(QStringLiteral("many-9999"))->appCardTints.contains(QStringLiteral("org.example.App4")));

    // A change that leaves names and order as they are keeps the list.
    manager.setProfileIcon(QStringLiteral("many-5"), QStringLiteral("star"));
    // Still 1, the build from the large write above: a new symbol changes one row and is no reason
    // to build 10,002 of them again. A rename is, and brings the count to 2.
    EXPECT_EQ(shown.profilesPanel().profileListBuilds() - builds, 1);
    manager.renameProfile(QStringLiteral("many-5"), QStringLiteral("Renamed"));
    EXPECT_EQ(shown.profilesPanel().profileListBuilds() - builds, 2);
    EXPECT_EQ(shown.profilesPanel().profileList().item(7)->text(), u"Renamed");
}

TEST_F(DockSettingsPageTest, the_rov_ozuvi_row_links_apps_to_the_selected_profile_and_removes_them) {
    DockSettingsPage& shown = open();
    shown.setProfileListSelection(QStringLiteral("work"));
    RovOzuviLinkedAppPicker* linked = shown.profilesPanel().linkedAppPicker();
    ASSERT_NE(linked, nullptr);
    EXPECT_FALSE(linked->isVisibleTo(&shown)) << "shown only while RovOzuvi is on";
    // The row was made with the page and merely hidden, so the pointer taken above stays good when
    // the setting is turned on.
    SettingsStore::write(Keys::enableRovOzuvi(), true);
    desktop.settle();
    ASSERT_TRUE(linked->isVisibleTo(&shown));

    // "Choose App..." opens the picker for linking to this profile; what is confirmed there shows in the row.
    linked->row()->findChildren<QPushButton*>().front()->click();
    EXPECT_EQ(shown.pickerContext(), AppPickerContext::rovOzuvi(QStringLiteral("work")));
    ASSERT_TRUE(shown.pickerSheet());
    shown.pickerSheet()->inputs().onConfirm({notes});
    desktop.settle();
    // A second identifier, added through the manager and not the picker. The row has to follow
    // both ways and count both.
    manager.addLinkedApps({QStringLiteral("org.example.absent")}, QStringLiteral("work"));
    desktop.settle();
    EXPECT_EQ(linked->profile().linkedAppBundleIds,
              (QStringList{QStringLiteral("org.example.Notes"), QStringLiteral("org.example.absent")}));
    EXPECT_EQ(linked->row()->description(), QStringLiteral("Linked to 2 apps"));

    // Managed in the sheet: one removed, then the rest cleared, all in the stored profile.
    linked->setManagingLinkedApps(true);
    ASSERT_NE(linked->sheetContent(), nullptr);
    ASSERT_EQ(linked->sheetContent()->rows().size(), 2);
    // The rows keep the order of linking, so the first is Notes and the other identifier is the
    // one left.
    linked->sheetContent()->rows()[0]->removeButton()->click();
    desktop.settle();
    EXPECT_EQ(manager.profile(QStringLiteral("work"))->linkedAppBundleIds,
              QStringList{QStringLiteral("org.example.absent")});
    EXPECT_EQ(linked->sheetContent()->rows().size(), 1);
    static_cast<QPushButton*>(linked->sheetContent()->clearAllButton())->click();
    desktop.settle();
    EXPECT_TRUE(manager.profile(QStringLiteral("work"))->linkedAppBundleIds.isEmpty());
    EXPECT_TRUE(linked->sheetContent()->showsEmptyState());
    // Linked apps belong to one profile, so the work done on "work" must leave no trace here.
    EXPECT_TRUE(manager.profile(QStringLiteral("play"))->linkedAppBundleIds.isEmpty());
    linked->setManagingLinkedApps(false);
}

// ---- The content section's conditional rows.

TEST_F(DockSettingsPageTest, running_app_options_go_with_show_running_apps_while_the_order_stays) {
    DockSettingsPage& shown = open();
    DockContentSettingsSection& content = shown.contentSection();
    // Visibility is asked relative to the section, so the answer depends neither on the scroll
    // position nor on the window being on screen.
    EXPECT_TRUE(content.runningAppOptions().isVisibleTo(&content));
    SettingsStore::write(Keys::showRunningApps(), false);
    desktop.settle();
    EXPECT_FALSE(content.runningAppsNote().isVisibleTo(&content));
    EXPECT_FALSE(content.runningAppOptions().isVisibleTo(&content));
    EXPECT_TRUE(content.runningAppOrderPicker().isVisibleTo(&content));
}

struct SeparatorCase {
    const char* name;
    // Passed to the section directly, where the page would decide it from the style and the icon
    // size. endTrash below goes through the store.
    bool edgeZones;
    bool endTrash;
    std::vector<DockItem> items;
    // This and the next field are the expected visibility of the two separator toggles.
    bool leading;
    bool trailing;
};

class DockContentSeparatorsTest : public DockSettingsPageTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(DockContentSeparatorsTest, are_offered_for_edge_zones_holding_a_widget_stack) {
    SettingsStore::write(Keys::showDockEndTrash(), GetParam().endTrash);
    // The trash setting is written first so that the section finds it when it is built. The
    // section stands alone here and gets its items as a configuration, so no profile or page plays
    // a part.
    DockContentSettingsSection content(nullptr, DockConfiguration{GetParam().items}, GetParam().edgeZones);
    EXPECT_EQ(content.leadingSeparatorToggle().isVisibleTo(&content), GetParam().leading);
    EXPECT_EQ(content.trailingSeparatorToggle().isVisibleTo(&content), GetParam().trailing);
}

const DockItem stack = DockItem::widgetStackReference(QStringLiteral("s1"));
// Named for what they mark in a list: the leading boundary ends the leading zone, made of the
// items before it, and the trailing one starts the trailing zone, made of the items after it.
const DockItem leadingEnd = DockItem::zoneBoundary(DockZoneEdge::leading);
const DockItem trailingStart = DockItem::zoneBoundary(DockZoneEdge::trailing);

// A toggle needs edge zones and something on its side that counts: a widget stack, or for the
// trailing side also the trash. An app, a separator and a folder in the leading zone are therefore
// not enough, while a stack behind the trailing boundary is, even without the trash. The first
// case has a leading stack and the trash and still offers neither toggle, because the edge zones
// are off.
INSTANTIATE_TEST_SUITE_P(
    Zones, DockContentSeparatorsTest,
    ::testing::Values(SeparatorCase{"no_edge_zone_controls", false, true, {stack, leadingEnd, editor}, false, false},
                      SeparatorCase{"end_trash_counts_as_trailing", true, true, {editor}, false, true},
                      SeparatorCase{"no_trash_no_trailing_stack", true, false, {editor}, false, false},
                      SeparatorCase{"leading_stack", true, false, {stack, leadingEnd, editor}, true, false},
                      SeparatorCase{"leading_apps_only",
                                    true,
                                    false,
                                    {editor, DockItem::separator(QStringLiteral("sep")), folder, leadingEnd},
                                    false,
                                    false},
                      SeparatorCase{
                          "trailing_stack_without_trash", true, false, {editor, trailingStart, stack}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
