#pragma once

#include <QString>

namespace quayline {

// Why a dock profile file could not be written or read. `message` is shown to the user as it stands.
struct DockProfileTransferError {
    enum class Case {
        encodingFailed, // a value of a profile has no JSON form
        malformedFile,  // the bytes are no JSON text
        foreignFile,    // JSON, but not a dock profile export
        unreadableProfile,
        fileNotWritten, // the export file could not be written; the old one stays
        fileNotRead,    // the import file could not be read, or is too large to read
    };

    Case kind;
    QString message;
    bool operator==(const DockProfileTransferError&) const = default;
};

} // namespace quayline
