/*
 * Keeps windows clear of the dock by shrinking a window that reaches into it, and in flush mode
 * also stretching one that ends just short of it. A check is scheduled per window, waits until the
 * mouse buttons are up, fetches the window again, reads its live frame, computes a target, writes
 * it and reads back the result. Callbacks chain these steps, and their bool asks for another try.
 * The steps share m_overlap, keyed by window id: generations outdate older checks, recent resizes
 * start a cooldown, and strikes pause the work on a window that keeps undoing the fit.
 */
#include "services/window/QuaylineService.h"

#include "BuildInfo.h"
#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace quayline {

using namespace std::chrono_literals;
using paneforge::CapturedWindow;

namespace {

// The gap is the registered default of the dock's edge padding, never the user's value.
constexpr double kDefaultEdgePadding = 4.0;

// Shortest text that reads back as the same double, with ".0" added to whole numbers so that 4 is
// logged as "4.0". The tests for n and i keep the suffix off "nan" and "inf".
QString number(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString rectText(const QRectF& r) {
    return u'(' + number(r.x()) + QStringLiteral(", ") + number(r.y()) + QStringLiteral(", ") + number(r.width()) +
           QStringLiteral(", ") + number(r.height()) + u')';
}

QString pairText(double a, double b) {
    return u'(' + number(a) + QStringLiteral(", ") + number(b) + u')';
}

// Top has no name of its own and comes out as "bottom", in step with measureDockOverlap, which
// turns top into bottom before it asks.
QString positionName(DockPosition position) {
    switch (position) {
    case DockPosition::left:
        return QStringLiteral("left");
    case DockPosition::right:
        return QStringLiteral("right");
    default:
        return QStringLiteral("bottom");
    }
}

void overlapLog(const QString& what, const QString& details) {
    DebugLogger::log(QStringLiteral("[Quayline] ") + what, details);
}

// Stricter than QRectF::isNull, which ignores the origin: a rectangle without size at a non-zero
// origin does not count as zero here.
bool isZero(const QRectF& rect) {
    return rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0;
}

} // namespace

// Compares the four components one by one, limits included. With a tolerance of 8, a frame that is
// off by 8 in x and by 8 in width still matches.
bool QuaylineService::framesMatch(const QRectF& a, const QRectF& b, double tolerance) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
           std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance;
}

// A state that could not be read counts as "no", so a window with unknown state is still fitted.
bool QuaylineService::isMaximizedOrFullScreen(const Frame& live) {
    return live.maximized.value_or(false) || live.fullScreen.value_or(false);
}

// The setting is read at the time of the call, the window list later from the event loop. Each
// window then gets a check of its own through scheduleOverlapCheck, which replaces one that is
// still waiting for it.
void QuaylineService::reconcileDockOverlapForAllWindows() {
    if (!SettingsStore::read(SettingsKeys::avoidDockOverlap())) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Asked for inside the queued call, because the facade may have gone or changed since
            // the call was posted.
            paneforge::Paneforge* facade = paneforge();
            if (!facade) return;
            for (const CapturedWindow& window : facade->allWindows())
                if (!window.isMinimized && !window.isOwnerHidden) scheduleOverlapCheck(window.id);
        },
        Qt::QueuedConnection);
}

// Cancels the waiting tasks before their handles are dropped, since the map is what leads to them.
// Without an entry a generation reads as 0, a number no check carries because counting starts at
// 1, so a check already under way finds itself outdated.
void QuaylineService::resetDockOverlapState() {
    for (const TaskHandle& task : std::as_const(m_overlap.pendingTasksByWindowID))
        cancel(m_platform, task);
    m_overlap.pendingTasksByWindowID.clear();
    m_overlap.generationsByWindowID.clear();
    m_overlap.recentResizesByWindowID.clear();
    m_overlap.appliedResizesByWindowID.clear();
    m_overlap.fightsByWindowID.clear();
}

