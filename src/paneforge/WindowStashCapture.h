#pragma once

#include <QHash>
#include <QList>
#include <QMutex>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
class Platform;
}

namespace paneforge {

// Catches the windows of chosen owners the moment they are created and keeps them in a stash space, off
// screen. A watcher thread follows the newest window ids until finish(); every capture must be finished
// (dropping it stops the watcher but leaves the space).
//
//     auto capture = WindowStashCapture::begin(platform, [](int32_t pid) { return isMenuHelper(pid); });
//     ... show the menu, find it among capture->orderedInWindows(), dismiss it ...
//     capture->waitForWindows(0.5);
//     capture->finish();
class WindowStashCapture {
public:
    using OwnerTest = std::function<bool(int32_t pid)>;

    // Fails with WindowSpaceError operationUnavailable("SLSNewWindow") without a window-id probe, or with the
    // failure of the stash space's creation. The owner test runs on the watcher thread.
    static std::unique_ptr<WindowStashCapture> begin(platform::Platform& platform, OwnerTest ownerMatches);
    ~WindowStashCapture();
    WindowStashCapture(const WindowStashCapture&) = delete;
    WindowStashCapture& operator=(const WindowStashCapture&) = delete;

    uint64_t spaceID() const { return m_spaceID; }
    // Every captured window, in capture order.
    QList<uint32_t> windows() const;
    // The captured windows still ordered in, in capture order.
    QList<uint32_t> orderedInWindows() const;
    // True once no captured window is ordered in; false at the time-out. Blocks.
    bool waitForWindows(double timeout);
    // Stops watching; destroys the space (once) when no captured window is ordered in, and says so.
    bool finish();

private:
    WindowStashCapture(platform::Platform& platform, uint64_t space, OwnerTest ownerMatches, uint32_t cursor);
    void watch();
    void stopWatching();

    platform::Platform& m_platform;
    const uint64_t m_spaceID;
    const OwnerTest m_ownerMatches;
    mutable QMutex m_lock; // isWatching, isSpaceDestroyed, windows
    uint32_t m_cursor;     // watcher thread only, once started
    bool m_isWatching = true;
    bool m_isSpaceDestroyed = false;
    QList<uint32_t> m_windows;
    QHash<int32_t, bool> m_matchByPID; // watcher thread only
    std::thread m_watcher;
    std::once_flag m_joined;
};

} // namespace paneforge
