#pragma once

#include "model/DockItem.h"
#include "model/IconImage.h"
#include "platform/RunningApp.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// An icon picture shared by the cells that show it; cells compare pictures by identity.
using SharedIconImage = std::shared_ptr<const IconImage>;

// How one dock icon is drawn: a named symbol, a picture, or the empty content of a divider or gap,
// with the custom icon that was configured and its metrics.
struct DockItemIconPresentation {
    enum class Content { symbol, image, separator, spacer };

    Content content = Content::symbol;
    QString symbolName;    // symbol
    SharedIconImage image; // image
    std::optional<QString> customIconPath;
    double customIconScale = 1;
    double customIconInsetPadding = 0;
    double customIconBaseSize = 0;
    bool hasConfiguredCustomIcon = false;

    // The app's custom icon (its own, else the one chosen for the app in any profile) with its scale
    // from `customIconScales` clamped to 0.5 … 1.5, else the application's own icon.
    static DockItemIconPresentation forApp(const platform::Platform& platform,
                                           const std::optional<platform::RunningApp>& app,
                                           const std::optional<DockItem>& item,
                                           const std::map<QString, double>& customIconScales,
                                           double customIconInsetPadding, double customIconBaseSize);
    // Any item but an app: symbols for boundaries, anchors and stacks, empty content for dividers and
    // gaps, the custom icon file when set, else the item's own icon.
    static DockItemIconPresentation forItem(const platform::Platform& platform, const DockItem& item,
                                            const std::map<QString, double>& customIconScales,
                                            double customIconInsetPadding, double customIconBaseSize);
    // The picture: an image content as it is (the same object), a symbol drawn at 128 × 128 points
    // from the icon theme (a generic application icon when the theme has none), an empty picture for
    // dividers and gaps.
    static SharedIconImage makeImage(const DockItemIconPresentation& presentation);
    // The application's own picture for a pinned app while it is not running, without its custom
    // icon: the same shared object that forApp hands out for it.
    static SharedIconImage pinnedAppImage(const platform::Platform& platform, const DockItem& item);

    // Forgets the shared pictures (tests).
    static void clearImageCache();
};

} // namespace quayline
