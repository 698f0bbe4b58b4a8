/*
 * Drives the interactions settings page on a simulated desktop and checks that its controls and
 * the settings store agree in both directions. The fixture supplies a temporary store and builds
 * the page on request, so a test can write settings first and then see them in the opening state.
 * Tests click toggles or choose picker entries, let the desktop settle, and read the store; others
 * write to the store and look at the page. Rows that depend on another setting are checked for
 * being shown or hidden and for keeping their values meanwhile.
 */
#include "settings/ui/pages/InteractionsSettingsPage.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/ui/pages/InteractionsClickBehaviorSection.h"
#include "settings/ui/pages/InteractionsHoverSection.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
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
    // Builds, shows and settles a new page, replacing an earlier one. Settings meant to be there
    // from the start must be written before this call. The hover() and click() helpers dereference
    // the page, so they too need it first.
    InteractionsSettingsPage& open(SettingsPageHooks hooks = {}) {
        page = std::make_unique<InteractionsSettingsPage>(desktop.platform(), std::move(hooks));
        page->resize(640, 1400);
        page->show();
        desktop.settle();
        return *page;
    }
    // Shown as the page stands: no hidden view between the row and the page.
    bool shows(const QWidget* row) const {
        // isHidden reports a widget's own state, so a row inside a hidden section would pass if
        // its parents were not checked as well. A null row skips the loop and yields false.
        for (const QWidget* view = row; view && view != page.get(); view = view->parentWidget())
            if (view->isHidden()) return false;
        return row != nullptr;
    }
    InteractionsHoverSection& hover() const { return page->hoverSection(); }
    InteractionsClickBehaviorSection& click() const { return page->clickBehaviorSection(); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared last so that it is destroyed first, while the desktop whose platform it was given
    // and the store still exist.
    std::unique_ptr<InteractionsSettingsPage> page;
};

TEST_F(InteractionsSettingsPageTest, a_fresh_install_shows_the_defaults_with_hover_adjustments_absent) {
    open();
    EXPECT_FALSE(hover().activateOnHoverToggle().isChecked());
    EXPECT_FALSE(shows(&hover().adjustHover()));
    EXPECT_EQ(click().clickActiveAppPicker().selection().toInt(), int(DockClickAction::cycleWindows));
    EXPECT_TRUE(shows(click().singleWindowFallbackRow()));
    EXPECT_EQ(click().singleWindowFallbackPicker().selection().toInt(), int(SingleWindowFallback::doNothing));
    EXPECT_EQ(click().middleClickPicker().selection().toInt(), int(IconGestureAction::quit));
    EXPECT_TRUE(click().confirmRemovalToggle().isChecked());
    // The hover delay has no description and resets to its registered default.
    EXPECT_EQ(hover().hoverDelaySlider().defaultValue(), 0.3);
    // Passes both when the slider has no description label and when the label is there but empty.
    const auto* description = hover().hoverDelaySlider().findChild<QLabel*>(QStringLiteral("settingsDescription"));
    EXPECT_TRUE(!description || description->text().isEmpty());
}

