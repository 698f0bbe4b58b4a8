/*
 * Makes a throwaway certificate authority and server certificate with openssl, runs a python3
 * script as a child process, and steers it through files in one temporary folder. The constructor
 * works in a fixed order (certificates, route table, process, port line) and stops at the first
 * step that fails, which leaves the port at 0. After that, the methods that set up a path change
 * the table in memory and write it out whole again, so answers can change while the server runs.
 * The request and connection queries read log files from the same folder.
 */
#include "support/LoopbackHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace quayline::test {

LoopbackHttpsServer::LoopbackHttpsServer() {
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString dir = m_folder.path();
    QFile extensions(dir + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) return;
    // Clients connect to a bare address, and certificate checks match an address against an IP
    // entry of subjectAltName, not against a DNS name. These extensions reach the certificate only
    // through -extfile in the signing step below.
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=critical,CA:FALSE\n"
                     "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    // Shared by both commands that create a key. -nodes leaves the key files unencrypted, so
    // openssl does not stop to ask for a passphrase.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Each command needs the files of the one before: the self-signed authority, then the server's
    // key and signing request, then the request signed with ca.pem and ca.key. The || chain stops
    // at the first failure, and run() has already put the reason in m_error.
    if (!run(QStringLiteral("openssl"),
             QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                 QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("/ca.key"), QStringLiteral("-out"),
                             dir + QStringLiteral("/ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=Quayline test authority"),
                             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                             QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) ||
        !run(QStringLiteral("openssl"), QStringList{QStringLiteral("req")} + ecKey +
                                            QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("/server.key"),
                                                        QStringLiteral("-out"), dir + QStringLiteral("/server.csr"),
                                                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) ||
        !run(QStringLiteral("openssl"),
             {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              dir + QStringLiteral("/server.csr"), QStringLiteral("-CA"), dir + QStringLiteral("/ca.pem"),
              QStringLiteral("-CAkey"), dir + QStringLiteral("/ca.key"), QStringLiteral("-CAcreateserial"),
              QStringLiteral("-out"), dir + QStringLiteral("/server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
              QStringLiteral("-extfile"), dir + QStringLiteral("/server.ext")}))
        return;
    // Written before the process starts, so the table exists, though empty, by the time a request
    // can arrive.
    writeRoutes();
    m_server.setProgram(QStringLiteral("python3"));
    m_server.setArguments({QStringLiteral(QUAYLINE_LOOPBACK_HTTPS_SERVER_SCRIPT), dir,
                           dir + QStringLiteral("/server.pem"), dir + QStringLiteral("/server.key")});
    // Standard output is parsed for the port below, so error output must not mix into it; it is
    // kept apart for the failure message.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start();
    if (!m_server.waitForStarted(10'000)) {
        m_error = QStringLiteral("python3 did not start: ") + m_server.errorString();
        return;
    }
    // One read may bring only part of a line, so this waits until a whole one is there. It gives
    // up when the process ends or 20 s pass without new output; the limit applies to each wait,
    // not to the total.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(20'000)) {
    }
    bool ok = false;
    // A line "40123\n" is trimmed and gives 40123. If the wait ended without output, the line is
    // empty, the conversion fails and ok is false.
    m_port = m_server.readLine().trimmed().toInt(&ok);
    if (!ok || m_port <= 0) {
        m_port = 0;
        m_error = QStringLiteral("the server did not report its port: ") +
                  QString::fromLocal8Bit(m_server.readAllStandardError());
    }
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    // Asks politely first and kills after 5 s. The process must have ended before the members go:
    // m_server is destroyed before m_folder, which then removes the files the script was using.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5'000)) {
            m_server.kill();
            m_server.waitForFinished(5'000);
        }
    }
}

bool LoopbackHttpsServer::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started or is still running
    // after 30 s, so the exit status and code are looked at only for a process that ended. With
    // the channels merged, the message holds what it printed on either.
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

QUrl LoopbackHttpsServer::baseUrl() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_port));
}

QSslCertificate LoopbackHttpsServer::caCertificate() const {
    // A missing or unreadable ca.pem gives an empty list, and the caller gets a null certificate.
    const auto certificates = QSslCertificate::fromPath(m_folder.filePath(QStringLiteral("ca.pem")));
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

QJsonObject LoopbackHttpsServer::bodyRoute(const QByteArray& body, int status) {
    // The counter only rises, so each body gets a new file ("body-1", "body-2") and setting a path
    // again leaves the earlier body's file unchanged.
    const QString name = QStringLiteral("body-%1").arg(++m_bodies);
    QFile file(m_folder.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(body);
    file.close();
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("file"), name}};
}

