/*
 * Drives the interactions page on a simulated desktop and compares what its controls show with
 * what the settings store holds. Most tests write settings first, open the page, act on a control,
 * let the desktop settle and then read both sides. Changes are checked in both directions, from
 * control to store and from store to control. A recurring rule is that switching a feature off
 * hides or dims its dependent rows but leaves their stored values alone. Each test gets its own
 * store, desktop and page from the fixture.
 */
#include "settingswindow/pages/InteractionsSettingsPage.h"

#include "model/IconGestureKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimSystemDock.h"
#include "services/window/NativeDockMenuReader.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/InteractionsClickBehaviorSection.h"
#include "settingswindow/pages/InteractionsGesturesSection.h"
#include "settingswindow/pages/InteractionsHoverSection.h"
#include "settingswindow/pages/InteractionsIconGesturesSection.h"
#include "settingswindow/pages/InteractionsMenuCommandsSection.h"
#include "settingswindow/pages/InteractionsWindowActionsSection.h"
#include "settingswindow/pages/LastWindowQuitAppListSettings.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Categories = std::set<QString>;

class InteractionsSettingsPageTest : public ::testing::Test {
protected:
    // Each call builds a new page and drops the one before, so references to sections taken
    // earlier are invalid afterwards. A test can therefore change the desktop and call it again to
    // see a page made under the new conditions.
    InteractionsSettingsPage& open(SettingsPageHooks hooks = {}, NativeDockMenuReader* reader = nullptr) {
        page = std::make_unique<InteractionsSettingsPage>(desktop.platform(), reader, std::move(hooks));
        page->resize(640, 1400);
        page->show();
        desktop.settle();
        return *page;
    }
    // Shown as the page stands: no hidden view between the row and the page.
    bool shows(const QWidget* row) const {
        // isHidden() tells of a view's own flag and stays false for a child of a hidden parent, so
        // every ancestor is asked in turn. The walk stops at the page, whose own state doesn't
        // count. A null row skips the loop and gives false.
        for (const QWidget* view = row; view && view != page.get(); view = view->parentWidget())
            if (view->isHidden()) return false;
        return row != nullptr;
    }
    InteractionsHoverSection& hover() const { return page->hoverSection(); }
    InteractionsClickBehaviorSection& click() const { return page->clickBehaviorSection(); }
    InteractionsWindowActionsSection& windowActions() const { return page->windowActionsSection(); }
    // The label is dereferenced without a check, so the row must have a description label. The
    // defaults test, where the label may be absent, looks it up itself.
    static QString descriptionOf(const QWidget& row) {
        return row.findChild<QLabel*>(QStringLiteral("settingsDescription"))->text();
    }

    // The order of these members is also the order of their construction: the store exists before
    // the desktop, and the page, declared last, is destroyed first.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<InteractionsSettingsPage> page;
};

TEST_F(InteractionsSettingsPageTest, a_fresh_install_shows_the_defaults_with_hover_adjustments_absent) {
    open();
    EXPECT_FALSE(hover().activateOnHoverToggle().isChecked());
    EXPECT_FALSE(shows(&hover().adjustHover()));
    EXPECT_EQ(click().clickActiveAppPicker().selection().toInt(), int(DockClickAction::cycleWindows));
    // The fallback row is visible on a fresh install because it depends on cycleWindows, the
    // default click action checked just above.
    EXPECT_TRUE(shows(click().singleWindowFallbackRow()));
    EXPECT_EQ(click().singleWindowFallbackPicker().selection().toInt(), int(SingleWindowFallback::doNothing));
    EXPECT_EQ(click().middleClickPicker().selection().toInt(), int(IconGestureAction::quit));
    EXPECT_TRUE(click().confirmRemovalToggle().isChecked());
    EXPECT_TRUE(page->menuCommandsSection().menuNamesToggle().isChecked());
    EXPECT_TRUE(page->menuCommandsSection().shortcutsToggle().isChecked());
    EXPECT_FALSE(page->menuCommandsSection().dockMenuItemsToggle().isChecked());
    EXPECT_FALSE(windowActions().quitAfterLastWindowToggle().isChecked());
    EXPECT_EQ(windowActions().scopePicker().selection().toInt(), int(LastWindowQuitScope::allApps));
    // The hover delay has no description and resets to its registered default.
    EXPECT_EQ(hover().hoverDelaySlider().defaultValue(), 0.3);
    const auto* description = hover().hoverDelaySlider().findChild<QLabel*>(QStringLiteral("settingsDescription"));
    EXPECT_TRUE(!description || description->text().isEmpty());
}

