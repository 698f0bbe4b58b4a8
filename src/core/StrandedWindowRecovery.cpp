/*
 * Brings framed windows whose centre lies on no display back onto the nearest one after a monitor
 * goes or moves. A change signal leads to one queued comparison of the old and new display frames;
 * if an old one is missing, recover() goes through the visible top-level windows, parents first,
 * and moves the stranded ones. A window that may be under a drag is skipped, and a timer runs the
 * pass again. Geometry is kept with a top-left origin, and frames and usable areas are listed in
 * the same display order so that one index serves both.
 */
#include "core/StrandedWindowRecovery.h"

#include "platform/Geometry.h"
#include "platform/Input.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace quayline {

namespace {

constexpr const char* byItselfProperty = "quaylineComesBackByItself";

bool isLookedAfter(const QWidget& window) {
    if (!window.isWindow() || !window.isVisible() || window.isMinimized()) return false;
    if (window.property(byItselfProperty).toBool()) return false;
    const Qt::WindowType type = window.windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    const Qt::WindowFlags flags = window.windowFlags();
    return !flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::X11BypassWindowManagerHint);
}

// Zero inside the rectangle; outside it, the straight line to the closest edge or corner: a point
// 30 to the right of and 40 below a corner is 50 away.
double distanceBetween(QPoint point, const QRect& rect) {
    const double dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

StrandedWindowRecovery::StrandedWindowRecovery(platform::Displays& displays, const platform::Input* input,
                                               QObject* parent)
    : QObject(parent)
    , m_displays(displays)
    , m_input(input) {
    // Construction only subscribes: windows already stranded wait for the next loss of a monitor
    // or a direct call of recover().
    whenMonitorsGoOrMove(m_displays, *this, [this] { recover(); });
}

void StrandedWindowRecovery::whenMonitorsGoOrMove(platform::Displays& displays, QObject& context,
                                                  std::function<void()> check) {
    struct Watch {
        QList<QRect> frames;
        bool posted = false;
    };
    // The state outlives this call, since the connection and a queued check both hold it. It
    // starts from the frames as they are now, so that the first change has something to be
    // compared with.
    auto watch = std::make_shared<Watch>(Watch{displayFrames(displays), false});
    QObject::connect(&displays, &platform::Displays::displaysChanged, &context,
                     [&displays, &context, watch, check = std::move(check)] {
                         // The first signal of a burst queues the check and the later ones return
                         // here. The flag is cleared before the comparison, so a change that
                         // arrives during `check` queues another one.
                         if (std::exchange(watch->posted, true)) return;
                         QMetaObject::invokeMethod(
                             &context,
                             [&displays, watch, check] {
                                 watch->posted = false;
                                 QList<QRect> now = displayFrames(displays);
                                 const bool lost = aMonitorWentOrMoved(watch->frames, now);
                                 // Replaced even when nothing was lost: a monitor that has just
                                 // come must be known here for its later loss to be noticed.
                                 watch->frames = std::move(now);
                                 if (lost) check();
                             },
                             Qt::QueuedConnection);
                     });
}

QList<QRect> StrandedWindowRecovery::displayFrames(const platform::Displays& displays) {
    const std::optional<platform::DisplayInfo> main = displays.mainDisplay();
    QList<QRect> frames;
    for (const platform::DisplayInfo& screen : displays.displays())
        frames.append(platform::toTopLeftOrigin(screen.frame, main ? main->frame.height() : screen.frame.height())
                          .toAlignedRect());
    return frames;
}

bool StrandedWindowRecovery::aMonitorWentOrMoved(const QList<QRect>& before, const QList<QRect>& after) {
    return std::any_of(before.cbegin(), before.cend(), [&](const QRect& frame) { return !after.contains(frame); });
}

bool StrandedWindowRecovery::mayBeDragged(const QRect& frame, const platform::Input* input) {
    if (!input || !input->isAnyMouseButtonPressed()) return false;
    const std::optional<QPointF> pointer = input->pointerPosition();
    // Held where it cannot be read: it may be on the window.
    return !pointer || frame.contains(pointer->toPoint());
}

void StrandedWindowRecovery::comesBackByItself(QWidget& window) {
    window.setProperty(byItselfProperty, true);
}

bool StrandedWindowRecovery::liesOnADisplay(const QRect& frame, const QList<QRect>& displays) {
    return std::any_of(displays.cbegin(), displays.cend(),
                       [&](const QRect& display) { return display.contains(frame.center()); });
}

qsizetype StrandedWindowRecovery::nearestArea(const QRect& frame, const QList<QRect>& areas) {
    qsizetype nearest = -1;
    double shortest = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < areas.size(); ++i)
        if (const double distance = distanceBetween(frame.center(), areas[i]); distance < shortest) {
            shortest = distance;
            nearest = i;
        }
    return nearest;
}

