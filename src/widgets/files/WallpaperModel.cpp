/*
 * Keeps a view's picture of the wallpaper folder and the desktop picture, and sets a new desktop
 * picture on request. Blocking work goes through offMainThread: inputs are captured on the calling
 * thread, the work runs on the pool, and the continuation changes the model back on the main
 * thread, guarded by a QPointer because the view may be gone by then. A refresh runs in a fixed
 * order: current picture, then listing, then the choice of the next one. The static apply
 * functions touch no model; on success they post to WallpaperChanges, and the views that listen
 * read the state anew.
 */
#include "widgets/files/WallpaperModel.h"

#include "core/LocalizedStandardCompare.h"
#include "platform/Appearance.h"
#include "platform/DesktopPicture.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "widgets/files/FilesToolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

namespace quayline {

namespace {

// Runs `work` on the pool and hands its result to `then` on the main thread.
template <class Result>
void offMainThread(std::function<Result()> work, std::function<void(Result)> then) {
    // Both functions are moved along from task to queued call, which is why the lambdas are
    // mutable. Whatever `work` captures is used on a pool thread, so it must own its data or share
    // ownership of it.
    QThreadPool::globalInstance()->start([work = std::move(work), then = std::move(then)]() mutable {
        Result result = work();
        // Without an application there is no main thread queue to post to, so the result is
        // dropped and `then` never runs.
        if (!QCoreApplication::instance()) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); },
            Qt::QueuedConnection);
    });
}

// Without a platform the scheme counts as light. Callers evaluate this in the capture list, that
// is on their own thread before the pool task starts.
bool isDark() {
    platform::Platform* platform = FilesPlatform::installed();
    return platform && platform->appearance().colorScheme() == platform::ColorScheme::dark;
}

// Blocks, so it is called from pool tasks. A value that is not an absolute path, such as a
// relative one or a URL, counts as no picture; others are normalised, so "/a//b/../c.png" becomes
// "/a/c.png".
std::optional<QString> readCurrent(const std::shared_ptr<platform::DesktopPicture>& picture, bool dark) {
    if (!picture) return std::nullopt;
    std::optional<QString> path = picture->currentPicture(dark);
    if (!path || !path->startsWith(QLatin1Char('/'))) return std::nullopt;
    return QDir::cleanPath(*path);
}

// Compares the cleaned text of the paths only: a symbolic link and its target count as different
// pictures.
bool samePicture(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

WallpaperChanges& WallpaperChanges::instance() {
    static WallpaperChanges changes;
    return changes;
}

WallpaperModel::WallpaperModel(QObject* parent)
    : QObject(parent) {}

WallpaperModel::~WallpaperModel() = default;

QString WallpaperModel::folderFromOption(const QString& option) {
    QString text = option.trimmed();
    if (text.isEmpty()) return defaultFolder();
    // Only a lone tilde or one followed by a slash is expanded. With the home folder "/home/u",
    // "~/Pics" keeps "/Pics" after mid(1) and gives "/home/u/Pics"; "~bob/Pics" is left as it is.
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/"))) {
        platform::Platform* platform = FilesPlatform::installed();
        const QString home = platform ? platform->fileLocations().homeDirectory() : QDir::homePath();
        text = home + text.mid(1);
    }
    // Cleaning also drops a trailing slash, so "/a/b/" and "/a/b" compare equal when refresh
    // checks whether the folder changed.
    return QDir::cleanPath(text);
}

QStringList WallpaperModel::listImages(const platform::FileSystem& fileSystem, const QString& folder,
                                      std::size_t entryCount) {
    const std::optional<std::vector<platform::FileAttributes>> entries = fileSystem.directoryEntries(folder, entryCount);
    if (!entries) return {};
    QStringList names;
    for (const platform::FileAttributes& entry : *entries)
        if (entry.isRegularFile && !entry.isPackage && entry.contentType.startsWith(QLatin1String("image/")))
            names.append(entry.name);
    const QCollator collator = localizedStandardCollator();
    // The sort is stable, so names that the collator treats as equal keep the order in which the
    // folder listed them.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList paths;
    const QString base = QDir::cleanPath(folder);
    for (const QString& name : names) paths.append(base + QLatin1Char('/') + name);
    return paths;
}