TEST_F(InteractionsSettingsPageTest, hover_off_hides_its_adjustments_and_keeps_their_values) {
    // All three values are written before the page opens and differ from a fresh install where the
    // defaults are shown, such as 0.65 against a delay of 0.3, so a reset on hiding would be
    // noticed.
    SettingsStore::write(Keys::hoverActivateDelay(), 0.65);
    SettingsStore::write(Keys::instantHoverWhenPanelOpen(), true);
    SettingsStore::write(Keys::hoverActivateExcludedCategories(), Categories{QStringLiteral("trash")});
    open();
    hover().activateOnHoverToggle().click();
    desktop.settle();
    EXPECT_TRUE(SettingsStore::read(Keys::hoverToActivate()));
    EXPECT_TRUE(shows(&hover().adjustHover()));
    // A category toggle is the inverse of the stored set, which lists exclusions: "trash" is in
    // the set, so its toggle at index 2 is off, and "apps" at index 0 isn't, so its toggle is on.
    EXPECT_FALSE(hover().categoryToggle(2).isChecked());
    EXPECT_TRUE(hover().categoryToggle(0).isChecked());

    hover().activateOnHoverToggle().click();
    desktop.settle();
    EXPECT_FALSE(shows(&hover().adjustHover()));
    EXPECT_EQ(SettingsStore::read(Keys::hoverActivateDelay()), 0.65);
    EXPECT_TRUE(SettingsStore::read(Keys::instantHoverWhenPanelOpen()));
    EXPECT_EQ(SettingsStore::read(Keys::hoverActivateExcludedCategories()), Categories{QStringLiteral("trash")});
}

TEST_F(InteractionsSettingsPageTest, category_toggles_edit_only_their_own_members_of_the_set) {
    // A member that no toggle shows survives every change.
    SettingsStore::write(Keys::hoverActivateExcludedCategories(), Categories{QStringLiteral("later")});
    SettingsStore::write(Keys::hoverToActivate(), true);
    open();
    // The stored member "later" matches none of the four toggles, so all of them start on and each
    // click adds one exclusion. The set grows from one member to five.
    for (std::size_t index = 0; index < InteractionsHoverSection::categories.size(); ++index)
        hover().categoryToggle(index).click();
        desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::hoverActivateExcludedCategories()),
              (Categories{QStringLiteral("apps"), QStringLiteral("folders"), QStringLiteral("trash"),
                          QStringLiteral("widgets"), QStringLiteral("later")}));
    // Excluding every category isn't the same as switching the feature off: the main setting and
    // its toggle both stay on.
    EXPECT_TRUE(SettingsStore::read(Keys::hoverToActivate()));
    EXPECT_TRUE(hover().activateOnHoverToggle().isChecked());

    // Index 1 is "folders". Switching it on takes that one name out of the set and leaves the
    // other four, "later" included.
    hover().categoryToggle(1).click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::hoverActivateExcludedCategories()),
              (Categories{QStringLiteral("apps"), QStringLiteral("trash"), QStringLiteral("widgets"),
                          QStringLiteral("later")}));
    EXPECT_TRUE(hover().categoryToggle(1).isChecked());
}

TEST_F(InteractionsSettingsPageTest, the_fallback_shows_only_under_cycle_windows_and_keeps_its_value) {
    // The default is doNothing, so a stored hide shows at the end whether the value really
    // survived the three actions under which its row is hidden.
    SettingsStore::write(Keys::singleWindowFallback(), SingleWindowFallback::hide);
    open();
    for (const DockClickAction action : {DockClickAction::minimize, DockClickAction::hide, DockClickAction::doNothing}) {
        click().clickActiveAppPicker().choose(int(action));
        desktop.settle();
        EXPECT_EQ(SettingsStore::read(Keys::dockClickAction()), action);
        EXPECT_FALSE(shows(click().singleWindowFallbackRow()));
    }
    click().clickActiveAppPicker().choose(int(DockClickAction::cycleWindows));
    desktop.settle();
    EXPECT_TRUE(shows(click().singleWindowFallbackRow()));
    EXPECT_EQ(click().singleWindowFallbackPicker().selection().toInt(), int(SingleWindowFallback::hide));
}

