#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The variant of the glass material of the `liquidGlass` style; the renderer keys its material cache by the raw
// value.
enum class DockLiquidGlassFlavor {
    dock,
    controlCenter,
    notificationCenter,
    regular,
    sidebar,
    widgets,
    appIcons,
    avPlayer,
    monogram,
    loupe,
    keyboard,
    clearGlass,
    siriSnippet,
    camera,
    cartouchePopover,
    siri,
    menu,
    inspector,
    experimental
};

//: Liquid Glass flavor name
QUAYLINE_OPTION_ENUMERATION(
    DockLiquidGlassFlavor, rawValue, {DockLiquidGlassFlavor::dock, "dock", "Dock"},
    {DockLiquidGlassFlavor::controlCenter, "controlCenter", "Control Center"},
    {DockLiquidGlassFlavor::notificationCenter, "notificationCenter", "Notification Center"},
    {DockLiquidGlassFlavor::regular, "regular", "Regular"}, {DockLiquidGlassFlavor::sidebar, "sidebar", "Sidebar"},
    {DockLiquidGlassFlavor::widgets, "widgets", "Widgets"}, {DockLiquidGlassFlavor::appIcons, "appIcons", "App Icons"},
    {DockLiquidGlassFlavor::avPlayer, "avPlayer", "AV Player"},
    {DockLiquidGlassFlavor::monogram, "monogram", "Monogram"}, {DockLiquidGlassFlavor::loupe, "loupe", "Loupe"},
    {DockLiquidGlassFlavor::keyboard, "keyboard", "Keyboard"},
    {DockLiquidGlassFlavor::clearGlass, "clearGlass", "Clear"},
    {DockLiquidGlassFlavor::siriSnippet, "siriSnippet", "Siri Snippet"},
    {DockLiquidGlassFlavor::camera, "camera", "Camera"},
    {DockLiquidGlassFlavor::cartouchePopover, "cartouchePopover", "Popover"},
    {DockLiquidGlassFlavor::siri, "siri", "Siri"}, {DockLiquidGlassFlavor::menu, "menu", "Menu"},
    {DockLiquidGlassFlavor::inspector, "inspector", "Inspector"},
    {DockLiquidGlassFlavor::experimental, "experimental", "Experimental"});

} // namespace quayline
