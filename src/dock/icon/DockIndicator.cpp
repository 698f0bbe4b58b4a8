/*
 * Draws the window dots, handle bar or launch pulse of an icon, with geometry() as the one source
 * of lengths, offsets, colour roles and opacities. geometry() knows just two poses, hovered and
 * not; paint() and showsSomething() work out both and blend them by hoverProgress(). setInputs()
 * starts the hover spring and the launch clock, the ticker drives onFrame() while either still
 * moves, and syncVisibility() hides the node when nothing would show.
 */
#include "dock/icon/DockIndicator.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/DockMath.h"
#include "dock/icon/LaunchingIndicatorPulse.h"
#include "dock/icon/WindowCountDots.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

using IconState = DockIconState;

} // namespace

DockIndicator::Geometry DockIndicator::geometry(const Inputs& inputs) {
    Geometry g;
    g.showsHandle = inputs.isHovered || (inputs.focusedAppHandleBar && inputs.state == IconState::focused);
    if (g.showsHandle) {
        // With an icon of 48 the handle is 26.4 long when hovered and 20.16 for a focused app at
        // rest.
        g.length = inputs.iconSize * (inputs.isHovered ? 0.55 : 0.42);
    } else {
        // Five windows get the length of four dots, and none still gets that of one.
        const qint64 n = isLive(inputs.state) ? std::clamp<qint64>(inputs.windowCount, 1, 4) : 1;
        g.length = WindowCountDots::length(int(n), 4, 3);
    }

    // Other styles need a live state; hoverHandle also shows for a hovered icon that is idle or
    // selected.
    if (inputs.style == Style::hoverHandle && inputs.isHovered)
        g.opacity = 1;
    else
        g.opacity = isLive(inputs.state) ? 1 : 0;

    switch (inputs.state) {
    case IconState::idle:
        g.colorRole = inputs.style == Style::hoverHandle ? ColorRole::secondary : ColorRole::clear;
        break;
    case IconState::running:
        g.colorRole = ColorRole::secondary;
        break;
    case IconState::launching:
    case IconState::focused:
    case IconState::selected:
        g.colorRole = ColorRole::accent;
        break;
    }

    // At the bottom, hovering moves the mark from 0.5 down to 1 up, away from the edge.
    const double toEdge = inputs.isHovered ? -1.0 : 0.5; // positive: towards the screen edge
    switch (inputs.position) {
    case DockPosition::bottom:
        g.offset = {0, toEdge};
        break;
    case DockPosition::top:
        g.offset = {0, -toEdge};
        break;
    case DockPosition::left:
        g.offset = {-toEdge, 0};
        break;
    case DockPosition::right:
        g.offset = {toEdge, 0};
        break;
    }
    g.frameSize = frameSize(inputs.iconSize, inputs.position);

    g.launching = inputs.state == IconState::launching;
    g.pulseDotCount = g.showsHandle ? 0 : int(std::max<qint64>(inputs.windowCount, 1));
    const bool counted = inputs.state == IconState::running || inputs.state == IconState::focused;
    g.dotCount = counted ? int(std::max<qint64>(inputs.windowCount, 1)) : 0;
    // A running icon with no windows thus gets a single dot, outlined and of size 5 instead of 4.
    g.dotSize = inputs.windowCount == 0 ? 5 : 4;
    g.dotsOutlined = inputs.windowCount == 0;
    g.barOpacity = g.showsHandle ? 1 : 0;
    g.dotsOpacity = g.showsHandle ? 0 : 1;
    return g;
}

QSizeF DockIndicator::frameSize(double iconSize, DockPosition position) {
    return isHorizontal(position) ? QSizeF(iconSize, thickness) : QSizeF(thickness, iconSize);
}

QColor DockIndicator::color(ColorRole role, const Colors& colors) {
    switch (role) {
    case ColorRole::clear:
        return Qt::transparent;
    case ColorRole::secondary:
        return colors.secondary;
    case ColorRole::accent:
        return colors.accent;
    }
    return Qt::transparent;
}

// The hover value starts at its end, so an indicator created as hovered does not animate in.
DockIndicator::DockIndicator(platform::Platform& platform, Inputs inputs, Colors colors)
    : DockNode(QStringLiteral("indicator"))
    , m_platform(platform)
    , m_inputs(inputs)
    , m_colors(std::move(colors))
    , m_hover(inputs.isHovered ? 1.0 : 0.0)
    , m_ticker(platform, [this] { return onFrame(); }) {
    setFrame(QRectF(frame().topLeft(), frameSize(inputs.iconSize, inputs.position)));
    if (m_inputs.state == IconState::launching) startPulse();
    syncVisibility();
}

void DockIndicator::startPulse() {
    m_launchStart = now();
    // The speed is kept for the whole launch, so that onFrame() and paint() judge the pulse by the
    // same one even if the setting changes.
    m_launchSpeed = DockAnimationSpeed::current();
    if (LaunchingIndicatorPulse::isPulsing(0, m_launchSpeed)) m_ticker.start();
}

