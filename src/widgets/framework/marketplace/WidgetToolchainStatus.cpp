/*
 * Detects build tools by running them and judging the result. probe() asks through runFromPath(),
 * which looks a name up on PATH and passes the path to runTool(); versionAfter() then cuts the
 * number out of CMake's output. A failed step yields an empty optional, which leaves that tool's
 * flag false.
 */
#include "widgets/framework/marketplace/WidgetToolchainStatus.h"

#include "core/ProcessUtilities.h"

#include <QStandardPaths>
#include <QStringDecoder>

namespace quayline {

namespace {

// A version query answers at once; one that hangs counts as missing.
constexpr ProcessRunLimits versionQueryLimits{std::chrono::milliseconds(10000), std::chrono::milliseconds(1000)};

std::optional<QString> runFromPath(const QString& name, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) return std::nullopt;
    return WidgetToolchainStatus::runTool(path, arguments);
}

} // namespace

std::optional<QString> WidgetToolchainStatus::runTool(const QString& executablePath, const QStringList& arguments) {
    const ProcessRunResult result = runProcessAndReadOutput(executablePath, arguments, versionQueryLimits);
    if (!result.started || result.exitCode != 0) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(result.standardOutput + result.standardError);
    // Asked only after the assignment to `text`, since the decoder converts when its result
    // becomes a QString.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QString> WidgetToolchainStatus::versionAfter(const QString& text, const QString& marker) {
    const qsizetype start = text.indexOf(marker);
    if (start < 0) return std::nullopt;
    // For "cmake version 3.28.1-rc1" and the marker "cmake version ", `end` runs from 14 to 20,
    // where the hyphen stops it, and the result is "3.28.1".
    qsizetype end = start + marker.size();
    while (end < text.size() && (text[end].isNumber() || text[end] == QLatin1Char('.')))
        ++end;
    if (end == start + marker.size()) return std::nullopt;
    return text.mid(start + marker.size(), end - start - marker.size());
}

WidgetToolchainStatus WidgetToolchainStatus::probe() {
    WidgetToolchainStatus status;
    const QStringList versionArgument{QStringLiteral("--version")};
    // A compiler that is found but fails its query does not end the search; the next name is
    // tried.
    for (const char* compiler : {"c++", "g++", "clang++"}) {
        if (runFromPath(QString::fromLatin1(compiler), versionArgument)) {
            status.hasCompiler = true;
            break;
        }
    }
    if (!status.hasCompiler) return status;

    if (const std::optional<QString> cmake = runFromPath(QStringLiteral("cmake"), versionArgument)) {
        status.hasCMake = true;
        // hasCMake rests on the exit code alone, so it stays true when no version follows the
        // marker.
        status.cmakeVersion = versionAfter(*cmake, QStringLiteral("cmake version "));
    }
    status.hasPython3 = runFromPath(QStringLiteral("python3"), versionArgument).has_value();
    return status;
}

} // namespace quayline
