#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class SystemDock;
}

namespace quayline {

// The system Dock's own localized menu titles, so that its items are recognised in any language.
struct NativeDockMenuStrings {
    enum class Key {
        options,
        keepInDock,
        removeFromDock,
        openAtLogin,
        showInFinder,
        showAllWindows,
        hide,
        hideName,
        show,
        showName,
        relaunch,
        quit,
        forceQuit
    };

    QHash<QString, QString> table;

    static QString rawValue(Key key);
    static std::optional<Key> key(const QString& rawValue);

    // The Dock's table in the Dock's localization; empty on any problem (no Dock on this desktop).
    static NativeDockMenuStrings load(const platform::SystemDock& dock);
    // Whether `title` (already trimmed) is the Dock's text for one of `keys`; a "%@" in the text
    // stands for at least one character.
    bool matches(const QString& title, const QList<Key>& keys) const;
};

} // namespace quayline
