/*
 * Checks which action a settings alert reports, with the modal dialog replaced by a runner that
 * answers in code, and also covers the haptic call and the blur view. A test sets `press` and
 * calls ask(), the runner records the buttons and clicks the matching one, and ask() returns what
 * the alert's callback received. The installed kit is shared state, so every install here is
 * paired with an uninstall.
 */
#include "tunewell/SettingsAlert.h"

#include "platform/sim/SimHapticFeedback.h"
#include "tunewell/SettingsKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace tunewell {
namespace {

using Action = SettingsAlert::Action;

// Answers each alert with the button titled `press` (none: the alert ends without a button), recording the buttons.
class SettingsAlertTest : public testing::Test {
protected:
    void SetUp() override {
        // Qt marks keyboard mnemonics with an ampersand in button texts, so it is stripped both
        // when recording and when matching. The runner returns 0 whichever button it clicks, so
        // the outcome has to come from the click itself.
        SettingsKit::install({.alertRunner = [this](QMessageBox& alert) {
            QStringList names;
            for (QAbstractButton* button : alert.buttons())
                names << button->text().remove(u'&');
            buttons << names.join(u'|');
            defaults << (alert.defaultButton() ? alert.defaultButton()->text().remove(u'&') : QString());
            for (QAbstractButton* button : alert.buttons())
                if (press && button->text().remove(u'&') == *press) button->click();
            return 0;
        }});
        window.show();
        // An alert needs an active window. Without this line ask() would report nothing, whatever
        // button is pressed.
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override { SettingsKit::uninstall(); }

    std::optional<Action> ask(const QList<Action>& actions) {
        std::optional<Action> reported;
        // The callback captures a local by reference, and that local is read as soon as show()
        // returns. This works because the runner answers before show() returns. An empty result
        // means the callback did not run.
        SettingsAlert::show(QStringLiteral("Delete profile?"), QStringLiteral("It cannot be undone."), actions,
                            [&reported](Action action) { reported = action; });
        return reported;
    }

    QWidget window;
    std::optional<QString> press;
    QStringList buttons;
    QStringList defaults;
};

TEST_F(SettingsAlertTest, reports_ok_and_never_a_cancel_whichever_order_the_buttons_come_in) {
    press = QStringLiteral("OK");
    EXPECT_EQ(ask({Action::ok, Action::cancel}), Action::ok);
    press = QStringLiteral("Cancel");
    EXPECT_EQ(ask({Action::ok, Action::cancel}), std::nullopt);
    EXPECT_EQ(defaults.first(), QStringLiteral("OK")); // the first action is the default

    EXPECT_EQ(ask({Action::cancel, Action::ok}), std::nullopt);
    press = QStringLiteral("OK");
    EXPECT_EQ(ask({Action::cancel, Action::ok}), Action::ok);
    EXPECT_EQ(defaults.last(), QStringLiteral("Cancel"));

    EXPECT_EQ(ask({Action::ok}), Action::ok);
    EXPECT_EQ(buttons.last(), QStringLiteral("OK"));
}

TEST_F(SettingsAlertTest, an_alert_ended_without_a_button_counts_as_its_last_action_and_an_empty_list_as_none) {
    press.reset();
    // With `press` empty no button is clicked. The list {cancel, ok} ends in ok, which is
    // reported; {ok, cancel} ends in cancel, which is never reported, so the result is empty.
    EXPECT_EQ(ask({Action::cancel, Action::ok}), Action::ok);
    EXPECT_EQ(ask({Action::ok, Action::cancel}), std::nullopt);
    EXPECT_EQ(ask({}), std::nullopt);
}

TEST_F(SettingsAlertTest, without_an_active_window_no_alert_shows_and_nothing_is_reported) {
    window.hide();
    QApplication::setActiveWindow(nullptr);
    // Stops the test if the platform still has an active window, because the checks below would
    // then prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    press = QStringLiteral("OK");
    EXPECT_EQ(ask({Action::ok}), std::nullopt);
    // No recorded buttons means the runner was not called at all, which rules out a button that
    // merely failed to match.
    EXPECT_TRUE(buttons.isEmpty());
}

TEST(SettingsHapticTest, plays_the_generic_pattern_through_the_installed_feedback_and_nothing_without_one) {
    // Called once before any feedback is installed and once after, so exactly one recorded pattern
    // shows that the first call played nothing.
    performSettingsHaptic();
    platform::sim::SimHapticFeedback haptics;
    SettingsKit::install({.haptics = &haptics});
    performSettingsHaptic();
    SettingsKit::uninstall();
    EXPECT_EQ(haptics.performed(), QList<platform::HapticPattern>{platform::HapticPattern::generic});
}

TEST(SettingsBlurViewTest, fills_its_frame_with_the_regular_material_unless_given_another) {
    SettingsBlurView regular;
    SettingsBlurView thick(SettingsBlurView::Material::thick);
    EXPECT_EQ(regular.material(), SettingsBlurView::Material::regular);
    regular.resize(40, 40);
    QImage image(regular.size(), QImage::Format_ARGB32);
    regular.render(&image);
    const QColor regularColour =
        SettingsBlurView::materialColor(SettingsBlurView::Material::regular, regular.palette());
    EXPECT_EQ(image.pixelColor(20, 20), regularColour);
    EXPECT_EQ(regularColour.alpha(), 255); // opaque: no blur here
    // The thick view is never drawn; only its colour is compared, to show that the two materials
    // differ.
    EXPECT_NE(SettingsBlurView::materialColor(thick.material(), thick.palette()), regularColour);
}

} // namespace
} // namespace tunewell
