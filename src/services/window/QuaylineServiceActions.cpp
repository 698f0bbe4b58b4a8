/*
 * Carries out the actions offered on window previews and the related operations on windows and
 * applications. Entry points that take a window ID look the window up through the facade, which
 * answers by callback, and then act on the captured window. All focusing runs through
 * focusSequence, which brings back a window without a space, focuses it and then centres the
 * pointer. Callbacks handed to the facade hold a QPointer to the service and stop when it is gone.
 * Errors from the general actions are logged, while moveWindow carries on past them.
 */
#include "services/window/QuaylineService.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/ActiveWindowHider.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QKeyCombination>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace quayline {

using paneforge::CapturedWindow;
using paneforge::WindowOperationError;

namespace {

// Relies on the order of the enumeration: everything declared from maximize through
// fillBottomRightQuarter counts as a fill. An action inserted between the two becomes a fill as
// well, and fillArea gives it the full area unless it gets its own case.
bool isFillAction(PreviewAction action) {
    return action >= PreviewAction::maximize && action <= PreviewAction::fillBottomRightQuarter;
}

paneforge::WindowFillArea fillArea(PreviewAction action) {
    switch (action) {
    case PreviewAction::fillLeftHalf:
        return paneforge::WindowFillArea::leftHalf;
    case PreviewAction::fillRightHalf:
        return paneforge::WindowFillArea::rightHalf;
    case PreviewAction::fillTopHalf:
        return paneforge::WindowFillArea::topHalf;
    case PreviewAction::fillBottomHalf:
        return paneforge::WindowFillArea::bottomHalf;
    case PreviewAction::fillTopLeftQuarter:
        return paneforge::WindowFillArea::topLeftQuarter;
    case PreviewAction::fillTopRightQuarter:
        return paneforge::WindowFillArea::topRightQuarter;
    case PreviewAction::fillBottomLeftQuarter:
        return paneforge::WindowFillArea::bottomLeftQuarter;
    case PreviewAction::fillBottomRightQuarter:
        return paneforge::WindowFillArea::bottomRightQuarter;
    // This is how maximize is handled: it has no case above and so fills the whole area.
    default:
        return paneforge::WindowFillArea::full;
    }
}

// How long the window manager may take to bring the application forward before the key is dropped.
constexpr std::chrono::seconds frontmostTimeout(2);
// The desktop's New shortcut, for applications whose entry has no new-window action.
constexpr QKeyCombination newWindowKey(Qt::ControlModifier, Qt::Key_N);

// The application is brought forward, then asked for a window through its entry's "new-window"
// action where it has one; else it gets the New key, but only once it is frontmost: a synthesized
// key goes wherever the focus is.
void openNewWindow(platform::Platform& platform, QObject* guard, const platform::RunningApp& app) {
    platform::Workspace& workspace = platform.workspace();
    const pid_t pid = app.pid;
    // Activation comes first so that both ways of asking, the desktop action and the key, find the
    // application already on its way to the front.
    workspace.activate(pid);
    if (workspace.launchDesktopAction(app, QStringLiteral("new-window"))) return;
    // Checked before waiting, because an application that is already frontmost may cause no change
    // signal and the wait would then run into its timeout.
    const auto front = workspace.frontmostApplication();
    if (front && front->pid == pid) {
        platform.input().postKey(pid, newWindowKey);
        return;
    }
    // Shared by the signal handler and the timeout, both of which outlive this call. Whichever
    // runs first sets `finished` and takes down the other, so the key is posted at most once.
    struct Wait {
        QMetaObject::Connection connection;
        platform::Scheduler::Token timeout = 0;
        bool finished = false;
    };
    auto wait = std::make_shared<Wait>();
    platform::Platform* p = &platform;
    // With the guard as context, the connection ends when the guard is destroyed and no key is
    // sent after that. The timeout needs no such guard, as it touches nothing but the shared
    // state.
    wait->connection = QObject::connect(&workspace, &platform::Workspace::frontmostApplicationChanged, guard,
                                        [p, wait, pid](const platform::RunningApp& now) {
                                            // Another application coming forward does not end the
                                            // wait; only the process that was activated does.
                                            if (wait->finished || now.pid != pid) return;
                                            wait->finished = true;
                                            QObject::disconnect(wait->connection);
                                            p->scheduler().cancel(wait->timeout);
                                            p->input().postKey(pid, newWindowKey);
                                        });
    wait->timeout = platform.scheduler().scheduleAfter(frontmostTimeout, [wait] {
        if (wait->finished) return;
        wait->finished = true;
        QObject::disconnect(wait->connection);
    });
}

} // namespace

