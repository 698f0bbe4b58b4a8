#pragma once

#include <QHash>
#include <QString>

#include <map>

namespace quayline {

// The three icon settings every cell's icon is built from, taken together so that a change of any of
// them rebuilds the cells.
struct DockItemIconMetrics {
    std::map<QString, double> customIconScales; // custom icon path -> scale; missing means 1
    double iconInsetPadding = 4.0;
    double dockIconSize = 48.0; // the configured size, not the size the bar fitted

    // Read from the settings now; not observed.
    static DockItemIconMetrics current();

    bool operator==(const DockItemIconMetrics&) const = default;
};

inline size_t qHash(const DockItemIconMetrics& metrics, size_t seed = 0) {
    QtPrivate::QHashCombine combine;
    for (const auto& [path, scale] : metrics.customIconScales) {
        seed = combine(seed, path);
        seed = combine(seed, scale);
    }
    seed = combine(seed, metrics.iconInsetPadding);
    return combine(seed, metrics.dockIconSize);
}

} // namespace quayline
