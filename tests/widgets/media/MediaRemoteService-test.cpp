/*
 * Runs a MediaRemoteService, and at the end a MediaFocus, against a simulated desktop whose
 * players and clock the tests control. Reports go in through the fixture's report(), which stamps
 * them with the simulated time and lets the desktop settle; the outcome is read from the shown
 * record, the position, the change signal, the commands sent to the players and the debug log.
 * Time moves by advance(), so debounce limits are checked to the millisecond without real waiting.
 * The mapping cases form a table in which an optional earlier report sets up what the service
 * already knows.
 */
#include "widgets/media/MediaRemoteService.h"

#include "core/DebugLogger.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimMediaPlayers.h"
#include "settings/store/ApplicationKeys.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/MediaFocus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::NowPlayingReport;
using Command = platform::sim::SimMediaPlayers::Command;

// A report as the bridge makes it now: the position is anchored at the present moment.
NowPlayingReport track(const QString& title, double position = 0, bool playing = true) {
    // The position's time is left for report() to stamp, since the clock belongs to the fixture's
    // desktop. The rate stays unset as well, so the service has to derive it from the playing
    // flag.
    NowPlayingReport report;
    report.title = title;
    report.playing = playing;
    report.position = position;
    return report;
}

std::shared_ptr<const QImage> image(QRgb colour) {
    // A new object on every call, even for the same colour, so comparing pointers tells a kept
    // image from an equal one.
    auto made = std::make_shared<QImage>(4, 4, QImage::Format_ARGB32);
    made->fill(colour);
    return made;
}

// The members are built in the order settings, desktop, service and destroyed in reverse, so the
// service goes before the desktop it runs on.
class MediaServiceWorld : public ::testing::Test {
protected:
    MediaServiceWorld() {
        // Debug mode is written before the logger starts, and the service is activated after it,
        // so that the log already holds the activation line the logging test expects first.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        service.activate();
    }
    // The logger was handed the desktop's file locations, scheduler and clock. This body runs
    // before the members are destroyed, so it lets go of them while they still exist.
    ~MediaServiceWorld() override { DebugLogger::uninstall(); }

