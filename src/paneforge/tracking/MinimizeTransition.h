#pragma once

#include "paneforge/tracking/CapturedWindow.h"

#include <QImage>

#include <optional>

namespace paneforge {

// A window starting to minimize into the Dock or to restore from it, for the minimize animation.
struct MinimizeTransition {
    enum class Kind { minimize, restore };

    Kind kind = Kind::minimize;
    CapturedWindow window;
    std::optional<QImage> image;
    bool isPerformedByPaneforge = false; // started by the package's own minimize, restore or focus
};

} // namespace paneforge
