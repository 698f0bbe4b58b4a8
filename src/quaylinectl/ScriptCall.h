#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace quaylinectl {

// Exit codes of quaylinectl.
enum ExitCode { success = 0, errorReply = 1, badUsage = 2, noProgram = 3 };

// One call as the command line gives it: `quaylinectl COMMAND [DIRECT] [--NAME VALUE]…`.
struct ScriptCall {
    QString method;                           // "set-dock-position" → "SetDockPosition"
    QList<QPair<QString, QString>> arguments; // in command-line order; the direct parameter under "direct"

    bool operator==(const ScriptCall&) const = default;
};

// The call, or none with `problem` saying what is wrong with the command line (arguments without the program name).
std::optional<ScriptCall> parseCommandLine(const QStringList& arguments, QString* problem);
QString usageText();

} // namespace quaylinectl
