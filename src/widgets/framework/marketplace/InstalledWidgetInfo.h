#pragma once

#include <QString>

#include <cstdint>

namespace quayline {

// One installed widget bundle as the settings list it.
struct InstalledWidgetInfo {
    QString id;         // "CFBundleIdentifier", else the folder's name without its extension
    QString name;       // the provider's when this folder's bundle is loaded, else "CFBundleName", else the id
    QString iconSymbol; // the provider's when loaded, else "puzzlepiece.extension"
    QString bundlePath;
    std::int64_t bundleSize = 0; // bytes of the bundle's files that are not hidden
    bool isMarketplace = false;  // installed from the marketplace: its id has a recorded hash
    bool isLoaded = false;
    bool isSetAside = false; // renamed out of the way after it took the program down
    QString problem;         // why it is not loaded, when the loading pass refused it

    bool operator==(const InstalledWidgetInfo&) const = default;
};

} // namespace quayline