QRect StrandedWindowRecovery::fittedInto(const QRect& frame, const QRect& area, QSize minimum) {
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(minimum);
    // In an area from 0 to 1920, a window 800 wide at x = 2500 comes to 1920 - 800 = 1120. The
    // outer maximum puts a window wider than the area at the area's left edge.
    const int left = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - size.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - size.height()));
    return QRect(QPoint(left, top), size);
}

void StrandedWindowRecovery::recover() {
    const QList<platform::DisplayInfo> all = m_displays.displays();
    if (all.isEmpty()) return;
    const std::optional<platform::DisplayInfo> main = m_displays.mainDisplay();
    const qreal mainHeight = main ? main->frame.height() : all.front().frame.height();
    const QList<QRect> frames = displayFrames(m_displays);
    QList<QRect> areas;
    for (const platform::DisplayInfo& display : all)
        areas.append(platform::toTopLeftOrigin(m_displays.windowFrame(display), mainHeight).toRect());
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (isLookedAfter(*window)) windows.append(window);
    // A window before the dialogs over it, which may follow it.
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* window) { return !window->parentWidget(); });
    // Filled parents first, so that a dialog is centred on the place its parent comes to and
    // fitted into the same area.
    QHash<const QWidget*, std::pair<QRect, QRect>> moved; // the frame each window comes to, and its area
    QSet<const QWidget*> held;
    for (QWidget* window : std::as_const(windows)) {
        const QRect frame = window->frameGeometry();
        // window() climbs from the parent widget to the top-level window holding it, which is the
        // key used in `held` and `moved`. Without a parent this is null, which is in neither.
        const QWidget* over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (liesOnADisplay(frame, frames) || held.contains(over)) continue;
        if (mayBeDragged(frame, m_input)) {
            held.insert(window);
            // Looked at again once the button is up; its dialogs go with it.
            if (!std::exchange(m_recheckPending, true))
                QTimer::singleShot(dragRecheck, this, [this] {
                    m_recheckPending = false;
                    recover();
                });
            continue;
        }
        // The thickness of the window's decoration on each side: the fit is worked out for the
        // whole frame, while resize() and the minimum size speak of the content alone.
        const QMargins margins(window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
                               frame.right() - window->geometry().right(),
                               frame.bottom() - window->geometry().bottom());
        const QSize minimum = window->minimumSize().grownBy(margins);
        QRect target;
        QRect area;
        if (const auto parent = moved.constFind(over); over && parent != moved.cend()) {
            QRect centred(QPoint(), frame.size());
            centred.moveCenter(parent->first.center());
            area = parent->second;
            target = fittedInto(centred, area, minimum);
        } else {
            const qsizetype nearest = nearestArea(frame, frames);
            if (nearest < 0) continue;
            // A display whose usable area is empty lends its whole frame instead.
            area = areas[nearest].isEmpty() ? frames[nearest] : areas[nearest];
            target = fittedInto(frame, area, minimum);
        }
        const QSize content = target.size().shrunkBy(margins);
        if (content != window->size()) window->resize(content);
        // A window's position is its frame's.
        window->move(target.topLeft());
        moved.insert(window, {target, area});
    }
}

} // namespace quayline
