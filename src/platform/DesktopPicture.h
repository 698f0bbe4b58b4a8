#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace platform {

// The desktop's picture (its wallpaper), where the desktop lets another program read and set it. Every call blocks
// on the desktop's settings service: call it off the main thread. Any thread.
class DesktopPicture {
public:
    virtual ~DesktopPicture() = default;

    // The picture's path (the dark scheme's picture where the desktop keeps one apart); none where it cannot be
    // read or is no local file.
    virtual std::optional<QString> currentPicture(bool dark) const = 0;
    // Sets the file as the picture of every display, workspace and scheme; false where it cannot be set.
    virtual bool setPicture(const QString& path) = 0;

protected:
    DesktopPicture() = default;
};

} // namespace platform