// Drops what is kept for one window, including its last observed bounds, which
// resetDockOverlapState leaves in place. take() yields an empty handle if nothing was waiting.
void QuaylineService::forgetDockOverlapState(std::uint32_t windowID) {
    cancel(m_platform, m_overlap.pendingTasksByWindowID.take(windowID));
    m_overlap.generationsByWindowID.remove(windowID);
    m_overlap.recentResizesByWindowID.remove(windowID);
    m_overlap.lastObservedBoundsByWindowID.remove(windowID);
    m_overlap.appliedResizesByWindowID.remove(windowID);
    m_overlap.fightsByWindowID.remove(windowID);
}

// Debounces the checks of a window: each call raises the generation and cancels the waiting task,
// so three calls in quick succession end in one check, that of the third. The generation is needed
// besides the cancelling because a check past its wait has left the pending map and can only be
// outdated.
void QuaylineService::scheduleOverlapCheck(std::uint32_t windowID, std::chrono::nanoseconds delay, int retriesLeft) {
    const quint64 generation = m_overlap.generationsByWindowID.value(windowID, 0) + 1;
    m_overlap.generationsByWindowID.insert(windowID, generation);
    cancel(m_platform, m_overlap.pendingTasksByWindowID.take(windowID));
    // The callback needs the handle of its own task, which exists only once after() has returned.
    // The shared holder is filled in afterwards; were it still empty, runOverlapCheck would stop
    // at its first test.
    auto holder = std::make_shared<TaskHandle>();
    const TaskHandle task = after(delay, [this, windowID, generation, retriesLeft, holder] {
        runOverlapCheck(windowID, generation, retriesLeft, *holder);
    });
    *holder = task;
    m_overlap.pendingTasksByWindowID.insert(windowID, task);
}

// First stage after the delay. An outdated or cancelled check ends without a word; otherwise the
// window is looked up anew by id, so that nothing captured at scheduling time is used for the fit.
void QuaylineService::runOverlapCheck(std::uint32_t windowID, quint64 generation, int retriesLeft, TaskHandle task) {
    if (!task || task->cancelled || m_overlap.generationsByWindowID.value(windowID) != generation) return;
    // A held button may mean that the user is still dragging or resizing, and a write would pull
    // the window away under the pointer.
    if (m_platform.input().isAnyMouseButtonPressed()) {
        QPointer<QuaylineService> self(this);
        // The wait reuses the task: it gets the token of the new timer and stays in the pending
        // map, so a newer schedule can still cancel it. Waiting here uses up no retries.
        task->token = m_platform.scheduler().scheduleAfter(50ms, [self, windowID, generation, retriesLeft, task] {
            if (self && !task->cancelled) self->runOverlapCheck(windowID, generation, retriesLeft, task);
        });
        return;
    }
    // From here a new schedule only outdates this check.
    if (m_overlap.pendingTasksByWindowID.value(windowID) == task) m_overlap.pendingTasksByWindowID.remove(windowID);
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return;
    QPointer<QuaylineService> self(this);
    facade->window(windowID, [self, windowID, generation, retriesLeft](std::optional<CapturedWindow> window) {
        if (!self || !window) return;
        // Another try needs three things: the check asked for it, retries are left, and no newer
        // check was scheduled meanwhile. Starting with retriesLeft 2, the checks run with 2, 1 and
        // 0, and a request from the last one is ignored.
        self->checkDockOverlap(*window, [self, windowID, generation, retriesLeft](bool retry) {
            if (!self) return;
            if (retry && retriesLeft > 0 && self->m_overlap.generationsByWindowID.value(windowID) == generation)
                self->scheduleOverlapCheck(windowID, overlapDeferredRetryDelay, retriesLeft - 1);
        });
    });
}