// Everything it depends on is passed in, so it can run on any thread; refresh calls it on the main
// thread and applyNext on the pool. The result is empty only when the list is.
std::optional<QString> WallpaperModel::nextImage(const QStringList& images, const std::optional<QString>& current,
                                                 bool shuffle, const std::optional<QString>& keeping,
                                                 const std::function<int(int)>& random) {
    if (images.isEmpty()) return std::nullopt;
    // The kept candidate must differ from the current picture, since after it has been applied it
    // is the current one and would otherwise be offered for ever. It must also still be listed,
    // which drops a file deleted since.
    if (keeping && !(current && samePicture(*keeping, *current)) &&
        std::any_of(images.begin(), images.end(), [&](const QString& image) { return samePicture(image, *keeping); }))
        return *keeping;
    qsizetype at = -1;
    if (current)
        for (qsizetype i = 0; i < images.size(); ++i)
            if (samePicture(images[i], *current)) {
                at = i;
                break;
            }
    // For the list a, b, c: current b has index 1 and gives (1 + 1) % 3 = 2, so c; current c gives
    // 3 % 3 = 0, so a. An unlisted current leaves the index at -1 and starts from the front.
    if (!shuffle) return at < 0 ? images.front() : images[(at + 1) % images.size()];
    QStringList others;
    for (const QString& image : images)
        if (!current || !samePicture(image, *current)) others.append(image);
    // Nothing else is left when the only picture in the folder is already the current one; it is
    // then returned again.
    if (others.isEmpty()) return images.front();
    const int pick = random ? random(int(others.size())) : int(QRandomGenerator::global()->bounded(others.size()));
    // The clamp keeps a supplied `random` from indexing outside the list: with three others, an
    // answer of 5 picks index 2.
    return others[std::clamp<qsizetype>(pick, 0, others.size() - 1)];
}

// Announces the new path at once and its thumbnail later, so between the two signals listeners can
// see the new path with the previous picture's image.
void WallpaperModel::setCurrent(std::optional<QString> path, double thumbnailSize) {
    if (path != m_current) {
        m_current = path;
        Q_EMIT changed();
    }
    if (!path) {
        // Forgetting the requested path makes a load still under way drop its result, and lets the
        // same picture be loaded again later.
        m_thumbnailPath.reset();
        if (!m_currentThumbnail.isNull()) {
            m_currentThumbnail = QImage();
            Q_EMIT changed();
        }
        return;
    }
    // Refreshes repeat often with the same picture, so a path already asked for is not loaded
    // again, even if the size differs or the first load failed.
    if (m_thumbnailPath == path) return;
    m_thumbnailPath = path;
    QPointer<WallpaperModel> self(this);
    loadFileThumbnail(QUrl::fromLocalFile(*path), thumbnailSize, 2, [self, path](std::optional<QImage> image) {
        // Loads may finish out of order. If A was requested and then B, the late answer for A
        // finds B here and is ignored.
        if (!self || self->m_thumbnailPath != path) return;
        self->m_currentThumbnail = image.value_or(QImage());
        Q_EMIT self->changed();
    });
}

void WallpaperModel::setUpNext(std::optional<QString> path, double thumbnailSize) {
    if (!path) {
        // Remembered before clearing, so that repeated calls without a picture emit nothing.
        const bool had = m_upNext || !m_upNextThumbnail.isNull();
        m_upNext.reset();
        m_upNextThumbnail = QImage();
        m_upNextThumbnailPath.reset();
        if (had) Q_EMIT changed();
        return;
    }
    if (m_upNext != path) {
        m_upNext = path;
        Q_EMIT changed();
    }
    if (m_upNextThumbnailPath == path) return;
    m_upNextThumbnailPath = path;
    QPointer<WallpaperModel> self(this);
    loadFileThumbnail(QUrl::fromLocalFile(*path), thumbnailSize, 2, [self, path](std::optional<QImage> image) {
        if (!self || self->m_upNextThumbnailPath != path) return;
        self->m_upNextThumbnail = image.value_or(QImage());
        Q_EMIT self->changed();
    });
}

// `done` runs after the new path is stored, so it can read m_current, but it does not wait for the
// thumbnail. It is skipped when the model has been destroyed.
void WallpaperModel::refreshCurrent(double thumbnailSize, std::function<void()> done) {
    QPointer<WallpaperModel> self(this);
    offMainThread<std::optional<QString>>(
        [picture = FilesPlatform::desktopPicture(), dark = isDark()] { return readCurrent(picture, dark); },
        [self, thumbnailSize, done = std::move(done)](std::optional<QString> path) {
            if (!self) return;
            self->setCurrent(std::move(path), thumbnailSize);
            if (done) done();
        });
}

