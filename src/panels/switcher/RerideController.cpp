/*
 * Shows a panel of window previews for the app highlighted in the system app switcher and focuses
 * the window chosen there. Switcher events arrive queued on the main thread; a selection is
 * resolved to a running app, its previews are fetched asynchronously, and the result opens the
 * panel or refills the open one. Keys and hovering move a selected index over the session's window
 * ids, and the switcher's dismissal acts on that index before the session is reset. A generation
 * counter, raised by each new fetch and each dismissal, lets late results be recognised and
 * dropped.
 */
#include "panels/switcher/RerideController.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "model/DockItemIconPresentation.h"
#include "model/WindowPreviewKeyboardConfig.h"
#include "paneforge/Paneforge.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/ReridePanelContent.h"
#include "panels/switcher/ReridePanelState.h"
#include "platform/Platform.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace quayline {
namespace {

using paneforge::AppSwitcherEvent;
using paneforge::AppSwitcherSelection;
using platform::KeyTapEvent;
using platform::KeyTapEventType;
namespace Modifier = platform::KeyTapModifier;

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString rectText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Reads the store at each call, so switching the feature off also stops a fetch result or a
// session key that arrives afterwards.
bool enabled() {
    return SettingsStore::read(SettingsKeys::enableReride());
}

} // namespace

RerideController::RerideController(platform::Platform& platform, QuaylineService& quaylineService,
                                   KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_quaylineService(quaylineService)
    , m_keyboardInputRouter(keyboardInputRouter)
    , m_panelState(std::make_unique<ReridePanelState>()) {}

// Callbacks already handed out hold a QPointer and do nothing once this object is gone; what is
// cancelled here is the work still waiting in the scheduler.
RerideController::~RerideController() {
    if (m_eventCancellable) disconnect(*m_eventCancellable);
    cancelTask(m_presentationTask);
    cancelFlush();
    if (m_pendingStatePurge) m_platform.scheduler().cancel(*std::exchange(m_pendingStatePurge, std::nullopt));
}

// May be called again, for example after the setting changed: the key probe follows the setting
// each time, while the event connection is made once. The connection is made even with the setting
// off, because handleSelection() checks it for each selection. With no facade yet, nothing is
// stored and a later call can connect.
void RerideController::start() {
    const bool on = enabled();
    DebugLogger::log(QStringLiteral("[Reride] start"), QStringLiteral("enabled=") + flag(on));
    setCommandTabProbe(on);
    if (m_eventCancellable) return;
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!facade) return;
    // The observer sends on its own queue; the events are handled on the main thread, in order.
    QPointer<RerideController> self(this);
    m_eventCancellable = connect(
        facade, &paneforge::Paneforge::appSwitcherEvents, this,
        [self](const AppSwitcherEvent& event) {
            if (self) self->handleSwitcherEvent(event);
        },
        Qt::QueuedConnection);
}

// The inputs are cut off first, then the teardown dismissal clears the panel state at once instead
// of waiting for a fade.
void RerideController::stop() {
    if (m_cmdTabProbeRegistration) std::exchange(m_cmdTabProbeRegistration, nullptr)->cancel();
    if (m_eventCancellable) disconnect(*std::exchange(m_eventCancellable, std::nullopt));
    dismiss(true);
}

// The stored registration doubles as the on/off state, so repeating a call with the same value
// changes nothing.
void RerideController::setCommandTabProbe(bool on) {
    if (on && !m_cmdTabProbeRegistration) {
        QPointer<RerideController> self(this);
        m_cmdTabProbeRegistration = m_keyboardInputRouter.registerHandler(
            KeyboardInputRouter::Priority::navigation, false,
            [self](const KeyTapEvent& event) { return self ? self->commandTabProbe(event) : false; });
    } else if (!on && m_cmdTabProbeRegistration) {
        std::exchange(m_cmdTabProbeRegistration, nullptr)->cancel();
    }
}

// Only observes: it tells the facade when Command+Tab goes down and when Command is no longer
// held, and returns false on every path so that the key is left for others.
bool RerideController::commandTabProbe(const KeyTapEvent& event) {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!facade) return false;
    const bool command = event.modifierFlags & Modifier::command;
    if (event.type == KeyTapEventType::keyDown && event.keyCode == tabKeyCode && command)
        facade->noteCommandTabPressed();
    else if (event.type == KeyTapEventType::flagsChanged && !command)
        facade->noteCommandReleased();
    return false;
}

