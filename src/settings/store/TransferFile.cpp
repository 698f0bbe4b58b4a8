#include "settings/store/TransferFile.h"

#include "platform/RegularFile.h"
#include "platform/WholeFileWrite.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <memory>

namespace quayline::TransferFile {

namespace {

QString transferText(const char* english) {
    return QCoreApplication::translate("Quayline", english);
}

} // namespace

std::optional<QString> write(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions) {
    return platform::writeFileWhole(path, data, permissions);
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
