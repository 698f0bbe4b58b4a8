/*
 * Decides from the children of the Dock process, and optionally of the window manager process,
 * whether one carries an identifier that stands for an expose session. It also compares the Dock's
 * tile list with the place where it last rested, to tell whether the Dock may have moved into
 * view. A request goes from read() through startNextRead() to Reader::read() on the queue, and its
 * result returns through deliver(), which stores the flag, runs the completions and starts
 * whatever was queued meanwhile. The Reader keeps its element caches from one read to the next.
 */
#include "dock/windows/NativeDockExposeProbe.h"

#include "platform/Platform.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSet>

#include <cmath>
#include <optional>

namespace quayline {

namespace {

using platform::AccessibilityElement;
using platform::AccessibilityResult;
using platform::AccessibilityValue;

constexpr float messagingTimeout = 0.05f;
// A move of exactly 4.0 still counts as resting; it takes more to count as revealed.
constexpr double revealThreshold = 4.0;

const QSet<QString>& dockIdentifiers() {
    static const QSet<QString> set{QStringLiteral("mc"), QStringLiteral("appexpose")};
    return set;
}

const QSet<QString>& windowManagerIdentifiers() {
    static const QSet<QString> set{QStringLiteral("mc.display"), QStringLiteral("appexpose.display")};
    return set;
}

} // namespace

// Lives on its queue: the caches are touched there only.
class NativeDockExposeProbe::Reader {
public:
    // The pid stays after the element is reset, until childrenOf() finds the application again and
    // sets both.
    struct AppElement {
        QString bundleIdentifier;
        std::optional<AccessibilityElement> element;
        pid_t pid = 0;
    };

    Reader(platform::Platform& platform, bool readWindowManager)
        : m_platform(platform)
        , m_dock{QStringLiteral("com.apple.dock"), std::nullopt, 0} {
        if (readWindowManager) m_windowManager = AppElement{QStringLiteral("com.apple.WindowManager"), std::nullopt, 0};
    }

    // Gives the session reading and whether the Dock may be revealed. Without a recorded resting
    // frame there is nothing to compare with, so active and unknown then report true.
    std::pair<Reading, bool> read(bool settled) {
        Reading reading = sessionReading(m_dock, dockIdentifiers());
        // The window manager is asked only when the Dock did not already say active, and its
        // answer then replaces the Dock's: inactive from the Dock and unknown from the window
        // manager give unknown.
        if (m_windowManager && reading != Reading::active)
            reading = sessionReading(*m_windowManager, windowManagerIdentifiers());
        switch (reading) {
        case Reading::active: {
            if (!m_restingTileFrame) return {Reading::active, true};
            const std::optional<QRectF> frame = tileListFrame();
            if (!frame) return {Reading::active, false};
            // A frame came back, so forgetTileList() did not run in that call and the resting
            // frame tested above is still set.
            const bool vertical = m_restingTileFrame->height() > m_restingTileFrame->width();
            // Only the axis on which the Dock slides counts. A resting list 600 wide and 60 high
            // is horizontal, so y is compared: from 840 to 836 is 4 and not revealed, to 835 is 5
            // and revealed.
            const double moved = vertical ? frame->x() - m_restingTileFrame->x() : frame->y() - m_restingTileFrame->y();
            return {Reading::active, std::abs(moved) > revealThreshold};
        }
        case Reading::inactive:
            // An unsettled Dock may be caught in mid-slide, and recording that place would falsify
            // later comparisons. A frame that can't be read does not overwrite the recorded one.
            if (settled)
                if (const std::optional<QRectF> frame = tileListFrame()) m_restingTileFrame = frame;
            return {Reading::inactive, false};
        case Reading::unknown:
            return {Reading::unknown, !m_restingTileFrame};
        }
        return {Reading::unknown, !m_restingTileFrame};
    }

private:
    platform::Accessibility& ax() { return m_platform.accessibility(); }

    bool processExists(pid_t pid) const { return pid > 0 && m_platform.processTable().isAlive(pid); }

