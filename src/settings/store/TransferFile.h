#pragma once

#include "platform/PropertyListCoding.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>
#include <variant>

namespace quayline {

// Files the user exports settings or profiles to and imports them from. Main thread.
namespace TransferFile {

// The largest file an import reads, and the largest backup the automatic backups compare: a settings file of
// this size is far beyond any real one, and a larger one would be held whole in memory.
inline constexpr qint64 sizeLimit = platform::PropertyListCoding::maximumFileSize;

// Replaces `path` with `data` whole or not at all: written beside it under a temporary name, synced and renamed
// over it, with `permissions` when given (else as a new file gets them, or as the old file had them). On failure
// the old file stays as it was and the reason comes back ("No space left on device"); none on success.
std::optional<QString> write(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The bytes of the regular file at `path` when it holds at most sizeLimit of them; else why not, as a sentence
// for the user ("The file is larger than 64 MB."). Never waits on a FIFO or device.
std::variant<QByteArray, QString> read(const QString& path);

} // namespace TransferFile

} // namespace quayline