// Sorts out windows that are not to be fitted, with the tests that need no live read first. Each
// refusal answers false, as waiting a little would not change it. With auto-hide on, no window is
// fitted at all.
void QuaylineService::checkDockOverlap(const CapturedWindow& window, std::function<void(bool retry)> done) {
    if (SettingsStore::read(SettingsKeys::enableAutoHide())) return done(false);
    const QString own = QString::fromLatin1(BuildInfo::bundleIdentifier);
    // The process id covers this process; the bundle id below also covers another process running
    // under the same bundle.
    if (window.ownerPID == std::int32_t(QCoreApplication::applicationPid())) return done(false);
    if (window.ownerBundleID) {
        if (*window.ownerBundleID == own) return done(false);
        if (SettingsStore::read(SettingsKeys::overlapAvoidanceExcludedApps()).contains(*window.ownerBundleID))
            return done(false);
    }
    // Also clears a pause that has run out, so the window starts again without strikes.
    if (isInOverlapBackoff(window.id)) return done(false);
    if (window.subrole != QStringLiteral("AXStandardWindow")) return done(false);
    // The live frame is read on the service's queue.
    offMain<Frame>([this, window] { return readFrame(window); },
                   [this, window, done = std::move(done)](Frame live) mutable {
                       measureDockOverlap(window, live, std::move(done));
                   });
}

