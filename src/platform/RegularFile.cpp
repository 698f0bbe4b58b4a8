#include "platform/RegularFile.h"

#include "platform/ScaledPngReader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSemaphore>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<QFile> openRegularFile(const QString& path) {
    if (path.isEmpty()) return nullptr;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // A regular file never blocks a read; the flag goes so that nothing below mistakes it for a stream.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit) {
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file || file->size() > limit) return std::nullopt;
    // The file may grow after the look at its size: read one byte past the limit to tell.
    QByteArray bytes = file->read(limit + 1);
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
}

namespace {

// Pictures whose decoding holds more than this whole are decoded at most two at a time, so that several large
// icons read at a start do not all sit in memory at once.
constexpr qint64 largeDecodeBytes = 16LL * 1024 * 1024;

QSemaphore& largeDecodes() {
    static QSemaphore slots(2);
    return slots;
}

} // namespace

QImage readPictureFile(const QString& path, int longestSide) {
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) return {};
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    QSize natural;
    qint64 bytes = 0;
    {
        // The type its name gives is tried first, so most files are not probed by every reader; the content
        // decides.
        QImageReader header(file.get(), suffix);
        natural = header.size();
        if (natural.isValid()) {
            // What the decoder will allocate, at the depth the header says (a 16-bit PNG takes 8 bytes a pixel).
            const int bits = std::max(32, int(QImage::toPixelFormat(header.imageFormat()).bitsPerPixel()));
            bytes = qint64(natural.width()) * natural.height() * (bits / 8);
        }
    }
    const bool shrinks =
        natural.isValid() && longestSide > 0 && std::max(natural.width(), natural.height()) > longestSide;
    const QSize scaled =
        shrinks ? natural.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo({1, 1}) : natural;
    // A PNG to be drawn smaller is gathered row by row at its drawn size, whatever its own size.
    if (shrinks && file->seek(0))
        if (std::optional<QImage> png = readScaledPng(*file, scaled)) return *png;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && bytes > limit) return {};
    if (!file->seek(0)) return {};
    QImageReader reader(file.get(), suffix);
    if (shrinks) reader.setScaledSize(scaled);
    const bool large = bytes > largeDecodeBytes;
    if (large) largeDecodes().acquire();
    QImage picture = reader.read();
    if (large) largeDecodes().release();
    // A reader that cannot scale (or gave no size up front) hands the picture at its own size.
    if (!picture.isNull() && longestSide > 0 && std::max(picture.width(), picture.height()) > longestSide)
        picture = picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace platform
