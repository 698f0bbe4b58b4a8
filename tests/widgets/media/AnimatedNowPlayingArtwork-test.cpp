/*
 * Drives the now-playing artwork with a fake media service and a simulated desktop whose time
 * moves when a test calls advance(). A test changes the service's media; the artwork then shows
 * the new image, fades it over the old one or waits for it, and a callback records in told what it
 * reports. The timed checks sit just before and after a deadline: 0.3 s for the fade, 0.35 s for
 * dropping the old image, 5 s for the wait. The fixture sets a track before it calls appear(), so
 * a test starts with an image on display and no fade.
 */
#include "FakeMediaService.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/AnimatedNowPlayingArtwork.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Image = AnimatedNowPlayingArtwork::Image;

// Each call makes a new object, so two red images have equal pixels and different pointers. Tests
// that compare with red or blue therefore check for the very same object.
Image solid(QColor colour) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return std::make_shared<const QImage>(image);
}

class AnimatedNowPlayingArtworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        service.setMedia(track(QStringLiteral("One"), red));
        artwork.appear();
    }

    static MediaInfo track(std::optional<QString> title, Image image, QString app = QStringLiteral("org.player")) {
        MediaInfo media;
        media.title = std::move(title);
        media.artist = QStringLiteral("Artist");
        media.appBundleIdentifier = std::move(app);
        media.artwork = std::move(image);
        return media;
    }

    // The colour at the centre of a 40-point square drawn over a green fallback.
    QColor centre() {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        artwork.paint(painter, QRectF(0, 0, 40, 40),
                      [](QPainter& p, const QRectF& area) { p.fillRect(area, Qt::green); });
        painter.end();
        return image.pixelColor(20, 20);
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    FakeMediaService service;
    std::vector<Image> told;
    Image red = solid(Qt::red);
    Image blue = solid(Qt::blue);
    Image white = solid(Qt::white);
    // Declared last because it is handed the service and the desktop's clock and scheduler, and
    // its callback writes to told. Members are built in order and destroyed in reverse, so these
    // exist for its whole life. The 0.3 is the length of the crossfade in seconds.
    AnimatedNowPlayingArtwork artwork{
        service, desktop.platform().clock(), desktop.platform().scheduler(),
        AnimatedNowPlayingArtwork::Inputs{std::nullopt, 6, false, 0.3,
                                          [this](const Image& image) { told.push_back(image); }}};
};

TEST_F(AnimatedNowPlayingArtworkTest, appearing_shows_the_artwork_at_once_and_tells_of_it) {
    EXPECT_EQ(artwork.displayedArtwork(), red);
    EXPECT_FALSE(artwork.previousArtwork());
    EXPECT_DOUBLE_EQ(artwork.incomingOpacity(), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), red);
    EXPECT_EQ(centre(), QColor(Qt::red));
}

TEST_F(AnimatedNowPlayingArtworkTest, a_new_image_crossfades_over_the_old_one_which_goes_after_the_slack) {
    MediaInfo media = service.currentMedia();
    media.artwork = blue;
    service.setMedia(media);
    EXPECT_EQ(artwork.displayedArtwork(), blue);
    EXPECT_EQ(artwork.previousArtwork(), red);
    // At the start of the fade the incoming image is fully transparent, so the centre is still red
    // although blue is already the displayed artwork.
    EXPECT_DOUBLE_EQ(artwork.incomingOpacity(), 0);
    EXPECT_EQ(centre(), QColor(Qt::red));
    // Counted after the first paint of the fade, so the images made for it are already included.
    const quint64 renders = artwork.layerRenders();

    desktop.advance(150ms);
    const QColor half = centre();
    EXPECT_GT(half.red(), 60);
    EXPECT_GT(half.blue(), 60);
    // At 310 ms the fade has ended and the old image is still held; the last step, to 360 ms,
    // passes its clean-up.
    desktop.advance(160ms);
    EXPECT_DOUBLE_EQ(artwork.incomingOpacity(), 1);
    EXPECT_EQ(artwork.previousArtwork(), red); // until 0.35 s
    EXPECT_EQ(centre(), QColor(Qt::blue));
    // The frames only compose the two rounded images made when the fade began.
    EXPECT_EQ(artwork.layerRenders(), renders);
    desktop.advance(50ms);
    EXPECT_FALSE(artwork.previousArtwork());
}

TEST_F(AnimatedNowPlayingArtworkTest, the_same_image_again_does_not_crossfade) {
    // A new source with the artwork on screen asks to show the very same image.
    service.setMedia(track(QStringLiteral("One"), red, QStringLiteral("org.other")));
    EXPECT_EQ(artwork.displayedArtwork(), red);
    EXPECT_FALSE(artwork.previousArtwork());
    EXPECT_DOUBLE_EQ(artwork.incomingOpacity(), 1);
}

TEST_F(AnimatedNowPlayingArtworkTest, an_equal_picture_in_a_new_image_is_no_artwork_change) {
    MediaInfo media = service.currentMedia();
    media.artwork = solid(Qt::red);
    service.setMedia(media);
    EXPECT_EQ(artwork.displayedArtwork(), red);
    EXPECT_FALSE(artwork.previousArtwork());

    // Nor does it end the wait of a new track for its own artwork.
    service.setMedia(track(QStringLiteral("Two"), red));
    // Track Two arrived with the picture of track One, which does not count as its own. This wait
    // must be under way before the equal copy is sent, or the checks below would show nothing.
    ASSERT_TRUE(artwork.isAwaitingArtwork());
    service.setMedia(track(QStringLiteral("Two"), solid(Qt::red)));
    EXPECT_TRUE(artwork.isAwaitingArtwork());
    EXPECT_FALSE(artwork.previousArtwork());
}

