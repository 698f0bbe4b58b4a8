/*
 * Checks the editor for one widget stack, and the pages that host such editors, against a
 * simulated desktop and a temporary settings store. An edit travels from a control to the editor,
 * which passes a complete changed stack to its callback; a page then saves it through the profile
 * manager into the library. The first tests record those callbacks without answering them, the
 * later ones read the library and the profiles afterwards. List tests cover naming, order,
 * deletion with its alerts, and search targets that select a stack. The last group edits the Trash
 * stack's widget through a page of its own.
 */
#include "settingswindow/pages/WidgetStackDetailEditor.h"

#include "model/DockProfileManager.h"
#include "model/WidgetStackKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/WidgetStackInstanceOptions.h"
#include "settingswindow/pages/ClockWidgetOptions.h"
#include "settingswindow/pages/NowPlayingWidgetOptions.h"
#include "settingswindow/pages/ShowDesktopWidgetOptions.h"
#include "settingswindow/pages/TrashSettingsSection.h"
#include "settingswindow/pages/TrashWidgetOptions.h"
#include "settingswindow/pages/WeatherWidgetOptions.h"
#include "settingswindow/pages/WidgetContentScaleSlider.h"
#include "settingswindow/pages/WidgetStackListRow.h"
#include "settingswindow/pages/WidgetStackShowInMenu.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/calendar/CalendarWidgetOptions.h"
#include "widgets/clocks/FlipClockWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetStyleOptions.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Replaces the id that the instance was made with by a fixed one, so tests can name widgets and
// compare whole stacks.
WidgetInstance widget(const char* id, const char* typeId) {
    WidgetInstance instance = WidgetInstance::make(QString::fromLatin1(typeId));
    instance.id = QString::fromLatin1(id);
    return instance;
}

// The default id matters to tests that hand a stack back: two calls without an id describe the
// same stack in different states, while another id such as "s2" means a different stack.
WidgetStackConfig stackOf(std::vector<WidgetInstance> widgets, const char* id = "s1") {
    WidgetStackConfig stack;
    stack.id = QString::fromLatin1(id);
    stack.widgetInstances = std::move(widgets);
    return stack;
}

class WidgetStackDetailEditorTest : public testing::Test {
protected:
    // The callback just records the stack and never hands it back through setConfig(), so whatever
    // the editor shows after an edit comes from its own state. It captures the fixture, and the
    // returned editor dies with the test body, before the fixture does.
    std::unique_ptr<WidgetStackDetailEditor> editor(const WidgetStackConfig& stack) {
        return std::make_unique<WidgetStackDetailEditor>(
            stack, [this](const WidgetStackConfig& changed) { updates.push_back(changed); },
            WidgetStackDetailEditor::Services{.registry = &registry,
                                              .marketplace = nullptr,
                                              .optionEditors = {},
                                              .locations = &desktop.fileLocations()});
    }

    // Declared first, so it is in place before the desktop and the registry are built and goes
    // away after them.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    const BuiltInWidgetRegistry registry;
    std::vector<WidgetStackConfig> updates;
};

// The pane each built-in type gets under its style picker, and the content scale below every one.
struct PaneCase {
    const char* typeId;
    const char* pane; // "clock", "nowPlaying", "showDesktop", "trash", "weather", "calendar" or "" for none
};

