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

namespace {

// The candidates for the list as the entries come: those inside the window and of files that may be listed, the
// `room` latest of them kept (the rest could only be shown should the kept ones turn out to be missing).
class RecentCandidates {
public:
    struct Candidate {
        QString path;
        qint64 date;
    };

    RecentCandidates(qint64 cutOff, size_t room)
        : m_cutOff(cutOff)
        , m_room(std::max<size_t>(1, room)) {}

    void add(const platform::RecentlyUsedBookmark& bookmark) {
        if (isExcludedType(bookmark.mimeType)) return;
        const qint64 date = std::max(bookmark.visitedMSecsSinceEpoch.value_or(LLONG_MIN),
                                     bookmark.modifiedMSecsSinceEpoch.value_or(LLONG_MIN));
        if (date < m_cutOff) return;
        // Later than none kept, or room left: only then is the address looked at.
        if (m_kept.size() >= m_room && date <= m_kept.front().date) {
            m_dropped = true;
            return;
        }
        const QUrl url(bookmark.uri, QUrl::StrictMode);
        if (!url.isValid() || !platform::FileViewer::isLocalFileURL(url)) return;
        QString path = url.toLocalFile();
        // A hidden file, or any file inside a hidden folder.
        if (path.isEmpty() || path.contains(QLatin1String("/."))) return;
        // Equal dates keep the list's order: the earlier entry counts as the later candidate.
        m_kept.push_back({std::move(path), date, m_count++});
        std::push_heap(m_kept.begin(), m_kept.end(), later);
        if (m_kept.size() > m_room) {
            std::pop_heap(m_kept.begin(), m_kept.end(), later);
            m_kept.pop_back();
            m_dropped = true;
        }
    }

    // The kept candidates, latest first, the list's order among equal dates.
    std::vector<Candidate> latestFirst() const {
        std::vector<Kept> sorted = m_kept;
        std::sort(sorted.begin(), sorted.end(), later);
        std::vector<Candidate> candidates;
        for (Kept& kept : sorted)
            candidates.push_back({std::move(kept.path), kept.date});
        return candidates;
    }
    // Whether a candidate was let go for want of room.
    bool droppedAny() const { return m_dropped; }

private:
    struct Kept {
        QString path;
        qint64 date;
        quint64 order;
    };
    // The heap's top is the candidate shown last.
    static bool later(const Kept& a, const Kept& b) { return a.date != b.date ? a.date > b.date : a.order < b.order; }

    qint64 m_cutOff;
    size_t m_room;
    std::vector<Kept> m_kept;
    quint64 m_count = 0;
    bool m_dropped = false;
};

// The listed files among the candidates, at most `limit`; `complete` is false when more were found missing than the
// candidates could make up for.
std::vector<RecentFileItem> listed(const RecentCandidates& candidates, int limit,
                                   const platform::FileSystem& fileSystem, bool& complete) {
    std::vector<RecentFileItem> items;
    for (const RecentCandidates::Candidate& candidate : candidates.latestFirst()) {
        if (int(items.size()) >= limit) break;
        const std::optional<platform::FileAttributes> attributes = fileSystem.attributes(candidate.path);
        if (!attributes || !attributes->isRegularFile) continue;
        const QUrl url = QUrl::fromLocalFile(candidate.path);
        if (std::any_of(items.begin(), items.end(), [&](const RecentFileItem& item) { return item.url == url; }))
            continue;
        items.push_back(
            {url, QFileInfo(candidate.path).fileName(), QDateTime::fromMSecsSinceEpoch(candidate.date), {}});
    }
    complete = int(items.size()) >= limit || !candidates.droppedAny();
    return items;
}

} // namespace

std::optional<std::vector<RecentFileItem>> RecentFilesModel::recentItems(const BookmarkSource& source,
                                                                         const QDateTime& now, int limit,
                                                                         const platform::FileSystem& fileSystem) {
    const qint64 cutOff = now.toMSecsSinceEpoch() - windowSeconds * 1000;
    // Room for some missing files at first; more, from a new reading, only when that did not suffice.
    for (size_t room = size_t(std::max(0, limit)) + 32;; room *= 8) {
        RecentCandidates candidates(cutOff, room);
        if (!source([&](platform::RecentlyUsedBookmark&& bookmark) { candidates.add(bookmark); })) return std::nullopt;
        bool complete = true;
        std::vector<RecentFileItem> items = listed(candidates, limit, fileSystem, complete);
        if (complete) return items;
    }
}

std::vector<RecentFileItem> RecentFilesModel::recentItems(const std::vector<platform::RecentlyUsedBookmark>& bookmarks,
                                                          const QDateTime& now, int limit,
                                                          const platform::FileSystem& fileSystem) {
    const auto source = [&bookmarks](const std::function<void(platform::RecentlyUsedBookmark &&)>& each) {
        for (platform::RecentlyUsedBookmark bookmark : bookmarks)
            each(std::move(bookmark));
        return true;
    };
    return recentItems(source, now, limit, fileSystem).value_or(std::vector<RecentFileItem>{});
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
    m_watcher->watch(
        info.absolutePath(), [this] { read(); }, info.fileName(), rereadDelay);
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
        // Read as it streams in: only the entries that may be shown are held.
        const auto source = [&file](const std::function<void(platform::RecentlyUsedBookmark &&)>& each) {
            return platform::readRecentlyUsedBookmarks(file, each);
        };
        std::vector<RecentFileItem> items =
            recentItems(source, now, limit, *fileSystem).value_or(std::vector<RecentFileItem>{});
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
