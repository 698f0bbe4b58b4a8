/*
 * Supplies the queues, caches and lookups on which window discovery runs. Accessibility work gets
 * one serial queue, a lane, per pid, while screen-capture requests share a separate queue under a
 * time limit. Fetched content is stored in a locked cell until it is replaced or cleared, and
 * ScanFacts does the same for desktop-wide reads within one scan. Lanes are created on demand, may
 * be released while still working, and are counted so that waitIdle can tell when the released
 * ones have ended.
 */
#include "paneforge/tracking/WindowDiscovery.h"

#include "paneforge/BruteForceWindowSweep.h"
#include "paneforge/HeadlessMode.h"
#include "paneforge/SystemPermissions.h"
#include "paneforge/tracking/WindowRepository.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"
#include "platform/SerialQueue.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <vector>

namespace paneforge {

struct WindowDiscovery::Queues {
    explicit Queues(platform::Platform& platform)
        : platform(platform) {}
    // A lane's last work may still ask for a lane while the lane ends: it finds the map whole, and a
    // lane it starts ends in the next round.
    ~Queues() {
        // Each round swaps the map out under the lock and lets the lanes end after the lock is
        // dropped. Ending them under it would deadlock with a last job that calls queue().
        for (;;) {
            std::map<std::int32_t, std::shared_ptr<platform::SerialQueue>> ending;
            {
                std::lock_guard guard(lock);
                ending.swap(lanes);
                // Where both locks are held, the map lock is taken first and the count lock
                // second; keep that order, or two threads can block each other.
                std::lock_guard count(live->lock);
                live->mapped -= int(ending.size());
            }
            if (ending.empty()) break;
        }
    }

    platform::Platform& platform;
    std::mutex lock;
    std::map<std::int32_t, std::shared_ptr<platform::SerialQueue>> lanes;
    // Lanes not yet ended, the released ones among them, ended (their work done) on whichever thread lets them go.
    struct Live {
        std::mutex lock;
        std::condition_variable ended;
        int lanes = 0;
        int mapped = 0; // of them, those in the map
    };
    // Shared because a lane's deleter may run on a detached thread after this struct is gone; the
    // deleter holds its own reference.
    std::shared_ptr<Live> live = std::make_shared<Live>();
    std::unique_ptr<platform::SerialQueue> content; // content requests, which may wait on the system
};

// Only the addresses of the platform and the repository are kept, so both must outlive this object
// and its copies.
WindowDiscovery::WindowDiscovery(platform::Platform& platform, WindowRepository& repository)
    : m_platform(&platform)
    , m_repository(&repository)
    , m_sharedContent(std::make_shared<ContentCell>())
    , m_screenshotService(platform, false, WindowCaptureQuality::nominal, 1)
    , m_enumerator(platform)
    , m_sweep(std::make_shared<BruteForceWindowSweep>(platform))
    , m_queues(std::make_shared<Queues>(platform)) {}

std::shared_ptr<platform::SerialQueue> WindowDiscovery::queue(std::int32_t pid) const {
    std::lock_guard lock(m_queues->lock);
    // Indexing inserts a null entry for a new pid, which the code below fills before the lock is
    // released.
    auto& lane = m_queues->lanes[pid];
    // Work on the lane holds it too (it hands itself more work): when that is the last hold, after
    // releaseQueue(), the lane ends on another thread, never by waiting for its own.
    if (!lane) {
        const std::shared_ptr<Queues::Live> live = m_queues->live;
        {
            std::lock_guard count(live->lock);
            ++live->lanes;
            ++live->mapped;
        }
        // The count drops only after the delete has returned, so a waiter that sees the lower
        // number knows the work is over. It captures live, not this, to stay independent of the
        // discovery object.
        const auto end = [live](platform::SerialQueue* queue) {
            delete queue; // after its work
            std::lock_guard count(live->lock);
            --live->lanes;
            live->ended.notify_all();
        };
        lane = std::shared_ptr<platform::SerialQueue>(
            new platform::SerialQueue(QStringLiteral("com.paneforge.axDiscovery"), m_platform->scheduler()),
            [end](platform::SerialQueue* queue) {
                if (queue->isCurrent())
                    std::thread([end, queue] { end(queue); }).detach();
                else
                    end(queue);
            });
    }
    return lane;
}

void WindowDiscovery::releaseQueue(std::int32_t pid) const {
    std::shared_ptr<platform::SerialQueue> lane;
    {
        std::lock_guard lock(m_queues->lock);
        auto it = m_queues->lanes.find(pid);
        if (it == m_queues->lanes.end()) return;
        // Moved out before the erase so that the map does not drop the last hold while the lock is
        // taken. A later queue() call for this pid then creates a fresh lane, even if the old one
        // is still finishing.
        lane = std::move(it->second);
        m_queues->lanes.erase(it);
        std::lock_guard count(m_queues->live->lock);
        --m_queues->live->mapped;
    }
    // Its last jobs may still be waiting on the process: let them end away from the caller.
    QThreadPool::globalInstance()->start([lane = std::move(lane)]() mutable { lane.reset(); });
}

bool WindowDiscovery::waitIdle(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // One deadline covers all the waits: with a timeout of 500 ms, a first lane that takes 300
    // leaves 200 for the rest. The result is clamped at zero, so a late wait only tests the
    // present state.
    const auto left = [&] {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
                        std::chrono::milliseconds(0));
    };
    // The lanes are copied and waited on outside the lock, since their jobs may need it to call
    // queue(). The copies keep each lane alive meanwhile.
    std::vector<std::shared_ptr<platform::SerialQueue>> lanes;
    {
        std::lock_guard guard(m_queues->lock);
        for (const auto& [pid, lane] : m_queues->lanes)
            lanes.push_back(lane);
    }
    for (const auto& lane : lanes)
        if (!lane->waitIdle(left())) return false;
    // A released lane ends once its work is done: every lane not in the map has ended.
    Queues::Live& live = *m_queues->live;
    std::unique_lock count(live.lock);
    // With 3 lanes alive and 2 in the map, one released lane is still ending, so this waits until
    // the deleter lowers the count and notifies.
    return live.ended.wait_for(count, left(), [&] { return live.lanes <= live.mapped; });
}

