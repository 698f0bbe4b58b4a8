#pragma once

#include <QString>

#include <map>

namespace quayline {

// The three icon settings every cell's icon is built from, taken together so that a change of any of
// them rebuilds the cells.
struct DockItemIconMetrics {
    std::map<QString, double> customIconScales; // custom icon path -> scale; missing means 1
    double iconInsetPadding = 4.0;
    double dockIconSize = 48.0; // the configured size, not the size the bar fitted

    bool operator==(const DockItemIconMetrics&) const = default;
};

} // namespace quayline