DockIndicator::~DockIndicator() = default;

void DockIndicator::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs) return;
    const Inputs old = m_inputs;
    m_inputs = inputs;
    setFrame(QRectF(frame().topLeft(), frameSize(inputs.iconSize, inputs.position)));
    if (old.isHovered != inputs.isHovered) {
        const double speed = DockAnimationSpeed::current();
        // Without a response there is no spring to run, so the value jumps and the update() below
        // draws it.
        if (const auto response = DockAnimationSpeed::response(hoverResponse, speed)) {
            m_hover.animateTo(inputs.isHovered ? 1 : 0, *response, 1.0, now());
            m_ticker.start();
        } else {
            m_hover.jumpTo(inputs.isHovered ? 1 : 0);
        }
    }
    // Only entering the launching state restarts the clock; a window count that changes during the
    // launch leaves the pulse in step.
    if (inputs.state == IconState::launching && old.state != IconState::launching) startPulse();
    syncVisibility();
    update();
}

// Visibility hangs on the colour role, not on the colour itself, so a repaint is enough.
void DockIndicator::setColors(const Colors& colors) {
    if (colors == m_colors) return;
    m_colors = colors;
    update();
}

double DockIndicator::hoverProgress() const {
    return std::clamp(m_hover.value(now()), 0.0, 1.0);
}

bool DockIndicator::showsSomething() const {
    Inputs rest = m_inputs;
    rest.isHovered = false;
    Inputs hovered = m_inputs;
    hovered.isHovered = true;
    const double h = hoverProgress();
    const double opacity = lerp(geometry(rest).opacity, geometry(hovered).opacity, h);
    // At the start of a hover the blend is still 0 while the target pose is visible; without this
    // the node would stay hidden until the spring had settled. On the way out it is the blend that
    // keeps the node shown.
    const bool settlingVisible = geometry(m_inputs).opacity > 0;
    return (opacity > 0 || settlingVisible) && geometry(m_inputs).colorRole != ColorRole::clear;
}

double DockIndicator::now() const {
    return m_platform.clock().monotonicSeconds();
}

bool DockIndicator::onFrame() {
    update();
    const bool moving = m_hover.isMoving(now());
    // Decides again once the spring has settled: an idle icon whose handle has faded out is hidden
    // here.
    if (!moving) syncVisibility();
    return moving || (m_inputs.state == IconState::launching &&
                      LaunchingIndicatorPulse::isPulsing(now() - m_launchStart, m_launchSpeed));
}

void DockIndicator::syncVisibility() {
    setHidden(!showsSomething());
}

void DockIndicator::paint(QPainter& painter) const {
    Inputs rest = m_inputs;
    rest.isHovered = false;
    Inputs hovered = m_inputs;
    hovered.isHovered = true;
    const Geometry a = geometry(rest);
    const Geometry b = geometry(hovered);
    const double h = hoverProgress();
    const double opacity = lerp(a.opacity, b.opacity, h);
    // The role depends on style and state, not on hover, so the colour needs no blend.
    const QColor colour = color(geometry(m_inputs).colorRole, m_colors);
    if (opacity <= 0 || colour.alpha() == 0) return;

    const double length = lerp(a.length, b.length, h);
    const QPointF offset(lerp(a.offset.x(), b.offset.x(), h), lerp(a.offset.y(), b.offset.y(), h));
    const QPointF centre = bounds().center() + offset;
    const bool horizontal = isHorizontal(m_inputs.position);

    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    if (m_inputs.state == IconState::launching) {
        // A dot count cannot be blended, so the pulse switches pose half way: below 0.5 it has the
        // resting dots, from there on none, while the length keeps gliding.
        const Geometry& shown = h >= 0.5 ? b : a;
        LaunchingIndicatorPulse pulse{colour, shown.pulseDotCount, length, barThickness, 4, 3, horizontal};
        pulse.paint(painter, centre, now() - m_launchStart, m_launchSpeed);
    } else {
        // Bar and dots cross-fade: at h = 0.25 the bar is at 0.25 and the dots at 0.75. A focused
        // app with its handle bar has the bar at 1 in both poses, so no dots appear.
        const double barOpacity = lerp(a.barOpacity, b.barOpacity, h);
        if (barOpacity > 0) {
            painter.save();
            painter.setOpacity(painter.opacity() * barOpacity);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            const QSizeF size = horizontal ? QSizeF(length, barThickness) : QSizeF(barThickness, length);
            painter.drawRoundedRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size),
                                    barThickness / 2, barThickness / 2);
            painter.restore();
        }
        const double dotsOpacity = lerp(a.dotsOpacity, b.dotsOpacity, h);
        // Idle and selected icons have a dot count of 0 and show just the bar.
        if (dotsOpacity > 0 && a.dotCount > 0) {
            painter.save();
            painter.setOpacity(painter.opacity() * dotsOpacity);
            WindowCountDots dots{a.dotCount, colour, m_inputs.position, a.dotSize, 3, a.dotsOutlined, false};
            dots.paint(painter, centre);
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace quayline