    // An empty optional means that nothing is playing and is passed on as it is. A real report
    // gets the current simulated time, so its position counts from now; the table's reports are
    // built without a desktop and could not carry that time themselves.
    void report(std::optional<NowPlayingReport> next) {
        if (next) next->positionTime = desktop.platform().clock().monotonicSeconds();
        desktop.mediaPlayers().setNowPlaying(std::move(next));
        desktop.settle();
    }
    QStringList mediaLines() { return test::debugLogLines(desktop, QStringLiteral("[Media]")); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    MediaRemoteService service{desktop.platform()};
};

// `before`, when set, is reported first, so a case can show what the service carries over from one
// report to the next.
struct MappingCase {
    const char* name;
    std::optional<NowPlayingReport> before;
    NowPlayingReport report;
    MediaInfo expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const MappingCase& row, std::ostream* out) {
    *out << row.name;
}

// The world is already a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would add a second Test base.
class MediaServiceMapping : public MediaServiceWorld, public ::testing::WithParamInterface<MappingCase> {};

// Replaces all three fields: a nullopt erases what the report had instead of leaving it. Working
// on a copy, it can start from a shared report.
NowPlayingReport withApp(NowPlayingReport report, std::optional<QString> name, std::optional<QString> bundle,
                         std::optional<qint32> pid) {
    report.applicationName = std::move(name);
    report.bundleIdentifier = std::move(bundle);
    report.processIdentifier = pid;
    return report;
}

// Changes a copy inside an expression, which lets the table's rows and the tests state just the
// field that differs from track().
NowPlayingReport adjusted(NowPlayingReport report, std::function<void(NowPlayingReport&)> change) {
    change(report);
    return report;
}

// The earlier report of the cases about the app's identity: name, bundle and process are all
// known, so each one kept or dropped shows in the result.
const NowPlayingReport fromPlayer =
    withApp(track(QStringLiteral("A")), QStringLiteral("Player"), QStringLiteral("org.example.Player"), 42);

TEST_P(MediaServiceMapping, maps_the_report_to_the_shown_record) {
    if (GetParam().before) report(GetParam().before);
    report(GetParam().report);
    // Compares whole records, so a field that a case leaves out of `expected` must still have its
    // default. A paused case, for example, relies on the default rate of 0.
    EXPECT_EQ(service.currentMedia(), GetParam().expected);
    EXPECT_EQ(service.hasMedia(), GetParam().expected.title.has_value());
}

// The name decides what becomes of the app's identity. The same name, or none, keeps the known
// bundle and process; a different name drops both; a new bundle without a name replaces the bundle
// and process but keeps the name. A reported rate outranks the playing flag: 2 stays 2 even though
// the flag alone would give 1. Durations arrive in microseconds, so 215,500,000 becomes 215.5 s.
// The last argument turns the case names into test names, which GoogleTest limits to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaServiceMapping,
    ::testing::Values(
        MappingCase{"playing_flag_gives_rate_1", std::nullopt, track(QStringLiteral("A"), 12),
                    MediaInfo{.title = QStringLiteral("A"), .elapsedTime = 12, .playbackRate = 1}},
        MappingCase{"paused_without_rate_gives_0", std::nullopt, track(QStringLiteral("A"), 12, false),
                    MediaInfo{.title = QStringLiteral("A"), .elapsedTime = 12}},
        MappingCase{"missing_flag_counts_as_paused", std::nullopt,
                    adjusted(track(QStringLiteral("A")), [](auto& r) { r.playing.reset(); }),
                    MediaInfo{.title = QStringLiteral("A")}},
        MappingCase{"reported_rate_wins", std::nullopt,
                    adjusted(track(QStringLiteral("A")), [](auto& r) { r.playbackRate = 2; }),
                    MediaInfo{.title = QStringLiteral("A"), .playbackRate = 2}},
        MappingCase{"duration_in_microseconds", std::nullopt,
                    adjusted(track(QStringLiteral("A")), [](auto& r) { r.durationMicroseconds = 215'500'000; }),
                    MediaInfo{.title = QStringLiteral("A"), .duration = 215.5, .playbackRate = 1}},
        MappingCase{"same_name_keeps_bundle_and_pid", fromPlayer,
                    withApp(track(QStringLiteral("B")), QStringLiteral("Player"), std::nullopt, std::nullopt),
                    MediaInfo{.title = QStringLiteral("B"),
                              .appName = QStringLiteral("Player"),
                              .appBundleIdentifier = QStringLiteral("org.example.Player"),
                              .appPID = 42,
                              .playbackRate = 1}},
        MappingCase{"another_name_drops_bundle_and_pid", fromPlayer,
                    withApp(track(QStringLiteral("B")), QStringLiteral("Other"), std::nullopt, std::nullopt),
                    MediaInfo{.title = QStringLiteral("B"), .appName = QStringLiteral("Other"), .playbackRate = 1}},
        MappingCase{"no_name_keeps_name_bundle_and_pid", fromPlayer, track(QStringLiteral("B")),
                    MediaInfo{.title = QStringLiteral("B"),
                              .appName = QStringLiteral("Player"),
                              .appBundleIdentifier = QStringLiteral("org.example.Player"),
                              .appPID = 42,
                              .playbackRate = 1}},
        MappingCase{"no_name_takes_a_new_bundle", fromPlayer,
                    withApp(track(QStringLiteral("B")), std::nullopt, QStringLiteral("org.example.New"), 7),
                    MediaInfo{.title = QStringLiteral("B"),
                              .appName = QStringLiteral("Player"),
                              .appBundleIdentifier = QStringLiteral("org.example.New"),
                              .appPID = 7,
                              .playbackRate = 1}},
        MappingCase{"artist_without_title_has_no_media", std::nullopt,
                    adjusted(track(QStringLiteral("A")),
                             [](auto& r) {
                                 // Without a title hasMedia() is false, yet the record still takes
                                 // the artist and the rate.
                                 r.title.reset();
                                 r.artist = QStringLiteral("Someone");
                             }),
                    MediaInfo{.artist = QStringLiteral("Someone"), .playbackRate = 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaServiceWorld, an_empty_report_clears_the_shown_media_after_the_debounce_only) {
    report(track(QStringLiteral("A")));
    report(std::nullopt);
    desktop.advance(1100ms);
    EXPECT_TRUE(service.hasMedia()) << "kept for 1.2 s";
    report(track(QStringLiteral("A")));
    // 1.6 s after the empty report: had its clear still been pending, it would have struck at 1.2
    // s, 100 ms into this step.
    desktop.advance(500ms);
    EXPECT_TRUE(service.hasMedia()) << "a report within the debounce cancels the clear";

    // Later empty reports do not postpone it.
    report(std::nullopt);
    desktop.advance(1s);
    report(std::nullopt);
    // 1.199 s after the first empty report but 0.199 s after the second. The clear in the next
    // millisecond therefore counts from the first; counted from the second it would come a full
    // second later.
    desktop.advance(199ms);
    EXPECT_TRUE(service.hasMedia());
    // Attached just before the deadline, so the count covers the clear and none of the earlier
    // reports.
    QSignalSpy changes(&service, &MediaServiceProtocol::currentMediaChanged);
    desktop.advance(1ms);
    EXPECT_FALSE(service.hasMedia());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(service.currentMedia(), MediaInfo{});
    EXPECT_EQ(service.estimatedElapsedTime(), 0);
    EXPECT_EQ(mediaLines().filter(QStringLiteral("trackCleared")).size(), 1);
}

TEST_F(MediaServiceWorld, an_empty_report_while_nothing_shows_resets_the_position_at_once_without_a_line) {
    // A report without a title shows no media but still sets the position, which gives the empty
    // report something to reset.
    report(adjusted(track(QStringLiteral("A"), 5), [](auto& r) { r.title.reset(); }));
    EXPECT_EQ(service.elapsedTime(), 5);
    report(std::nullopt);
    EXPECT_EQ(service.elapsedTime(), 0);
    EXPECT_EQ(service.estimatedElapsedTime(), 0);
    EXPECT_TRUE(mediaLines().filter(QStringLiteral("trackCleared")).isEmpty());
}

TEST_F(MediaServiceWorld, reports_are_not_trusted_for_the_seek_debounce) {
    report(adjusted(track(QStringLiteral("A"), 12), [](auto& r) { r.durationMicroseconds = 100e6; }));
    desktop.advance(1s);
    // At rate 1 the estimate adds the time passed since the report: 12 + 1 = 13.
    EXPECT_DOUBLE_EQ(service.estimatedElapsedTime(), 13) << "the bridge's position moves on between reports";

    // The target is taken over locally at once and also sent to the player; until the player
    // catches up, its reports may still carry the old position.
    service.seek(30);
    EXPECT_EQ(desktop.mediaPlayers().sentCommands().back().command, Command::setElapsedTime);
    EXPECT_EQ(desktop.mediaPlayers().sentCommands().back().seconds, 30);
    desktop.advance(500ms);
    report(adjusted(track(QStringLiteral("A"), 12), [](auto& r) { r.durationMicroseconds = 100e6; }));
    // 30 plus the half second since the seek. Taking in the report would have put it back to 12.
    EXPECT_DOUBLE_EQ(service.estimatedElapsedTime(), 30.5) << "a stale report during the debounce is ignored";
    EXPECT_EQ(service.elapsedTime(), 30);

    // Two seconds after the seek reports count again, so the window in which they are ignored ends
    // somewhere between 0.5 and 2 s.
    desktop.advance(1500ms);
    report(adjusted(track(QStringLiteral("A"), 32), [](auto& r) { r.durationMicroseconds = 100e6; }));
    EXPECT_EQ(service.elapsedTime(), 32);
    EXPECT_DOUBLE_EQ(service.estimatedElapsedTime(), 32);

    // A skip stops at the duration.
    service.skip(100);
    EXPECT_EQ(service.elapsedTime(), 100);
}

TEST_F(MediaServiceWorld, a_seek_on_a_paused_item_holds_the_target) {
    report(track(QStringLiteral("A"), 12, false));
    service.seek(30);
    // A paused item has rate 0, so the second that passes adds nothing to the target.
    desktop.advance(1s);
    EXPECT_EQ(service.estimatedElapsedTime(), 30);
}

TEST_F(MediaServiceWorld, a_report_that_only_moves_the_position_leaves_the_record_alone) {
    report(track(QStringLiteral("A"), 10));
    QSignalSpy changes(&service, &MediaServiceProtocol::currentMediaChanged);
    desktop.advance(3s);
    report(track(QStringLiteral("A"), 13));
    EXPECT_EQ(changes.count(), 0);
    // The record keeps the position it was made with, while elapsedTime() follows the reports.
    // Code that wants the current position has to ask the service, not the record.
    EXPECT_EQ(service.currentMedia().elapsedTime, 10);
    EXPECT_EQ(service.elapsedTime(), 13);
}

TEST_F(MediaServiceWorld, an_unchanged_cover_keeps_its_image_object) {
    const auto first = image(qRgb(200, 0, 0));
    // The bytes travel beside the decoded image, and the service tells covers apart by them: equal
    // bytes count as the same cover even when the image object is new.
    auto withCover = [](NowPlayingReport r, std::shared_ptr<const QImage> cover, QByteArray data) {
        r.artwork = std::move(cover);
        r.artworkData = std::move(data);
        return r;
    };
    report(withApp(track(QStringLiteral("A")), QStringLiteral("Player"), std::nullopt, std::nullopt));
    // Placed after the first report, so that the track's own change is not counted along with the
    // cover's.
    QSignalSpy changes(&service, &MediaServiceProtocol::currentMediaChanged);
    report(withCover(withApp(track(QStringLiteral("A")), QStringLiteral("Player"), std::nullopt, std::nullopt), first,
                     "cover-1"));
    EXPECT_EQ(service.currentMedia().artwork, first);
    EXPECT_EQ(changes.count(), 1) << "a cover that comes after its track is shown";

    report(withCover(withApp(track(QStringLiteral("A")), QStringLiteral("Player"), std::nullopt, std::nullopt),
                     image(qRgb(200, 0, 0)), "cover-1"));
    EXPECT_EQ(service.currentMedia().artwork, first) << "the same data keeps the first image";
    report(withApp(track(QStringLiteral("A")), QStringLiteral("Player"), std::nullopt, std::nullopt));
    EXPECT_EQ(service.currentMedia().artwork, first) << "the same track without an image keeps it";
    EXPECT_EQ(changes.count(), 1);

    const auto second = image(qRgb(0, 0, 200));
    report(withCover(withApp(track(QStringLiteral("A")), QStringLiteral("Player"), std::nullopt, std::nullopt), second,
                     "cover-2"));
    EXPECT_EQ(service.currentMedia().artwork, second);
    // The new title comes from the same app, so it is the change of title that drops the cover;
    // the old one must not stay beside another track.
    report(withApp(track(QStringLiteral("B")), QStringLiteral("Player"), std::nullopt, std::nullopt));
    EXPECT_EQ(service.currentMedia().artwork, nullptr) << "another title without an image drops it";
}

TEST_F(MediaServiceWorld, logs_track_and_playback_changes_only) {
    // track() leaves the playing flag true, so with a rate of 0 it is the rate that makes the item
    // paused.
    auto item = [](const char* artist, const char* album, double rate) {
        NowPlayingReport r =
            withApp(track(QStringLiteral("Song")), QStringLiteral("Player"), std::nullopt, std::nullopt);
        r.artist = QString::fromLatin1(artist);
        r.album = QString::fromLatin1(album);
        r.playbackRate = rate;
        return r;
    };
    report(item("Ann", "One", 1));
    QSignalSpy changes(&service, &MediaServiceProtocol::currentMediaChanged);
    report(item("Ann", "Two", 1));
    EXPECT_EQ(changes.count(), 1) << "an album change is a new record";
    report(item("Ann", "Two", 2));
    report(item("Ann", "Two", 0));
    report(item("Bob", "Two", 0));
    // The list is compared whole, so an extra line fails too. The album change leaves no line, and
    // the rates 1 and 2 share a single playing=true, because both count as playing.
    EXPECT_EQ(mediaLines(), (QStringList{
                                QStringLiteral("[Media] activate"),
                                QStringLiteral("[Media] trackChanged - title=Song artist=Ann app=Player"),
                                QStringLiteral("[Media] playbackStateChanged - playing=true"),
                                QStringLiteral("[Media] playbackStateChanged - playing=false"),
                                QStringLiteral("[Media] trackChanged - title=Song artist=Bob app=Player"),
                            }));
}

TEST_F(MediaServiceWorld, commands_reach_the_players_and_a_cleared_source_comes_back_with_its_next_report) {
    // The constructor has already activated the service; a second call must not register another
    // listener with the players.
    service.activate();
    EXPECT_EQ(desktop.mediaPlayers().listenRequests(), 1);
    report(track(QStringLiteral("A")));
    service.togglePlayPause();
    service.nextTrack();
    service.previousTrack();
    // Sends a stop as well as clearing the record, which is why a fourth command appears below.
    service.clearMediaSource();
    EXPECT_FALSE(service.hasMedia()) << "at once, without the debounce";
    using Sent = platform::sim::SimMediaPlayers::SentCommand;
    EXPECT_EQ(desktop.mediaPlayers().sentCommands(), (std::vector<Sent>{{Command::togglePlayPause, 0, {}},
                                                                        {Command::nextTrack, 0, {}},
                                                                        {Command::previousTrack, 0, {}},
                                                                        {Command::stop, 0, {}}}));
    // Clearing does not shut the source out: the same title, reported again, is shown again.
    report(track(QStringLiteral("A")));
    EXPECT_TRUE(service.hasMedia());
}

TEST(MediaFocusTest, focusing_toggles_an_offering_player_twice_and_others_not_at_all) {
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    MediaFocus focus(desktop.platform());
    desktop.mediaPlayers().setOffersPlayPause(QStringLiteral("org.example.Player"), true);
    EXPECT_TRUE(focus.canFocusMediaPlayback(QStringLiteral("org.example.Player")));
    EXPECT_FALSE(focus.canFocusMediaPlayback(QStringLiteral("org.example.Silent")));

    // Sends nothing, so the single command counted after the next call belongs to the offering
    // player.
    focus.focusMediaPlayback(QStringLiteral("org.example.Silent"));
    focus.focusMediaPlayback(QStringLiteral("org.example.Player"));
    EXPECT_EQ(desktop.mediaPlayers().sentCommands().size(), 1u);
    // The first toggle goes out at once and the second 100 ms later, checked at 99 and 100 ms. Two
    // toggles bring the player back to the state it was in.
    desktop.advance(99ms);
    EXPECT_EQ(desktop.mediaPlayers().sentCommands().size(), 1u);
    desktop.advance(1ms);
    using Sent = platform::sim::SimMediaPlayers::SentCommand;
    // Unlike the service's commands above, these name the player they are meant for.
    const Sent toggle{Command::togglePlayPause, 0, QStringLiteral("org.example.Player")};
    EXPECT_EQ(desktop.mediaPlayers().sentCommands(), (std::vector<Sent>{toggle, toggle}));
}

} // namespace
} // namespace quayline
