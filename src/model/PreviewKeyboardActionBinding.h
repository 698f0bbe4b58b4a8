#pragma once

#include "settings/store/PreviewAction.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace quayline {

// A single key, without modifiers, that runs a window action on the selected preview while a preview
// surface has the keyboard.
struct PreviewKeyboardActionBinding {
    std::int64_t id = 0;
    PreviewAction action = PreviewAction::close;
    std::uint16_t keyCode = 0; // virtual key code
    bool isEnabled = true;

    // {"id", "action", "keyCode", "isEnabled"}; all four are required, other members are ignored.
    QJsonObject toJson() const;
    static std::optional<PreviewKeyboardActionBinding> fromJson(const QJsonObject& object);

    // Close on Q, minimize on M, full screen on F (ids 0, 1, 2).
    static const std::vector<PreviewKeyboardActionBinding>& defaultBindings();
    static std::vector<PreviewKeyboardActionBinding> defaultEntries() { return defaultBindings(); }
    // The stored list brought up to date with the built-in bindings; nothing when it needs no change.
    static std::optional<std::vector<PreviewKeyboardActionBinding>>
    reconcile(const std::vector<PreviewKeyboardActionBinding>& stored);

    // Key codes the settings page refuses when the user records a key for a binding: Escape, the arrows,
    // Return, keypad Enter, Delete and Tab, and the current confirm and back keys of window cycling.
    static std::set<std::uint16_t> reservedKeyCodes();

    bool operator==(const PreviewKeyboardActionBinding&) const = default;
};

} // namespace quayline
