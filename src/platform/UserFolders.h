#pragma once

#include "platform/FileLocations.h"

#include <QString>

namespace platform {

// The user's own folders that the file widgets read: where pictures, the desktop's files and screenshots go.
struct UserFolders {
    QString pictures;
    QString desktop;

    // Pictures/Screenshots, where the desktop's screenshot tool saves.
    QString screenshots() const { return pictures + QStringLiteral("/Screenshots"); }

    // As user-dirs.dirs in the configuration folder names them (the desktop's own list of them), read afresh;
    // ~/Pictures and ~/Desktop where it names none. A name that is not absolute once $HOME is put in counts as none.
    static UserFolders of(const FileLocations& locations);

    bool operator==(const UserFolders&) const = default;
};

} // namespace platform
