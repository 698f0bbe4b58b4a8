/*
 * Checks a widget face that shows the output volume as a symbol, a percentage and a slider. The
 * static helpers for symbol, text, metrics and waves are tested on plain values; layout, painting
 * and mouse input are tested on a face joined to a VolumeController over simulated audio hardware.
 * Level changes travel both ways there: a change at the hardware repaints the face, and a press on
 * the slider writes through to the hardware.
 */
#include "widgets/media/NowPlayingIdleVolumeView.h"

#include "kit/WidgetSlider.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/VolumeController.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using namespace quayline;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t speakers = 10;
const platform::AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};

// variableValue is empty where the slashed symbol is shown, that is when muted or at level 0.
// PrintTo makes GoogleTest describe a failing row by its level and mute state instead of dumping
// bytes.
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
    // A default-built QLocale takes the current default, which is put back at the end so that
    // later tests do not inherit this one. EXPECT checks carry on after a failure, so the
    // restoring line is still reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(NowPlayingIdleVolumeView::symbolName(c.volume, c.muted), QString::fromUtf8(c.symbol));
    EXPECT_EQ(NowPlayingIdleVolumeView::variableValue(c.volume, c.muted), c.variableValue);
    EXPECT_EQ(NowPlayingIdleVolumeView::percentText(c.volume), QString::fromUtf8(c.text));
    QLocale::setDefault(previous);
}

