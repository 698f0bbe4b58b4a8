#include "quaylinectl/ScriptCall.h"

#include "platform/ScriptingProtocol.h"

namespace quaylinectl {

std::optional<ScriptCall> parseCommandLine(const QStringList& arguments, QString* problem) {
    const auto fail = [problem](const QString& text) {
        if (problem) *problem = text;
        return std::nullopt;
    };
    if (arguments.isEmpty()) return fail(QStringLiteral("no command given"));
    const QString command = arguments.front();
    bool known = false;
    for (const char* name : platform::scripting::commandNames)
        known = known || command == QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!known) return fail(QStringLiteral("unknown command \"%1\"").arg(command));

    ScriptCall call{platform::scripting::methodName(command, QLatin1Char('-')), {}};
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
