/*
 * Turns the two picture paths into a JSON object and back. An unset path leaves its key out, so
 * with neither set the object is empty, and `finish` settles what the caller gets.
 */
#include "model/TrashSettings.h"

#include "model/LenientJsonReader.h"

namespace quayline {

QJsonObject TrashSettings::toJson() const {
    QJsonObject object;
    if (emptyIconPath) object.insert(QStringLiteral("emptyIconPath"), *emptyIconPath);
    if (fullIconPath) object.insert(QStringLiteral("fullIconPath"), *fullIconPath);
    return object;
}

std::optional<TrashSettings> TrashSettings::fromJson(const QJsonObject& object, QString* error) {
    TrashSettings settings;
    LenientJsonReader reader(object);
    reader.read("emptyIconPath", settings.emptyIconPath);
    reader.read("fullIconPath", settings.fullIconPath);
    return reader.finish(settings, error);
}

} // namespace quayline
