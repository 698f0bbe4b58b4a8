#pragma once

#include "platform/ScriptingEndpoint.h"

#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// One row of the command table: the name scripts use, the method that carries it and how its arguments are read.
struct ScriptCommandEntry {
    enum class Direct {
        none,     // no direct parameter
        required, // text required, else `directMissing`
        optional, // text or nothing
        window,   // a window specifier, required; the message is the window message of the command
    };
    QString name{};
    Direct direct = Direct::none;
    QString directMissing{};
    QStringList aliases{}; // the named argument's, in lookup order; empty: none
    bool namedRequired = false;
    QString namedMissing{};

    // "get help" → "GetHelp": the method name of the command.
    QString method() const;
    // quaylinectl's spelling: "get-help".
    QString commandLineName() const;
};

// The 28 commands, in table order.
const std::vector<ScriptCommandEntry>& scriptCommandTable();
const ScriptCommandEntry* scriptCommandForMethod(const QString& method);

// The texts a command's body receives, read in table order: the direct parameter first, then the named argument.
struct ScriptCommandInput {
    std::optional<QString> direct;
    std::optional<QString> named;
};

// The direct parameter's text when it is a string; anything else counts as missing.
std::optional<QString> directParameterText(const platform::ScriptArguments& arguments);
// The first alias present as an exact key wins; then the first entry, in the caller's order, whose key equals an
// alias ignoring case and diacritics. A number is read as its decimal text; anything else is absent.
std::optional<QString> namedArgument(const platform::ScriptArguments& arguments, const QStringList& aliases);
// Reads and checks a command's arguments; throws AutomationCommandError with the table's message.
ScriptCommandInput readScriptCommandInput(const ScriptCommandEntry& entry, const platform::ScriptArguments& arguments);

// The comparison of names throughout the commands: case and diacritics folded away, no locale.
bool equalsIgnoringCaseAndDiacritics(const QString& a, const QString& b);

// Compact, keys sorted, "/" as "\/", nulls kept; throws commandFailed "Failed to encode automation response." when
// the writer refuses the value (a non-finite number).
QString encodeAutomationJson(const QJsonObject& object);
// The envelope: "status" "ok" and "command" put over the command's own keys.
QString encodeAutomationResponse(const QString& commandName, QJsonObject object);
// {"x","y","width","height"} of a rectangle in screen points (bottom-left origin).
QJsonObject frameRecord(const QRectF& rectangle);

// Runs `body` and turns what it throws into the answer's error: AutomationCommandError by its kind, anything else
// as `failed` with its description.
platform::ScriptAnswer runScriptCommand(const std::function<QString()>& body);

} // namespace quayline
