/*
 * Turns dock profiles into the JSON object of an export file and reads such an object back.
 * Reading is strict and stops at the first problem: a missing, null or wrongly typed top-level key
 * is refused as a foreign file, a bad list entry as an unreadable profile. Refusals are thrown, so
 * a caller gets a complete envelope or none.
 */
#include "model/ExportEnvelope.h"

#include "model/DockProfileTransferError.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <cmath>

namespace quayline {

namespace {

using Case = DockProfileTransferError::Case;

[[noreturn]] void refuse(Case kind, const QString& message) {
    throw DockProfileTransferError{kind, message};
}

QString notAnExport(const QString& reason) {
    //: Dock profile import error; %1 says what is wrong with the file
    return QCoreApplication::translate("Quayline", "The file is not a dock profile export: %1.").arg(reason);
}

QJsonValue required(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        refuse(Case::foreignFile, notAnExport(QStringLiteral("the key \"%1\" is missing").arg(QLatin1String(key))));
    return value;
}

} // namespace

QJsonObject ExportEnvelope::toJson() const {
    QJsonArray list;
    for (const DockProfile& profile : profiles)
        list.append(profile.toJson());
    return QJsonObject{
        {QStringLiteral("formatVersion"), formatVersion},
        {QStringLiteral("appVersion"), appVersion},
        {QStringLiteral("profiles"), list},
    };
}

ExportEnvelope ExportEnvelope::fromJson(const QJsonObject& object) {
    ExportEnvelope envelope;

    const QJsonValue version = required(object, "formatVersion");
    const double number = version.toDouble(std::nan(""));
    // 1.5 fails because its truncated value is 1. The limit of 1e9 keeps the cast below within the
    // range of int; 3e9 would not fit. Any other whole number passes, even one that differs from
    // currentFormatVersion: the two are not compared here.
    if (!version.isDouble() || std::trunc(number) != number || std::abs(number) > 1e9)
        refuse(Case::foreignFile, notAnExport(QStringLiteral("\"formatVersion\" is not a whole number")));
    envelope.formatVersion = int(number);

    const QJsonValue appVersion = required(object, "appVersion");
    if (!appVersion.isString()) refuse(Case::foreignFile, notAnExport(QStringLiteral("\"appVersion\" is not a text")));
    envelope.appVersion = appVersion.toString();

    const QJsonValue profiles = required(object, "profiles");
    if (!profiles.isArray()) refuse(Case::foreignFile, notAnExport(QStringLiteral("\"profiles\" is not a list")));
    const QJsonArray list = profiles.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString reason;
        std::optional<DockProfile> profile;
        if (list.at(i).isObject())
            profile = DockProfile::fromJson(list.at(i).toObject(), &reason);
        else
            reason = QStringLiteral("not an object");
        // The position in the message counts from one, so a bad entry at index 1 is reported as
        // profile 2.
        if (!profile)
            //: Dock profile import error; %1 is the profile's position in the file, %2 the reason
            refuse(Case::unreadableProfile,
                   QCoreApplication::translate("Quayline", "Profile %1 in the file cannot be read (%2).")
                       .arg(i + 1)
                       .arg(reason));
        envelope.profiles.push_back(std::move(*profile));
    }
    return envelope;
}

// A version of blanks alone counts as none; any other is returned as given, with its outer blanks.
QString ExportEnvelope::appVersionOrUnknown(const QString& version) {
    return version.trimmed().isEmpty() ? QStringLiteral("Unknown") : version;
}

} // namespace quayline
