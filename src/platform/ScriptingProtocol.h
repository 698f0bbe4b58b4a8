#pragma once

// What the scripting interface and its clients agree on: where it is on the bus, its commands and its errors.
// Header only, so that quaylinectl, which links none of the program's libraries, reads the same table.

#include <QString>
#include <QStringList>

#include <array>

namespace platform::scripting {

inline constexpr const char* busName = "com.vovudidazov.quayline";
inline constexpr const char* objectPath = "/com/vovudidazov/quayline/Scripting";
inline constexpr const char* interfaceName = "com.vovudidazov.quayline.Scripting1";
inline constexpr const char* errorPrefix = "com.vovudidazov.quayline.Scripting1.Error.";

// The commands as scripts name them, in table order.
enum class Command {
    getHelp,
    getStatus,
    listProfiles,
    switchProfile,
    setDockPosition,
    showSwitcher,
    showPreview,
    hidePreview,
    listApps,
    listWindows,
    getActiveWindow,
    getWindow,
    getWindows,
    focusWindow,
    minimizeWindow,
    closeWindow,
    maximizeWindow,
    hideWindow,
    hideActiveWindow,
    toggleFullscreen,
    centerWindow,
    positionWindow,
    setWindowFrame,
    setWindowPosition,
    setWindowSize,
    moveWindow,
    moveWindowToCurrentSpace,
    listSpaces,
};

inline constexpr std::array<const char*, 28> commandNames = {
    "get help",           "get status",        "list profiles",
    "switch profile",     "set dock position", "show switcher",
    "show preview",       "hide preview",      "list apps",
    "list windows",       "get active window", "get window",
    "get windows",        "focus window",      "minimize window",
    "close window",       "maximize window",   "hide window",
    "hide active window", "toggle fullscreen", "center window",
    "position window",    "set window frame",  "set window position",
    "set window size",    "move window",       "move window to current space",
    "list spaces",
};
static_assert(commandNames.size() == std::size_t(Command::listSpaces) + 1);

inline QString commandName(Command command) {
    return QString::fromLatin1(commandNames[std::size_t(command)]);
}

// The method that carries a command: its words, separated by `separator`, each capitalised and joined
// ("get help" → "GetHelp"; the command line's "get-help" with '-').
inline QString methodName(const QString& words, QChar separator = QLatin1Char(' ')) {
    QString method;
    for (const QString& word : words.split(separator, Qt::SkipEmptyParts))
        method += word.left(1).toUpper() + word.mid(1);
    return method;
}

// What a caller receives for a failed command; the kind decides the error name and number.
enum class ErrorKind { invalidParameter, notFound, ambiguous, commandFailed, failed, limitsExceeded };

struct ErrorRow {
    ErrorKind kind;
    const char* name; // after errorPrefix, or a whole name of the bus's own
    bool ownName;     // under errorPrefix
    int number;
};

// Too many calls waiting at once: the bus's own error, as the connection's caller check answers a flood.
inline constexpr const char* limitsExceededName = "org.freedesktop.DBus.Error.LimitsExceeded";
inline constexpr const char* limitsExceededMessage = "Too many calls at once";

inline constexpr ErrorRow errorRows[] = {
    {ErrorKind::invalidParameter, "InvalidParameter", true, -1700},
    {ErrorKind::notFound, "NotFound", true, -1728},
    {ErrorKind::ambiguous, "Ambiguous", true, -10000},
    {ErrorKind::commandFailed, "CommandFailed", true, -10000},
    {ErrorKind::failed, "Failed", true, -10000},
    {ErrorKind::limitsExceeded, limitsExceededName, false, -10000},
};

inline QString errorName(const ErrorRow& row) {
    return row.ownName ? QLatin1String(errorPrefix) + QLatin1String(row.name) : QString::fromLatin1(row.name);
}

// The row of an error name; none for a name outside the table.
inline const ErrorRow* errorRowNamed(const QString& name) {
    for (const ErrorRow& row : errorRows)
        if (name == errorName(row)) return &row;
    return nullptr;
}

inline const ErrorRow& errorRow(ErrorKind kind) {
    for (const ErrorRow& row : errorRows)
        if (row.kind == kind) return row;
    return errorRows[std::size_t(ErrorKind::failed)];
}

} // namespace platform::scripting
