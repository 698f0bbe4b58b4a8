#pragma once

#include "core/QuickLookThumbnail.h"

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace quayline {

// The previews of files shown on the shelf, made once and kept for the whole application, at most 256 of them
// and 32 MiB of their pixels (4 bytes each); the least recently used go first. A file is keyed by its path and
// modification time, so a changed file is previewed anew. The cache may be read from any thread; previews are
// asked for on the main thread.
class FileThumbnailCache {
public:
    using Lookup =
        std::function<ThumbnailRequest(const QUrl& fileUrl, QSizeF size, double scale, ThumbnailCompletion completion)>;
    using Completion = std::function<void(const std::optional<QImage>& thumbnail)>;

    static constexpr int countLimit = 256;
    static constexpr qint64 costLimit = 32 * 1024 * 1024;

    // Without a lookup, the desktop's thumbnails (generateQuickLookThumbnail); without a scale, the main
    // screen's device pixel ratio, or 2 without a screen.
    explicit FileThumbnailCache(Lookup lookup = {}, std::function<double()> scale = {});
    FileThumbnailCache(const FileThumbnailCache&) = delete;
    FileThumbnailCache& operator=(const FileThumbnailCache&) = delete;

    // The application's cache, made on first use.
    static FileThumbnailCache& shared();

    // The file's path, "|" and its modification time in seconds since 1 January 2001 (0 when unreadable).
    static QString cacheKey(const QUrl& fileUrl);
    static int requestedEdge(double size);
    static qint64 cost(const QImage& image) { return qint64(image.width()) * image.height() * 4; }

    // The stored preview of a key, marking it as used.
    std::optional<QImage> cached(const QString& key);
    // The preview of the file at `size` points: the stored one, else a new one, which is then stored. The
    // completion always runs later, on the main thread, with none when the file has no preview. `scale` is the
    // pixel ratio of the screen it is shown on; none: the cache's own.
    void thumbnail(const QUrl& fileUrl, double size, Completion completion, std::optional<double> scale = {});

    int count() const;
    qint64 totalCost() const;

private:
    struct Entry {
        QString key;
        QImage image;
        qint64 cost = 0;
    };
    // Shared with the lookups in flight, which store what they make only while the cache exists.
    struct Entries {
        std::mutex lock;       // guards everything below
        std::list<Entry> list; // most recently used first
        QHash<QString, std::list<Entry>::iterator> index;
        qint64 totalCost = 0;

        void insert(const QString& key, const QImage& image);
    };

    Lookup m_lookup;
    std::function<double()> m_scale;
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

} // namespace quayline