void PrintTo(const PaneCase& c, std::ostream* os) {
    *os << c.typeId;
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class WidgetStackDetailEditorPaneTest : public WidgetStackDetailEditorTest,
                                        public testing::WithParamInterface<PaneCase> {};

TEST_P(WidgetStackDetailEditorPaneTest, shows_the_pane_of_the_selected_widgets_type) {
    const auto view = editor(stackOf({widget("w1", GetParam().typeId)}));
    ASSERT_NE(view->options(), nullptr);
    const WidgetStackInstanceOptions& options = *view->options();
    const QString pane = QString::fromLatin1(GetParam().pane);
    // Each accessor is compared with the expected name instead of being looked at only when it
    // applies. A row therefore also proves that the other five panes are absent, and an empty name
    // proves that all six are.
    EXPECT_EQ(options.clockOptions() != nullptr, pane == "clock");
    EXPECT_EQ(options.nowPlayingOptions() != nullptr, pane == "nowPlaying");
    EXPECT_EQ(options.showDesktopOptions() != nullptr, pane == "showDesktop");
    EXPECT_EQ(options.trashOptions() != nullptr, pane == "trash");
    EXPECT_EQ(options.weatherOptions() != nullptr, pane == "weather");
    EXPECT_EQ(options.calendarApp() != nullptr, pane == "calendar");
    EXPECT_NE(options.styleOptions(), nullptr);
    ASSERT_NE(view->contentScale(), nullptr);
    EXPECT_TRUE(tunewell::settingsSearchTargetOf(view->contentScale()).isEmpty()) << "no search anchor in the editor";
    EXPECT_TRUE(tunewell::settingsNewBadgeOf(view->contentScale()).isEmpty());
    EXPECT_TRUE(updates.empty()) << "showing writes nothing";
}

// The first string is the type id and the second the pane, which differ for "dailyAgenda" with its
// calendar pane. "battery" has no pane but must still show the style options and the content
// scale.
INSTANTIATE_TEST_SUITE_P(Types, WidgetStackDetailEditorPaneTest,
                         testing::Values(PaneCase{"clock", "clock"}, PaneCase{"nowPlaying", "nowPlaying"},
                                         PaneCase{"showDesktop", "showDesktop"}, PaneCase{"trash", "trash"},
                                         PaneCase{"dailyAgenda", "calendar"}, PaneCase{"weather", "weather"},
                                         PaneCase{"battery", ""}),
                         [](const auto& info) { return std::string(info.param.typeId); });

TEST_F(WidgetStackDetailEditorTest, a_pane_change_replaces_the_selected_widget_and_hands_over_the_whole_stack) {
    // Two clocks are needed here: a change applied to the first widget of the type instead of the
    // selected one would land in "w2". The active index is 2 as well, yet the editor starts on
    // "w1", so that index doesn't choose the selection.
    WidgetStackConfig stack = stackOf({widget("w1", "battery"), widget("w2", "clock"), widget("w3", "clock")});
    stack.name = QStringLiteral("Desk");
    stack.activeIndex = 2;
    const auto view = editor(stack);
    EXPECT_EQ(view->selectedWidgetId(), QStringLiteral("w1")) << "the first widget is selected";
    view->tiles().clickTile(2);
    ASSERT_NE(view->options()->clockOptions(), nullptr);
    view->options()->clockOptions()->showSeconds().click();
    ASSERT_EQ(updates.size(), 1u);
    // The expected stack starts as a full copy with one field changed, so the comparison also
    // covers the name, the active index and the two other widgets.
    WidgetStackConfig expected = stack;
    expected.widgetInstances[2].builtInSettings = BuiltInWidgetSettings(ClockSettings{.showSeconds = true});
    EXPECT_EQ(updates.back(), expected);
    // The next change builds on the first even before the host hands the stack back.
    view->contentScale()->slideTo(1.2);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_NEAR(updates.back().widgetInstances[2].contentScale, 1.2, 1e-9);
    // Takes over the slider's exact number, which was just checked within a tolerance, so that the
    // comparison of whole stacks below doesn't fail on a rounding difference. The seconds setting
    // from the first change is still in the expected stack.
    expected.widgetInstances[2].contentScale = updates.back().widgetInstances[2].contentScale;
    EXPECT_EQ(updates.back(), expected);
}

TEST_F(WidgetStackDetailEditorTest, a_clock_style_chosen_above_the_pane_takes_the_analog_face_away) {
    // The registry is given this widget's address, so the widget is declared first and outlives
    // both the registry and the editor.
    const FlipClockWidget flip;
    BuiltInWidgetRegistry styled;
    styled.registerVariants(QStringLiteral("clock"), {&flip});
    WidgetStackDetailEditor view(
        stackOf({widget("w1", "clock")}), [this](const WidgetStackConfig& changed) { updates.push_back(changed); },
        {.registry = &styled, .marketplace = nullptr, .optionEditors = {}, .locations = nullptr});
    ClockWidgetOptions* clock = view.options()->clockOptions();
    ASSERT_NE(view.options()->styleOptions()->picker(), nullptr);
    EXPECT_FALSE(clock->showAnalogFace().isHidden());
    view.options()->styleOptions()->picker()->choose(flip.id());
    // No stack has been handed back at this point, so the pane must follow the style choice inside
    // the editor itself.
    EXPECT_TRUE(clock->showAnalogFace().isHidden());
    ASSERT_EQ(updates.size(), 1u);
    // The choice is kept in the widget's options under "variant", as the id of the chosen style.
    EXPECT_EQ(updates.back().widgetInstances[0].options.at(QStringLiteral("variant")).stringValue(), flip.id());
}

// Walks one editor through a series of stacks: empty, then "w1" added, "w0" put in front of it,
// "w1" removed, and at last a different stack. The selection is tied to the widget's id and not to
// its position, and falls to the first widget when that id is gone.
TEST_F(WidgetStackDetailEditorTest, the_selection_follows_the_stack_handed_back) {
    const auto view = editor(stackOf({}));
    EXPECT_TRUE(view->showsEmptyState());
    EXPECT_EQ(view->options(), nullptr);
    EXPECT_FALSE(view->selectedWidgetId());
    view->setConfig(stackOf({widget("w1", "clock")}));
    EXPECT_FALSE(view->showsEmptyState());
    EXPECT_EQ(view->selectedWidgetId(), QStringLiteral("w1")) << "a first widget added is selected";
    ASSERT_NE(view->options(), nullptr);
    view->setConfig(stackOf({widget("w0", "trash"), widget("w1", "clock")}));
    EXPECT_EQ(view->selectedWidgetId(), QStringLiteral("w1")) << "adding keeps the selection";
    view->setConfig(stackOf({widget("w0", "trash")}));
    EXPECT_EQ(view->selectedWidgetId(), QStringLiteral("w0")) << "the selected one removed, the first is selected";
    ASSERT_NE(view->options(), nullptr);
    EXPECT_NE(view->options()->trashOptions(), nullptr);
    // "w0" is selected and is still present here, in second place. The move to "w9" therefore
    // comes from the new stack id, not from a missing widget.
    view->setConfig(stackOf({widget("w9", "clock"), widget("w0", "trash")}, "s2"));
    EXPECT_EQ(view->selectedWidgetId(), QStringLiteral("w9")) << "another stack starts at its first widget";
}

TEST_F(WidgetStackDetailEditorTest, a_stack_handed_back_updates_the_shown_pane) {
    const auto view = editor(stackOf({widget("w1", "clock")}));
    // Kept to compare addresses later: handing back the same widget must refresh this pane in
    // place, not build another one.
    ClockWidgetOptions* clock = view->options()->clockOptions();
    WidgetStackConfig changed = stackOf({widget("w1", "clock")});
    changed.widgetInstances[0].builtInSettings = BuiltInWidgetSettings(ClockSettings{.use24Hour = true});
    view->setConfig(changed);
    ASSERT_EQ(view->options()->clockOptions(), clock) << "the same widget keeps its pane";
    EXPECT_TRUE(clock->use24Hour().isChecked());
}

TEST_F(WidgetStackDetailEditorTest, a_write_after_its_widget_left_the_stack_still_updates_with_the_list_unchanged) {
    const auto view = editor(stackOf({widget("w1", "clock")}));
    ClockWidgetOptions* clock = view->options()->clockOptions();
    ASSERT_NE(clock, nullptr);
    // The host's stack no longer holds the widget; its pane goes on the next turn and may still deliver a change.
    const WidgetStackConfig without = stackOf({widget("w2", "trash")});
    // No events may be processed between this call and the click. The pane is removed on the next
    // turn, after which the pointer held here would dangle.
    view->setConfig(without);
    clock->showSeconds().click();
    ASSERT_EQ(updates.size(), 1u);
    // The late change finds no widget with its id, so the callback receives the new stack as it
    // is, without "w1" being put back.
    EXPECT_EQ(updates.back(), without);
}

// The Stacks page lists the library's stacks but the Trash's and try-outs', and stores each edit in the library.
class WidgetsSettingsSectionTest : public WidgetStackDetailEditorTest {
protected:
    WidgetsSettingsSectionTest() {
        // Members are initialised before this body runs, so the manager already exists when the
        // library is written. The tests count on it seeing a library stored after its
        // construction.
        SettingsStore::write(SettingsKeys::widgetStackLibrary(), {stackOf({widget("c1", "clock")}, "desk"),
                                                                  stackOf({widget("t1", "trash")}, "default-trash"),
                                                                  stackOf({widget("m1", "battery")}, "trial-x")});
    }
    DockProfileManager profiles{desktop.platform()};
};

TEST_F(WidgetsSettingsSectionTest, an_edit_in_the_editor_is_stored_in_the_library) {
    WidgetsSettingsSection page({.registry = &registry, .marketplace = nullptr, .optionEditors = {}, .locations = {}},
                                &profiles);
    // Of the three stored stacks just "desk" is listed; "default-trash" and "trial-x" are held
    // back by their ids. Being the first one listed, "desk" is also selected without a call to
    // select().
    ASSERT_EQ(page.displayedStacks().size(), 1u);
    EXPECT_EQ(page.selection(), QStringLiteral("desk"));
    ASSERT_NE(page.editor(), nullptr);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&page.stackList()), QStringLiteral("widgets.widgetStacks"));
    page.editor()->options()->clockOptions()->showDate().click();
    // Reads the stack from the manager rather than from the page, so the edit has to have gone all
    // the way into the library.
    const auto stored = profiles.widgetStack(QStringLiteral("desk"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->widgetInstances.at(0).builtInSettings, BuiltInWidgetSettings(ClockSettings{.showDate = true}));
    // The pane is looked up again through the page instead of through a kept pointer, so this
    // doesn't depend on whether saving replaced the editor.
    EXPECT_TRUE(page.editor()->options()->clockOptions()->dateFormatRow().isEnabled());
}

