/*
 * Turns a dock profile into its JSON record and back, and provides the built-in default profile.
 * Reading works on a fresh profile and gives up at the first bad key, with a message through the
 * optional error pointer, so a caller gets a whole profile or none. Optional keys that are absent
 * leave the struct's defaults in place. Linked apps pass through normalizedBundleIds whichever key
 * they come from.
 */
#include "model/DockProfile.h"

#include "settings/store/StoredJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>

namespace quayline {

namespace {

using StoredJson::isAbsent;

// Called as `return fail(...), std::nullopt`: the comma operator sets the message and returns in
// one statement. A null pointer means that the caller wants no message.
void fail(QString* error, const QString& message) {
    if (error) *error = message;
}

// The colours keep their order, and a key with no colours is written as an empty array, so it is
// still there after reading back.
QJsonObject colorMapToJson(const DockProfile::ColorMap& map) {
    QJsonObject object;
    for (const auto& [key, colors] : map) {
        QJsonArray array;
        for (const CodableColor& color : colors)
            array.append(color.toJson());
        object.insert(key, array);
    }
    return object;
}

// All or nothing: one value that is not an array, or one colour that does not read, rejects the
// whole map instead of dropping the entry.
std::optional<DockProfile::ColorMap> colorMapFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    DockProfile::ColorMap map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray()) return std::nullopt;
        std::vector<CodableColor> colors;
        for (const QJsonValue& element : it.value().toArray()) {
            if (!element.isObject()) return std::nullopt;
            auto color = CodableColor::fromJson(element.toObject());
            if (!color) return std::nullopt;
            colors.push_back(*color);
        }
        map.emplace(it.key(), std::move(colors));
    }
    return map;
}

// An empty array gives an empty list, which differs from none: none means the value was not an
// array of strings.
std::optional<QStringList> stringListFromJson(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString()) return std::nullopt;
        list << element.toString();
    }
    return list;
}

} // namespace

QJsonObject DockProfile::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("configuration"), configuration.toJson()},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("linkedAppBundleIds"), QJsonArray::fromStringList(linkedAppBundleIds)},
        {QStringLiteral("isEnabled"), isEnabled},
        {QStringLiteral("backgroundImageOpacity"), backgroundImageOpacity},
        {QStringLiteral("backgroundImageScale"), backgroundImageScale},
        {QStringLiteral("highlightedAppGradients"), colorMapToJson(highlightedAppGradients)},
        {QStringLiteral("appCardTints"), colorMapToJson(appCardTints)},
    };
    // An unset path is left out of the record, so that reading it back leaves the field unset
    // instead of making it an empty string.
    if (customIconPath) object.insert(QStringLiteral("customIconPath"), *customIconPath);
    if (backgroundImagePath) object.insert(QStringLiteral("backgroundImagePath"), *backgroundImagePath);
    return object;
}

