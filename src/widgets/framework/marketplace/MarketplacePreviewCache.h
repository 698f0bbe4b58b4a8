#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace quayline {

// The process-wide memory cache of decoded previews, keyed by file name and width ("clock.png@600"), that
// lets a card coming back on screen show its picture in its first frame. Bounded by cost: 4 bytes a pixel,
// 48 MiB in all; which entries go first below that is the cache's own choice. Safe from any thread.
class MarketplacePreviewCache {
public:
    MarketplacePreviewCache() = delete;

    static constexpr qint64 costLimit = qint64(48) * 1024 * 1024;

    static std::optional<QImage> image(const QString& key);
    static void insert(const QString& key, const QImage& image);
    static int count();
    // Tests: forgets every picture.
    static void clear();
};

} // namespace quayline