void WallpaperModel::refresh(const QString& folder, bool shuffle, std::shared_ptr<UpNextStore> store,
                             double thumbnailSize, std::function<void()> done) {
    // Both values are taken before refreshCurrent overwrites them; the continuation needs the old
    // state to tell whether the desktop picture changed.
    const std::optional<QString> previous = m_current;
    const bool hadRead = m_hasReadCurrent;
    QPointer<WallpaperModel> self(this);
    refreshCurrent(thumbnailSize, [self, previous, hadRead, folder, shuffle, store, thumbnailSize,
                                   done = std::move(done)]() mutable {
        if (!self) return;
        self->m_hasReadCurrent = true;
        const auto choose = [self, previous, hadRead, shuffle, store, thumbnailSize, done] {
            if (!self) return;
            // On a model's first refresh there is no earlier picture to compare with, so the
            // stored candidate stays and a newly built view goes on showing the same choice.
            std::optional<QString> keeping = store ? store->value() : std::nullopt;
            // The desktop picture changed since the last refresh, here or elsewhere: choose afresh.
            if (hadRead && previous != self->m_current) keeping.reset();
            const std::optional<QString> next = nextImage(self->m_images, self->m_current, shuffle, keeping);
            if (store) store->setValue(next);
            self->setUpNext(next, thumbnailSize);
            if (done) done();
        };
        // A listing is reused only while the picture and the folder are unchanged and it is not
        // empty. An empty one is read again at each refresh, so pictures put into an empty folder
        // turn up.
        const bool keepListing = hadRead && previous == self->m_current && !self->m_images.isEmpty() &&
                                 self->m_loadedFolder == folder;
        if (keepListing) {
            choose();
            return;
        }
        self->m_loadedFolder = folder;
        platform::Platform* platform = FilesPlatform::installed();
        if (!platform) return;
        offMainThread<QStringList>([fileSystem = platform->sharedFileSystem(),
                                    folder] { return listImages(*fileSystem, folder); },
                                   [self, choose](QStringList images) {
                                       if (!self) return;
                                       // The first load counts as a change even with an empty
                                       // result, otherwise views could not move from loading to
                                       // empty.
                                       const bool changed = images != self->m_images || !self->m_isLoaded;
                                       self->m_images = std::move(images);
                                       self->m_isLoaded = true;
                                       if (changed) Q_EMIT self->changed();
                                       // Runs last because it chooses from m_images, which was
                                       // replaced just above.
                                       choose();
                                   });
    });
}

// Unlike refresh, this chooses no next picture, leaves m_loadedFolder alone and emits changed even
// when the list is the same.
void WallpaperModel::loadImages(const QString& folder) {
    platform::Platform* platform = FilesPlatform::installed();
    if (!platform) return;
    QPointer<WallpaperModel> self(this);
    offMainThread<QStringList>([fileSystem = platform->sharedFileSystem(),
                                folder] { return listImages(*fileSystem, folder); },
                               [self](QStringList images) {
                                   if (!self) return;
                                   self->m_images = std::move(images);
                                   self->m_isLoaded = true;
                                   Q_EMIT self->changed();
                               });
}

void WallpaperModel::requestThumbnail(const QString& path, double size) {
    if (m_thumbnails.contains(path)) {
        // Moving the path to the end marks it as the most recently used, and so the last to be
        // evicted. The image held is kept whatever size is asked for.
        m_thumbnailUse.removeOne(path);
        m_thumbnailUse.append(path);
        return;
    }
    if (m_requestedThumbnails.contains(path)) return;
    m_requestedThumbnails.insert(path);
    ++m_thumbnailRequests;
    QPointer<WallpaperModel> self(this);
    loadFileThumbnail(QUrl::fromLocalFile(path), size, 2, [self, path](std::optional<QImage> image) {
        if (!self) return;
        // One that failed stays requested: it is not read again while the panel lives.
        if (!image || image->isNull()) return;
        // Taken out of the requested set once held, so that it can be fetched again after an
        // eviction. With 48 held, adding a 49th removes the one at the front of m_thumbnailUse.
        self->m_requestedThumbnails.remove(path);
        self->m_thumbnails.insert(path, *image);
        self->m_thumbnailUse.append(path);
        while (self->m_thumbnailUse.size() > thumbnailLimit) self->m_thumbnails.remove(self->m_thumbnailUse.takeFirst());
        Q_EMIT self->thumbnailArrived(path);
    });
}

// The folder and the current picture are read at the time of the click, so an outdated view does
// no harm: an `upNext` that has left the folder or is already set is replaced by nextImage's own
// choice.
void WallpaperModel::applyNext(const QString& folder, bool shuffle, const std::optional<QString>& upNext) {
    platform::Platform* platform = FilesPlatform::installed();
    std::shared_ptr<platform::DesktopPicture> picture = FilesPlatform::desktopPicture();
    if (!platform || !picture) return;
    offMainThread<bool>(
        [fileSystem = platform->sharedFileSystem(), picture, folder, shuffle, upNext, dark = isDark()] {
            const QStringList images = listImages(*fileSystem, folder);
            const std::optional<QString> next = nextImage(images, readCurrent(picture, dark), shuffle, upNext);
            // False both when the folder has no pictures and when setting one failed; in either
            // case nothing is announced.
            return next && picture->setPicture(*next);
        },
        [](bool set) {
            if (set) WallpaperChanges::instance().post();
        });
}

// Sets the path as given, without checking that it still exists or belongs to the folder.
void WallpaperModel::applyPicked(const QString& path) {
    std::shared_ptr<platform::DesktopPicture> picture = FilesPlatform::desktopPicture();
    if (!picture) return;
    offMainThread<bool>([picture, path] { return picture->setPicture(path); },
                        [](bool set) {
                            if (set) WallpaperChanges::instance().post();
                        });
}

} // namespace quayline
