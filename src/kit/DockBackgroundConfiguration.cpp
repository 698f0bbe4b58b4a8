/*
 * Copies the stored background settings into one plain value and reduces that value to what a
 * single surface needs. current() does the reading; resolved() works on the copy alone, so the
 * dock and the panels can be resolved from the same snapshot. In resolved() the style is settled
 * first, because border, backing and overlay depend on it.
 */
#include "kit/DockBackgroundConfiguration.h"

#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

DockBackgroundConfiguration DockBackgroundConfiguration::current() {
    namespace K = SettingsKeys;
    DockBackgroundConfiguration c;
    c.dockOnly = SettingsStore::read(K::dockBackgroundStyleDockOnly());
    c.panelStyle = SettingsStore::read(K::panelBackgroundStyle());
    c.borderOpacity = SettingsStore::read(K::dockBackgroundBorderOpacity());
    c.borderWidth = SettingsStore::read(K::dockBackgroundBorderWidth());
    c.panelBorderOpacity = SettingsStore::read(K::panelBackgroundBorderOpacity());
    c.panelBorderWidth = SettingsStore::read(K::panelBackgroundBorderWidth());
    c.lightOverlayOpacity = SettingsStore::read(K::dockBackgroundLightOverlay());
    c.material = SettingsStore::read(K::dockBackgroundMaterial());
    c.backgroundStyle = SettingsStore::read(K::dockBackgroundStyle());
    c.liquidGlassFlavor = SettingsStore::read(K::dockLiquidGlassFlavor());
    c.liquidCrestEnabled = SettingsStore::read(K::dockLiquidCrestEnabled());
    c.glassBackingOpacity = SettingsStore::read(K::glassBackingOpacity());
    c.solidColor = SettingsStore::read(K::solidBackgroundColor());
    c.reflectiveShelf = SettingsStore::read(K::dockReflectiveShelf());
    c.dockGlassRefraction = SettingsStore::read(K::dockGlassRefraction());
    c.panelGlassRefraction = SettingsStore::read(K::panelGlassRefraction());
    return c;
}

DockBackgroundSurfaceModel DockBackgroundConfiguration::resolved(DockBackgroundSurface surface) const {
    const bool dock = surface == DockBackgroundSurface::dock;
    DockBackgroundSurfaceModel m;
    // With dockOnly set, a clear dock style and a solidColor panel style, the dock gets clear and
    // a panel solidColor; with dockOnly off both get clear.
    m.style = dock || !dockOnly ? backgroundStyle : panelStyle;
    // Copied for every style, since liquidGlass also falls back to the material when no glass is
    // to be had.
    m.material = material;
    m.glassFlavor = liquidGlassFlavor;
    m.borderOpacity = dock ? borderOpacity : panelBorderOpacity;
    m.borderWidth = dock ? borderWidth : panelBorderWidth;
    // The reflective shelf replaces the dock's border, except on glass, whose rim belongs to the look.
    if (dock && reflectiveShelf && m.style != DockBackgroundStyle::liquidGlass) m.borderWidth = 0;
    // Backing belongs to glass alone: a stored 0.05 becomes 0 for any other style.
    m.backingOpacity = m.style == DockBackgroundStyle::liquidGlass ? glassBackingOpacity : 0;
    // Panels get 0 here whatever is stored. For the dock, DockBackgroundView::plan() still decides
    // by the colour scheme whether the film is drawn.
    m.lightOverlayOpacity =
        dock && (m.style == DockBackgroundStyle::frostedMaterial || m.style == DockBackgroundStyle::clear)
            ? lightOverlayOpacity
            : 0;
    m.solidColor = solidColor;
    return m;
}

} // namespace quayline
