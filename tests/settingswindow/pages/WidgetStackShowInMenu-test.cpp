/*
 * Exercises the list of per-profile switches and the stack editor against a DockProfileManager
 * that runs on a simulated desktop and a temporary settings store. A test first fills the manager
 * with profiles and usually saves a stack with the id "placed", then builds the widget over that
 * same manager. Actions go through the widget, and results are mostly read back from the manager
 * by counting references or fetching the stored stack. The editor tests reuse the fixture and add
 * a host callback that records and saves each edit. Widgets are locals of the tests, so they are
 * gone before the manager they point to.
 */
#include "settingswindow/pages/WidgetStackShowInMenu.h"

#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settingswindow/pages/WidgetStackDetailEditor.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace quayline {
namespace {

// The fixed id ties the stack to the references that placedProfile() pins. Widget ids are
// overwritten with p0, p1 and so on, so two calls with the same types give stacks with the same
// ids: one can be saved and the other handed to the menu.
WidgetStackConfig placedStack(const QStringList& typeIds) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("placed");
    int n = 0;
    for (const QString& typeId : typeIds) {
        WidgetInstance instance = WidgetInstance::make(typeId);
        instance.id = QStringLiteral("p%1").arg(n++);
        stack.widgetInstances.push_back(instance);
    }
    return stack;
}

// Pins a reference to "other" first and then as many to "placed" as asked, so 2 gives other,
// placed, placed. The extra item shows whether taking the stack out of a profile spares the rest
// of its dock.
DockProfile placedProfile(const char* id, bool enabled, int references = 0) {
    DockProfile profile;
    profile.id = QString::fromLatin1(id);
    profile.name = QStringLiteral("Profile ") + profile.id;
    profile.isEnabled = enabled;
    profile.configuration.pinnedItems.push_back(DockItem::widgetStackReference(QStringLiteral("other")));
    for (int i = 0; i < references; ++i)
        profile.configuration.pinnedItems.push_back(DockItem::widgetStackReference(QStringLiteral("placed")));
    return profile;
}

class ShowInTest : public testing::Test {
protected:
    // Counts the pinned references to one stack in one profile, duplicates included. An unknown
    // profile gives -1, so a profile that has gone missing can't pass for one with no references.
    int references(const QString& profileId, const QString& stackId = QStringLiteral("placed")) const {
        for (const DockProfile& profile : profiles.profiles())
            if (profile.id == profileId)
                return int(std::count_if(
                    profile.configuration.pinnedItems.begin(), profile.configuration.pinnedItems.end(),
                    [&](const DockItem& item) {
                        return item.kind == DockItem::Kind::widgetStackReference && item.itemId == stackId;
                    }));
        return -1;
    }

    // The order of these members matters: the manager is built from the desktop's platform, so the
    // desktop has to exist first and go last. The store stands before both so that it is there for
    // whatever they read or write.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
};

TEST_F(ShowInTest, lists_only_enabled_profiles_and_marks_the_active_one_as_it_moves) {
    // "b" is disabled but already holds a reference, which separates being left out of the list
    // from being taken out of the profile.
    profiles.setProfiles({placedProfile("a", true), placedProfile("b", false, 1), placedProfile("c", true)});
    profiles.setActiveProfileId(QStringLiteral("a"));
    profiles.saveWidgetStack(placedStack({"clock"}));
    WidgetStackShowInMenu menu(placedStack({"clock"}), profiles);
    EXPECT_EQ(menu.profileIds(), (QStringList{"a", "c"}));
    ASSERT_EQ(menu.switches().size(), 2);
    EXPECT_FALSE(menu.showsNoProfiles());
    EXPECT_FALSE(menu.showsWidgetsNeeded());
    // The active profile changes while the menu is alive. The listed ids and their order must stay
    // the same, since being active affects only how a profile is marked.
    profiles.setActiveProfileId(QStringLiteral("c"));
    EXPECT_EQ(menu.profileIds(), (QStringList{"a", "c"}));
    EXPECT_EQ(references(QStringLiteral("b")), 1) << "a disabled profile keeps its reference";
    // Nothing is called on the menu here: it has to notice the new profiles through the manager.
    // With both disabled, the list empties and the note about missing profiles takes its place.
    profiles.setProfiles({placedProfile("a", false), placedProfile("b", false, 1)});
    EXPECT_TRUE(menu.showsNoProfiles());
    EXPECT_TRUE(menu.switches().isEmpty());
}

