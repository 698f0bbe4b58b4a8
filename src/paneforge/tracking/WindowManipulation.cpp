/*
 * Carries out operations on other applications' windows (close, minimize, focus, hide, full
 * screen, move, resize) through Accessibility calls and reports each outcome to a callback. Work
 * is wrapped as an operation for enqueue, which starts it on a serial queue or parks it while
 * another runs; startNext takes over when one finishes. Plain writes go through runOffMain, while
 * bringing a window forward goes through runThenFocus and focusSequence, which hop between the
 * queue and the main thread. The waiting list and running flag, under one lock, keep the order,
 * since the serial queue alone would let another operation in between two hops.
 */
#include "paneforge/tracking/WindowManipulation.h"

#include "paneforge/AXUIElement.h"
#include "paneforge/tracking/WindowDiscovery.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/Platform.h"

#include <QMetaObject>

#include <cmath>

namespace paneforge {

namespace {
// The failure of an Accessibility call: only the application's silence counts.
template <class Call> std::optional<WindowOperationError> unanswered(Call call) {
    // Whatever the call returns is dropped, so "no error" means only that nothing was thrown.
    // Exceptions of other types pass through to the caller.
    try {
        call();
        return std::nullopt;
    } catch (const AccessibilityError& error) {
        return error;
    }
}
} // namespace

WindowManipulation::WindowManipulation(platform::Platform& platform)
    : m_platform(platform)
    , m_queue(QStringLiteral("com.paneforge.axManipulation"), platform.scheduler()) {}

// The flag stays up from the first enqueue until startNext finds nothing waiting, so it covers the
// gaps between hops too. The answer can be out of date as soon as the lock is released.
bool WindowManipulation::isBusy() {
    std::lock_guard lock(m_operationsLock);
    return m_running;
}

void WindowManipulation::runOffMain(Work work, Done done) {
    enqueue([work = std::move(work), done = std::move(done)](std::function<void()> finished) {
        // `done` runs before the turn is given up: an operation asked for inside it joins the
        // waiting list, and isBusy still answers true there.
        done(work());
        finished();
    });
}

void WindowManipulation::enqueue(Operation operation) {
    {
        std::lock_guard lock(m_operationsLock);
        // Check and set happen under one lock, so two threads asking at once cannot both start an
        // operation.
        if (m_running) {
            m_waiting.push_back(std::move(operation));
            return;
        }
        m_running = true;
    }
    // Posted after the lock is released. The operation receives startNext as its `finished`; until
    // it calls that, everything asked for later stays in the waiting list.
    m_queue.async([this, operation = std::move(operation)] { operation([this] { startNext(); }); });
}

void WindowManipulation::startNext() {
    Operation next;
    {
        std::lock_guard lock(m_operationsLock);
        // The running flag drops only here, when nothing waits. With A running and B, C waiting,
        // the end of A takes B and leaves the flag up, so a D asked for at that moment lands
        // behind C instead of overtaking it.
        if (m_waiting.empty()) {
            m_running = false;
            return;
        }
        next = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    // Going through the queue instead of calling the operation here keeps a long backlog from
    // nesting one operation inside the end of another.
    m_queue.async([this, next = std::move(next)] { next([this] { startNext(); }); });
}

void WindowManipulation::onMain(std::function<void()> work) {
    // A queued connection posts the work and returns at once, even when called on the main thread,
    // so the queue is not blocked meanwhile.
    QMetaObject::invokeMethod(
        &m_platform.workspace(),
        [alive = std::weak_ptr<int>(m_alive), work = std::move(work)] {
            // Destruction happens on this same thread, so the object cannot go between this check
            // and the end of the work. Work dropped here takes its later steps with it, including
            // `done`.
            if (alive.lock()) work();
        },
        Qt::QueuedConnection);
}

void WindowManipulation::runThenFocus(Work work, const CapturedWindow& window, Done done, StillWanted stillWanted,
                                      Work undo) {
    enqueue([this, work = std::move(work), window, done = std::move(done), stillWanted = std::move(stillWanted),
             undo = std::move(undo)](std::function<void()> finished) {
        // Joins the answer to the release of the turn. Each way out of the operation must go
        // through this: one that skipped it would leave the running flag up and all later
        // operations waiting.
        Done finish = [done, finished](std::optional<WindowOperationError> error) {
            done(std::move(error));
            finished();
        };
        // Nothing has been changed yet at this point, so there is nothing to undo.
        if (stillWanted && !stillWanted()) return finish(withdrawal());
        // An empty `work` counts as success. A failed one ends the operation without the focus
        // sequence and without `undo`.
        if (auto failed = work ? work() : std::nullopt) return finish(std::move(failed));
        // Withdrawn once the work has run: a hide or minimize may have come just before it, so it is taken back.
        focusSequence(
            window,
            [undo, finish](std::optional<WindowOperationError> error) {
                // Only a withdrawal takes the work back; after any other failure, such as a raise
                // that got no answer, its effect stays. The sequence answers on the queue, so the
                // Accessibility calls of `undo` run there too. Their own failure is not reported:
                // the caller still gets the withdrawal.
                if (undo && isWithdrawal(error)) undo();
                finish(std::move(error));
            },
            stillWanted);
    });
}

void WindowManipulation::focusSequence(const CapturedWindow& window, Done done, StillWanted stillWanted) {
    // Each step hands over to the next without waiting for the other thread, so a main thread that
    // waits for the queue never holds the sequence up. A hide or minimize given meanwhile ends it where it is.
    const auto withdrawn = [stillWanted] { return stillWanted && !stillWanted(); };
    const auto stop = [done] { done(withdrawal()); };
    onMain([this, window, done, withdrawn, stop] {
        // Sent back to the queue because `done` is expected there and may run `undo`.
        if (withdrawn()) return m_queue.async(stop);
        platform::Workspace& workspace = m_platform.workspace();
        // Unhiding comes before the raise. An application no longer running is passed over here,
        // and the raise that follows decides the outcome.
        if (const auto app = workspace.runningApplication(window.ownerPID); app && app->isHidden)
            workspace.unhide(window.ownerPID);
        m_queue.async([this, window, done, withdrawn, stop] {
            if (withdrawn()) return stop();
            // A window that could not be raised ends the sequence before activation, so its
            // application is not brought forward without it.
            if (auto failed = raiseElement(window)) return done(std::move(failed));
            onMain([this, window, done, withdrawn, stop] {
                if (withdrawn()) return m_queue.async(stop);
                // Success is reported once activation has been requested; the sequence does not
                // wait to see the application in front.
                m_platform.workspace().activate(window.ownerPID);
                m_queue.async([done] { done(std::nullopt); });
            });
        });
    });
}

// Runs directly on the calling thread and returns its result, unlike the operations that take a
// `done`. The calls in this file come from work already on the queue.
std::optional<WindowOperationError> WindowManipulation::minimizeElement(const platform::AccessibilityElement& element,
                                                                        bool minimized) {
    const AXUIElement window(m_platform.accessibility(), element);
    // The attribute is written only when no button could be read. If the button is there but the
    // press goes unanswered, that error is returned and the attribute is not tried.
    if (minimized)
        if (const auto button = absentWhenUnanswered([&] { return window.minimizeButton(); }))
            return unanswered([&] { button->performAction(QStringLiteral("AXPress")); });
    return unanswered([&] { window.setAttribute(QStringLiteral("AXMinimized"), minimized); });
}

std::optional<WindowOperationError>
WindowManipulation::setHiddenAttribute(const platform::AccessibilityElement& application, bool hidden) {
    // The element must be the application's, not a window's: hiding applies to the whole
    // application.
    const AXUIElement app(m_platform.accessibility(), application);
    return unanswered([&] { app.setAttribute(QStringLiteral("AXHidden"), hidden); });
}

void WindowManipulation::close(const CapturedWindow& window, Done done) {
    runOffMain(
        [this, window]() -> std::optional<WindowOperationError> {
            platform::Accessibility& ax = m_platform.accessibility();
            std::optional<AXUIElement> button;
            // The button recorded with the window saves a lookup; the window is asked for one only
            // when the record has none.
            if (window.closeButton) button = AXUIElement(ax, *window.closeButton);
            if (!button) {
                // Caught here rather than treated as absent, so the caller can tell a silent
                // application from a window that has no close button.
                try {
                    button = AXUIElement(ax, window.axElement).closeButton();
                } catch (const AccessibilityError& error) {
                    return error;
                }
            }
            if (!button) return WindowManipulationError(WindowManipulationError::Code::closeButtonNotFound);
            // Success means the press was delivered. The window may still be open, for instance
            // when the application asks about unsaved changes.
            return unanswered([&] { button->performAction(QStringLiteral("AXPress")); });
        },
        std::move(done));
}

WindowManipulation::Done WindowManipulation::touchingWhenDone(const CapturedWindow& window, Done done) {
    return [this, window, done = std::move(done)](std::optional<WindowOperationError> error) {
        // The touch comes before `done`, so the callback runs with the touch already made. It is
        // called on the queue, and the member is read without a lock, so it should be set before
        // operations start.
        if (!error && m_touch) m_touch(window.id, window.ownerPID);
        done(std::move(error));
    };
}

void WindowManipulation::restore(const CapturedWindow& window, Done done, StillWanted stillWanted) {
    // Decided from the captured record, not the live window. This return and the next call `done`
    // at once on the caller's thread, without waiting for a turn; here there is no focus and no
    // touch either.
    if (!window.isMinimized) return done(std::nullopt);
    if (!m_platform.workspace().runningApplication(window.ownerPID))
        return done(WindowManipulationError(WindowManipulationError::Code::applicationNotFound));
    // Un-minimize by the attribute: pressing the minimize button would minimize again.
    runThenFocus([this, window] { return minimizeElement(window.axElement, false); }, window,
                 touchingWhenDone(window, std::move(done)), std::move(stillWanted),
                 [this, window] { return minimizeElement(window.axElement, true); });
}

std::optional<WindowOperationError> WindowManipulation::raiseElement(const CapturedWindow& window) {
    // The steps stop at the first silence: an unanswered un-minimize skips the raise, and an
    // unanswered raise skips making the window main.
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    // A failed read skips the un-minimizing; the raise below still brings the window up.
    if (absentWhenUnanswered([&] { return element.isMinimized(); }).value_or(false))
        if (auto failed = unanswered([&] { element.setAttribute(QStringLiteral("AXMinimized"), false); }))
            return failed;
    return unanswered([&] {
        element.performAction(QStringLiteral("AXRaise"));
        element.setAttribute(QStringLiteral("AXMain"), true);
    });
}

void WindowManipulation::focus(const CapturedWindow& window, Done done, StillWanted stillWanted) {
    if (!m_platform.workspace().runningApplication(window.ownerPID))
        return done(WindowManipulationError(WindowManipulationError::Code::applicationNotFound));
    // The empty work leaves only the focus sequence, so there is nothing to undo on withdrawal.
    runThenFocus({}, window, touchingWhenDone(window, std::move(done)), std::move(stillWanted));
}

void WindowManipulation::toggleMinimized(const CapturedWindow& window, DoneWith<bool> done) {
    // The direction is fixed now, from the record, not when the turn comes. Two calls with the
    // same record of an unminimized window both minimize it, and both report true.
    const bool minimize = !window.isMinimized;
    if (!minimize && !m_platform.workspace().runningApplication(window.ownerPID))
        return done(WindowOperationError(WindowManipulationError(WindowManipulationError::Code::applicationNotFound)));
    Done finished = [minimize, done = std::move(done)](std::optional<WindowOperationError> error) {
        // The caller gets either the error or the new state: true for minimized, false for
        // restored.
        if (error) return done(*error);
        done(minimize);
    };
    // Minimizing brings nothing forward, so it takes the plain path, with no focus sequence and no
    // touch.
    if (minimize)
        return runOffMain([this, window] { return minimizeElement(window.axElement, true); }, std::move(finished));
    runThenFocus([this, window] { return minimizeElement(window.axElement, false); }, window,
                 touchingWhenDone(window, std::move(finished)));
}

void WindowManipulation::unhideApplication(const CapturedWindow& window, Done done) {
    // The attribute is written whatever the record says about the owner being hidden. The focus
    // sequence then checks the live state and unhides through the workspace if the application
    // still counts as hidden.
    runThenFocus([this, window] { return setHiddenAttribute(window.appAxElement, false); }, window,
                 touchingWhenDone(window, std::move(done)));
}

void WindowManipulation::toggleApplicationHidden(const CapturedWindow& window, DoneWith<bool> done) {
    // As with minimizing, the direction comes from the record at the time of the call, and `done`
    // receives the state asked for.
    const bool hide = !window.isOwnerHidden;
    Done finished = [hide, done = std::move(done)](std::optional<WindowOperationError> error) {
        if (error) return done(*error);
        done(hide);
    };
    auto write = [this, window, hide] { return setHiddenAttribute(window.appAxElement, hide); };
    if (hide) return runOffMain(std::move(write), std::move(finished));
    runThenFocus(std::move(write), window, touchingWhenDone(window, std::move(finished)));
}

std::optional<WindowOperationError> WindowManipulation::setFullScreen(const CapturedWindow& window, bool fullScreen) {
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    // An unreadable state counts as "not full screen"; it never stops the change.
    const bool isOn = absentWhenUnanswered([&] { return element.isFullScreen(); }).value_or(false);
    const auto zoom = absentWhenUnanswered([&] { return element.zoomButton(); });
    // A press toggles, so it is used only when the state read differs from the one wanted. Leaving
    // full screen with an unreadable state compares false with false and writes the attribute; a
    // press could have entered full screen instead.
    if (zoom && isOn != fullScreen) return unanswered([&] { zoom->performAction(QStringLiteral("AXPress")); });
    return unanswered([&] { element.setAttribute(QStringLiteral("AXFullScreen"), fullScreen); });
}

std::optional<WindowOperationError> WindowManipulation::toggleFullScreenState(const CapturedWindow& window) {
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    // The press toggles by itself, so the state needs reading only when there is no button.
    if (const auto zoom = absentWhenUnanswered([&] { return element.zoomButton(); }))
        return unanswered([&] { zoom->performAction(QStringLiteral("AXPress")); });
    // The live state, not the record's; true when it cannot be read.
    const std::optional<bool> isOn = absentWhenUnanswered([&] { return element.isFullScreen(); });
    return unanswered([&] { element.setAttribute(QStringLiteral("AXFullScreen"), isOn ? !*isOn : true); });
}

void WindowManipulation::enterFullScreen(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return setFullScreen(window, true); }, std::move(done));
}

