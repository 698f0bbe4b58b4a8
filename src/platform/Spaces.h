#pragma once

#include "platform/WindowServer.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

// One space (a desktop, or a space that holds a full-screen application).
struct SpaceInfo {
    SpaceId id = 0;
    std::optional<QString> uuid{};
    int64_t type = 0; // 0 an ordinary desktop, 4 a full-screen application's space
    QString name{};   // the desktop's name where the desktop gives one

    bool operator==(const SpaceInfo&) const = default;
};

// One display with the spaces it shows, in the server's order.
struct DisplaySpaces {
    // The display's number in decimal (DisplayInfo::displayID), or its UUID, or its name when it
    // has neither.
    QString displayIdentifier{};
    SpaceId currentSpaceId = 0;
    QList<SpaceInfo> spaces{};

    bool operator==(const DisplaySpaces&) const = default;
};

// The spaces of the desktop. On x11 they are the EWMH desktops, shared by every screen (each
// display lists the same spaces; ids are the desktop index + 1). Queries may be made from any
// thread; signals arrive on the main thread.
class Spaces : public QObject {
    Q_OBJECT
public:
    ~Spaces() override = default;

    // Nothing when the desktop does not manage spaces (no EWMH desktops).
    virtual std::optional<QList<DisplaySpaces>> managedDisplays() const = 0;
    // The spaces that hold the window (every space for a window on all of them); empty for an
    // unknown window or one on no space.
    virtual QList<SpaceId> spacesOfWindow(WindowId window) const = 0;
    // The windows a space holds (front to back), those on every space included.
    virtual QList<WindowId> windowsInSpace(SpaceId space) const = 0;
    // Moves the windows to the space; false when the space does not exist or moving is not
    // possible here (nothing is moved then).
    virtual bool moveWindows(const QList<WindowId>& windows, SpaceId space) = 0;
    // Switches to the space (the first one of the list that exists); false when none does.
    virtual bool showSpaces(const QList<SpaceId>& spaces) = 0;

Q_SIGNALS:
    // Spaces were added, removed or renamed.
    void spacesChanged();
    // The space shown on a display changed.
    void currentSpaceChanged();

protected:
    Spaces() = default;
};

} // namespace platform
