/*
 * Keeps decoded pictures in one shared store that every method reaches under the same mutex,
 * handing out and taking in copies of the image.
 */
#include "widgets/framework/marketplace/MarketplacePreviewCache.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

namespace quayline {

namespace {

struct Store {
    QMutex mutex;
    QCache<QString, QImage> images{MarketplacePreviewCache::costLimit};
};

Store& store() {
    static Store shared;
    return shared;
}

} // namespace

std::optional<QImage> MarketplacePreviewCache::image(const QString& key) {
    Store& cache = store();
    const QMutexLocker lock(&cache.mutex);
    // Copied while the lock is held: the cache owns the object, and a later insert may delete it.
    if (const QImage* found = cache.images.object(key)) return *found;
    return std::nullopt;
}

void MarketplacePreviewCache::insert(const QString& key, const QImage& image) {
    if (image.isNull()) return;
    // A full 1080 by 608 picture costs 2,626,560, so 19 of them fit the limit.
    const qint64 cost = qint64(image.width()) * image.height() * 4;
    Store& cache = store();
    const QMutexLocker lock(&cache.mutex);
    cache.images.insert(key, new QImage(image), cost);
}

int MarketplacePreviewCache::count() {
    Store& cache = store();
    const QMutexLocker lock(&cache.mutex);
    return int(cache.images.count());
}

void MarketplacePreviewCache::clear() {
    Store& cache = store();
    const QMutexLocker lock(&cache.mutex);
    cache.images.clear();
}

} // namespace quayline