void QuaylineService::logPreviewActionFailure(PreviewAction action, std::uint32_t windowID,
                                              const QString& error) const {
    DebugLogger::log(QStringLiteral("PreviewAction failed"),
                     QStringLiteral("action=") + OptionEnumeration<PreviewAction>::rawValue(action) +
                         QStringLiteral(" windowId=") + QString::number(windowID) + QStringLiteral(" error=") + error);
}

void QuaylineService::openNewWindow(const platform::RunningApp& app) {
    // The namespace qualifier is needed: inside the class the plain name finds this member
    // function, which hides the free one with three parameters.
    quayline::openNewWindow(m_platform, this, app);
}

// The completion runs for quit and forceQuit alone, right after the request is handed to the
// facade and not once the application has ended. No other action calls it, and neither does an
// early return.
void QuaylineService::performPreviewAction(PreviewAction action, qint64 windowID, std::function<void()> completion) {
    // Checked before the cast, which would otherwise wrap: 4294967296 would turn into 0 and a
    // negative ID into some large valid-looking one.
    if (windowID <= 0 || windowID > qint64(std::numeric_limits<std::uint32_t>::max())) return;
    const auto id = std::uint32_t(windowID);
    QPointer<QuaylineService> self(this);
    // Queued even when the caller is on the same thread, so the caller returns before any of this
    // runs. The service can be gone or the facade missing by then, hence the checks inside.
    QMetaObject::invokeMethod(
        this,
        [self, action, id, completion = std::move(completion)] {
            paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
            if (!facade) return;
            // Handled ahead of the common lookup because the window has to be moved first and
            // looked up afterwards, so that focusing works with its state after the move. If the
            // move throws, the error is logged and the window is not focused.
            if (action == PreviewAction::bringToCurrentSpace) {
                try {
                    facade->moveWindowToCurrentSpace(id);
                } catch (const std::exception& error) {
                    self->logPreviewActionFailure(action, id, QString::fromUtf8(error.what()));
                    return;
                }
                facade->window(id, [self](std::optional<CapturedWindow> window) {
                    if (self && window) self->focusSequence(*window, {});
                });
                return;
            }
            facade->window(id, [self, action, id, completion](std::optional<CapturedWindow> window) {
                paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
                if (!facade || !window) return;
                switch (action) {
                case PreviewAction::newWindow:
                    // The new window is asked of the application that owns the previewed one. If
                    // that application is no longer found, nothing happens.
                    if (const auto app = facade->runningApplication(*window)) self->openNewWindow(*app);
                    return;
                case PreviewAction::close:
                    facade->close(*window);
                    return;
                case PreviewAction::quit:
                case PreviewAction::forceQuit:
                    facade->quitApplication(*window, action == PreviewAction::forceQuit);
                    if (completion) completion();
                    return;
                default:
                    self->generalAction(action, *window);
                    return;
                }
            });
        },
        Qt::QueuedConnection);
}

void QuaylineService::generalAction(PreviewAction action, const CapturedWindow& window) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return;
    QPointer<QuaylineService> self(this);
    const std::uint32_t id = window.id;
    // Shared by all the operations below, which call it on success too; an empty error means there
    // is nothing to log. It keeps just the ID, so it does not depend on `window` still existing.
    const auto failed = [self, action, id](std::optional<WindowOperationError> error) {
        if (self && error) self->logPreviewActionFailure(action, id, paneforge::describe(*error));
    };
    switch (action) {
    case PreviewAction::focus:
        return focusSequence(window, failed);
    case PreviewAction::minimize:
        return facade->minimize(window, failed);
    case PreviewAction::restore:
        return facade->restore(window, failed);
    case PreviewAction::toggleMinimize:
        // The toggles answer with a result that holds the new state or an error. The state is of
        // no use here, so only the error is passed on.
        return facade->toggleMinimized(window, [failed](platform::Result<bool, WindowOperationError> result) {
            if (!result) failed(result.error());
        });
    case PreviewAction::hide:
        return facade->hideApplication(window, failed);
    case PreviewAction::unhide:
        return facade->unhideApplication(window, failed);
    case PreviewAction::toggleHidden:
        return facade->toggleApplicationHidden(window, [failed](platform::Result<bool, WindowOperationError> result) {
            if (!result) failed(result.error());
        });
    case PreviewAction::enterFullScreen:
        return facade->enterFullScreen(window, failed);
    case PreviewAction::exitFullScreen:
        return facade->exitFullScreen(window, failed);
    case PreviewAction::fullscreen:
        return facade->toggleFullScreen(window, failed);
    default:
        // Actions that are neither listed above nor a fill are dropped without a log entry.
        if (isFillAction(action)) fillWindow(window, action, failed);
        return;
    }
}