TEST_F(InteractionsSettingsPageTest, a_change_made_elsewhere_shows_at_once) {
    open();
    // These writes go straight to the store while the page is open, so the controls can follow
    // only by observing it. One picker, one toggle and one group that appears cover the three
    // kinds of reaction.
    SettingsStore::write(Keys::middleClickAction(), IconGestureAction::newWindow);
    SettingsStore::write(Keys::confirmDockItemRemoval(), false);
    SettingsStore::write(Keys::hoverToActivate(), true);
    desktop.settle();
    EXPECT_EQ(click().middleClickPicker().selection().toInt(), int(IconGestureAction::newWindow));
    EXPECT_FALSE(click().confirmRemovalToggle().isChecked());
    EXPECT_TRUE(shows(&hover().adjustHover()));
}

TEST_F(InteractionsSettingsPageTest, the_reveal_action_is_named_after_the_file_manager_and_chosen_by_its_case) {
    // The hook supplies the label alone. The choice is still stored as showInFinder, whatever the
    // file manager is called.
    open({.fileManagerRevealTitle = [] { return QStringLiteral("Show in Bloom"); }});
    const QStringList options = click().middleClickPicker().optionTexts();
    // The 11 include Show Exposé, which is offered only beside a system Dock, so the count relies
    // on the simulated desktop having one unless a test takes it away.
    ASSERT_EQ(options.size(), 11);
    EXPECT_EQ(options.front(), QStringLiteral("None"));
    // The enumeration's value serves as the index here, which holds as long as the options are
    // listed in the order of its cases with none left out before this one.
    EXPECT_EQ(options.at(int(IconGestureAction::showInFinder)), QStringLiteral("Show in Bloom"));
    EXPECT_EQ(options.back(), QStringLiteral("Show Exposé"));
    click().middleClickPicker().choose(int(IconGestureAction::showInFinder));
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::middleClickAction()), IconGestureAction::showInFinder);
}

TEST_F(InteractionsSettingsPageTest, the_application_file_manager_section_stands_after_click_behavior) {
    auto* section = new QWidget;
    open({.makeFileManagerSettingsSection = [section] { return section; }});
    EXPECT_EQ(page->fileManagerSection(), section);
    EXPECT_TRUE(shows(section));
    // Both positions are mapped into the page's coordinates, since y values relative to different
    // parents can't be compared. The check asks for a place below click behavior, not directly
    // below it.
    EXPECT_GT(section->mapTo(page.get(), QPoint()).y(), click().mapTo(page.get(), QPoint()).y());
}

TEST_F(InteractionsSettingsPageTest, the_quit_rule_shows_the_list_of_its_scope_and_keeps_every_value_while_off) {
    using Mode = LastWindowQuitAppListSettings::Mode;
    // One app in the first list and two in the second, so the descriptions "1 app selected" and "2
    // apps excluded" also reveal which list is on show.
    SettingsStore::write(Keys::quitAppWhenLastWindowClosedBundleIds(), Categories{QStringLiteral("org.example.A")});
    SettingsStore::write(Keys::quitAppWhenLastWindowClosedExcludedBundleIds(),
                         Categories{QStringLiteral("org.example.B"), QStringLiteral("org.example.C")});
    SettingsStore::write(Keys::quitAppWhenLastWindowClosedScope(), LastWindowQuitScope::selectedApps);
    open();
    EXPECT_FALSE(shows(windowActions().scopeRow()));
    // While the rule is off there is no list at all, not merely a hidden one, so the test expects
    // null here.
    EXPECT_EQ(windowActions().appList(), nullptr);

    windowActions().quitAfterLastWindowToggle().click();
    desktop.settle();
    ASSERT_NE(windowActions().appList(), nullptr);
    EXPECT_TRUE(shows(windowActions().appList()));
    EXPECT_EQ(windowActions().appList()->mode(), Mode::selected);
    EXPECT_EQ(windowActions().appList()->rows().row().description(), std::optional(QStringLiteral("1 app selected")));

    windowActions().scopePicker().choose(int(LastWindowQuitScope::allAppsExcept));
    desktop.settle();
    // The list is fetched again after each change of scope, because it can be replaced or absent;
    // a pointer kept from before must not be used.
    ASSERT_NE(windowActions().appList(), nullptr);
    EXPECT_EQ(windowActions().appList()->mode(), Mode::excluded);
    EXPECT_EQ(windowActions().appList()->rows().row().description(), std::optional(QStringLiteral("2 apps excluded")));

    windowActions().scopePicker().choose(int(LastWindowQuitScope::allApps));
    desktop.settle();
    EXPECT_EQ(windowActions().appList(), nullptr);

    // The scope is set back before the rule is switched off, so the stored scope expected below is
    // selectedApps and not the allApps chosen a moment ago.
    windowActions().scopePicker().choose(int(LastWindowQuitScope::selectedApps));
    windowActions().quitAfterLastWindowToggle().click();
    desktop.settle();
    EXPECT_FALSE(shows(windowActions().scopeRow()));
    EXPECT_EQ(windowActions().appList(), nullptr);
    EXPECT_EQ(SettingsStore::read(Keys::quitAppWhenLastWindowClosedScope()), LastWindowQuitScope::selectedApps);
    // Both lists are counted, the one for the current scope and the one for the other, since
    // passing through all three scopes and switching off must empty neither.
    EXPECT_EQ(SettingsStore::read(Keys::quitAppWhenLastWindowClosedBundleIds()).size(), 1u);
    EXPECT_EQ(SettingsStore::read(Keys::quitAppWhenLastWindowClosedExcludedBundleIds()).size(), 2u);
}

