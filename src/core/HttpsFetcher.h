#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace quayline {

// Fetches one https address, into memory or streamed into a file, and never past a byte limit. Every request
// bypasses caches, keeps no cookies, names the program in User-Agent and follows only redirects that stay https (or
// none, when asked). Every fetcher shares the program's one network access manager: a manager per fetcher would
// start a thread each, and destroying one can hold the main thread for seconds. Main thread; completions are always
// delivered later on the main thread, never inside fetch(), and not after the fetcher is gone.
class HttpsFetcher : public QObject {
    Q_OBJECT
public:
    enum class Failure { none, notConfigured, notHttps, transport, tooLarge, fileError, stalled, cancelled };

    struct Request {
        QUrl url;
        qint64 byteLimit = 0;
        // Empty: the body is kept in memory. Otherwise the body is written there (created or emptied,
        // mode 0600) and the file is deleted when the fetch fails.
        QString destinationFile;
        // Without data for this long, the fetch gives up.
        int timeoutMs = 60'000;
        // Set: the whole fetch gives up after this long, however the data trickles in.
        int deadlineMs = 0;
        // Set: the fetch gives up when fewer than `progressMinimumBytes` arrive within any `progressWindowMs`, so
        // a server that sends a byte now and then cannot hold it open for ever.
        int progressWindowMs = 0;
        qint64 progressMinimumBytes = 0;
        // Extra request headers, name and value; a User-Agent here replaces the program's own.
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        // Set: the request is a POST carrying this body (its Content-Type goes in `headers`).
        std::optional<QByteArray> postBody = std::nullopt;
        // True: a 3xx is not followed but delivered as the answer, with its status and body.
        bool redirectIsAnswer = false;
    };

    struct Result {
        Failure failure = Failure::none;
        QString errorText;
        // The HTTP status when an answer came; a finished fetch of any status counts as done.
        int httpStatus = 0;
        QByteArray body;
        qint64 byteCount = 0;
        // SHA-256 of the body as 64 lowercase hexadecimal digits, computed as it arrived.
        QString sha256;
        // The answer's headers as they came, names in lower case.
        QList<std::pair<QByteArray, QByteArray>> headers = {};

        // The first header of that lower-case name; empty when there is none.
        QByteArray header(const QByteArray& name) const;

        bool succeeded() const { return failure == Failure::none; }
    };

    explicit HttpsFetcher(QObject* parent = nullptr);
    ~HttpsFetcher() override;

    // Gives the fetch's number, for cancel().
    quint64 fetch(Request request, std::function<void(Result)> done);
    // Aborts that fetch, if it still runs: its completion comes later, with `cancelled`.
    void cancel(quint64 fetchId);
    // Aborts every running fetch; their completions are dropped.
    void cancelAll();

    // "QuaylinePro/<version> (+<product page>)", or with the support address where the build names no page.
    static QByteArray userAgent();

    // Tests only: also trust this authority for every later request. Verification always stays on.
    static void addTrustedCertificateForTesting(const QSslCertificate& authority);
    static void clearTrustedCertificatesForTesting();

private:
    struct Transfer;
    void finish(const std::shared_ptr<Transfer>& transfer, Result result);
    // Stops the reply and closes the file, which stays only when `keepFile`.
    void release(Transfer& transfer, bool keepFile);
    void deliverLater(std::function<void(Result)> done, Result result);

    static QNetworkAccessManager& network();
    QList<std::shared_ptr<Transfer>> m_transfers;
    quint64 m_lastFetchId = 0;
};

} // namespace quayline