bool WindowDiscovery::mayUseScreenCapture() const {
    if (m_screenshotService.headless || HeadlessMode::isActive()) return false;
    // Without the shared permissions (tests, tools) the platform is asked, as the screenshot service does.
    if (SystemPermissions::shared()) return SystemPermissions::hasScreenRecordingPermission();
    return m_platform->permissions().isScreenCaptureAllowed();
}

// Shared content

std::optional<platform::ShareableContent> WindowDiscovery::sharedContent() const {
    std::lock_guard lock(m_sharedContent->lock);
    if (!m_sharedContent->content) return std::nullopt;
    // Returns a copy made under the lock, so it stays usable after clearSharedContent() or a
    // refresh.
    return *m_sharedContent->content;
}

void WindowDiscovery::clearSharedContent() const {
    std::lock_guard lock(m_sharedContent->lock);
    // The content and its index by owner are reset under one lock, so that no reader finds windows
    // of content that is gone.
    m_sharedContent->content.reset();
    m_sharedContent->byOwner.clear();
}

void WindowDiscovery::requestContent(CancelToken cancel,
                                     std::function<void(std::optional<platform::ShareableContent>)> done) const {
    platform::SerialQueue* contentQueue = nullptr;
    {
        std::lock_guard lock(m_queues->lock);
        if (!m_queues->content)
            m_queues->content = std::make_unique<platform::SerialQueue>(
                QStringLiteral("com.paneforge.shareableContent"), m_platform->scheduler());
        // The raw pointer may be used after unlocking because the queue, once created, is not
        // replaced while the Queues object lives.
        contentQueue = m_queues->content.get();
    }
    withTimeout<platform::ShareableContent>(
        timeLimit, cancel,
        [this, contentQueue](CancelToken token, std::function<void(std::optional<platform::ShareableContent>)> finish) {
            contentQueue->async([this, token, finish = std::move(finish)] {
                // Time spent waiting in the queue counts against the limit. A request whose turn
                // comes after its token was cancelled finishes empty without asking the system.
                if (token->isCancelled()) return finish(std::nullopt);
                finish(m_screenshotService.fetchShareableContent());
            });
        },
        std::move(done));
}

void WindowDiscovery::refreshSharedContent(std::function<void()> done) const {
    // Here done runs before the call returns, and the stored content is left as it was.
    if (!mayUseScreenCapture()) return done();
    // The fresh token has no parent, so only the time limit can end this request early.
    requestContent(
        TaskCancellation::make(), [this, done = std::move(done)](std::optional<platform::ShareableContent> content) {
            {
                // The lock covers just this block: done runs after it and may call sharedContent()
                // without deadlocking.
                std::lock_guard lock(m_sharedContent->lock);
                m_sharedContent->byOwner.clear();
                if (content) {
                    // The index must be built before the move below empties content. When the
                    // fetch failed, both index and content end up empty, so an older result is not
                    // mistaken for a current one.
                    for (const platform::ShareableWindow& window : content->windows)
                        m_sharedContent->byOwner[window.ownerPID].append(window);
                    m_sharedContent->content = std::make_shared<const platform::ShareableContent>(std::move(*content));
                } else {
                    m_sharedContent->content.reset();
                }
            }
            done();
        });
}