TEST_F(InteractionsSettingsPageTest, the_desktops_file_viewer_is_never_added_to_a_quit_list) {
    SettingsStore::write(Keys::quitAppWhenLastWindowClosed(), true);
    SettingsStore::write(Keys::quitAppWhenLastWindowClosedScope(), LastWindowQuitScope::allAppsExcept);
    open();
    ASSERT_NE(windowActions().appList(), nullptr);
    // Two apps are added in one call. The one with the file viewer's identifier is left out and
    // the other still goes in, so a refused app doesn't stop the rest. Under allAppsExcept the
    // additions land in the excluded list.
    windowActions().appList()->rows().addApps({{"/apps/files.desktop", "Files", "/apps/files.desktop", "com.apple.finder", {}},
                                               {"/apps/editor.desktop", "Editor", "/apps/editor.desktop", "org.example.Editor", {}}});
    EXPECT_EQ(SettingsStore::read(Keys::quitAppWhenLastWindowClosedExcludedBundleIds()),
              Categories{QStringLiteral("org.example.Editor")});
}

// One row of the table: a count and a mode go in, and the text, read as UTF-8, is what must come
// out.
struct SummaryCase {
    qint64 count;
    LastWindowQuitAppListSettings::Mode mode;
    const char* text;
};

class QuitListSummary : public ::testing::TestWithParam<SummaryCase> {};

// The summary is a static function of count and mode, so it is tested without a page or a desktop.
TEST_P(QuitListSummary, counts_the_apps_of_its_mode) {
    EXPECT_EQ(LastWindowQuitAppListSettings::summary(GetParam().count, GetParam().mode),
              QString::fromUtf8(GetParam().text));
}

// The counts 0, 1 and 3 reach the three forms of the text in either mode: "No apps", the singular
// and the plural with its number.
INSTANTIATE_TEST_SUITE_P(Counts, QuitListSummary,
                         ::testing::Values(SummaryCase{0, LastWindowQuitAppListSettings::Mode::selected, "No apps selected"},
                                           SummaryCase{1, LastWindowQuitAppListSettings::Mode::selected, "1 app selected"},
                                           SummaryCase{3, LastWindowQuitAppListSettings::Mode::selected, "3 apps selected"},
                                           SummaryCase{0, LastWindowQuitAppListSettings::Mode::excluded, "No apps excluded"},
                                           SummaryCase{1, LastWindowQuitAppListSettings::Mode::excluded, "1 app excluded"},
                                           SummaryCase{3, LastWindowQuitAppListSettings::Mode::excluded, "3 apps excluded"}));

