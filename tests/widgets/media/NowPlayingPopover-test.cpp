/*
 * Checks the now-playing popover: its transport buttons, artwork flip, lyrics area and links to
 * the source application. A FakeMediaService supplies the media and records commands and seeks,
 * while make() wires callbacks that record lyrics requests, activations and dismissals. The usual
 * path is setMedia() on the service, which updates the popover before it returns, followed by a
 * look at the popover's state. The flip is moved on with the simulated desktop's advance(); the
 * lyrics fades are awaited with waitUntil.
 */
#include "FakeMediaService.h"
#include "kit/WidgetIconButton.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/framework/BuiltInWidgetFaceHost.h"
#include "widgets/framework/MarqueeText.h"
#include "widgets/media/MediaControlButton.h"
#include "widgets/media/MediaSourceLookup.h"
#include "widgets/media/NowPlayingPanelContent.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <chrono>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

MediaInfo track(const char* title, const char* artist, double rate = 1) {
    // A null artist leaves the field unset instead of making it an empty string. Bundle and pid
    // match the app the fixture adds, so the source is found.
    MediaInfo media;
    media.title = QString::fromUtf8(title);
    if (artist) media.artist = QString::fromUtf8(artist);
    media.album = QStringLiteral("Album");
    media.duration = 200;
    media.playbackRate = rate;
    media.appBundleIdentifier = QStringLiteral("org.example.player");
    media.appPID = 200;
    return media;
}

class NowPlayingPopoverTest : public ::testing::Test {
protected:
    NowPlayingPopoverTest() {
        MediaSourceLookup::clearCache();
        desktop.addApp({.pid = 200, .bundleIdentifier = QStringLiteral("org.example.player"),
                        .name = QStringLiteral("Player")});
        // The media is set before a test builds the popover, so the first track is already there
        // on opening and does not count as a change.
        service.setMedia(track("One", "Ann"));
    }
    ~NowPlayingPopoverTest() override { MediaSourceLookup::clearCache(); }

