#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quayline {

// Whether this machine has what the widget SDK's example needs to build a bundle: a C++ compiler, CMake and
// Python 3. Without a compiler nothing else is asked: no widget can be built anyway.
struct WidgetToolchainStatus {
    bool hasCompiler = false;
    bool hasCMake = false;
    std::optional<QString> cmakeVersion; // digits and points
    bool hasPython3 = false;

    bool operator==(const WidgetToolchainStatus&) const = default;

    // Runs each tool found on PATH with a version argument. Blocks for up to three child processes, never
    // fails; never on the main thread.
    static WidgetToolchainStatus probe();
    // The tool's standard output and error when it exits with 0 and they are UTF-8; nothing otherwise, or when
    // it cannot start. No shell is involved.
    static std::optional<QString> runTool(const QString& executablePath, const QStringList& arguments);
    // The characters right after the first `marker` in `text` while each is a number or a point; nothing when
    // there is no marker or no such character.
    static std::optional<QString> versionAfter(const QString& text, const QString& marker);
};

} // namespace quayline
