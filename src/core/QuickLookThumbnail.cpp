#include "core/QuickLookThumbnail.h"

#include "core/Thumbnails.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

void ThumbnailRequest::cancel() {
    if (m_cancelled) m_cancelled->store(true);
}

bool ThumbnailRequest::isCancelled() const {
    return m_cancelled && m_cancelled->load();
}

namespace {
int pixels(double points) {
    if (!std::isfinite(points)) return 1;
    return int(std::clamp(std::ceil(points), 1.0, double(std::numeric_limits<int>::max())));
}
} // namespace

std::optional<QImage> decodeImageToFit(const QString& path, QSize bounds) {
    const std::unique_ptr<QFile> file = platform::openRegularFile(path);
    if (!file) return std::nullopt;
    QImageReader reader(file.get(), QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (!reader.canRead()) return std::nullopt;
    if (stored.isValid() && !platform::isDecodablePictureSize(stored)) return std::nullopt;
    // The scaled size applies before the orientation is: a sideways picture fits the swapped bounds.
    QSize target = bounds;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) target.transpose();
    if (stored.isValid() && (stored.width() > target.width() || stored.height() > target.height()))
        reader.setScaledSize(stored.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Formats that cannot tell their size up front come whole.
    if (image.width() > bounds.width() || image.height() > bounds.height())
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<QImage> quickLookThumbnail(const QUrl& fileUrl, QSize bounds, QString* error) {
    const QString path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    std::optional<QImage> thumbnail;
    if (!path.isEmpty()) thumbnail = cachedThumbnail(path, std::max(bounds.width(), bounds.height()));
    if (thumbnail) {
        if (thumbnail->width() > bounds.width() || thumbnail->height() > bounds.height())
            thumbnail = thumbnail->scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else if (path.isEmpty() || !QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("Cannot read %1").arg(fileUrl.toDisplayString());
    } else if (!(thumbnail = decodeImageToFit(path, bounds))) {
        if (error) *error = QStringLiteral("No thumbnail for %1").arg(fileUrl.toDisplayString());
    }
    return thumbnail;
}

ThumbnailRequest generateQuickLookThumbnail(const QUrl& fileUrl, QSizeF size, double scale,
                                            ThumbnailCompletion completion) {
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    // Lives on the calling thread, so the completion is delivered there.
    auto* receiver = new QObject;
    QThreadPool::globalInstance()->start(
        [fileUrl, size, scale, receiver, cancelled, completion = std::move(completion)]() mutable {
            std::optional<QImage> thumbnail;
            QString error;
            if (!cancelled->load()) {
                const double factor = scale > 0 && std::isfinite(scale) ? scale : 1;
                thumbnail = quickLookThumbnail(
                    fileUrl, QSize(pixels(size.width() * factor), pixels(size.height() * factor)), &error);
            }
            QMetaObject::invokeMethod(
                receiver,
                [receiver, cancelled, completion = std::move(completion), thumbnail = std::move(thumbnail), error] {
                    receiver->deleteLater();
                    if (!cancelled->load()) completion(thumbnail, error);
                },
                Qt::QueuedConnection);
        });
    return ThumbnailRequest(std::move(cancelled));
}

} // namespace quayline
