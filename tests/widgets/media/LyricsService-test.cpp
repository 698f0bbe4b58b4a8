// The lyrics service over a loopback lyrics server: cache hits without requests, one cache entry per track in any
// letter case, a superseded or cleared fetch that changes nothing, replies without synced lyrics, the cache's
// bound, and the current line running 0.3 s ahead of the position.

#include "widgets/media/LyricsService.h"

#include "LoopbackLyricsTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class LyricsServiceTest : public test::LoopbackLyricsTest {
protected:
    void SetUp() override {
        LoopbackLyricsTest::SetUp();
        // The later line is served first, so a test can tell whether the lines were sorted by
        // time. In the raw string \n stays two characters, which the JSON parser turns into the
        // line break.
        server.serve(path, R"({"syncedLyrics":"[00:12.00] second\n[00:10.00] first"})");
    }
    // Counts the requests that reached the server, which is how a cached answer is told from a
    // fetched one.
    int requests() const { return server.requestCount(path); }
};

TEST_F(LyricsServiceTest, found_lyrics_come_from_the_cache_the_second_time_in_any_letter_case) {
    QSignalSpy loading(service.get(), &LyricsService::isLoadingChanged);
    fetch(QStringLiteral("Ann"), QStringLiteral("Song"));
    ASSERT_TRUE(service->currentLyrics());
    // The track id is artist and title in lower case joined by "|", so "ANN" with "sOnG" further
    // down finds the same entry.
    EXPECT_EQ(service->currentLyrics()->trackId, QStringLiteral("ann|song"));
    ASSERT_EQ(service->currentLyrics()->lines.size(), 2u);
    EXPECT_EQ(service->currentLyrics()->lines[0].text, QStringLiteral("first"));
    // One signal for the start of loading and one for its end.
    EXPECT_EQ(loading.count(), 2);

    // Called directly rather than through fetch, because the answer must be there on return,
    // without the event loop running.
    service->fetchLyrics(QStringLiteral("ANN"), QStringLiteral("sOnG"), std::nullopt);
    EXPECT_TRUE(service->currentLyrics()) << "at once, from the cache";
    EXPECT_FALSE(service->isLoading());
    EXPECT_EQ(loading.count(), 2) << "never through the loading state";
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(service->cache().size(), 1u);
}

TEST_F(LyricsServiceTest, replies_without_synced_lines_leave_no_lyrics_and_are_asked_again) {
    // Three ways to succeed without usable lines: no synced field, an empty one, and one that
    // holds a tag but no timed line.
    for (const char* reply : {R"({"plainLyrics":"words only"})", R"({"instrumental":true,"syncedLyrics":""})",
                              R"({"syncedLyrics":"[ar:Someone]"})"}) {
        server.serve(path, reply);
        fetch(QStringLiteral("Ann"), QStringLiteral("Quiet"));
        EXPECT_FALSE(service->currentLyrics()) << reply;
    }
    server.serve(path, "{}", 500);
    fetch(QStringLiteral("Ann"), QStringLiteral("Quiet"));
    EXPECT_FALSE(service->currentLyrics());
    // The server's count runs on when the reply is replaced: three replies without lines plus the
    // status 500 make four requests for the same track.
    EXPECT_EQ(requests(), 4) << "failures are not cached";
    EXPECT_TRUE(service->cache().empty());
}

// Unlike the failures above, a 404 is remembered for the track.
TEST_F(LyricsServiceTest, a_track_the_service_does_not_know_is_not_asked_for_again) {
    server.serve(path, R"({"code":404,"name":"TrackNotFound","message":"Failed to find specified track"})", 404);
    fetch(QStringLiteral("Ann"), QStringLiteral("Unknown"));
    EXPECT_FALSE(service->currentLyrics());
    EXPECT_TRUE(
        service->isKnownWithoutLyrics(LyricsService::trackId(QStringLiteral("Ann"), QStringLiteral("Unknown"))));
    QSignalSpy loading(service.get(), &LyricsService::isLoadingChanged);
    // The letter case and the last argument differ from the first request, so the remembered
    // answer must hang on the track id alone.
    service->fetchLyrics(QStringLiteral("ann"), QStringLiteral("UNKNOWN"), std::nullopt, 201);
    EXPECT_FALSE(service->isLoading());
    EXPECT_EQ(loading.count(), 0) << "answered at once";
    EXPECT_EQ(requests(), 1);
}