TEST_F(InteractionsSettingsPageTest, switching_dock_menu_items_on_clears_a_pause_and_opening_or_off_leaves_it) {
    NativeDockMenuReader reader(desktop.platform());
    // The pause and the stored setting are both on before the page opens, so the first checks show
    // that merely loading a toggle that is already on doesn't count as switching it on.
    reader.availability().setPaused(true);
    SettingsStore::write(Keys::showNativeDockMenuItems(), true);
    open({}, &reader);
    tunewell::SettingsToggle& toggle = page->menuCommandsSection().dockMenuItemsToggle();
    EXPECT_TRUE(reader.availability().isPaused()) << "opening the page resumed the reader";
    EXPECT_TRUE(descriptionOf(toggle).startsWith(QStringLiteral("Paused after")));

    // This first click switches the setting off, since it started on. The pause must hold until
    // the second click switches it on again.
    toggle.click();
    desktop.settle();
    EXPECT_FALSE(SettingsStore::read(Keys::showNativeDockMenuItems()));
    EXPECT_TRUE(reader.availability().isPaused()) << "switching off resumed the reader";

    toggle.click();
    desktop.settle();
    EXPECT_FALSE(reader.availability().isPaused());
    EXPECT_TRUE(descriptionOf(toggle).startsWith(QStringLiteral("Add the app's own Dock menu items")));
    // A pause from the reader shows at once.
    reader.availability().setPaused(true);
    // Checked without settling the desktop first, so the description has to change within the
    // setPaused() call itself.
    EXPECT_TRUE(descriptionOf(toggle).startsWith(QStringLiteral("Paused after")));
}

TEST_F(InteractionsSettingsPageTest, a_gesture_choice_writes_its_own_member_and_the_bindings_stay_while_gestures_are_off) {
    using Gesture = InteractionsIconGesturesSection::Gesture;
    // The members are given in the order pinchIn, pinchOut, swipeToward. Three different actions
    // make it plain if a write to one member spills over into another.
    SettingsStore::write(Keys::iconGestureBindings(),
                         IconGestureBindings{IconGestureAction::hide, IconGestureAction::none, IconGestureAction::quit});
    open();
    InteractionsIconGesturesSection& gestures = page->iconGesturesSection();
    EXPECT_FALSE(gestures.enableToggle().isChecked());
    EXPECT_FALSE(shows(gestures.gestureRows()));

    gestures.enableToggle().click();
    desktop.settle();
    ASSERT_TRUE(shows(gestures.gestureRows()));
    EXPECT_EQ(gestures.gesturePicker(Gesture::pinchIn).selection().toInt(), int(IconGestureAction::hide));
    EXPECT_EQ(gestures.gesturePicker(Gesture::swipeToward).optionTexts().size(), 11);
    // The three bindings are stored as one value, so a change to one must carry the other two
    // along. Here none becomes forceQuit while hide and quit have to stay as they were.
    gestures.gesturePicker(Gesture::pinchOut).choose(int(IconGestureAction::forceQuit));
    desktop.settle();
    const IconGestureBindings stored = SettingsStore::read(Keys::iconGestureBindings());
    EXPECT_EQ(stored.pinchIn, IconGestureAction::hide);
    EXPECT_EQ(stored.pinchOut, IconGestureAction::forceQuit);
    EXPECT_EQ(stored.swipeToward, IconGestureAction::quit);

    gestures.enableToggle().click();
    desktop.settle();
    EXPECT_FALSE(shows(gestures.gestureRows()));
    EXPECT_EQ(SettingsStore::read(Keys::iconGestureBindings()).pinchOut, IconGestureAction::forceQuit);
}

TEST_F(InteractionsSettingsPageTest, haptics_off_and_instant_panels_dim_their_dependent_rows_and_keep_their_values) {
    // Both values differ from the defaults, which are off and 0.26 seconds, so a reset while the
    // rows are dimmed would show up in the reads below.
    SettingsStore::write(Keys::enableHoverHaptic(), true);
    SettingsStore::write(Keys::panelPresentationSpeed(), 0.4);
    open();
    InteractionsGesturesSection& gestures = page->gesturesSection();
    EXPECT_FALSE(InteractionsGesturesSection::isDimmed(gestures.hoverHapticsRow()));
    EXPECT_FALSE(InteractionsGesturesSection::isDimmed(&gestures.panelSpeedSlider()));

    // Two independent pairs are tested together: haptic intensity governs the hover haptics row,
    // and the panel style governs the speed slider. The instant style makes a speed pointless, so
    // the slider dims.
    gestures.hapticPicker().choose(int(HapticIntensity::off));
    gestures.panelStylePicker().choose(int(PanelPresentationStyle::instant));
    desktop.settle();
    EXPECT_TRUE(InteractionsGesturesSection::isDimmed(gestures.hoverHapticsRow()));
    EXPECT_TRUE(InteractionsGesturesSection::isDimmed(&gestures.panelSpeedSlider()));
    EXPECT_TRUE(SettingsStore::read(Keys::enableHoverHaptic()));
    EXPECT_EQ(SettingsStore::read(Keys::panelPresentationSpeed()), 0.4);

    gestures.hapticPicker().choose(int(HapticIntensity::light));
    gestures.panelStylePicker().choose(int(PanelPresentationStyle::fade));
    desktop.settle();
    EXPECT_FALSE(InteractionsGesturesSection::isDimmed(gestures.hoverHapticsRow()));
    EXPECT_FALSE(InteractionsGesturesSection::isDimmed(&gestures.panelSpeedSlider()));
}

