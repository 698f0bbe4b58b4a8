#pragma once

#include "model/CodableColor.h"

#include <optional>

namespace quayline {

// Text size factor and optional colour of the dock's panels, from `panelTextScale` and `panelTextColor`.
struct PanelTextStyle {
    double scale = 1.0;
    std::optional<CodableColor> color; // none: the system's text colour

    bool operator==(const PanelTextStyle&) const = default;
};

} // namespace quayline
