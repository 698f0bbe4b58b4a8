/*
 * Checks what a slider writes, draws and lays out, and the card look that sliders, pickers and
 * text fields have in common. The colour tests work out the expected result by blending the
 * palette's text colour over its window colour, then compare it with a sampled pixel. Simulated
 * time moves the reset button's hover spring, so it can be inspected at rest and halfway. The
 * closing tests look at which child widgets exist or would be visible.
 */
#include "tunewell/SettingsSlider.h"

#include "SettingsControlsSim.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsTextField.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

TEST(SettingsSliderTest, a_reset_to_a_zero_default_meets_the_zero_guard) {
    SettingsCGFloatSlider slider(QStringLiteral("Delay"), std::nullopt, {0, 10, 1}, QStringLiteral("%.0fs"), true, true,
                                 0);
    // Records each write, because value() shows just the last: 4 comes from the slide, 0 from the
    // reset and 1 from the guard.
    std::vector<double> written;
    QObject::connect(&slider, &SettingsCGFloatSlider::valueChanged, [&](double value) { written.push_back(value); });
    slider.show();
    slider.slideTo(4);
    QTest::mouseClick(slider.resetButton(), Qt::LeftButton);
    // The default is written, then the guard writes the bound that keeps it off zero; the last write holds.
    EXPECT_EQ(written, (std::vector<double>{4, 0, 1}));
    EXPECT_DOUBLE_EQ(slider.value(), 1);
    EXPECT_EQ(slider.valueText(), QStringLiteral("1s"));
}

using quayline::test::Appearance;

class SettingsSliderLookTest : public testing::TestWithParam<Appearance> {};

TEST_P(SettingsSliderLookTest, the_reset_capsule_is_dimmed_and_deaf_at_the_default) {
    // Created before the slider and so destroyed after it. Advancing its desktop by 1s lets the
    // hover spring settle; 10ms leaves it on the way.
    test::SettingsControlsSim sim;
    SettingsSlider slider(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), true, 64);
    slider.setPalette(quayline::test::appearancePalette(GetParam()));
    slider.resize(320, slider.sizeHint().height());
    slider.show();
    QPushButton* reset = slider.resetButton();
    EXPECT_EQ(reset->text(), QStringLiteral("Reset"));
    EXPECT_FALSE(reset->isEnabled());
    int writes = 0;
    QObject::connect(&slider, &SettingsSlider::valueChanged, [&] { ++writes; });
    // A click on the disabled button must not write even the default again.
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(writes, 0);
    // The capsule's middle: the primary colour at 0.04, all at 0.4; at 0.08 and full once it can reset.
    const QColor window = slider.palette().color(QPalette::Window);
    const QColor ink = slider.palette().color(QPalette::WindowText);
    // A capsule's rounded end reaches furthest out at half height, so x = 3 there is on its fill.
    // The grabbed pixel may be translucent, hence its alpha in the blend below.
    const auto capsule = [&] { return reset->grab().toImage().pixelColor(3, reset->height() / 2); };
    // The share is fill strength times opacity: 0.04 * 0.4 = 0.016 at the default, 0.08 * 0.7 =
    // 0.056 when hovered and able to reset, 0.08 at full opacity.
    const auto shows = [&](double share) {
        return test::near(test::blended(window, capsule(), capsule().alphaF()), test::blended(window, ink, share), 2);
    };
    EXPECT_TRUE(shows(0.016));
    // The pointer over a capsule that cannot reset leaves it at 0.4; once it can, the pointer dims it to 0.7.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(reset, &enter);
    sim.desktop.advance(1s);
    EXPECT_TRUE(shows(0.016)) << "hovered at the default";
    // 80 differs from the default of 64, so the reset comes alive. No new enter event is sent: the
    // hover from before has to take effect by itself.
    slider.setValue(80);
    EXPECT_TRUE(reset->isEnabled());
    sim.desktop.advance(1s);
    EXPECT_TRUE(shows(0.056)) << "hovered";
    // On the way back the capsule is drawn where its spring stands, not where it is going.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(reset, &leave);
    sim.desktop.advance(10ms);
    // The spring runs from 1 when hovered to 0 when left, and the opacity follows as 1 - 0.3 *
    // hover: 0.7 at one end, 1 at the other. Reading its value ties the expected colour to the
    // same instant.
    const double hover = reset->findChild<SettingsMotion*>(QStringLiteral("resetHover"))->value();
    EXPECT_TRUE(shows(0.08 * (1 - 0.3 * hover))) << "leaving";
    // Shows the spring is still under way; had it finished, the check above would also hold for a
    // capsule that jumps.
    EXPECT_FALSE(shows(0.08)) << "leaving";
    sim.desktop.advance(1s);
    EXPECT_TRUE(shows(0.08)) << "left";
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsSliderLookTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(quayline::test::appearanceName(info.param)); });