TEST_F(InteractionsSettingsPageTest, hover_off_hides_its_adjustments_and_keeps_their_values) {
    // These values are written while hover activation is still off, and differ from the defaults
    // where the test can tell, so that a reset on either click would show up.
    SettingsStore::write(Keys::hoverActivateDelay(), 0.65);
    SettingsStore::write(Keys::instantHoverWhenPanelOpen(), true);
    SettingsStore::write(Keys::hoverActivateExcludedCategories(), Categories{QStringLiteral("trash")});
    open();
    hover().activateOnHoverToggle().click();
    desktop.settle();
    EXPECT_TRUE(SettingsStore::read(Keys::hoverToActivate()));
    EXPECT_TRUE(shows(&hover().adjustHover()));
    // A toggle shows the opposite of membership: the set lists excluded categories, so "trash" at
    // index 2 is unchecked while index 0, absent from the set, is checked.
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
    // The set starts with just "later", so the four toggles start checked. Each click unchecks one
    // and adds its name, which takes the set from one member to five.
    for (std::size_t index = 0; index < InteractionsHoverSection::categories.size(); ++index)
        hover().categoryToggle(index).click();
        desktop.settle();
    // The outer parentheses keep the commas between the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(SettingsStore::read(Keys::hoverActivateExcludedCategories()),
              (Categories{QStringLiteral("apps"), QStringLiteral("folders"), QStringLiteral("trash"),
                          QStringLiteral("widgets"), QStringLiteral("later")}));
    // Excluding the four categories must not switch hover activation itself off.
    EXPECT_TRUE(SettingsStore::read(Keys::hoverToActivate()));
    EXPECT_TRUE(hover().activateOnHoverToggle().isChecked());

    // Index 1 is "folders": checking it again removes that one name and leaves the other four.
    hover().categoryToggle(1).click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::hoverActivateExcludedCategories()),
              (Categories{QStringLiteral("apps"), QStringLiteral("trash"), QStringLiteral("widgets"),
                          QStringLiteral("later")}));
    EXPECT_TRUE(hover().categoryToggle(1).isChecked());
}

TEST_F(InteractionsSettingsPageTest, the_fallback_shows_only_under_cycle_windows_and_keeps_its_value) {
    // Differs from the default, doNothing, so the last check can tell a kept value from a reset
    // one.
    SettingsStore::write(Keys::singleWindowFallback(), SingleWindowFallback::hide);
    open();
    // The page opens with cycleWindows, the default, so the first choice already has to make the
    // row disappear.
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
    // The page is already open, so these writes reach its controls through change notification
    // rather than through the initial load.
    SettingsStore::write(Keys::middleClickAction(), IconGestureAction::newWindow);
    SettingsStore::write(Keys::confirmDockItemRemoval(), false);
    SettingsStore::write(Keys::hoverToActivate(), true);
    desktop.settle();
    EXPECT_EQ(click().middleClickPicker().selection().toInt(), int(IconGestureAction::newWindow));
    EXPECT_FALSE(click().confirmRemovalToggle().isChecked());
    EXPECT_TRUE(shows(&hover().adjustHover()));
}

TEST_F(InteractionsSettingsPageTest, the_reveal_action_is_named_after_the_file_manager_and_chosen_by_its_case) {
    open({.fileManagerRevealTitle = [] { return QStringLiteral("Show in Bloom"); }});
    const QStringList options = click().middleClickPicker().optionTexts();
    // Stops the test before the list is indexed if the count is wrong.
    ASSERT_EQ(options.size(), 11);
    EXPECT_EQ(options.front(), QStringLiteral("None"));
    // The enum value serves as the index here, so the options must stand in enum order. An action
    // inserted in one place but not in the other would shift the labels against the stored values.
    EXPECT_EQ(options.at(int(IconGestureAction::showInFinder)), QStringLiteral("Show in Bloom"));
    EXPECT_EQ(options.back(), QStringLiteral("Show Exposé"));
    click().middleClickPicker().choose(int(IconGestureAction::showInFinder));
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::middleClickAction()), IconGestureAction::showInFinder);
}

TEST_F(InteractionsSettingsPageTest, the_application_file_manager_section_stands_after_click_behavior) {
    // Created without a parent and handed over through the hook. The page must place it among its
    // descendants, which also makes the page delete it; mapTo below requires that ancestry.
    auto* section = new QWidget;
    open({.makeFileManagerSettingsSection = [section] { return section; }});
    EXPECT_EQ(page->fileManagerSection(), section);
    EXPECT_TRUE(shows(section));
    // A widget's own y() counts from its parent, so both origins are mapped to the page before
    // they are compared.
    EXPECT_GT(section->mapTo(page.get(), QPoint()).y(), click().mapTo(page.get(), QPoint()).y());
}

} // namespace
} // namespace quayline