void LoopbackHttpsServer::serve(const QString& path, const QByteArray& body, int status) {
    // The body file is complete before the table that names it is written. A second call for the
    // same path replaces its route.
    m_routes.insert(path, bodyRoute(body, status));
    writeRoutes();
}

void LoopbackHttpsServer::serveFile(const QString& path, const QString& file, int status) {
    QFile source(file);
    // A file that cannot be opened is served as an empty body, still with the given status.
    serve(path, source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray(), status);
}

void LoopbackHttpsServer::serveReply(const QString& path, const Reply& reply) {
    QJsonObject route = bodyRoute(reply.body, reply.status);
    QJsonObject headers;
    for (const auto& [name, value] : reply.headers)
        headers.insert(name, value);
    route.insert(QStringLiteral("headers"), headers);
    if (!reply.lastModified.isEmpty()) route.insert(QStringLiteral("lastModified"), reply.lastModified);
    // The key is present whenever the optional is set, so a limit of 0 bytes differs from no
    // limit. The number is stored as a double, exact up to 2^53.
    if (reply.truncateAt) route.insert(QStringLiteral("truncate"), double(*reply.truncateAt));
    if (reply.holdOpen) route.insert(QStringLiteral("holdOpen"), true);
    m_routes.insert(path, route);
    writeRoutes();
}

void LoopbackHttpsServer::serveZeros(const QString& path, qint64 size, bool announceLength) {
    // Only the size goes into the table and no body file is made, so a huge answer takes no disk
    // space.
    m_routes.insert(path, QJsonObject{{QStringLiteral("status"), 200},
                                      {QStringLiteral("zeros"), double(size)},
                                      {QStringLiteral("length"), announceLength}});
    writeRoutes();
}

void LoopbackHttpsServer::stall(const QString& path) {
    m_routes.insert(path, QJsonObject{{QStringLiteral("stall"), true}});
    writeRoutes();
}

void LoopbackHttpsServer::hangUp(const QString& path) {
    m_routes.insert(path, QJsonObject{{QStringLiteral("hangUp"), true}});
    writeRoutes();
}

void LoopbackHttpsServer::keepAliveOnce(const QString& path, const QByteArray& body) {
    QJsonObject route = bodyRoute(body, 200);
    route.insert(QStringLiteral("keepAliveOnce"), true);
    m_routes.insert(path, route);
    writeRoutes();
}

void LoopbackHttpsServer::trickle(const QString& path, qint64 size, double intervalSeconds) {
    m_routes.insert(path, QJsonObject{{QStringLiteral("status"), 200},
                                      {QStringLiteral("trickle"), double(size)},
                                      {QStringLiteral("interval"), intervalSeconds}});
    writeRoutes();
}

void LoopbackHttpsServer::redirect(const QString& path, const QUrl& location, int status) {
    QJsonObject route = bodyRoute(QByteArray(), status);
    route.insert(QStringLiteral("location"), location.toString());
    m_routes.insert(path, route);
    writeRoutes();
}

int LoopbackHttpsServer::requestCount(const QString& path) const {
    return int(requests(path).size());
}

int LoopbackHttpsServer::connectionCount() const {
    // One line stands for one connection; a log that does not exist yet counts as none.
    QFile log(m_folder.filePath(QStringLiteral("connections.log")));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return int(log.readAll().count('\n'));
}

QList<LoopbackHttpsServer::LoggedRequest> LoopbackHttpsServer::requests(const QString& path) const {
    QFile log(m_folder.filePath(QStringLiteral("targets.log")));
    QList<LoggedRequest> found;
    if (!log.open(QIODevice::ReadOnly)) return found;
    // The piece after the last newline is empty and parses to an empty object, so its target is
    // empty and it is skipped below, as is a line that is not valid JSON.
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        const QString target = entry.value(QStringLiteral("target")).toString();
        // Only the part before the "?" is compared: "/a.json?v=2" is found under "/a.json", and
        // the entry keeps the full target. A `path` that itself has a query matches nothing.
        if (target.isEmpty() || target.section(QLatin1Char('?'), 0, 0) != path) continue;
        found.append({target, entry.value(QStringLiteral("userAgent")).toString(),
                      entry.value(QStringLiteral("method")).toString(),
                      entry.value(QStringLiteral("contentType")).toString(),
                      entry.value(QStringLiteral("body")).toString().toUtf8(),
                      entry.value(QStringLiteral("ifModifiedSince")).toString(),
                      entry.value(QStringLiteral("cacheControl")).toString()});
    }
    return found;
}

void LoopbackHttpsServer::writeRoutes() {
    // Replaced whole, so a request never reads half a table.
    QSaveFile file(m_folder.filePath(QStringLiteral("routes.json")));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(m_routes).toJson(QJsonDocument::Compact));
    file.commit();
}

} // namespace quayline::test
