#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quayline {

// The key code recorded under a name in the keyboard-shortcut registry, modifiers left aside. The
// registry installs its lookup when it is set up; without one nothing counts as recorded.
using RecordedShortcutKeyCodeLookup = std::function<std::optional<std::uint16_t>(const QString& name)>;
void setRecordedShortcutKeyCodeLookup(RecordedShortcutKeyCodeLookup lookup);
std::optional<std::uint16_t> recordedShortcutKeyCode(const QString& name);

// Registry names of the two window-cycling keys.
inline QString windowCycleConfirmKeyName() {
    return QStringLiteral("windowCycleConfirmKey");
}
inline QString windowCycleBackKeyName() {
    return QStringLiteral("windowCycleBackKey");
}

// None while `windowCycleConfirmKeyDisabled` is on; else the recorded confirm shortcut's key, else
// `windowCycleConfirmKeyCode`. Read at every call.
std::optional<std::uint16_t> currentWindowCycleConfirmKeyCode();
// The key recorded for stepping back; none by default.
std::optional<std::uint16_t> currentWindowCycleBackKeyCode();

} // namespace quayline