// An editor still open on a stack deleted elsewhere stores nothing, whichever control is used: the stack stays gone.
struct GoneStackEdit {
    const char* name;
    // Drives one control of an open editor. Since each row brings its own function, a new control
    // can be covered by adding a row alone.
    std::function<void(WidgetStackDetailEditor&)> edit;
};

class GoneStackEditTest : public WidgetsSettingsSectionTest, public testing::WithParamInterface<GoneStackEdit> {};

TEST_P(GoneStackEditTest, an_edit_to_a_deleted_stack_writes_nothing) {
    // This copy outlives the deletion below and lets the editor be opened on the stack while it
    // still exists.
    const std::optional<WidgetStackConfig> desk = profiles.widgetStack(QStringLiteral("desk"));
    ASSERT_TRUE(desk);
    int saves = 0;
    WidgetStackDetailEditor view(*desk,
                                 [&](const WidgetStackConfig& changed) {
                                     // Counts the call and also passes the stack on to the
                                     // manager, as a real host would, so an edit that got through
                                     // can be seen in the count and may reach the library too.
                                     ++saves;
                                     profiles.saveWidgetStack(changed);
                                 },
                                 {.registry = &registry, .locations = &desktop.fileLocations(), .profiles = &profiles});
    // Deletes the stack behind the editor's back. The view isn't told through setConfig(), so it
    // still shows "desk" when the edit comes.
    profiles.deleteWidgetStack(QStringLiteral("desk"));
    GetParam().edit(view);
    EXPECT_EQ(saves, 0);
    const std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
    EXPECT_TRUE(std::none_of(library.begin(), library.end(),
                             [](const WidgetStackConfig& stack) { return stack.id == QStringLiteral("desk"); }));
    // Showing a stack in a profile concerns that profile's pinned items, which the save count says
    // nothing about. Every profile is searched, so that no reference to the deleted stack is left
    // in a dock.
    for (const DockProfile& profile : profiles.profiles())
        for (const DockItem& item : profile.configuration.pinnedItems)
            EXPECT_FALSE(item.kind == DockItem::Kind::widgetStackReference && item.itemId == QStringLiteral("desk"))
                << "profile " << profile.id.toStdString() << " holds the deleted stack";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, GoneStackEditTest,
    testing::Values(GoneStackEdit{"name", [](WidgetStackDetailEditor& view) { view.typeName(QStringLiteral("Desk")); }},
                    GoneStackEdit{
                        "size",
                        [](WidgetStackDetailEditor& view) { view.chooseSize(WidgetStackConfig::SlotSize::triple); }},
                    GoneStackEdit{"removeWidget", [](WidgetStackDetailEditor& view) { view.removeSelectedWidget(); }},
                    GoneStackEdit{"pane",
                                  [](WidgetStackDetailEditor& view) {
                                      // A fatal assertion in here returns from the lambda alone.
                                      // The failure is recorded, but the test body goes on to its
                                      // own checks.
                                      ASSERT_NE(view.options(), nullptr);
                                      ASSERT_NE(view.options()->clockOptions(), nullptr);
                                      view.options()->clockOptions()->showDate().click();
                                  }},
                    GoneStackEdit{"showIn",
                                  [](WidgetStackDetailEditor& view) {
                                      ASSERT_NE(view.showIn(), nullptr);
                                      ASSERT_FALSE(view.showIn()->profileIds().isEmpty());
                                      view.showIn()->setShown(view.showIn()->profileIds().front(), true);
                                  }}),
    [](const testing::TestParamInfo<GoneStackEdit>& info) { return std::string(info.param.name); });

