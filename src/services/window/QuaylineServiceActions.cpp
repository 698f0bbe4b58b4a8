#include "services/window/QuaylineService.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <cmath>
#include <limits>

namespace quayline {

using paneforge::CapturedWindow;
using paneforge::WindowOperationError;

namespace {

bool isFillAction(PreviewAction action) {
    return action >= PreviewAction::maximize && action <= PreviewAction::fillBottomRightQuarter;
}

// The part of the visible frame (top-left origin) that the area fills.
QRectF fillRect(PreviewAction area, const QRectF& v) {
    const double w = v.width() / 2, h = v.height() / 2;
    switch (area) {
    case PreviewAction::fillLeftHalf:
        return {v.x(), v.y(), w, v.height()};
    case PreviewAction::fillRightHalf:
        return {v.x() + w, v.y(), w, v.height()};
    case PreviewAction::fillTopHalf:
        return {v.x(), v.y(), v.width(), h};
    case PreviewAction::fillBottomHalf:
        return {v.x(), v.y() + h, v.width(), h};
    case PreviewAction::fillTopLeftQuarter:
        return {v.x(), v.y(), w, h};
    case PreviewAction::fillTopRightQuarter:
        return {v.x() + w, v.y(), w, h};
    case PreviewAction::fillBottomLeftQuarter:
        return {v.x(), v.y() + h, w, h};
    case PreviewAction::fillBottomRightQuarter:
        return {v.x() + w, v.y() + h, w, h};
    default:
        return v;
    }
}

} // namespace

void QuaylineService::logPreviewActionFailure(PreviewAction action, std::uint32_t windowID,
                                              const QString& error) const {
    DebugLogger::log(QStringLiteral("PreviewAction failed"),
                     QStringLiteral("action=") + OptionEnumeration<PreviewAction>::rawValue(action) +
                         QStringLiteral(" windowId=") + QString::number(windowID) + QStringLiteral(" error=") + error);
}

void QuaylineService::performPreviewAction(PreviewAction action, qint64 windowID, std::function<void()> completion) {
    if (windowID <= 0 || windowID > qint64(std::numeric_limits<std::uint32_t>::max())) return;
    const auto id = std::uint32_t(windowID);
    QPointer<QuaylineService> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, action, id, completion = std::move(completion)] {
            paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
            if (!facade) return;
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
                    // Bringing the app forward is all that is done here; a new window is the app's own choice.
                    if (const auto app = self->windowApplication(*window))
                        self->m_platform.workspace().activate(app->pid);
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
    const auto failed = [self, action, id](std::optional<WindowOperationError> error) {
        if (self && error) self->logPreviewActionFailure(action, id, paneforge::describe(*error));
    };
    switch (action) {
    case PreviewAction::focus:
        focusSequence(window, {});
        return;
    case PreviewAction::minimize:
        return facade->minimize(window, failed);
    case PreviewAction::restore:
        return facade->restore(window, failed);
    case PreviewAction::toggleMinimize:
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
        if (isFillAction(action))
            fillWindow(window, action, [self, action, id](bool ok) {
                if (self && !ok)
                    self->logPreviewActionFailure(action, id,
                                                  QStringLiteral("The value cannot be given to the window"));
            });
        return;
    }
}

void QuaylineService::fillWindow(const CapturedWindow& window, PreviewAction area, std::function<void(bool)> done) {
    const platform::Displays& displays = m_platform.displays();
    const auto screen = ScreenIdentity::screenForCGRect(displays, displays.displays(), window.bounds);
    if (!screen) return done(false);
    const auto primary = ScreenIdentity::primaryScreen(displays);
    const double height = primary ? primary->frame.height() : 0;
    const QRectF visible = screen->visibleFrame.isEmpty() ? screen->frame : screen->visibleFrame;
    const QRectF topLeftVisible(visible.x(), height - visible.bottom(), visible.width(), visible.height());
    const QRectF target = fillRect(area, topLeftVisible);
    platform::Platform* platform = &m_platform;
    const platform::AccessibilityElement element = window.axElement;
    offMain<bool>(
        [platform, element, target] {
            platform::Accessibility& ax = platform->accessibility();
            const bool moved = ax.setAttribute(element, QStringLiteral("AXPosition"), target.topLeft()) ==
                               platform::AccessibilityResult::success;
            const bool sized = ax.setAttribute(element, QStringLiteral("AXSize"), target.size()) ==
                               platform::AccessibilityResult::success;
            return moved && sized;
        },
        std::move(done));
}

void QuaylineService::focusSequence(const CapturedWindow& window, std::function<void(bool)> done) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) {
        if (done) done(false);
        return;
    }
    // A window parked off every space comes back to the current one first.
    const platform::WindowInfo info = m_platform.windowServer().window(window.id).value_or(platform::WindowInfo{});
    if (!info.isOnAllSpaces && info.id != 0 && m_platform.spaces().spacesOfWindow(window.id).isEmpty()) {
        try {
            facade->moveWindowToCurrentSpace(window.id);
        } catch (const std::exception& error) {
            DebugLogger::log(QStringLiteral("[WindowHider] restore failed"),
                             QStringLiteral("windowID=") + QString::number(window.id) + QStringLiteral(" error=") +
                                 QString::fromUtf8(error.what()));
        }
    }
    QPointer<QuaylineService> self(this);
    facade->focus(window, [self, window, done = std::move(done)](std::optional<WindowOperationError> error) {
        if (!self) return;
        if (!error) self->centerMouseInWindow(window);
        if (done) done(!error);
    });
}

