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
// bypasses caches, keeps no cookies and follows only redirects that stay https (or none, when asked). Main thread; completions are
// always delivered later on the main thread, never inside fetch(), and not after the fetcher is gone.
class HttpsFetcher : public QObject {
    Q_OBJECT
public:
    enum class Failure { none, notConfigured, notHttps, transport, tooLarge, fileError };

    struct Request {
        QUrl url;
        qint64 byteLimit = 0;
        // Empty: the body is kept in memory. Otherwise the body is written there (created or emptied,
        // mode 0600) and the file is deleted when the fetch fails.
        QString destinationFile;
        int timeoutMs = 60'000;
        // Extra request headers, name and value.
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

        bool succeeded() const { return failure == Failure::none; }
    };

    explicit HttpsFetcher(QObject* parent = nullptr);
    ~HttpsFetcher() override;

    void fetch(Request request, std::function<void(Result)> done);
    // Aborts every running fetch; their completions are dropped.
    void cancelAll();

    // Tests only: also trust this authority for every later request. Verification always stays on.
    static void addTrustedCertificateForTesting(const QSslCertificate& authority);
    static void clearTrustedCertificatesForTesting();

private:
    struct Transfer;
    void finish(const std::shared_ptr<Transfer>& transfer, Result result);
    // Stops the reply and closes the file, which stays only when `keepFile`.
    void release(Transfer& transfer, bool keepFile);
    void deliverLater(std::function<void(Result)> done, Result result);

    QNetworkAccessManager* m_network = nullptr;
    QList<std::shared_ptr<Transfer>> m_transfers;
};

} // namespace quayline
