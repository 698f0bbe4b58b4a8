#include "scripting/ScriptCommandFrame.h"

#include "scripting/AutomationCommandError.h"
#include "settings/store/StoredJsonWriter.h"

#include <QJsonValue>

#include <cmath>

namespace quayline {

namespace {

using Direct = ScriptCommandSpec::Direct;

const QString directKey = QStringLiteral("direct");

ScriptCommandSpec plain(const char* name) {
    return {.name = QString::fromLatin1(name)};
}

ScriptCommandSpec window(const char* name, QStringList aliases = {}, const char* namedMissing = nullptr) {
    ScriptCommandSpec spec{.name = QString::fromLatin1(name), .direct = Direct::window};
    spec.directMissing = spec.name + QStringLiteral(" requires a window id or \"active\".");
    spec.aliases = std::move(aliases);
    spec.namedRequired = namedMissing != nullptr;
    if (namedMissing) spec.namedMissing = QString::fromLatin1(namedMissing);
    return spec;
}

std::vector<ScriptCommandSpec> makeTable() {
    return {
        plain("get help"),
        plain("get status"),
        plain("list profiles"),
        {.name = QStringLiteral("switch profile"),
         .direct = Direct::required,
         .directMissing = QStringLiteral("switch profile requires a profile name or id.")},
        {.name = QStringLiteral("set dock position"),
         .direct = Direct::required,
         .directMissing = QStringLiteral("set dock position requires \"bottom\", \"left\", or \"right\"."),
         .aliases = {QStringLiteral("forDisplay"), QStringLiteral("for display"), QStringLiteral("display"),
                     QStringLiteral("for")}},
        plain("show switcher"),
        {.name = QStringLiteral("show preview"),
         .direct = Direct::required,
         .directMissing = QStringLiteral("show preview requires an app name, bundle id, or pid."),
         .aliases = {QStringLiteral("by")}},
        plain("hide preview"),
        plain("list apps"),
        {.name = QStringLiteral("list windows"), .direct = Direct::optional},
        plain("get active window"),
        {.name = QStringLiteral("get window"),
         .direct = Direct::window,
         .directMissing = QStringLiteral("get window requires a window id or \"active\".")},
        {.name = QStringLiteral("get windows"), .direct = Direct::optional},
        window("focus window"),
        window("minimize window"),
        window("close window"),
        window("maximize window"),
        window("hide window"),
        plain("hide active window"),
        window("toggle fullscreen"),
        window("center window"),
        window("position window", {QStringLiteral("to"), QStringLiteral("position"), QStringLiteral("destination")},
               "position window requires a destination such as \"left\" or \"top-right\"."),
        window("set window frame", {QStringLiteral("to"), QStringLiteral("frame")},
               "set window frame requires \"x,y,width,height\"."),
        window("set window position", {QStringLiteral("to"), QStringLiteral("position")},
               "set window position requires \"x,y\"."),
        window("set window size", {QStringLiteral("to"), QStringLiteral("size")},
               "set window size requires \"width,height\"."),
        window("move window",
               {QStringLiteral("toSpace"), QStringLiteral("to space"), QStringLiteral("space"), QStringLiteral("to"),
                QStringLiteral("destination")},
               "move window requires a managed space id or \"current\"."),
        window("move window to current space"),
        plain("list spaces"),
    };
}

std::optional<QString> textOf(const platform::ScriptValue& value, bool numbersCount) {
    if (value.kind == platform::ScriptValue::Kind::text) return value.text;
    if (numbersCount && value.kind == platform::ScriptValue::Kind::number) return value.text;
    return std::nullopt;
}

} // namespace

QString ScriptCommandSpec::method() const {
    QString method;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        method += word.left(1).toUpper() + word.mid(1);
    return method;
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

QString foldedForComparison(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing &&
            c.category() != QChar::Mark_SpacingCombining)
            folded += c;
    return folded.toCaseFolded();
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