void QuaylineService::focusWindow(const CapturedWindow& window, std::function<void(bool)> done) {
    focusSequence(window, std::move(done));
}

void QuaylineService::centerMouseInWindow(const CapturedWindow& window) {
    if (!SettingsStore::read(SettingsKeys::centerMouseInFocusedWindow())) return;
    // The live frame is read on the service's queue; the pointer moves on the main thread.
    offMain<Frame>([this, window] { return readFrame(window); },
                   [this](Frame live) {
                       if (!live.frame) return;
                       const QRectF r = *live.frame;
                       if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
                           !std::isfinite(r.height()) || r.width() <= 0 || r.height() <= 0)
                           return;
                       const platform::Displays& displays = m_platform.displays();
                       const auto screen = ScreenIdentity::screenForCGRect(displays, displays.displays(), r);
                       if (screen && screen->displayID == ScreenIdentity::screenUnderMouse(displays).displayID) return;
                       m_platform.input().warpPointer(QPointF(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5));
                   });
}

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
        paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
        if (facade && window) facade->close(*window);
    });
}

void QuaylineService::activateApplicationWindows(paneforge::AppWindowState& state, const platform::RunningApp& app) {
    platform::Workspace& workspace = m_platform.workspace();
    const auto bringForward = [&workspace, app] {
        const auto current = workspace.runningApplication(app.pid);
        if (current.value_or(app).isHidden) workspace.unhide(app.pid);
        workspace.activate(app.pid);
    };
    const QList<CapturedWindow> windows = state.windows();
    paneforge::Paneforge* facade = paneforge();
    if (windows.isEmpty() || !facade) return bringForward();
    QPointer<QuaylineService> self(this);
    facade->window(windows.first().id, [self, bringForward](std::optional<CapturedWindow> window) {
        if (!self) return;
        if (!window) return bringForward();
        self->focusSequence(*window, {});
    });
}

void QuaylineService::moveWindow(std::uint32_t windowID, QPointF point, std::uint64_t spaceID) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return;
    const auto primary = ScreenIdentity::primaryScreen(m_platform.displays());
    const QPointF p(point.x(), (primary ? primary->frame.height() : 0) - point.y());
    QPointer<QuaylineService> self(this);
    facade->window(windowID, [self, windowID, p, spaceID](std::optional<CapturedWindow> window) {
        if (!self || !window) return;
        const CapturedWindow w = *window;
        self->setPosition(w, p, [self, w, windowID, p, spaceID](bool) {
            paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
            if (!facade) return;
            try {
                facade->moveWindowIDToSpace(windowID, spaceID);
            } catch (const std::exception&) {
            }
            self->setPosition(w, p, [self, w, windowID, p, spaceID](bool) {
                if (!self) return;
                self->focusSequence(w, [self, w, windowID, p, spaceID](bool) {
                    paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
                    if (!facade) return;
                    QList<std::uint64_t> spaces;
                    try {
                        spaces = facade->spaceIDs(windowID);
                    } catch (const std::exception&) {
                    }
                    if (spaces.contains(spaceID)) return;
                    try {
                        facade->moveWindowIDToSpace(windowID, spaceID);
                    } catch (const std::exception&) {
                    }
                    self->setPosition(w, p, [self, w](bool) {
                        if (self) self->centerMouseInWindow(w);
                    });
                });
            });
        });
    });
}

} // namespace quayline
