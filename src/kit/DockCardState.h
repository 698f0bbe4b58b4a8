#pragma once

namespace quayline {

// The state of the item a dock card backs; it picks the card's fill, tint and border.
enum class DockCardState { idle, launching, openMinimized, running, focused, pendingSelection, auxiliary };

} // namespace quayline
