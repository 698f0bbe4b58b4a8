#include "model/ActionButtonAction.h"

#include "settings/store/OptionEnumeration.h"

#include <QJsonValue>

#include <array>

namespace quayline {
namespace {

using Kind = ActionButtonAction::Kind;

constexpr std::array<Kind, 7> allKinds{Kind::openSettings, Kind::quitApp,      Kind::restartApp, Kind::launchItem,
                                       Kind::runShortcut,  Kind::fileTrayInfo, Kind::none};

} // namespace

QString ActionButtonAction::caseName(Kind kind) {
    switch (kind) {
    case Kind::openSettings:
        return QStringLiteral("openSettings");
    case Kind::quitApp:
        return QStringLiteral("quitApp");
    case Kind::restartApp:
        return QStringLiteral("restartApp");
    case Kind::launchItem:
        return QStringLiteral("launchItem");
    case Kind::runShortcut:
        return QStringLiteral("runShortcut");
    case Kind::fileTrayInfo:
        return QStringLiteral("fileTrayInfo");
    case Kind::none:
        return QStringLiteral("none");
    }
    return {};
}

QString ActionButtonAction::defaultTitle() const {
    switch (kind) {
    case Kind::launchItem:
        return item.displayName();
    case Kind::runShortcut:
        return shortcutName;
    //: Action button label
    case Kind::openSettings:
        return translatedText("Open Settings");
    //: Action button label
    case Kind::quitApp:
        return translatedText("Quit App");
    //: Action button label
    case Kind::restartApp:
        return translatedText("Restart App");
    //: Action button label
    case Kind::fileTrayInfo:
        return translatedText("File Tray");
    //: Action button label
    case Kind::none:
        return translatedText("Empty");
    }
    return {};
}

QString ActionButtonAction::defaultSymbol() const {
    switch (kind) {
    case Kind::launchItem:
        return QStringLiteral("app");
    case Kind::runShortcut:
        return QStringLiteral("bolt.fill");
    case Kind::openSettings:
        return QStringLiteral("gearshape");
    case Kind::quitApp:
        return QStringLiteral("xmark.app");
    case Kind::restartApp:
        return QStringLiteral("arrow.trianglehead.2.clockwise");
    case Kind::fileTrayInfo:
        return QStringLiteral("tray.full");
    case Kind::none:
        return QString();
    }
    return {};
}

QJsonObject ActionButtonAction::toJson() const {
    QJsonObject payload;
    if (kind == Kind::launchItem)
        payload.insert(QStringLiteral("_0"), item.toJson());
    else if (kind == Kind::runShortcut)
        payload.insert(QStringLiteral("name"), shortcutName);
    return QJsonObject{{caseName(kind), payload}};
}

std::optional<ActionButtonAction> ActionButtonAction::fromJson(const QJsonObject& object, QString* error) {
    std::optional<Kind> found;
    int caseKeys = 0;
    for (const Kind candidate : allKinds) {
        if (!object.contains(caseName(candidate))) continue;
        ++caseKeys;
        found = candidate;
    }
    if (caseKeys != 1) {
        if (error) *error = QStringLiteral("Invalid number of keys found, expected one.");
        return std::nullopt;
    }
    const QString key = caseName(*found);
    const QJsonValue value = object.value(key);
    if (!value.isObject()) {
        if (error) *error = QStringLiteral("Type mismatch: %1 is not an object").arg(key);
        return std::nullopt;
    }
    const QJsonObject payload = value.toObject();
    ActionButtonAction action = of(*found);
    if (*found == Kind::launchItem) {
        const QJsonValue stored = payload.value(QLatin1String("_0"));
        if (!stored.isObject()) {
            if (error) *error = QStringLiteral("Key not found or not an object: _0");
            return std::nullopt;
        }
        std::optional<DockItem> item = DockItem::fromJson(stored.toObject(), error);
        if (!item) return std::nullopt;
        action.item = std::move(*item);
    } else if (*found == Kind::runShortcut) {
        const QJsonValue name = payload.value(QLatin1String("name"));
        if (!name.isString()) {
            if (error) *error = QStringLiteral("Key not found or not a string: name");
            return std::nullopt;
        }
        action.shortcutName = name.toString();
    }
    return action;
}

bool ActionButtonAction::operator==(const ActionButtonAction& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::launchItem) return item == other.item;
    if (kind == Kind::runShortcut) return shortcutName == other.shortcutName;
    return true;
}

size_t qHash(const ActionButtonAction& action, size_t seed) {
    seed = qHashMulti(seed, int(action.kind));
    if (action.kind == ActionButtonAction::Kind::launchItem) return qHash(action.item, seed);
    if (action.kind == ActionButtonAction::Kind::runShortcut) return qHashMulti(seed, action.shortcutName);
    return seed;
}

} // namespace quayline
