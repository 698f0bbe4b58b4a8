#pragma once

#include <QUuid>

namespace quayline {

// The magnification of a dock, as the panel host sees it: every panel shown over that dock registers while it
// is shown, and either pauses magnification or keeps it live but frozen while the pointer is in the panel. The
// dock's coordinator, a QObject, implements it (the host sits below the dock and cannot name it). Main thread.
class MagnificationPopoverRegistry {
public:
    virtual QUuid registerPopover(bool keepsLive) = 0;
    virtual void unregisterPopover(const QUuid& id) = 0;

protected:
    MagnificationPopoverRegistry() = default;
    virtual ~MagnificationPopoverRegistry() = default;
};

} // namespace quayline
