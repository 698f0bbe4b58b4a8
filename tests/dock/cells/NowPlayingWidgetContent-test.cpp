/*
 * Tests the now-playing face of a dock tile: its geometry, its idle, paused and playing looks,
 * hover symbol, artwork crossfade, scrolling title and skip buttons, and how a widget stack hosts
 * it. Geometry comes from a static function of size and state. The other tests put a face or a
 * stack over a fake media service and a simulated desktop, set media, send events or advance the
 * clock, then read getters or painted pixels. Time moves only when a test advances it, so frames
 * in the middle of an animation can be repeated.
 */
#include "dock/cells/NowPlayingWidgetContent.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackLegacyTiles.h"
#include "dock/cells/WidgetStackView.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/AnimatedSkipButton.h"
#include "widgets/media/FakeMediaService.h"
#include "widgets/media/MediaSourceLookup.h"
#include "widgets/media/VolumeController.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Arrangement = NowPlayingWidgetContent::Arrangement;
using Type = BuiltInWidgetFaceEvent::Type;
namespace audio = platform::audio;

// The device's id in the simulated hardware. The default output property is set to the same
// number, which is how the volume controller finds the device.
constexpr std::uint32_t speakers = 40;
const platform::AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};
const platform::AudioPropertyAddress muteAddress{audio::mute, audio::outputScope, 0};

// ---- Where the parts go, by the slot's shape and state.

struct LayoutCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    bool idle;
    bool hasArtwork;
    bool showVolumeWhenIdle;
    // Added to the radius as it is: 0.18 * 38.64 - 1 becomes 0.18 * 38.64 + 2 with an extra of 3.
    double cornerExtra;
    Arrangement arrangement;
    // The expected width, and the height too, except for the idle volume view, which covers the
    // whole slot.
    double artworkSide;
    double cornerRadius;
    // Set for the wide arrangements only. Having a value also means that buttons are expected;
    // none means neither title nor buttons.
    std::optional<double> titleWidth;
    double fontSize;
};

class NowPlayingLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(NowPlayingLayoutTest, the_slot_shape_and_state_place_artwork_title_and_buttons) {
    const LayoutCase& c = GetParam();
    const auto l = NowPlayingWidgetContent::layout(c.size, c.isVertical, c.idle, c.hasArtwork, c.showVolumeWhenIdle,
                                                   c.cornerExtra);
    EXPECT_EQ(l.arrangement, c.arrangement);
    EXPECT_NEAR(l.artwork.width(), c.artworkSide, 1e-9);
    // The idle volume view is not a square: in a 96 by 48 slot it is 96 wide and 48 high, so its
    // height is compared with the slot's.
    EXPECT_NEAR(l.artwork.height(), c.arrangement == Arrangement::idleVolume ? c.size.height() : c.artworkSide, 1e-9);
    // The radius is not compared for the volume view; the 0 in its row has no effect.
    if (c.arrangement != Arrangement::idleVolume) {
        EXPECT_NEAR(l.cornerRadius, c.cornerRadius, 1e-9);
    }
    // Has to be fatal, as the block below dereferences the title.
    ASSERT_EQ(l.title.has_value(), c.titleWidth.has_value());
    EXPECT_EQ(l.buttons.has_value(), c.titleWidth.has_value());
    if (c.titleWidth) {
        EXPECT_NEAR(l.title->width(), *c.titleWidth, 1e-9);
        EXPECT_NEAR(l.fontSize, c.fontSize, 1e-9);
        // The scale follows the shorter side, so slots of 96 by 48 and 48 by 100 both get 48 / 48
        // * 0.8 = 0.8.
        EXPECT_NEAR(l.buttonScale, std::min(c.size.width(), c.size.height()) / 48 * 0.8, 1e-9);
        // Idle buttons keep their place and are dimmed to 0.3 rather than left out.
        EXPECT_DOUBLE_EQ(l.buttonOpacity, c.idle ? 0.3 : 1);
    }
    if (c.arrangement == Arrangement::square) {
        // Centred in the slot.
        EXPECT_NEAR(l.artwork.center().x(), c.size.width() / 2, 1e-9);
        EXPECT_NEAR(l.artwork.center().y(), c.size.height() / 2, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, NowPlayingLayoutTest,
                         testing::Values(LayoutCase{"square_with_artwork_shrinks_it",
                                                    {48, 48},
                                                    false,
                                                    false,
                                                    true,
                                                    false,
                                                    0,
                                                    Arrangement::square,
                                                    38.64,
                                                    0.18 * 38.64 - 1,
                                                    std::nullopt,
                                                    0},
                                         LayoutCase{"square_without_artwork_fills",
                                                    {48, 48},
                                                    false,
                                                    false,
                                                    false,
                                                    false,
                                                    0,
                                                    Arrangement::square,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    std::nullopt,
                                                    0},
                                         LayoutCase{"corner_extra_adds_to_the_radius",
                                                    {48, 48},
                                                    false,
                                                    false,
                                                    true,
                                                    false,
                                                    3,
                                                    Arrangement::square,
                                                    38.64,
                                                    0.18 * 38.64 + 2,
                                                    std::nullopt,
                                                    0},
                                         LayoutCase{"exactly_one_and_a_half_is_not_wide",
                                                    {72, 48},
                                                    false,
                                                    false,
                                                    false,
                                                    false,
                                                    0,
                                                    Arrangement::square,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    std::nullopt,
                                                    0},
                                         LayoutCase{"a_little_longer_is_wide",
                                                    {72.5, 48},
                                                    false,
                                                    false,
                                                    false,
                                                    false,
                                                    0,
                                                    Arrangement::wideHorizontal,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    72.5 - 1.18 * 48,
                                                    0.28 * 48},
                                         LayoutCase{"horizontal_two_slots",
                                                    {96, 48},
                                                    false,
                                                    false,
                                                    true,
                                                    false,
                                                    0,
                                                    Arrangement::wideHorizontal,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    39.36,
                                                    13.44},
                                         LayoutCase{"vertical_two_slots",
                                                    {48, 100},
                                                    true,
                                                    false,
                                                    true,
                                                    false,
                                                    0,
                                                    Arrangement::wideVertical,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    48,
                                                    0.24 * 48},
                                         LayoutCase{"idle_wide_with_volume_is_the_volume_view",
                                                    {96, 48},
                                                    false,
                                                    true,
                                                    false,
                                                    true,
                                                    0,
                                                    Arrangement::idleVolume,
                                                    96,
                                                    0,
                                                    std::nullopt,
                                                    0},
                                         LayoutCase{"idle_square_with_volume_keeps_the_glyph",
                                                    {48, 48},
                                                    false,
                                                    true,
                                                    false,
                                                    true,
                                                    0,
                                                    Arrangement::square,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    std::nullopt,
                                                    0},
                                         LayoutCase{"idle_wide_without_volume_dims_the_buttons",
                                                    {96, 48},
                                                    false,
                                                    true,
                                                    false,
                                                    false,
                                                    0,
                                                    Arrangement::wideHorizontal,
                                                    48,
                                                    0.18 * 48 - 1,
                                                    39.36,
                                                    13.44}),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// ---- The face against a test double of the now-playing service.

std::shared_ptr<const QImage> solid(QColor colour) {
    // One flat colour stays the same however the image is scaled, which lets tests compare the
    // colour at the centre exactly.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return std::make_shared<const QImage>(image);
}

BuiltInWidgetFaceEvent at(Type type, QPointF position) {
    BuiltInWidgetFaceEvent event;
    event.type = type;
    event.position = position;
    // The buttons are those still held once the event has happened, so a release carries none.
    event.buttons = type == Type::release ? Qt::NoButton : Qt::LeftButton;
    return event;
}

class NowPlayingWidgetContentTest : public testing::Test {
protected:
    NowPlayingWidgetContentTest() {
        // The device gets its volume and mute before it becomes the default output, and the
        // desktop settles before the controller is built. The controller thus starts at volume 0.5
        // and unmuted, which the volume tests count on.
        hardware.addDevice(speakers, "speakers", "Speakers");
        hardware.setProperty(speakers, mainVolume, 0.5f);
        hardware.setProperty(speakers, muteAddress, std::uint32_t(0));
        hardware.setProperty(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, 0},
                             std::uint32_t(speakers));
        desktop.settle();
        volume = std::make_unique<VolumeController>(desktop.platform());
    }

    // The inputs of a stack tile holding only a now-playing widget, over the test's media service.
    WidgetStackView::Inputs loneStack() {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("s1");
        stack.widgetInstances = {WidgetInstance::make(QStringLiteral("nowPlaying"))};
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        // The closure keeps its own copy of the configuration, so it stays valid after this
        // function returns.
        in.stack = [stack] { return stack; };
        in.mediaService = &service;
        return in;
    }

    // An empty idle symbol leaves the choice to the face. The face works with the fixture's
    // service and controller, so it has to be destroyed before them; tests hold it in a local
    // pointer that goes out of scope first.
    std::unique_ptr<NowPlayingWidgetContent> face(QSizeF size, bool isVertical = false, QString idleSymbol = {},
                                                  bool showVolumeWhenIdle = false) {
        NowPlayingWidgetContent::Inputs inputs;
        inputs.size = size;
        inputs.isVertical = isVertical;
        inputs.idleSymbol = std::move(idleSymbol);
        inputs.showVolumeWhenIdle = showVolumeWhenIdle;
        inputs.volumeController = volume.get();
        return std::make_unique<NowPlayingWidgetContent>(desktop.platform(), service, inputs);
    }

    // A rate of 0 stands for paused, which is still media and not idle. Without artwork the player
    // named here decides which icon can be shown.
    static MediaInfo playing(QString title, std::shared_ptr<const QImage> artwork, double rate = 1) {
        MediaInfo media;
        media.title = std::move(title);
        media.artist = QStringLiteral("Artist");
        media.appBundleIdentifier = QStringLiteral("org.example.player");
        media.playbackRate = rate;
        media.artwork = std::move(artwork);
        return media;
    }

    static QImage grab(NowPlayingWidgetContent& content) {
        // Picks the slot from the arrangement, so whatever is not square is painted at 96 by 48.
        // Vertical tiles have to pass their size to the overload below instead.
        const QSizeF size = content.layout().arrangement == Arrangement::square ? QSizeF(48, 48) : QSizeF(96, 48);
        return grab(content, size);
    }
    static QImage grab(BuiltInWidgetFace& content, QSizeF size) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency makes an alpha of 0 mean that nothing was painted there.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        content.paint(painter, size);
        return image;
    }
    static int paintedPixels(const QImage& image, const QRect& area) {
        int count = 0;
        // QRect's bottom() and right() lie inside the rectangle, hence the <=. For QRect(0, 0, 48,
        // 48) both are 47, the last valid pixel of a 48 by 48 image.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    // The cast relies on the simulated desktop bringing simulated audio. The reference points into
    // the desktop and so has to be declared after it.
    platform::sim::SimAudioHardware& hardware =
        static_cast<platform::sim::SimAudioHardware&>(desktop.platform().audioHardware());
    // Declared after the desktop it works on and so destroyed before it; the constructor fills it
    // only once the hardware is set up.
    std::unique_ptr<VolumeController> volume;
    FakeMediaService service;
};

TEST_F(NowPlayingWidgetContentTest, idle_it_says_not_playing_with_its_symbol_and_dims_and_disables_the_buttons) {
    auto square = face({48, 48});
    EXPECT_TRUE(square->isIdle());
    EXPECT_EQ(square->titleText(), QStringLiteral("Not Playing"));
    EXPECT_EQ(square->idleSymbolName(), QStringLiteral("music.quarternote.3")); // an empty choice
    // The pixel counts in these tests are low bounds that prove something was drawn without fixing
    // the exact shape of a glyph.
    EXPECT_GT(paintedPixels(grab(*square, {48, 48}), QRect(0, 0, 48, 48)), 20);

    auto wide = face({96, 48}, false, QStringLiteral("headphones"));
    EXPECT_EQ(wide->idleSymbolName(), QStringLiteral("headphones"));
    const QImage image = grab(*wide, {96, 48});
    EXPECT_GT(paintedPixels(image, QRect(0, 0, 48, 48)), 100); // the placeholder's rounded square
    ASSERT_TRUE(wide->nextButtonRect());
    const QPointF next = wide->nextButtonRect()->center();
    // The buttons still have rectangles while idle, so a full click at the centre of one has to be
    // swallowed without a command or a flipped trigger.
    wide->handleEvent(at(Type::press, next));
    wide->handleEvent(at(Type::release, next));
    EXPECT_TRUE(service.commands.isEmpty());
    EXPECT_FALSE(wide->nextTrackTrigger());
}

TEST_F(NowPlayingWidgetContentTest, idle_with_the_volume_shows_the_live_speaker_or_the_volume_view) {
    // A symbol is chosen here, yet the speaker wins over it while the volume is shown in an idle
    // square tile.
    auto square = face({48, 48}, false, QStringLiteral("headphones"), true);
    EXPECT_EQ(square->idleSymbolName(), QStringLiteral("speaker.wave.3.fill"));
    // 0.5 is the volume the fixture gave the device. A missing value becomes -1, which fails the
    // comparison instead of dereferencing nothing.
    EXPECT_NEAR(square->idleVariableValue().value_or(-1), 0.5, 1e-6);
    volume->setVolume(0);
    EXPECT_EQ(square->idleSymbolName(), QStringLiteral("speaker.slash.fill"));
    EXPECT_FALSE(square->idleVariableValue());
    // Raised from 0 first, so the slashed speaker that follows can come only from the mute and not
    // from the volume.
    volume->setVolume(0.7f);
    volume->toggleMute();
    desktop.settle();
    EXPECT_EQ(square->idleSymbolName(), QStringLiteral("speaker.slash.fill"));
    EXPECT_FALSE(square->idleVariableValue());

    // The same setting in a wide slot hands the whole face to the volume view, so it has no skip
    // buttons.
    auto wide = face({96, 48}, false, {}, true);
    EXPECT_EQ(wide->layout().arrangement, Arrangement::idleVolume);
    EXPECT_GT(paintedPixels(grab(*wide, {96, 48}), QRect(0, 0, 96, 48)), 50);
    EXPECT_FALSE(wide->nextButtonRect());
}

TEST_F(NowPlayingWidgetContentTest, playing_it_draws_the_artwork_and_a_square_tile_shrinks_it) {
    service.setMedia(playing(QStringLiteral("Song"), solid(Qt::red)));
    auto square = face({48, 48});
    EXPECT_FALSE(square->isIdle());
    EXPECT_TRUE(square->hasArtwork());
    const QImage image = grab(*square, {48, 48});
    EXPECT_EQ(image.pixelColor(24, 24), QColor(Qt::red));
    // The artwork is centred, so it starts at (48 - 38.64) / 2 = 4.68 and pixel 2 lies to the left
    // of it.
    EXPECT_EQ(qAlpha(image.pixel(2, 24)), 0); // outside 38.64 points
    EXPECT_FALSE(square->nextButtonRect());

    // Losing the media and its artwork goes idle; the area grows back.
    service.setMedia(MediaInfo());
    EXPECT_TRUE(square->isIdle());
    EXPECT_FALSE(square->hasArtwork());
    EXPECT_DOUBLE_EQ(square->layout().artwork.width(), 48);
}

TEST_F(NowPlayingWidgetContentTest, without_artwork_it_shows_the_players_icon_or_the_note_glyph) {
    // The lookup's cache is static and outlives a test. It is emptied first so that no earlier
    // icon is found, and again at the end so that this test leaves none behind.
    MediaSourceLookup::clearCache();
    service.setMedia(playing(QStringLiteral("Song"), nullptr));
    auto square = face({48, 48});
    EXPECT_FALSE(square->hasArtwork());
    const QImage glyph = grab(*square, {48, 48});
    const int glyphPixels = paintedPixels(glyph, QRect(0, 0, 48, 48));
    // No app with the player's identifier runs here, so the note glyph is drawn: there is paint in
    // the middle 20 by 20 pixels and none near the corner.
    EXPECT_GT(paintedPixels(glyph, QRect(14, 14, 20, 20)), 10);
    EXPECT_EQ(qAlpha(glyph.pixel(3, 3)), 0);

    // A running player shows its dock icon at the area's size.
    desktop.addApp(
        {.pid = 200, .bundleIdentifier = QStringLiteral("org.example.other"), .name = QStringLiteral("Other")});
    MediaInfo media = playing(QStringLiteral("Song"), nullptr);
    media.appBundleIdentifier = QStringLiteral("org.example.other");
    // The identifier and process number match the app added above, which is what makes its icon
    // available.
    media.appPID = 200;
    service.setMedia(media);
    // An icon fills far more of the tile than the glyph, so 200 extra pixels tell the two apart
    // without comparing images.
    EXPECT_GT(paintedPixels(grab(*square, {48, 48}), QRect(0, 0, 48, 48)), glyphPixels + 200);
    MediaSourceLookup::clearCache();
}

TEST_F(NowPlayingWidgetContentTest, hovering_the_artwork_fades_in_play_or_pause_and_an_idle_tile_shows_nothing) {
    // One image object serves all the media values here, so between them only the playback rate
    // changes.
    const auto red = solid(Qt::red);
    service.setMedia(playing(QStringLiteral("Song"), red, 0));
    auto square = face({48, 48});
    const QImage plain = grab(*square, {48, 48});
    square->handleEvent(at(Type::enter, {24, 24}));
    // The symbol shows what a click would do, so paused media offers play and playing media offers
    // pause.
    EXPECT_EQ(square->hoverSymbol(), QStringLiteral("play.fill"));
    // The symbol is chosen on entering, but its fade starts at 0 and moves only with the clock.
    // The face ticks while the fade runs and stops at 1.
    EXPECT_DOUBLE_EQ(square->hoverProgress(), 0);
    EXPECT_TRUE(square->isTicking());
    desktop.advance(60ms);
    EXPECT_GT(square->hoverProgress(), 0.1);
    EXPECT_LT(square->hoverProgress(), 0.95);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(square->hoverProgress(), 1);
    EXPECT_FALSE(square->isTicking());
    const QImage hovered = grab(*square, {48, 48});
    EXPECT_NE(hovered, plain);
    // The symbol is drawn light over the red artwork.
    EXPECT_GT(hovered.pixelColor(24, 24).green(), 60);
    EXPECT_LT(plain.pixelColor(24, 24).green(), 10);

    // The rate changes with the pointer still over the tile, so the symbol has to follow without a
    // new enter event.
    service.setMedia(playing(QStringLiteral("Song"), red, 1));
    EXPECT_EQ(square->hoverSymbol(), QStringLiteral("pause.fill"));
    square->handleEvent(at(Type::leave, {60, 24}));
    EXPECT_FALSE(square->hoverSymbol());
    // The symbol's name is gone as soon as the pointer leaves, while the drawing still fades out
    // and needs time to reach 0.
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(square->hoverProgress(), 0);
    // Exact equality shows that the fade leaves no trace. The media now plays while the first
    // image was taken paused, which makes no difference to a square tile that is not hovered.
    EXPECT_EQ(grab(*square, {48, 48}), plain);

    service.setMedia(MediaInfo());
    square->handleEvent(at(Type::enter, {24, 24}));
    // The idle tile still keeps track of the pointer; it is only the symbol and its fade that are
    // held back.
    EXPECT_TRUE(square->isHovered());
    EXPECT_FALSE(square->hoverSymbol());
    EXPECT_DOUBLE_EQ(square->hoverProgress(), 0);
}

TEST_F(NowPlayingWidgetContentTest, a_new_artwork_crossfades_over_frames_of_the_clock_then_the_frames_stop) {
    service.setMedia(playing(QStringLiteral("Song"), solid(Qt::red)));
    auto wide = face({96, 48});
    EXPECT_EQ(grab(*wide).pixelColor(24, 24), QColor(Qt::red));
    // Attached after the first paint, so it counts only the repaints that the new artwork asks
    // for.
    QSignalSpy repaints(wide.get(), &BuiltInWidgetFace::repaintRequested);

    MediaInfo media = service.currentMedia();
    // Only the artwork is replaced in the copy, so title and rate cannot cause the repaints.
    media.artwork = solid(Qt::blue);
    service.setMedia(media);
    EXPECT_TRUE(wide->isTicking());
    // Halfway through, the pixel has to hold both red and blue, which neither image alone would
    // give.
    desktop.advance(150ms);
    const QColor middle = grab(*wide).pixelColor(24, 24);
    EXPECT_GT(middle.red(), 60);
    EXPECT_GT(middle.blue(), 60);
    EXPECT_GE(repaints.count(), 5); // one a frame
    // 450 ms after the change the fade is over and only the new artwork is left.
    desktop.advance(300ms);
    EXPECT_FALSE(wide->isTicking());
    EXPECT_EQ(grab(*wide).pixelColor(24, 24), QColor(Qt::blue));
    // A further second without a repaint shows that the face stops asking for frames once nothing
    // moves.
    const int settled = repaints.count();
    desktop.advance(1s);
    EXPECT_EQ(repaints.count(), settled);
}

TEST_F(NowPlayingWidgetContentTest, a_long_title_rests_then_scrolls_and_starts_over_with_a_new_title) {
    const auto red = solid(Qt::red);
    // The line is 39.36 points wide in this slot, far less than the title needs.
    service.setMedia(playing(QStringLiteral("A title far too long for the line it is given"), red));
    auto wide = face({96, 48});
    ASSERT_TRUE(wide->titleScrolls());
    EXPECT_FALSE(wide->isTicking()); // resting for two seconds
    // Copying from an image takes whole pixels, so the line is widened to the smallest whole-pixel
    // rectangle around it.
    const QRect line = wide->layout().title->toAlignedRect();
    const QImage resting = grab(*wide).copy(line);
    // 1.9 seconds is still within the rest of two. Another 1.1 brings it to three, a second into
    // the scroll, by which time the text has moved left by more than 10 points.
    desktop.advance(1900ms);
    EXPECT_DOUBLE_EQ(wide->titleOffset(), 0);
    desktop.advance(1100ms);
    EXPECT_TRUE(wide->isTicking());
    EXPECT_LT(wide->titleOffset(), -10);
    EXPECT_NE(grab(*wide).copy(line), resting);

    // A different title does not go on from the old offset: it stands at its start and rests
    // again.
    service.setMedia(playing(QStringLiteral("Another title too long for its line"), red));
    EXPECT_DOUBLE_EQ(wide->titleOffset(), 0);
    EXPECT_FALSE(wide->isTicking());

    // A title that fits has no rest to end, so five seconds pass without a frame.
    service.setMedia(playing(QStringLiteral("Hi"), red));
    EXPECT_FALSE(wide->titleScrolls());
    desktop.advance(5s);
    EXPECT_FALSE(wide->isTicking());
    EXPECT_DOUBLE_EQ(wide->titleOffset(), 0);
}

// A title too long for its line moves only while something plays: idle ("Not Playing" does not fit a double
// tile's line either way round) or paused, it stands at its start and the face asks for no frame and no wake-up.
struct StillTitleCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    std::optional<double> playbackRate; // none: nothing plays
};

// gtest finds this by argument-dependent lookup and prints the case's name on a failure instead of
// its raw bytes.
void PrintTo(const StillTitleCase& c, std::ostream* os) {
    *os << c.name;
}

// The base is already a test fixture, so the parameter comes in through WithParamInterface rather
// than TestWithParam, which would bring in a second Test base.
class NowPlayingStillTitleTest : public NowPlayingWidgetContentTest,
                                 public testing::WithParamInterface<StillTitleCase> {};

TEST_P(NowPlayingStillTitleTest, a_title_too_long_for_its_line_stands_still_while_nothing_plays) {
    const StillTitleCase& c = GetParam();
    // With no rate the service is left as it is, so the face is idle and shows "Not Playing".
    if (c.playbackRate)
        service.setMedia(
            playing(QStringLiteral("A title far too long for the line it is given"), solid(Qt::red), *c.playbackRate));
    auto wide = face(c.size, c.isVertical);
    const QImage first = grab(*wide, c.size);
    ASSERT_TRUE(wide->layout().title);
    // The two checks belong together: the title is too long, but its length alone does not set it
    // scrolling.
    EXPECT_FALSE(wide->titleFits());
    EXPECT_FALSE(wide->titleScrolls());
    EXPECT_GT(paintedPixels(first, wide->layout().title->toAlignedRect()), 10) << "the title is drawn";
    QSignalSpy repaints(wide.get(), &BuiltInWidgetFace::repaintRequested);
    // Ten seconds is well past the two-second rest, so a scroll that had been scheduled would show
    // up as a tick, a repaint or a changed image.
    desktop.advance(10s);
    EXPECT_FALSE(wide->isTicking());
    EXPECT_EQ(repaints.count(), 0);
    EXPECT_DOUBLE_EQ(wide->titleOffset(), 0);
    EXPECT_EQ(grab(*wide, c.size), first);
}

INSTANTIATE_TEST_SUITE_P(Tiles, NowPlayingStillTitleTest,
                         testing::Values(StillTitleCase{"idleHorizontal", {96, 48}, false, std::nullopt},
                                         StillTitleCase{"idleVertical", {48, 100}, true, std::nullopt},
                                         StillTitleCase{"paused", {96, 48}, false, 0.0}),
                         [](const testing::TestParamInfo<StillTitleCase>& info) {
                             // The name becomes part of the test's name, so gtest needs it to be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(NowPlayingWidgetContentTest, a_long_title_paused_stands_still_and_played_again_rests_then_scrolls) {
    const auto red = solid(Qt::red);
    const QString title = QStringLiteral("A title far too long for the line it is given");
    service.setMedia(playing(title, red));
    auto wide = face({96, 48});
    // Two seconds of rest and one of scrolling, so the title is moving when the pause comes.
    desktop.advance(3s);
    ASSERT_TRUE(wide->isTicking());
    // The same title with a rate of 0: pausing puts it back at its start instead of freezing it
    // where it was.
    service.setMedia(playing(title, red, 0));
    EXPECT_FALSE(wide->isTicking());
    EXPECT_DOUBLE_EQ(wide->titleOffset(), 0);
    desktop.advance(5s);
    EXPECT_FALSE(wide->isTicking());

    // Playing again does not resume the old scroll. The full rest comes first, so the offset is
    // still 0 after 1.9 seconds and past -10 only after three.
    service.setMedia(playing(title, red, 1));
    EXPECT_FALSE(wide->isTicking()); // its rest first
    desktop.advance(1900ms);
    EXPECT_DOUBLE_EQ(wide->titleOffset(), 0);
    desktop.advance(1100ms);
    EXPECT_TRUE(wide->isTicking());
    EXPECT_LT(wide->titleOffset(), -10);
}

TEST_F(NowPlayingWidgetContentTest, the_skip_buttons_send_one_command_each_and_flip_their_triggers) {
    service.setMedia(playing(QStringLiteral("Song"), solid(Qt::red)));
    for (const bool isVertical : {false, true}) {
        SCOPED_TRACE(isVertical);
        // Both rounds share the fixture's service, so the commands of the first have to go before
        // the second is counted.
        service.commands.clear();
        auto wide = face(isVertical ? QSizeF(48, 100) : QSizeF(96, 48), isVertical);
        grab(*wide, isVertical ? QSizeF(48, 100) : QSizeF(96, 48));
        ASSERT_TRUE(wide->previousButtonRect() && wide->nextButtonRect());
        const QPointF previous = wide->previousButtonRect()->center();
        const QPointF next = wide->nextButtonRect()->center();
        // Previous comes before next along the tile's long side, which is x in a horizontal tile
        // and y in a vertical one.
        EXPECT_LT(isVertical ? previous.y() : previous.x(), isVertical ? next.y() : next.x());
        // Next is clicked first, which is why nextTrack leads in the expected commands. The list
        // copies the rectangles, so the clicks cannot shift them.
        for (const auto& rect : {*wide->nextButtonRect(), *wide->previousButtonRect()}) {
            EXPECT_TRUE(wide->handleEvent(at(Type::press, rect.center())));
            wide->handleEvent(at(Type::release, rect.center()));
        }
        EXPECT_EQ(service.commands, (QStringList{QStringLiteral("nextTrack"), QStringLiteral("previousTrack")}));
        // The face is new in each round and its triggers start as false, so one click leaves each
        // of them true.
        EXPECT_TRUE(wide->nextTrackTrigger());
        EXPECT_TRUE(wide->previousTrackTrigger());
        EXPECT_TRUE(wide->nextButton().isAnimating());
        // Outside the buttons the tile's own tap applies.
        EXPECT_FALSE(wide->handleEvent(at(Type::press, {2, 2})));
    }
}

// The tile's own scroll handling turns the volume over a lone now-playing widget; the face has no part in it.
TEST_F(NowPlayingWidgetContentTest, a_wheel_over_a_lone_now_playing_stack_steps_the_output_volume) {
    // The tile is not handed a controller, so it reaches this one through the shared pointer. The
    // pointer is cleared at the end, as the controller dies with the fixture.
    VolumeController::setShared(volume.get());
    DockScrollRouter router(desktop.platform().clock());
    WidgetStackView::Inputs in = loneStack();
    in.scrollRouter = &router;
    {
        // The inner block ends the tile's life while the router and the shared controller are
        // still there.
        WidgetStackView tile(std::move(in));
        // Hovering is what puts the tile's handler into the router; the handler is then called
        // directly, as a scroll over the tile would do.
        tile.beginHoverScroll();
        ASSERT_TRUE(router.overlayHandler());
        ScrollInput wheel;
        wheel.device = ScrollInput::Device::wheel;
        wheel.delta = 1;
        router.overlayHandler()(wheel);
        // One step of the wheel adds 0.03 to the 0.5 set by the fixture.
        EXPECT_NEAR(volume->volume(), 0.53, 1e-4);
        EXPECT_TRUE(volume->isScrollActive());
        tile.endHoverScroll();
        EXPECT_FALSE(volume->isScrollActive()) << "leaving the tile hides the volume display";
    }
    VolumeController::setShared(nullptr);
}

TEST_F(NowPlayingWidgetContentTest, the_stack_places_the_face_with_the_instances_settings_when_it_has_the_service) {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("nowPlaying"));
    NowPlayingSettings chosen;
    chosen.idleSymbol = QStringLiteral("radio");
    instance.builtInSettings = BuiltInWidgetSettings(chosen);
    WidgetStackLegacyTiles::Services services;
    const WidgetStackLegacyTiles::Face slot{
        QStringLiteral("nowPlaying"), instance, {48, 48}, false, QStringLiteral("stack-face")};
    // With neither a media service nor a platform there is nothing to build a face from, so the
    // slot gets an empty node that can be told by the end of its identifier.
    EXPECT_TRUE(WidgetStackLegacyTiles::content(slot, services)->identifier().endsWith(QStringLiteral("-clear")));

    services.mediaService = &service;
    services.platform = &desktop.platform();
    std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(slot, services);
    auto* faceNode = dynamic_cast<WidgetStackFaceNode*>(node.get());
    // Fatal, as the next line dereferences the node.
    ASSERT_NE(faceNode, nullptr);
    auto* content = qobject_cast<NowPlayingWidgetContent*>(&faceNode->face());
    ASSERT_NE(content, nullptr);
    // No media is set, so the face is idle and shows the symbol, which proves that the instance's
    // own settings reached it.
    EXPECT_EQ(content->idleSymbolName(), QStringLiteral("radio"));
}

TEST_F(NowPlayingWidgetContentTest, a_lone_now_playing_stack_draws_the_face_from_its_cached_image) {
    service.setMedia(playing(QStringLiteral("Song"), solid(Qt::red)));
    WidgetStackView::Inputs in = loneStack();
    WidgetStackView view(std::move(in));
    // Keeps the view's size but puts it at the origin, so its frame matches the image that
    // render() paints into.
    view.setFrame({QPointF(0, 0), view.frame().size()});
    ASSERT_NE(view.nowPlayingFace(), nullptr);
    ASSERT_NE(view.faceNode(), nullptr);

    const auto render = [&view] {
        QImage image(view.frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.paintTree(painter);
        return image;
    };
    const QImage first = render();
    render();
    // Two paints of the tree, one rendering of the face: the second paint used the cached image.
    EXPECT_EQ(view.faceNode()->faceRenderCount(), 1u);
    const QPointF centre = view.frame().center();
    EXPECT_EQ(first.pixelColor(centre.toPoint()), QColor(Qt::red));

    // New media makes the cached image out of date, so the next paint renders the face exactly
    // once more.
    service.setMedia(playing(QStringLiteral("Other"), solid(Qt::red), 0));
    render();
    EXPECT_EQ(view.faceNode()->faceRenderCount(), 2u);
}

} // namespace
} // namespace quayline