std::optional<DockProfile> DockProfile::fromJson(const QJsonObject& object, QString* error) {
    DockProfile profile;

    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue configuration = object.value(QLatin1String("configuration"));
    // Checked in this order, so the message names the first failing key. An empty string passes
    // for both.
    for (const auto& [key, value] : {std::pair{"id", id}, std::pair{"name", name}}) {
        if (isAbsent(value)) return fail(error, QStringLiteral("Key not found: %1").arg(key)), std::nullopt;
        if (!value.isString()) return fail(error, QStringLiteral("Type mismatch: %1").arg(key)), std::nullopt;
    }
    profile.id = id.toString();
    profile.name = name.toString();
    if (isAbsent(configuration)) return fail(error, QStringLiteral("Key not found: configuration")), std::nullopt;
    if (!configuration.isObject()) return fail(error, QStringLiteral("Type mismatch: configuration")), std::nullopt;
    // The configuration's reader gets the same error pointer, so no message of its own is set
    // here.
    auto readConfiguration = DockConfiguration::fromJson(configuration.toObject(), error);
    if (!readConfiguration) return std::nullopt;
    profile.configuration = std::move(*readConfiguration);

    // The three readers below return false only for a present value that does not fit. An absent
    // key returns true and leaves the target untouched, which is how the defaults survive.
    const auto optionalString = [&](const char* key, std::optional<QString>& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (isAbsent(value)) return true;
        if (!value.isString()) return fail(error, QStringLiteral("Type mismatch: %1").arg(key)), false;
        target = value.toString();
        return true;
    };
    // The image is drawn at this scale: a value from outside never sizes it past what the slider offers.
    const auto optionalNumber = [&](const char* key, double& target, double minimum, double maximum) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (isAbsent(value)) return true;
        const auto bounded = StoredJson::toBoundedReal(value, minimum, maximum, target);
        if (!bounded) return fail(error, QStringLiteral("Type mismatch: %1").arg(key)), false;
        target = *bounded;
        return true;
    };
    const auto optionalColors = [&](const char* key, ColorMap& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (isAbsent(value)) return true;
        auto map = colorMapFromJson(value);
        if (!map) return fail(error, QStringLiteral("Type mismatch: %1").arg(key)), false;
        target = std::move(*map);
        return true;
    };

    // `icon` is a plain string with a default, so it is read through an optional and copied over
    // only when the key was there.
    std::optional<QString> icon;
    if (!optionalString("icon", icon)) return std::nullopt;
    if (icon) profile.icon = *icon;
    if (!optionalString("customIconPath", profile.customIconPath)) return std::nullopt;

    const QJsonValue linked = object.value(QLatin1String("linkedAppBundleIds"));
    // The list decides as soon as it is present, even when empty; the single-app key is then not
    // looked at, whatever it holds.
    if (!isAbsent(linked)) {
        auto list = stringListFromJson(linked);
        if (!list) return fail(error, QStringLiteral("Type mismatch: linkedAppBundleIds")), std::nullopt;
        profile.linkedAppBundleIds = normalizedBundleIds(*list);
    } else {
        std::optional<QString> legacy;
        if (!optionalString("linkedAppBundleId", legacy)) return std::nullopt;
        // An empty string here gives no linked apps, because the normalisation drops it.
        if (legacy) profile.linkedAppBundleIds = normalizedBundleIds({*legacy});
    }

    const QJsonValue enabled = object.value(QLatin1String("isEnabled"));
    if (!isAbsent(enabled)) {
        if (!enabled.isBool()) return fail(error, QStringLiteral("Type mismatch: isEnabled")), std::nullopt;
        profile.isEnabled = enabled.toBool();
    }
    if (!optionalString("backgroundImagePath", profile.backgroundImagePath)) return std::nullopt;
    if (!optionalNumber("backgroundImageOpacity", profile.backgroundImageOpacity, minimumBackgroundImageOpacity,
                        maximumBackgroundImageOpacity))
        return std::nullopt;
    if (!optionalNumber("backgroundImageScale", profile.backgroundImageScale, minimumBackgroundImageScale,
                        maximumBackgroundImageScale))
        return std::nullopt;
    if (!optionalColors("highlightedAppGradients", profile.highlightedAppGradients)) return std::nullopt;
    if (!optionalColors("appCardTints", profile.appCardTints)) return std::nullopt;
    return profile;
}

// The list "b", "", "a", "b" becomes "b", "a". The comparison is exact, so identifiers that differ
// in case are both kept. Normalising a second time changes nothing, which lets the manager compare
// the result with the stored list to detect a real change.
QStringList DockProfile::normalizedBundleIds(const QStringList& bundleIds) {
    QStringList result;
    QSet<QString> seen;
    for (const QString& bundleId : bundleIds) {
        if (bundleId.isEmpty() || seen.contains(bundleId)) continue;
        seen.insert(bundleId);
        result << bundleId;
    }
    return result;
}

// The name is translated on the first call and kept, so a translator installed later does not
// change it.
const DockProfile& DockProfile::builtInDefault() {
    static const DockProfile profile = [] {
        DockProfile made;
        made.id = QStringLiteral("default");
        //: Default dock profile name
        made.name = QCoreApplication::translate("Quayline", "Default");
        // Made without any system Dock items; DockProfileManager replaces the pinned items in its
        // own copy.
        made.configuration.pinnedItems = DockConfiguration::defaultPinnedItems({});
        made.icon = QStringLiteral("house");
        return made;
    }();
    return profile;
}

} // namespace quayline
