#include "quaylinectl/ScriptCall.h"

namespace quaylinectl {

namespace {

// The program's commands; the bus answers for what they do, this list only catches a mistyped name.
const char* const commandNames[] = {
    "get-help",           "get-status",        "list-profiles",
    "switch-profile",     "set-dock-position", "show-switcher",
    "show-preview",       "hide-preview",      "list-apps",
    "list-windows",       "get-active-window", "get-window",
    "get-windows",        "focus-window",      "minimize-window",
    "close-window",       "maximize-window",   "hide-window",
    "hide-active-window", "toggle-fullscreen", "center-window",
    "position-window",    "set-window-frame",  "set-window-position",
    "set-window-size",    "move-window",       "move-window-to-current-space",
    "list-spaces",
};

QString methodOf(const QString& command) {
    QString method;
    for (const QString& word : command.split(QLatin1Char('-'), Qt::SkipEmptyParts))
        method += word.left(1).toUpper() + word.mid(1);
    return method;
}

} // namespace

std::optional<ScriptCall> parseCommandLine(const QStringList& arguments, QString* problem) {
    const auto fail = [problem](const QString& text) {
        if (problem) *problem = text;
        return std::nullopt;
    };
    if (arguments.isEmpty()) return fail(QStringLiteral("no command given"));
    const QString command = arguments.front();
    bool known = false;
    for (const char* name : commandNames)
        known = known || command == QLatin1String(name);
    if (!known) return fail(QStringLiteral("unknown command \"%1\"").arg(command));

    ScriptCall call{methodOf(command), {}};
    bool haveDirect = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word.startsWith(QLatin1String("--"))) {
            const QString name = word.mid(2);
            if (name.isEmpty()) return fail(QStringLiteral("an option needs a name after \"--\""));
            if (i + 1 >= arguments.size()) return fail(QStringLiteral("option \"%1\" needs a value").arg(word));
            call.arguments.append({QString(name).replace(QLatin1Char('-'), QLatin1Char(' ')), arguments.at(++i)});
        } else {
            if (haveDirect) return fail(QStringLiteral("more than one direct parameter: \"%1\"").arg(word));
            haveDirect = true;
            call.arguments.append({QStringLiteral("direct"), word});
        }
    }
    return call;
}

QString usageText() {
    return QStringLiteral(
        "Usage: quaylinectl COMMAND [DIRECT] [--NAME VALUE]...\n"
        "Sends one script command to the running Quayline Pro and prints its answer.\n"
        "COMMAND is the command's words joined by \"-\" (list-windows, set-dock-position); NAME is an argument's\n"
        "name with \"-\" for blanks (--for-display). quaylinectl get-help lists the commands.\n"
        "Exit status: 0 answered, 1 the command failed, 2 bad usage, 3 Quayline Pro or the session bus is not "
        "there.\n");
}

} // namespace quaylinectl