TEST_F(ShowInTest, on_adds_one_reference_at_the_end_and_off_removes_every_one_in_that_profile_only) {
    // "b" starts with the stack pinned twice, so switching it off has to remove more than the
    // first match.
    profiles.setProfiles({placedProfile("a", true), placedProfile("b", true, 2)});
    profiles.saveWidgetStack(placedStack({"clock"}));
    WidgetStackShowInMenu menu(placedStack({"clock"}), profiles);
    ASSERT_EQ(menu.switches().size(), 2);
    EXPECT_FALSE(menu.switches()[0]->isChecked());
    EXPECT_TRUE(menu.switches()[1]->isChecked());
    menu.setShown(QStringLiteral("a"), true);
    // The repeated call is the case under test: the stack is already in the profile, so asking for
    // it again must leave the count at 1.
    menu.setShown(QStringLiteral("a"), true);
    EXPECT_EQ(references(QStringLiteral("a")), 1) << "never a second reference";
    EXPECT_TRUE(menu.switches()[0]->isChecked()) << "the list follows the profiles";
    // One call takes the count in "b" from 2 to 0. The checks below make sure that the reference
    // to "other" and the one just added to "a" are untouched.
    menu.setShown(QStringLiteral("b"), false);
    EXPECT_EQ(references(QStringLiteral("b")), 0);
    EXPECT_EQ(references(QStringLiteral("b"), QStringLiteral("other")), 1);
    EXPECT_EQ(references(QStringLiteral("a")), 1);
}

TEST_F(ShowInTest, a_stack_without_widgets_disables_the_switches_and_places_nothing) {
    profiles.setProfiles({placedProfile("a", true)});
    WidgetStackShowInMenu menu(placedStack({}), profiles);
    ASSERT_EQ(menu.switches().size(), 1);
    EXPECT_FALSE(menu.switches()[0]->isEnabled());
    EXPECT_TRUE(menu.showsWidgetsNeeded());
    // Called directly, past the disabled switch, so setShown() itself has to refuse a stack that
    // has no widgets.
    menu.setShown(QStringLiteral("a"), true);
    EXPECT_EQ(references(QStringLiteral("a")), 0);
}

// The switch flipped from the keyboard keeps the focus, so a second press flips it back and leaves the next profile's
// switch alone: flipping one only updates the switches, it does not build them anew (the focus, and a scrolled page
// with it, would move on to the control after the list).
TEST_F(ShowInTest, a_switch_flipped_from_the_keyboard_keeps_the_focus_and_a_second_press_flips_it_back) {
    profiles.setProfiles({placedProfile("a", true), placedProfile("b", true)});
    profiles.saveWidgetStack(placedStack({"clock"}));
    WidgetStackShowInMenu menu(placedStack({"clock"}), profiles);
    menu.show();
    // QApplication::focusWidget() gives a widget only while one of the application's windows is
    // active. Without the activation and the wait, the key presses below would have no receiver.
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    tunewell::SettingsToggle* first = menu.switches()[0];
    // The focus belongs to the button inside the toggle, not to the toggle itself, so the focus
    // checks compare with switchButton().
    first->switchButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first->switchButton());
    // The key goes to whatever has the focus at this moment and not to the first switch by name.
    // If the focus had moved on after the first press, the second would land on profile "b", which
    // the count further down would show.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(references(QStringLiteral("a")), 1);
    ASSERT_EQ(menu.switches().size(), 2);
    EXPECT_EQ(menu.switches()[0], first) << "the flipped switch was built anew";
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), first->switchButton()) << "the focus left the flipped switch";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(references(QStringLiteral("a")), 0);
    EXPECT_EQ(references(QStringLiteral("b")), 0) << "the second press flipped the next profile's switch";
    // A profile renamed elsewhere still shows under its new name.
    std::vector<DockProfile> renamed = profiles.profiles();
    // The id, the order and the number of profiles stay the same; only the name differs. An update
    // that compared ids alone would leave the old name on the switch.
    renamed[1].name = QStringLiteral("Renamed");
    profiles.setProfiles(renamed);
    ASSERT_EQ(menu.switches().size(), 2);
    EXPECT_EQ(menu.switches()[1]->switchButton()->accessibleName(), QStringLiteral("Renamed"));
}

