/*
 * Turns the words typed after the program's name into a method name and an ordered argument list,
 * or into a sentence saying what is wrong. The command is looked up in the protocol's table, and
 * the row found there then decides which of the remaining words are accepted. Nothing is sent
 * here: main.cpp prints the problem with the usage text, or makes the D-Bus call from the result.
 */
#include "quaylinectl/ScriptCall.h"

#include "platform/ScriptingProtocol.h"

#include <algorithm>

namespace quaylinectl {

namespace {

using platform::scripting::CommandRow;
using platform::scripting::DirectParameter;

QString commandLineName(const CommandRow& row) {
    return QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Whether the option's name (blanks for "-") is one of the names of the command's named argument.
bool namesTheArgument(const CommandRow& row, const QString& name) {
    const QStringList names = platform::scripting::namedArgumentNames(row);
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

// The first failure ends the parse and is the one reported. With `set-dock-position left
// --for-display main` the result is SetDockPosition with (direct, left) and (for display, main).
std::optional<ScriptCall> parseCommandLine(const QStringList& arguments, QString* problem) {
    const auto fail = [problem](const QString& text) {
        if (problem) *problem = text;
        return std::nullopt;
    };
    if (arguments.isEmpty()) return fail(QStringLiteral("no command given"));
    const QString command = arguments.front();
    const auto& commands = platform::scripting::commands;
    // The spelling must match exactly, so "List-Windows" is unknown, while option names are
    // compared ignoring case.
    const auto row = std::find_if(commands.begin(), commands.end(),
                                  [&](const CommandRow& known) { return commandLineName(known) == command; });
    if (row == commands.end()) return fail(QStringLiteral("unknown command \"%1\"").arg(command));

    // What the command would not read is refused here, not dropped on the way.
    ScriptCall call{platform::scripting::methodName(command, QLatin1Char('-')), {}};
    bool haveDirect = false;
    bool haveNamed = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word.startsWith(QLatin1String("--"))) {
            const QString name = word.mid(2).replace(QLatin1Char('-'), QLatin1Char(' '));
            if (name.isEmpty()) return fail(QStringLiteral("an option needs a name after \"--\""));
            if (!namesTheArgument(*row, name))
                return fail(QStringLiteral("%1 has no option \"%2\"").arg(command, word));
            if (haveNamed) return fail(QStringLiteral("\"%1\" repeats a named argument").arg(word));
            if (i + 1 >= arguments.size()) return fail(QStringLiteral("option \"%1\" needs a value").arg(word));
            haveNamed = true;
            // The value is taken whatever it looks like, even with a leading "--", and ++i keeps
            // the loop from reading it again as a word of its own.
            call.arguments.append({name, arguments.at(++i)});
        } else {
            if (row->direct == DirectParameter::none)
                return fail(QStringLiteral("%1 takes no parameter: \"%2\"").arg(command, word));
            if (haveDirect) return fail(QStringLiteral("more than one direct parameter: \"%1\"").arg(word));
            haveDirect = true;
            call.arguments.append({QStringLiteral("direct"), word});
        }
    }
    // A missing direct parameter is not refused here; readScriptCommandInput answers it with the
    // command's own message.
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
