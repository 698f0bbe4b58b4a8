#pragma once

#include "model/DockItem.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// What a quick-action button does. `item` matters only for launchItem and `shortcutName` only for
// runShortcut.
struct ActionButtonAction {
    // Declaration order is the case index that hashing feeds first.
    enum class Kind { openSettings, quitApp, restartApp, launchItem, runShortcut, fileTrayInfo, none };

    Kind kind = Kind::none;
    DockItem item;
    QString shortcutName;

    static ActionButtonAction of(Kind kind, DockItem item = {}, QString shortcutName = {}) {
        return ActionButtonAction{kind, std::move(item), std::move(shortcutName)};
    }
    static ActionButtonAction openSettings() { return of(Kind::openSettings); }
    static ActionButtonAction quitApp() { return of(Kind::quitApp); }
    static ActionButtonAction restartApp() { return of(Kind::restartApp); }
    static ActionButtonAction launchItem(DockItem item) { return of(Kind::launchItem, std::move(item)); }
    static ActionButtonAction runShortcut(QString name) { return of(Kind::runShortcut, {}, std::move(name)); }
    static ActionButtonAction fileTrayInfo() { return of(Kind::fileTrayInfo); }
    static ActionButtonAction none() { return of(Kind::none); }

    // The title when the user gave none: the item's display name (may be empty), the Shortcut's name,
    // or a fixed label.
    QString defaultTitle() const;
    QString defaultSymbol() const;
    static QString caseName(Kind kind);

    // One key naming the case; its value is an object ({} without payload, {"_0": item} or {"name": …}).
    QJsonObject toJson() const;
    static std::optional<ActionButtonAction> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const ActionButtonAction& other) const;
};

size_t qHash(const ActionButtonAction& action, size_t seed = 0);

} // namespace quayline