// 2,000 profiles in a page 400 points high: the list stands as tall as all the switches, but only those near the
// view are built, each at its place (the active profile's, with its description, taller); the page scrolled to the
// end builds the last ones, and their switch places the stack in that profile.
TEST_F(ShowInTest, thousands_of_profiles_build_the_switches_near_the_view_at_their_places) {
    // Ids run from p0 to p1999, and placedProfile() derives the names "Profile p0" to "Profile
    // p1999" from them. A switch's accessible name therefore tells which profile it stands for.
    std::vector<DockProfile> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(placedProfile(qPrintable(QStringLiteral("p%1").arg(i)), true));
    profiles.setProfiles(many);
    profiles.setActiveProfileId(QStringLiteral("p3"));
    profiles.saveWidgetStack(placedStack({"clock"}));
    QScrollArea page;
    page.setWidgetResizable(true);
    // The scroll area takes ownership in setWidget(), so the menu is never deleted here. The area
    // is a local and takes the menu with it before the fixture's manager is destroyed.
    auto* menu = new WidgetStackShowInMenu(placedStack({"clock"}), profiles);
    page.setWidget(menu);
    page.resize(500, 400);
    page.show();
    // Lets the pending show and layout events run, as the checks below depend on the final
    // geometry of the view.
    QCoreApplication::processEvents();

    // Checks the switches now built against the places the menu reports. An ASSERT in here leaves
    // only the lambda, not the test.
    const auto expectInPlace = [&] {
        const QList<tunewell::SettingsToggle*> built = menu->switches();
        ASSERT_FALSE(built.isEmpty());
        EXPECT_LT(built.size(), 40) << "a window's height of switches, not one a profile";
        for (qsizetype i = 0; i < built.size(); ++i) {
            // Built switches are a run of neighbours in the full list: entry i stands for profile
            // firstSwitchOffset() + i. With a first offset of 1970, entry 2 must be "Profile
            // p1972".
            const int offset = menu->firstSwitchOffset() + int(i);
            SCOPED_TRACE(offset);
            EXPECT_EQ(built[i]->switchButton()->accessibleName(), QStringLiteral("Profile p%1").arg(offset));
            EXPECT_EQ(built[i]->geometry(), menu->switchRect(offset));
            // A place computed too small would squeeze the switch and cut its text, so the height
            // is held against what the switch asks for.
            EXPECT_GE(built[i]->height(), built[i]->sizeHint().height());
            // QRect::bottom() is the last row inside the rectangle, hence the + 1: a switch at top
            // 0 with a height of 40 has its bottom at 39, and the next one starts at 40 plus the
            // spacing.
            if (i > 0)
                EXPECT_EQ(built[i]->geometry().top(),
                          built[i - 1]->geometry().bottom() + 1 + WidgetStackShowInMenu::switchSpacing);
        }
    };
    EXPECT_EQ(menu->firstSwitchOffset(), 0);
    expectInPlace();
    EXPECT_GT(menu->switchRect(3).height(), menu->switchRect(4).height()) << "the active profile's description";
    // The rectangle of the last profile is known although its switch isn't built yet. The list's
    // height has to end exactly there, or the scroll bar's range would not match the profiles.
    EXPECT_EQ(menu->switchList().height(), menu->switchRect(1999).bottom() + 1);

    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Fewer than 40 switches ending with number 1999 put the first at 1961 or later, so 1900
    // leaves room to spare.
    EXPECT_GT(menu->firstSwitchOffset(), 1900);
    expectInPlace();
    tunewell::SettingsToggle* last = menu->switches().back();
    ASSERT_EQ(last->switchButton()->accessibleName(), QStringLiteral("Profile p1999"));
    // Goes through the switch and not through setShown(), so it also proves that a switch built
    // late is bound to its own profile. The count for p0 would catch one bound by its position
    // among the built switches.
    last->click();
    EXPECT_EQ(references(QStringLiteral("p1999")), 1);
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(references(QStringLiteral("p0")), 0);
}

