#include "platform/WholeFileWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

mode_t modeOf(QFileDevice::Permissions permissions) {
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner) mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner) mode |= S_IWUSR;
    if (permissions & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (permissions & QFileDevice::ReadOther) mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther) mode |= S_IWOTH;
    return mode;
}

} // namespace

std::optional<QString> writeFileWhole(const QString& path, const QByteArray& data,
                                      std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    // The temporary file takes the mode before any byte goes in: what it holds may be private.
    if (permissions && ::fchmod(file.handle(), modeOf(*permissions)) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return reason;
    }
    // Written straight to the descriptor: a write the file system cuts short (a full disk, the file size limit) is
    // an error here, where a buffered device would count the bytes as written and commit a truncated file.
    const char* next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(file.handle(), next, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO));
            file.cancelWriting();
            return reason;
        }
        next += written;
        left -= written;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

} // namespace platform
