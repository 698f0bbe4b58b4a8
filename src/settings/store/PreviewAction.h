/*
 * Lists the window actions and ties each one to a stored text and an English label, so that
 * settings can be saved, read back and shown by the same table. The table uses the JSON form, so
 * `close` is stored as a quoted JSON string, not as the bare word.
 */
#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// A window action that a preview card can offer as a button, bind to a key or run on a scroll.
enum class PreviewAction {
    // Numbering starts at 0 here and follows the declaration order, which the compile-time check
    // compares with each table entry's index. Insert or move a case and its table entry together.
    focus,
    bringToCurrentSpace,
    newWindow,
    close,
    minimize,
    restore,
    toggleMinimize,
    hide,
    unhide,
    toggleHidden,
    enterFullScreen,
    exitFullScreen,
    // Written with a lower-case s, unlike the two cases above. Raw values match case-sensitively,
    // so "fullScreen" would find no case.
    fullscreen,
    quit,
    forceQuit,
    maximize,
    fillLeftHalf,
    fillRightHalf,
    fillTopHalf,
    fillBottomHalf,
    fillTopLeftQuarter,
    fillTopRightQuarter,
    fillBottomLeftQuarter,
    fillBottomRightQuarter,
};

//: Preview action button
QUAYLINE_OPTION_ENUMERATION(
    PreviewAction, json, {PreviewAction::focus, "focus", "Focus Window"},
    {PreviewAction::bringToCurrentSpace, "bringToCurrentSpace", "Bring to Current Space"},
    {PreviewAction::newWindow, "newWindow", "New Window"}, {PreviewAction::close, "close", "Close"},
    {PreviewAction::minimize, "minimize", "Minimize"}, {PreviewAction::restore, "restore", "Restore"},
    {PreviewAction::toggleMinimize, "toggleMinimize", "Toggle Minimize"}, {PreviewAction::hide, "hide", "Hide App"},
    {PreviewAction::unhide, "unhide", "Show App"}, {PreviewAction::toggleHidden, "toggleHidden", "Toggle Hidden"},
    {PreviewAction::enterFullScreen, "enterFullScreen", "Enter Full Screen"},
    {PreviewAction::exitFullScreen, "exitFullScreen", "Exit Full Screen"},
    {PreviewAction::fullscreen, "fullscreen", "Fullscreen"}, {PreviewAction::quit, "quit", "Quit App"},
    {PreviewAction::forceQuit, "forceQuit", "Force Quit"}, {PreviewAction::maximize, "maximize", "Maximize"},
    {PreviewAction::fillLeftHalf, "fillLeftHalf", "Fill Left Half"},
    {PreviewAction::fillRightHalf, "fillRightHalf", "Fill Right Half"},
    {PreviewAction::fillTopHalf, "fillTopHalf", "Fill Top Half"},
    {PreviewAction::fillBottomHalf, "fillBottomHalf", "Fill Bottom Half"},
    {PreviewAction::fillTopLeftQuarter, "fillTopLeftQuarter", "Top Left Quarter"},
    {PreviewAction::fillTopRightQuarter, "fillTopRightQuarter", "Top Right Quarter"},
    {PreviewAction::fillBottomLeftQuarter, "fillBottomLeftQuarter", "Bottom Left Quarter"},
    {PreviewAction::fillBottomRightQuarter, "fillBottomRightQuarter", "Bottom Right Quarter"});

} // namespace quayline