// The editor over the stored library: each edit is applied to the stack as stored at that moment.
class StoredStackEditorTest : public ShowInTest {
protected:
    // The stack has to be in the library before editor() or stored() runs, because both
    // dereference the result of the lookup without checking it.
    StoredStackEditorTest() { profiles.saveWidgetStack(placedStack({"clock"})); }
    // The callback holds the fixture and the services point to its manager, so an editor must not
    // outlive the test that asked for it.
    std::unique_ptr<WidgetStackDetailEditor> editor() {
        // The host stores each edit but, as when another place's change has not reached the editor yet, does not
        // hand the stack back.
        return std::make_unique<WidgetStackDetailEditor>(
            *profiles.widgetStack(QStringLiteral("placed")),
            [this](const WidgetStackConfig& stack) {
                // Recorded before saving, so a test can tell what the editor handed out from what
                // the manager then made of it.
                handed.push_back(stack);
                profiles.saveWidgetStack(stack);
            },
            WidgetStackDetailEditor::Services{.profiles = &profiles});
    }
    WidgetStackConfig stored() const { return *profiles.widgetStack(QStringLiteral("placed")); }
    std::vector<WidgetStackConfig> handed;
};

TEST_F(StoredStackEditorTest, a_widget_added_elsewhere_survives_a_rename_a_resize_and_a_star) {
    const auto view = editor();
    // The editor already exists and was built from the stack with the clock alone; the battery is
    // known only to the manager. An edit that wrote the editor's own copy back would drop it.
    WidgetStackConfig elsewhere = stored();
    elsewhere.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("battery")));
    profiles.saveWidgetStack(elsewhere);
    // The spaces at both ends and the line break are cut off before the name is stored, leaving
    // "Desk".
    view->typeName(QStringLiteral("  Desk \n"));
    EXPECT_EQ(stored().name, QStringLiteral("Desk"));
    view->chooseSize(WidgetStackConfig::SlotSize::double_);
    view->tiles().clickStar(0);
    // Read once after all three edits: each must have kept the battery as well as the results of
    // the edits before it.
    const WidgetStackConfig now = stored();
    ASSERT_EQ(now.widgetInstances.size(), 2u);
    EXPECT_EQ(now.widgetInstances[1].typeId, QStringLiteral("battery"));
    EXPECT_EQ(now.slotSize, WidgetStackConfig::SlotSize::double_);
    EXPECT_EQ(now.primaryIndex, 0);
    EXPECT_EQ(now.name, QStringLiteral("Desk"));
}