TEST_F(WidgetsSettingsSectionTest, show_widgets_writes_its_setting_and_follows_it) {
    WidgetsSettingsSection page({}, &profiles);
    EXPECT_TRUE(page.showWidgets().isChecked());
    page.showWidgets().click();
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::showWidgets()));
    // Written past the page, so the toggle has to learn of it from the store. That may take some
    // turns of the event loop, hence the wait, whereas the click above is stored by the time it
    // returns.
    SettingsStore::write(SettingsKeys::showWidgets(), true);
    EXPECT_TRUE(test::waitUntil([&] { return page.showWidgets().isChecked(); }));
}

// The Stacks page's list: stacks added, reordered and deleted, each deletion asked for on its own.
class WidgetStackListTest : public WidgetStackDetailEditorTest {
protected:
    WidgetStackListTest() {
        // Alerts are answered by a function instead of a person: it notes the text and clicks the
        // button whose label equals the current answer. The return value is 0 for "Delete" and
        // "Cancel" alike, so the outcome has to come from the clicked button.
        tunewell::SettingsKit::install(
            {.scheduler = &desktop.platform().scheduler(), .alertRunner = [this](QMessageBox& alert) {
                 alerts << alert.text();
                 for (QAbstractButton* button : alert.buttons())
                     if (button->text() == answer) button->click();
                 return 0;
             }});
    }
    // The installed hooks refer to this fixture and to the desktop's scheduler. This body runs
    // before any member is destroyed, so the hooks are gone first, including those a test has
    // installed in place of the first ones.
    ~WidgetStackListTest() override { tunewell::SettingsKit::uninstall(); }
    static WidgetStackConfig named(const char* id, const char* name) {
        WidgetStackConfig stack = stackOf({}, id);
        stack.name = QString::fromUtf8(name);
        return stack;
    }
    // Stores the library before it builds the manager. Call it before creating a page: a second
    // call destroys the earlier manager, along with whatever the returned reference pointed to.
    DockProfileManager& manager(std::vector<WidgetStackConfig> library) {
        SettingsStore::write(SettingsKeys::widgetStackLibrary(), library);
        m_profiles = std::make_unique<DockProfileManager>(desktop.platform());
        return *m_profiles;
    }
    QStringList listed(const WidgetsSettingsSection& page) const {
        QStringList ids;
        for (const WidgetStackConfig& stack : page.displayedStacks())
            ids << stack.id;
        return ids;
    }
    // Gives the library's own order, with the Trash and try-out stacks that the page leaves out.
    // Comparing it with listed() tells a stored change from a change in display.
    QStringList libraryIds() const {
        QStringList ids;
        for (const WidgetStackConfig& stack : m_profiles->widgetStackLibrary())
            ids << stack.id;
        return ids;
    }

