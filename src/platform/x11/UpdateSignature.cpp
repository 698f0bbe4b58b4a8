/*
 * Checks Ed25519 signatures with OpenSSL functions looked up at run time. Both public methods
 * decode the key with rawKey, get the shared function table from crypto() and build a key object
 * with publicKey; verify then checks the whole data in one call. A malformed key, a missing
 * library or a failed OpenSSL call gives false, so false does not tell a wrong signature from a
 * check that could not run.
 */
#include "platform/x11/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <type_traits>

#include <dlfcn.h>

namespace platform::x11 {
namespace {

constexpr qsizetype keyLength = 32;
constexpr qsizetype signatureLength = 64;

// OpenSSL is opened on the first check rather than linked: a dock that never checks an update does not map it
// at start. Loaded once and kept; none of it when the library is missing, and then nothing verifies.
struct Crypto {
    // decltype takes the pointer types from OpenSSL's header without creating a link dependency on
    // the functions.
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
};

std::optional<Crypto> loadCrypto() {
    // The soname of OpenSSL 3, which the build requires.
    void* library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    const auto resolve = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        return function != nullptr;
    };
    Crypto crypto;
    // One missing function means no table at all, so code that has a table can call its functions
    // without null checks.
    if (!resolve(crypto.newRawPublicKey, "EVP_PKEY_new_raw_public_key") || !resolve(crypto.freeKey, "EVP_PKEY_free") ||
        !resolve(crypto.newContext, "EVP_MD_CTX_new") || !resolve(crypto.freeContext, "EVP_MD_CTX_free") ||
        !resolve(crypto.verifyInit, "EVP_DigestVerifyInit") || !resolve(crypto.verify, "EVP_DigestVerify"))
        return std::nullopt;
    return crypto;
}

const Crypto* crypto() {
    static const std::optional<Crypto> loaded = loadCrypto();
    return loaded ? &*loaded : nullptr;
}

std::optional<QByteArray> rawKey(const QString& base64Key) {
    // Surrounding white space is allowed, but a stray character inside aborts decoding instead of
    // being skipped. A 32-byte key is 44 base64 characters with padding.
    auto decoded =
        QByteArray::fromBase64Encoding(base64Key.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != keyLength) return std::nullopt;
    return *decoded;
}

struct KeyDeleter {
    // unique_ptr calls this only for a non-null key, which cannot exist unless crypto() has
    // loaded, so its result is not checked.
    void operator()(EVP_PKEY* key) const { crypto()->freeKey(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

Key publicKey(const Crypto& crypto, const QByteArray& raw) {
    return Key(crypto.newRawPublicKey(EVP_PKEY_ED25519, nullptr,
                                      reinterpret_cast<const unsigned char*>(raw.constData()),
                                      static_cast<size_t>(raw.size())));
}

} // namespace

bool UpdateSignature::isValidPublicKey(const QString& base64Key) {
    const auto key = rawKey(base64Key);
    const Crypto* functions = crypto();
    return key && functions && publicKey(*functions, *key) != nullptr;
}

bool UpdateSignature::verify(const QByteArray& data, const QByteArray& signature, const QString& base64Key) {
    const auto key = rawKey(base64Key);
    const Crypto* functions = crypto();
    // A signature of 63 or 65 bytes is refused before OpenSSL sees it.
    if (!key || !functions || signature.size() != signatureLength) return false;
    const Key pkey = publicKey(*functions, *key);
    if (!pkey) return false;
    struct ContextDeleter {
        void operator()(EVP_MD_CTX* context) const { crypto()->freeContext(context); }
    };
    // Declared after pkey, so the context is freed before the key it was set up with.
    const std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(functions->newContext());
    // Ed25519 signs the message itself: no digest, one-shot verification.
    if (!context || functions->verifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    // Only 1 means a match. Errors can be negative, which would count as true if the result were
    // used as a bool.
    return functions->verify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                             static_cast<size_t>(signature.size()),
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<size_t>(data.size())) == 1;
}

} // namespace platform::x11