// Sliders, pickers and text fields stand on the card of their appearance: the primary colour at 0.05 over the
// window in light, at 0.1 in dark, repainted when the palette changes.
struct CardControl {
    const char* name;
    // Returns a new control without a parent, which the test takes into a unique_ptr.
    std::function<QWidget*()> make;
};

class SettingsControlCardTest : public testing::TestWithParam<std::tuple<CardControl, Appearance>> {};

TEST_P(SettingsControlCardTest, draws_the_card_of_its_appearance) {
    const auto& [control, appearance] = GetParam();
    const std::unique_ptr<QWidget> view(control.make());
    // Starts from the opposite appearance, so a card that kept the colour it first painted would
    // fail.
    const Appearance other = appearance == Appearance::dark ? Appearance::light : Appearance::dark;
    view->setPalette(quayline::test::appearancePalette(other));
    view->resize(360, view->sizeHint().height());
    view->show();
    QCoreApplication::processEvents();
    // Switched while on screen, as the desktop's scheme changes.
    const QPalette palette = quayline::test::appearancePalette(appearance);
    view->setPalette(palette);
    const QImage image = quayline::test::renderOnWindow(*view);
    const QColor card = test::blended(palette.color(QPalette::Window), palette.color(QPalette::WindowText),
                                      appearance == Appearance::dark ? 0.1 : 0.05);
    EXPECT_TRUE(test::near(image.pixelColor(view->width() / 2, 3), card))
        << image.pixelColor(view->width() / 2, 3).name().toStdString() << " vs " << card.name().toStdString();
    // The window shows around the card's rounded corner.
    EXPECT_TRUE(test::near(image.pixelColor(0, 0), palette.color(QPalette::Window), 12));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SettingsControlCardTest,
    testing::Combine(
        testing::Values(
            CardControl{
                "slider",
                [] {
                    return new SettingsSlider(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), true, 64);
                }},
            CardControl{"picker",
                        [] {
                            auto* picker = new SettingsPicker(QStringLiteral("Position"), std::nullopt, std::nullopt);
                            picker->addOption(QStringLiteral("Left"), 0);
                            picker->addOption(QStringLiteral("Right"), 1);
                            return picker;
                        }},
            CardControl{"segmented_picker",
                        [] {
                            auto* picker = new SettingsSegmentedPicker(QStringLiteral("Style"));
                            picker->addOption(QStringLiteral("Plain"), 0);
                            picker->addOption(QStringLiteral("Glass"), 1);
                            return picker;
                        }},
            CardControl{"text_field",
                        [] { return new SettingsTextField(QStringLiteral("Name"), QStringLiteral("Untitled")); }}),
        testing::Values(Appearance::light, Appearance::dark)),
    [](const auto& info) {
        // GoogleTest wants letters, digits and underscores in these names and no repeats, hence
        // the underscore between control and appearance.
        return std::string(std::get<0>(info.param).name) + "_" +
               quayline::test::appearanceName(std::get<1>(info.param));
    });

TEST(SettingsSliderTest, without_show_value_the_divider_and_value_go_and_without_a_default_the_reset_does) {
    SettingsSlider shown(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), true, std::nullopt);
    SettingsSlider bare(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), false, std::nullopt);
    const auto laidOut = [](const QWidget& slider) {
        int frames = 0; // the divider and the value text are frames
        // Neither slider is shown, so isVisible() would be false throughout; isVisibleTo() tells
        // what would show if the slider did. QLabel derives from QFrame, so other labels may be
        // counted too; comparing the two sliders cancels them out.
        for (const QFrame* frame : slider.findChildren<QFrame*>())
            if (frame->isVisibleTo(&slider)) ++frames;
        return frames;
    };
    EXPECT_EQ(laidOut(shown) - laidOut(bare), 2);
    EXPECT_FALSE(bare.resetButton()->isVisibleTo(&bare));
    // A format without a conversion shows its own text.
    SettingsSlider fixed(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("auto"), true, std::nullopt);
    EXPECT_EQ(fixed.valueText(), QStringLiteral("auto"));
}

TEST(SettingsSliderTest, the_described_slider_lays_out_even_an_empty_description) {
    SettingsDescribedSlider empty(QStringLiteral("Speed"), QString(), {0, 1, 0.1}, QStringLiteral("%.1f"));
    EXPECT_EQ(empty.findChildren<QLabel*>(QStringLiteral("settingsDescription")).size(), 1);
    EXPECT_FALSE(empty.resetButton()->isVisibleTo(&empty));
    // On the same empty text the CGFloat slider makes no description label, unlike the described
    // one above.
    SettingsCGFloatSlider cgFloat(QStringLiteral("Speed"), QString(), {0, 1, 0.1}, QStringLiteral("%.1f"));
    EXPECT_TRUE(cgFloat.findChildren<QLabel*>(QStringLiteral("settingsDescription")).isEmpty());
}

} // namespace
} // namespace tunewell
