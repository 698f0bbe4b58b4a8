/*
 * Runs HttpsFetcher against a local HTTPS server and checks results, files and the requests that
 * the server logged. The fixture makes the fetcher trust the server's authority, and its fetch()
 * turns the asynchronous call into a blocking one by waiting for the completion. An answer with
 * any of the HTTP statuses tried here counts as success, while refused addresses, oversized bodies
 * and broken connections come back as a Failure. The trusted certificates are static state, so
 * they have to be added before a fetch and cleared after each test.
 */
#include "core/HttpsFetcher.h"

#include "support/LoopbackHttpsServer.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

class HttpsFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
    }
    void TearDown() override { HttpsFetcher::clearTrustedCertificatesForTesting(); }

    // Waits up to 30 seconds for the completion. On a timeout the check has already failed the
    // test, and the transport failure returned lets the caller go on reading a valid result.
    HttpsFetcher::Result fetch(HttpsFetcher::Request request) {
        std::optional<HttpsFetcher::Result> outcome;
        fetcher.fetch(std::move(request), [&](HttpsFetcher::Result result) { outcome = std::move(result); });
        EXPECT_FALSE(outcome) << "a completion never comes inside fetch()";
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }, std::chrono::seconds(30)));
        return outcome.value_or(HttpsFetcher::Result{HttpsFetcher::Failure::transport, QStringLiteral("no answer")});
    }
    // Takes the path without its leading slash and resolves it against the base address, while the
    // server's own calls name the same path with the slash.
    QUrl at(const QString& path) const { return server.baseUrl().resolved(QUrl(path)); }

    // Declared before the fetcher, so it is destroyed after it and outlasts its transfers.
    test::LoopbackHttpsServer server;
    HttpsFetcher fetcher;
    QTemporaryDir folder;
};

TEST_F(HttpsFetcherTest, a_body_arrives_in_memory_with_its_status_and_hash) {
    const QByteArray body = "{\"schemaVersion\":1}";
    server.serve(QStringLiteral("/manifest.json"), body);
    // The request holds the address, the most bytes the body may have and, optionally, a file
    // path. Without a path the body is kept in memory.
    const auto result = fetch({at(QStringLiteral("manifest.json")), 1024});
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.body, body);
    EXPECT_EQ(result.byteCount, body.size());
    EXPECT_EQ(result.sha256, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

TEST_F(HttpsFetcherTest, a_server_error_status_is_an_answer_not_a_transport_failure) {
    const auto result = fetch({at(QStringLiteral("missing.zip")), 1024});
    // succeeded() says only that an answer arrived; a caller has to look at httpStatus to tell 404
    // from 200.
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.httpStatus, 404);
}

TEST_F(HttpsFetcherTest, every_request_names_the_program_and_the_answers_headers_come_back) {
    test::LoopbackHttpsServer::Reply reply{"{}", 200, {{QStringLiteral("Expires"), QStringLiteral("soon")}}};
    // The conditional request below sends this same date back, and the server then answers 304
    // without a body.
    reply.lastModified = QStringLiteral("Thu, 31 Dec 2026 10:14:33 GMT");
    server.serveReply(QStringLiteral("/feed"), reply);
    const auto result = fetch({at(QStringLiteral("feed")), 1024});
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.header("expires"), "soon") << "names in lower case";
    EXPECT_EQ(result.header("last-modified"), "Thu, 31 Dec 2026 10:14:33 GMT");
    EXPECT_TRUE(result.header("x-none").isEmpty());
    EXPECT_TRUE(HttpsFetcher::userAgent().startsWith("QuaylinePro/"));
    EXPECT_EQ(server.requests(QStringLiteral("/feed")).front().userAgent.toLatin1(), HttpsFetcher::userAgent());
    EXPECT_EQ(server.requests(QStringLiteral("/feed")).front().cacheControl, QString()) << "services' caching holds";

    // A conditional request that the server answers "not modified" is an answer too.
    HttpsFetcher::Request conditional{at(QStringLiteral("feed")), 1024};
    // A User-Agent given by the caller replaces the fetcher's own, as the last check of this test
    // shows.
    conditional.headers = {{"If-Modified-Since", "Thu, 31 Dec 2026 10:14:33 GMT"}, {"User-Agent", "Other/1"}};
    const auto unchanged = fetch(conditional);
    ASSERT_TRUE(unchanged.succeeded()) << unchanged.errorText.toStdString();
    EXPECT_EQ(unchanged.httpStatus, 304);
    EXPECT_TRUE(unchanged.body.isEmpty());
    EXPECT_EQ(server.requests(QStringLiteral("/feed")).back().userAgent, QStringLiteral("Other/1"));
}

