/*
 * Decides which preview names and files are acceptable, decodes accepted files to a wanted width,
 * and clears out files the catalogue no longer names. A name is checked before it becomes part of
 * a path. Content is checked first by a chunk walk and then by Qt's image reader. Decoding repeats
 * that check at every call and deletes a file that fails it. The files themselves are the only
 * state.
 */
#include "widgets/framework/marketplace/MarketplacePreviewFile.h"

#include "platform/FileLocations.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

const QLatin1String suffix(".png");

// Walks the chunks before the picture data: the file must begin as a PNG, and an animation control
// chunk (an animated PNG) must not announce more than one frame.
bool isSinglePng(const QString& path) {
    const std::unique_ptr<QFile> opened = platform::openRegularFile(path);
    if (!opened) return false;
    QFile& file = *opened;
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (file.read(8) != signature) return false;
    while (true) {
        // A chunk begins with a 4-byte big-endian data length and a 4-byte type. A file that ends
        // before a deciding chunk is refused.
        const QByteArray header = file.read(8);
        if (header.size() != 8) return false;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4);
        // An animation control chunk has to come before the picture data, so reaching IDAT without
        // one settles the file as a still picture.
        if (type == "IDAT" || type == "IEND") return true;
        if (type == "acTL") {
            // The chunk's first field is its frame count.
            const QByteArray frames = file.read(4);
            return frames.size() == 4 && qFromBigEndian<quint32>(frames.constData()) == 1;
        }
        // The data and its checksum.
        if (!file.seek(file.pos() + qint64(length) + 4) || file.pos() > file.size()) return false;
    }
}

void removeFile(const QString& path) {
    QFile::remove(path);
}

} // namespace

// With no dot or slash allowed, a name cannot lead out of the preview folder or begin like a
// hidden file.
bool MarketplacePreviewFile::isAllowedNameCharacter(char32_t character) {
    return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z') ||
           (character >= U'0' && character <= U'9') || character == U'-';
}

std::optional<QString> MarketplacePreviewFile::fileName(const MarketplaceWidgetEntry& entry) {
    if (!entry.preview) return std::nullopt;
    const QString& preview = *entry.preview;
    const QLatin1String prefix(namePrefix);
    if (!preview.startsWith(prefix) || !preview.endsWith(suffix) || preview.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    const QString name = preview.mid(prefix.size(), preview.size() - prefix.size() - suffix.size());
    // Whole code points, so a character beyond 16 bits is judged as one value and not as two
    // halves.
    const QList<uint> scalars = name.toUcs4();
    if (!std::all_of(scalars.begin(), scalars.end(), [](uint c) { return isAllowedNameCharacter(char32_t(c)); }))
        return std::nullopt;
    return preview.mid(prefix.size());
}

QString MarketplacePreviewFile::cacheKey(const QString& fileName, double maxPixelWidth) {
    // 600.9 gives "@600". An infinite or NaN width gives "@0", since converting it to an integer
    // would be undefined.
    const double whole = std::isfinite(maxPixelWidth) ? std::trunc(maxPixelWidth) : 0;
    return fileName + QLatin1Char('@') + QString::number(qint64(whole));
}

std::optional<QString> MarketplacePreviewFile::directory() {
    const std::optional<QString> caches = platform::FileLocations::fromEnvironment().cachesDirectory();
    if (!caches) return std::nullopt;
    return *caches + QStringLiteral("/MarketplacePreviews");
}

bool MarketplacePreviewFile::isValid(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileSize) return false;
    if (!isSinglePng(path)) return false;
    const std::unique_ptr<QFile> file = platform::openRegularFile(path);
    if (!file) return false;
    QImageReader reader(file.get());
    // The content decides, never the name.
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && reader.format() == "png" && reader.imageCount() == 1 &&
           reader.size() == QSize(pixelWidth, pixelHeight);
}

QImage MarketplacePreviewFile::downsampled(const QString& path, double maxPixelWidth) {
    // Removing a bad file lets the next load find none and download it again.
    if (!isValid(path)) {
        removeFile(path);
        return {};
    }
    const double wanted = std::isfinite(maxPixelWidth) ? maxPixelWidth : double(pixelWidth);
    // Width 600 gives a height of 337.8, rounded to 338. Wider requests stop at 1080, so a picture
    // is never enlarged.
    const int width = int(std::lround(std::clamp(wanted, 1.0, double(pixelWidth))));
    const int height = std::max(1, int(std::lround(double(width) * pixelHeight / pixelWidth)));
    const std::unique_ptr<QFile> file = platform::openRegularFile(path);
    if (!file) return {};
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    // Has to be set before read(), which then returns the picture already scaled.
    reader.setScaledSize(QSize(width, height));
    QImage image = reader.read();
    if (image.isNull()) {
        removeFile(path);
        return {};
    }
    image.setDevicePixelRatio(1);
    return image;
}

void MarketplacePreviewFile::prune(const std::vector<MarketplaceWidgetEntry>& entries) {
    const std::optional<QString> folder = directory();
    if (!folder) return;
    // Entries without an acceptable preview name add nothing, so an empty list clears the whole
    // folder.
    QSet<QString> keep;
    for (const MarketplaceWidgetEntry& entry : entries)
        if (const std::optional<QString> name = fileName(entry)) keep.insert(*name);
    const QDir dir(*folder);
    if (!dir.exists()) return;
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        if (keep.contains(item.fileName())) continue;
        // isDir() follows links, so a link to a folder is sorted out here and only the link itself
        // is deleted.
        if (item.isDir() && !item.isSymLink())
            QDir(item.filePath()).removeRecursively();
        else
            removeFile(item.filePath());
    }
}

} // namespace quayline
