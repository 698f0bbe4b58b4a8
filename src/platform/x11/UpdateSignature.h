#pragma once

#include <QByteArray>
#include <QString>

namespace platform::x11 {

// Ed25519 signatures of update archives (OpenSSL, opened on first use). The public key is the Base64 text of the raw
// 32-byte key, as the build setting holds it.
class UpdateSignature {
public:
    UpdateSignature() = delete;

    static bool isValidPublicKey(const QString& base64Key);
    // False for any malformed key or signature.
    static bool verify(const QByteArray& data, const QByteArray& signature, const QString& base64Key);
};

} // namespace platform::x11
