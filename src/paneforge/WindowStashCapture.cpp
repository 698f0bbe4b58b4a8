/*
 * Follows newly assigned window ids on its own thread and moves the windows of matching owners
 * into a stash space. begin() fixes the starting id, creates the space and starts watch(), which
 * records what it catches in m_windows under m_lock. Other threads read that list through
 * windows() and the calls built on it. finish() joins the watcher before it decides whether the
 * space can be destroyed.
 */
#include "paneforge/WindowStashCapture.h"

#include "paneforge/WindowStash.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "platform/Platform.h"

#include <chrono>

namespace paneforge {

namespace {
using namespace std::chrono_literals;
constexpr uint32_t idsPerPass = 8;
} // namespace

std::unique_ptr<WindowStashCapture> WindowStashCapture::begin(platform::Platform& platform, OwnerTest ownerMatches) {
    // Probed before the space is created, so windows that appear during the creation have higher
    // ids and are still examined.
    const std::optional<uint32_t> cursor = WindowServerQueries::probeLatestWindowID(platform.windowServer());
    if (!cursor) throw WindowSpaceError::operationUnavailable(QStringLiteral("SLSNewWindow"));
    const uint64_t space = WindowStash::createSpace(platform);
    std::unique_ptr<WindowStashCapture> capture(
        new WindowStashCapture(platform, space, std::move(ownerMatches), *cursor));
    // The raw pointer stays valid when the unique_ptr is moved, and the destructor joins the
    // thread before the members go away.
    capture->m_watcher = std::thread([raw = capture.get()] { raw->watch(); });
    return capture;
}

WindowStashCapture::WindowStashCapture(platform::Platform& platform, uint64_t space, OwnerTest ownerMatches,
                                       uint32_t cursor)
    : m_platform(platform)
    , m_spaceID(space)
    , m_ownerMatches(std::move(ownerMatches))
    , m_cursor(cursor) {}

WindowStashCapture::~WindowStashCapture() {
    stopWatching();
}

void WindowStashCapture::watch() {
    const platform::WindowServer& server = m_platform.windowServer();
    for (;;) {
        {
            QMutexLocker locker(&m_lock);
            if (!m_isWatching) return;
        }
        const uint32_t base = m_cursor;
        QList<uint32_t> found;
        QList<uint32_t> missing; // passed over in this pass
        const auto take = [&](uint32_t id, int32_t owner) {
            auto known = m_matchByPID.find(owner);
            // The owner test runs once per process id; later windows of that process reuse the
            // answer.
            if (known == m_matchByPID.end()) known = m_matchByPID.insert(owner, m_ownerMatches(owner));
            if (*known) found.append(id);
        };
        // With a cursor of 100 a pass asks for 101 to 108. If only 103 has an owner, 101 and 102
        // are asked again, the cursor becomes 103 and the next pass starts at 104. The test
        // against base ends the loop when id wraps to 0.
        for (uint32_t id = base + 1; id <= base + idsPerPass && id > base; ++id) {
            const std::optional<int32_t> owner = WindowServerQueries::windowOwnerPID(server, id);
            if (!owner) { // not created yet: tried again in a later pass
                missing.append(id);
                continue;
            }
            // Numbers are handed out in order: the ones passed over were created meanwhile, or are gone for good.
            // Asked once more before the cursor moves past them.
            for (uint32_t earlier : std::as_const(missing))
                if (const std::optional<int32_t> late = WindowServerQueries::windowOwnerPID(server, earlier))
                    take(earlier, *late);
            missing.clear();
            m_cursor = id;
            take(id, *owner);
        }
        if (!found.isEmpty()) {
            try {
                WindowStash::moveWindows(m_platform, found, m_spaceID);
            } catch (const WindowSpaceError&) {
                // The capture goes on; the window merely stays where it is.
            }
            // Recorded even when the move failed, so waitForWindows() and finish() take these
            // windows into account too.
            QMutexLocker locker(&m_lock);
            m_windows.append(found);
        }
        std::this_thread::sleep_for(1ms);
    }
}

void WindowStashCapture::stopWatching() {
    {
        // Released before the join, because watch() needs this lock to see the flag; holding it
        // would deadlock.
        QMutexLocker locker(&m_lock);
        m_isWatching = false;
    }
    // finish() and the destructor both come through here, but a thread can be joined only once.
    std::call_once(m_joined, [this] {
        if (m_watcher.joinable()) m_watcher.join();
    });
}

QList<uint32_t> WindowStashCapture::windows() const {
    QMutexLocker locker(&m_lock);
    return m_windows;
}

QList<uint32_t> WindowStashCapture::orderedInWindows() const {
    // Works on a copy, so the window-server queries don't hold up the watcher.
    const QList<uint32_t> captured = windows();
    QList<uint32_t> orderedIn;
    for (uint32_t id : captured)
        if (WindowServerQueries::isWindowOrderedIn(m_platform.windowServer(), id) == true) orderedIn.append(id);
    return orderedIn;
}

bool WindowStashCapture::waitForWindows(double timeout) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    for (;;) {
        // Checked before the deadline, so even a time-out of 0 gets one look. The watcher keeps
        // running, and windows caught meanwhile count as well.
        if (orderedInWindows().isEmpty()) return true;
        std::this_thread::sleep_for(2ms);
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

bool WindowStashCapture::finish() {
    // Comes first so that no window can be added after the check below. After a false result
    // finish() may be called again.
    stopWatching();
    if (!orderedInWindows().isEmpty()) return false; // the space stays, so they stay off screen
    bool wasDestroyed = false;
    {
        QMutexLocker locker(&m_lock);
        wasDestroyed = m_isSpaceDestroyed;
        // Set together with the read, so only one caller goes on to destroy the space; a failed
        // attempt isn't repeated.
        m_isSpaceDestroyed = true;
    }
    if (!wasDestroyed) {
        try {
            WindowStash::destroySpace(m_platform, m_spaceID);
        } catch (const WindowSpaceError&) {
            // Left behind; nothing else to do.
        }
    }
    return true;
}

} // namespace paneforge