void RerideController::handleSwitcherEvent(const AppSwitcherEvent& event) {
    switch (event.kind) {
    case AppSwitcherEvent::Kind::appeared:
    case AppSwitcherEvent::Kind::selectionChanged:
        // An event that carries no selection is ignored and leaves the current session as it is.
        if (event.selection) handleSelection(*event.selection);
        return;
    case AppSwitcherEvent::Kind::dismissed:
        DebugLogger::log(QStringLiteral("[Reride] switcher dismissed"),
                         QStringLiteral("cancelled=") + flag(m_cancelled) + QStringLiteral(" didIterate=") +
                             flag(m_didIterate));
        // Must run before dismiss(), which resets the cancelled and iterated flags, the window ids
        // and the selected index that the choice depends on. After a cancelled session no window
        // is focused; after an explicit choice that window is; otherwise only a fully minimized
        // app is considered.
        if (!m_cancelled) {
            if (m_didIterate)
                confirmIteration();
            else
                restoreMinimized();
        }
        dismiss(false);
        return;
    }
}

// Tries the process id first, with 0 meaning that none was given, and falls back to the first
// running app with the same bundle identifier. An empty result makes the caller end the session.
std::optional<platform::RunningApp> RerideController::resolveApplication(const AppSwitcherSelection& selection) const {
    if (selection.ownerPID != 0)
        if (auto app = paneforge::RunningApplicationResolver::application(m_platform, selection.ownerPID)) return app;
    if (selection.bundleIdentifier)
        for (const platform::RunningApp& app : m_platform.workspace().runningApplications())
            if (app.bundleIdentifier == *selection.bundleIdentifier)
                return paneforge::RunningApplicationResolver::resolvingReexecutedApplication(m_platform, app);
    return std::nullopt;
}

void RerideController::handleSelection(const AppSwitcherSelection& selection) {
    if (!enabled()) {
        DebugLogger::log(QStringLiteral("[Reride] selection ignored — Reride disabled in settings"));
        dismiss(false);
        return;
    }
    const std::optional<platform::RunningApp> app = resolveApplication(selection);
    if (!app) {
        DebugLogger::log(QStringLiteral("[Reride] selection unresolved"),
                         QStringLiteral("pid=") + QString::number(selection.ownerPID) + QStringLiteral(" bundleId=") +
                             selection.bundleIdentifier.value_or(QStringLiteral("nil")));
        dismiss(false);
        return;
    }
    const QString key = AppRuntimeIdentity::bundleKey(m_platform, *app);
    DebugLogger::log(QStringLiteral("[Reride] selection"), QStringLiteral("app=") + key + QStringLiteral(" pid=") +
                                                               QString::number(app->pid) + QStringLiteral(" frame=") +
                                                               rectText(selection.frame));
    // Recorded before the frame check and before any fetch, so it can run ahead of the app whose
    // previews are shown. restoreMinimized() compares the two to avoid acting on the previous
    // app's windows.
    m_highlightedAppPID = app->pid;
    // Without a frame there is nothing to place the panel against; an open panel is left where it
    // is rather than dismissed.
    if (selection.frame.isEmpty()) {
        DebugLogger::log(QStringLiteral("[Reride] selection ignored — empty frame"), QStringLiteral("app=") + key);
        return;
    }
    const platform::Displays& displays = m_platform.displays();
    const double mainHeight = paneforge::ScreenCoordinates::primaryScreenHeight(displays);
    const QRectF& f = selection.frame;
    // Turns the top-left-origin frame into bottom-left-origin coordinates, which panelOrigin()
    // works in. On a primary screen 1000 high, a frame at y 700 with height 100 ends at 800, so
    // the anchor's y is 1000 − 800 = 200.
    const QRectF anchor(f.x(), mainHeight - f.bottom(), f.width(), f.height());

    PanelCoordinator* host = panels();
    // The resolved pid: a selection found by its bundle id carries none, and a blank panel's app is none either.
    if (m_isShowing && app->pid != 0 && app->pid == m_currentAppPID && host &&
        host->currentlyDisplayedID() == QLatin1String(panelID)) {
        // The same app is already on show, so only the position changes; the previews and the
        // user's current choice are kept and nothing is fetched.
        m_currentAnchorRect = anchor;
        moveShownPanel(anchor);
        return;
    }

    // From here on a result of an earlier fetch is out of date: its generation no longer matches
    // and its task is marked cancelled.
    ++m_generation;
    cancelTask(m_presentationTask);
    // The screen is looked up with the unflipped frame; if no display matches, the one under the
    // pointer is used.
    const platform::DisplayInfo screen = ScreenIdentity::screenForCGRect(displays, displays.displays(), f)
                                             .value_or(ScreenIdentity::screenUnderMouse(displays));
    fetchAndPresent(*app, m_generation, screen, anchor);
}

