#pragma once

namespace quayline {

// How a preview panel lays its cards out: one scrolling band (the dock, Reride) or wrapped rows or columns in the
// panel's own scroll container (the window switcher).
enum class WindowPreviewPanelLayout { strip, grid };

} // namespace quayline
