#include "scripting/ScriptCommandFrame.h"

#include "core/LocalizedStandardCompare.h"
#include "scripting/AutomationCommandError.h"
#include "settings/store/StoredJsonWriter.h"

#include <QJsonValue>

#include <cmath>

namespace quayline {

namespace {

using Direct = ScriptCommandSpec::Direct;

const QString directKey = QStringLiteral("direct");

using C = platform::scripting::Command;
using platform::scripting::commandName;

ScriptCommandSpec plain(C command) {
    return {.name = commandName(command)};
}

ScriptCommandSpec window(C command, QStringList aliases = {}, const char* namedMissing = nullptr) {
    ScriptCommandSpec spec{.name = commandName(command), .direct = Direct::window};
    spec.directMissing = spec.name + QStringLiteral(" requires a window id or \"active\".");
    spec.aliases = std::move(aliases);
    spec.namedRequired = namedMissing != nullptr;
    if (namedMissing) spec.namedMissing = QString::fromLatin1(namedMissing);
    return spec;
}

std::vector<ScriptCommandSpec> makeTable() {
    return {
        plain(C::getHelp),
        plain(C::getStatus),
        plain(C::listProfiles),
        {.name = commandName(C::switchProfile),
         .direct = Direct::required,
         .directMissing = QStringLiteral("switch profile requires a profile name or id.")},
        {.name = commandName(C::setDockPosition),
         .direct = Direct::required,
         .directMissing = QStringLiteral("set dock position requires \"bottom\", \"left\", or \"right\"."),
         .aliases = {QStringLiteral("forDisplay"), QStringLiteral("for display"), QStringLiteral("display"),
                     QStringLiteral("for")}},
        plain(C::showSwitcher),
        {.name = commandName(C::showPreview),
         .direct = Direct::required,
         .directMissing = QStringLiteral("show preview requires an app name, bundle id, or pid."),
         .aliases = {QStringLiteral("by")}},
        plain(C::hidePreview),
        plain(C::listApps),
        {.name = commandName(C::listWindows), .direct = Direct::optional},
        plain(C::getActiveWindow),
        {.name = commandName(C::getWindow),
         .direct = Direct::window,
         .directMissing = QStringLiteral("get window requires a window id or \"active\".")},
        {.name = commandName(C::getWindows), .direct = Direct::optional},
        window(C::focusWindow),
        window(C::minimizeWindow),
        window(C::closeWindow),
        window(C::maximizeWindow),
        window(C::hideWindow),
        plain(C::hideActiveWindow),
        window(C::toggleFullscreen),
        window(C::centerWindow),
        window(C::positionWindow, {QStringLiteral("to"), QStringLiteral("position"), QStringLiteral("destination")},
               "position window requires a destination such as \"left\" or \"top-right\"."),
        window(C::setWindowFrame, {QStringLiteral("to"), QStringLiteral("frame")},
               "set window frame requires \"x,y,width,height\"."),
        window(C::setWindowPosition, {QStringLiteral("to"), QStringLiteral("position")},
               "set window position requires \"x,y\"."),
        window(C::setWindowSize, {QStringLiteral("to"), QStringLiteral("size")},
               "set window size requires \"width,height\"."),
        window(C::moveWindow,
               {QStringLiteral("toSpace"), QStringLiteral("to space"), QStringLiteral("space"), QStringLiteral("to"),
                QStringLiteral("destination")},
               "move window requires a managed space id or \"current\"."),
        window(C::moveWindowToCurrentSpace),
        plain(C::listSpaces),
    };
}

std::optional<QString> textOf(const platform::ScriptValue& value, bool numbersCount) {
    if (value.kind == platform::ScriptValue::Kind::text) return value.text;
    if (numbersCount && value.kind == platform::ScriptValue::Kind::number) return value.text;
    return std::nullopt;
}

} // namespace

QString ScriptCommandSpec::method() const {
    return platform::scripting::methodName(name);
}

QString ScriptCommandSpec::commandLineName() const {
    return QString(name).replace(QLatin1Char(' '), QLatin1Char('-'));
}

const std::vector<ScriptCommandSpec>& scriptCommandTable() {
    static const std::vector<ScriptCommandSpec> table = makeTable();
    return table;
}

const ScriptCommandSpec* scriptCommandForMethod(const QString& method) {
    for (const ScriptCommandSpec& spec : scriptCommandTable())
        if (spec.method() == method) return &spec;
    return nullptr;
}

bool equalsIgnoringCaseAndDiacritics(const QString& a, const QString& b) {
    return foldedForComparison(a) == foldedForComparison(b);
}

std::optional<QString> directParameterText(const platform::ScriptArguments& arguments) {
    for (const platform::ScriptArgument& argument : arguments)
        if (argument.key == directKey) return textOf(argument.value, false);
    return std::nullopt;
}

std::optional<QString> namedArgument(const platform::ScriptArguments& arguments, const QStringList& aliases) {
    for (const QString& alias : aliases)
        for (const platform::ScriptArgument& argument : arguments)
            if (argument.key == alias) return textOf(argument.value, true);
    QStringList folded;
    for (const QString& alias : aliases)
        folded << foldedForComparison(alias);
    for (const platform::ScriptArgument& argument : arguments)
        if (argument.key != directKey && folded.contains(foldedForComparison(argument.key)))
            return textOf(argument.value, true);
    return std::nullopt;
}

ScriptCommandInput readScriptCommandInput(const ScriptCommandSpec& spec, const platform::ScriptArguments& arguments) {
    ScriptCommandInput input;
    if (spec.direct != ScriptCommandSpec::Direct::none) {
        input.direct = directParameterText(arguments);
        if (!input.direct && spec.direct != ScriptCommandSpec::Direct::optional)
            throw AutomationCommandError::invalidParameter(spec.directMissing);
    }
    if (!spec.aliases.isEmpty()) {
        input.named = namedArgument(arguments, spec.aliases);
        if (!input.named && spec.namedRequired) throw AutomationCommandError::invalidParameter(spec.namedMissing);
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
    object.insert(QStringLiteral("status"), QStringLiteral("ok"));
    object.insert(QStringLiteral("command"), commandName);
    return encodeAutomationJson(object);
}

QJsonObject frameRecord(const QRectF& rectangle) {
    return {{QStringLiteral("x"), rectangle.x()},
            {QStringLiteral("y"), rectangle.y()},
            {QStringLiteral("width"), std::abs(rectangle.width())},
            {QStringLiteral("height"), std::abs(rectangle.height())}};
}

platform::ScriptAnswer runScriptCommand(const std::function<QString()>& body) {
    using platform::ScriptErrorKind;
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
