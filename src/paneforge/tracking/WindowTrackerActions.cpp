/*
 * Carries out actions on windows and applications, then brings the stored records in line with the
 * outcome. A typical action returns early for a skipped pid, hands the work to m_manipulation, and
 * in its completion changes the repository only if the tracker still lives and no error came back.
 * The outcome then goes on to the caller's `done`. Stored changes are published as the report of a
 * repository update or as a single event. Preview captures run on discovery queues and the
 * minimized-state check on m_axQueue, so neither waits on the calling thread.
 */
#include "paneforge/tracking/WindowTracker.h"

#include "paneforge/Logger.h"
#include "platform/Platform.h"

namespace paneforge {

// The setter edits the record inside the repository's update, and the report of that update is
// what gets published. An id that is not in the pid's set leaves everything as it was.
void WindowTracker::updateStoredWindow(std::uint32_t id, std::int32_t pid,
                                       const std::function<void(CapturedWindow&)>& setter) {
    publishChanges(m_repository.update(pid, [&](WindowSet& set) {
        for (CapturedWindow& window : set)
            if (window.id == id) {
                setter(window);
                // Leaves only the lambda: publishChanges still receives the report.
                return;
            }
    }));
}

// Changes the stored flag without asking the application, so call it once the state is known.
void WindowTracker::markMinimized(std::uint32_t id, std::int32_t pid) {
    updateStoredWindow(id, pid, [](CapturedWindow& w) { w.isMinimized = true; });
}

void WindowTracker::markRestored(std::uint32_t id, std::int32_t pid) {
    updateStoredWindow(id, pid, [](CapturedWindow& w) { w.isMinimized = false; });
}

// Hiding applies to a whole application, so the flag is written to every stored window of the pid.
void WindowTracker::setOwnerHidden(std::int32_t pid, bool hidden) {
    publishChanges(m_repository.update(pid, [hidden](WindowSet& set) {
        for (CapturedWindow& window : set)
            window.isOwnerHidden = hidden;
    }));
}

// Nothing is sent when touchWindow returns no window.
void WindowTracker::touchAndPublish(std::uint32_t id, std::int32_t pid) {
    if (const auto touched = m_repository.touchWindow(pid, id)) send(WindowEvent::changed(*touched));
}

// Compares the stored flags with what the application answers and writes only if at least one
// differs. `done` receives an empty list for a skipped pid or one without windows, the unchanged
// snapshot when nothing differs, and otherwise a fresh read.
void WindowTracker::reconcileMinimizedState(std::int32_t pid, WindowsDone done) {
    if (isSkipped(pid)) return done({});
    const QList<CapturedWindow> stored = m_repository.windows(pid);
    if (stored.isEmpty()) return done({});
    // `alive` is captured by value, so the shared flag outlives the tracker and can be read before
    // `this` is used.
    m_axQueue.async([this, alive = m_alive, pid, stored, done] {
        if (!*alive) return done({});
        QHash<std::uint32_t, bool> states;
        for (const CapturedWindow& window : stored) {
            try {
                // The try block covers one window at a time, so an element that fails does not
                // cost the others their answer.
                const AXUIElement element(m_platform.accessibility(), window.axElement);
                // An answer without a value counts as not minimized, whereas a thrown error leaves
                // the window out of `states` altogether.
                states.insert(window.id, element.isMinimized().value_or(false));
            } catch (const AccessibilityError&) {
                // The application did not answer: the window keeps its stored state.
            }
        }
        // Say A and C are stored as minimized and B is not; A and B answer false and C throws.
        // Only A differs, so `corrected` is 1, and the update below sets A to false while C stays
        // minimized.
        int corrected = 0;
        for (const CapturedWindow& window : stored)
            if (auto it = states.constFind(window.id); it != states.cend() && *it != window.isMinimized) ++corrected;
        if (corrected == 0) return done(stored);
        // The answers are applied by id to the current set instead of writing `stored` back, so
        // windows added since the snapshot are kept.
        publishChanges(m_repository.update(pid, [&](WindowSet& set) {
            for (CapturedWindow& window : set)
                if (auto it = states.constFind(window.id); it != states.cend()) window.isMinimized = *it;
        }));
        Logger::debug(QStringLiteral("Reconciled minimized state"),
                      QStringLiteral("pid=%1, corrected=%2").arg(pid).arg(corrected));
        done(m_repository.windows(pid));
    });
}

// A skipped pid gets nullopt, the same value as success, without the window being touched; the
// other actions here that report an optional error do likewise.
void WindowTracker::close(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.close(window, [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
        if (*alive && !error) {
            // The window is suppressed before its disappearance is announced, so a receiver that
            // looks at the repository in response finds that already done. A later windowCreated
            // event for the pid clears its suppressions.
            m_repository.suppressWindow(window.id, window.ownerPID);
            send(WindowEvent::disappeared(window.id));
        }
        // Called even if the tracker is gone or the action failed; only the bookkeeping above is
        // conditional.
        done(std::move(error));
    });
}

// Decides from the stored record and falls back to the caller's copy when the window is no longer
// stored.
void WindowTracker::minimize(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    // Read in its turn: a restore asked before it may have brought the window back since the caller read it.
    const auto stillMinimized = [this, window] { return m_repository.window(window.id).value_or(window).isMinimized; };
    // The shortcut needs an idle m_manipulation: with work still in progress, the stored state may
    // be about to change, so the decision is left to the check inside the queued work.
    if (stillMinimized() && !m_manipulation.isBusy()) {
        markMinimized(window.id, window.ownerPID);
        return done(std::nullopt);
    }
    m_manipulation.runOffMain(
        [this, window, stillMinimized]() -> std::optional<WindowOperationError> {
            // Returning nullopt counts as success, so the completion below still marks the window
            // minimized.
            if (stillMinimized()) return std::nullopt;
            return m_manipulation.minimizeElement(window.axElement, true);
        },
        [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
            if (*alive && !error) markMinimized(window.id, window.ownerPID);
            done(std::move(error));
        });
}

// Goes by the caller's copy: if that says the window is not minimized, `done` is called at once
// and `stillWanted` is never consulted.
void WindowTracker::restore(const CapturedWindow& window, ActionDone done,
                            WindowManipulation::StillWanted stillWanted) {
    if (isSkipped(window.ownerPID) || !window.isMinimized) return done(std::nullopt);
    m_manipulation.restore(
        window,
        [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
            if (*alive && !error) {
                markRestored(window.id, window.ownerPID);
                // The owner's other windows become visible along with the restored one, so the
                // flag is cleared for the whole pid.
                setOwnerHidden(window.ownerPID, false);
            }
            done(std::move(error));
        },
        std::move(stillWanted));
}

// The result carries the new minimized state. A skipped pid returns the state from the caller's
// copy, meaning nothing was toggled.
void WindowTracker::toggleMinimized(const CapturedWindow& window, WindowManipulation::DoneWith<bool> done) {
    if (isSkipped(window.ownerPID)) return done(window.isMinimized);
    m_manipulation.toggleMinimized(
        window, [this, alive = m_alive, window, done](platform::Result<bool, WindowOperationError> result) {
            if (*alive && result) {
                const bool minimized = result.value();
                updateStoredWindow(window.id, window.ownerPID,
                                   [minimized](CapturedWindow& w) { w.isMinimized = minimized; });
                // Only a toggle that restored the window clears the hidden flag; minimizing says
                // nothing about the owner being hidden.
                if (!minimized) setOwnerHidden(window.ownerPID, false);
            }
            done(std::move(result));
        });
}

void WindowTracker::focus(const CapturedWindow& window, ActionDone done, WindowManipulation::StillWanted stillWanted) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.focus(
        window,
        [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
            if (*alive && !error) {
                // A focused window can be neither minimized nor hidden, so both flags are cleared
                // whatever they were before.
                markRestored(window.id, window.ownerPID);
                setOwnerHidden(window.ownerPID, false);
            }
            done(std::move(error));
        },
        std::move(stillWanted));
}

