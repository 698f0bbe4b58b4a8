#pragma once

#include <QList>
#include <QSslCertificate>

class QNetworkRequest;

namespace platform {

// The certificate authorities every https request of the program trusts: the system's, those of the bundle that
// SSL_CERT_FILE names (OpenSSL's own way to name one, which Qt's loading does not read) and, in tests, those added.
// Verification always stays on. Main thread.
class HttpsTrust {
public:
    // Gives the request the authorities beyond the system's; leaves it on Qt's default when there are none.
    static void apply(QNetworkRequest& request);

    // Tests only: also trust this authority for every later request.
    static void addAuthorityForTesting(const QSslCertificate& authority);
    static void clearAuthoritiesForTesting();

private:
    static QList<QSslCertificate> extraAuthorities();
};

} // namespace platform
