/*
 * Runs the media service on real time against a test MPRIS player, with both ends connected to a
 * private session bus. The fixture builds the platform from X11 parts, activates the service and
 * only then brings up the player, so the service learns of it over the bus. The tests check the
 * shown fields, a seek and the player's exit. Bus traffic arrives whenever the event loop delivers
 * it, so later states are awaited with waitUntil.
 */
#include "widgets/media/MediaRemoteService.h"

#include "platform/Platform.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "platform/x11/X11MediaPlayers.h"
#include "support/MprisTestPlayer.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using test::MprisTestPlayer;
using test::waitUntil;

// The service on real time over the session's MPRIS players, on a private bus.
class MediaServiceOverMpris : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a bus the test is skipped before anything is built. GoogleTest still calls
        // TearDown() then, which has to cope with null pointers and connection names that were
        // never opened.
        if (!bus.isRunning()) GTEST_SKIP() << "no private bus: " << qPrintable(bus.errorMessage());
        platform::Platform::Facilities facilities;
        facilities.clock = std::make_unique<platform::x11::SystemClock>();
        facilities.scheduler = std::make_unique<platform::x11::TimerScheduler>();
        // The clock has to exist by now, because the players are built on a reference to it.
        // Moving facilities into the platform later moves the pointer, not the clock, so the
        // reference stays valid.
        facilities.mediaPlayers = std::make_unique<platform::x11::X11MediaPlayers>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("media-service-listener")), *facilities.clock);
        platform = std::make_unique<platform::Platform>(
            platform::Backend::x11,
            platform::FileLocations(
                {root.filePath("config"), root.filePath("data"), root.filePath("run"), root.path()}),
            std::move(facilities));
        service = std::make_unique<MediaRemoteService>(*platform);
        service->activate();
        // MPRIS counts in microseconds: Position 12'000'000 is 12 s and mpris:length 300'000'000
        // is 300 s. The player has its own named connection so that it is a separate peer from the
        // listener.
        player = std::make_unique<MprisTestPlayer>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("media-service-player")),
            QStringLiteral("test"),
            QVariantMap{{QStringLiteral("Identity"), QStringLiteral("Test Player")},
                        {QStringLiteral("DesktopEntry"), QStringLiteral("org.example.TestPlayer")}},
            QVariantMap{{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                        {QStringLiteral("Rate"), 1.0},
                        {QStringLiteral("Position"), qlonglong(12'000'000)},
                        {QStringLiteral("Metadata"),
                         QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Song")},
                                     {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Ann")}},
                                     {QStringLiteral("mpris:length"), qlonglong(300'000'000)},
                                     {QStringLiteral("mpris:trackid"),
                                      QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/example/track/1")))}}}});
        ASSERT_TRUE(player->isRegistered());
        ASSERT_TRUE(waitUntil([&] { return service->currentMedia().appPID.has_value(); }));
    }
    void TearDown() override {
        // The service goes first since it was built on the platform, and the connections are
        // closed last, once the objects using them are gone.
        service.reset();
        player.reset();
        platform.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("media-service-player"));
        QDBusConnection::disconnectFromBus(QStringLiteral("media-service-listener"));
    }

    test::PrivateSessionBus bus;
    test::TemporarySettingsStore settings;
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<MediaRemoteService> service;
    std::unique_ptr<MprisTestPlayer> player;
};

TEST_F(MediaServiceOverMpris, shows_the_players_item_and_seeks_it_through_the_debounce) {
    const MediaInfo shown = service->currentMedia();
    EXPECT_EQ(shown.title, QStringLiteral("Song"));
    EXPECT_EQ(shown.artist, QStringLiteral("Ann"));
    EXPECT_EQ(shown.appName, QStringLiteral("Test Player"));
    EXPECT_EQ(shown.appBundleIdentifier, QStringLiteral("org.example.TestPlayer"));
    EXPECT_EQ(shown.duration, 300);
    EXPECT_EQ(shown.playbackRate, 1);
    EXPECT_GE(service->estimatedElapsedTime(), 12);

    service->seek(100);
    ASSERT_TRUE(waitUntil(
        [&] { return player->calls().contains(QStringLiteral("SetPosition /org/example/track/1 100000000")); }));
    // The player has not moved yet and says so; within the debounce the seek's target holds.
    player->setPlayer({{QStringLiteral("Rate"), 1.0001}});
    // The rate 1.0001 serves as a marker: once it shows up, a report sent after the seek has been
    // taken in, so the next two checks see the state after that report.
    ASSERT_TRUE(waitUntil([&] { return service->currentMedia().playbackRate == 1.0001; }));
    EXPECT_GE(service->estimatedElapsedTime(), 100);
    EXPECT_LT(service->currentMedia().elapsedTime, 13) << "the record keeps its position from before the seek";
}

TEST_F(MediaServiceOverMpris, a_player_that_exits_is_cleared_after_the_debounce) {
    QElapsedTimer sinceEmpty;
    // The stopwatch starts when the platform reports no player, so the time the bus takes to
    // notice the exit is not counted.
    QObject::connect(&platform->mediaPlayers(), &platform::MediaPlayers::nowPlayingChanged, [&](const auto& report) {
        if (!report) sinceEmpty.start();
    });
    player.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("media-service-player"));
    ASSERT_TRUE(waitUntil([&] { return sinceEmpty.isValid(); }));
    EXPECT_TRUE(service->hasMedia()) << "kept through the debounce";
    ASSERT_TRUE(waitUntil([&] { return !service->hasMedia(); }));
    // The elapsed time is read after the media has gone, so slow polling can only raise it; a
    // value under 1200 ms means the media was cleared too early.
    EXPECT_GE(sinceEmpty.elapsed(), 1200);
    EXPECT_EQ(service->estimatedElapsedTime(), 0);
}

} // namespace
} // namespace quayline
