/*
 * Converts between the service's JSON reply and a struct of optional fields. decode() checks each
 * known key and gives either the filled struct or a sentence saying what was wrong; toJson()
 * writes back the fields that are set. A missing key and a null both become an empty optional, so
 * the two cannot be told apart afterwards.
 */
#include "widgets/media/SyncedLyricsResponse.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace quayline {

namespace {

QString wrongType(const char* key, const char* type) {
    return QStringLiteral("The value of \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(type));
}

} // namespace

// A wrong id, duration or instrumental returns at once, while a wrong text is only noted until the
// end. With both trackName and duration of the wrong type, the reason names duration.
std::variant<SyncedLyricsResponse, QString> SyncedLyricsResponse::decode(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return error.errorString();
    if (!document.isObject()) return QStringLiteral("The reply is not a JSON object");
    const QJsonObject object = document.object();

    SyncedLyricsResponse response;
    std::optional<QString> failure;
    const auto text = [&](const char* key, std::optional<QString>& field) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) return;
        if (!value.isString()) {
            // The first wrong text key is kept; later ones do not replace it.
            failure = failure.value_or(wrongType(key, "text"));
            return;
        }
        field = value.toString();
    };
    if (const QJsonValue id = object.value(QLatin1String("id")); !id.isUndefined() && !id.isNull()) {
        const double number = id.toDouble(std::nan(""));
        // JSON numbers arrive as doubles. The bound lies just under 2^53 (about 9.007e15), below
        // which a double holds every integer exactly, so the cast loses nothing: 42.0 gives 42,
        // while 42.5 is refused.
        if (!id.isDouble() || !std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15)
            return wrongType("id", "an integer");
        response.id = qint64(number);
    }
    text("trackName", response.trackName);
    text("artistName", response.artistName);
    text("albumName", response.albumName);
    if (const QJsonValue duration = object.value(QLatin1String("duration"));
        !duration.isUndefined() && !duration.isNull()) {
        if (!duration.isDouble()) return wrongType("duration", "a number");
        response.duration = duration.toDouble();
    }
    if (const QJsonValue instrumental = object.value(QLatin1String("instrumental"));
        !instrumental.isUndefined() && !instrumental.isNull()) {
        if (!instrumental.isBool()) return wrongType("instrumental", "a boolean");
        response.instrumental = instrumental.toBool();
    }
    text("plainLyrics", response.plainLyrics);
    text("syncedLyrics", response.syncedLyrics);
    if (failure) return *failure;
    return response;
}

QJsonObject SyncedLyricsResponse::toJson() const {
    QJsonObject object;
    // QJsonValue numbers are written as doubles here; an id that came through decode() is within
    // the exact range and survives unchanged.
    if (id) object.insert(QStringLiteral("id"), double(*id));
    if (trackName) object.insert(QStringLiteral("trackName"), *trackName);
    if (artistName) object.insert(QStringLiteral("artistName"), *artistName);
    if (albumName) object.insert(QStringLiteral("albumName"), *albumName);
    if (duration) object.insert(QStringLiteral("duration"), *duration);
    if (instrumental) object.insert(QStringLiteral("instrumental"), *instrumental);
    if (plainLyrics) object.insert(QStringLiteral("plainLyrics"), *plainLyrics);
    if (syncedLyrics) object.insert(QStringLiteral("syncedLyrics"), *syncedLyrics);
    return object;
}

} // namespace quayline
