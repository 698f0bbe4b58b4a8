#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// One application's desktop entry: its desktop-file id is the application's bundle identifier and
// the entry file stands where a bundle stands on other systems.
struct DesktopEntry {
    QString id;                  // desktop-file id without ".desktop"
    QString path;                // the entry file
    std::optional<QString> name; // in the user's language when the file has it; none without Name
    QString icon;
    QString exec;
    QString tryExec;
    QString startupWMClass;
    bool noDisplay = false;
    QStringList categories; // the menu categories ("System", "Monitor", …)
    bool terminal = false;  // Terminal=true: runs inside a terminal

    // Reads a `Type=Application` entry. None for a file that cannot be read, has no
    // "[Desktop Entry]" group, is of another type or is marked Hidden (a deleted entry).
    // `localeNames` are tried in order for localized keys ("de_DE", "de").
    static std::optional<DesktopEntry> read(const QString& path, const QString& id, const QStringList& localeNames);

    // The program that Exec starts (its first word, quoting undone); empty when there is none.
    QString program() const;

    bool operator==(const DesktopEntry&) const = default;
};

} // namespace platform
