#pragma once

#include "paneforge/AXUIElement.h"
#include "paneforge/AccessibilityError.h"
#include "paneforge/ScreenshotService.h"
#include "paneforge/WindowEnumerator.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "paneforge/tracking/TaskCancellation.h"
#include "paneforge/windowserver/CGWindowDescriptor.h"
#include "platform/RunningApp.h"
#include "platform/WindowCapture.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
class Platform;
class SerialQueue;
} // namespace platform

namespace paneforge {

class BruteForceWindowSweep;
class WindowRepository;

// Turns one running application into CapturedWindow records: first through the shareable
// screen-capture content, then through the application's Accessibility windows. A value, copied
// freely; copies share the repository, the content cell and the queues. Discovery never writes the
// repository. Every operation is asynchronous: `done` is called once, on a discovery thread or the
// main thread, never before the call returns when the operation had to wait.
//
// Each application's Accessibility reads run on a serial queue of its own, so an application that
// stops answering holds up only its own discovery; work queued behind a time limit that has passed
// is dropped instead of asking the application.
class WindowDiscovery {
public:
    static constexpr double timeLimit = 10.0; // seconds
    static constexpr int concurrency = 4;

    using SpaceMap = QHash<std::uint32_t, QList<std::uint64_t>>;
    struct CarriedOver {
        QDateTime creationTime;
        QDateTime lastInteractionTime;
        std::optional<QImage> cachedPreview;
        std::optional<QDateTime> previewTimestamp;
    };
    struct Candidate {
        platform::AccessibilityElement element;
        std::uint32_t windowID = 0;
        CGWindowDescriptor descriptor;
    };
    struct Result {
        QList<CapturedWindow> windows;
        QSet<std::uint32_t> confirmedIDs; // numbers the screen-capture content accepted
    };

    // Desktop-wide facts a full scan reads once for all its applications instead of once per
    // application; each is read on first use. Shared by the scan's discoveries on several queues.
    class ScanFacts {
    public:
        explicit ScanFacts(platform::Platform& platform)
            : m_platform(&platform) {}
        // The application's layer-0 window descriptors, as WindowEnumerator::windowDescriptors gives them.
        QList<CGWindowDescriptor> windowDescriptors(std::int32_t pid) const;
        QSet<std::int64_t> visibleSpaceIDs() const;

    private:
        platform::Platform* m_platform;
        mutable std::mutex m_lock;
        mutable std::optional<QHash<std::int32_t, QList<CGWindowDescriptor>>> m_descriptors;
        mutable std::optional<QSet<std::int64_t>> m_visible;
    };
    // Null outside a full scan: every read is then fresh.
    using Scan = std::shared_ptr<const ScanFacts>;

    WindowDiscovery(platform::Platform& platform, WindowRepository& repository);

    Scan beginScan() const { return std::make_shared<const ScanFacts>(*m_platform); }

    WindowRepository& repository() const { return *m_repository; }
    ScreenshotService& screenshotService() { return m_screenshotService; }
    const ScreenshotService& screenshotService() const { return m_screenshotService; }
    // Not headless, and screen recording is allowed.
    bool mayUseScreenCapture() const;

    // Full discovery of one application.
    void discover(const platform::RunningApp& app, CancelToken cancel, std::function<void(Result)> done,
                  Scan scan = {}) const;
    // Windows the repository does not hold yet; answers at once when the window server shows nothing new.
    void discoverNew(const platform::RunningApp& app, CancelToken cancel,
                     std::function<void(QList<CapturedWindow>)> done) const;
    // One window by number, without the acceptance rules.
    void discoverWindow(std::uint32_t windowID, std::function<void(std::optional<CapturedWindow>)> done) const;

    // The shared content: refreshed at the start of a full scan, emptied at its end.
    void refreshSharedContent(std::function<void()> done) const;
    void clearSharedContent() const;
    std::optional<platform::ShareableContent> sharedContent() const;
    // Screen-capture road: nothing when no content could be had.
    void discoverFromShareableContent(const platform::RunningApp& app, const QSet<std::uint32_t>& leaveOut,
                                      CancelToken cancel, std::function<void(std::optional<Result>)> done) const;
    static bool isEligibleShareableWindow(const platform::ShareableWindow& window);
    std::optional<platform::AccessibilityElement> matchingAXWindow(const platform::ShareableWindow& window,
                                                                   const QList<AXUIElement>& elements) const;