    std::unique_ptr<DockProfileManager> m_profiles;
    QStringList alerts;
    // Read each time an alert runs, so a test can change its answer between two deletions. It must
    // match the button's label exactly, or no button is clicked.
    QString answer = QStringLiteral("Delete");
};

// The titles in the library, and the name "Add Stack" gives.
struct NewStackCase {
    const char* label;
    std::vector<const char*> titles;
    const char* expected;
};

void PrintTo(const NewStackCase& c, std::ostream* os) {
    *os << c.label;
}

class NewStackNameTest : public WidgetStackListTest, public testing::WithParamInterface<NewStackCase> {};

TEST_P(NewStackNameTest, add_stack_names_the_new_stack_uniquely_and_selects_it) {
    std::vector<WidgetStackConfig> library;
    int index = 0;
    // The ids are made from the position, "s0", "s1" and so on, so that the titles are all that
    // varies between the cases.
    for (const char* title : GetParam().titles)
        library.push_back(named(QByteArray("s" + QByteArray::number(index++)).constData(), title));
    DockProfileManager& profiles = manager(library);
    WidgetsSettingsSection page({}, &profiles);
    page.addStack();
    ASSERT_TRUE(page.selection());
    const auto added = profiles.widgetStack(*page.selection());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->displayTitle(), QString::fromUtf8(GetParam().expected));
    // Stacks placed in a dock are listed ahead of the others, so a new one that no dock holds yet
    // comes at the end.
    EXPECT_EQ(listed(page).last(), added->id) << "no dock places it yet";
}

// The lowest free name is taken: with "New Stack" and "New Stack 3" present the result is "New
// Stack 2", not 4. Titles are compared with case, so "new stack" leaves "New Stack" free.
INSTANTIATE_TEST_SUITE_P(Names, NewStackNameTest,
                         testing::Values(NewStackCase{"first", {"Desk"}, "New Stack"},
                                         NewStackCase{"third", {"New Stack", "New Stack 2"}, "New Stack 3"},
                                         NewStackCase{"gap_filled", {"New Stack", "New Stack 3"}, "New Stack 2"},
                                         NewStackCase{"case_differs", {"new stack"}, "New Stack"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WidgetStackListTest, a_two_stack_delete_asks_for_each_and_removes_exactly_the_two_named) {
    DockProfileManager& profiles =
        manager({named("a", "Alpha"), named("b", "Beta"), named("c", "Gamma"), named("d", "Delta")});
    WidgetsSettingsSection page({}, &profiles);
    ASSERT_EQ(listed(page), (QStringList{"a", "b", "c", "d"}));
    // Both positions refer to the list as it is at the call. If they were looked up again after
    // Beta had gone, position 2 of "a", "c", "d" would be Delta, and the wrong stack would be
    // deleted.
    page.deleteStacks({1, 2});
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("Delete \"Beta\"?"), QStringLiteral("Delete \"Gamma\"?")}));
    EXPECT_EQ(libraryIds(), (QStringList{"a", "d"}));
    EXPECT_EQ(page.selection(), QStringLiteral("a"));
}