TEST_F(HttpsFetcherTest, a_streamed_file_is_written_and_hashed_as_it_arrives) {
    // The odd 17 bytes keep the size from being a multiple of a usual buffer size, so a lost last
    // piece would show in both size and hash. The limit passed below equals the size: a body of
    // exactly the limit is still accepted.
    const qint64 size = 3 * 1024 * 1024 + 17;
    server.serveZeros(QStringLiteral("/big"), size, false);
    const QString path = folder.filePath(QStringLiteral("big"));
    const auto result = fetch({at(QStringLiteral("big")), size, path});
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_TRUE(result.body.isEmpty()) << "a file download keeps nothing in memory";
    EXPECT_EQ(QFileInfo(path).size(), size);
    // Neither the group nor others may read the downloaded file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(result.sha256, QCryptographicHash::hash(QByteArray(size, '\0'), QCryptographicHash::Sha256).toHex());
}

// The length is either announced up front, so that the excess is known before the body, or left
// out, so that it shows only as bytes arrive. The file case also covers cleaning up what was
// already written.
struct LimitCase {
    const char* name;
    bool announceLength;
    bool toFile;
};

class HttpsFetcherLimitTest : public HttpsFetcherTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HttpsFetcherLimitTest, a_body_past_the_limit_is_stopped_and_its_file_removed) {
    const qint64 limit = 1024 * 1024;
    // Far more than the limit: if the transfer were not stopped, the test would wait for all of it.
    server.serveZeros(QStringLiteral("/huge"), qint64(4) * 1024 * 1024 * 1024, GetParam().announceLength);
    // An empty path asks for the body in memory.
    const QString path = GetParam().toFile ? folder.filePath(QStringLiteral("huge")) : QString();
    const auto result = fetch({at(QStringLiteral("huge")), limit, path});
    EXPECT_EQ(result.failure, HttpsFetcher::Failure::tooLarge);
    EXPECT_FALSE(result.errorText.isEmpty());
    // The file has to be gone by the time the completion runs, since nothing waits between the
    // two.
    if (GetParam().toFile) EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Limits, HttpsFetcherLimitTest,
                         ::testing::Values(LimitCase{"announced_in_memory", true, false},
                                           LimitCase{"unannounced_in_memory", false, false},
                                           LimitCase{"unannounced_to_file", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpsFetcherTest, only_configured_https_addresses_are_fetched_and_nothing_is_sent_otherwise) {
    server.serve(QStringLiteral("/manifest.json"), "{}");
    // Refusals also arrive through the completion and not inside fetch(), which the helper checks
    // for every request.
    const auto none = fetch({QUrl(), 1024});
    EXPECT_EQ(none.failure, HttpsFetcher::Failure::notConfigured);
    QUrl plain = at(QStringLiteral("manifest.json"));
    plain.setScheme(QStringLiteral("http"));
    // The path is served, so the failure comes from the scheme and not from a missing resource.
    const auto insecure = fetch({plain, 1024});
    EXPECT_EQ(insecure.failure, HttpsFetcher::Failure::notHttps);
    EXPECT_EQ(server.requestCount(QStringLiteral("/manifest.json")), 0);
}

TEST_F(HttpsFetcherTest, a_redirect_is_followed_only_while_it_stays_https) {
    server.serve(QStringLiteral("/moved.json"), "moved");
    server.redirect(QStringLiteral("/old.json"), at(QStringLiteral("moved.json")));
    const auto followed = fetch({at(QStringLiteral("old.json")), 1024});
    ASSERT_TRUE(followed.succeeded()) << followed.errorText.toStdString();
    EXPECT_EQ(followed.body, "moved");

    QUrl plain = at(QStringLiteral("moved.json"));
    plain.setScheme(QStringLiteral("http"));
    server.redirect(QStringLiteral("/downgrade.json"), plain);
    const auto refused = fetch({at(QStringLiteral("downgrade.json")), 1024});
    EXPECT_FALSE(refused.succeeded());
    // The one request counted is from the redirect followed above; following the second redirect
    // must not add another.
    EXPECT_EQ(server.requestCount(QStringLiteral("/moved.json")), 1) << "the plain address was never asked";
}

TEST_F(HttpsFetcherTest, a_server_whose_authority_is_not_trusted_is_refused) {
    // Undoes what SetUp() added, leaving the server's certificate without a known authority. The
    // failed handshake is reported as a transport failure with a text.
    HttpsFetcher::clearTrustedCertificatesForTesting();
    server.serve(QStringLiteral("/manifest.json"), "{}");
    const auto result = fetch({at(QStringLiteral("manifest.json")), 1024});
    EXPECT_EQ(result.failure, HttpsFetcher::Failure::transport);
    EXPECT_FALSE(result.errorText.isEmpty());
}

// Qt's own resends of a request whose connection closed would ask the server four times in a few milliseconds.
class HttpsFetcherHangUpTest : public HttpsFetcherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HttpsFetcherHangUpTest, a_server_that_closes_the_connection_is_asked_twice_at_most_and_the_fetch_fails) {
    server.hangUp(QStringLiteral("/forecast"));
    HttpsFetcher::Request request{at(QStringLiteral("forecast")), 1024};
    // The parameter chooses the method: with a body the request is a POST, without one a GET. Both
    // have to keep to the same resend limit.
    if (GetParam()) request.postBody = QByteArray("{\"latitude\":59.9}");
    const auto result = fetch(request);
    EXPECT_EQ(result.failure, HttpsFetcher::Failure::transport);
    EXPECT_FALSE(result.errorText.isEmpty());
    // The server logs a request before it hangs up, and Qt reports the failure only after its last resend.
    EXPECT_EQ(server.requestCount(QStringLiteral("/forecast")), 2) << "the one resend, and no more";
}

// The usual case after a pause: the server has ended the kept connection, and the request goes out once more on a
// new one.
TEST_P(HttpsFetcherHangUpTest, a_kept_connection_the_server_closed_is_resent_once_and_the_fetch_succeeds) {
    server.keepAliveOnce(QStringLiteral("/forecast"), "{\"hourly\":[]}");
    HttpsFetcher::Request request{at(QStringLiteral("forecast")), 1024};
    if (GetParam()) request.postBody = QByteArray("{\"latitude\":59.9}");
    const auto first = fetch(request);
    ASSERT_TRUE(first.succeeded()) << first.errorText.toStdString();
    // The rest of the test needs exactly one connection so far; otherwise the count of 2 below
    // would not show that a new one was opened for the resend.
    ASSERT_EQ(server.connectionCount(), 1);
    const auto second = fetch(request);
    ASSERT_TRUE(second.succeeded()) << second.errorText.toStdString();
    EXPECT_EQ(second.body, "{\"hourly\":[]}");
    EXPECT_EQ(server.connectionCount(), 2) << "the second fetch went first on the kept connection";
    // One request for the first fetch, one on the kept connection that the server closed, and one
    // resend on the new connection make 3.
    EXPECT_EQ(server.requestCount(QStringLiteral("/forecast")), 3);
}

INSTANTIATE_TEST_SUITE_P(Methods, HttpsFetcherHangUpTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "post" : "get"; });

TEST_F(HttpsFetcherTest, a_fetcher_destroyed_midway_calls_nobody_and_leaves_no_file) {
    // The body of 1 GiB stays under the 2 GiB limit given below, so the size limit cannot be what
    // ends the transfer.
    server.serveZeros(QStringLiteral("/slow"), qint64(1) * 1024 * 1024 * 1024, false);
    const QString path = folder.filePath(QStringLiteral("slow"));
    bool called = false;
    {
        // The inner scope destroys this fetcher while its transfer is running. The flag and the
        // path are declared outside, so they can still be checked afterwards.
        HttpsFetcher doomed;
        doomed.fetch({at(QStringLiteral("slow")), qint64(2) * 1024 * 1024 * 1024, path},
                     [&](const HttpsFetcher::Result&) { called = true; });
        // Waits until bytes are on disk, so that there is a partial file for the destructor to
        // remove.
        test::waitUntil([&] { return QFileInfo(path).size() > 0; }, std::chrono::seconds(10));
    }
    // Delivers what is still queued, so a completion left behind by the destroyed fetcher would
    // run now and set the flag before it is checked.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(called);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace quayline