// The task is shared between the member and the callback. It has no scheduler token, so cancelling
// it only sets the flag that presentResult() checks when the previews arrive.
void RerideController::fetchAndPresent(const platform::RunningApp& app, quint64 generation,
                                       const platform::DisplayInfo& screen, const QRectF& anchor) {
    auto task = std::make_shared<Task>();
    m_presentationTask = task;
    const QString key =
        app.bundleIdentifier.isEmpty() ? AppRuntimeIdentity::bundleKey(m_platform, app) : app.bundleIdentifier;
    QPointer<RerideController> self(this);
    m_quaylineService.fetchWindowPreviews(key, app, false, PreviewContext::reride,
                                          [self, task, app, generation, screen, anchor](QList<WindowPreview> previews) {
                                              if (self)
                                                  self->presentResult(task, std::move(previews), app, generation,
                                                                      screen, anchor);
                                          });
}

void RerideController::presentResult(const std::shared_ptr<Task>& task, QList<WindowPreview> previews,
                                     const platform::RunningApp& app, quint64 generation,
                                     const platform::DisplayInfo& screen, const QRectF& anchor) {
    const QString key = AppRuntimeIdentity::bundleKey(m_platform, app);
    const bool stale = m_generation != generation;
    // The setting is checked again because it may have been turned off while the fetch was
    // running. A dropped result leaves the panel and the session untouched.
    if (task->cancelled || stale || !enabled()) {
        DebugLogger::log(QStringLiteral("[Reride] fetch dropped"),
                         QStringLiteral("app=") + key + QStringLiteral(" cancelled=") + flag(task->cancelled) +
                             QStringLiteral(" staleGeneration=") + flag(stale));
        return;
    }
    // The member is cleared only if it still refers to this task, so a newer fetch would keep its
    // handle.
    if (m_presentationTask == task) m_presentationTask.reset();
    // With the setting on, an app with a single window is treated like one with none, as a choice
    // needs at least two.
    const bool singleWindowSkip =
        SettingsStore::read(SettingsKeys::rerideIgnoreSingleWindowApps()) && previews.size() < 2;
    if (previews.isEmpty() || singleWindowSkip) {
        DebugLogger::log(QStringLiteral("[Reride] no previews to show"),
                         QStringLiteral("app=") + key + QStringLiteral(" count=") + QString::number(previews.size()) +
                             QStringLiteral(" singleWindowSkip=") + flag(singleWindowSkip) +
                             QStringLiteral(" wasShowing=") + flag(m_isShowing));
        if (m_isShowing) {
            // The panel stays open but clear, so the next app with windows comes back in place.
            m_currentAppPID = 0;
            if (PanelCoordinator* host = panels(); host && host->showsPanel()) host->fadeAlpha(0);
        } else {
            dismiss(false);
        }
        return;
    }
    present(previews, app, screen, anchor);
}

