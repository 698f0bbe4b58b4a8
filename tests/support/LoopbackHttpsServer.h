#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>
#include <utility>

namespace quayline::test {

// An https server of the test's own on 127.0.0.1 (python3's http.server), with a certificate authority and a
// server certificate that openssl makes in a temporary folder. Paths it was not told to serve answer 404.
// Hand caCertificate() to HttpsFetcher::addTrustedCertificateForTesting; nothing else trusts it.
class LoopbackHttpsServer {
public:
    LoopbackHttpsServer();
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    // False, with the reason in errorText(), when openssl or python3 failed.
    bool isRunning() const { return m_port > 0; }
    const QString& errorText() const { return m_error; }
    // "https://127.0.0.1:<port>/".
    QUrl baseUrl() const;
    QSslCertificate caCertificate() const;

    // `path` is the request path, "/manifest.json".
    void serve(const QString& path, const QByteArray& body, int status = 200);
    void serveFile(const QString& path, const QString& file, int status = 200);
    // A body with response headers of its own. With `lastModified`, the answer carries it as Last-Modified, and a
    // request whose If-Modified-Since equals it gets 304 with the same headers and no body. With `truncateAt`, the
    // whole length is announced but only that many bytes are sent before the connection closes. With `holdOpen`, no
    // length is announced and the connection stays open after the body.
    struct Reply {
        QByteArray body;
        int status = 200;
        QList<std::pair<QString, QString>> headers = {};
        QString lastModified = {};
        std::optional<qint64> truncateAt = std::nullopt;
        // Set: the length is not announced, and the connection stays open after the body.
        bool holdOpen = false;
    };
    void serveReply(const QString& path, const Reply& reply);
    // `size` zero bytes, made as they are sent; with or without a Content-Length. A negative size never ends.
    void serveZeros(const QString& path, qint64 size, bool announceLength);
    // Takes requests for `path` and never answers them.
    void stall(const QString& path);
    // Takes requests for `path` and closes their connection without a word of answer.
    void hangUp(const QString& path);
    // Answers `body` to the first request on each connection and keeps the connection open; a later request on a
    // kept connection finds it closed without an answer, as a server that ended the idle connection meanwhile.
    void keepAliveOnce(const QString& path, const QByteArray& body);
    // Answers with `size` announced bytes, sent one every `intervalSeconds`: a transfer that never quite stops.
    void trickle(const QString& path, qint64 size, double intervalSeconds);
    // Answers `status` (a 3xx) with a Location header.
    void redirect(const QString& path, const QUrl& location, int status = 302);
    int requestCount(const QString& path) const;
    // Connections accepted so far, whether or not their client went on to trust the certificate and ask.
    int connectionCount() const;
    // The requests for `path`, in order: their targets as sent (still percent-encoded), User-Agent headers,
    // methods, Content-Type headers and bodies (as UTF-8 text).
    struct LoggedRequest {
        QString target;
        QString userAgent;
        QString method;
        QString contentType;
        QByteArray body;
        QString ifModifiedSince;
        QString cacheControl; // Cache-Control and Pragma, run together
    };
    QList<LoggedRequest> requests(const QString& path) const;

private:
    bool run(const QString& program, const QStringList& arguments);
    // Writes the body to a file of its own and gives the route that serves it.
    QJsonObject bodyRoute(const QByteArray& body, int status);
    void writeRoutes();

    QTemporaryDir m_folder;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
    QJsonObject m_routes;
    int m_bodies = 0;
};

} // namespace quayline::test