// Turns the live frame into a target. It compares the window edge facing the dock with a limit,
// the dock's edge plus the gap, and carries the signed distance d: positive means the window
// reaches past the limit, negative that it falls short. The bool given to done is true for states
// that may pass by themselves, such as full screen or the cooldown.
void QuaylineService::measureDockOverlap(const CapturedWindow& window, const Frame& live,
                                         std::function<void(bool retry)> done) {
    if (live.fullScreen.value_or(false)) return done(true);
    // In flush mode the gap is 0 and the tolerance 4 + 6 + 0.5 = 10.5; otherwise they are 4 and
    // 0.5. The tolerance says how far a window may fall short of the limit and still be stretched
    // to it.
    const bool flush = SettingsStore::read(SettingsKeys::avoidDockOverlapFlush());
    const double gap = flush ? 0 : kDefaultEdgePadding;
    const double tolerance = flush ? kDefaultEdgePadding + 6 + 0.5 : 0.5;
    if (!live.frame) return done(false);
    const QRectF W = *live.frame;
    // NaN fails every comparison, so it would slip through the size tests alone; infinite values
    // would spoil the arithmetic below.
    if (!std::isfinite(W.x()) || !std::isfinite(W.y()) || !std::isfinite(W.width()) || !std::isfinite(W.height()) ||
        W.width() <= 0 || W.height() <= 0)
        return done(false);
    // A maximized window keeps its state: managers un-maximize a window that is resized, and one un-maximized
    // by the dock would keep the fitted size. Once the user un-maximizes it, its own frame is fitted.
    if (live.maximized.value_or(false)) {
        overlapLog(QStringLiteral("overlapMaximizedSkip"),
                   QStringLiteral("windowId=") + QString::number(window.id) + QStringLiteral(" window=") + rectText(W));
        return done(false);
    }
    // Asks for a retry rather than giving up, because the cooldown ends by itself and the window
    // may still overlap then.
    if (!isOutsideResizeCooldown(window.id, W.size())) return done(true);
    const std::optional<platform::DisplayInfo> screen = overlapTargetScreen(window.owningDisplayID, W);
    if (!screen) return done(false);
    const platform::Displays& displays = m_platform.displays();
    const QString key = ScreenIdentity::stableIdentifier(displays, *screen);
    // The display's own entry in the mapping wins over the general position. The same key finds
    // the dock frame, so side and frame belong to one display.
    DockPosition position = SettingsStore::read(SettingsKeys::dockPosition());
    const auto mapping = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
    if (const auto it = mapping.find(key); it != mapping.end()) position = it->second;
    if (position == DockPosition::top) position = DockPosition::bottom;
    const auto frameIt = dockScreenFrames.find(key);
    const QRectF appKitDock = frameIt == dockScreenFrames.end() ? QRectF() : frameIt->second;
    if (isZero(appKitDock)) return done(false);
    const auto primary = ScreenIdentity::primaryScreen(displays);
    const double primaryHeight = primary ? primary->frame.height() : 0;
    // AppKit counts y upwards from the bottom of the primary display, window frames count
    // downwards from its top. Hence the primary height is used for a dock on any display. With a
    // height of 900 and a dock at y 0, 70 high, the top becomes 900 - 70 = 830.
    const QRectF D(appKitDock.x(), primaryHeight - appKitDock.bottom(), appKitDock.width(), appKitDock.height());
    const QString pos = positionName(position);
    // The display is widened by 8 on each side, so a window lying slightly past its edge still
    // counts as being on it.
    const QRectF widened = ScreenIdentity::displayBounds(displays, *screen).adjusted(-8, -8, 8, 8);
    const QRectF meeting = widened.intersected(W);
    if (meeting.isEmpty()) {
        overlapLog(QStringLiteral("overlapDisplaySkip"),
                   pos + QStringLiteral(": windowId=") + QString::number(window.id) +
                       QStringLiteral(" reason=no selected display intersection window=") + rectText(W) +
                       QStringLiteral(" screen=") + overlapScreenDiagnostics(*screen, window.owningDisplayID, W) +
                       QStringLiteral(" dockAX=") + rectText(D) + QStringLiteral(" cachedBounds=") +
                       rectText(window.bounds));
        return done(false);
    }
    double d = 0;
    QRectF target = W;
    switch (position) {
    case DockPosition::left: {
        // The left edge moves by d and the width gives up the same amount, so the right edge
        // stays. With the dock ending at 70 and a gap of 4, a window at x 50, 800 wide, has d = 74
        // - 50 = 24 and becomes x 74, 776 wide, still ending at 850.
        const double b = D.right() + gap;
        d = b - W.left();
        target = QRectF(W.x() + d, W.y(), W.width() - d, W.height());
        break;
    }
    case DockPosition::right: {
        // Here and for the bottom the origin stays and only the far edge moves, so the size alone
        // changes.
        const double b = D.left() - gap;
        d = W.right() - b;
        target = QRectF(W.x(), W.y(), W.width() - d, W.height());
        break;
    }
    default: {
        // With the dock's top at 830 and a gap of 4 the limit is 826. A window ending at 860 has d
        // = 34 and loses 34 in height.
        const double b = D.top() - gap;
        d = W.bottom() - b;
        target = QRectF(W.x(), W.y(), W.width(), W.height() - d);
        break;
    }
    }
    // Differences up to 0.5 are taken as rounding. For d = -6 the normal tolerance of 0.5 leaves
    // the window alone, while the flush tolerance of 10.5 lets it grow by 6. A window farther from
    // the dock than that is never stretched.
    if (!(std::abs(d) > 0.5 && d >= -tolerance)) return done(false);
    // Rather an overlap than a window squeezed to 100 or less; this also stops negative sizes when
    // the window lies wholly beyond the limit.
    if (target.width() <= 100 || target.height() <= 100) return done(false);
    // An entry means that a fit of this window had held. Needing another one so soon means
    // something put the old frame back, which counts as a strike; the fit goes on unless that
    // strike starts the pause. An older entry says nothing about a fight and is dropped.
    if (const auto applied = m_overlap.appliedResizesByWindowID.constFind(window.id);
        applied != m_overlap.appliedResizesByWindowID.constEnd()) {
        if (now() - applied->date < overlapFightReassertWindow) {
            recordOverlapFightStrike(window.id, QStringLiteral("reasserted-frame"));
            if (isInOverlapBackoff(window.id)) return done(false);
        } else {
            m_overlap.appliedResizesByWindowID.remove(window.id);
        }
    }
    overlapLog(QStringLiteral("resizeOverlap"),
               pos + QStringLiteral(": windowId=") + QString::number(window.id) + QStringLiteral(" bundle=") +
                   window.ownerBundleID.value_or(QStringLiteral("nil")) + QStringLiteral(" screen=") +
                   overlapScreenDiagnostics(*screen, window.owningDisplayID, W) + QStringLiteral(" cachedBounds=") +
                   rectText(window.bounds) + QStringLiteral(" axBefore=") + rectText(W) + QStringLiteral(" dockAX=") +
                   rectText(D) + QStringLiteral(" targetOrigin=") + pairText(target.x(), target.y()) +
                   QStringLiteral(" targetSize=") + pairText(target.width(), target.height()));
    const platform::DisplayInfo selected = *screen;
    QPointer<QuaylineService> self(this);
    applyOverlapFrame(window, target, [self, window, selected, target, done = std::move(done)]() mutable {
        if (self) self->verifyOverlapResize(window, selected, target, std::move(done));
    });
}

