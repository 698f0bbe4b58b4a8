// The synced-lyrics provider: the LRC reader on a table of tag forms, the reply's strict decoding, and fetches
// against a loopback https server (the query as it arrives, statuses, an oversized reply, no address at all).

#include "widgets/media/SyncedLyricsProvider.h"

#include "LoopbackLyricsTest.h"

#include <QJsonDocument>

#include <QtNumeric>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

using Lines = std::vector<LyricLine>;

// The name doubles as the test's name suffix, so it must be unique and made of letters and digits.
// The expected lines stand in the order they are returned, not the order of the text.
struct LrcCase {
    const char* name;
    const char* text;
    Lines expected;
};

class LrcParsing : public ::testing::TestWithParam<LrcCase> {};

// Both time and words are checked by position, so the order of the returned lines is part of what
// each case states.
TEST_P(LrcParsing, reads_time_tagged_lines_and_skips_the_rest) {
    const Lines lines = SyncedLyricsProvider::parseLRC(QString::fromUtf8(GetParam().text));
    // A count mismatch has to stop the test here, because the loop indexes the expected list by
    // the parsed list's size.
    ASSERT_EQ(lines.size(), GetParam().expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Times are compared with a tolerance because a value such as 3.07 has no exact binary
        // form and may be put together from minutes, seconds and a fraction.
        EXPECT_NEAR(lines[i].timestamp, GetParam().expected[i].timestamp, 1e-9) << i;
        EXPECT_EQ(lines[i].text, GetParam().expected[i].text) << i;
    }
}