TEST_F(LyricsServiceTest, a_newer_track_or_clear_supersedes_a_running_fetch) {
    service->fetchLyrics(QStringLiteral("Ann"), QStringLiteral("Old"), std::nullopt);
    EXPECT_TRUE(service->isLoading());
    // Starts the second fetch while the first is still running. Only the newer one may set the
    // lyrics, whichever reply comes first.
    fetch(QStringLiteral("Ann"), QStringLiteral("New"));
    ASSERT_TRUE(service->currentLyrics());
    EXPECT_EQ(service->currentLyrics()->trackId, QStringLiteral("ann|new"));
    EXPECT_FALSE(service->cache().contains(QStringLiteral("ann|old"))) << "the old answer is dropped";

    service->fetchLyrics(QStringLiteral("Ann"), QStringLiteral("Cleared"), std::nullopt);
    service->clear();
    EXPECT_FALSE(service->isLoading()) << "at once";
    EXPECT_FALSE(service->currentLyrics());
    // A further fetch runs the event loop, which gives the reply of the cleared one time to arrive
    // and be dropped.
    fetch(QStringLiteral("Ann"), QStringLiteral("After"));
    EXPECT_FALSE(service->cache().contains(QStringLiteral("ann|cleared")));
    EXPECT_EQ(service->currentLyrics()->trackId, QStringLiteral("ann|after"));
}

// A track is loaded first, so that the request with an empty artist has lyrics to remove; the
// count staying at 1 shows that it sent nothing.
TEST_F(LyricsServiceTest, an_empty_artist_or_title_asks_nothing) {
    fetch(QStringLiteral("Ann"), QStringLiteral("Song"));
    service->fetchLyrics(QString(), QStringLiteral("Song"), std::nullopt);
    EXPECT_FALSE(service->currentLyrics());
    EXPECT_FALSE(service->isLoading());
    EXPECT_EQ(requests(), 1);
}

// The loop includes its upper end and so fetches one track more than fits. With a bound of 100
// that is 101 tracks, "0" to "100", and the newest must be among the 100 kept. Which one was
// dropped is left open.
TEST_F(LyricsServiceTest, the_cache_never_holds_more_than_its_bound) {
    for (int i = 0; i <= LyricsService::maxCacheSize; ++i)
        fetch(QStringLiteral("Ann"), QString::number(i));
    EXPECT_EQ(int(service->cache().size()), LyricsService::maxCacheSize);
    EXPECT_TRUE(service->cache().contains(QStringLiteral("ann|100")));
}

struct LineCase {
    const char* name;
    double position;
    int index;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in a second copy of that base.
class LyricsServiceLine : public LyricsServiceTest, public ::testing::WithParamInterface<LineCase> {};

// The lines begin at 10 and 12 s and are looked up 0.3 s ahead. Position 11.5 counts as 11.8 and
// stays on the first line, while 11.8 counts as 12.1 and reaches the second. Before the first line
// the index is 0 as well.
TEST_P(LyricsServiceLine, is_the_last_line_begun_a_little_ahead_of_the_position) {
    fetch(QStringLiteral("Ann"), QStringLiteral("Song"));
    ASSERT_TRUE(service->currentLyrics());
    QSignalSpy changed(service.get(), &LyricsService::currentLineIndexChanged);
    service->updateCurrentLine(GetParam().position);
    EXPECT_EQ(service->currentLineIndex(), GetParam().index);
    // The index starts at 0, so the signal is expected only when the position moves it to 1.
    EXPECT_EQ(changed.count(), GetParam().index == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Positions, LyricsServiceLine,
                         ::testing::Values(LineCase{"BeforeTheFirstLine", 5, 0}, LineCase{"BetweenLines", 11.5, 0},
                                           LineCase{"JustAheadOfTheSecond", 11.8, 1}, LineCase{"Later", 300, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LyricsServiceTest, without_lyrics_the_line_stays_at_zero) {
    service->updateCurrentLine(100);
    EXPECT_EQ(service->currentLineIndex(), 0);
    fetch(QStringLiteral("Ann"), QStringLiteral("Song"));
    // Position 100 lies past both lines and moves the index to 1, so there is something to reset.
    // The check after the next request runs before any reply can be handled.
    service->updateCurrentLine(100);
    service->fetchLyrics(QStringLiteral("Bo"), QStringLiteral("Other"), std::nullopt);
    EXPECT_EQ(service->currentLineIndex(), 0) << "a new track starts at its first line";
}

} // namespace
} // namespace quayline