void WindowManipulation::exitFullScreen(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return setFullScreen(window, false); }, std::move(done));
}

void WindowManipulation::toggleFullScreen(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return toggleFullScreenState(window); }, std::move(done));
}

void WindowManipulation::setPosition(const CapturedWindow& window, QPointF origin, Done done) {
    // NaN and infinity are refused on the caller's thread, before taking a turn, so this `done`
    // can come ahead of those of earlier operations.
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return done(WindowManipulationError(WindowManipulationError::Code::invalidValue));
    runOffMain(
        [this, window, origin] {
            const AXUIElement element(m_platform.accessibility(), window.axElement);
            return unanswered([&] { element.setAttribute(QStringLiteral("AXPosition"), origin); });
        },
        std::move(done));
}

void WindowManipulation::setSize(const CapturedWindow& window, QSizeF size, Done done) {
    // Only finiteness is checked; a zero or negative size is passed on to the application.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()))
        return done(WindowManipulationError(WindowManipulationError::Code::invalidValue));
    runOffMain(
        [this, window, size] {
            const AXUIElement element(m_platform.accessibility(), window.axElement);
            return unanswered([&] { element.setAttribute(QStringLiteral("AXSize"), size); });
        },
        std::move(done));
}

void WindowManipulation::setAccessibilityFrame(const CapturedWindow& window, QRectF frame, Done done) {
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()))
        return done(WindowManipulationError(WindowManipulationError::Code::invalidValue));
    runOffMain(
        [this, window, frame] {
            const AXUIElement element(m_platform.accessibility(), window.axElement);
            // When the application does not answer the position, the size is not tried.
            return unanswered([&] {
                // In window-server coordinates y grows downwards, so the rectangle's top-left is
                // the window's origin and needs no flip.
                element.setAttribute(QStringLiteral("AXPosition"), frame.topLeft());
                element.setAttribute(QStringLiteral("AXSize"), frame.size());
            });
        },
        std::move(done));
}

