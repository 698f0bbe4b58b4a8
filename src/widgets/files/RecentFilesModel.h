#pragma once

#include "model/IconImage.h"
#include "platform/RecentlyUsedBookmarks.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FileSystem;
class Platform;
} // namespace platform

namespace quayline {

class FilesDirectoryWatcher;

// One recently used file. Equal when the file and its date are; the name and the icon take no part.
struct RecentFileItem {
    QUrl url;
    QString name;
    QDateTime date;
    IconImage icon;

    QString identity() const { return url.toLocalFile(); }
    bool operator==(const RecentFileItem& other) const { return url == other.url && date == other.date; }
};

// The files used in the last seven days, most recently first, from the desktop's list of recently used files
// (recently-used.xbel): local files that still exist as regular files, neither folders nor application entries nor
// hidden, dated by the later of their last visit and last change. The list is read on the shared pool and again
// 1.0 s after the file was put back (programs rename a new list into place). Each view owns a model and runs it
// while it is shown. Main thread.
class RecentFilesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    enum class Status { loading, ready };
    Q_ENUM(Status)

    static constexpr qint64 windowSeconds = 604800;
    static constexpr std::chrono::milliseconds rereadDelay{1000};

    // Null: there is nothing to read, and a start makes the model ready with no items.
    explicit RecentFilesModel(platform::Platform* platform, QObject* parent = nullptr);
    ~RecentFilesModel() override;

    const std::vector<RecentFileItem>& items() const { return m_items; }
    Status status() const { return m_status; }
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    bool isRunning() const { return m_running; }

    // A fresh seven-day window, read at once and followed until stop().
    void start();
    // Keeps the list and the status.
    void stop();

    // Hands every entry of a list to its argument in order; false when the list cannot be read.
    using BookmarkSource = std::function<bool(const std::function<void(platform::RecentlyUsedBookmark&&)>&)>;
    // The list a reading of the entries gives at `now`: the filter, the order and the limit, with the files'
    // existence asked of `fileSystem`. Only the latest candidates are held as the entries stream by (the source
    // is read again, with more room, in the rare case that too many of them are missing); none when the source
    // cannot be read. Blocks on the file system; any thread. Icons are left empty.
    static std::optional<std::vector<RecentFileItem>> recentItems(const BookmarkSource& source, const QDateTime& now,
                                                                  int limit, const platform::FileSystem& fileSystem);
    static std::vector<RecentFileItem> recentItems(const std::vector<platform::RecentlyUsedBookmark>& bookmarks,
                                                   const QDateTime& now, int limit,
                                                   const platform::FileSystem& fileSystem);

Q_SIGNALS:
    void itemsChanged();
    void statusChanged();

private:
    void read();
    void apply(std::vector<RecentFileItem> items);
    IconImage cachedIcon(const QString& path);

    platform::Platform* m_platform;
    std::vector<RecentFileItem> m_items;
    Status m_status = Status::loading;
    int m_limit = 12;
    bool m_running = false;
    QDateTime m_windowStart;
    quint64 m_generation = 0;
    std::unique_ptr<FilesDirectoryWatcher> m_watcher;
    QHash<QString, IconImage> m_icons;
};

} // namespace quayline