// Starts a session or refills the running one. The window ids, index and flags are reset together
// with the panel state, because the index is used against both the id list and the preview list
// and they must have the same order.
void RerideController::present(const QList<WindowPreview>& previews, const platform::RunningApp& app,
                               const platform::DisplayInfo& screen, const QRectF& anchor) {
    // The registration lasts for the whole session, so moving on to another app does not add a
    // second handler; dismiss() cancels it.
    if (!m_keyboardRegistration) {
        QPointer<RerideController> self(this);
        m_keyboardRegistration = m_keyboardInputRouter.registerHandler(
            KeyboardInputRouter::Priority::panel, true,
            [self](const KeyTapEvent& event) { return self ? self->handleSessionKey(event) : false; });
    }
    // An earlier dismissal may still have its delayed clearing queued; that belongs to the old
    // contents, not to the ones written below.
    if (m_pendingStatePurge) m_platform.scheduler().cancel(*std::exchange(m_pendingStatePurge, std::nullopt));

    m_sessionWindowIDs = windowIdsOf(previews);
    const auto focused =
        std::find_if(previews.begin(), previews.end(), [](const WindowPreview& p) { return p.isFocused; });
    // Cycling starts from the focused window, or from the first if none is focused. With the
    // focused window at index 0, the first forward step selects index 1, the next window.
    m_selectedIndex = focused == previews.end() ? 0 : int(focused - previews.begin());
    m_didIterate = false;
    m_cancelled = false;
    m_currentAnchorRect = anchor;
    m_currentAppPID = app.pid;

    // No card is highlighted until the user cycles or hovers, which matches the iterated flag
    // being false. The index alone does not count as a choice.
    m_panelState->setSelectedWindowId(std::nullopt);
    m_panelState->setPreviews(previews);
    m_panelState->setScreen(screen);
    m_panelState->setShowsHeader(true);
    m_panelState->setAppIcon(
        DockItemIconPresentation::makeImage(DockItemIconPresentation::forApp(m_platform, app, std::nullopt, {}, 0, 0)));
    m_panelState->setAppName(app.name);

    PanelCoordinator* host = panels();
    if (m_isShowing && host && host->currentlyDisplayedID() == QLatin1String(panelID)) {
        DebugLogger::log(QStringLiteral("[Reride] update in place"),
                         QStringLiteral("app=") + AppRuntimeIdentity::bundleKey(m_platform, app) +
                             QStringLiteral(" previews=") + QString::number(previews.size()));
        moveShownPanel(anchor);
        // Undoes the fade to 0 that presentResult() applies when an app has nothing to show.
        if (host->showsPanel()) host->fadeAlpha(1);
    } else {
        showPanel(app, screen, anchor);
    }
    // Only the first few cards without a picture are requested up front; further ones ask for
    // theirs through requestCardCapture() when they appear.
    QList<qint64> missing;
    for (const WindowPreview& preview : previews.mid(0, initialCaptureCount))
        if (!preview.image && preview.windowId > 0) missing.append(preview.windowId);
    // Has to follow showPanel(), since requestCaptures() does nothing while no panel is marked as
    // showing.
    requestCaptures(missing);
}

void RerideController::showPanel(const platform::RunningApp& app, const platform::DisplayInfo& screen,
                                 const QRectF& anchor) {
    DebugLogger::log(QStringLiteral("[Reride] present"),
                     QStringLiteral("app=") + AppRuntimeIdentity::bundleKey(m_platform, app) +
                         QStringLiteral(" previews=") + QString::number(m_panelState->previews().size()) +
                         QStringLiteral(" screen=") + screen.name);
    PanelCoordinator* host = panels();
    // Without a coordinator the session still counts as showing, so key handling, captures and the
    // final focus work without a visible panel.
    if (!host) {
        m_isShowing = true;
        return;
    }
    QPointer<RerideController> self(this);
    // Shared by the content, its container and the host request, so each of these ways to close
    // ends in the same session reset.
    const auto dismissed = [self] {
        if (self) self->dismiss(false);
    };
    ReridePanelContent::Callbacks callbacks{
        .onWindowSelected =
            [self](qint64 id) {
                if (self) self->focusViaClick(id);
            },
        .onWindowHovered =
            [self](qint64 id) {
                if (self) self->hoverWindow(id);
            },
        .onDismiss = dismissed,
        .onCardAppeared =
            [self](qint64 id) {
                if (self) self->requestCardCapture(id);
            },
    };
    auto* content = new ReridePanelContent(*m_panelState, m_quaylineService, std::move(callbacks));
    // The switcher, not the pointer, ends the session: the panel stays while the pointer is elsewhere.
    DismissalContainer::Inputs container{.anchorRect = anchor,
                                         .isAnchorStillHovered = [self] { return self && self->m_isShowing; },
                                         .onDismiss = dismissed};

    PanelCoordinator::ShowRequest request;
    request.id = QString::fromLatin1(panelID);
    request.content = new DismissalContainer(m_platform, std::move(container), content);
    request.anchorPosition = DockPosition::bottom;
    request.anchorRect = anchor;
    request.crossAxisClampInset = 0;
    request.screen = screen;
    request.showsBackground = SettingsStore::read(SettingsKeys::previewShowPanelBackground());
    request.allowsScrolling = true;
    // Reads the screen from the panel state at each call, because an in-place update may have
    // moved the session to another display. The screen captured at opening is used only when the
    // state has none.
    request.freePositioner = [self, screen](const QSizeF& size) {
        if (!self) return QPointF(0, 0);
        // The host asks for the window's top-left corner in top-left-origin global space.
        const QRectF frame(self->panelOrigin(self->m_panelState->screen().value_or(screen), size), size);
        return paneforge::ScreenCoordinates::flip(self->m_platform.displays(), frame).topLeft();
    };
    request.playsHaptic = false;
    request.animated = true;
    request.onDismiss = dismissed;
    host->show(std::move(request));
    m_isShowing = true;
}

