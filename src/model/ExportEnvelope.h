#pragma once

#include "model/DockProfile.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

struct DockProfileTransferError;

// The whole dock profile export file.
struct ExportEnvelope {
    static constexpr int currentFormatVersion = 1;

    int formatVersion = currentFormatVersion;
    QString appVersion;
    std::vector<DockProfile> profiles;

    QJsonObject toJson() const;
    // All three keys are required and one unreadable profile fails the whole file.
    // Throws DockProfileTransferError.
    static ExportEnvelope fromJson(const QJsonObject& object);

    // The short version string to write: "Unknown" when there is none.
    static QString appVersionOrUnknown(const QString& version);

    bool operator==(const ExportEnvelope&) const = default;
};

} // namespace quayline
