/*
 * Adds certificate authorities to single requests: the environment's bundle, loaded on first use,
 * joined with a list that tests can change. The list is read at each call, so a change affects
 * only requests prepared afterwards.
 */
#include "platform/HttpsTrust.h"

#include <QNetworkRequest>
#include <QSslConfiguration>

namespace platform {
namespace {

QList<QSslCertificate>& addedForTesting() {
    static QList<QSslCertificate> authorities;
    return authorities;
}

// Read once: the bundle is the process's, as OpenSSL reads it.
const QList<QSslCertificate>& environmentAuthorities() {
    static const QList<QSslCertificate> authorities = [] {
        const QString file = qEnvironmentVariable("SSL_CERT_FILE");
        return file.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(file, QSsl::Pem);
    }();
    return authorities;
}

} // namespace

QList<QSslCertificate> HttpsTrust::extraAuthorities() {
    return environmentAuthorities() + addedForTesting();
}

void HttpsTrust::apply(QNetworkRequest& request) {
    const QList<QSslCertificate> extra = extraAuthorities();
    if (extra.isEmpty()) return;
    // Starts from the default configuration because the request's own is replaced as a whole;
    // adding to it keeps the authorities already there.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(extra);
    request.setSslConfiguration(configuration);
}

void HttpsTrust::addAuthorityForTesting(const QSslCertificate& authority) {
    addedForTesting().append(authority);
}

void HttpsTrust::clearAuthoritiesForTesting() {
    addedForTesting().clear();
}

} // namespace platform