// The base anchor is set first; the move then prefers the magnified anchor the host reports and
// falls back to the plain one. Without a panel on screen it does nothing.
void RerideController::moveShownPanel(const QRectF& anchor) {
    PanelCoordinator* host = panels();
    if (!host || !host->showsPanel()) return;
    host->setPanelBaseAnchorRect(anchor);
    host->movePanelToAnchor(host->panelMagnifiedAnchorRect().value_or(anchor));
}

// Centres the panel over the anchor and puts it above, switches to below if it would cross the top
// margin, then clamps it into the visible area. With an anchor from y 400 to 500, a visible area
// from 0 to 780 and a panel 300 tall, the top would reach 800 plus the gap, so y becomes 400 − gap
// − 300 = 100 − gap.
QPointF RerideController::panelOrigin(const QRectF& a, const QRectF& vf, const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    // Bottom-left origin: y grows upwards, so the anchor's top edge is its largest y.
    const double anchorMinY = a.y();
    const double anchorMaxY = a.y() + a.height();
    const double visibleMinY = vf.y();
    const double visibleMaxY = vf.y() + vf.height();
    double x = a.center().x() - 0.5 * w;
    double y = anchorMaxY + panelGap;
    if (y + h > visibleMaxY - screenMargin) y = anchorMinY - panelGap - h;
    const double left = vf.x() + screenMargin;
    const double bottom = visibleMinY + screenMargin;
    // The inner max keeps the upper limit from falling below the lower one. A panel wider than the
    // area is therefore pinned to the left margin and overflows on the right; the next line does
    // the same with the bottom margin.
    x = std::min(std::max(x, left), std::max(left, vf.x() + vf.width() - w - screenMargin));
    y = std::min(std::max(y, bottom), std::max(bottom, visibleMaxY - h - screenMargin));
    return {x, y};
}

void RerideController::requestCaptures(const QList<qint64>& windowIds) {
    if (!m_isShowing) return;
    QPointer<RerideController> self(this);
    for (qint64 id : windowIds) {
        // Checked before the cast to 32 bits, where an id such as 4294967296 would wrap to 0 and
        // name a different window.
        if (id <= 0 || id > qint64(std::numeric_limits<std::uint32_t>::max())) continue;
        m_quaylineService.previewCaptureScheduler().request({std::uint32_t(id)},
                                                            [self](std::uint32_t windowId, const QImage& image) {
                                                                if (self) self->receiveCapturedImage(windowId, image);
                                                            });
    }
}

void RerideController::requestCardCapture(qint64 windowId) {
    if (windowId > 0 && m_isShowing) requestCaptures({windowId});
}

// Gathers pictures into batches: the first one schedules a flush, and those arriving before it
// runs just join the map. A second picture for the same window replaces the first.
void RerideController::receiveCapturedImage(std::uint32_t windowId, const QImage& image) {
    QImage picture = image;
    picture.setDevicePixelRatio(1); // one point per pixel
    m_pendingCapturedImages.insert(qint64(windowId), picture);
    if (m_captureFlushTask) return;
    auto task = std::make_shared<Task>();
    m_captureFlushTask = task;
    const quint64 generation = m_generation;
    QPointer<RerideController> self(this);
    task->token = m_platform.scheduler().scheduleAfter(captureFlushDelay, [self, task, generation] {
        // The flag covers a cancelled task whose callback still gets to run; the member is then
        // left alone, as it may already belong to a newer flush.
        if (!self || task->cancelled) return;
        if (self->m_captureFlushTask == task) self->m_captureFlushTask.reset();
        // If another selection has raised the generation, this flush is skipped. The pictures stay
        // in the map until a later flush goes through it or dismiss() clears it.
        if (self->m_isShowing && self->m_generation == generation) self->flushCapturedImages();
    });
}