std::optional<platform::DisplayInfo> WindowManipulation::screenContaining(const QList<platform::DisplayInfo>& screens,
                                                                          const QRectF& rect) {
    if (screens.isEmpty()) return std::nullopt;
    const auto area = [&rect](const platform::DisplayInfo& screen) {
        const QRectF overlap = screen.frame.intersected(rect);
        // Rectangles that do not meet give an empty overlap and so an area of 0.
        return std::max(0.0, overlap.width()) * std::max(0.0, overlap.height());
    };
    const platform::DisplayInfo* best = &screens.first();
    // The strict comparison keeps the earlier screen on a tie. For a rect from x = 900 to 1200
    // across screens 0–1000 and 1000–2000, the overlaps are 100 and 200 wide, so the second wins.
    for (const platform::DisplayInfo& screen : screens)
        if (area(screen) > area(*best)) best = &screen;
    // The first screen stays the best even with no overlap, and this turns that case into none. A
    // rect of zero width or height meets nothing either.
    if (!best->frame.intersects(rect)) return std::nullopt;
    return *best;
}

std::optional<platform::DisplayInfo> WindowManipulation::screenForWindow(const CapturedWindow& window) const {
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    const auto position = absentWhenUnanswered([&] { return element.position(); });
    const auto size = absentWhenUnanswered([&] { return element.size(); });
    const platform::Displays& displays = m_platform.displays();
    // Both values are needed to place the window; without them there is no fallback to the main
    // display here, only for a window lying off all screens.
    if (!position || !size) return std::nullopt;
    const double height = ScreenCoordinates::primaryScreenHeight(displays);
    // Flips to bottom-left origin. With a primary height of 1000, a window at y = 100 and 300 high
    // gets 1000 - 100 - 300 = 600.
    const QRectF flipped(position->x(), height - position->y() - size->height(), size->width(), size->height());
    if (auto screen = screenContaining(displays.displays(), flipped)) return screen;
    return displays.mainDisplay();
}

