/*
 * Maps the scroll choice kept as a setting to the window action that carries it out. The option
 * table gives each choice a stored text and a label, and previewAction turns the choice into a
 * PreviewAction. No action comes back as an empty optional, which a caller has to test before
 * using it.
 */
#pragma once

#include "settings/store/OptionEnumeration.h"
#include "settings/store/PreviewAction.h"

#include <optional>

namespace quayline {

// What scrolling up or down over a dock preview card does.
enum class PreviewScrollAction { none, minimize, toggleMinimize, maximize, toggleFullScreen, hide, close, quit };

//: Preview scroll action option
QUAYLINE_OPTION_ENUMERATION(PreviewScrollAction, json, {PreviewScrollAction::none, "none", "No Action"},
                            {PreviewScrollAction::minimize, "minimize", "Minimize"},
                            {PreviewScrollAction::toggleMinimize, "toggleMinimize", "Toggle Minimize"},
                            {PreviewScrollAction::maximize, "maximize", "Maximize"},
                            {PreviewScrollAction::toggleFullScreen, "toggleFullScreen", "Toggle Full Screen"},
                            {PreviewScrollAction::hide, "hide", "Hide App"},
                            {PreviewScrollAction::close, "close", "Close Window"},
                            {PreviewScrollAction::quit, "quit", "Quit App"});

// The window action the scroll runs; nothing for `none`.
inline std::optional<PreviewAction> previewAction(PreviewScrollAction action) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a choice that was added without a mapping.
    switch (action) {
    case PreviewScrollAction::none:
        return std::nullopt;
    case PreviewScrollAction::minimize:
        return PreviewAction::minimize;
    case PreviewScrollAction::toggleMinimize:
        return PreviewAction::toggleMinimize;
    case PreviewScrollAction::maximize:
        return PreviewAction::maximize;
    case PreviewScrollAction::toggleFullScreen:
        return PreviewAction::fullscreen;
    case PreviewScrollAction::hide:
        return PreviewAction::hide;
    case PreviewScrollAction::close:
        return PreviewAction::close;
    case PreviewScrollAction::quit:
        return PreviewAction::quit;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer, which
    // then counts as no action.
    return std::nullopt;
}

} // namespace quayline