void QuaylineService::fillWindow(const CapturedWindow& window, PreviewAction area, ActionDone done) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return;
    // No screen: the facade fills on the screen the window is on now, not where it was last seen.
    facade->fill(window, fillArea(area), std::nullopt, std::move(done));
}

void QuaylineService::focusSequence(const CapturedWindow& window, ActionDone done) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return;
    // A window parked off every space comes back to the current one first.
    const platform::WindowInfo info = m_platform.windowServer().window(window.id).value_or(platform::WindowInfo{});
    // A window unknown to the window server comes through as a default WindowInfo, and the test on
    // its ID keeps it from being restored. Windows shown on all spaces are left out too, as they
    // need no space of their own.
    if (!info.isOnAllSpaces && info.id != 0 && m_platform.spaces().spacesOfWindow(window.id).isEmpty())
        ActiveWindowHider::restoreWindow(m_platform, window.id);
    QPointer<QuaylineService> self(this);
    // The window is captured by value because the reference may be gone when the facade answers.
    facade->focus(window, [self, window, done = std::move(done)](std::optional<WindowOperationError> error) {
        if (!self) return;
        // The pointer moves only after a successful focus. Centring reads the frame on another
        // thread, so `done` can run before the pointer has moved.
        if (!error) self->centerMouseInWindow(window);
        if (done) done(std::move(error));
    });
}

void QuaylineService::focusWindow(const CapturedWindow& window, ActionDone done) {
    focusSequence(window, std::move(done));
}

void QuaylineService::centerMouseInWindow(const CapturedWindow& window) {
    if (!SettingsStore::read(SettingsKeys::centerMouseInFocusedWindow())) return;
    // The live frame is read on the service's queue; the pointer moves on the main thread.
    offMain<Frame>([this, window] { return readFrame(window); },
                   [this](Frame live) {
                       // Without a live frame the pointer stays where it is; the position in the
                       // captured window may be out of date and is not used instead.
                       if (!live.frame) return;
                       const QRectF r = *live.frame;
                       // The size test alone would let NaN through, since comparisons with it are
                       // false, so all four values are checked for being finite first.
                       if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
                           !std::isfinite(r.height()) || r.width() <= 0 || r.height() <= 0)
                           return;
                       const platform::Displays& displays = m_platform.displays();
                       const auto screen = ScreenIdentity::screenForCGRect(displays, displays.displays(), r);
                       // A pointer that is already on the window's display is left alone, even
                       // when it is outside the window. If no screen is found for the frame, this
                       // test does not apply and the pointer is moved.
                       if (screen && screen->displayID == ScreenIdentity::screenUnderMouse(displays).displayID) return;
                       // The middle of the frame: at (100, 50) with a size of 800 by 600, the
                       // pointer goes to (500, 350).
                       m_platform.input().warpPointer(QPointF(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5));
                   });
}

// Applies the same ID range as performPreviewAction but starts the lookup at once instead of on a
// later turn. A window that is not found, or that fails to take focus, is passed over silently.
void QuaylineService::focusWindowByID(qint64 windowID) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade || windowID <= 0 || windowID > qint64(std::numeric_limits<std::uint32_t>::max())) return;
    QPointer<QuaylineService> self(this);
    facade->window(std::uint32_t(windowID), [self](std::optional<CapturedWindow> window) {
        if (self && window) self->focusSequence(*window, {});
    });
}

void QuaylineService::closeWindowByID(qint64 windowID) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade || windowID <= 0 || windowID > qint64(std::numeric_limits<std::uint32_t>::max())) return;
    QPointer<QuaylineService> self(this);
    facade->window(std::uint32_t(windowID), [self](std::optional<CapturedWindow> window) {
        // The facade is fetched again because the pointer above was read before the lookup and may
        // no longer hold when the answer arrives.
        paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
        if (facade && window) facade->close(*window);
    });
}