// Pictures are matched to cards by window id, and those without a card, for instance from the
// previously shown app, are discarded with the map.
void RerideController::flushCapturedImages() {
    if (m_pendingCapturedImages.isEmpty()) return;
    QList<WindowPreview> previews = m_panelState->previews();
    bool changed = false;
    for (WindowPreview& preview : previews) {
        const auto found = m_pendingCapturedImages.constFind(preview.windowId);
        if (found == m_pendingCapturedImages.constEnd()) continue;
        preview.image = *found;
        changed = true;
    }
    m_pendingCapturedImages.clear();
    // One write for the whole batch, so the panel lays out once.
    if (changed) m_panelState->setPreviews(std::move(previews));
}

void RerideController::cancelFlush() {
    if (!m_captureFlushTask) return;
    m_captureFlushTask->cancelled = true;
    if (m_captureFlushTask->token) m_platform.scheduler().cancel(*m_captureFlushTask->token);
    m_captureFlushTask.reset();
}

// Takes the member by reference so it can be cleared as well. The flag stops a callback that has
// no token, such as a fetch; the token withdraws one still waiting in the scheduler.
void RerideController::cancelTask(std::shared_ptr<Task>& task) {
    if (!task) return;
    task->cancelled = true;
    if (task->token) m_platform.scheduler().cancel(*task->token);
    task.reset();
}

// Resets the session whether or not a panel is open, which is why failed selections call it too. A
// normal dismissal leaves the cards filled until the fade is over, while a teardown clears them
// immediately.
void RerideController::dismiss(bool teardown) {
    if (m_isShowing || teardown)
        DebugLogger::log(QStringLiteral("[Reride] dismiss"), QStringLiteral("teardown=") + flag(teardown) +
                                                                 QStringLiteral(" wasShowing=") + flag(m_isShowing));
    // Raised even when nothing is showing, so a fetch still under way cannot open a panel after
    // the switcher has gone.
    ++m_generation;
    cancelTask(m_presentationTask);
    if (m_keyboardRegistration) std::exchange(m_keyboardRegistration, nullptr)->cancel();
    m_quaylineService.previewCaptureScheduler().reset();
    cancelFlush();
    m_pendingCapturedImages.clear();
    m_sessionWindowIDs.clear();
    m_selectedIndex = 0;
    m_didIterate = false;
    m_cancelled = false;
    m_highlightedAppPID = 0;
    if (m_isShowing) {
        // Cleared before the host is asked to hide, so a nested dismiss(false) finds nothing
        // showing and returns early.
        m_isShowing = false;
        m_currentAppPID = 0;
        if (teardown) {
            purgePanelState();
        } else {
            if (m_pendingStatePurge) m_platform.scheduler().cancel(*m_pendingStatePurge);
            // The cards stay filled while the panel fades out.
            const double speed = globalSpeed();
            // The wait follows the animation speed: at speed 2 it is half the exit delay plus 0.1
            // seconds, and from 3.99 upwards just the 0.1 seconds.
            const double delay = (speed >= 3.99 ? 0.0 : PanelCoordinator::exitDelay / speed) + 0.1;
            QPointer<RerideController> self(this);
            m_pendingStatePurge =
                m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(qint64(delay * 1e9)), [self] {
                    if (!self) return;
                    self->m_pendingStatePurge.reset();
                    // If a new session has opened in the meantime, the state holds its previews
                    // and must not be cleared.
                    if (!self->m_isShowing) self->purgePanelState();
                });
        }
    } else if (!teardown) {
        // No panel was open, so there is nothing to clear or hide; a clearing queued by an earlier
        // dismissal still runs.
        return;
    } else {
        // Reached when stop() is called with no session open, including during a fade-out, when
        // the cards of the last session are still filled.
        m_currentAppPID = 0;
        purgePanelState();
    }
    PanelCoordinator* host = panels();
    // This controller hides its own panel: the host's dismissal callback would only come back here.
    if (host && host->currentlyDisplayedID() == QLatin1String(panelID)) host->hide(!teardown, true);
}

