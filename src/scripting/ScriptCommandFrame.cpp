/*
 * Holds the command table and the steps that the commands share: finding a command by its method
 * name, reading its arguments, encoding its answer and turning exceptions into errors. The table
 * is built once from the protocol's rows, to which it adds the messages for missing arguments. A
 * call finds its row with scriptCommandForMethod, then reads its input with readScriptCommandInput
 * inside the body given to runScriptCommand, so that a missing argument becomes an error answer
 * like any other failure.
 */
#include "scripting/ScriptCommandFrame.h"

#include "core/LocalizedStandardCompare.h"
#include "scripting/AutomationCommandError.h"
#include "settings/store/StoredJsonWriter.h"

#include <QJsonValue>

#include <cmath>

namespace quayline {

namespace {

using Direct = ScriptCommandEntry::Direct;

const QString directKey = QStringLiteral("direct");

using C = platform::scripting::Command;
using platform::scripting::commandName;

// The command's row of the protocol says what it takes; the table adds the messages for what is missing.
ScriptCommandEntry entry(C command, const QString& directMissing = {}, const char* namedMissing = nullptr) {
    // A null namedMissing makes the named argument optional; a message makes it required. Whether
    // the command has a named argument at all still comes from the row's names.
    const platform::scripting::CommandRow& row = platform::scripting::commandRow(command);
    ScriptCommandEntry entry{.name = commandName(command)};
    switch (row.direct) {
    case platform::scripting::DirectParameter::none:
        entry.direct = Direct::none;
        break;
    case platform::scripting::DirectParameter::optional:
        entry.direct = Direct::optional;
        break;
    case platform::scripting::DirectParameter::required:
        entry.direct = Direct::required;
        break;
    }
    entry.directMissing = directMissing;
    entry.aliases = platform::scripting::namedArgumentNames(row);
    entry.namedRequired = namedMissing != nullptr;
    if (namedMissing) entry.namedMissing = QString::fromLatin1(namedMissing);
    return entry;
}

ScriptCommandEntry window(C command, const char* namedMissing = nullptr) {
    ScriptCommandEntry found =
        entry(command, commandName(command) + QStringLiteral(" requires a window id or \"active\"."), namedMissing);
    // The protocol's row has no notion of a window specifier, so the kind is set over what entry()
    // read from it. Reading treats it like required.
    found.direct = Direct::window;
    return found;
}

std::vector<ScriptCommandEntry> makeTable() {
    return {
        entry(C::getHelp),
        entry(C::getStatus),
        entry(C::listProfiles),
        entry(C::switchProfile, QStringLiteral("switch profile requires a profile name or id.")),
        entry(C::setDockPosition, QStringLiteral("set dock position requires \"bottom\", \"left\", or \"right\".")),
        entry(C::showSwitcher),
        entry(C::showPreview, QStringLiteral("show preview requires an app name, bundle id, or pid.")),
        entry(C::hidePreview),
        entry(C::listApps),
        entry(C::listWindows),
        entry(C::getActiveWindow),
        window(C::getWindow),
        entry(C::getWindows),
        window(C::focusWindow),
        window(C::minimizeWindow),
        window(C::closeWindow),
        window(C::maximizeWindow),
        window(C::hideWindow),
        entry(C::hideActiveWindow),
        window(C::toggleFullscreen),
        window(C::centerWindow),
        window(C::positionWindow, "position window requires a destination such as \"left\" or \"top-right\"."),
        window(C::setWindowFrame, "set window frame requires \"x,y,width,height\"."),
        window(C::setWindowPosition, "set window position requires \"x,y\"."),
        window(C::setWindowSize, "set window size requires \"width,height\"."),
        window(C::moveWindow, "move window requires a managed space id or \"current\"."),
        window(C::moveWindowToCurrentSpace),
        entry(C::listSpaces),
    };
}

// Text passes as it is; a number passes only where numbersCount is true, so a named argument may
// be the number 2 but a direct parameter may not.
std::optional<QString> textOf(const platform::ScriptValue& value, bool numbersCount) {
    if (value.kind == platform::ScriptValue::Kind::text) return value.text;
    if (numbersCount && value.kind == platform::ScriptValue::Kind::number) return value.text;
    return std::nullopt;
}

} // namespace

QString ScriptCommandEntry::method() const {
    return platform::scripting::methodName(name);
}

QString ScriptCommandEntry::commandLineName() const {
    return QString(name).replace(QLatin1Char(' '), QLatin1Char('-'));
}

const std::vector<ScriptCommandEntry>& scriptCommandTable() {
    // Built on first use and never changed afterwards, so the pointers that scriptCommandForMethod
    // hands out stay valid until the program exits.
    static const std::vector<ScriptCommandEntry> table = makeTable();
    return table;
}

const ScriptCommandEntry* scriptCommandForMethod(const QString& method) {
    for (const ScriptCommandEntry& entry : scriptCommandTable())
        if (entry.method() == method) return &entry;
    return nullptr;
}

bool equalsIgnoringCaseAndDiacritics(const QString& a, const QString& b) {
    return foldedForComparison(a) == foldedForComparison(b);
}

std::optional<QString> directParameterText(const platform::ScriptArguments& arguments) {
    // The first entry under the key settles it: if its value is no text, a later one is not tried.
    for (const platform::ScriptArgument& argument : arguments)
        if (argument.key == directKey) return textOf(argument.value, false);
    return std::nullopt;
}

std::optional<QString> namedArgument(const platform::ScriptArguments& arguments, const QStringList& aliases) {
    // Aliases are the outer loop, so their order beats the caller's: with aliases a, b and
    // arguments b=1, a=2 the result is 2. A match whose value is neither text nor number ends the
    // search with nothing.
    for (const QString& alias : aliases)
        for (const platform::ScriptArgument& argument : arguments)
            if (argument.key == alias) return textOf(argument.value, true);
    QStringList folded;
    for (const QString& alias : aliases)
        folded << foldedForComparison(alias);
    // The direct parameter is left out, or an alias that folds to "direct" would pick it up as the
    // named argument.
    for (const platform::ScriptArgument& argument : arguments)
        if (argument.key != directKey && folded.contains(foldedForComparison(argument.key)))
            return textOf(argument.value, true);
    return std::nullopt;
}

ScriptCommandInput readScriptCommandInput(const ScriptCommandEntry& entry, const platform::ScriptArguments& arguments) {
    ScriptCommandInput input;
    if (entry.direct != ScriptCommandEntry::Direct::none) {
        input.direct = directParameterText(arguments);
        // A window specifier counts as required here. Only absence is refused: an empty text
        // passes, and commands that mind it check for themselves.
        if (!input.direct && entry.direct != ScriptCommandEntry::Direct::optional)
            throw AutomationCommandError::invalidParameter(entry.directMissing);
    }
    if (!entry.aliases.isEmpty()) {
        input.named = namedArgument(arguments, entry.aliases);
        if (!input.named && entry.namedRequired) throw AutomationCommandError::invalidParameter(entry.namedMissing);
    }
    return input;
}

QString encodeAutomationJson(const QJsonObject& object) {
    const std::optional<QByteArray> bytes =
        StoredJsonWriter::write(object, StoredJsonWriter::Style::compact, StoredJsonWriter::Nulls::kept);
    if (!bytes) throw AutomationCommandError::notEncodable();
    return QString::fromUtf8(*bytes);
}

QString encodeAutomationResponse(const QString& commandName, QJsonObject object) {
    // insert replaces a value already under the key, so a command cannot override these two;
    // object is a copy, and the caller's own stays as it was.
    object.insert(QStringLiteral("status"), QStringLiteral("ok"));
    object.insert(QStringLiteral("command"), commandName);
    return encodeAutomationJson(object);
}

QJsonObject frameRecord(const QRectF& rectangle) {
    // Only the size loses its sign; the origin is not moved to match. A rectangle of x 10 and
    // width -30 gives x 10, width 30.
    return {{QStringLiteral("x"), rectangle.x()},
            {QStringLiteral("y"), rectangle.y()},
            {QStringLiteral("width"), std::abs(rectangle.width())},
            {QStringLiteral("height"), std::abs(rectangle.height())}};
}

platform::ScriptAnswer runScriptCommand(const std::function<QString()>& body) {
    using platform::ScriptErrorKind;
    // AutomationCommandError derives from std::exception, so its handler has to come first; after
    // the general one it would never be reached and each kind would be reported as failed.
    try {
        return {body(), std::nullopt};
    } catch (const AutomationCommandError& error) {
        switch (error.kind()) {
        case AutomationCommandError::Kind::invalidParameter:
            return {error.message(), ScriptErrorKind::invalidParameter};
        case AutomationCommandError::Kind::notFound:
            return {error.message(), ScriptErrorKind::notFound};
        case AutomationCommandError::Kind::ambiguous:
            return {error.message(), ScriptErrorKind::ambiguous};
        case AutomationCommandError::Kind::commandFailed:
            return {error.message(), ScriptErrorKind::commandFailed};
        }
    } catch (const std::exception& error) {
        return {QString::fromUtf8(error.what()), ScriptErrorKind::failed};
    }
    return {QStringLiteral("Unknown failure"), ScriptErrorKind::failed};
}

} // namespace quayline