void QuaylineService::activateApplicationWindows(paneforge::AppWindowState& state, const platform::RunningApp& app) {
    // The app comes forward with all its windows: unhidden, its minimized windows restored, then activated.
    const pid_t pid = app.pid;
    QPointer<QuaylineService> self(this);
    const auto activate = [self, pid] {
        if (self) self->m_platform.workspace().activate(pid);
    };
    platform::Workspace& workspace = m_platform.workspace();
    // The workspace is asked for the current state, since `app` may have been captured earlier; it
    // serves as a fallback when the process is not found.
    if (workspace.runningApplication(pid).value_or(app).isHidden) workspace.unhide(pid);
    QList<CapturedWindow> minimized;
    for (const CapturedWindow& window : state.windows())
        if (window.isMinimized) minimized.append(window);
    paneforge::Paneforge* facade = paneforge();
    // With nothing to restore there is no callback to wait for, so activation happens immediately.
    // A missing facade leads here as well: the minimized windows then stay as they are, but the
    // application still comes forward.
    if (minimized.isEmpty() || !facade) return activate();
    // A hide or minimize given meanwhile stands: activating would bring a window back.
    facade->restoreAll(minimized, [activate](bool withdrawn) {
        if (!withdrawn) activate();
    });
}

void QuaylineService::moveWindow(std::uint32_t windowID, QPointF point, std::uint64_t spaceID) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return;
    // Errors of the placement are ignored: each step goes on either way.
    const auto place = [](QPointer<QuaylineService> self, const CapturedWindow& w, QPointF p,
                          std::function<void(bool)> next) {
        // When the service or the facade is gone, `next` is not called and the whole chain of
        // steps ends here.
        paneforge::Paneforge* facade = self ? paneforge::Paneforge::shared() : nullptr;
        if (!facade) return;
        facade->setPosition(w, p,
                            [next = std::move(next)](std::optional<WindowOperationError> error) { next(!error); });
    };
    const auto primary = ScreenIdentity::primaryScreen(m_platform.displays());
    // Turns the bottom-left-origin point into one measured from the top of the primary screen:
    // with a height of 1080, (200, 300) becomes (200, 780).
    const QPointF p(point.x(), (primary ? primary->frame.height() : 0) - point.y());
    QPointer<QuaylineService> self(this);
    facade->window(windowID, [self, place, windowID, p, spaceID](std::optional<CapturedWindow> window) {
        if (!self || !window) return;
        const CapturedWindow w = *window;
        // The order is place, change space, place again, then focus. An exception from the change
        // of space is swallowed so that the window is still placed and focused.
        place(self, w, p, [self, place, w, windowID, p, spaceID](bool) {
            paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
            if (!facade) return;
            try {
                facade->moveWindowIDToSpace(windowID, spaceID);
            } catch (const std::exception&) {
            }
            // Placed a second time so that the window ends up at the point even if the first
            // attempt failed or the change of space shifted it.
            place(self, w, p, [self, place, w, windowID, p, spaceID](bool) {
                if (!self) return;
                // Focusing can itself change the space, as focusSequence restores a window that is
                // on none, so the space is checked again afterwards whether or not the focus
                // succeeded.
                self->focusSequence(w, [self, place, w, windowID, p, spaceID](std::optional<WindowOperationError>) {
                    paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
                    if (!facade) return;
                    QList<std::uint64_t> spaces;
                    try {
                        // If this throws, the list stays empty and the window counts as not being
                        // on the wanted space, which leads to one more move.
                        spaces = facade->spaceIDs(windowID);
                    } catch (const std::exception&) {
                    }
                    if (spaces.contains(spaceID)) return;
                    try {
                        facade->moveWindowIDToSpace(windowID, spaceID);
                    } catch (const std::exception&) {
                    }
                    // The earlier centring used the frame from before this last move, so it is
                    // repeated once the window is in place. There is no further check of the
                    // space, which limits the correction to a single try.
                    place(self, w, p, [self, w](bool) {
                        if (self) self->centerMouseInWindow(w);
                    });
                });
            });
        });
    });
}

} // namespace quayline