// Empties the state the panel content is bound to, dropping the previews together with the
// pictures they hold.
void RerideController::purgePanelState() {
    m_panelState->setSelectedWindowId(std::nullopt);
    m_panelState->setPreviews({});
    m_panelState->setScreen(std::nullopt);
    m_panelState->setShowsHeader(false);
    m_panelState->setAppIcon(nullptr);
    m_panelState->setAppName(QString());
}

// Returns true only for keys that cycled or ran an action. Cycling is tried first, so where a key
// is set for both, it cycles.
bool RerideController::handleSessionKey(const KeyTapEvent& event) {
    if (!m_isShowing || !enabled()) return false;
    if (event.type == KeyTapEventType::keyDown && event.keyCode == escapeKeyCode) {
        DebugLogger::log(QStringLiteral("[Reride] escape — session cancelled"));
        // Only noted here; the session itself ends when the switcher reports its dismissal, and
        // handleSwitcherEvent() then skips both ways of focusing.
        m_cancelled = true;
        // The system switcher closes on Escape too; its dismissal then focuses nothing.
        return false;
    }
    return handleCycleKey(event) || handleActionKey(event);
}

bool RerideController::handleCycleKey(const KeyTapEvent& event) {
    if (!SettingsStore::read(SettingsKeys::rerideCycleWindowsEnabled()) || event.type != KeyTapEventType::keyDown ||
        !(event.modifierFlags & Modifier::command))
        return false;
    // The empty check also protects the modulo below from a divisor of 0.
    if (m_sessionWindowIDs.isEmpty() || event.keyCode != SettingsStore::read(SettingsKeys::rerideCycleWindowsKeyCode()))
        return false;
    const int n = int(m_sessionWindowIDs.size());
    const bool reverse = event.modifierFlags & Modifier::shift;
    // Wraps at both ends: with 3 windows, forward from 2 gives 0, and reverse from 0 gives (0 + 3
    // − 1) % 3 = 2. Adding n − 1 instead of subtracting 1 keeps the operand from going negative.
    m_selectedIndex = reverse ? (m_selectedIndex + n - 1) % n : (m_selectedIndex + 1) % n;
    // Marks the index as a deliberate choice, which makes the dismissal focus that window and lets
    // handleActionKey() respond.
    m_didIterate = true;
    const qint64 windowId = m_sessionWindowIDs.at(m_selectedIndex);
    m_panelState->setSelectedWindowId(windowId);
    DebugLogger::log(QStringLiteral("[Reride] cycle"), QStringLiteral("index=%1/%2 windowId=%3 reverse=%4")
                                                           .arg(m_selectedIndex)
                                                           .arg(n)
                                                           .arg(windowId)
                                                           .arg(flag(reverse)));
    HapticFeedback::performGenericFull();
    return true;
}

// Applies a bound action to the selected window, using the first binding whose key matches. Any
// unmet condition returns false and leaves the key unhandled.
bool RerideController::handleActionKey(const KeyTapEvent& event) {
    // Before any choice the system switcher's own Command shortcuts keep working.
    if (!m_didIterate || !(event.modifierFlags & Modifier::command)) return false;
    const WindowPreviewKeyboardConfig config = WindowPreviewKeyboardConfig::current(PreviewContext::reride);
    if (event.type != KeyTapEventType::keyDown || !config.shortcutsEnabled || !config.previewsEnabled) return false;
    const auto binding = std::find_if(config.actionBindings.begin(), config.actionBindings.end(),
                                      [&](const auto& b) { return b.keyCode == event.keyCode; });
    if (binding == config.actionBindings.end()) return false;
    if (m_selectedIndex < 0 || m_selectedIndex >= m_sessionWindowIDs.size()) return false;
    performAction(binding->action, m_sessionWindowIDs.at(m_selectedIndex));
    return true;
}

void RerideController::performAction(PreviewAction action, qint64 windowId) {
    DebugLogger::log(QStringLiteral("[Reride] action"), QStringLiteral("action=") +
                                                            OptionEnumeration<PreviewAction>::rawValue(action) +
                                                            QStringLiteral(" windowId=") + QString::number(windowId));
    // The service runs every action on a later turn and logs its own failures; the panel stays open.
    m_quaylineService.performPreviewAction(action, windowId);
    // These actions take the card away at once, without waiting for the service to carry them out.
    if (action == PreviewAction::close || action == PreviewAction::quit || action == PreviewAction::forceQuit)
        removeWindowFromSession(windowId);
}

