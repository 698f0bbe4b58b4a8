/*
 * Checks the controls for the return to a dock profile: the switch that shows or hides the others,
 * the profile picker, the wait toggle and the delay slider. Changes made through a control are
 * compared with the store at once, while a direct write to the store is followed by
 * processEvents() before the view is read. The fixture offers three profiles, one of them
 * disabled, so that the picker's filtering can be seen.
 */
#include "settingswindow/RovOzuviReturnSettings.h"

#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace quayline {
namespace {

DockProfile profile(const char* id, const char* name, bool enabled = true) {
    DockProfile made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromLatin1(name);
    made.isEnabled = enabled;
    return made;
}

class RovOzuviReturnSettingsTest : public testing::Test {
protected:
    // Visibility is asked relative to the view because the view itself is never shown here, and
    // plain isVisible() would be false for every control.
    bool controlsShown() const {
        for (QWidget* control : view.returnControls())
            if (!control->isVisibleTo(&view)) return false;
        return true;
    }
    // Not the opposite of controlsShown(): if some controls show and others do not, both return
    // false, so a half-applied switch fails either check.
    bool controlsHidden() const {
        for (QWidget* control : view.returnControls())
            if (control->isVisibleTo(&view)) return false;
        return true;
    }

    // Declared before the view so that the temporary settings are in place when the view is built.
    test::TemporarySettingsStore store;
    RovOzuviReturnSettings view{{profile("default", "Default"), profile("w", "Work"), profile("t", "Travel", false)}};
};

TEST_F(RovOzuviReturnSettingsTest, the_return_switch_shows_and_hides_its_controls_and_keeps_their_values) {
    EXPECT_FALSE(view.returnToggle()->isChecked());
    EXPECT_TRUE(controlsHidden());

    view.returnToggle()->click();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::enableRovOzuviReturn()));
    EXPECT_TRUE(controlsShown());
    view.waitToggle()->click();
    view.delaySlider()->slideTo(7);

    // Switching off only hides the controls. The wait flag and the delay of 7 must stay in the
    // store for the next time.
    view.returnToggle()->click();
    EXPECT_TRUE(controlsHidden());
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::rovOzuviReturnWaitForLinkedApps()));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rovOzuviReturnDelay()), 7);

    // A change made elsewhere shows too.
    SettingsStore::write(SettingsKeys::enableRovOzuviReturn(), true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controlsShown());
}

TEST_F(RovOzuviReturnSettingsTest, the_profile_picker_offers_previous_and_the_enabled_profiles_and_stores_the_choice) {
    // Travel is missing because it is disabled; "Previous Profile" comes first and is not a real
    // profile.
    EXPECT_EQ(view.profilePicker()->optionTexts(), (QStringList{"Previous Profile", "Default", "Work"}));

    view.profilePicker()->choose(QStringLiteral("w"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()), QStringLiteral("w"));
    EXPECT_EQ(view.returnProfileSelection(), QStringLiteral("w"));

    // The null string is the picker's value for "Previous Profile". Choosing it leaves no profile
    // id in the store.
    view.profilePicker()->choose(QString());
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()));
}

TEST_F(RovOzuviReturnSettingsTest, a_stored_disabled_profile_shows_previous_profile_and_stays_stored) {
    SettingsStore::write(SettingsKeys::rovOzuviReturnProfileId(), QStringLiteral("t"));
    QCoreApplication::processEvents();
    // What is shown and what is stored differ on purpose here: "t" is disabled, so the view falls
    // back to "Previous Profile", but it must not write that fallback over the stored id.
    EXPECT_FALSE(view.returnProfileSelection());
    EXPECT_EQ(view.profilePicker()->selection(), QVariant(QString()));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()), QStringLiteral("t"));
}

TEST_F(RovOzuviReturnSettingsTest, the_delay_slider_stays_within_0_and_30_whole_seconds) {
    EXPECT_EQ(view.delaySlider()->valueText(), QStringLiteral("3s"));
    // Values outside the range are clamped before they are stored: 45 becomes 30 and -2 becomes 0.
    // Within the range, fractions become whole seconds, so 4.4 is stored as 4.
    view.delaySlider()->slideTo(45);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rovOzuviReturnDelay()), 30);
    EXPECT_EQ(view.delaySlider()->valueText(), QStringLiteral("30s"));
    view.delaySlider()->slideTo(-2);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rovOzuviReturnDelay()), 0);
    view.delaySlider()->slideTo(4.4);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rovOzuviReturnDelay()), 4);
}

TEST_F(RovOzuviReturnSettingsTest, every_control_is_a_search_target_with_its_badge) {
    const std::pair<QWidget*, const char*> marked[] = {
        {view.returnToggle(), "dock.rovOzuviReturn"},
        {view.profilePicker(), "dock.rovOzuviReturnProfile"},
        {view.waitToggle(), "dock.rovOzuviReturnWaitForLinkedApps"},
        {view.delaySlider(), "dock.rovOzuviReturnDelay"},
    };
    // One id serves as both search target and badge, so each control is checked for the two marks
    // against the same string.
    for (const auto& [control, id] : marked) {
        EXPECT_EQ(tunewell::settingsSearchTargetOf(control), QLatin1String(id));
        EXPECT_EQ(tunewell::settingsNewBadgeOf(control), QLatin1String(id));
    }
}

} // namespace
} // namespace quayline
