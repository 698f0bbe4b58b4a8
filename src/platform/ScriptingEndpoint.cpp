#include "platform/ScriptingEndpoint.h"

namespace platform {

namespace {

struct ErrorRow {
    ScriptErrorKind kind;
    const char* suffix;
    int number;
};

constexpr ErrorRow errorRows[] = {
    {ScriptErrorKind::invalidParameter, "InvalidParameter", -1700},
    {ScriptErrorKind::notFound, "NotFound", -1728},
    {ScriptErrorKind::ambiguous, "Ambiguous", -10000},
    {ScriptErrorKind::commandFailed, "CommandFailed", -10000},
    {ScriptErrorKind::failed, "Failed", -10000},
};

QString errorPrefix() {
    return QString::fromLatin1(ScriptingEndpoint::interfaceName) + QStringLiteral(".Error.");
}

} // namespace

QString ScriptingEndpoint::errorName(ScriptErrorKind kind) {
    for (const ErrorRow& row : errorRows)
        if (row.kind == kind) return errorPrefix() + QLatin1String(row.suffix);
    return errorPrefix() + QStringLiteral("Failed");
}

int ScriptingEndpoint::errorNumber(ScriptErrorKind kind) {
    for (const ErrorRow& row : errorRows)
        if (row.kind == kind) return row.number;
    return -10000;
}

std::optional<ScriptErrorKind> ScriptingEndpoint::errorKindNamed(const QString& name) {
    for (const ErrorRow& row : errorRows)
        if (name == errorPrefix() + QLatin1String(row.suffix)) return row.kind;
    return std::nullopt;
}

} // namespace platform