    // Shared lookups.
    SpaceMap spaceMap(const QSet<std::uint32_t>& windowIDs) const;
    std::optional<std::int64_t> resolveDesktopSpace(std::uint32_t windowID, const SpaceMap& map) const;
    std::optional<std::uint32_t> resolveOwningDisplay(const QRectF& bounds) const;
    CarriedOver carriedOver(std::int32_t pid, std::uint32_t windowID,
                            const platform::AccessibilityElement& element) const;

    // Runs `work` on the application's discovery queue and hands its value to `done` there; when the
    // token is cancelled first, `done` gets nothing and the application is not asked.
    template <class T>
    void onAXQueue(std::int32_t pid, const CancelToken& cancel, std::function<T()> work,
                   std::function<void(std::optional<T>)> done) const;
    // The queue an application's work runs on; created on first use. Hold it while handing it work.
    std::shared_ptr<platform::SerialQueue> queue(std::int32_t pid) const;
    // Ends an application's queue after its work (the process has ended).
    void releaseQueue(std::int32_t pid) const;
    // Until no work runs or waits on any application's queue, those released included: work that is under way
    // still asks the platform. False when some is still busy at the limit.
    bool waitIdle(std::chrono::milliseconds timeout) const;

    // The operation's value, or nothing once `seconds` passed first. The operation gets a token that
    // is cancelled at the limit; its late value is dropped.
    template <class T>
    void withTimeout(double seconds, const CancelToken& parent,
                     std::function<void(CancelToken, std::function<void(std::optional<T>)>)> operation,
                     std::function<void(std::optional<T>)> done) const;
    // At most `maxConcurrency` transforms in flight; values in completion order, empty ones dropped.
    template <class Item, class R>
    static void concurrentCompactMap(QList<Item> items, int maxConcurrency, CancelToken cancel,
                                     std::function<void(const Item&, std::function<void(std::optional<R>)>)> transform,
                                     std::function<void(QList<R>)> done);

    // The Accessibility road's steps.
    void collectAXCandidates(const platform::RunningApp& app, const QSet<std::uint32_t>& leaveOut, CancelToken cancel,
                             std::function<void(QList<Candidate>)> done, Scan scan = {}) const;
    void makeWindows(const QList<Candidate>& candidates, const platform::RunningApp& app, CancelToken cancel,
                     std::function<void(QList<CapturedWindow>)> done) const;
    CapturedWindow makeWindow(const Candidate& candidate, const platform::AccessibilityElement& appElement,
                              const platform::RunningApp& app, const SpaceMap& spaces) const;
    // `silent` tells whether the application did not answer.
    std::optional<CapturedWindow> makeWindow(const platform::ShareableWindow& window, const platform::RunningApp& app,
                                             const SpaceMap& spaces, bool* silent = nullptr) const;
    QSet<std::uint32_t> eligibleWindowIDs(const QList<CGWindowDescriptor>& descriptors) const;

private:
    // Reads of one record: once the application has not answered, the rest count as absent without
    // asking it again.
    class RecordReads {
    public:
        template <class Read> auto operator()(Read read) -> decltype(read()) {
            if (m_silent) return std::nullopt;
            try {
                return read();
            } catch (const AccessibilityError&) {
                m_silent = true;
                return std::nullopt;
            }
        }
        bool silent() const { return m_silent; }

    private:
        bool m_silent = false;
    };

    struct ContentCell {
        mutable std::mutex lock;
        std::shared_ptr<const platform::ShareableContent> content;
        QHash<pid_t, QList<platform::ShareableWindow>> byOwner; // content's windows by owner
    };
    struct Queues;

    void requestContent(CancelToken cancel, std::function<void(std::optional<platform::ShareableContent>)> done) const;

    platform::Platform* m_platform;
    WindowRepository* m_repository;
    std::shared_ptr<ContentCell> m_sharedContent;
    ScreenshotService m_screenshotService;
    WindowEnumerator m_enumerator;
    std::shared_ptr<BruteForceWindowSweep> m_sweep;
    std::shared_ptr<Queues> m_queues;
};

} // namespace paneforge

#include "paneforge/tracking/WindowDiscoveryAsync.h"
