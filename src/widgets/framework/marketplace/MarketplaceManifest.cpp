/*
 * Turns the catalogue's JSON into a manifest and back. Decoding goes from bytes to a JSON object,
 * then through the schema version to the entries, each of which is parsed by its own type. The
 * first problem ends it with an empty result and, if the caller passed an error string, a reason.
 * Nothing is kept between calls.
 */
#include "widgets/framework/marketplace/MarketplaceManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace quayline {

std::optional<MarketplaceManifest> MarketplaceManifest::decode(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? QStringLiteral("The manifest is not valid JSON: %1").arg(parseError.errorString())
                         : QStringLiteral("The manifest is not a JSON object");
        return std::nullopt;
    }
    return fromJson(document.object(), error);
}

std::optional<MarketplaceManifest> MarketplaceManifest::fromJson(const QJsonObject& object, QString* error) {
    // Returns nullopt so that a check can report and fail in one statement; `error` may be null.
    auto fail = [error](const QString& reason) {
        if (error) *error = QStringLiteral("The manifest cannot be read: %1").arg(reason);
        return std::nullopt;
    };
    const QJsonValue version = object.value(QStringLiteral("schemaVersion"));
    const double number = version.toDouble();
    if (!version.isDouble() || std::trunc(number) != number || std::abs(number) > 2147483647.0)
        return fail(QStringLiteral("\"schemaVersion\" is missing or not an integer"));
    const QJsonValue widgets = object.value(QStringLiteral("widgets"));
    if (!widgets.isArray()) return fail(QStringLiteral("\"widgets\" is missing or not an array"));

    MarketplaceManifest manifest;
    manifest.schemaVersion = static_cast<int>(number);
    const QJsonArray entries = widgets.toArray();
    manifest.widgets.reserve(entries.size());
    for (qsizetype index = 0; index < entries.size(); ++index) {
        // Stands when the element is no object; otherwise the entry's parser is handed it to fill.
        // The index starts at 0, so "widget 2" is the third entry.
        QString reason = QStringLiteral("it is not an object");
        const auto entry = entries.at(index).isObject()
                               ? MarketplaceWidgetEntry::fromJson(entries.at(index).toObject(), &reason)
                               : std::nullopt;
        if (!entry) return fail(QStringLiteral("widget %1: %2").arg(index).arg(reason));
        manifest.widgets.push_back(*entry);
    }
    return manifest;
}

QJsonObject MarketplaceManifest::toJson() const {
    QJsonArray entries;
    for (const MarketplaceWidgetEntry& entry : widgets)
        entries.append(entry.toJson());
    return {{QStringLiteral("schemaVersion"), schemaVersion}, {QStringLiteral("widgets"), entries}};
}

} // namespace quayline