TEST_F(WidgetStackListTest, a_deleted_stacks_row_shrinks_away_on_the_pages_spring_and_the_others_stay) {
    // Takes the place of the fixture's hooks and adds the simulated clock, so the animation moves
    // only as the test advances the time. No alert runner is given, since deleteStack() goes ahead
    // without asking, unlike deleteStacks().
    tunewell::SettingsKit::install(
        {.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
    DockProfileManager& profiles = manager({named("a", "Alpha"), named("b", "Beta"), named("c", "Gamma")});
    WidgetsSettingsSection page({}, &profiles);
    page.resize(700, 900);
    page.show();
    desktop.settle();
    tunewell::SettingsItemList& list = page.stackList();
    // A QPointer turns null when its widget is destroyed, which lets the test tell a row still
    // shrinking from one already deleted.
    const QPointer<QWidget> beta = list.rowContent(1);
    page.deleteStack(QStringLiteral("b"));
    // The item leaves the list's data at once while its row is still on screen, so items() can't
    // be used to tell whether the animation has ended.
    EXPECT_EQ(list.items(), (QStringList{"a", "c"}));
    desktop.advance(60ms);
    const double leaving = list.rowPresence(QStringLiteral("b"));
    EXPECT_GT(leaving, 0.0);
    EXPECT_LT(leaving, 1.0);
    ASSERT_TRUE(beta) << "the row went at once";
    // The limit is 60 frames of 16 ms, 960 ms in all. A spring that never came to rest would fail
    // the check below instead of hanging the test.
    for (int frame = 0; frame < 60 && list.isAnimatingRows(); ++frame)
        desktop.advance(16ms);
    EXPECT_FALSE(list.isAnimatingRows());
    // The row is removed by a deferred delete, which advancing the simulated time doesn't
    // guarantee to carry out, so the event is delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(beta);
    EXPECT_EQ(list.rowPresence(QStringLiteral("c")), 1.0);
}

// The window closing while an alert waits takes the section, and the alert with it: the rest of the deletion stops.
TEST_F(WidgetStackListTest, a_window_closed_during_the_alert_deletes_nothing_more) {
    DockProfileManager& profiles = manager({named("a", "Alpha"), named("b", "Beta"), named("c", "Gamma")});
    // Created with new because the alert runner deletes it. The page is its child and is destroyed
    // along with it.
    auto* window = new QWidget;
    auto* page = new WidgetsSettingsSection({}, &profiles, window);
    tunewell::SettingsKit::install(
        {.scheduler = &desktop.platform().scheduler(), .alertRunner = [this, window](QMessageBox& alert) {
             alerts << alert.text();
             // From here on the page and the alert no longer exist, though deleteStacks() is still
             // running. It must notice this before it touches a member, and nothing after the call
             // may use the page pointer.
             delete window;
             return 0;
         }});
    page->deleteStacks({0, 1});
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("Delete \"Alpha\"?")}));
    // Alpha stays as well, although its alert did come up: an alert that vanishes counts as no
    // consent.
    EXPECT_EQ(libraryIds(), (QStringList{"a", "b", "c"}));
}

TEST_F(WidgetStackListTest, cancel_keeps_library_profiles_and_selection) {
    DockProfileManager& profiles = manager({named("a", "Alpha"), named("b", "Beta")});
    const QString profile = profiles.activeProfile().id;
    // Pins "b" in the active profile. This makes it the first stack listed, and gives the deletion
    // at the end a dock reference to remove.
    profiles.updateConfiguration(profile, [](DockConfiguration& configuration) {
        configuration.pinnedItems.push_back(DockItem::widgetStackReference(QStringLiteral("b")));
    });
    WidgetsSettingsSection page({}, &profiles);
    page.select(QStringLiteral("b"));
    answer = QStringLiteral("Cancel");
    // Position 0 is Beta, not Alpha, because the placed stack is listed first. It is also the
    // selected one, so a deletion in spite of the cancel would show in the library, the profile
    // and the selection.
    page.deleteStacks({0});
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(libraryIds(), (QStringList{"a", "b"}));
    EXPECT_TRUE(profiles.profileContainsWidgetStack(profile, QStringLiteral("b")));
    EXPECT_EQ(page.selection(), QStringLiteral("b"));
    answer = QStringLiteral("Delete");
    // The same call with the other answer now removes it, which shows that the answer alone kept
    // it before. The selection falls to the remaining stack.
    page.deleteStacks({0});
    EXPECT_FALSE(profiles.profileContainsWidgetStack(profile, QStringLiteral("b"))) << "gone from the dock too";
    EXPECT_EQ(page.selection(), QStringLiteral("a"));
}

TEST_F(WidgetStackListTest, a_reorder_is_stored_and_placed_stacks_still_list_first_after_the_trash) {
    DockProfileManager& profiles = manager({named("a", "Alpha"), stackOf({}, "default-trash"), named("b", "Beta"),
                                            named("trial-x", "Try"), named("c", "Gamma")});
    profiles.updateConfiguration(profiles.activeProfile().id, [](DockConfiguration& configuration) {
        configuration.pinnedItems.push_back(DockItem::widgetStackReference(QStringLiteral("c")));
    });
    WidgetsSettingsSection page({}, &profiles);
    // The placed "c" comes first, then "a" and "b" in library order. The positions given to
    // moveStacks() count in this list, not in the library with its five entries.
    ASSERT_EQ(listed(page), (QStringList{"c", "a", "b"}));
    // "b", unplaced, dragged above the placed "c".
    page.moveStacks({2}, 0);
    // The drag turns the listed order into "b", "c", "a", and the library stores just that. The
    // two stacks not listed are kept, the Trash ahead of these three and the try-out after them.
    EXPECT_EQ(libraryIds(), (QStringList{"default-trash", "b", "c", "a", "trial-x"}));
    // The placed "c" goes back to the front, so "b" ends up second in spite of being dropped at
    // the top. What remains visible of the drag is "b" ahead of "a".
    EXPECT_EQ(listed(page), (QStringList{"c", "b", "a"}));
    // The list widget has to agree with the page's data after the drop, or later positions would
    // point at other stacks.
    EXPECT_EQ(page.stackList().items(), (QStringList{"c", "b", "a"}));
}