void WindowTracker::hideApplication(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    // If the caller's copy already says hidden, the application is not asked; the flag is still
    // written so that all stored windows of the pid agree.
    if (window.isOwnerHidden) {
        setOwnerHidden(window.ownerPID, true);
        return done(std::nullopt);
    }
    m_manipulation.runOffMain([this, window] { return m_manipulation.setHiddenAttribute(window.appAxElement, true); },
                              [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
                                  if (*alive && !error) setOwnerHidden(window.ownerPID, true);
                                  done(std::move(error));
                              });
}

// Has no shortcut for an application that already looks visible: the request is made every time.
void WindowTracker::unhideApplication(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.unhideApplication(window,
                                     [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
                                         if (*alive && !error) setOwnerHidden(window.ownerPID, false);
                                         done(std::move(error));
                                     });
}

void WindowTracker::toggleApplicationHidden(const CapturedWindow& window, WindowManipulation::DoneWith<bool> done) {
    if (isSkipped(window.ownerPID)) return done(window.isOwnerHidden);
    m_manipulation.toggleApplicationHidden(
        window, [this, alive = m_alive, window, done](platform::Result<bool, WindowOperationError> result) {
            // The result's value is the new hidden state, so it is stored as it comes.
            if (*alive && result) setOwnerHidden(window.ownerPID, result.value());
            done(std::move(result));
        });
}

