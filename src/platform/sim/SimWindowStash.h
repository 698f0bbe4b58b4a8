#pragma once

#include "platform/WindowStash.h"

#include <QHash>
#include <QMutex>

namespace platform::sim {

class SimWindowServer;

// Stash spaces in memory. A window moved into one goes off screen (still ordered in) and takes the
// stash's space id, which the spaces do not count as one of the window's spaces.
class SimWindowStash : public WindowStash {
    Q_OBJECT
public:
    explicit SimWindowStash(SimWindowServer& windows);

    bool isAvailable() const override { return m_available; }
    std::optional<SpaceId> createSpace() override;
    bool setAbsoluteLevel(SpaceId space, int level) override;
    bool moveWindows(const QList<WindowId>& windowIDs, SpaceId space) override;
    bool destroySpace(SpaceId space) override;

    // Scripting (set before use).
    void setAvailable(bool available) { m_available = available; }
    // Creation answers space id 0 (a made space the server did not number).
    void setCreateGivesZero(bool zero) { m_createGivesZero = zero; }
    void setSetLevelFails(bool fails) { m_setLevelFails = fails; }
    // Moves answer success and leave the windows where they are, as a server that ignores them.
    void setIgnoresMoves(bool ignores) { m_ignoresMoves = ignores; }
    // Whether the stash made the space, destroyed since or not.
    bool madeSpace(SpaceId space) const;
    QList<SpaceId> spaces() const;
    std::optional<int> level(SpaceId space) const;
    QList<WindowId> windows(SpaceId space) const;
    int destroyCount() const;

private:
    struct Space {
        int level = 0;
        QList<WindowId> windows;
    };
    SimWindowServer& m_windows;
    bool m_available = true;
    bool m_createGivesZero = false;
    bool m_setLevelFails = false;
    bool m_ignoresMoves = false;
    mutable QMutex m_lock;
    SpaceId m_nextSpace = 0x5000'0000;
    QHash<SpaceId, Space> m_spaces;
    SpaceId m_firstSpace = m_nextSpace + 1;
    int m_destroyCount = 0;
};

} // namespace platform::sim
