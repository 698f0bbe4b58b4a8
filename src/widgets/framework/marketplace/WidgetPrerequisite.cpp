/*
 * Turns the probe's optional answer into a fixed list of three entries.
 */
#include "widgets/framework/marketplace/WidgetPrerequisite.h"

#include "core/SafeLocalizedFormat.h"

#include <QCoreApplication>

namespace quayline {

std::vector<WidgetPrerequisite> WidgetPrerequisite::list(const std::optional<WidgetToolchainStatus>& toolchain) {
    auto state = [&](bool WidgetToolchainStatus::*flag) {
        if (!toolchain) return State::checking;
        // When no compiler was found, CMake and Python 3 read as missing too, even if installed,
        // because probe() returns before asking for them.
        return (*toolchain).*flag ? State::installed : State::missing;
    };
    // Empty also when CMake ran but its version could not be read; the entry is then plain
    // "CMake", still installed.
    const std::optional<QString> version = toolchain ? toolchain->cmakeVersion : std::nullopt;
    return {
        {QStringLiteral("compiler"), QCoreApplication::translate("MarketplaceBuildHero", "C++ Compiler"),
         state(&WidgetToolchainStatus::hasCompiler)},
        {QStringLiteral("cmake"),
         version ? SafeLocalizedFormat::format("CMake %@", *version)
                 : QCoreApplication::translate("MarketplaceBuildHero", "CMake"),
         state(&WidgetToolchainStatus::hasCMake)},
        {QStringLiteral("python"), QCoreApplication::translate("MarketplaceBuildHero", "Python 3"),
         state(&WidgetToolchainStatus::hasPython3)},
    };
}

} // namespace quayline