TEST(NowPlayingIdleVolumeText, takes_the_locales_percent_style) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(NowPlayingIdleVolumeView::percentText(0.45f), QStringLiteral("%45"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 0.125 is exact in binary, so this is a true tie: 12.5 becomes 13. The German style puts a
    // no-break space, U+00A0, before the sign.
    EXPECT_EQ(NowPlayingIdleVolumeView::percentText(0.125f), QStringLiteral("13\u00a0%")) << "halves away from zero";
    QLocale::setDefault(previous);
}

// Muting changes the symbol but not the text, so 0.6 muted still reads 60%. At 0.004 the text
// rounds 0.4 down to 0% while the symbol keeps its waves. The expected value is widened from
// float, because double(0.004f) does not equal the double 0.004.
INSTANTIATE_TEST_SUITE_P(
    Cases, NowPlayingIdleVolumeFace,
    ::testing::Values(FaceCase{0.6f, true, "speaker.slash.fill", std::nullopt, "60%"},
                      FaceCase{0.0f, false, "speaker.slash.fill", std::nullopt, "0%"},
                      FaceCase{0.125f, false, "speaker.wave.3.fill", double(0.125f), "13%"},
                      FaceCase{0.004f, false, "speaker.wave.3.fill", double(0.004f), "0%"},
                      FaceCase{1.0f, false, "speaker.wave.3.fill", 1.0, "100%"}));

TEST(NowPlayingIdleVolumeMetrics, are_shares_of_the_shorter_side) {
    // The shorter side is 30, so the expected shares are 0.42 for the symbol (12.6), 0.16 for the
    // padding (4.8), 0.09 for the track (2.7) and 0.24 for the thumb (7.2). Spacing depends on the
    // orientation too: 0.1 of 30 gives 3 when vertical, 0.14 of 50 gives 7 when horizontal.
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
    // Bound from m_desktop, so it has to be declared after it. m_volume comes last and is
    // destroyed first, while the platform it was built on still exists.
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    std::unique_ptr<VolumeController> m_volume;
};

TEST_F(NowPlayingIdleVolumeViewTest, a_vertical_face_stacks_the_parts_over_a_vertical_slider) {
    NowPlayingIdleVolumeView face(*m_volume, {30, 90}, true);
    const auto parts = face.layout({30, 90});
    EXPECT_DOUBLE_EQ(parts.symbol.top(), 4.8);
    EXPECT_DOUBLE_EQ(parts.symbol.width(), 12.6);
    EXPECT_LE(parts.text.right(), 30 - 4.8 + 0.01);
    EXPECT_GE(parts.textScale, 0.5);
    EXPECT_GT(parts.slider.top(), parts.text.bottom());
    EXPECT_LE(parts.slider.bottom(), 90 - 4);
    EXPECT_GT(parts.slider.height(), parts.slider.width()) << "along the vertical axis";
    EXPECT_DOUBLE_EQ(face.sliderStyle().thumbSize, 7.2);
    // Drawn in a larger slot, the face keeps its size, centred.
    EXPECT_DOUBLE_EQ(face.layout({50, 90}).symbol.left(), parts.symbol.left() + 10);
}

// The brightest pixel of the symbol's outer wave, as drawn now.
int wavesStrength(NowPlayingIdleVolumeView& face, QSizeF size) {
    const QRectF symbol = face.layout(size).symbol;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    face.paint(painter, size);
    painter.end();
    int strongest = 0;
    // The strip is the right-hand 15% of the symbol, 3 px for one 20 px wide, widened to whole
    // pixels. QRect's right() and bottom() name the last pixel inside, hence the <= in the loops.
    const QRect waves = QRectF(symbol.left() + symbol.width() * 0.85, symbol.top(), symbol.width() * 0.15,
                               symbol.height())
                            .toAlignedRect();
    for (int y = waves.top(); y <= waves.bottom(); ++y)
        for (int x = waves.left(); x <= waves.right(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    return strongest;
}

TEST_F(NowPlayingIdleVolumeViewTest, a_horizontal_face_fills_the_waves_by_the_level_and_its_slider_sets_it) {
    NowPlayingIdleVolumeView face(*m_volume, {120, 60}, false);
    int repaints = 0;
    QObject::connect(&face, &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    const auto parts = face.layout({120, 60});
    EXPECT_DOUBLE_EQ(parts.text.left() - parts.symbol.right(), 6);
    EXPECT_GT(parts.slider.top(), parts.symbol.bottom());
    EXPECT_EQ(parts.textScale, 1);

    // At 0.45 the outer wave is faint; at full level it is drawn at full strength.
    EXPECT_EQ(NowPlayingIdleVolumeView::filledWaves(0.45), 2);
    const int faint = wavesStrength(face, {120, 60});
    // The level is set at the hardware, past the controller, so the repaint has to come from the
    // change notice that settle() lets through.
    m_hardware.setProperty(speakers, mainVolume, 1.0f);
    m_desktop.settle();
    EXPECT_GT(repaints, 0) << "another program's change repaints the face";
    const int full = wavesStrength(face, {120, 60});
    EXPECT_GT(full, faint + 60) << faint << " then " << full;

    // A press at the slider's far left sets the level to 0, and a drag follows the pointer.
    const QPointF farLeft(parts.slider.left(), parts.slider.center().y());
    BuiltInWidgetFaceEvent press{BuiltInWidgetFaceEvent::Type::press, farLeft, Qt::LeftButton, {}, {}};
    EXPECT_TRUE(face.handleEvent(press));
    EXPECT_TRUE(face.isDragging());
    EXPECT_EQ(std::get<float>(*m_hardware.value(speakers, mainVolume)), 0.0f);
    EXPECT_EQ(m_volume->volume(), 0.0f);
    // The pointer is 20 px past the slider's end and at y 0, above it: a drag goes on outside the
    // slider, and the level stops at 1.
    BuiltInWidgetFaceEvent move{BuiltInWidgetFaceEvent::Type::move, QPointF(parts.slider.right() + 20, 0),
                                Qt::LeftButton, {}, {}};
    EXPECT_TRUE(face.handleEvent(move));
    EXPECT_EQ(m_volume->volume(), 1.0f);
    BuiltInWidgetFaceEvent release{BuiltInWidgetFaceEvent::Type::release, farLeft, Qt::NoButton, {}, {}};
    EXPECT_TRUE(face.handleEvent(release));
    EXPECT_FALSE(face.isDragging());
    // Off the slider a press is left to the tile.
    press.position = parts.symbol.center();
    EXPECT_FALSE(face.handleEvent(press));
}

TEST(NowPlayingIdleVolumeWaves, fill_one_wave_per_third_of_the_level) {
    // No value, as for a muted or silent output, fills nothing. Otherwise the results match three
    // times the level rounded up: 0.004 gives 0.012 and so 1, exactly a third still gives 1, and
    // 0.5 gives 1.5 and so 2.
    EXPECT_EQ(NowPlayingIdleVolumeView::filledWaves(std::nullopt), 0);
    EXPECT_EQ(NowPlayingIdleVolumeView::filledWaves(0.004), 1);
    EXPECT_EQ(NowPlayingIdleVolumeView::filledWaves(1.0 / 3), 1);
    EXPECT_EQ(NowPlayingIdleVolumeView::filledWaves(0.5), 2);
    EXPECT_EQ(NowPlayingIdleVolumeView::filledWaves(1.0), 3);
}

} // namespace