// Finds the display whose dock the window has to respect, or none. Displays without a known,
// non-zero dock frame are no candidates.
std::optional<platform::DisplayInfo> QuaylineService::overlapTargetScreen(std::optional<std::uint32_t> owningDisplayID,
                                                                          const QRectF& frame) const {
    const platform::Displays& displays = m_platform.displays();
    const QList<platform::DisplayInfo> all = displays.displays();
    QList<platform::DisplayInfo> candidates;
    for (const platform::DisplayInfo& screen : all) {
        const auto it = dockScreenFrames.find(ScreenIdentity::stableIdentifier(displays, screen));
        if (it != dockScreenFrames.end() && !isZero(it->second)) candidates.append(screen);
    }
    if (candidates.isEmpty()) return std::nullopt;
    const auto byNumber = [&](std::uint32_t number) -> std::optional<platform::DisplayInfo> {
        for (const platform::DisplayInfo& screen : candidates)
            if (screen.displayID == number) return screen;
        return std::nullopt;
    };
    // The search runs over all displays and not just the candidates. A window on a display without
    // a dock thus yields nothing, instead of being fitted to the dock of a neighbour. The owning
    // display id is a fallback for a frame that matches no display.
    if (const auto picked = ScreenIdentity::screenForCGRect(displays, all, frame)) return byNumber(picked->displayID);
    if (owningDisplayID) return byNumber(*owningDisplayID);
    return std::nullopt;
}

// Calls next in both cases, with false when the window must be left alone, so that the caller can
// still finish its chain.
void QuaylineService::unlessMaximizedNow(const CapturedWindow& window, std::function<void(bool fittable)> next) {
    // Read just before each write: the user may have maximized the window or made it full screen since it was
    // measured, and managers take a move or resize of such a window for taking that back.
    offMain<Frame>([this, window] { return readFrame(window); },
                   [next = std::move(next)](Frame live) { next(!isMaximizedOrFullScreen(live)); });
}

void QuaylineService::applyOverlapFrame(const CapturedWindow& window, QRectF target, std::function<void()> done) {
    // Moved first, so that the new size fits on the screen; then placed and sized. Errors only end
    // the step: the verification that follows reads what the window really did.
    QPointer<QuaylineService> self(this);
    // A refusal also goes through done, so the verification runs even if nothing was written, and
    // recognizes a maximized window by itself.
    unlessMaximizedNow(window, [self, window, target, done = std::move(done)](bool fittable) mutable {
        paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
        if (!facade || !fittable) return done();
        // Matters for a dock on the left, whose target has a new origin. For the right and the
        // bottom the target keeps the measured origin.
        facade->setPosition(
            window, target.topLeft(),
            [self, window, target, done = std::move(done)](std::optional<paneforge::WindowOperationError>) mutable {
                if (!self) return;
                self->after(overlapResizePreMoveDelay, [self, window, target, done = std::move(done)]() mutable {
                    if (!self) return done();
                    // The state is read a second time because the pause after the move leaves room
                    // for the user to maximize the window.
                    self->unlessMaximizedNow(
                        window, [self, window, target, done = std::move(done)](bool fittable) mutable {
                            paneforge::Paneforge* facade = self ? self->paneforge() : nullptr;
                            if (!facade || !fittable) return done();
                            facade->setAccessibilityFrame(
                                window, target,
                                [done = std::move(done)](std::optional<paneforge::WindowOperationError>) { done(); });
                        });
                });
            });
    });
}