TEST_F(StoredStackEditorTest, only_spaces_store_no_name_and_a_focused_field_keeps_what_is_typed) {
    const auto view = editor();
    view->show();
    view->nameField().field()->setFocus();
    // Nothing is left of the three spaces after trimming, so the edit carries no name at all and
    // not an empty one.
    view->typeName(QStringLiteral("   "));
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.back().name, std::nullopt) << "the store names it; the editor hands out none";
    // The field is given its trailing space before the stored stack comes back through
    // setConfig(), so there is a difference between the typed and the stored text to protect.
    view->nameField().setText(QStringLiteral("Desk "));
    view->typeName(QStringLiteral("Desk "));
    view->setConfig(stored());
    // The test doesn't wait for the window to become active, so the field may lack the focus on
    // some platforms. The typed text is kept only for a focused field, hence the condition.
    if (view->nameField().field()->hasFocus())
        EXPECT_EQ(view->nameField().text(), QStringLiteral("Desk ")) << "the field keeps the typed space";
    // Emitted by hand in place of pressing Enter or leaving the field. From here on the stored
    // name counts again, so the trailing space goes.
    Q_EMIT view->nameField().field()->editingFinished();
    EXPECT_EQ(view->nameField().text(), QStringLiteral("Desk")) << "the stored name shows when editing ends";
}

TEST_F(StoredStackEditorTest, removing_the_selected_widget_selects_the_next_and_the_last_brings_the_empty_state) {
    WidgetStackConfig two = stored();
    two.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("battery")));
    // The star sits on the widget about to be removed, so the removal also has to clear the
    // primary index and not let the star pass to the battery, which slides to index 0.
    two.primaryIndex = 0;
    profiles.saveWidgetStack(two);
    const auto view = editor();
    EXPECT_TRUE(view->showsDragHint());
    ASSERT_TRUE(view->removeButton());
    view->removeButton()->click();
    // The host in editor() only saves, so the test hands the changed stack back itself. Without
    // this the view would go on showing the removed widget.
    view->setConfig(stored());
    EXPECT_EQ(stored().primaryIndex, std::nullopt);
    ASSERT_EQ(stored().widgetInstances.size(), 1u);
    EXPECT_EQ(view->selectedWidgetId(), stored().widgetInstances[0].id);
    // Asked for again and not kept from before setConfig(), since the button now has to act on the
    // newly selected widget.
    ASSERT_TRUE(view->removeButton());
    view->removeButton()->click();
    view->setConfig(stored());
    EXPECT_FALSE(view->selectedWidgetId());
    EXPECT_TRUE(view->showsEmptyState());
    EXPECT_FALSE(view->showsDragHint());
}

TEST_F(StoredStackEditorTest, delete_asks_first_and_only_confirm_calls_on_delete_once) {
    QString answer = QStringLiteral("Cancel");
    QStringList asked;
    // Takes the place of showing the dialog, which would block the test. It records the question
    // and clicks the button whose text equals the current answer; the answer is captured by
    // reference, so changing the variable changes the next reply.
    tunewell::SettingsKit::install({.alertRunner = [&](QMessageBox& alert) {
        asked << alert.text();
        for (QAbstractButton* button : alert.buttons())
            if (button->text() == answer) button->click();
        return 0;
    }});
    // The installed runner refers to locals of this test. The guard is declared after them, so it
    // uninstalls the runner before they go, also when an ASSERT leaves the test early.
    const auto uninstall = qScopeGuard([] { tunewell::SettingsKit::uninstall(); });
    int deletes = 0;
    // No edit callback is passed, as this test makes no edits. The last argument stands for the
    // host's deletion and merely counts its calls.
    WidgetStackDetailEditor view(stored(), {}, {.profiles = &profiles}, [&] { ++deletes; });
    auto* button = view.findChild<tunewell::SettingsDangerButton*>();
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(deletes, 0);
    // The question was put even though the answer was Cancel, so the zero above comes from the
    // answer and not from a dialog that never opened.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), QStringLiteral("Delete \"%1\"?").arg(stored().displayTitle()));
    answer = QStringLiteral("Confirm");
    button->click();
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(profiles.widgetStack(QStringLiteral("placed"))) << "the editor itself deletes nothing";
}

} // namespace
} // namespace quayline