    // One matching child is enough for active, even if others failed to answer. No children at all
    // means inactive, while an unreadable child list means unknown.
    Reading sessionReading(AppElement& app, const QSet<QString>& identifiers) {
        const std::optional<QList<AccessibilityElement>> children = childrenOf(app);
        if (!children) return Reading::unknown;
        if (children->isEmpty()) return Reading::inactive;
        bool busy = false;
        for (const AccessibilityElement& child : *children) {
            AccessibilityValue value;
            const AccessibilityResult result = ax().copyAttribute(child, QStringLiteral("AXIdentifier"), &value);
            if (result == AccessibilityResult::success) {
                if (const QString* text = std::get_if<QString>(&value); text && identifiers.contains(*text))
                    return Reading::active;
            } else if (result == AccessibilityResult::cannotComplete) {
                // This child might have been the one looked for, so without a match elsewhere the
                // result is unknown instead of inactive. Other errors count as no match.
                busy = true;
            }
        }
        return busy ? Reading::unknown : Reading::inactive;
    }

    std::optional<QList<AccessibilityElement>> childrenOf(AppElement& app) {
        // The second attempt is for a cached element that has gone stale, for example after the
        // process restarted: the first attempt drops it, the second looks the application up
        // again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!app.element) {
                std::optional<pid_t> pid;
                for (const platform::RunningApp& running : m_platform.workspace().runningApplications())
                    if (running.bundleIdentifier == app.bundleIdentifier && running.pid > 0) {
                        pid = running.pid;
                        break;
                    }
                if (!pid) return std::nullopt;
                app.pid = *pid;
                AccessibilityElement element = ax().applicationElement(*pid);
                ax().setMessagingTimeout(element, messagingTimeout);
                app.element = element;
            }
            AccessibilityValue value;
            const AccessibilityResult result = ax().copyAttribute(*app.element, QStringLiteral("AXChildren"), &value);
            if (result == AccessibilityResult::success) {
                if (auto* list = std::get_if<QList<AccessibilityElement>>(&value)) {
                    QList<AccessibilityElement> children = *list;
                    // The callers query the children directly, so each child gets the short
                    // timeout as well as the application element.
                    for (AccessibilityElement& child : children)
                        ax().setMessagingTimeout(child, messagingTimeout);
                    return children;
                }
            }
            // A living process with a still valid element is merely not answering: the element is
            // kept for the next read and this one gives up without a second wait.
            if (result != AccessibilityResult::invalidElement && processExists(app.pid)) return std::nullopt;
            app.element.reset();
        }
        return std::nullopt;
    }

    // The resting frame goes with the list it was measured on; a later settled, inactive read has
    // to record it anew.
    void forgetTileList() {
        m_tileList.reset();
        m_restingTileFrame.reset();
    }

    // Finds the tile list once, as the Dock's child with the list role, and keeps it for later
    // reads. Gives nothing when the list, its position or its size can't be read.
    std::optional<QRectF> tileListFrame() {
        if (!m_tileList) {
            const std::optional<QList<AccessibilityElement>> children = childrenOf(m_dock);
            if (!children) return std::nullopt;
            for (const AccessibilityElement& child : *children) {
                AccessibilityValue role;
                if (ax().copyAttribute(child, QStringLiteral("AXRole"), &role) != AccessibilityResult::success)
                    continue;
                if (const QString* text = std::get_if<QString>(&role); text && *text == QLatin1String("AXList")) {
                    m_tileList = child;
                    // Kept apart from m_dock.pid, which childrenOf() may move on to a new process
                    // while the cached list still belongs to the old one.
                    m_tileListPid = m_dock.pid;
                    break;
                }
            }
            if (!m_tileList) return std::nullopt;
        }
        AccessibilityValue position;
        const AccessibilityResult positionResult =
            ax().copyAttribute(*m_tileList, QStringLiteral("AXPosition"), &position);
        if (positionResult == AccessibilityResult::invalidElement) {
            forgetTileList();
            return std::nullopt;
        }
        if (positionResult == AccessibilityResult::success) {
            AccessibilityValue size;
            if (ax().copyAttribute(*m_tileList, QStringLiteral("AXSize"), &size) == AccessibilityResult::success) {
                const QPointF* origin = std::get_if<QPointF>(&position);
                const QSizeF* extent = std::get_if<QSizeF>(&size);
                if (origin && extent) {
                    const QRectF frame(*origin, *extent);
                    // A list without width or height gives no usable place, so it must not become
                    // the resting frame.
                    if (frame.isEmpty()) return std::nullopt;
                    return frame;
                }
            }
        }
        // After a failed read the list is kept as long as its process lives, since the next read
        // may succeed.
        if (!processExists(m_tileListPid)) forgetTileList();
        return std::nullopt;
    }

    platform::Platform& m_platform;
    AppElement m_dock;
    std::optional<AppElement> m_windowManager;
    std::optional<AccessibilityElement> m_tileList;
    pid_t m_tileListPid = 0;
    std::optional<QRectF> m_restingTileFrame;
};