// A time is minutes times 60 plus seconds: "[01:02.5]" gives 60 + 2 + 0.5 = 62.5. Digits past the
// third are dropped, so ".5009" reads as .500. Of the malformed tags only "[01:02.ab]" yields a
// line: its fraction counts as nothing, which leaves 62.0, while spaces inside the brackets, a
// missing colon or bracket, and words like "inf" discard the line. Lines are ordered by time, and
// equal times keep their file order, so the sort has to be stable.
INSTANTIATE_TEST_SUITE_P(
    Tags, LrcParsing,
    ::testing::Values(
        LrcCase{"MinutesAndSeconds", "[01:02] Hello", {{62.0, "Hello"}}},
        LrcCase{"OneFractionDigit", "[01:02.5] Hello", {{62.5, "Hello"}}},
        LrcCase{"Hundredths", "[01:02.50] Hello", {{62.5, "Hello"}}},
        LrcCase{"Thousandths", "[01:02.500] Hello", {{62.5, "Hello"}}},
        LrcCase{"FourFractionDigitsCutToThree", "[01:02.5009] Hello", {{62.5, "Hello"}}},
        LrcCase{"SmallFraction", "[00:03.07] Hi", {{3.07, "Hi"}}},
        LrcCase{"TextTrimmed", "  \t[00:01.00]   spaced out \t ", {{1.0, "spaced out"}}},
        // Only the first tag counts: the second stays in the words.
        LrcCase{"SeveralTagsOnOneLine", "[00:12.00][00:15.00] Chorus", {{12.0, "[00:15.00] Chorus"}}},
        LrcCase{
            "MetadataTags", "[ar:Someone]\n[ti:Song]\n[offset:+500]\n[length: 03:20]\n[00:01.00] One", {{1.0, "One"}}},
        LrcCase{"HourMinuteSecondTag", "[01:02:03] words", {}},
        LrcCase{"BareTagIsAPause", "[01:02.00]\n[01:03.00]   ", {}},
        LrcCase{"BlankLinesAndPlainText", "\n\n  \nno tag here\n[00:02.00] Two\n\n", {{2.0, "Two"}}},
        LrcCase{"MalformedTags",
                "[01:..] a\n[xx:10] b\n[ 01:02] c\n[01:02 ] d\n[01:02.ab] f\n[01 02] g\n[01:02 h\n"
                "[inf:00] i\n[nan:01] j",
                {{62.0, "f"}}},
        LrcCase{"UnsortedInput",
                "[00:05.00] five\n[00:01.00] one\n[00:03.00] three",
                {{1.0, "one"}, {3.0, "three"}, {5.0, "five"}}},
        LrcCase{"EqualTimesKeepFileOrder", "[00:01.00] first\n[00:01.00] second", {{1.0, "first"}, {1.0, "second"}}},
        LrcCase{"WindowsLineEndings", "[00:01.00] one\r\n[00:02.00] two\r\n", {{1.0, "one"}, {2.0, "two"}}},
        LrcCase{"UnicodeLineSeparators", "[00:01.00] one\u2028[00:02.00] two", {{1.0, "one"}, {2.0, "two"}}},
        LrcCase{"MarkupStaysText", "[00:01.00] <b>bold</b> & more", {{1.0, "<b>bold</b> & more"}}},
        LrcCase{"EmptyText", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Decoding gives either a response or a QString telling why it was refused. Unknown keys such as
// "extra" are skipped, but one known field of the wrong type refuses the whole reply.
TEST(SyncedLyricsResponse, decodes_present_fields_and_refuses_wrong_types) {
    const auto full = SyncedLyricsResponse::decode(
        R"({"id":7,"trackName":"T","artistName":"A","albumName":null,"duration":201.5,"instrumental":false,)"
        R"("plainLyrics":"p","syncedLyrics":"[00:01.00] x","extra":[1,2]})");
    // The std::get below would throw on the other alternative, so the test stops here if decoding
    // was refused.
    ASSERT_TRUE(std::holds_alternative<SyncedLyricsResponse>(full));
    const auto& response = std::get<SyncedLyricsResponse>(full);
    EXPECT_EQ(response.id, 7);
    EXPECT_EQ(response.trackName, QStringLiteral("T"));
    EXPECT_FALSE(response.albumName) << "null is none";
    EXPECT_EQ(response.duration, 201.5);
    EXPECT_EQ(response.instrumental, false);
    EXPECT_EQ(response.syncedLyrics, QStringLiteral("[00:01.00] x"));
    // The round trip starts from the decoded record, not the original text: the null album and the
    // unknown key leave no trace in it, so they cannot make the two sides differ.
    EXPECT_EQ(std::get<SyncedLyricsResponse>(SyncedLyricsResponse::decode(QJsonDocument(response.toJson()).toJson())),
              response)
        << "encodes what it decodes";

    // An object without fields is a valid reply. Each field stays unset and is left out again on
    // encoding, instead of being written as null.
    const auto empty = SyncedLyricsResponse::decode("{}");
    ASSERT_TRUE(std::holds_alternative<SyncedLyricsResponse>(empty));
    EXPECT_EQ(std::get<SyncedLyricsResponse>(empty), SyncedLyricsResponse{});
    EXPECT_TRUE(std::get<SyncedLyricsResponse>(empty).toJson().isEmpty());

    // The top level must be an object, so a list or a bare string is refused although both are
    // JSON. Values are not converted either: 1.5 is no whole id, and "7" or "3" in quotes is no
    // number.
    for (const char* refused : {"not json", "[1]", "\"text\"", R"({"id":1.5})", R"({"id":"7"})",
                                R"({"syncedLyrics":12})", R"({"instrumental":"no"})", R"({"duration":"3"})"})
        EXPECT_TRUE(std::holds_alternative<QString>(SyncedLyricsResponse::decode(refused))) << refused;
}

// The provider on its own, over the fixture's server.
class SyncedLyricsFetch : public test::LoopbackLyricsTest {
protected:
    // Turns the provider's callback into a return value by waiting up to 30 seconds for the
    // answer. If none comes, the test has already failed and the caller gets an outcome holding
    // neither response nor error.
    SyncedLyricsProvider::Outcome fetch(SyncedLyricsProvider& provider, const QString& artist, const QString& title,
                                        const std::optional<QString>& album = std::nullopt,
                                        std::optional<double> duration = std::nullopt) {
        std::optional<SyncedLyricsProvider::Outcome> outcome;
        provider.fetch(artist, title, album, duration,
                       [&](SyncedLyricsProvider::Outcome made) { outcome = std::move(made); });
        // Checked before any waiting: the answer must come later even when the failure is known at
        // once, as with a missing address. Callers can then rely on fetch() returning before their
        // callback runs.
        EXPECT_FALSE(outcome) << "never answered inside fetch()";
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }, std::chrono::seconds(30)));
        return outcome.value_or(SyncedLyricsProvider::Outcome{});
    }
    // Expects a failed outcome. One without an error is reported as invalidURL only so that there
    // is something to return; a response fails the expectation above it, and a timeout has already
    // failed in fetch().
    static SyncedLyricsError::Kind kindOf(const SyncedLyricsProvider::Outcome& outcome) {
        EXPECT_FALSE(outcome.response);
        return outcome.error ? outcome.error->kind : SyncedLyricsError::Kind::invalidURL;
    }
};

