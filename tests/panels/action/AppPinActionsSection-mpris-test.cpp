// The "Focus Media" row of an app's pin actions against a real MPRIS player on a private session bus: offered only
// while the app's player can play or pause and a now-playing service is there; picking it toggles the player
// twice and closes the panel.

#include "panels/action/AppPinActionsSection.h"

#include "kit/DrawerActionRow.h"
#include "platform/Platform.h"
#include "platform/sim/SimPlatform.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "platform/x11/X11MediaPlayers.h"
#include "support/MprisTestPlayer.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Runs the pin actions section on a simulated desktop whose clock, scheduler and media players are
// real ones, so the row depends on what a test player publishes over a private bus. The identifier
// here ties the parts together: it is the player's DesktopEntry, the base name of the installed
// desktop file and the app's bundle identifier. A test starts the player, waits until the platform
// has seen its abilities, and only then builds a section.
const QString player = QStringLiteral("org.example.player");

// Nothing of it is called: the row asks only that a service is there.
class IdleMediaService : public MediaServiceProtocol {
public:
    void activate() override {}
    bool isActive() const override { return true; }
    MediaInfo currentMedia() const override { return {}; }
    double estimatedElapsedTime() const override { return 0; }
    void seek(double) override {}
    void skip(double) override {}
    void togglePlayPause() override {}
    void nextTrack() override {}
    void previousTrack() override {}
    void clearMediaSource() override {}
};

class FocusMediaRow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves `platform` null and the test body does not run, but TearDown still does;
        // resetting the empty pointers there does nothing.
        if (!bus.isRunning()) GTEST_SKIP() << "no private bus: " << qPrintable(bus.errorMessage());
        platform::FileLocations locations(
            {root.filePath("config"), root.filePath("data"), root.filePath("run"), root.path()});
        // The simulated desktop, but real time and the session's real media players.
        platform::Platform::Facilities facilities = platform::sim::createFacilities(locations);
        facilities.clock = std::make_unique<platform::x11::SystemClock>();
        facilities.scheduler = std::make_unique<platform::x11::TimerScheduler>();
        // The clock has to be in place by now, as it is dereferenced here. Moving the facilities
        // into the platform afterwards moves only the owning pointer, so the clock keeps its
        // address.
        facilities.mediaPlayers = std::make_unique<platform::x11::X11MediaPlayers>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("focus-media-listener")), *facilities.clock);
        platform = std::make_unique<platform::Platform>(platform::Backend::sim, locations, std::move(facilities));
        platform->mediaPlayers().startListening();
        // Installed, so the app has an application URL and its group of rows.
        const QString folder = root.filePath("data/applications");
        QDir().mkpath(folder);
        QFile entry(folder + QStringLiteral("/org.example.player.desktop"));
        entry.open(QIODevice::WriteOnly);
        // The file is flushed and closed when `entry` goes out of scope at the end of SetUp,
        // before a test builds a section.
        entry.write("[Desktop Entry]\nType=Application\nName=Player\nExec=/usr/bin/true\n");
    }
    void TearDown() override {
        // The player and the platform go before the connections they use are closed. The names
        // must be released too: connectToBus returns the existing connection for a name still in
        // use, which would tie the next test to this test's bus.
        testPlayer.reset();
        platform.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("focus-media-player"));
        QDBusConnection::disconnectFromBus(QStringLiteral("focus-media-listener"));
    }

    // The player has a connection name of its own, apart from the listener's, so the platform
    // meets it as another client on the bus.
    void startPlayer(bool canPlay, bool canPause) {
        testPlayer = std::make_unique<test::MprisTestPlayer>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("focus-media-player")), QStringLiteral("test"),
            QVariantMap{{QStringLiteral("Identity"), QStringLiteral("Player")},
                        {QStringLiteral("DesktopEntry"), player}},
            QVariantMap{
                {QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")},
                {QStringLiteral("CanPlay"), canPlay},
                {QStringLiteral("CanPause"), canPause},
                {QStringLiteral("Rate"), 1.0},
                {QStringLiteral("Metadata"), QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Song")}}}});
        ASSERT_TRUE(testPlayer->isRegistered());
    }
    // A null `media` stands for a dock without a now-playing service. The state names the app but
    // marks it neither running nor pinned.
    AppPinActionsSection::Inputs inputs(MediaServiceProtocol* media) {
        DockAppState state;
        state.key = player;
        state.name = QStringLiteral("Player");
        state.bundleIdentifier = player;
        AppPinActionsSection::Inputs made;
        made.state = state;
        made.mediaService = media;
        made.onDismiss = [this] { ++dismissals; };
        return made;
    }
    static const QString& focusMedia() {
        static const QString title = QStringLiteral("Focus Media");
        return title;
    }

    // Declared first, so the bus is destroyed last, after everything that talks over it.
    test::PrivateSessionBus bus;
    test::TemporarySettingsStore settings;
    QTemporaryDir root;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<test::MprisTestPlayer> testPlayer;
    IdleMediaService media;
    int dismissals = 0;
};

TEST_F(FocusMediaRow, is_offered_for_a_player_that_can_play_and_toggles_it_twice) {
    startPlayer(true, true);
    // The player's properties arrive over the bus some time after it registers, so the section
    // waits for them.
    ASSERT_TRUE(test::waitUntil([&] { return platform->mediaPlayers().offersPlayPause(player); }));
    AppPinActionsSection section(*platform, inputs(&media));
    ASSERT_EQ(section.rowTitles().last(), focusMedia()) << section.rowTitles().join(", ").toStdString();
    auto* row = qobject_cast<DrawerActionRow*>(section.row(focusMedia()));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->iconName(), QStringLiteral("music.note"));

    row->trigger();
    EXPECT_EQ(dismissals, 1);
    // The panel is dismissed by the time the trigger returns, while the two calls reach the player
    // through the bus and have to be waited for.
    ASSERT_TRUE(test::waitUntil([&] { return testPlayer->calls().count(QStringLiteral("PlayPause")) == 2; }));
}

TEST_F(FocusMediaRow, is_left_out_without_play_or_pause_or_without_a_now_playing_service) {
    startPlayer(true, false);
    // Seeing the player offered first gives the next wait its meaning: "not offered" also holds
    // before the player has been noticed at all.
    ASSERT_TRUE(test::waitUntil([&] { return platform->mediaPlayers().offersPlayPause(player); }));
    testPlayer->setPlayer({{QStringLiteral("CanPlay"), false}});
    ASSERT_TRUE(test::waitUntil([&] { return !platform->mediaPlayers().offersPlayPause(player); }));
    {
        AppPinActionsSection section(*platform, inputs(&media));
        EXPECT_FALSE(section.rowTitles().contains(focusMedia()));
        // Without this, an empty section would pass the check above for the wrong reason.
        EXPECT_FALSE(section.rowTitles().isEmpty()) << "the app's other rows still show";
    }
    // CanPlay was last set to false, so the row now rests on CanPause alone: either ability is
    // enough.
    testPlayer->setPlayer({{QStringLiteral("CanPause"), true}});
    ASSERT_TRUE(test::waitUntil([&] { return platform->mediaPlayers().offersPlayPause(player); }));
    // The player is on offer here, so a missing row can only come from the null service; the next
    // section differs in nothing but the service and shows it.
    AppPinActionsSection withoutService(*platform, inputs(nullptr));
    EXPECT_FALSE(withoutService.rowTitles().contains(focusMedia()));
    AppPinActionsSection withService(*platform, inputs(&media));
    EXPECT_TRUE(withService.rowTitles().contains(focusMedia()));
}

} // namespace
} // namespace quayline
