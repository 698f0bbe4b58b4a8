/*
 * Tests the toggle rows of the settings: the switch in a card, the button with two labels and the
 * compact row without a card. They share one rule, checked for the first two: a click flips the
 * value and is reported, while a value set from code changes the look in silence. Colours are
 * checked through label palettes or on images rendered over the window colour, in light and dark.
 */
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsToggle.h"

#include "SettingsControlsSim.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;

TEST(SettingsToggleTest, any_description_but_an_empty_one_adds_the_second_line) {
    // The four edge cases are no value, an empty string, a single blank and a text that looks like
    // a key. The blank is not trimmed, so it does get a second line.
    const std::optional<QString> descriptions[] = {std::nullopt, QString(), QStringLiteral(" "),
                                                   QStringLiteral("settings.key.title")};
    const int lines[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // The "%1" in the title would show any formatting or substitution on its way to the label.
        SettingsToggle toggle(QStringLiteral("%1 Show Badges"), descriptions[i]);
        EXPECT_EQ(toggle.findChildren<QLabel*>(QStringLiteral("settingsDescription")).size(), lines[i]) << i;
        // Texts are shown as they are.
        EXPECT_EQ(toggle.findChild<QLabel*>(QStringLiteral("settingsTitle"))->text(), QStringLiteral("%1 Show Badges"));
    }
}

TEST(SettingsToggleTest, the_description_tint_follows_a_change_of_appearance) {
    QWidget window;
    window.setPalette(quayline::test::appearancePalette(Appearance::light));
    auto* toggle = new SettingsToggle(QStringLiteral("Magnify"), QStringLiteral("Grow icons"), &window);
    const QLabel* description = toggle->findChild<QLabel*>(QStringLiteral("settingsDescription"));
    EXPECT_EQ(description->palette().color(QPalette::WindowText), QColor::fromRgbF(0, 0, 0, 0.76f));
    // Changed on the parent window and not on the toggle, so the new palette has to reach the
    // label by inheritance and its tint has to be worked out again.
    window.setPalette(quayline::test::appearancePalette(Appearance::dark));
    EXPECT_EQ(description->palette().color(QPalette::WindowText), QColor::fromRgbF(1, 1, 1, 0.76f));
}

TEST(SettingsToggleTest, the_switch_writes_on_a_flip_and_the_setter_writes_nothing) {
    SettingsToggle toggle(QStringLiteral("Magnify"), std::nullopt);
    QSignalSpy toggled(&toggle, &SettingsToggle::toggled);
    toggle.setChecked(true);
    EXPECT_EQ(toggled.count(), 0);
    toggle.resize(300, toggle.sizeHint().height());
    toggle.show();
    QTest::mouseClick(toggle.switchButton(), Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 1);
    // The setter had turned the switch on without a report, so the first click reports false.
    EXPECT_FALSE(toggled.first().first().toBool());
    EXPECT_FALSE(toggle.isChecked());
}

// Runs the look of the switch once for each appearance, which arrives as the test parameter.
class SettingsSwitchLookTest : public testing::TestWithParam<Appearance> {};

TEST_P(SettingsSwitchLookTest, is_filled_with_the_accent_while_on_and_faint_while_off) {
    const QPalette palette = quayline::test::appearancePalette(GetParam());
    SettingsToggle toggle(QStringLiteral("Magnify"), QStringLiteral("Grow icons under the pointer"));
    toggle.setPalette(palette);
    toggle.resize(320, toggle.sizeHint().height());
    toggle.show();
    QCoreApplication::processEvents();
    SettingsSwitch* knob = toggle.switchButton();
    EXPECT_EQ(knob->size(), QSize(32, 18));
    // Right of the knob while off, left of it while on: the track.
    const QPoint offTrack = knob->mapTo(&toggle, QPoint(25, 9));
    // Both points are at mid-height of the 32 by 18 switch and are mapped to the row, because the
    // image is of the whole row.
    const QPoint onTrack = knob->mapTo(&toggle, QPoint(6, 9));
    QImage image = quayline::test::renderOnWindow(toggle);
    // A wide tolerance makes this refusal stricter: the track while off must be well away from the
    // accent, not just slightly different.
    EXPECT_FALSE(test::near(image.pixelColor(offTrack), palette.color(QPalette::Highlight), 30));
    toggle.setChecked(true);
    image = quayline::test::renderOnWindow(toggle);
    EXPECT_TRUE(test::near(image.pixelColor(onTrack), palette.color(QPalette::Highlight)))
        << image.pixelColor(onTrack).name().toStdString();
    // The row is a card: its fill shows beside the title, away from the text.
    const QColor window = palette.color(QPalette::Window);
    const QColor card =
        test::blended(window, palette.color(QPalette::WindowText), GetParam() == Appearance::dark ? 0.1 : 0.05);
    // Sampled 3 pixels below the top edge at mid-width, where the card's fill should be the text
    // colour at low opacity over the window colour.
    EXPECT_TRUE(test::near(image.pixelColor(toggle.width() / 2, 3), card));
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsSwitchLookTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(quayline::test::appearanceName(info.param)); });

TEST(SettingsCustomToggleTest, shows_the_label_of_the_value_and_a_click_flips_it) {
    // The first label belongs to true and the second to false, and the toggle starts as true.
    SettingsCustomToggle toggle(QStringLiteral("Clock"), std::nullopt, QStringLiteral("24-Hour"),
                                QStringLiteral("12-Hour"), true);
    QSignalSpy toggled(&toggle, &SettingsCustomToggle::toggled);
    EXPECT_EQ(toggle.button()->text(), QStringLiteral("24-Hour"));
    EXPECT_TRUE(toggle.button()->isHighlighted());
    toggle.button()->click();
    EXPECT_EQ(toggle.button()->text(), QStringLiteral("12-Hour"));
    EXPECT_FALSE(toggle.button()->isHighlighted());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.first().first().toBool());
    // Setting the value back changes the label but leaves the count at 1, so the owner can write
    // without hearing an echo.
    toggle.setChecked(true);
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggle.button()->text(), QStringLiteral("24-Hour"));
}

TEST(SettingsToggleRowTest, has_no_card_and_four_points_above_and_below) {
    SettingsToggleRow row(QStringLiteral("Compact"));
    row.setPalette(quayline::test::appearancePalette(Appearance::light));
    row.resize(240, row.sizeHint().height());
    // The height is the 18 points of the switch plus 4 above and 4 below, 26 in all.
    EXPECT_EQ(row.sizeHint().height(), 18 + 8);
    const QImage image = quayline::test::renderOnWindow(row);
    // Row 1 lies in the margin above the content. A card would tint it, so the plain window colour
    // must show there exactly.
    EXPECT_EQ(image.pixelColor(120, 1), row.palette().color(QPalette::Window));
}

} // namespace
} // namespace tunewell