// The whole request target is compared, so the order of the parameters counts and an additional
// one would fail the test. A space must arrive as %20 and a literal plus as %2B.
TEST_F(SyncedLyricsFetch, sends_every_value_percent_encoded_and_nothing_else) {
    server.serve(path, R"({"id":1,"syncedLyrics":"[00:01.00] One"})");
    SyncedLyricsProvider provider(server.baseUrl());
    // The album is an empty string here and nullopt in later calls; both must leave album_name
    // out.
    const auto outcome =
        fetch(provider, QStringLiteral("Ann & Bo"), QStringLiteral("A=B+C été 100% #1?"), QStringLiteral(""));
    ASSERT_TRUE(outcome.response) << (outcome.error ? outcome.error->description().toStdString() : "");
    EXPECT_EQ(outcome.response->syncedLyrics, QStringLiteral("[00:01.00] One"));

    const auto requests = server.requests(path);
    ASSERT_EQ(requests.size(), 1);
    // An empty album is left out; "&", "=", "+", "%", "#", "?", spaces and UTF-8 are escaped.
    EXPECT_EQ(requests[0].target.toStdString(),
              "/api/get?artist_name=Ann%20%26%20Bo&track_name=A%3DB%2BC%20%C3%A9t%C3%A9%20100%25%20%231%3F");
    EXPECT_EQ(requests[0].userAgent, QString::fromLatin1(HttpsFetcher::userAgent()));
    EXPECT_TRUE(requests[0].userAgent.startsWith(QStringLiteral("QuaylinePro/")));

    // The track's length goes as whole seconds, rounded; an unknown or absurd one is left out.
    fetch(provider, QStringLiteral("Ann"), QStringLiteral("Song"), QStringLiteral("Live/Best"), 232.6);
    // Zero and not-a-number both stand for an unknown length, and neither may put a duration into
    // the query.
    fetch(provider, QStringLiteral("Ann"), QStringLiteral("Song"), std::nullopt, 0.0);
    fetch(provider, QStringLiteral("Ann"), QStringLiteral("Song"), std::nullopt, qQNaN());
    // The server's list keeps growing over the test, so index 0 is still the first fetch and the
    // three fetches above are 1 to 3.
    ASSERT_EQ(server.requests(path).size(), 4);
    EXPECT_EQ(server.requests(path)[1].target.toStdString(),
              "/api/get?artist_name=Ann&track_name=Song&album_name=Live%2FBest&duration=233");
    EXPECT_EQ(server.requests(path)[2].target.toStdString(), "/api/get?artist_name=Ann&track_name=Song");
    EXPECT_EQ(server.requests(path)[3].target.toStdString(), "/api/get?artist_name=Ann&track_name=Song");
}

// Serving the same path again replaces the reply but keeps the request count, so one request for
// each of the two fetches makes 2. A retry of either would raise it.
TEST_F(SyncedLyricsFetch, a_404_is_not_found_and_a_server_error_a_network_error_each_asked_once) {
    SyncedLyricsProvider provider(server.baseUrl());
    server.serve(path, R"({"code":404,"name":"TrackNotFound","message":"Failed to find specified track"})", 404);
    EXPECT_EQ(kindOf(fetch(provider, QStringLiteral("A"), QStringLiteral("Unknown"))),
              SyncedLyricsError::Kind::notFound);
    server.serve(path, "{}", 500);
    EXPECT_EQ(kindOf(fetch(provider, QStringLiteral("A"), QStringLiteral("Broken"))),
              SyncedLyricsError::Kind::networkError);
    EXPECT_EQ(server.requestCount(path), 2) << "no retries";
    // A plain server error does not hold back later fetches, unlike the 429 in the next test.
    EXPECT_FALSE(provider.isBackingOff());
    // An error built without a kind describes itself as not found.
    EXPECT_EQ(SyncedLyricsError{}.description(), QStringLiteral("Lyrics not found"));
}

