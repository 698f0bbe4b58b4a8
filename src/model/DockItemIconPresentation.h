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
// with the custom icon that was configured and its metrics. Symbols keep their own names
// ("globe", "square.grid.2x2"); ThemeIcon maps them to icon theme names when they are drawn.
struct DockItemIconPresentation {
    enum class Content { symbol, image, separator, spacer };

    // The caller's custom icon path for forItem: none = resolve it from the item; a value (a path, or
    // an explicit none) = use it as the resolved path.
    using CallerCustomIconPath = std::optional<std::optional<QString>>;

    // The app picture cache empties itself on a miss while it holds more than this many less one.
    static constexpr int appIconCacheLimit = 512;

    Content content = Content::symbol;
    QString symbolName;    // symbol
    SharedIconImage image; // image
    std::optional<QString> customIconPath;
    double customIconScale = 1;
    double customIconInsetPadding = 0;
    double customIconBaseSize = 0;
    bool hasConfiguredCustomIcon = false;

    // The app's custom icon (its own, else the one chosen for the app in any profile) with its scale
    // from `customIconScales` clamped to 0.5 … 1.5, else the application's own icon. Main thread.
    static DockItemIconPresentation forApp(const platform::Platform& platform,
                                           const std::optional<platform::RunningApp>& app,
                                           const std::optional<DockItem>& item,
                                           const std::map<QString, double>& customIconScales,
                                           double customIconInsetPadding, double customIconBaseSize);
    // Symbols for anchors, stacks and links, empty content for dividers and gaps, the custom icon file
    // when it loads, else the item's own icon. Main thread: the icon theme is drawn through pixmaps.
    static DockItemIconPresentation forItem(const platform::Platform& platform, const DockItem& item,
                                            const std::map<QString, double>& customIconScales,
                                            double customIconInsetPadding, double customIconBaseSize,
                                            const CallerCustomIconPath& customIconPath = std::nullopt);
    // The picture: an image content as it is (the same object), a symbol drawn at 128 × 128 points
    // from the icon theme (a generic application icon when the theme has none), an empty picture for
    // dividers and gaps.
    static SharedIconImage makeImage(const DockItemIconPresentation& presentation);
    // The application's own picture for a pinned app while it is not running, without its custom
    // icon: the same shared object that forApp hands out for it.
    static SharedIconImage pinnedAppImage(const platform::Platform& platform, const DockItem& item);
    // A copy of the picture that draws only from its sizes above 64 pixels, when it has both larger and
    // smaller ones; otherwise the picture itself.
    static IconImage dropSmallRepresentations(const IconImage& image);

    // The padding of a custom icon in a square of `side`: the inset padding scaled by side ÷ base size,
    // at most 30 % of the side.
    static double customIconPadding(double side, double insetPadding, double baseSize);

    // Forgets the shared pictures, when what they were drawn from changed (the icon theme, an entry's icon).
    static void clearImageCache();
    static int imageCacheCount();
};

// The custom icon of an item: its own path, else for an app with a bundle identifier the one the
// profiles chose for the app; none for the kinds without one. Any thread.
std::optional<QString> resolvedCustomIconPath(const DockItem& item);
// The scale of the item's custom icon in 0.5 … 1.5; 1 without one or without an entry. Any thread.
double customIconScale(const DockItem& item, const std::map<QString, double>& customIconScales);

} // namespace quayline
