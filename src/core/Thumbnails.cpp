#include "core/Thumbnails.h"

#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace quayline {

namespace {
// Decoded from the full image (never an embedded preview), turned upright; none of more pixels than any picture is
// decoded at.
QImage readUpright(QIODevice* source) {
    QImageReader reader(source);
    reader.setAutoTransform(true);
    if (const QSize size = reader.size(); size.isValid() && !platform::isDecodablePictureSize(size)) return QImage();
    return reader.read();
}

QImage shrunkToFit(const QImage& image, QSize bounds) {
    if (image.width() <= bounds.width() && image.height() <= bounds.height()) return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

std::optional<QImage> cachedThumbnail(const QString& filePath, int maxPixels) {
    const QFileInfo file(filePath);
    if (!file.isAbsolute() || !file.exists()) return std::nullopt;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
    const QByteArray uri = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
    const qint64 mtime = file.lastModified().toSecsSinceEpoch();
    struct Folder {
        const char* name;
        int pixels;
    };
    static constexpr Folder folders[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};
    // The smallest that covers the size first, then the larger, then the smaller ones from the largest down.
    std::vector<const Folder*> order;
    for (const Folder& f : folders)
        if (f.pixels >= maxPixels) order.push_back(&f);
    for (auto f = std::rbegin(folders); f != std::rend(folders); ++f)
        if (f->pixels < maxPixels) order.push_back(&*f);
    for (const Folder* f : order) {
        const std::unique_ptr<QFile> thumbnail = platform::openRegularFile(
            cache + QStringLiteral("/thumbnails/") + QLatin1String(f->name) + QLatin1Char('/') + name);
        if (!thumbnail) continue;
        QImageReader reader(thumbnail.get(), "png");
        // The reader's own text lookup splits keys at ':': the decoded image keeps "Thumb::URI" whole.
        const QImage image = reader.canRead() ? reader.read() : QImage();
        if (image.isNull()) continue;
        // A thumbnail of another file, or of an older version of this one, is stale.
        if (image.text(QStringLiteral("Thumb::URI")).toUtf8() != uri) continue;
        bool ok = false;
        const qint64 stored = image.text(QStringLiteral("Thumb::MTime")).toLongLong(&ok);
        if (!ok || stored != mtime) continue;
        const int limit = std::max(1, maxPixels);
        return shrunkToFit(image, QSize(limit, limit));
    }
    return std::nullopt;
}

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
    const std::unique_ptr<QFile> file = platform::openRegularFile(filePath);
    return file ? imageThumbnail(file.get(), maxPixelSize) : std::nullopt;
}

} // namespace quayline
