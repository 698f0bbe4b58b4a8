// The file tray's drop intake: FileTrayStorage::handleDrop and what it uses.
#include "core/HapticFeedback.h"
#include "core/NoReplaceFileMove.h"
#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QThreadPool>
#include <QUuid>

namespace quayline {

namespace {

// A drop's content that has not been stored by then adds nothing: the user has moved on.
constexpr qint64 loadLimitMilliseconds = 2000;

struct DroppedImage {
    QByteArray data;
    QString extension;
};

std::optional<DroppedImage> droppedImage(const QMimeData& data) {
    static const std::pair<const char*, const char*> types[] = {
        {"image/png", "png"}, {"image/jpeg", "jpg"}, {"image/tiff", "tiff"}};
    for (const auto& [type, extension] : types) {
        const QString name = QLatin1String(type);
        if (!data.hasFormat(name)) continue;
        QByteArray bytes = data.data(name);
        if (bytes.isEmpty()) return std::nullopt;
        return DroppedImage{std::move(bytes), QLatin1String(extension)};
    }
    return std::nullopt;
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.scheme().isEmpty() && !url.isLocalFile() && url.scheme() != u"file";
}

// The web addresses a drag's text holds, one a line, in order, each once.
QList<QUrl> webAddressesInText(const QMimeData& data) {
    QList<QUrl> urls;
    if (!data.hasText()) return urls;
    for (const QString& line : data.text().split(QLatin1Char('\n'))) {
        const QUrl url(line.trimmed(), QUrl::StrictMode);
        if (isWebAddress(url) && !url.host().isEmpty() && !urls.contains(url)) urls.append(url);
    }
    return urls;
}

void addOnNextTurn(const QUrl& url, FileTrayState& state) {
    // Held by the pending add, so an entry still lands when the window that took the drop has gone.
    std::shared_ptr<FileTrayStorage> storage = state.sharedStorage();
    QMetaObject::invokeMethod(
        storage.get(),
        [storage, url] { storage->addFile(FileItem::make(QUuid::createUuid(), url, QDateTime::currentDateTimeUtc())); },
        Qt::QueuedConnection);
}

void storeImage(DroppedImage image, FileTrayState& state) {
    const std::optional<platform::FileLocations>& locations = state.storage().locations();
    const std::optional<QString> folder = locations ? FileTrayFolders::trayStorageFolder(*locations) : std::nullopt;
    if (!folder) return;
    const QString cleanFolder = QDir::cleanPath(*folder);
    std::shared_ptr<FileTrayStorage> storage = state.sharedStorage();
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    const QString name = QStringLiteral("DroppedImage-%1.%2")
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), image.extension);
    // Written under a hidden name, which the shelf's update passes over, and put in place on the main thread
    // just as its entry is added: an update in between would take a file no entry names yet.
    QThreadPool::globalInstance()->start(
        [storage, folder = cleanFolder, name, data = std::move(image.data), sinceDrop] {
            const std::optional<QString> pending =
                FileTrayFolders::writeNewFile(folder, QStringLiteral(".pending-") + name, data);
            if (!pending) return;
            QMetaObject::invokeMethod(
                storage.get(),
                [storage, pending = *pending, path = folder + QLatin1Char('/') + name, sinceDrop] {
                    if (sinceDrop.elapsed() > loadLimitMilliseconds || !moveWithoutReplacing(pending, path).ok()) {
                        QFile::remove(pending);
                        return;
                    }
                    storage->addFile(FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(path),
                                                    QDateTime::currentDateTimeUtc()));
                },
                Qt::QueuedConnection);
        });
}

} // namespace

bool FileTrayStorage::canTakeDrop(const QMimeData& data) {
    if (data.hasUrls())
        for (const QUrl& url : data.urls())
            if (localFilePathOfURL(url) || isWebAddress(url)) return true;
    return droppedImage(data).has_value() || !webAddressesInText(data).isEmpty();
}

void FileTrayStorage::addDroppedURL(const QUrl& url, FileTrayState& state) {
    state.storage().addFile(FileItem::make(QUuid::createUuid(), url, QDateTime::currentDateTimeUtc()));
}

void FileTrayStorage::handleDrop(const QMimeData& data, FileTrayState& state) {
    HapticFeedback::performAlignmentModerate();
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    std::optional<DroppedImage> image = droppedImage(data);
    if (urls.isEmpty() && !image) {
        // Nothing the drag names as a file, link or image: the web addresses of its text, at once.
        for (const QUrl& url : webAddressesInText(data))
            addDroppedURL(url, state);
        return;
    }
    bool imageStored = false;
    for (const QUrl& url : urls) {
        // A file is referred to where it lies.
        if (const std::optional<QString> path = localFilePathOfURL(url)) {
            addOnNextTurn(QUrl::fromLocalFile(*path), state);
            continue;
        }
        if (!isWebAddress(url)) continue;
        // A link that comes with its picture stands for the picture, which is kept as a file of the tray's.
        if (image) {
            if (!imageStored) storeImage(*image, state);
            imageStored = true;
            continue;
        }
        addOnNextTurn(url, state);
    }
    if (image && !imageStored && urls.isEmpty()) storeImage(std::move(*image), state);
}

} // namespace quayline