NativeDockExposeProbe::NativeDockExposeProbe(platform::Platform& platform, bool readWindowManager) {
    // Without a system Dock there is nothing to read: Mission Control never shows.
    if (!platform.systemDock().isAvailable()) return;
    m_reader = std::make_shared<Reader>(platform, readWindowManager);
    m_queue = std::make_unique<platform::SerialQueue>(QStringLiteral("NativeDockExposeProbe"), platform.scheduler());
}

NativeDockExposeProbe::~NativeDockExposeProbe() {
    // Finishes the read that runs; its result finds the probe gone.
    m_queue.reset();
}

void NativeDockExposeProbe::read(bool dockSettled, Completion completion) {
    m_queued.push_back(std::move(completion));
    // Requests that share a read count as settled only if all of them are: true and then false
    // gives false, so one unsettled caller keeps the resting frame from being recorded.
    m_queuedDockSettled = m_queuedDockSettled && dockSettled;
    startNextRead();
}

void NativeDockExposeProbe::startNextRead() {
    // One read at a time: a non-empty m_inFlight marks the running one, and deliver() calls back
    // here for those that waited.
    if (!m_inFlight.empty() || m_queued.empty()) return;
    m_inFlight = std::move(m_queued);
    m_queued.clear();
    const bool settled = m_queuedDockSettled;
    // True is the neutral start for the next group, as each request can only turn it to false.
    m_queuedDockSettled = true;
    std::weak_ptr<bool> alive = m_alive;
    // Without a reader there is no queue either. The answer still goes through the event loop, so
    // completions never run inside read().
    if (!m_reader) {
        QMetaObject::invokeMethod(
            this, [this] { deliver(Reading::inactive, false); }, Qt::QueuedConnection);
        return;
    }
    // The job holds its own share of the reader and a weak token for the probe, which it touches
    // only after the token was checked on the main thread.
    std::shared_ptr<Reader> reader = m_reader;
    m_queue->async([this, reader, settled, alive] {
        const auto [reading, revealed] = reader->read(settled);
        // The probe may be gone by the time the result arrives: it is dropped then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, reading = reading, revealed = revealed] {
                if (alive.lock()) deliver(reading, revealed);
            },
            Qt::QueuedConnection);
    });
}

void NativeDockExposeProbe::deliver(Reading reading, bool mayBeRevealed) {
    // Emptied before the completions run, so that one which calls read() again starts a new read
    // instead of adding to the list being walked.
    std::vector<Completion> taken = std::move(m_inFlight);
    m_inFlight.clear();
    m_mayBeRevealed = mayBeRevealed;
    for (Completion& completion : taken)
        if (completion) completion(reading);
    startNextRead();
}

// Both functions hold a plain pointer to this probe, so it must outlive every copy of them. An
// unknown reading reaches the client as false, the same as inactive.
NativeDockMissionControlHider::ExposeProbe NativeDockExposeProbe::holdClientProbe() {
    NativeDockMissionControlHider::ExposeProbe probe;
    probe.mayBeRevealed = [this] { return m_mayBeRevealed; };
    probe.read = [this](bool dockSettled, std::function<void(bool)> completion) {
        read(dockSettled, [completion = std::move(completion)](Reading reading) {
            if (completion) completion(reading == Reading::active);
        });
    };
    return probe;
}

} // namespace quayline