// Waits, reads the frame back and compares. A misfit gets one more write and one more look; if
// that fails too, the window earns a strike and a retry is requested. A fit is noted in
// appliedResizesByWindowID only after it was seen to hold, and that is what measureDockOverlap
// relies on to recognize a fight.
void QuaylineService::verifyOverlapResize(const CapturedWindow& window, const platform::DisplayInfo& screen,
                                          QRectF target, std::function<void(bool retry)> done) {
    after(overlapResizeVerifyDelay, [this, window, screen, target, done = std::move(done)]() mutable {
        offMain<Frame>(
            [this, window] { return readFrame(window); },
            [this, window, screen, target, done = std::move(done)](Frame read) mutable {
                if (!read.frame) return done(false);
                // Not the fit failing: the window was maximized or made full screen since it was measured.
                if (isMaximizedOrFullScreen(read)) {
                    overlapLog(QStringLiteral("overlapMaximizedSkip"),
                               QStringLiteral("windowId=") + QString::number(window.id) + QStringLiteral(" window=") +
                                   rectText(*read.frame) + QStringLiteral(" during=resize"));
                    return done(false);
                }
                const platform::Displays& displays = m_platform.displays();
                const auto finalScreen = ScreenIdentity::screenForCGRect(displays, displays.displays(), *read.frame);
                // A window that landed on another display is corrected even if its frame is within
                // the tolerance.
                const bool wrongDisplay = !finalScreen || finalScreen->displayID != screen.displayID;
                // Windows may round their size, as terminals do to whole character cells, so up to
                // 8 per component passes as fitted.
                const bool matches = framesMatch(*read.frame, target, 8);
                const QString expected = ScreenIdentity::debugSummary(displays, screen);
                const QString finalText =
                    finalScreen ? ScreenIdentity::debugSummary(displays, *finalScreen) : QStringLiteral("nil");
                const bool correcting = wrongDisplay || !matches;
                overlapLog(
                    QStringLiteral("resizeOverlapResult"),
                    QStringLiteral("windowId=") + QString::number(window.id) +
                        (correcting ? QStringLiteral(" status=correcting") : QStringLiteral(" status=ok")) +
                        QStringLiteral(" expected=") + expected + QStringLiteral(" final=") + finalText +
                        QStringLiteral(" owningDisplayID=") +
                        (window.owningDisplayID ? QString::number(*window.owningDisplayID) : QStringLiteral("nil")) +
                        QStringLiteral(" target=") + rectText(target) + QStringLiteral(" axAfter=") +
                        rectText(*read.frame));
                if (!correcting) {
                    // The size the window really took is stored, not the target, because the
                    // cooldown compares it with later live readings.
                    recordRecentResize(window.id, read.frame->size());
                    m_overlap.appliedResizesByWindowID.insert(window.id, {now(), read.frame->size()});
                    return done(false);
                }
                applyOverlapFrame(
                    window, target, [this, window, screen, target, expected, done = std::move(done)]() mutable {
                        after(overlapResizeVerifyDelay, [this, window, target, expected,
                                                         done = std::move(done)]() mutable {
                            offMain<Frame>(
                                [this, window] { return readFrame(window); },
                                [this, window, target, expected, done = std::move(done)](Frame again) mutable {
                                    if (!again.frame) {
                                        // Nothing could be read, so the target size stands in for
                                        // the cooldown. The fit is not noted as applied, since
                                        // nobody saw it hold.
                                        recordRecentResize(window.id, target.size());
                                        return done(false);
                                    }
                                    if (isMaximizedOrFullScreen(again)) return done(false);
                                    // Recorded before the result is judged, so a window that
                                    // refused the size has a cooldown too and the retry does not
                                    // write again at once.
                                    recordRecentResize(window.id, again.frame->size());
                                    const platform::Displays& displays = m_platform.displays();
                                    const auto finalScreen =
                                        ScreenIdentity::screenForCGRect(displays, displays.displays(), *again.frame);
                                    overlapLog(QStringLiteral("resizeOverlapCorrection"),
                                               QStringLiteral("windowId=") + QString::number(window.id) +
                                                   QStringLiteral(" expected=") + expected + QStringLiteral(" final=") +
                                                   (finalScreen ? ScreenIdentity::debugSummary(displays, *finalScreen)
                                                                : QStringLiteral("nil")) +
                                                   QStringLiteral(" target=") + rectText(target) +
                                                   QStringLiteral(" axAfterCorrection=") + rectText(*again.frame));
                                    // The frame alone decides here; the display found above goes
                                    // into the log.
                                    if (framesMatch(*again.frame, target, 8)) {
                                        m_overlap.appliedResizesByWindowID.insert(window.id,
                                                                                  {now(), again.frame->size()});
                                        return done(false);
                                    }
                                    recordOverlapFightStrike(window.id, QStringLiteral("refused-correction"));
                                    done(true);
                                });
                        });
                    });
            });
    });
}

