#pragma once

#include "model/WindowPreviewKeyboardConfig.h"
#include "platform/KeyTap.h"

#include <functional>
#include <optional>

namespace quayline {

// How an action panel routes keys while it has the keyboard: a key bound to a preview action runs it on the
// panel's current target (its hovered window), everything else goes to the panel's own handling. Built with
// the keyboard settings of the moment; its handle() is what the panel registers with the KeyboardInputRouter
// at panel priority, forcing key-down events.
template <class Target> struct PanelKeyboardCommandPipeline {
    WindowPreviewKeyboardConfig previewKeyboardConfig;
    std::function<std::optional<Target>()> previewActionTarget;
    std::function<void(PreviewAction action, const Target& target)> performPreviewAction;
    std::function<bool(const platform::KeyTapEvent& event)> fallbackHandler;

    // True: the event was taken.
    bool handle(const platform::KeyTapEvent& event) const {
        if (event.type == platform::KeyTapEventType::keyDown && previewKeyboardConfig.shortcutsEnabled &&
            previewKeyboardConfig.previewsEnabled) {
            for (const PreviewKeyboardActionBinding& binding : previewKeyboardConfig.actionBindings) {
                if (binding.keyCode != event.keyCode) continue;
                const std::optional<Target> target = previewActionTarget ? previewActionTarget() : std::nullopt;
                if (!target) break;
                if (performPreviewAction) performPreviewAction(binding.action, *target);
                return true;
            }
        }
        return fallbackHandler && fallbackHandler(event);
    }
};

} // namespace quayline