TEST_F(AnimatedNowPlayingArtworkTest, only_the_latest_crossfades_clean_up_clears_the_old_image) {
    MediaInfo media = service.currentMedia();
    media.artwork = blue;
    service.setMedia(media);
    // The first fade starts at 0 and its clean-up is due at 350 ms; the second starts at 200 ms
    // with its own due at 550 ms. At 400 ms blue must still be held, which shows that the first
    // clean-up was ignored, and at 600 ms it is gone.
    desktop.advance(200ms);
    media.artwork = white;
    service.setMedia(media);
    EXPECT_EQ(artwork.previousArtwork(), blue);
    EXPECT_EQ(artwork.crossfadeToken(), 2);
    desktop.advance(200ms); // the first clean-up has come and gone
    EXPECT_EQ(artwork.previousArtwork(), blue);
    desktop.advance(200ms);
    EXPECT_FALSE(artwork.previousArtwork());
    EXPECT_EQ(artwork.displayedArtwork(), white);
}

TEST_F(AnimatedNowPlayingArtworkTest, without_animations_the_new_image_shows_at_once_and_the_old_goes_on_time) {
    // With this speed the fade is skipped but the clean-up time is not shortened: red is still
    // held at 340 ms and gone at 360 ms.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    MediaInfo media = service.currentMedia();
    media.artwork = blue;
    service.setMedia(media);
    EXPECT_DOUBLE_EQ(artwork.incomingOpacity(), 1);
    EXPECT_FALSE(artwork.isCrossfading());
    EXPECT_EQ(centre(), QColor(Qt::blue));
    desktop.advance(340ms);
    EXPECT_EQ(artwork.previousArtwork(), red);
    desktop.advance(20ms);
    EXPECT_FALSE(artwork.previousArtwork());
}

TEST_F(AnimatedNowPlayingArtworkTest, a_new_track_keeps_the_old_artwork_for_five_seconds_then_shows_what_it_has) {
    service.setMedia(track(QStringLiteral("Two"), nullptr));
    EXPECT_TRUE(artwork.isAwaitingArtwork());
    EXPECT_EQ(artwork.displayedArtwork(), red);
    desktop.advance(4900ms);
    EXPECT_EQ(artwork.displayedArtwork(), red);
    // 5.1 s after the change the wait has run out. The track has no artwork of its own, so the
    // display becomes empty, the callback gets a null image and the fallback is painted.
    desktop.advance(200ms);
    EXPECT_FALSE(artwork.isAwaitingArtwork());
    EXPECT_FALSE(artwork.displayedArtwork());
    EXPECT_EQ(told.back(), nullptr);
    EXPECT_EQ(centre(), QColor(Qt::green));
}

TEST_F(AnimatedNowPlayingArtworkTest, the_artwork_of_a_new_track_ends_the_wait_and_crossfades_in) {
    service.setMedia(track(QStringLiteral("Two"), nullptr));
    desktop.advance(1s);
    // Same title, artist and app as a second before, so this is the awaited image and not another
    // new track.
    service.setMedia(track(QStringLiteral("Two"), blue));
    EXPECT_FALSE(artwork.isAwaitingArtwork());
    EXPECT_EQ(artwork.displayedArtwork(), blue);
    EXPECT_EQ(artwork.previousArtwork(), red);
}

TEST_F(AnimatedNowPlayingArtworkTest, the_first_waits_timer_ends_a_second_wait_early) {
    service.setMedia(track(QStringLiteral("Two"), nullptr));
    desktop.advance(3s);
    // A second change does not put off the first deadline: the wait of track Three, begun at 3 s,
    // is over at 5.1 s, after about 2 s.
    service.setMedia(track(QStringLiteral("Three"), nullptr));
    desktop.advance(1900ms);
    EXPECT_TRUE(artwork.isAwaitingArtwork());
    desktop.advance(200ms); // five seconds after the first change
    EXPECT_FALSE(artwork.isAwaitingArtwork());
    EXPECT_FALSE(artwork.displayedArtwork());
}

TEST_F(AnimatedNowPlayingArtworkTest, a_lost_artwork_stays_and_a_track_without_title_clears_it) {
    MediaInfo media = service.currentMedia();
    media.artwork = nullptr;
    service.setMedia(media);
    EXPECT_EQ(artwork.displayedArtwork(), red);

    // Without a title there is nothing to wait for: the image goes at once, with no five-second
    // hold.
    service.setMedia(track(std::nullopt, nullptr));
    EXPECT_FALSE(artwork.displayedArtwork());
    EXPECT_FALSE(artwork.isAwaitingArtwork());
    EXPECT_EQ(told.back(), nullptr);
}

TEST_F(AnimatedNowPlayingArtworkTest, the_track_key_joins_source_title_and_artist) {
    const QChar separator(0x1F);
    // Missing parts count as empty text but keep their separators, so no media at all gives two
    // separators in a row. The separator keeps neighbouring parts apart: title AB with artist C
    // differs from title A with artist BC.
    EXPECT_EQ(AnimatedNowPlayingArtwork::trackKey(std::nullopt), QString(2, separator));
    MediaInfo media;
    media.title = QStringLiteral("T");
    media.appName = QStringLiteral("Player");
    EXPECT_EQ(AnimatedNowPlayingArtwork::trackKey(media), QStringLiteral("Player") + separator + "T" + separator);
    // The bundle identifier takes the place of the app name once it is there; the name is a
    // fallback.
    media.appBundleIdentifier = QStringLiteral("org.player");
    media.artist = QStringLiteral("A");
    EXPECT_EQ(AnimatedNowPlayingArtwork::trackKey(media),
              QStringLiteral("org.player") + separator + "T" + separator + "A");
}

} // namespace
} // namespace quayline