// True means the window may be measured. During the cooldown a size within 2 of the recorded one
// is taken for the echo of the last fit: after 800 x 600, a reading of 801 x 600 is held back and
// 803 x 600 goes through. A mere move does not end the cooldown.
bool QuaylineService::isOutsideResizeCooldown(std::uint32_t windowID, QSizeF size) {
    const auto it = m_overlap.recentResizesByWindowID.constFind(windowID);
    if (it == m_overlap.recentResizesByWindowID.constEnd() || now() - it->date >= resizeCooldown) return true;
    if (std::abs(size.width() - it->targetSize.width()) > 2) return true;
    return std::abs(size.height() - it->targetSize.height()) > 2;
}

void QuaylineService::recordRecentResize(std::uint32_t windowID, QSizeF size) {
    const double t = now();
    m_overlap.recentResizesByWindowID.insert(windowID, {t, size});
    // Clears out entries of other windows as well, so the map does not grow with windows long
    // closed. The 2 seconds must not be less than resizeCooldown, or a cooldown would end early
    // when another window is recorded.
    m_overlap.recentResizesByWindowID.removeIf([t](const auto& entry) { return t - entry.value().date >= 2.0; });
}

// Counts how often a window undid or refused a fit. The time runs from the last strike, not the
// first, so strikes add up as long as each follows the previous one closely enough. A new record
// starts with 0 strikes and the current time, and therefore leaves here with 1.
void QuaylineService::recordOverlapFightStrike(std::uint32_t windowID, const QString& reason) {
    const double t = now();
    OverlapFight fight = m_overlap.fightsByWindowID.value(windowID, OverlapFight{0, t, std::nullopt});
    if (t - fight.lastStrikeDate > overlapFightStrikeWindow)
        fight.strikes = 1;
    else
        ++fight.strikes;
    fight.lastStrikeDate = t;
    const QString details = QStringLiteral("windowId=") + QString::number(windowID) + QStringLiteral(" reason=") +
                            reason + QStringLiteral(" strikes=") + QString::number(fight.strikes);
    if (fight.strikes < overlapFightStrikeLimit) {
        overlapLog(QStringLiteral("overlapFightStrike"), details);
    } else {
        // Further checks stop at isInOverlapBackoff until this time. The seconds in the message
        // below are fixed text and do not follow a change of overlapFightBackoff.
        fight.backoffUntil = t + overlapFightBackoff;
        overlapLog(QStringLiteral("overlapFightBackoff"), details + QStringLiteral(" backoffSeconds=60"));
    }
    m_overlap.fightsByWindowID.insert(windowID, fight);
}

// A query with a side effect: once the pause is over, the whole record goes, strikes included, so
// that a single new strike does not start the next pause at once. Strikes that have not led to a
// pause stay.
bool QuaylineService::isInOverlapBackoff(std::uint32_t windowID) {
    const auto it = m_overlap.fightsByWindowID.constFind(windowID);
    if (it == m_overlap.fightsByWindowID.constEnd() || !it->backoffUntil) return false;
    if (now() < *it->backoffUntil) return true;
    m_overlap.fightsByWindowID.remove(windowID);
    return false;
}

// Text for the log, telling apart the display that was selected, the one the window claims and
// those its frame really touches.
QString QuaylineService::overlapScreenDiagnostics(const platform::DisplayInfo& screen,
                                                  std::optional<std::uint32_t> display, const QRectF& frame) const {
    const platform::Displays& displays = m_platform.displays();
    return QStringLiteral("selected=") + ScreenIdentity::debugSummary(displays, screen) +
           QStringLiteral(" owningDisplayID=") + (display ? QString::number(*display) : QStringLiteral("nil")) +
           QStringLiteral(" intersections=[") + ScreenIdentity::overlapSummary(displays, frame) + u']';
}

} // namespace quayline
