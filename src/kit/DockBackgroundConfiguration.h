#pragma once

#include "model/CodableColor.h"
#include "settings/store/DockBackgroundMaterial.h"
#include "settings/store/DockBackgroundStyle.h"
#include "settings/store/DockLiquidGlassFlavor.h"

namespace quayline {

// Which background is drawn: the dock's or a panel's.
enum class DockBackgroundSurface { dock, panel };

// The values that apply to one surface.
struct DockBackgroundSurfaceModel {
    DockBackgroundStyle style{};
    DockBackgroundMaterial material{};
    DockLiquidGlassFlavor glassFlavor{};
    double borderOpacity = 0;
    double borderWidth = 0;
    double backingOpacity = 0;
    double lightOverlayOpacity = 0;
    CodableColor solidColor{};

    bool operator==(const DockBackgroundSurfaceModel&) const = default;
};

// A snapshot of the background settings shared by the dock and every panel. Panels take a fresh one
// when they are built; the dock makes one from its settings snapshot (backgroundConfiguration).
struct DockBackgroundConfiguration {
    bool dockOnly = false;
    DockBackgroundStyle panelStyle = DockBackgroundStyle::liquidGlass;
    double borderOpacity = 0.5;
    double borderWidth = 1.0;
    double panelBorderOpacity = 0.5;
    double panelBorderWidth = 1.0;
    double lightOverlayOpacity = 0.15;
    DockBackgroundMaterial material = DockBackgroundMaterial::ultraThin;
    DockBackgroundStyle backgroundStyle = DockBackgroundStyle::liquidGlass;
    DockLiquidGlassFlavor liquidGlassFlavor = DockLiquidGlassFlavor::controlCenter;
    // Carried for the container's choice of the crest background; no drawing here reads it.
    bool liquidCrestEnabled = false;
    double glassBackingOpacity = 0.05;
    CodableColor solidColor{0.12, 0.12, 0.13};
    bool reflectiveShelf = false;
    bool dockGlassRefraction = true;
    bool panelGlassRefraction = false;

    // Reads the sixteen keys now; nothing is cached.
    static DockBackgroundConfiguration current();

    DockBackgroundSurfaceModel resolved(DockBackgroundSurface surface) const;
    bool refraction(DockBackgroundSurface surface) const {
        return surface == DockBackgroundSurface::dock ? dockGlassRefraction : panelGlassRefraction;
    }

    // Field by field; the floating-point fields compare numerically.
    bool operator==(const DockBackgroundConfiguration&) const = default;
};

} // namespace quayline
