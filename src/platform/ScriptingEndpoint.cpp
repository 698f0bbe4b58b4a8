/*
 * Translates error kinds to names and numbers, and names back to kinds, through the one table in
 * the protocol header.
 */
#include "platform/ScriptingEndpoint.h"

namespace platform {

QString ScriptingEndpoint::errorName(ScriptErrorKind kind) {
    return scripting::errorName(scripting::errorRow(kind));
}

// Four kinds share -10000, so only the name leads back to a kind.
int ScriptingEndpoint::errorNumber(ScriptErrorKind kind) {
    return scripting::errorRow(kind).number;
}

std::optional<ScriptErrorKind> ScriptingEndpoint::errorKindNamed(const QString& name) {
    if (const scripting::ErrorRow* row = scripting::errorRowNamed(name)) return row->kind;
    return std::nullopt;
}

ScriptAnswer ScriptingEndpoint::tooManyCalls() {
    return {QString::fromLatin1(scripting::limitsExceededMessage), ScriptErrorKind::limitsExceeded};
}

} // namespace platform
