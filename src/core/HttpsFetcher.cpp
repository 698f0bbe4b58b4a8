#include "core/HttpsFetcher.h"

#include "BuildInfo.h"
#include "platform/HttpsTrust.h"

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QFile>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace quayline {
namespace {

bool isHttps(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// An HTTP status the server chose (404, 500) is an answer; a broken connection or a time-out is not.
bool isServerAnswer(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

QPointer<QNetworkAccessManager>& sharedNetwork() {
    static QPointer<QNetworkAccessManager> network;
    return network;
}

// Qt's TLS backends go as the application object announces its end, before its children are deleted: a connection
// closed after that brings the TLS plugin back up on the network thread and leaves it behind. The manager goes
// first, with the application's post routines.
void deleteSharedNetwork() {
    delete sharedNetwork().data();
}

} // namespace

QByteArray HttpsFetcher::Result::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return {};
}

QByteArray HttpsFetcher::userAgent() {
    const QByteArray page(BuildInfo::productUrl);
    const QByteArray contact = page.isEmpty() ? QByteArray(BuildInfo::supportAddress) : "+" + page;
    return "QuaylinePro/" + QByteArray(BuildInfo::version) + " (" + contact + ")";
}

QNetworkAccessManager& HttpsFetcher::network() {
    // Made on the first fetch, so that a program that never fetches (most starts) costs no network stack, and
    // ended with the application, never from a static destructor. No cache is ever set on it; cookies stay out
    // per request.
    QPointer<QNetworkAccessManager>& network = sharedNetwork();
    if (!network) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
        if (QCoreApplication::instance()) qAddPostRoutine(deleteSharedNetwork);
    }
    return *network;
}

struct HttpsFetcher::Transfer {
    quint64 id = 0;
    Request request;
    std::function<void(Result)> done;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QFile> file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    QByteArray body;
    qint64 received = 0;
    // What had arrived when the current progress window began.
    qint64 receivedAtWindowStart = 0;
    bool finished = false;
    // Since the request went to its present address (at first, or after the last redirect): the TLS handshakes
    // made for it, and how many times it was sent.
    int handshakes = 0;
    int sends = 0;
};

HttpsFetcher::HttpsFetcher(QObject* parent)
    : QObject(parent) {}

HttpsFetcher::~HttpsFetcher() {
    cancelAll();
}

void HttpsFetcher::addTrustedCertificateForTesting(const QSslCertificate& authority) {
    platform::HttpsTrust::addAuthorityForTesting(authority);
}

void HttpsFetcher::clearTrustedCertificatesForTesting() {
    platform::HttpsTrust::clearAuthoritiesForTesting();
    // A kept connection would outlive the authority that let it in, and the next test's server may take its port.
    if (QNetworkAccessManager* network = sharedNetwork()) {
        network->clearConnectionCache();
        network->clearAccessCache();
    }
}

void HttpsFetcher::deliverLater(std::function<void(Result)> done, Result result) {
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), result = std::move(result)] {
            if (done) done(result);
        },
        Qt::QueuedConnection);
}

