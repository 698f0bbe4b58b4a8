#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quayline {

// One downloadable widget of the marketplace catalogue; the JSON keys are the field names.
struct MarketplaceWidgetEntry {
    // The lowest feature level an entry may ask for and still be installed here.
    static constexpr int clientFeatureLevel = 2;

    QString id;
    QString name;
    QString author;
    QString description;
    QString iconSymbol;
    std::optional<QStringList> orientations;
    // The archive's name under "bundles/"; without its last four characters, the bundle folder inside it.
    QString bundleFilename;
    std::optional<QString> sourceHash;
    // SHA-256 of the archive, 64 lowercase hexadecimal digits.
    QString sha256;
    std::optional<qint64> bundleSize;
    std::optional<int> maxSlotSpan;
    std::optional<int> requiresFeatureLevel;
    std::optional<QString> preview;

    bool operator==(const MarketplaceWidgetEntry&) const = default;

    // What installation records and update checks compare: the source hash, else the archive's.
    QString catalogueHash() const { return sourceHash.value_or(sha256); }
    bool isInstallable() const { return !requiresFeatureLevel || *requiresFeatureLevel <= clientFeatureLevel; }

    // Nothing, with the reason, when a required key is missing or any key holds the wrong type.
    static std::optional<MarketplaceWidgetEntry> fromJson(const QJsonObject& object, QString* error = nullptr);
    QJsonObject toJson() const;
};

} // namespace quayline
