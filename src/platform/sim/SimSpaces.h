#pragma once

#include "platform/Spaces.h"

#include <QMutex>
#include <QPair>

namespace platform::sim {

class SimWindowServer;
class SimWindowStash;

// Scripted displays and spaces. Windows keep their space in the SimWindowServer; moving them
// changes it there. managedDisplays() gives nothing (spaces unavailable) until a space is added or
// setAvailable(true) is called; setAvailable(false) takes them away again.
class SimSpaces : public Spaces {
    Q_OBJECT
public:
    explicit SimSpaces(SimWindowServer& windows);

    std::optional<QList<DisplaySpaces>> managedDisplays() const override;
    QList<SpaceId> spacesOfWindow(WindowId window) const override;
    QList<WindowId> windowsInSpace(SpaceId space) const override;
    bool moveWindows(const QList<WindowId>& windows, SpaceId space) override;
    bool showSpaces(const QList<SpaceId>& spaces) override;

    // Adds the space to the display (created on first use); the display's first space is its
    // current one. Marks spaces available.
    void addSpace(const QString& displayIdentifier, const SpaceInfo& space);
    bool removeSpace(SpaceId space);
    bool setCurrentSpace(const QString& displayIdentifier, SpaceId space);
    void setAvailable(bool available);
    // With moving off, moveWindows refuses every move.
    void setMovingAvailable(bool available);
    // While held, moveWindows accepts moves but applies them only at releaseHeldMoves(), as a window manager that
    // takes its time.
    void setHoldsMoves(bool holds);
    void releaseHeldMoves();
    // A window in one of the stash's spaces belongs to no space, as on the real server.
    void setStash(const SimWindowStash* stash) { m_stash = stash; }

private:
    bool spaceExists(SpaceId space) const; // with m_lock held
    QList<SpaceId> allSpaceIds() const;    // with m_lock held

    SimWindowServer& m_windows;
    const SimWindowStash* m_stash = nullptr;
    mutable QMutex m_lock;
    QList<DisplaySpaces> m_displays;
    bool m_available = false;
    bool m_movingAvailable = true;
    bool m_holdsMoves = false;
    QList<QPair<WindowId, SpaceId>> m_heldMoves;
};

} // namespace platform::sim
