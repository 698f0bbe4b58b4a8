#include "dock/icon/DockIconPixmapCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <utility>

namespace quayline {

namespace {

struct Entry {
    // Keeps the picture alive, so its address cannot be reused by another picture while the entry stands.
    SharedIconImage image;
    QPixmap pixmap;
    std::int64_t cost = 0;
};

using Key = std::pair<const IconImage*, int>;

struct Cache {
    std::list<Key> recency; // most recent first
    std::map<Key, std::pair<Entry, std::list<Key>::iterator>> entries;
    std::int64_t cost = 0;

    // Pictures that only the cache still holds can never be asked for again: their pixmaps go at once, so
    // apps that come and go leave nothing behind.
    void dropOrphans() {
        for (auto it = recency.begin(); it != recency.end();) {
            const auto found = entries.find(*it);
            if (found->second.first.image.use_count() == 1) {
                cost -= found->second.first.cost;
                entries.erase(found);
                it = recency.erase(it);
            } else {
                ++it;
            }
        }
    }

    void trim() {
        while (cost > DockIconPixmapCache::costLimitBytes && recency.size() > 1) {
            const Key oldest = recency.back();
            recency.pop_back();
            const auto found = entries.find(oldest);
            cost -= found->second.first.cost;
            entries.erase(found);
        }
    }
};

Cache& cache() {
    static Cache instance;
    return instance;
}

QPixmap render(const IconImage& image, int side, double devicePixelRatio) {
    if (!image.source.isNull()) {
        // A picture that keeps only its large sizes is drawn from the smallest of them and scaled down.
        int sourceSide = side;
        if (image.smallestSourceSide > side)
            if (const QList<int> sides = image.representationSides(); !sides.isEmpty()) sourceSide = sides.first();
        const QSize logical(std::max(1, int(std::lround(sourceSide / devicePixelRatio))),
                            std::max(1, int(std::lround(sourceSide / devicePixelRatio))));
        QPixmap themed = image.source.pixmap(logical, devicePixelRatio);
        if (!themed.isNull()) {
            if (themed.width() != side || themed.height() != side) {
                // Themes may hand out a smaller fixed size: centre it on a square of the asked side.
                QPixmap square(side, side);
                square.fill(Qt::transparent);
                QPainter painter(&square);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(QRect(0, 0, side, side), themed);
                painter.end();
                themed = square;
            }
            themed.setDevicePixelRatio(devicePixelRatio);
            return themed;
        }
    }
    QPixmap scaled = QPixmap::fromImage(image.pixels.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

} // namespace

int DockIconPixmapCache::pixelSide(double pointSize, double maxScale, double devicePixelRatio) {
    const double raw = std::max(0.0, pointSize) * std::max(1.0, maxScale) * std::max(1.0, devicePixelRatio);
    if (!std::isfinite(raw)) return 1;
    const int side = int(std::ceil(raw / sideStep)) * sideStep;
    return std::max(1, std::min(side, 2048));
}

QPixmap DockIconPixmapCache::pixmap(const SharedIconImage& image, double pointSize, double maxScale,
                                    double devicePixelRatio) {
    if (!image || image->isNull() || image->size.isEmpty()) return {};
    const double dpr = std::max(1.0, devicePixelRatio);
    const int side = pixelSide(pointSize, maxScale, dpr);
    Cache& c = cache();
    const Key key{image.get(), side};
    if (const auto found = c.entries.find(key); found != c.entries.end()) {
        c.recency.splice(c.recency.begin(), c.recency, found->second.second);
        return found->second.first.pixmap;
    }
    c.dropOrphans();
    Entry entry{image, render(*image, side, dpr), std::int64_t(side) * side * 4};
    c.recency.push_front(key);
    c.cost += entry.cost;
    QPixmap result = entry.pixmap;
    c.entries.emplace(key, std::make_pair(std::move(entry), c.recency.begin()));
    c.trim();
    return result;
}

void DockIconPixmapCache::clear() {
    Cache& c = cache();
    c.entries.clear();
    c.recency.clear();
    c.cost = 0;
}

int DockIconPixmapCache::count() {
    return int(cache().entries.size());
}

std::int64_t DockIconPixmapCache::cost() {
    return cache().cost;
}

} // namespace quayline
