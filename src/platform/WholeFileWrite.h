#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace platform {

// Replaces `path` with `data` whole or not at all: written beside it under a temporary name, synced and renamed
// over it, with `permissions` when given (else as a new file gets them, or as the old file had them). On failure
// the old file stays as it was and the reason comes back ("No space left on device"); none on success. Any thread.
std::optional<QString> writeFileWhole(const QString& path, const QByteArray& data,
                                      std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace platform
