#pragma once

namespace quayline {

// Where a pinned panel lives: a window of its own on the desktop, or the lock screen.
enum class PanelPinDestination { screen, lockScreen };

} // namespace quayline
