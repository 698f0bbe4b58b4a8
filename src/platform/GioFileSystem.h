#pragma once

#include "platform/FileSystem.h"

namespace platform {

// The local file system through GIO, for both backends: the simulated desktop lists real folders too (tests make
// them in temporary folders). Types come from the names alone (`standard::fast-content-type`), so listing a folder
// of ten thousand files opens none of them.
class GioFileSystem final : public FileSystem {
public:
    std::optional<std::vector<FileAttributes>>
    directoryEntries(const QString& path, std::size_t limit = std::numeric_limits<std::size_t>::max()) const override;
    std::optional<FileAttributes> attributes(const QString& path) const override;
    bool contentTypeIsA(const QString& type, const QString& supertype) const override;
};

} // namespace platform
