#pragma once

#include "platform/QuickToggleSwitches.h"

#include <QString>

#include <array>
#include <map>
#include <optional>

namespace quayline {

// The system switches of the quick toggles widget, in the order of every list of them.
enum class QuickToggleKind { wifi, bluetooth, darkMode, keepAwake, hiddenFiles, nightShift, desktopIcons };

// A state snapshot: a kind that is missing is not available.
using QuickToggleStates = std::map<QuickToggleKind, bool>;

struct QuickToggleKinds {
    static constexpr std::array<QuickToggleKind, 7> allCases{
        QuickToggleKind::wifi,        QuickToggleKind::bluetooth,  QuickToggleKind::darkMode,
        QuickToggleKind::keepAwake,   QuickToggleKind::hiddenFiles, QuickToggleKind::nightShift,
        QuickToggleKind::desktopIcons};

    static QString rawValue(QuickToggleKind kind);
    // Exactly the seven raw values.
    static std::optional<QuickToggleKind> fromRawValue(const QString& raw);
    // Localized.
    static QString title(QuickToggleKind kind);
    static QString symbolName(QuickToggleKind kind, bool isOn);
    static platform::QuickToggleSwitch platformSwitch(QuickToggleKind kind);
};

} // namespace quayline