// A search target naming a stack, arriving while the page is shown inside a scrolling settings page.
struct RevealCase {
    const char* label;
    const char* target;
    const char* selected;
};

void PrintTo(const RevealCase& c, std::ostream* os) {
    *os << c.label;
}

class RevealStackTest : public WidgetStackListTest, public testing::WithParamInterface<RevealCase> {
protected:
    RevealStackTest() {
        // Scrolling needs the simulated clock, so these hooks replace the fixture's. There is no
        // alert runner, as nothing is deleted here.
        tunewell::SettingsKit::install(
            {.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroller);
    }

    // Owns the scroller once the layout has taken it in, and through it the page a test adds. As a
    // member of the derived fixture it is destroyed before the manager in the base, so the page
    // never outlives the manager.
    QWidget root;
    tunewell::SettingsScrollablePage* scroller = new tunewell::SettingsScrollablePage(10, 8);
};

TEST_P(RevealStackTest, a_target_naming_a_listed_stack_selects_it_and_scrolls_to_its_editor) {
    DockProfileManager& profiles = manager({named("a", "Alpha"), named("b", "Beta"), stackOf({}, "default-trash"),
                                            named("trial-x", "Try"), named("c", "Gamma")});
    auto* page = new WidgetsSettingsSection({}, &profiles);
    scroller->addRow(page);
    // Short enough that the editor lies below the fold.
    root.resize(700, 260);
    root.show();
    // Not the first stack: a selection that fell back to the first one would show.
    page->select(QStringLiteral("b"));
    desktop.settle();
    // Starts from the top, so that any offset found later was caused by the target.
    ASSERT_EQ(scroller->verticalScrollBar()->value(), 0);

    const QString target = QString::fromLatin1(GetParam().target);
    // The target is set on the window, not on the page, so the page and the scroller both have to
    // pick it up from an ancestor.
    tunewell::setSettingsScrollTarget(&root, target);
    desktop.advance(400ms);
    EXPECT_EQ(page->selection(), QString::fromLatin1(GetParam().selected));
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_EQ(page->editor()->config().id, QString::fromLatin1(GetParam().selected));
    // The editor's own search target is built from the id of the stack it shows, so it changes
    // with the selection.
    EXPECT_EQ(tunewell::settingsSearchTargetOf(page->editor()),
              QStringLiteral("widgets.stack.") + QString::fromLatin1(GetParam().selected));
    // Any expected selection other than "b" counts as a successful reveal. A new row must
    // therefore not name "b" as a valid target, since it would be taken for a rejected one.
    const bool revealed = QLatin1String(GetParam().selected) != QLatin1String("b");
    // A rejected target must leave no trace: the selection stays, nothing is highlighted and the
    // page doesn't scroll.
    EXPECT_EQ(scroller->highlightedTarget(), revealed ? target : QString());
    EXPECT_EQ(scroller->verticalScrollBar()->value() > 0, revealed) << "scrolled to the chosen stack's editor";
}

// "default-trash" and "trial-x" are in the library but not in the list, so being stored isn't
// enough to be revealed. The prefix counts with its dot and needs an id after it.
INSTANTIATE_TEST_SUITE_P(Targets, RevealStackTest,
                         testing::Values(RevealCase{"the_first_stack", "widgets.stack.a", "a"},
                                         RevealCase{"the_last_stack", "widgets.stack.c", "c"},
                                         RevealCase{"nothing_after_the_prefix", "widgets.stack.", "b"},
                                         RevealCase{"the_trash_stack", "widgets.stack.default-trash", "b"},
                                         RevealCase{"a_try_out_stack", "widgets.stack.trial-x", "b"},
                                         RevealCase{"an_unknown_id", "widgets.stack.gone", "b"},
                                         RevealCase{"the_prefix_without_its_dot", "widgets.stack", "b"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A search hit that opens the page on a stack chooses it as the page appears.
TEST_F(WidgetStackListTest, a_target_set_before_the_page_appears_selects_its_stack) {
    DockProfileManager& profiles = manager({named("a", "Alpha"), named("b", "Beta")});
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* page = new WidgetsSettingsSection({}, &profiles);
    layout->addWidget(page);
    tunewell::setSettingsScrollTarget(&root, QStringLiteral("widgets.stack.b"));
    // Setting the target on a hidden window changes nothing yet, so the first stack is still
    // selected. The target must be kept until the page is shown.
    EXPECT_EQ(page->selection(), QStringLiteral("a")) << "not yet on screen";
    root.show();
    desktop.settle();
    EXPECT_EQ(page->selection(), QStringLiteral("b"));
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_EQ(page->editor()->config().id, QStringLiteral("b"));
}

TEST(WidgetStackListRowTest, counts_its_widgets) {
    EXPECT_EQ(WidgetStackListRow::widgetCount(1), QStringLiteral("1 widget"));
    // Zero takes the plural; the singular form is for exactly one.
    EXPECT_EQ(WidgetStackListRow::widgetCount(0), QStringLiteral("0 widgets"));
    EXPECT_EQ(WidgetStackListRow::widgetCount(12), QStringLiteral("12 widgets"));
}

// The Trash page edits the "trash" widget of the Trash stack.
class TrashSettingsSectionTest : public WidgetStackDetailEditorTest {
protected:
    // Stores the library first and builds the manager on it. The section gets a pointer to that
    // manager, so the manager has to stay until the section is gone.
    DockProfileManager& manager(std::vector<WidgetStackConfig> library) {
        SettingsStore::write(SettingsKeys::widgetStackLibrary(), library);
        m_profiles = std::make_unique<DockProfileManager>(desktop.platform());
        return *m_profiles;
    }
    std::unique_ptr<DockProfileManager> m_profiles;
};

// Opening the page must work without a stored Trash stack, by showing the built-in one. The stored
// stack is then expected to have that same widget, with its id kept and just the scale changed.
TEST_F(TrashSettingsSectionTest, without_a_trash_stack_shows_the_built_in_one_and_the_first_change_stores_it) {
    DockProfileManager& profiles = manager({stackOf({widget("c1", "clock")}, "desk")});
    TrashSettingsSection section(&desktop.fileLocations(), &profiles);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&section.icons()), QStringLiteral("widgets.trashIcon"));
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&section.icons()), QStringLiteral("widgets.trashIcon"));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&section.contentScale()), QStringLiteral("widgets.trashContentScale"));
    // Copied into a local, so it can still be compared after the section has stored its own
    // version.
    const WidgetInstance builtIn = WidgetStackConfig::defaultStack(QStringLiteral("default-trash"))->widgetInstances[0];
    EXPECT_EQ(section.trashWidget().get(), builtIn);
    section.contentScale().slideTo(1.3);
    const auto& library = profiles.widgetStackLibrary();
    // The second entry is the Trash stack added by the change; "desk" is still there.
    ASSERT_EQ(library.size(), 2u);
    const auto stored = profiles.widgetStack(QStringLiteral("default-trash"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->widgetInstances.size(), 1u);
    EXPECT_EQ(stored->widgetInstances[0].id, builtIn.id);
    EXPECT_DOUBLE_EQ(stored->widgetInstances[0].contentScale, 1.3);
}

