/*
 * Lists the screenshot folder on the thread pool and publishes the result on the main thread
 * through three change signals. start() makes a watcher and calls load(), which scans and hands
 * over to apply(); apply() follows the folder, updates items and status, and starts the chain of
 * thumbnail loads. A generation number, raised by each load and by stop(), ties it together: a
 * scan or thumbnail that comes back under an older number is dropped. What the last applied load
 * found is also kept in one value shared by all models.
 */
#include "widgets/files/ScreenshotsModel.h"

#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "widgets/files/FilesDirectoryWatcher.h"
#include "widgets/files/FilesToolkit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace quayline {

namespace {

std::optional<bool>& lastKnown() {
    static std::optional<bool> known;
    return known;
}

} // namespace

ScreenshotsModel::ScreenshotsModel(platform::Platform* platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

ScreenshotsModel::~ScreenshotsModel() {
    stop();
}

std::optional<bool> ScreenshotsModel::lastKnownHasScreenshots() {
    return lastKnown();
}

void ScreenshotsModel::resetLastKnownForTesting() {
    lastKnown().reset();
}

const QSet<QString>& ScreenshotsModel::screenshotExtensions() {
    static const QSet<QString> extensions{
        QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("heic"),
        QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("gif"),  QStringLiteral("pdf"),
        QStringLiteral("bmp"),  QStringLiteral("mov")};
    return extensions;
}

QString ScreenshotsModel::screenshotFolder(const platform::UserFolders& folders) {
    const QString screenshots = folders.screenshots();
    if (QFileInfo(screenshots).isDir()) return screenshots;
    return folders.desktop;
}

// The test looks at the text after the last dot and at the beginning of the name, both without
// regard to case: "Screenshot 1.PNG" counts, "screenshot.png.txt" and a name without a dot do not.
bool ScreenshotsModel::isScreenshotName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || !screenshotExtensions().contains(fileName.mid(dot + 1).toLower())) return false;
    const QString lower = fileName.toLower();
    return lower.startsWith(QLatin1String("screenshot")) || lower.startsWith(QLatin1String("screen shot")) ||
           lower.startsWith(QLatin1String("screen recording"));
}

std::optional<std::vector<ScreenshotItem>>
ScreenshotsModel::scanScreenshots(const platform::FileSystem& fileSystem, const QString& folder, int limit,
                                  std::size_t entryCount) {
    const std::optional<std::vector<platform::FileAttributes>> entries = fileSystem.directoryEntries(folder, entryCount);
    if (!entries) return std::nullopt;
    std::vector<ScreenshotItem> items;
    for (const platform::FileAttributes& entry : *entries) {
        if (!isScreenshotName(entry.name) || !entry.isRegularFile || entry.isPackage) continue;
        // A file without a modification time gets a date so far back that it sorts behind the
        // dated ones.
        const QDateTime date = entry.modifiedMSecsSinceEpoch
                                   ? QDateTime::fromMSecsSinceEpoch(*entry.modifiedMSecsSinceEpoch)
                                   : QDateTime::fromMSecsSinceEpoch(LLONG_MIN / 2);
        items.push_back({QUrl::fromLocalFile(folder + QLatin1Char('/') + entry.name), date});
    }
    // Sorting comes before the cut, since the listing's order says nothing about age. Files with
    // equal dates keep their listing order.
    std::stable_sort(items.begin(), items.end(),
                     [](const ScreenshotItem& a, const ScreenshotItem& b) { return a.date > b.date; });
    // A negative limit counts as 0 and gives an empty list, which is still a successful listing,
    // unlike nullopt.
    if (int(items.size()) > std::max(0, limit)) items.resize(size_t(std::max(0, limit)));
    return items;
}

void ScreenshotsModel::start(int limit, double thumbnailPoints) {
    m_limit = limit;
    m_thumbnailPoints = thumbnailPoints;
    if (!m_platform) return;
    if (!m_watcher) m_watcher = std::make_unique<FilesDirectoryWatcher>(m_platform->scheduler());
    // Forgetting the folder makes the next apply() call watch() even when the folder is the same,
    // because the watcher may be a new one.
    m_watchedFolder.clear();
    load();
}

