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

// What a command takes besides its name: a direct parameter, and at most one named argument, known by one or more
// names (looked up in this order).
enum class DirectParameter { none, optional, required };

struct CommandRow {
    const char* name;
    DirectParameter direct = DirectParameter::none;
    std::array<const char*, 5> namedArgument{}; // unused places null
};

namespace detail {
inline constexpr DirectParameter required = DirectParameter::required;
inline constexpr DirectParameter optional = DirectParameter::optional;
} // namespace detail

inline constexpr std::array<CommandRow, 28> commands = {{
    {"get help"},
    {"get status"},
    {"list profiles"},
    {"switch profile", detail::required},
    {"set dock position", detail::required, {"forDisplay", "for display", "display", "for"}},
    {"show switcher"},
    {"show preview", detail::required, {"by"}},
    {"hide preview"},
    {"list apps"},
    {"list windows", detail::optional},
    {"get active window"},
    {"get window", detail::required},
    {"get windows", detail::optional},
    {"focus window", detail::required},
    {"minimize window", detail::required},
    {"close window", detail::required},
    {"maximize window", detail::required},
    {"hide window", detail::required},
    {"hide active window"},
    {"toggle fullscreen", detail::required},
    {"center window", detail::required},
    {"position window", detail::required, {"to", "position", "destination"}},
    {"set window frame", detail::required, {"to", "frame"}},
    {"set window position", detail::required, {"to", "position"}},
    {"set window size", detail::required, {"to", "size"}},
    {"move window", detail::required, {"toSpace", "to space", "space", "to", "destination"}},
    {"move window to current space", detail::required},
    {"list spaces"},
}};
static_assert(commands.size() == std::size_t(Command::listSpaces) + 1);

inline const CommandRow& commandRow(Command command) {
    return commands[std::size_t(command)];
}

inline QString commandName(Command command) {
    return QString::fromLatin1(commandRow(command).name);
}

// The names of a command's named argument, in lookup order; empty when it takes none.
inline QStringList namedArgumentNames(const CommandRow& row) {
    QStringList names;
    for (const char* name : row.namedArgument)
        if (name) names << QString::fromLatin1(name);
    return names;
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