// Scan facts

QList<CGWindowDescriptor> WindowDiscovery::ScanFacts::windowDescriptors(std::int32_t pid) const {
    // Held during the whole read, so discoveries on other queues wait for the first one's result
    // instead of repeating it.
    std::lock_guard lock(m_lock);
    // The optional tells "not read yet" from "read, but empty", so a desktop without windows is
    // not read again.
    if (!m_descriptors) {
        // The same reading as WindowServerQueries::cgWindowDescriptors, for every owner at once.
        m_descriptors.emplace();
        for (const platform::WindowInfo& window : m_platform->windowServer().windows()) {
            if (window.isDesktopElement) continue;
            const std::optional<CGWindowDescriptor> descriptor = CGWindowDescriptor::fromWindowInfo(window);
            if (descriptor && descriptor->layer == 0) (*m_descriptors)[descriptor->ownerPID].append(*descriptor);
        }
    }
    // A pid that owns no listed window gets an empty list, and no entry is added for it.
    return m_descriptors->value(pid);
}

QSet<std::int64_t> WindowDiscovery::ScanFacts::visibleSpaceIDs() const {
    std::lock_guard lock(m_lock);
    if (!m_visible) m_visible = WindowSpaces::visibleSpaceIDs(*m_platform);
    return *m_visible;
}

// Shared lookups

WindowDiscovery::SpaceMap WindowDiscovery::spaceMap(const QSet<std::uint32_t>& windowIDs) const {
    // A map pays off only for several windows. For one or none the empty map makes
    // resolveDesktopSpace ask about the window directly.
    if (windowIDs.size() <= 1) return {};
    QList<std::uint64_t> spaces;
    try {
        for (const ManagedDisplay& display : WindowSpaces::managedDisplays(*m_platform))
            for (const ManagedSpace& space : display.spaces)
                spaces.append(space.id);
    } catch (const WindowSpaceError&) {
        // Unreadable spaces are not an error to the caller: the empty map leads to the same lookup
        // per window.
        return {};
    }
    return WindowServerQueries::windowSpaceMembership(m_platform->spaces(), spaces, windowIDs);
}

// Takes the first space from the map, or from a direct query when the map has none. With a map of
// {12: [5, 9]}, window 12 gives 5 without a query, while window 13 is asked for.
std::optional<std::int64_t> WindowDiscovery::resolveDesktopSpace(std::uint32_t windowID, const SpaceMap& map) const {
    if (auto it = map.constFind(windowID); it != map.cend() && !it->isEmpty()) return std::int64_t(it->first());
    const QList<std::int64_t> spaces = WindowServerQueries::mainSpaceIDs(m_platform->spaces(), windowID);
    if (!spaces.isEmpty()) return spaces.first();
    return std::nullopt;
}

std::optional<std::uint32_t> WindowDiscovery::resolveOwningDisplay(const QRectF& bounds) const {
    // The first display whose frame (turned to window-server coordinates) meets the bounds.
    const platform::Displays& displays = m_platform->displays();
    const double height = ScreenCoordinates::primaryScreenHeight(displays);
    for (const platform::DisplayInfo& display : displays.displays())
        if (ScreenCoordinates::flip(display.frame, height).intersects(bounds)) return display.displayID;
    return std::nullopt;
}

WindowDiscovery::CarriedOver WindowDiscovery::carriedOver(std::int32_t pid, std::uint32_t windowID,
                                                          const platform::AccessibilityElement& element) const {
    const QDateTime now = m_platform->clock().wallNow();
    CarriedOver values{now, now, std::nullopt, std::nullopt};
    if (const auto stored = m_repository->window(pid, windowID)) {
        // The creation time is kept only if the stored record has the same element; under another
        // element the number counts as a new window, created now. The interaction time and preview
        // carry over by number alone.
        if (stored->axElement == element) values.creationTime = stored->creationTime;
        values.lastInteractionTime = stored->lastInteractionTime;
        values.cachedPreview = stored->cachedPreview;
        values.previewTimestamp = stored->previewTimestamp;
    }
    return values;
}

QSet<std::uint32_t> WindowDiscovery::eligibleWindowIDs(const QList<CGWindowDescriptor>& descriptors) const {
    return m_enumerator.plausibleWindowIDs(descriptors);
}

} // namespace paneforge