void ScreenshotsModel::reload() {
    if (m_platform && m_watcher) load();
}

void ScreenshotsModel::stop() {
    ++m_generation;
    m_watcher.reset();
    m_watchedFolder.clear();
}

// The worker gets copies and a shared file system, so it can finish after the model is gone. It
// only passes `self` along; the pointer is tested on the main thread, together with the
// generation.
void ScreenshotsModel::load() {
    const quint64 generation = ++m_generation;
    std::shared_ptr<const platform::FileSystem> fileSystem = m_platform->sharedFileSystem();
    const platform::UserFolders folders = FilesPlatform::userFolders();
    const int limit = m_limit;
    QPointer<ScreenshotsModel> self(this);
    QThreadPool::globalInstance()->start([=] {
        const QString folder = screenshotFolder(folders);
        std::optional<std::vector<ScreenshotItem>> items = scanScreenshots(*fileSystem, folder, limit);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, folder, items = std::move(items)]() mutable {
                if (self && self->m_generation == generation) self->apply(folder, std::move(items));
            },
            Qt::QueuedConnection);
    });
}

void ScreenshotsModel::apply(const QString& folder, std::optional<std::vector<ScreenshotItem>> items) {
    // The folder is followed from the first listing on, and again when it changed (Screenshots was made).
    if (m_watcher && folder != m_watchedFolder) {
        m_watchedFolder = folder;
        m_watcher->watch(folder, [self = QPointer<ScreenshotsModel>(this)] {
            if (self) self->reload();
        });
    }
    // A failed listing also counts as "no screenshots" in the shared answer.
    if (!items) {
        lastKnown() = false;
        if (!m_items.empty()) {
            m_items.clear();
            Q_EMIT itemsChanged();
        }
        if (m_status != Status::denied) {
            m_status = Status::denied;
            Q_EMIT statusChanged();
        }
        return;
    }
    lastKnown() = !items->empty();
    // Comparing first keeps a reload that found nothing new from signalling.
    if (*items != m_items) {
        m_items = std::move(*items);
        Q_EMIT itemsChanged();
    }
    if (m_status != Status::ready) {
        m_status = Status::ready;
        Q_EMIT statusChanged();
    }
    // Thumbnails of files that left the list are dropped here, so the hash holds no more entries
    // than there are items.
    QSet<QString> kept;
    for (const ScreenshotItem& item : m_items) kept.insert(item.identity());
    bool dropped = false;
    for (auto it = m_thumbnails.begin(); it != m_thumbnails.end();) {
        if (kept.contains(it.key())) {
            ++it;
        } else {
            it = m_thumbnails.erase(it);
            dropped = true;
        }
    }
    if (dropped) Q_EMIT thumbnailsChanged();
    loadThumbnails(m_generation, 0);
}

void ScreenshotsModel::loadThumbnails(quint64 generation, size_t next) {
    // One after the other, each only for an item that has none.
    while (next < m_items.size() && m_thumbnails.contains(m_items[next].identity())) ++next;
    if (next >= m_items.size()) return;
    const ScreenshotItem item = m_items[next];
    QPointer<ScreenshotsModel> self(this);
    loadFileThumbnail(item.url, m_thumbnailPoints, 2, [self, generation, next, item](std::optional<QImage> image) {
        // An unchanged generation means m_items is still the list this chain began with, so next +
        // 1 is the following item.
        if (!self || self->m_generation != generation) return;
        // A failed thumbnail leaves no entry and does not end the chain; the next load tries that
        // file again.
        if (image && !image->isNull()) {
            self->m_thumbnails.insert(item.identity(), *image);
            Q_EMIT self->thumbnailsChanged();
        }
        self->loadThumbnails(generation, next + 1);
    });
}

} // namespace quayline