// The stored flag changes only after the action succeeded, so a refused request leaves the record
// as it was.
void WindowTracker::enterFullScreen(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.enterFullScreen(
        window, [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
            if (*alive && !error)
                updateStoredWindow(window.id, window.ownerPID, [](CapturedWindow& w) { w.isFullscreen = true; });
            done(std::move(error));
        });
}

void WindowTracker::exitFullScreen(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.exitFullScreen(
        window, [this, alive = m_alive, window, done](std::optional<WindowOperationError> error) {
            if (*alive && !error)
                updateStoredWindow(window.id, window.ownerPID, [](CapturedWindow& w) { w.isFullscreen = false; });
            done(std::move(error));
        });
}

void WindowTracker::toggleFullScreen(const CapturedWindow& window, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    // The completion brings only an error and no new state, so the expected one is worked out
    // beforehand. A copy with isFullscreen false gives target true, and true is stored on success.
    const bool target = !window.isFullscreen;
    m_manipulation.toggleFullScreen(window, [this, alive = m_alive, window, target,
                                             done](std::optional<WindowOperationError> error) {
        if (*alive && !error)
            updateStoredWindow(window.id, window.ownerPID, [target](CapturedWindow& w) { w.isFullscreen = target; });
        done(std::move(error));
    });
}

// `done` is handed straight on, here and in the placement methods below, because the tracker has
// nothing to update afterwards.
void WindowTracker::setPosition(const CapturedWindow& window, QPointF origin, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.setPosition(window, origin, std::move(done));
}

void WindowTracker::setSize(const CapturedWindow& window, QSizeF size, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.setSize(window, size, std::move(done));
}

void WindowTracker::setAccessibilityFrame(const CapturedWindow& window, QRectF frame, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.setAccessibilityFrame(window, frame, std::move(done));
}

void WindowTracker::setFrame(const CapturedWindow& window, QRectF frame, ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.setFrame(window, frame, std::move(done));
}

void WindowTracker::fill(const CapturedWindow& window, WindowFillArea area, std::optional<platform::DisplayInfo> screen,
                         ActionDone done) {
    if (isSkipped(window.ownerPID)) return done(std::nullopt);
    m_manipulation.fill(window, area, std::move(screen), std::move(done));
}

void WindowTracker::capturePreviews(std::int32_t pid, WindowsDone done) {
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing.
    if (!done) done = [](QList<CapturedWindow>) {};
    // Captures block: on the application's own discovery queue.
    m_discovery.queue(pid)->async([this, alive = m_alive, pid, done] {
        if (!*alive) return done({});
        const QList<CapturedWindow> stored = m_repository.windows(pid);
        // With windows 11, 12 and 13 stored and 12 in this set, only 11 and 13 are captured.
        const QSet<std::uint32_t> fresh = m_repository.freshPreviewWindowIDs(pid);
        for (const CapturedWindow& window : stored) {
            if (!*alive) break;
            if (fresh.contains(window.id)) continue;
            const auto image = m_discovery.screenshotService().captureWindow(window.id);
            if (!image) continue; // the window keeps its previous preview
            // Stored before the event goes out, so a receiver that reads the repository finds the
            // new picture.
            m_repository.setPreview(image.value(), window.id);
            send(WindowEvent::preview(window.id, image.value()));
        }
        done(m_repository.windows(pid));
    });
}

// An unknown id uses the queue of pid 0, and the capture is still tried. Unlike capturePreviews,
// this does not look for a fresh preview first, so each call takes a new picture.
void WindowTracker::capturePreview(std::uint32_t id, std::function<void(std::optional<QImage>)> done) {
    const auto stored = m_repository.window(id);
    const std::int32_t pid = stored ? stored->ownerPID : 0;
    m_discovery.queue(pid)->async([this, alive = m_alive, id, done] {
        if (!*alive) return done(std::nullopt);
        const auto image = m_discovery.screenshotService().captureWindow(id);
        if (!image) return done(std::nullopt);
        m_repository.setPreview(image.value(), id);
        send(WindowEvent::preview(id, image.value()));
        done(image.value());
    });
}

// The list from tracking is ignored because capturePreviews reads the repository itself, which
// tracking has updated by then.
void WindowTracker::trackAndCapture(const platform::RunningApp& app, WindowsDone done) {
    trackApplication(app, [this, alive = m_alive, pid = app.pid, done](QList<CapturedWindow>) {
        if (!*alive) return done({});
        capturePreviews(pid, done);
    });
}

} // namespace paneforge