std::optional<WindowOperationError>
WindowManipulation::applyFrame(const CapturedWindow& window, const platform::DisplayInfo& screen, const QRectF& frame) {
    const platform::Displays& displays = m_platform.displays();
    // The given screen matters only when no displays are listed. Its bottom() is y plus height,
    // which is the upper edge when y grows upwards.
    const double height =
        displays.displays().isEmpty() ? screen.frame.bottom() : ScreenCoordinates::primaryScreenHeight(displays);
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()))
        return WindowManipulationError(WindowManipulationError::Code::invalidValue);
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    return unanswered([&] {
        // The reverse flip: a frame at y = 600 and 300 high, with height 1000, goes to 1000 - 900
        // = 100. An unanswered position leaves the size unwritten.
        element.setAttribute(QStringLiteral("AXPosition"), QPointF(frame.x(), height - (frame.y() + frame.height())));
        element.setAttribute(QStringLiteral("AXSize"), frame.size());
    });
}

void WindowManipulation::setFrame(const CapturedWindow& window, QRectF frame, Done done) {
    runOffMain(
        [this, window, frame]() -> std::optional<WindowOperationError> {
            auto screen = screenContaining(m_platform.displays().displays(), frame);
            if (!screen) screen = screenForWindow(window);
            // Reached when the window's position or size could not be read, as screenForWindow
            // otherwise tries the main display itself.
            if (!screen) screen = m_platform.displays().mainDisplay();
            if (!screen) return WindowManipulationError(WindowManipulationError::Code::screenNotFound);
            return applyFrame(window, *screen, frame);
        },
        std::move(done));
}

void WindowManipulation::fill(const CapturedWindow& window, WindowFillArea area,
                              std::optional<platform::DisplayInfo> screen, Done done) {
    runOffMain(
        [this, window, area, screen]() mutable -> std::optional<WindowOperationError> {
            // A screen given by the caller is used as it is, and the window is not asked where it
            // lies.
            if (!screen) screen = screenForWindow(window);
            if (!screen) return WindowManipulationError(WindowManipulationError::Code::screenNotFound);
            // The visible frame is bottom-left based, as applyFrame expects. For one at (0, 50),
            // 1600 by 900, the top half is (0, 500), 1600 by 450; with a primary height of 1000
            // its position is written as y = 1000 - 950 = 50.
            return applyFrame(window, *screen, fillFrame(area, screen->visibleFrame));
        },
        std::move(done));
}

} // namespace paneforge
