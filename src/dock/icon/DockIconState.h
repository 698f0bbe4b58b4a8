#pragma once

namespace quayline {

// What an icon shows of the thing behind it; the cell that draws the icon chooses it.
enum class DockIconState {
    idle,      // nothing runs behind the icon (an app that is not running, or an item that is no app)
    launching, // the app is starting, or a launch was just asked for
    running,
    focused,  // the app, or the window the icon stands for, is in front
    selected, // the item belongs to the dock's multi-selection
};

// Whether something runs behind an icon in this state.
inline bool isLive(DockIconState state) {
    return state == DockIconState::launching || state == DockIconState::running || state == DockIconState::focused;
}

} // namespace quayline
