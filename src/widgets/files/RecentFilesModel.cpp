#include "widgets/files/RecentFilesModel.h"

#include "platform/Clock.h"
#include "platform/FileLocations.h"
#include "platform/FileSystem.h"
#include "platform/FileViewer.h"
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

bool isExcludedType(const QString& mimeType) {
    return mimeType == QLatin1String("inode/directory") || mimeType == QLatin1String("application/x-desktop");
}

} // namespace

RecentFilesModel::RecentFilesModel(platform::Platform* platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

RecentFilesModel::~RecentFilesModel() {
    stop();
}

std::vector<RecentFileItem>
RecentFilesModel::recentItems(const std::vector<platform::RecentlyUsedBookmark>& bookmarks, const QDateTime& now,
                              int limit, const platform::FileSystem& fileSystem) {
    const qint64 cutOff = now.toMSecsSinceEpoch() - windowSeconds * 1000;
    struct Candidate {
        QUrl url;
        qint64 date;
    };
    std::vector<Candidate> candidates;
    for (const platform::RecentlyUsedBookmark& bookmark : bookmarks) {
        if (isExcludedType(bookmark.mimeType)) continue;
        const QUrl url(bookmark.uri, QUrl::StrictMode);
        if (!url.isValid() || !platform::FileViewer::isLocalFileURL(url)) continue;
        const QString path = url.toLocalFile();
        // A hidden file, or any file inside a hidden folder.
        if (path.isEmpty() || path.contains(QLatin1String("/."))) continue;
        const qint64 date = std::max(bookmark.visitedMSecsSinceEpoch.value_or(LLONG_MIN),
                                     bookmark.modifiedMSecsSinceEpoch.value_or(LLONG_MIN));
        if (date < cutOff) continue;
        candidates.push_back({QUrl::fromLocalFile(path), date});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.date > b.date; });
    std::vector<RecentFileItem> items;
    for (const Candidate& candidate : candidates) {
        if (int(items.size()) >= limit) break;
        const QString path = candidate.url.toLocalFile();
        const std::optional<platform::FileAttributes> attributes = fileSystem.attributes(path);
        if (!attributes || !attributes->isRegularFile) continue;
        if (std::any_of(items.begin(), items.end(), [&](const RecentFileItem& item) { return item.url == candidate.url; }))
            continue;
        items.push_back({candidate.url, QFileInfo(path).fileName(), QDateTime::fromMSecsSinceEpoch(candidate.date), {}});
    }
    return items;
}

void RecentFilesModel::start() {
    stop();
    m_running = true;
    if (!m_platform) {
        apply({});
        return;
    }
    m_windowStart = m_platform->clock().wallNow();
    const QString file = m_platform->fileLocations().recentlyUsedBookmarksFile();
    m_watcher = std::make_unique<FilesDirectoryWatcher>(m_platform->scheduler());
    const QFileInfo info(file);
    m_watcher->watch(info.absolutePath(), [this] { read(); }, info.fileName(), rereadDelay);
    read();
}

void RecentFilesModel::stop() {
    m_running = false;
    ++m_generation;
    m_watcher.reset();
}

void RecentFilesModel::read() {
    const quint64 generation = m_generation;
    const QString file = m_platform->fileLocations().recentlyUsedBookmarksFile();
    std::shared_ptr<const platform::FileSystem> fileSystem = m_platform->sharedFileSystem();
    const QDateTime now = m_windowStart;
    const int limit = m_limit;
    QPointer<RecentFilesModel> self(this);
    QThreadPool::globalInstance()->start([=] {
        const std::optional<std::vector<platform::RecentlyUsedBookmark>> bookmarks =
            platform::readRecentlyUsedBookmarks(file);
        std::vector<RecentFileItem> items;
        if (bookmarks) items = recentItems(*bookmarks, now, limit, *fileSystem);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, items = std::move(items)]() mutable {
                if (self && self->m_generation == generation) self->apply(std::move(items));
            },
            Qt::QueuedConnection);
    });
}

void RecentFilesModel::apply(std::vector<RecentFileItem> items) {
    if (items != m_items) {
        for (RecentFileItem& item : items)
            item.icon = cachedIcon(item.url.toLocalFile());
        m_items = std::move(items);
        Q_EMIT itemsChanged();
    }
    if (m_status == Status::loading) {
        m_status = Status::ready;
        Q_EMIT statusChanged();
    }
}

IconImage RecentFilesModel::cachedIcon(const QString& path) {
    if (const auto found = m_icons.constFind(path); found != m_icons.constEnd()) return *found;
    // By name: the list names files that may sit on a mount that stopped answering.
    const IconImage icon = fileTypeIcon(path);
    m_icons.insert(path, icon);
    return icon;
}

} // namespace quayline
