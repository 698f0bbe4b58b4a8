#include "tunewell/SettingsSlider.h"

#include "SettingsControlsSim.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsSliderTest, a_reset_to_a_zero_default_meets_the_zero_guard) {
    SettingsCGFloatSlider slider(QStringLiteral("Delay"), std::nullopt, {0, 10, 1}, QStringLiteral("%.0fs"), true, true,
                                 0);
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

TEST(SettingsSliderTest, the_reset_capsule_is_dimmed_and_deaf_at_the_default) {
    SettingsSlider slider(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), true, 64);
    slider.setPalette(quayline::test::appearancePalette(quayline::test::Appearance::light));
    slider.resize(320, slider.sizeHint().height());
    slider.show();
    QPushButton* reset = slider.resetButton();
    EXPECT_EQ(reset->text(), QStringLiteral("Reset"));
    EXPECT_FALSE(reset->isEnabled());
    int writes = 0;
    QObject::connect(&slider, &SettingsSlider::valueChanged, [&] { ++writes; });
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(writes, 0);
    // The capsule's middle: the primary colour at 0.04, all at 0.4; at 0.08 and full once it can reset.
    const QColor window = slider.palette().color(QPalette::Window);
    const QColor ink = slider.palette().color(QPalette::WindowText);
    const auto capsule = [&] { return reset->grab().toImage().pixelColor(3, reset->height() / 2); };
    EXPECT_TRUE(test::near(test::blended(window, capsule(), capsule().alphaF()), test::blended(window, ink, 0.016), 2));
    slider.setValue(80);
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_TRUE(test::near(test::blended(window, capsule(), capsule().alphaF()), test::blended(window, ink, 0.08), 2));
}

TEST(SettingsSliderTest, without_show_value_the_divider_and_value_go_and_without_a_default_the_reset_does) {
    SettingsSlider shown(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), true, std::nullopt);
    SettingsSlider bare(QStringLiteral("Size"), {16, 128, 1}, QStringLiteral("%.0fpt"), false, std::nullopt);
    const auto laidOut = [](const QWidget& slider) {
        int frames = 0; // the divider and the value text are frames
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
    SettingsCGFloatSlider cgFloat(QStringLiteral("Speed"), QString(), {0, 1, 0.1}, QStringLiteral("%.1f"));
    EXPECT_TRUE(cgFloat.findChildren<QLabel*>(QStringLiteral("settingsDescription")).isEmpty());
}

} // namespace
} // namespace tunewell
