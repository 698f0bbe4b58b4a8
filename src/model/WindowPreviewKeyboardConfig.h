#pragma once

#include "model/PreviewKeyboardActionBinding.h"
#include "settings/store/PreviewContext.h"
#include "settings/store/WindowCycleActivationMode.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quayline {

// What a key means to a preview surface that has the keyboard.
enum class PreviewNavigationCommand { previous, next, up, down, confirm, dismiss, other };

// The keyboard settings of one preview surface, read at once when it takes the keyboard.
struct WindowPreviewKeyboardConfig {
    bool shortcutsEnabled = true;
    bool previewsEnabled = false;
    WindowCycleActivationMode activationMode = WindowCycleActivationMode::onKeyRelease;
    std::optional<std::uint16_t> confirmKeyCode; // none: confirming by key is off
    std::optional<std::uint16_t> backKeyCode;
    std::vector<PreviewKeyboardActionBinding> actionBindings; // those in force

    // At most three bindings are ever in force.
    static constexpr std::size_t maximumActionBindings = 3;

    static WindowPreviewKeyboardConfig current(PreviewContext context);

    // Arrows first, then the back key, the confirm key and Escape.
    static PreviewNavigationCommand navigationCommand(std::uint16_t keyCode,
                                                      std::optional<std::uint16_t> confirmKeyCode,
                                                      std::optional<std::uint16_t> backKeyCode);

    // The enabled bindings whose key is neither Escape, an arrow, the confirm key, the back key nor taken by
    // an earlier binding, in order, at most three.
    static std::vector<PreviewKeyboardActionBinding>
    effectiveBindings(const std::vector<PreviewKeyboardActionBinding>& bindings,
                      std::optional<std::uint16_t> confirmKeyCode, std::optional<std::uint16_t> backKeyCode);

    bool operator==(const WindowPreviewKeyboardConfig&) const = default;
};

} // namespace quayline
