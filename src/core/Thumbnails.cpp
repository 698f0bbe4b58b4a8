#include "core/Thumbnails.h"

#include <QFile>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

namespace {
// Decoded from the full image (never an embedded preview), turned upright.
QImage readUpright(QIODevice* source) {
    QImageReader reader(source);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage shrunkToFit(const QImage& image, QSize bounds) {
    if (image.width() <= bounds.width() && image.height() <= bounds.height()) return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int pixels(double points) {
    return int(std::clamp(std::ceil(points), 1.0, double(std::numeric_limits<int>::max())));
}
} // namespace

int thumbnailMaxPixelSize(double requestedSize) {
    const double rounded = std::isfinite(requestedSize) ? std::ceil(requestedSize) : 16;
    return int(std::clamp(rounded, 16.0, double(std::numeric_limits<int>::max())));
}

std::optional<QImage> imageThumbnail(QIODevice* source, double maxPixelSize) {
    if (!source) return std::nullopt;
    const QImage image = readUpright(source);
    if (image.isNull()) return std::nullopt;
    const int limit = thumbnailMaxPixelSize(maxPixelSize);
    return shrunkToFit(image, QSize(limit, limit));
}

std::optional<QImage> imageThumbnail(const QString& filePath, double maxPixelSize) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return imageThumbnail(&file, maxPixelSize);
}

void generateQuickLookThumbnail(const QUrl& fileUrl, QSizeF size, double scale, ThumbnailCompletion completion) {
    // Lives on the calling thread, so the completion is delivered there.
    auto* receiver = new QObject;
    QThreadPool::globalInstance()->start([fileUrl, size, scale, receiver, completion = std::move(completion)]() {
        std::optional<QImage> thumbnail;
        QString error;
        QFile file(fileUrl.toLocalFile());
        if (!fileUrl.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("Cannot read %1").arg(fileUrl.toDisplayString());
        } else if (const QImage image = readUpright(&file); image.isNull()) {
            error = QStringLiteral("No thumbnail for %1").arg(fileUrl.toDisplayString());
        } else {
            const double factor = scale > 0 ? scale : 1;
            thumbnail = shrunkToFit(image, QSize(pixels(size.width() * factor), pixels(size.height() * factor)));
        }
        QMetaObject::invokeMethod(
            receiver,
            [receiver, completion, thumbnail, error] {
                completion(thumbnail, error);
                receiver->deleteLater();
            },
            Qt::QueuedConnection);
    });
}

} // namespace quayline
