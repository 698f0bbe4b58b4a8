#pragma once

#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Appearance.h"

#include <QImage>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// Dock item icons drawn once into bitmaps, kept for the process in a memo of the 512 most recently used,
// so that panels with many items show their icons at once when they open again. The memo belongs to the
// main thread; drawing runs anywhere, from pixels and numbers only.
class DockItemIconMemo {
public:
    DockItemIconMemo() = delete;

    static constexpr int capacity = 512;

    struct Key {
        QString itemID; // the item's id for the memoizing view; other users put their own ids here
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
        int customIconVersion = 0;
        double pointSize = 0;
        std::optional<DockItemIconMetrics> customIconMetrics; // only for items with a custom icon

        bool operator==(const Key&) const = default;
    };

    // What a drawing task gets: no icon theme, no pixmap, so that it can run on a pool thread. A custom
    // icon file is read there; `image` is the ordinary icon, drawn when there is no custom icon or its
    // file does not load.
    struct RenderSource {
        QImage image;
        std::optional<QString> customIconPath;
        double customIconScale = 1;
        double customIconInsetPadding = 0;
        double customIconBaseSize = 0;
    };

    // The memoized image, marking the key as the most recently used; none when absent.
    static std::optional<QImage> image(const Key& key);
    // Inserts, or replaces the image of a known key without changing its place.
    static void store(const QImage& image, const Key& key);
    static int count();
    static bool contains(const Key& key); // without marking it used
    static void clear();

    // The source of a presentation, on the main thread (its symbol is looked up in the icon theme here).
    static RenderSource renderSource(const DockItemIconPresentation& presentation);
    // The icon at `pointSize` points, 2 pixels a point. A custom icon is drawn padded, scaled and clipped
    // to its rounded inner square; anything else is the picture stretched to the square. When nothing can
    // be drawn, the source picture itself. Any thread.
    static QImage makeImage(const RenderSource& source, double pointSize);
    // A custom icon in the square (0, 0, side, side) of the painter, as a dock slot shows it.
    static void drawCustomIcon(QPainter& painter, const QImage& image, double side, double scale, double insetPadding,
                               double baseSize);
};

size_t qHash(const DockItemIconMemo::Key& key, size_t seed = 0);

} // namespace quayline