// A clock in the Trash stack isn't turned into a trash widget or kept beside one. The first change
// leaves a single widget of type "trash" that already has the new scale.
TEST_F(TrashSettingsSectionTest, a_trash_stack_without_a_trash_widget_keeps_only_the_trash_widget_after_a_change) {
    DockProfileManager& profiles = manager({stackOf({widget("c1", "clock")}, "default-trash")});
    TrashSettingsSection section(&desktop.fileLocations(), &profiles);
    section.contentScale().slideTo(0.8);
    const auto stored = profiles.widgetStack(QStringLiteral("default-trash"));
    ASSERT_EQ(stored->widgetInstances.size(), 1u);
    EXPECT_EQ(stored->widgetInstances[0].typeId, QStringLiteral("trash"));
    EXPECT_DOUBLE_EQ(stored->widgetInstances[0].contentScale, 0.8);
}

TEST_F(TrashSettingsSectionTest, changing_the_scale_keeps_the_custom_icons) {
    WidgetInstance trash = widget("t1", "trash");
    // Both paths are set so that the comparison at the end notices if either of them is lost when
    // the scale is written.
    trash.builtInSettings =
        BuiltInWidgetSettings(TrashSettings{.emptyIconPath = "/icons/e.png", .fullIconPath = "/icons/f.png"});
    // The trash widget is second, behind a clock, so the section has to find it by its type;
    // taking the first widget would edit the clock.
    DockProfileManager& profiles = manager({stackOf({widget("c1", "clock"), trash}, "default-trash")});
    TrashSettingsSection section(&desktop.fileLocations(), &profiles);
    EXPECT_EQ(section.icons().fullIcon().configuredIconPath(), QStringLiteral("/icons/f.png"));
    section.contentScale().slideTo(1.1);
    const auto stored = profiles.widgetStack(QStringLiteral("default-trash"));
    ASSERT_EQ(stored->widgetInstances.size(), 2u) << "only the trash widget is replaced";
    // Applies the same change to the local copy. Comparing whole instances then covers the id and
    // both icon paths along with the scale.
    trash.contentScale = 1.1;
    EXPECT_EQ(stored->widgetInstances[1], trash);
}

} // namespace
} // namespace quayline
