/*
 * Pairs the kind of a failed lyrics fetch with optional detail text and turns both into one
 * translated message.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

namespace quayline {

// Why a lyrics fetch gave nothing.
struct SyncedLyricsError {
    enum class Kind { invalidURL, networkError, decodingError, notFound };

    // A default-made error means the track was not found; the provider relies on this for a 404.
    Kind kind = Kind::notFound;
    // The underlying failure's own description, for networkError and decodingError.
    QString underlying = {};

    QString description() const {
        switch (kind) {
        case Kind::invalidURL:
            return QCoreApplication::translate("Quayline", "Invalid URL");
        case Kind::networkError:
            return QCoreApplication::translate("Quayline", "Network error: ") + underlying;
        case Kind::decodingError:
            return QCoreApplication::translate("Quayline", "Decoding error: ") + underlying;
        case Kind::notFound:
            return QCoreApplication::translate("Quayline", "Lyrics not found");
        }
        // Reached only if kind holds a value outside the enumeration.
        return {};
    }

    bool operator==(const SyncedLyricsError&) const = default;
};

} // namespace quayline
