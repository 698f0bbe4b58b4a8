#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What a gesture or a middle click on a running app's icon does.
enum class IconGestureAction {
    none,
    quit,
    forceQuit,
    hide,
    minimizeAll,
    closeAll,
    newWindow,
    showWindowPreviews,
    showInFinder,
    relaunch,
    showExpose,
};

// The label of `showInFinder` is the default reveal title; pickers show fileManagerRevealTitle() instead so a
// custom file manager is named.
//: Gesture action
QUAYLINE_OPTION_ENUMERATION(IconGestureAction, json, {IconGestureAction::none, "none", "None"},
                            {IconGestureAction::quit, "quit", "Quit"},
                            {IconGestureAction::forceQuit, "forceQuit", "Force Quit"},
                            {IconGestureAction::hide, "hide", "Hide / Unhide"},
                            {IconGestureAction::minimizeAll, "minimizeAll", "Minimize All"},
                            {IconGestureAction::closeAll, "closeAll", "Close All Windows"},
                            {IconGestureAction::newWindow, "newWindow", "New Window"},
                            {IconGestureAction::showWindowPreviews, "showWindowPreviews", "Show Window Previews"},
                            {IconGestureAction::showInFinder, "showInFinder", "Show in Files"},
                            {IconGestureAction::relaunch, "relaunch", "Relaunch"},
                            {IconGestureAction::showExpose, "showExpose", "Show Exposé"});

} // namespace quayline
