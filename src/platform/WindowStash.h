#pragma once

#include "platform/WindowServer.h"

#include <QList>
#include <QObject>

#include <optional>

namespace platform {

// Private spaces that are never shown: windows moved into one leave the visible spaces without being
// closed. Unavailable on x11. Any thread.
class WindowStash : public QObject {
    Q_OBJECT
public:
    ~WindowStash() override = default;

    virtual bool isAvailable() const = 0;
    // Nothing when no space could be made.
    virtual std::optional<SpaceId> createSpace() = 0;
    // False when the space is unknown or the call failed.
    virtual bool setAbsoluteLevel(SpaceId space, int level) = 0;
    virtual bool moveWindows(const QList<WindowId>& windowIDs, SpaceId space) = 0;
    virtual bool destroySpace(SpaceId space) = 0;

protected:
    WindowStash() = default;
};

} // namespace platform
