#pragma once

#include "platform/UserFolders.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FileSystem;
class Platform;
} // namespace platform

namespace quayline {

class FilesDirectoryWatcher;

// One screenshot file, dated by its last change (the file system keeps no creation date we can rely on); the
// distant past when it gives none.
struct ScreenshotItem {
    QUrl url;
    QDateTime date;

    QString identity() const { return url.toLocalFile(); }
    bool operator==(const ScreenshotItem&) const = default;
};

// The newest screenshots of the screenshot folder (Pictures/Screenshots, else the Desktop), newest first, with their
// thumbnails, followed for changes while started. A file counts by its name: a picture or a recording whose name
// begins with "Screenshot", "Screen Shot" or "Screen Recording". The folder is listed on the shared pool; only the
// newest load applies its result. Each view owns a model. Main thread.
class ScreenshotsModel : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, ready, denied };
    Q_ENUM(Status)

    // Null: there is nothing to list; a start leaves the model loading.
    explicit ScreenshotsModel(platform::Platform* platform, QObject* parent = nullptr);
    ~ScreenshotsModel() override;

    const std::vector<ScreenshotItem>& items() const { return m_items; }
    // By the item's path.
    const QHash<QString, QImage>& thumbnails() const { return m_thumbnails; }
    Status status() const { return m_status; }
    bool isRunning() const { return bool(m_watcher); }

    void start(int limit, double thumbnailPoints);
    void reload();
    // Makes a load under way stale and stops following the folder; keeps what is shown.
    void stop();

    // Whether the last applied load of any model found a screenshot; none before the first.
    static std::optional<bool> lastKnownHasScreenshots();
    static void resetLastKnownForTesting();

    static const QSet<QString>& screenshotExtensions();
    // Pictures/Screenshots when it is a folder, else the Desktop. Reads the file system; any thread.
    static QString screenshotFolder(const platform::UserFolders& folders);
    static bool isScreenshotName(const QString& fileName);
    // Entries of the folder looked at, at most: a folder of millions is not read whole.
    static constexpr std::size_t entryLimit = 50000;
    // The newest `limit` screenshots among the folder's first `entries` entries, newest first; none when it cannot be
    // listed. Blocks; any thread.
    static std::optional<std::vector<ScreenshotItem>> scanScreenshots(const platform::FileSystem& fileSystem,
                                                                      const QString& folder, int limit,
                                                                      std::size_t entries = entryLimit);

Q_SIGNALS:
    void itemsChanged();
    void thumbnailsChanged();
    void statusChanged();

private:
    void load();
    void apply(const QString& folder, std::optional<std::vector<ScreenshotItem>> items);
    void loadThumbnails(quint64 generation, size_t next);

    platform::Platform* m_platform;
    std::vector<ScreenshotItem> m_items;
    QHash<QString, QImage> m_thumbnails;
    Status m_status = Status::loading;
    int m_limit = 12;
    double m_thumbnailPoints = 64;
    quint64 m_generation = 0;
    QString m_watchedFolder;
    std::unique_ptr<FilesDirectoryWatcher> m_watcher;
};

} // namespace quayline
