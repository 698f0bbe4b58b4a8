/*
 * Finds the newest pictures under the user's Pictures folder and gives them thumbnails. start()
 * sets the count and size and calls reload(), which walks the folder on a pool thread and queues
 * the result back to apply() on the main thread; apply() swaps in the list and sets
 * loadThumbnails() going. Changes reported by the folder watch enter at reload() too. The
 * asynchronous steps are tied together by m_generation: a reload or a stop raises it, and a result
 * carrying an older number is dropped.
 */
#include "widgets/files/RecentPhotosModel.h"

#include "core/DirectoryMonitor.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "widgets/files/FilesToolkit.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <deque>

namespace quayline {

namespace {

// Bursts of changes (a copy of a hundred pictures) make one reload.
constexpr double watchLatencySeconds = 0.5;

bool isPicture(const platform::FileAttributes& entry) {
    return entry.isRegularFile && entry.contentType.startsWith(QLatin1String("image/"));
}

} // namespace

RecentPhotosModel::RecentPhotosModel(platform::Platform* platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

RecentPhotosModel::~RecentPhotosModel() {
    stop();
}

std::optional<std::vector<RecentPhotosModel::Found>>
RecentPhotosModel::newestPictures(const platform::FileSystem& fileSystem, const QString& pictures, int count) {
    const std::optional<platform::FileAttributes> root = fileSystem.attributes(pictures);
    // A missing root, or one that is no folder, gives an empty list, which apply() shows as ready
    // without photos; nullopt is kept for a denied folder.
    if (!root) return std::vector<Found>{};
    if (!root->isDirectory) return std::vector<Found>{};
    std::vector<Found> found;
    // Breadth first, so a deep tree of old folders cannot keep the newest pictures near the top out of reach.
    std::deque<std::pair<QString, int>> folders{{pictures, 0}};
    int entries = 0;
    bool first = true;
    while (!folders.empty() && int(found.size()) < pictureLimit && entries < entryLimit) {
        const auto [folder, level] = folders.front();
        folders.pop_front();
        // Only what is left of the bound is read, so one huge folder cannot be listed whole.
        const std::optional<std::vector<platform::FileAttributes>> listed =
            fileSystem.directoryEntries(folder, std::size_t(entryLimit - entries));
        if (!listed) {
            // The root is the first folder taken from the queue, so only its failure ends the
            // walk; an unreadable folder further down is skipped.
            if (first) return std::nullopt;
            continue;
        }
        first = false;
        for (const platform::FileAttributes& entry : *listed) {
            // Both bounds can be reached in the middle of a folder, so they are checked for each
            // entry as well as for each folder.
            if (++entries > entryLimit || int(found.size()) >= pictureLimit) break;
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (entry.isDirectory) {
                // The root has level 0 and folders are queued up to level 3: Pictures/a/b/c is
                // still read, Pictures/a/b/c/d is not.
                if (level < folderLevels) folders.emplace_back(path, level + 1);
            } else if (isPicture(entry)) {
                // A picture without a modification time gets the smallest value and so sorts
                // behind all dated ones.
                found.push_back({path, entry.modifiedMSecsSinceEpoch.value_or(LLONG_MIN)});
            }
        }
    }
    const size_t kept = std::min(found.size(), size_t(std::max(0, count)));
    // Only the kept part is put in order: for 12 out of 5000, the other 4988 stay unsorted and are
    // cut off. Equal times fall back to the path, so the order does not change between reloads.
    std::partial_sort(found.begin(), found.begin() + qsizetype(kept), found.end(), [](const Found& a, const Found& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    found.resize(kept);
    return found;
}

void RecentPhotosModel::start(int count, double pixelSize) {
    m_count = count;
    const double old = m_pixelSize;
    m_pixelSize = std::max<double>(smallestPixelSize, pixelSize);
    // From 144, a request for 300 drops the images and one for 145 keeps them. The comparison is
    // with the last size asked for, not the size of the images held.
    if (pixelSize > old + 1) {
        // Thumbnails of the old size that are still on their way must not land in the photos
        // emptied below.
        ++m_generation;
        bool dropped = false;
        for (Photo& photo : m_photos) {
            dropped = dropped || !photo.image.isNull();
            photo.image = QImage();
        }
        if (dropped) Q_EMIT photosChanged();
    }
    m_started = true;
    if (!m_platform) return;
    // A repeated start keeps the running watch, so a change is not connected twice. Without a
    // watch the model still loads, but only on start().
    if (!m_watch) {
        m_watch = DirectoryMonitor::watchFileSystemEvents(FilesPlatform::userFolders().pictures, watchLatencySeconds);
        if (m_watch) connect(m_watch.get(), &DirectoryChangeStream::changed, this, &RecentPhotosModel::reload);
    }
    reload();
}

void RecentPhotosModel::stop() {
    m_started = false;
    // Makes a walk or thumbnail already under way arrive with an outdated number, so nothing
    // changes after the stop.
    ++m_generation;
    m_watch.reset();
}

void RecentPhotosModel::reload() {
    if (!m_started || !m_platform) return;
    const quint64 generation = ++m_generation;
    std::shared_ptr<const platform::FileSystem> fileSystem = m_platform->sharedFileSystem();
    const QString pictures = FilesPlatform::userFolders().pictures;
    const int count = m_count;
    QPointer<RecentPhotosModel> self(this);
    // The task works on copies and on a shared file system, and newestPictures() is static, so the
    // model may be destroyed while it runs.
    QThreadPool::globalInstance()->start([=] {
        std::optional<std::vector<Found>> found = newestPictures(*fileSystem, pictures, count);
        // Posted to the application object because the model may be gone by then; self is looked
        // at only on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, found = std::move(found)]() mutable {
                if (self && self->m_generation == generation) self->apply(std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void RecentPhotosModel::setStatus(Status status) {
    if (m_status == status) return;
    m_status = status;
    Q_EMIT statusChanged();
}

void RecentPhotosModel::apply(std::optional<std::vector<Found>> found) {
    if (!found) {
        if (!m_photos.empty()) {
            m_photos.clear();
            Q_EMIT photosChanged();
        }
        setStatus(Status::denied);
        return;
    }
    // A picture keeps its thumbnail while it is unchanged; an edited one is fetched again.
    QHash<QString, Photo> held;
    for (const Photo& photo : m_photos)
        if (!held.contains(photo.id)) held.insert(photo.id, photo);
    std::vector<Photo> photos;
    for (const Found& each : *found) {
        Photo photo{each.path, QDateTime::fromMSecsSinceEpoch(each.modified), {}};
        // The date must match as well as the path, else an edited picture would keep its old
        // thumbnail.
        if (const auto same = held.constFind(each.path); same != held.constEnd() && same->date == photo.date)
            photo.image = same->image;
        photos.push_back(std::move(photo));
    }
    const bool changed = photos.size() != m_photos.size() ||
                         !std::equal(photos.begin(), photos.end(), m_photos.begin(), [](const Photo& a, const Photo& b) {
                             return a.id == b.id && a.date == b.date && a.image.cacheKey() == b.image.cacheKey();
                         });
    m_photos = std::move(photos);
    if (changed) Q_EMIT photosChanged();
    setStatus(Status::ready);
    // Starts from the front and skips photos that already have an image, so a thumbnail that
    // failed earlier is tried again after each reload.
    loadThumbnails(m_generation, 0);
}

void RecentPhotosModel::loadThumbnails(quint64 generation, size_t next) {
    while (next < m_photos.size() && !m_photos[next].image.isNull()) ++next;
    if (next >= m_photos.size()) return;
    const QString id = m_photos[next].id;
    const QDateTime date = m_photos[next].date;
    QPointer<RecentPhotosModel> self(this);
    loadFileThumbnail(QUrl::fromLocalFile(id), m_pixelSize, 1,
                      [self, generation, next, id, date](std::optional<QImage> image) {
                          // Ends the whole chain, not just this picture: the newer generation
                          // starts a chain of its own from apply().
                          if (!self || self->m_generation != generation) return;
                          if (image && !image->isNull())
                              for (Photo& photo : self->m_photos)
                                  if (photo.id == id && photo.date == date) {
                                      photo.image = *image;
                                      Q_EMIT self->photosChanged();
                                      break;
                                  }
                          // Goes on after a failure too, so one unreadable picture does not hold
                          // up those behind it.
                          self->loadThumbnails(generation, next + 1);
                      });
}

} // namespace quayline
