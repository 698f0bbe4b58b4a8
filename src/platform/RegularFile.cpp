#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QImageReader>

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

QImage readPictureFile(const QString& path, int longestSide) {
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) return {};
    // The type its name gives is tried first, so most files are not probed by every reader; the content decides.
    QImageReader reader(file.get(), QFileInfo(path).suffix().toLower().toLatin1());
    const QSize natural = reader.size();
    if (natural.isValid()) {
        // What the decoder will allocate, at the depth the header says (a 16-bit PNG takes 8 bytes a pixel).
        const int bits = std::max(32, int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
        const qint64 bytes = qint64(natural.width()) * natural.height() * (bits / 8);
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (limit > 0 && bytes > limit) return {};
        if (longestSide > 0 && std::max(natural.width(), natural.height()) > longestSide)
            reader.setScaledSize(natural.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    }
    QImage picture = reader.read();
    // A reader that cannot scale (or gave no size up front) hands the picture at its own size.
    if (!picture.isNull() && longestSide > 0 && std::max(picture.width(), picture.height()) > longestSide)
        picture = picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace platform
