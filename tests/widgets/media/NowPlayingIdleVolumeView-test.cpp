#include "widgets/media/NowPlayingIdleVolumeView.h"

#include "panels/kit/WidgetSlider.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/VolumeController.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace quayline;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t speakers = 10;
const platform::AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};

struct FaceCase {
    float volume;
    bool muted;
    const char* symbol;
    std::optional<double> variableValue;
    const char* text;
    friend void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.volume << (c.muted ? " muted" : ""); }
};

class NowPlayingIdleVolumeFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(NowPlayingIdleVolumeFace, shows_the_symbol_its_fill_and_the_percent) {
    const FaceCase& c = GetParam();
    EXPECT_EQ(NowPlayingIdleVolumeView::symbolName(c.volume, c.muted), QString::fromUtf8(c.symbol));
    EXPECT_EQ(NowPlayingIdleVolumeView::variableValue(c.volume, c.muted), c.variableValue);
    EXPECT_EQ(NowPlayingIdleVolumeView::percentText(c.volume), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NowPlayingIdleVolumeFace,
    ::testing::Values(FaceCase{0.6f, true, "speaker.slash.fill", std::nullopt, "60 %"},
                      FaceCase{0.0f, false, "speaker.slash.fill", std::nullopt, "0 %"},
                      FaceCase{0.125f, false, "speaker.wave.3.fill", double(0.125f), "13 %"},
                      FaceCase{0.004f, false, "speaker.wave.3.fill", double(0.004f), "0 %"},
                      FaceCase{1.0f, false, "speaker.wave.3.fill", 1.0, "100 %"}));

TEST(NowPlayingIdleVolumeMetrics, are_shares_of_the_shorter_side) {
    const auto metrics = NowPlayingIdleVolumeView::metrics({30, 90}, true);
    EXPECT_DOUBLE_EQ(metrics.m, 30);
    EXPECT_DOUBLE_EQ(metrics.symbolSize, 12.6);
    EXPECT_DOUBLE_EQ(metrics.spacing, 3);
    EXPECT_DOUBLE_EQ(metrics.padding, 4.8);
    EXPECT_DOUBLE_EQ(metrics.trackThickness, 2.7);
    EXPECT_DOUBLE_EQ(metrics.thumbSize, 7.2);
    EXPECT_DOUBLE_EQ(NowPlayingIdleVolumeView::metrics({100, 50}, false).spacing, 7);
}

class NowPlayingIdleVolumeViewTest : public ::testing::Test {
protected:
    NowPlayingIdleVolumeViewTest() {
        m_hardware.addDevice(speakers, "speakers", "Speakers");
        m_hardware.setProperty(speakers, mainVolume, 0.45f);
        m_hardware.setProperty(speakers, {audio::mute, audio::outputScope, 0}, std::uint32_t(0));
        m_hardware.setProperty(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, 0},
                               std::uint32_t(speakers));
        m_desktop.settle();
        m_volume = std::make_unique<VolumeController>(m_desktop.platform());
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    std::unique_ptr<VolumeController> m_volume;
};

TEST_F(NowPlayingIdleVolumeViewTest, a_vertical_face_stacks_the_parts_over_a_vertical_slider) {
    NowPlayingIdleVolumeView view(*m_volume, {30, 90}, true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.slider()->axis(), Qt::Vertical);
    EXPECT_DOUBLE_EQ(view.symbolRect().top(), 4.8);
    EXPECT_DOUBLE_EQ(view.symbolRect().width(), 12.6);
    EXPECT_LE(view.textRect().right(), 30 - 4.8 + 0.01);
    EXPECT_GE(view.textScale(), 0.5);
    EXPECT_GT(view.slider()->QWidget::geometry().top(), view.textRect().bottom());
    EXPECT_LE(view.slider()->QWidget::geometry().bottom(), 90 - 4);
    EXPECT_DOUBLE_EQ(view.slider()->sliderStyle().thumbSize, 7.2);
}

TEST_F(NowPlayingIdleVolumeViewTest, a_horizontal_face_puts_the_slider_under_the_row_and_follows_the_level) {
    NowPlayingIdleVolumeView view(*m_volume, {120, 60}, false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.slider()->axis(), Qt::Horizontal);
    EXPECT_DOUBLE_EQ(view.textRect().left() - view.symbolRect().right(), 6);
    EXPECT_GT(view.slider()->QWidget::geometry().top(), view.symbolRect().bottom());
    EXPECT_EQ(view.textScale(), 1);
    EXPECT_EQ(view.slider()->value(), double(0.45f));

    // Another program's change moves the slider, and the slider writes the device.
    m_hardware.setProperty(speakers, mainVolume, 0.2f);
    m_desktop.settle();
    EXPECT_EQ(view.slider()->value(), double(0.2f));
    const int writes = m_hardware.writeCount();
    EXPECT_EQ(writes, 0);

    WidgetSlider* slider = view.slider();
    const QPoint farLeft(0, slider->height() / 2);
    QWidget* target = slider->childAt(farLeft);
    ASSERT_TRUE(target);
    QTest::mousePress(target, Qt::LeftButton, {}, farLeft);
    QTest::mouseRelease(target, Qt::LeftButton, {}, farLeft);
    EXPECT_EQ(std::get<float>(*m_hardware.value(speakers, mainVolume)), 0.0f);
    EXPECT_EQ(m_volume->volume(), 0.0f);
}

} // namespace
