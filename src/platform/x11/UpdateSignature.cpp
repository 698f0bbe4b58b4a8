#include "platform/x11/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace platform::x11 {
namespace {

constexpr qsizetype keyLength = 32;
constexpr qsizetype signatureLength = 64;

std::optional<QByteArray> rawKey(const QString& base64Key) {
    auto decoded =
        QByteArray::fromBase64Encoding(base64Key.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != keyLength) return std::nullopt;
    return *decoded;
}

} // namespace

bool UpdateSignature::isValidPublicKey(const QString& base64Key) {
    const auto key = rawKey(base64Key);
    if (!key) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                                    static_cast<size_t>(key->size())),
        &EVP_PKEY_free);
    return pkey != nullptr;
}

bool UpdateSignature::verify(const QByteArray& data, const QByteArray& signature, const QString& base64Key) {
    const auto key = rawKey(base64Key);
    if (!key || signature.size() != signatureLength) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                                    static_cast<size_t>(key->size())),
        &EVP_PKEY_free);
    if (!pkey) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 signs the message itself: no digest, one-shot verification.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

} // namespace platform::x11