// Show Exposé presses the system Dock's tile: without one (X11) neither the middle click nor a gesture offers it.
TEST_F(InteractionsSettingsPageTest, show_expose_is_offered_only_beside_a_system_dock) {
    for (const bool systemDock : {false, true}) {
        // Availability is set before the page is opened, so each round checks the options of a
        // page built under that condition.
        desktop.systemDock().setAvailable(systemDock);
        open();
        const QString expose = OptionEnumeration<IconGestureAction>::label(IconGestureAction::showExpose);
        EXPECT_EQ(click().middleClickPicker().optionTexts().contains(expose), systemDock);
        EXPECT_EQ(page->iconGesturesSection()
                      .gesturePicker(InteractionsIconGesturesSection::pinchIn)
                      .optionTexts()
                      .contains(expose),
                  systemDock);
        // An option present in both rounds guards against a picker that lacks Show Exposé merely
        // because its list is empty.
        EXPECT_TRUE(click().middleClickPicker().optionTexts().contains(
            OptionEnumeration<IconGestureAction>::label(IconGestureAction::quit)));
    }
}

TEST_F(InteractionsSettingsPageTest, the_haptic_rows_show_only_where_feedback_can_be_felt) {
    for (const bool available : {false, true}) {
        // The platform hands out the general interface, and the switch for availability exists on
        // the simulated class. The cast is unchecked and relies on SimDesktop supplying that
        // class.
        static_cast<platform::sim::SimHapticFeedback&>(desktop.platform().hapticFeedback()).setAvailable(available);
        open();
        InteractionsGesturesSection& gestures = page->gesturesSection();
        // Without usable feedback these rows are hidden, which differs from intensity off, where
        // the hover haptics row is dimmed but stays in place.
        EXPECT_EQ(shows(&gestures.hapticPicker()), available);
        EXPECT_EQ(shows(gestures.hoverHapticsRow()), available);
        EXPECT_TRUE(shows(&gestures.bounceToggle())) << "the rows beside them stay";
    }
}

TEST_F(InteractionsSettingsPageTest, the_gesture_sliders_start_at_their_defaults_and_the_hide_delay_takes_zero) {
    open();
    InteractionsGesturesSection& gestures = page->gesturesSection();
    EXPECT_EQ(gestures.animationSpeedSlider().value(), 1.0);
    EXPECT_EQ(gestures.hapticPicker().selection().toInt(), int(HapticIntensity::full));
    EXPECT_FALSE(gestures.hoverHapticsToggle().isChecked());
    EXPECT_TRUE(gestures.bounceToggle().isChecked());
    EXPECT_TRUE(gestures.tooltipsToggle().isChecked());
    EXPECT_EQ(gestures.dropPicker().selection().toInt(), int(DockExternalDropBehavior::injectIntoDock));
    // Durations are compared as displayed, with two decimals and a unit, so these lines check the
    // default and its formatting together.
    EXPECT_EQ(gestures.longPressSlider().valueText(), QStringLiteral("0.30s"));
    EXPECT_EQ(gestures.scrollSensitivitySlider().valueText(), QStringLiteral("1.00×"));
    EXPECT_EQ(gestures.panelStylePicker().selection().toInt(), int(PanelPresentationStyle::scale));
    EXPECT_EQ(gestures.panelSpeedSlider().valueText(), QStringLiteral("0.26s"));
    EXPECT_EQ(gestures.panelHideDelaySlider().valueText(), QStringLiteral("0.30s"));

    // Zero is a real choice and not a sign for "unset": it must be stored as 0.0 and shown as
    // "0.00s", without falling back to the default of 0.30 seconds.
    gestures.panelHideDelaySlider().slideTo(0);
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::panelDismissDelay()), 0.0);
    EXPECT_EQ(gestures.panelHideDelaySlider().valueText(), QStringLiteral("0.00s"));
}

} // namespace
} // namespace quayline