// Removes the id from both lists so that one index keeps pointing at the same window in each.
// Losing the last window ends the session.
void RerideController::removeWindowFromSession(qint64 windowId) {
    m_sessionWindowIDs.removeAll(windowId);
    QList<WindowPreview> previews = m_panelState->previews();
    previews.removeIf([windowId](const WindowPreview& p) { return p.windowId == windowId; });
    m_panelState->setPreviews(std::move(previews));
    if (m_sessionWindowIDs.isEmpty()) {
        dismiss(false);
        return;
    }
    // Taking the last of three windows moves the index from 2 to 1. Taking the middle one leaves
    // it at 1, which is now the window that followed.
    m_selectedIndex = std::min(m_selectedIndex, int(m_sessionWindowIDs.size()) - 1);
    if (m_didIterate) m_panelState->setSelectedWindowId(m_sessionWindowIDs.at(m_selectedIndex));
}

void RerideController::focusWindow(qint64 windowId) {
    // The service finds the window on a later turn, brings back one the hider parked and focuses it.
    m_quaylineService.focusWindowByID(windowId);
}

// The dismissal resets the iterated flag and the current app, so the switcher's own dismissal
// event afterwards does not focus a window a second time.
void RerideController::focusViaClick(qint64 windowId) {
    DebugLogger::log(QStringLiteral("[Reride] focus via click"),
                     QStringLiteral("windowId=") + QString::number(windowId));
    focusWindow(windowId);
    dismiss(false);
}

// Hovering counts as a choice just like cycling, so the hovered window is focused when the
// switcher closes, and further cycling continues from it. An id no longer in the session is
// ignored.
void RerideController::hoverWindow(qint64 windowId) {
    const int i = int(m_sessionWindowIDs.indexOf(windowId));
    if (i < 0) return;
    m_selectedIndex = i;
    m_didIterate = true;
    m_panelState->setSelectedWindowId(windowId);
}

void RerideController::confirmIteration() {
    if (!m_didIterate || m_selectedIndex < 0 || m_selectedIndex >= m_sessionWindowIDs.size()) return;
    const qint64 windowId = m_sessionWindowIDs.at(m_selectedIndex);
    DebugLogger::log(QStringLiteral("[Reride] confirm iteration"),
                     QStringLiteral("windowId=") + QString::number(windowId));
    focusWindow(windowId);
}

// Handles a switcher closed without a choice: if every window of the app is minimized, the one at
// the starting index is brought back; a single window that is not minimized is enough to do
// nothing.
void RerideController::restoreMinimized() {
    const QList<WindowPreview>& previews = m_panelState->previews();
    // The shown app must be the one last highlighted, since its fetch may not have finished when
    // the switcher closed; 0 stands for a blanked panel. The empty check matters because all_of is
    // true for an empty list.
    if (m_currentAppPID == 0 || m_currentAppPID != m_highlightedAppPID || previews.isEmpty() || m_selectedIndex < 0 ||
        m_selectedIndex >= previews.size())
        return;
    const bool allMinimized = std::all_of(previews.begin(), previews.end(), [](const WindowPreview& p) {
        return p.inactiveState == WindowPreviewInactiveState::minimized;
    });
    if (!allMinimized) return;
    const qint64 windowId = previews.at(m_selectedIndex).windowId;
    DebugLogger::log(QStringLiteral("[Reride] restore minimized"),
                     QStringLiteral("pid=") + QString::number(m_currentAppPID) + QStringLiteral(" windowId=") +
                         QString::number(windowId));
    focusWindow(windowId);
}

// May be null, so callers test the result before using it.
PanelCoordinator* RerideController::panels() const {
    return PanelCoordinator::shared();
}

// A stored speed of 0 or less is replaced by 1, since dismiss() divides by the result.
double RerideController::globalSpeed() const {
    const double speed = SettingsStore::read(SettingsKeys::globalAnimationSpeed());
    return speed > 0 ? speed : 1.0;
}

} // namespace quayline
