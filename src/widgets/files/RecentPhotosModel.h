#pragma once

#include "platform/UserFolders.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FileSystem;
class Platform;
} // namespace platform

namespace quayline {

class DirectoryChangeStream;

// The newest pictures of the user's Pictures folder (and of its folders, three levels down at most), newest change
// first, each with a square thumbnail, followed for changes while a view runs it. Pictures that cannot be listed
// are `denied`; a missing folder holds no photos. The folder is walked on the shared pool; thumbnails come one at a
// time, only for photos that have none. Each view owns a model. Main thread.
class RecentPhotosModel : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, ready, denied };
    Q_ENUM(Status)

    // One picture, by its path; its date is the file's last change, so an edited picture is a new thumbnail.
    struct Photo {
        QString id;
        QDateTime date;
        QImage image;
    };

    static constexpr int smallestPixelSize = 96;
    // Folders below Pictures that are walked, and pictures looked at: the walk ends at either bound.
    static constexpr int folderLevels = 3;
    static constexpr int pictureLimit = 5000;
    static constexpr int entryLimit = 50000;

    // Null: there is nothing to read; a start leaves the model loading.
    explicit RecentPhotosModel(platform::Platform* platform, QObject* parent = nullptr);
    ~RecentPhotosModel() override;

    const std::vector<Photo>& photos() const { return m_photos; }
    Status status() const { return m_status; }
    int count() const { return m_count; }
    double pixelSize() const { return m_pixelSize; }
    bool isStarted() const { return m_started; }

    // Fetches the newest `count`; thumbnails of `pixelSize` (at least 96): a growth by more than a pixel fetches every
    // thumbnail again, a smaller size keeps them.
    void start(int count, double pixelSize);
    // Keeps the photos and the status.
    void stop();

    struct Found {
        QString path;
        qint64 modified = 0;
    };
    // The newest `count` pictures under `pictures`; none when the folder is there but cannot be listed. Blocks; any
    // thread.
    static std::optional<std::vector<Found>> newestPictures(const platform::FileSystem& fileSystem,
                                                            const QString& pictures, int count);

Q_SIGNALS:
    void photosChanged();
    void statusChanged();

private:
    void reload();
    void apply(std::optional<std::vector<Found>> found);
    void loadThumbnails(quint64 generation, size_t next);
    void setStatus(Status status);

    platform::Platform* m_platform;
    std::vector<Photo> m_photos;
    Status m_status = Status::loading;
    int m_count = 3;
    double m_pixelSize = 256;
    bool m_started = false;
    quint64 m_generation = 0;
    std::unique_ptr<DirectoryChangeStream> m_watch;
};

} // namespace quayline
