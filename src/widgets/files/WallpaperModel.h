#pragma once

#include "widgets/framework/WidgetStateStore.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class FileSystem;
} // namespace platform

namespace quayline {

// Every face and open panel of the wallpaper widget hears didChange after the desktop picture was set. Main thread.
class WallpaperChanges : public QObject {
    Q_OBJECT
public:
    static WallpaperChanges& instance();
    void post() { Q_EMIT didChange(); }

Q_SIGNALS:
    void didChange();
};

// What lies under the wallpaper widget's face and panel: the desktop picture and the one a click applies next, the
// pictures of the chosen folder in name order, and their thumbnails. Pictures are paths. Reading and setting the
// desktop picture and listing the folder run on the shared pool. Each view owns a model. Main thread.
class WallpaperModel : public QObject {
    Q_OBJECT
public:
    using UpNextStore = WidgetStateStore<std::optional<QString>>;

    static QString defaultFolder() { return QStringLiteral("/usr/share/backgrounds"); }
    // The grid's thumbnails kept at once; the longest unused go first.
    static constexpr int thumbnailLimit = 48;

    explicit WallpaperModel(QObject* parent = nullptr);
    ~WallpaperModel() override;

    const std::optional<QString>& currentPath() const { return m_current; }
    const QImage& currentThumbnail() const { return m_currentThumbnail; }
    const std::optional<QString>& upNextPath() const { return m_upNext; }
    const QImage& upNextThumbnail() const { return m_upNextThumbnail; }
    const QStringList& images() const { return m_images; }
    const QHash<QString, QImage>& thumbnails() const { return m_thumbnails; }
    bool isLoaded() const { return m_isLoaded; }

    // The folder of the option's text: trimmed, a leading ~ for the home folder; the default folder when empty.
    static QString folderFromOption(const QString& option);
    // The pictures of the folder (not of its folders, not hidden) in the file manager's name order; empty when it
    // cannot be listed. At most `entries` entries of the folder are looked at. Blocks; any thread.
    static constexpr std::size_t entryLimit = 50000;
    static QStringList listImages(const platform::FileSystem& fileSystem, const QString& folder,
                                  std::size_t entries = entryLimit);
    // The picture a click applies next: the kept candidate while it is in the list and not the current one; else,
    // in order, the one after the current one (the first when the current is not listed), or a random one other
    // than the current. `random` gives a number below its argument (tests give their own).
    static std::optional<QString> nextImage(const QStringList& images, const std::optional<QString>& current,
                                            bool shuffle, const std::optional<QString>& keeping,
                                            const std::function<int(int)>& random = {});

    // The face's refresh: the current picture, the listing when it may have changed, the up-next choice (kept in
    // `store`) and their thumbnails at `thumbnailSize` points. `done` (may be empty) runs when it has finished.
    void refresh(const QString& folder, bool shuffle, std::shared_ptr<UpNextStore> store, double thumbnailSize,
                 std::function<void()> done = {});
    void refreshCurrent(double thumbnailSize, std::function<void()> done = {});
    void loadImages(const QString& folder);
    // Fetches the picture's grid thumbnail unless it is held or on its way; thumbnailArrived tells when it is held.
    void requestThumbnail(const QString& path, double size);
    // How many grid thumbnails were fetched so far.
    int thumbnailRequestCount() const { return m_thumbnailRequests; }

    // Lists the folder afresh, reads the current picture, sets the next one and announces it. Main thread.
    static void applyNext(const QString& folder, bool shuffle, const std::optional<QString>& upNext);
    // Sets the picked picture and announces it.
    static void applyPicked(const QString& path);

Q_SIGNALS:
    void changed();
    void thumbnailArrived(const QString& path);

private:
    void setCurrent(std::optional<QString> path, double thumbnailSize);
    void setUpNext(std::optional<QString> path, double thumbnailSize);

    std::optional<QString> m_current;
    QImage m_currentThumbnail;
    std::optional<QString> m_upNext;
    QImage m_upNextThumbnail;
    QStringList m_images;
    QHash<QString, QImage> m_thumbnails;
    bool m_isLoaded = false;
    QSet<QString> m_requestedThumbnails;
    QStringList m_thumbnailUse; // held thumbnails, the longest unused first
    int m_thumbnailRequests = 0;
    std::optional<QString> m_thumbnailPath;
    std::optional<QString> m_upNextThumbnailPath;
    bool m_hasReadCurrent = false;
    std::optional<QString> m_loadedFolder;
};

} // namespace quayline
