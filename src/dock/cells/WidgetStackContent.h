#pragma once

#include "dock/cells/WidgetStackContext.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QSizeF>
#include <QString>

#include <memory>

namespace quayline {

class BuiltInWidgetModule;
class BuiltInWidgetRegistry;
class DockNode;

// What draws the active widget of a stack tile, in the order a tile looks: the instance's style variant, one
// of the older built-in tiles, a registered module, a loaded marketplace widget, the unavailable face of a widget
// that is none of these (a marketplace widget not loaded), else a clear slot.
class WidgetStackContent {
public:
    enum class Kind { variant, legacy, module, marketplace, unavailable, clear };

    struct Resolution {
        Kind kind = Kind::clear;
        const BuiltInWidgetModule* module = nullptr; // for a variant or a module
        QString typeId;
        WidgetInstance instance; // the active instance, or a fresh one of the type
        double inset = 0;        // points taken off each side of the design slot
    };

    // The twelve older built-in types, whose tiles the dock draws itself.
    static bool isLegacyType(const QString& typeId);

    // The registry tiles draw from when they are given none: the shared one, filled at start-up.
    static const BuiltInWidgetRegistry& registry();

    static Resolution resolve(const WidgetStackContext& context, const BuiltInWidgetRegistry& registry);

    // A loaded marketplace widget's dock face, drawn by its provider in the shared marketplace; none while no
    // widget of that id is loaded.
    static std::unique_ptr<BuiltInWidgetFace> marketplaceFace(const QString& typeId, bool isVertical);
    static bool isLoadedMarketplaceWidget(const QString& typeId);
};

} // namespace quayline