quint64 HttpsFetcher::fetch(Request request, std::function<void(Result)> done) {
    const quint64 id = ++m_lastFetchId;
    if (request.url.isEmpty() || !request.url.isValid()) {
        deliverLater(std::move(done), {Failure::notConfigured, QStringLiteral("No server address is configured")});
        return id;
    }
    if (!isHttps(request.url)) {
        deliverLater(std::move(done),
                     {Failure::notHttps,
                      QStringLiteral("The address is not an https address: %1").arg(request.url.toDisplayString())});
        return id;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    if (!transfer->request.destinationFile.isEmpty()) {
        transfer->file = std::make_unique<QFile>(transfer->request.destinationFile);
        if (!transfer->file->open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !transfer->file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const QString reason = transfer->file->errorString();
            transfer->file->remove();
            deliverLater(std::move(transfer->done),
                         {Failure::fileError,
                          QStringLiteral("Cannot write %1: %2").arg(transfer->request.destinationFile, reason)});
            return id;
        }
    }

    QNetworkRequest networkRequest(transfer->request.url);
    networkRequest.setTransferTimeout(transfer->request.timeoutMs);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                transfer->request.redirectIsAnswer ? QNetworkRequest::ManualRedirectPolicy
                                                                   : QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(5);
    // The manager has no cache, so every request goes to the network; no Cache-Control is sent (AlwaysNetwork
    // would send no-cache), so caches on the way may answer within the service's own terms.
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setRawHeader("User-Agent", userAgent());
    for (const auto& [name, value] : transfer->request.headers)
        networkRequest.setRawHeader(name, value);
    platform::HttpsTrust::apply(networkRequest);

    QNetworkReply* reply = transfer->request.postBody ? network().post(networkRequest, *transfer->request.postBody)
                                                      : network().get(networkRequest);
    transfer->reply = reply;
    m_transfers.append(transfer);
    std::weak_ptr<Transfer> weak = transfer;
    if (transfer->request.deadlineMs > 0) {
        QTimer::singleShot(transfer->request.deadlineMs, reply, [this, weak] {
            const auto running = weak.lock();
            if (!running || running->finished) return;
            finish(running, {Failure::transport, QStringLiteral("The server did not answer in time")});
        });
    }
    if (transfer->request.progressWindowMs > 0) {
        auto* window = new QTimer(reply);
        window->setInterval(transfer->request.progressWindowMs);
        connect(window, &QTimer::timeout, this, [this, weak] {
            const auto running = weak.lock();
            if (!running || running->finished) return;
            if (running->received - running->receivedAtWindowStart < running->request.progressMinimumBytes) {
                finish(running, {Failure::stalled,
                                 QStringLiteral("The server stopped sending: almost nothing came for %1 seconds.")
                                     .arg(running->request.progressWindowMs / 1000.0)});
                return;
            }
            running->receivedAtWindowStart = running->received;
        });
        window->start();
    }
    auto tooLarge = [this, weak] {
        const auto running = weak.lock();
        if (!running || running->finished) return;
        finish(running, {Failure::tooLarge,
                         QStringLiteral("The answer is larger than %1 bytes").arg(running->request.byteLimit)});
    };
    // Qt sends a request again, up to three times, on a new connection when the server closed the one it was on
    // without an answer. One resend is let through: a kept-alive connection the server closed while it was idle
    // takes one, and a server that hangs up is then asked twice at most. A resend comes after a handshake on its new
    // connection, which is reported before the request goes out again (Qt waits for the report, and the abort
    // reaches its thread before the send does): the third handshake, or one after two sends, ends the fetch.
    connect(reply, &QNetworkReply::redirected, this, [weak] {
        if (const auto running = weak.lock()) {
            running->handshakes = 0;
            running->sends = 0;
        }
    });
    connect(reply, &QNetworkReply::requestSent, this, [weak] {
        if (const auto running = weak.lock()) ++running->sends;
    });
    connect(reply, &QNetworkReply::encrypted, this, [this, weak] {
        const auto running = weak.lock();
        if (!running || running->finished) return;
        if (++running->handshakes < 3 && running->sends < 2) return;
        finish(running, {Failure::transport, QStringLiteral("The server closed the connection without an answer")});
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, weak, tooLarge] {
        const auto running = weak.lock();
        if (!running) return;
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > running->request.byteLimit) tooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, weak, tooLarge] {
        const auto running = weak.lock();
        if (!running || running->finished) return;
        const QByteArray chunk = reply->readAll();
        if (running->received + chunk.size() > running->request.byteLimit) {
            tooLarge();
            return;
        }
        running->received += chunk.size();
        running->hash.addData(chunk);
        if (!running->file) {
            running->body.append(chunk);
        } else if (running->file->write(chunk) != chunk.size()) {
            finish(
                running,
                {Failure::fileError,
                 QStringLiteral("Cannot write %1: %2").arg(running->file->fileName(), running->file->errorString())});
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, weak] {
        const auto running = weak.lock();
        if (!running || running->finished) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        if (error != QNetworkReply::NoError && !(status > 0 && isServerAnswer(error))) {
            const QString reason = error == QNetworkReply::OperationCanceledError
                                       ? QStringLiteral("The server did not answer in time")
                                       : reply->errorString();
            finish(running, {Failure::transport, reason});
            return;
        }
        if (!isHttps(reply->url())) {
            finish(running, {Failure::notHttps, QStringLiteral("The server redirected to an address that is not "
                                                               "https")});
            return;
        }
        if (running->file && (!running->file->flush() || running->file->error() != QFileDevice::NoError)) {
            finish(
                running,
                {Failure::fileError,
                 QStringLiteral("Cannot write %1: %2").arg(running->file->fileName(), running->file->errorString())});
            return;
        }
        Result result;
        result.httpStatus = status;
        result.byteCount = running->received;
        result.body = std::move(running->body);
        result.sha256 = QString::fromLatin1(running->hash.result().toHex());
        for (const auto& [name, value] : reply->rawHeaderPairs())
            result.headers.append({name.toLower(), value});
        finish(running, std::move(result));
    });
    return id;
}

void HttpsFetcher::cancel(quint64 fetchId) {
    for (const std::shared_ptr<Transfer>& transfer : m_transfers) {
        if (transfer->id != fetchId || transfer->finished) continue;
        // finish() drops it from the list this loop walks.
        const std::shared_ptr<Transfer> found = transfer;
        finish(found, {Failure::cancelled, QStringLiteral("The transfer was cancelled")});
        return;
    }
}

void HttpsFetcher::release(Transfer& transfer, bool keepFile) {
    transfer.finished = true;
    if (transfer.reply) {
        QNetworkReply* reply = transfer.reply;
        reply->disconnect(this);
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
    if (transfer.file) {
        transfer.file->close();
        if (!keepFile) transfer.file->remove();
    }
}

void HttpsFetcher::finish(const std::shared_ptr<Transfer>& transfer, Result result) {
    m_transfers.removeOne(transfer);
    release(*transfer, result.succeeded());
    deliverLater(std::move(transfer->done), std::move(result));
}

void HttpsFetcher::cancelAll() {
    const auto transfers = m_transfers;
    m_transfers.clear();
    for (const auto& transfer : transfers)
        release(*transfer, false);
}

} // namespace quayline
