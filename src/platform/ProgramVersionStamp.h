#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace platform {

// The program carries its version in its own bytes, as the marker, the dotted version and a NUL (or a line's end)
// (BuildInfo::programVersionStamp, kept by the program's entry), so that the program file of an update can be
// read for its version without running it.
class ProgramVersionStamp {
public:
    static constexpr std::string_view marker = "QuaylineProgramVersion=";
    static constexpr qsizetype maxVersionLength = 64;

    // The version the file is stamped with. Nothing when it holds no stamp, or stamps of different versions;
    // the marker alone (the reader's own copy of it) counts as no stamp.
    static std::optional<QString> read(const QString& path);
};

} // namespace platform
