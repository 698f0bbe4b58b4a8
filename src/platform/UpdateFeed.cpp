#include "platform/UpdateFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::optional<QList<quint64>> versionParts(const QString& version) {
    if (version.isEmpty()) return std::nullopt;
    QList<quint64> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        // Digits only: toULongLong would also take "+1" or " 1".
        if (part.isEmpty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        parts.append(part.toULongLong(&ok));
    }
    return parts;
}

std::optional<UpdateItem> parseItem(const QJsonObject& object, const QUrl& feedUrl) {
    UpdateItem item;
    item.version = object.value(QLatin1String("version")).toString();
    if (!versionParts(item.version)) return std::nullopt;
    item.displayVersion = object.value(QLatin1String("displayVersion")).toString(item.version);
    if (item.displayVersion.isEmpty()) item.displayVersion = item.version;
    item.channel = object.value(QLatin1String("channel")).toString();

    if (const QJsonValue date = object.value(QLatin1String("publishedDate")); date.isString()) {
        const QDateTime parsed = QDateTime::fromString(date.toString(), Qt::ISODate);
        if (parsed.isValid()) item.date = parsed;
    }
    if (const QJsonValue notes = object.value(QLatin1String("releaseNotes")); notes.isString())
        item.description = notes.toString();

    const QUrl reference(object.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    if (!reference.isValid() || reference.isEmpty()) return std::nullopt;
    item.archiveUrl = feedUrl.resolved(reference);

    if (const QJsonValue length = object.value(QLatin1String("length")); !length.isUndefined()) {
        const double bytes = length.toDouble(-1);
        if (bytes < 0 || bytes != std::floor(bytes) || bytes > 9.0e15) return std::nullopt;
        item.archiveLength = static_cast<quint64>(bytes);
    }
    if (const QJsonValue signature = object.value(QLatin1String("signature")); signature.isString()) {
        const auto decoded =
            QByteArray::fromBase64Encoding(signature.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        item.signature = *decoded;
    }
    return item;
}

} // namespace

std::optional<QList<UpdateItem>> UpdateFeed::parse(const QByteArray& document, const QUrl& feedUrl,
                                                   QString* errorMessage) {
    auto fail = [errorMessage](const QString& reason) {
        if (errorMessage) *errorMessage = reason;
        return std::nullopt;
    };
    if (document.size() > maxSize) return fail(QStringLiteral("The update feed is too large"));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return fail(QStringLiteral("The update feed is not a JSON object"));
    const QJsonValue items = json.object().value(QLatin1String("items"));
    if (!items.isArray()) return fail(QStringLiteral("The update feed has no list of items"));

    QList<UpdateItem> result;
    for (const QJsonValue& entry : items.toArray())
        if (entry.isObject())
            if (auto item = parseItem(entry.toObject(), feedUrl)) result.append(std::move(*item));
    return result;
}

std::optional<UpdateItem> UpdateFeed::bestUpdate(const QList<UpdateItem>& items, const QString& currentVersion,
                                                 const QSet<QString>& allowedChannels) {
    const UpdateItem* best = nullptr;
    for (const UpdateItem& item : items) {
        if (!item.channel.isEmpty() && !allowedChannels.contains(item.channel)) continue;
        const auto newer = compareVersions(item.version, currentVersion);
        if (!newer || *newer <= 0) continue;
        if (!best || compareVersions(item.version, best->version).value_or(0) > 0) best = &item;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<int> UpdateFeed::compareVersions(const QString& a, const QString& b) {
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right) return std::nullopt;
    for (qsizetype i = 0; i < std::max(left->size(), right->size()); ++i) {
        const quint64 l = i < left->size() ? left->at(i) : 0;
        const quint64 r = i < right->size() ? right->at(i) : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

} // namespace platform