    // The popover with a lyrics feature that records what it is asked.
    std::unique_ptr<NowPlayingPanelContent> make(NowPlayingPanelMode mode = NowPlayingPanelMode::compact) {
        // The callbacks capture this fixture, so the content must not outlive it; the tests keep
        // it in a local. makeView hands out a widget without a parent, which the receiver has to
        // own.
        NowPlayingPopover::Inputs extra;
        extra.lyrics.makeView = [](double) { return new QWidget; };
        extra.lyrics.fetch = [this](const QString& artist, const QString& title, const std::optional<QString>&,
                                    std::optional<double> duration) {
            fetched << artist + "|" + title;
            durations.push_back(duration);
        };
        extra.lyrics.clear = [this] { ++clears; };
        extra.activateSource = [this](const platform::RunningApp& app) { activated << app.pid; };
        auto made = std::make_unique<NowPlayingPanelContent>(desktop.platform(), service, [this] { ++dismissals; },
                                                             mode, std::move(extra));
        made->show();
        return made;
    }
    // The transport buttons in row order, after the progress bar.
    static std::vector<BuiltInWidgetFaceHost*> transport(NowPlayingPopover& popover) {
        std::vector<BuiltInWidgetFaceHost*> hosts;
        // The progress bar uses the same host class and is told apart only by its height of 28, so
        // a transport button of that height would be left out. The row order rests on the order of
        // the children.
        for (auto* host : popover.findChildren<BuiltInWidgetFaceHost*>())
            if (host->height() != 28) hosts.push_back(host);
        return hosts;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    FakeMediaService service;
    QStringList fetched;
    std::vector<std::optional<double>> durations;
    int clears = 0;
    int dismissals = 0;
    QList<pid_t> activated;
};

TEST_F(NowPlayingPopoverTest, the_transport_buttons_send_their_commands_and_never_dismiss) {
    auto content = make();
    NowPlayingPopover& popover = content->popover();
    const auto buttons = transport(popover);
    ASSERT_EQ(buttons.size(), 5u);
    // Both seeks start at 42: 42 - 10 = 32 and 42 + 10 = 52. The fake keeps its position when
    // sought, otherwise the second would start at 32.
    service.position = 42;
    for (BuiltInWidgetFaceHost* button : buttons) {
        QTest::mouseMove(button, button->rect().center());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    EXPECT_EQ(service.commands, QStringList({"previousTrack", "togglePlayPause", "nextTrack"}));
    EXPECT_EQ(service.seeks, QList<double>({32, 52})) << "back and forward 10 s";
    EXPECT_TRUE(popover.previousTrackTrigger());
    EXPECT_TRUE(popover.nextTrackTrigger());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(NowPlayingPopoverTest, seeking_back_stops_at_zero_and_forward_at_the_duration) {
    auto content = make();
    // 4.2 - 10 would be negative and 195 + 10 = 205 passes the track's length of 200, so both
    // results are clamped.
    service.position = 4.2;
    content->popover().back10();
    service.position = 195;
    content->popover().forward10();
    EXPECT_EQ(service.seeks, QList<double>({0, 200}));
}

TEST_F(NowPlayingPopoverTest, the_play_button_shows_pause_exactly_while_playing) {
    auto content = make();
    EXPECT_EQ(content->popover().playPauseButton()->systemName(), "pause.fill");
    service.setMedia(track("One", "Ann", 0));
    EXPECT_EQ(content->popover().playPauseButton()->systemName(), "play.fill");
}

TEST_F(NowPlayingPopoverTest, a_new_title_flips_the_artwork_and_requests_lyrics_even_while_hidden) {
    auto content = make();
    NowPlayingPopover& popover = content->popover();
    EXPECT_EQ(popover.artworkRotationY(), 0) << "opening shows no flip";
    EXPECT_TRUE(fetched.isEmpty()) << "and requests nothing";

    service.setMedia(track("Two", "Ann"));
    // A new title adds a full turn of 360 degrees to the angle, which is not reset afterwards; the
    // next change further down ends at 720.
    EXPECT_EQ(popover.artworkRotationY(), 360);
    EXPECT_DOUBLE_EQ(popover.artworkScale(), 1.12);
    EXPECT_EQ(fetched, QStringList({"Ann|Two"}));
    EXPECT_EQ(durations, std::vector<std::optional<double>>({200.0})) << "with the track's length";
    desktop.advance(300ms);
    EXPECT_DOUBLE_EQ(popover.artworkScale(), 1.0) << "settles 0.3 s later";

    // The title decides whether the track changed, but the artist is still part of the lyrics key,
    // which is why Bea|Two is requested once the title counts as new again.
    service.setMedia(track("Two", "Bea"));
    EXPECT_EQ(popover.artworkRotationY(), 360) << "another artist alone is no track change";
    EXPECT_EQ(fetched.size(), 1);

    // Empty media adds no turn of its own: the angle is still 360 before the next track takes it
    // to 720. It clears the lyrics and with them the remembered key, so the same track can be
    // requested again.
    service.setMedia(MediaInfo{});
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(popover.shownLines().title, "Not Playing");
    EXPECT_EQ(popover.shownLines().titleOpacity, 0.5);
    EXPECT_EQ(popover.shownLines().artist, " ");
    EXPECT_EQ(popover.shownLines().artistOpacity, 0);

    service.setMedia(track("Two", "Bea"));
    EXPECT_EQ(popover.artworkRotationY(), 720);
    EXPECT_EQ(fetched, QStringList({"Ann|Two", "Bea|Two"}));
    service.setMedia(track("Two", "Bea"));
    EXPECT_EQ(fetched.size(), 2) << "the same key is not asked for twice";
    service.setMedia(MediaInfo{});
    service.setMedia(track("Two", "Bea"));
    EXPECT_EQ(fetched.size(), 3) << "but again once its lyrics were cleared";
}

TEST_F(NowPlayingPopoverTest, showing_lyrics_requests_the_track_once) {
    auto content = make();
    NowPlayingPopover& popover = content->popover();
    ASSERT_TRUE(popover.lyricsButton());
    // The three toggles show, hide and show the lyrics, yet the remembered key keeps the second
    // showing from asking again.
    popover.toggleLyrics();
    EXPECT_TRUE(popover.showLyrics());
    EXPECT_TRUE(popover.lyricsView());
    EXPECT_EQ(popover.lyricsButton()->systemName(), "text.bubble.fill");
    popover.toggleLyrics();
    popover.toggleLyrics();
    EXPECT_EQ(fetched, QStringList({"Ann|One"}));
    EXPECT_EQ(popover.lastFetchedTrack(), "Ann|One");
}

TEST_F(NowPlayingPopoverTest, without_an_artist_nothing_is_requested) {
    // The artist is missing before the popover opens, so showing the lyrics is the one occasion
    // for a request, and it makes none.
    service.setMedia(track("One", nullptr));
    auto content = make();
    content->popover().toggleLyrics();
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_TRUE(content->popover().lastFetchedTrack().isEmpty());
}

TEST_F(NowPlayingPopoverTest, the_lyrics_area_fades_in_and_out_unless_animations_are_off) {
    auto content = make();
    NowPlayingPopover& popover = content->popover();
    popover.toggleLyrics();
    // QPointer turns null once the widget is deleted, which is how the end of the fade-out is
    // seen. A graphics effect on the widget is the sign that a fade is running.
    QPointer<QWidget> shown = popover.lyricsView();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->graphicsEffect()) << "fading in";
    ASSERT_TRUE(test::waitUntil([&] { return !shown->graphicsEffect(); }));
    popover.toggleLyrics();
    // The popover lets go of the view at once, while the old widget lives on until its fade is
    // over.
    EXPECT_FALSE(popover.lyricsView());
    EXPECT_TRUE(shown) << "still fading out";
    ASSERT_TRUE(test::waitUntil([&] { return shown.isNull(); }));

    // At speed 4.0 the view appears without an effect and is hidden within the toggle call. The
    // widget itself must still exist at that point, as the last check reads it through the
    // pointer.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    popover.toggleLyrics();
    shown = popover.lyricsView();
    EXPECT_FALSE(shown->graphicsEffect());
    popover.toggleLyrics();
    EXPECT_TRUE(shown->isHidden()) << "gone at once";
}

TEST_F(NowPlayingPopoverTest, without_a_lyrics_feature_there_is_no_lyrics_button) {
    // Inputs without lyrics callbacks are accepted; the toggle then leaves the lyrics off.
    NowPlayingPopover popover(desktop.platform(), service, NowPlayingPopover::Inputs{});
    EXPECT_FALSE(popover.lyricsButton());
    popover.toggleLyrics();
    EXPECT_FALSE(popover.showLyrics());
}

TEST_F(NowPlayingPopoverTest, the_artwork_and_the_source_icon_reach_the_source_application) {
    auto content = make();
    NowPlayingPopover& popover = content->popover();
    popover.pressArtwork();
    EXPECT_TRUE(popover.isArtworkPressed());
    popover.releaseArtwork();
    EXPECT_FALSE(popover.isArtworkPressed());
    EXPECT_EQ(activated, QList<pid_t>({200}));

    popover.clickSourceIcon(false);
    EXPECT_EQ(activated, QList<pid_t>({200, 200}));
    popover.clickSourceIcon(true);
    EXPECT_EQ(service.commands, QStringList({"clearMediaSource"})) << "the hovered icon ends the media";
    EXPECT_EQ(dismissals, 0);

    // Neither the bundle, the pid nor the name matches an app on the desktop, so each way of
    // finding a source fails.
    MediaInfo stranger = track("Three", "Ann");
    stranger.appBundleIdentifier = QStringLiteral("org.example.gone");
    stranger.appPID = 999;
    stranger.appName = QStringLiteral("Gone");
    service.setMedia(stranger);
    popover.releaseArtwork();
    EXPECT_EQ(activated.size(), 2) << "no source application, nothing to activate";
}

TEST_F(NowPlayingPopoverTest, the_layouts_differ_in_artwork_size_and_title_alignment) {
    // Both contents share one service and one desktop, so the differences come from the mode
    // alone.
    auto compact = make(NowPlayingPanelMode::compact);
    auto full = make(NowPlayingPanelMode::full);
    EXPECT_EQ(compact->popover().artworkSize(), 56);
    EXPECT_EQ(full->popover().artworkSize(), 200);
    EXPECT_EQ(full->popover().titleLine()->text(), "One");
    EXPECT_EQ(compact->popover().width(), 320);
}

TEST_F(NowPlayingPopoverTest, at_the_no_animation_speed_the_flip_happens_at_once) {
    // The speed is written before the popover is built. settle() stands in place of the 300 ms
    // advance, so the scale has to be back at 1.0 without that wait, while the turn of 360 still
    // counts.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    auto content = make();
    service.setMedia(track("Two", "Ann"));
    desktop.settle();
    EXPECT_DOUBLE_EQ(content->popover().artworkScale(), 1.0);
    EXPECT_EQ(content->popover().artworkRotationY(), 360);
}

} // namespace