TEST_F(SyncedLyricsFetch, after_a_429_nothing_is_sent_until_the_back_off_ends) {
    SyncedLyricsProvider provider(server.baseUrl());
    // Two hours is far longer than the test runs, so the back-off cannot end between the two
    // fetches.
    server.serveReply(path, {R"({"code":429})", 429, {{QStringLiteral("Retry-After"), QStringLiteral("7200")}}});
    EXPECT_EQ(kindOf(fetch(provider, QStringLiteral("A"), QStringLiteral("T"))), SyncedLyricsError::Kind::networkError);
    EXPECT_TRUE(provider.isBackingOff());
    // The service would now answer with lyrics, so an error from the next fetch can only come from
    // the provider holding it back.
    server.serve(path, R"({"syncedLyrics":"[00:01.00] One"})");
    // Another artist and title are used because the back-off covers the whole provider, not just
    // the track that met the 429.
    const auto held = fetch(provider, QStringLiteral("B"), QStringLiteral("Other"));
    EXPECT_EQ(kindOf(held), SyncedLyricsError::Kind::networkError);
    EXPECT_EQ(server.requestCount(path), 1) << "the second fetch never reached the service";
}

TEST_F(SyncedLyricsFetch, a_reply_that_is_not_json_is_a_decoding_error) {
    server.serve(path, "<html>busy</html>");
    SyncedLyricsProvider provider(server.baseUrl());
    const auto outcome = fetch(provider, QStringLiteral("A"), QStringLiteral("T"));
    // Stops the test on any other kind, because the next line reads the error.
    ASSERT_EQ(kindOf(outcome), SyncedLyricsError::Kind::decodingError);
    EXPECT_TRUE(outcome.error->description().startsWith(QStringLiteral("Decoding error: ")));
}

TEST_F(SyncedLyricsFetch, a_reply_over_one_mebibyte_is_aborted) {
    SyncedLyricsProvider provider(server.baseUrl());
    // One byte over the limit is the smallest reply that must fail. It has to fail in both modes,
    // so the limit cannot rest on an announced size alone.
    for (const bool announced : {true, false}) {
        server.serveZeros(path, SyncedLyricsProvider::replyByteLimit + 1, announced);
        const auto outcome = fetch(provider, QStringLiteral("A"), QStringLiteral("T"));
        ASSERT_EQ(kindOf(outcome), SyncedLyricsError::Kind::networkError) << announced;
        EXPECT_TRUE(outcome.error->description().startsWith(QStringLiteral("Network error: ")));
    }
}

TEST_F(SyncedLyricsFetch, without_an_https_address_nothing_is_sent) {
    server.serve(path, R"({"syncedLyrics":"[00:01.00] One"})");
    // An empty address and one with plain http are treated alike: the provider counts as not
    // configured, yet each fetch still gets its answer through the callback.
    for (const QUrl& base : {QUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/"))}) {
        SyncedLyricsProvider provider(base);
        EXPECT_FALSE(provider.isConfigured());
        EXPECT_EQ(kindOf(fetch(provider, QStringLiteral("A"), QStringLiteral("T"))),
                  SyncedLyricsError::Kind::invalidURL)
            << base.toString().toStdString();
    }
    EXPECT_EQ(server.requestCount(path), 0);
    EXPECT_EQ(SyncedLyricsError{SyncedLyricsError::Kind::invalidURL}.description(), QStringLiteral("Invalid URL"));
}

TEST_F(SyncedLyricsFetch, a_cancelled_fetch_never_answers) {
    server.serve(path, R"({"syncedLyrics":"[00:01.00] One"})");
    SyncedLyricsProvider provider(server.baseUrl());
    bool answered = false;
    // Calls the provider directly, since the helper would wait for an answer that must not come.
    // The cancel follows at once, before the event loop has had a turn.
    provider.cancel(provider.fetch(QStringLiteral("A"), QStringLiteral("T"), std::nullopt, std::nullopt,
                                   [&](SyncedLyricsProvider::Outcome) { answered = true; }));
    // Waiting for this later fetch keeps events running, which gives the cancelled one the chance
    // to answer if it were still alive.
    fetch(provider, QStringLiteral("A"), QStringLiteral("Later"));
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace quayline
