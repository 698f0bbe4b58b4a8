/*
 * Answers preview requests from a least-recently-used store in memory, and passes misses to a
 * lookup whose result is stored on the way back to the caller. A linked list keeps the entries in
 * order of use, and a hash maps each key to its place in that list, so hits and evictions need no
 * search. One mutex guards both, and it is not held while a lookup is started or a completion
 * runs.
 */
#include "panels/shelf/FileThumbnailCache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quayline {

namespace {

// Seconds from the Unix epoch to 1 January 2001.
constexpr double referenceDateOffset = 978307200.0;

double mainScreenScale() {
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = gui ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

// Queued even when the caller is on the main thread already, so the work never runs inside the
// call that posts it. Without an application object the work is dropped.
void onMainThread(std::function<void()> work) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace

FileThumbnailCache::FileThumbnailCache(Lookup lookup, std::function<double()> scale)
    : m_lookup(std::move(lookup))
    , m_scale(std::move(scale)) {
    if (!m_lookup) m_lookup = generateQuickLookThumbnail;
    if (!m_scale) m_scale = mainScreenScale;
}

FileThumbnailCache& FileThumbnailCache::shared() {
    static FileThumbnailCache cache;
    return cache;
}

QString FileThumbnailCache::cacheKey(const QUrl& fileUrl) {
    const QString path = fileUrl.toLocalFile();
    const QDateTime modified = QFileInfo(path).lastModified();
    // A file modified 978307201500 ms after the Unix epoch gives 1.5, and so a key that ends in
    // "|1.5".
    const double seconds = modified.isValid() ? modified.toMSecsSinceEpoch() / 1000.0 - referenceDateOffset : 0.0;
    // The shortest form that reads back as the same number, with a fraction always shown ("0.0").
    QString number = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!number.contains(QLatin1Char('.'))) number += QStringLiteral(".0");
    return path + QLatin1Char('|') + number;
}

int FileThumbnailCache::requestedEdge(double size) {
    // Rounds up, 47.2 to 48. NaN, infinities and sizes up to 1 all give 1.
    return std::isfinite(size) && size > 1 ? int(std::ceil(size)) : 1;
}

std::optional<QImage> FileThumbnailCache::cached(const QString& key) {
    const std::lock_guard guard(m_entries->lock);
    const auto found = m_entries->index.constFind(key);
    if (found == m_entries->index.cend()) return std::nullopt;
    // Splicing moves the node itself, so the iterator held in the index stays valid and needs no
    // update.
    m_entries->list.splice(m_entries->list.begin(), m_entries->list, *found);
    return (*found)->image;
}

void FileThumbnailCache::thumbnail(const QUrl& fileUrl, double size, Completion completion,
                                   std::optional<double> scale) {
    if (!fileUrl.isLocalFile()) {
        onMainThread([completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    // The key carries no size or scale: one stored image serves requests of any size for that
    // file.
    const QString key = cacheKey(fileUrl);
    if (auto image = cached(key)) {
        onMainThread([completion = std::move(completion), image = std::move(*image)] { completion(image); });
        return;
    }
    const double edge = requestedEdge(size);
    // The lookup answers on this thread, always later.
    const std::weak_ptr<Entries> entries = m_entries;
    const double pixelRatio = scale && *scale > 0 ? *scale : m_scale();
    m_lookup(fileUrl, QSizeF(edge, edge), pixelRatio,
             [entries, key, completion = std::move(completion)](const std::optional<QImage>& image, const QString&) {
                 if (!image || image->isNull()) return completion(std::nullopt);
                 // When the cache has gone only the storing is skipped; the caller still gets the
                 // image.
                 if (const auto alive = entries.lock()) alive->insert(key, *image);
                 completion(image);
             });
}

void FileThumbnailCache::Entries::insert(const QString& key, const QImage& image) {
    const qint64 imageCost = cost(image);
    // An image over the whole budget would push out everything and then itself. One of 4096 by
    // 2048 costs exactly the limit and is still stored.
    if (imageCost > costLimit) return;
    const std::lock_guard guard(lock);
    // Two lookups for one key can both finish. The earlier entry goes first, so its cost is not
    // counted twice and list and index stay one to one.
    if (const auto found = index.constFind(key); found != index.cend()) {
        totalCost -= (*found)->cost;
        list.erase(*found);
        index.erase(found);
    }
    list.push_front(Entry{key, image, imageCost});
    index.insert(key, list.begin());
    totalCost += imageCost;
    // Evicts from the least recently used end. The new entry is at the front and fits both limits
    // alone, so the loop stops before reaching it.
    while (totalCost > costLimit || list.size() > std::size_t(countLimit)) {
        totalCost -= list.back().cost;
        // The key is read from the list's node, so the index entry must go before the node does.
        index.remove(list.back().key);
        list.pop_back();
    }
}

int FileThumbnailCache::count() const {
    const std::lock_guard guard(m_entries->lock);
    return int(m_entries->list.size());
}

qint64 FileThumbnailCache::totalCost() const {
    const std::lock_guard guard(m_entries->lock);
    return m_entries->totalCost;
}

} // namespace quayline
