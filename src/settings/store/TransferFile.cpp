#include "settings/store/TransferFile.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace quayline::TransferFile {

namespace {

QString transferText(const char* english) {
    return QCoreApplication::translate("Quayline", english);
}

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

std::optional<QString> write(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    // The temporary file takes the mode before any byte goes in: settings may name the user's folders and apps.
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

std::variant<QByteArray, QString> read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        //: Import error: the chosen file is gone
        return transferText("The file does not exist.");
    if (!info.isFile())
        //: Import error: a folder, device or pipe was chosen
        return transferText("The file is not a regular file.");
    if (info.size() > sizeLimit)
        //: Import error; %1 is the largest size in megabytes
        return transferText("The file is larger than %1 MB.").arg(sizeLimit / (1024 * 1024));
    const std::unique_ptr<QFile> file = platform::openRegularFile(path);
    if (!file)
        //: Import error: the file cannot be opened
        return transferText("The file cannot be opened: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // The size is checked again on the open file: another program may have swapped or grown it meanwhile.
    if (file->size() > sizeLimit) return transferText("The file is larger than %1 MB.").arg(sizeLimit / (1024 * 1024));
    QByteArray bytes = file->read(sizeLimit + 1);
    if (file->error() != QFileDevice::NoError)
        //: Import error; %1 is the reason
        return transferText("The file cannot be read: %1.").arg(file->errorString());
    if (bytes.size() > sizeLimit) return transferText("The file is larger than %1 MB.").arg(sizeLimit / (1024 * 1024));
    return bytes;
}

} // namespace quayline::TransferFile
