/*
 * Drives the settings pill from two springs, one following the shelf's open state and one the
 * press, which layout and painting sample at the current clock time. Controller signals and
 * presses give the springs new targets and start the ticker, whose onFrame lays out, repaints and
 * reports whether either spring still moves. Hover takes another path: enter and leave feed the
 * hover gate, and the shared hover state's signal asks for a repaint and a tooltip check. The
 * content child comes from the factory in the inputs and needs layoutContent after it is replaced.
 */
#include "dock/cells/SettingsPillContainer.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/cells/DockSettingsButton.h"
#include "dock/cells/MagnifiedControlHost.h"
#include "kit/DockCardBackground.h"
#include "kit/DockIconHoverState.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <chrono>

namespace quayline {

SettingsPillContainer::SettingsPillContainer(platform::Platform& platform, Inputs inputs)
    : DockNode(QStringLiteral("settingsPill"))
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_press([this](const SimultaneousDrag::Value&) { setPressed(true); },
              [this](const SimultaneousDrag::Value&) {
                  // The highlight begins to fade before the callback runs.
                  setPressed(false);
                  // Wherever the pointer is let go.
                  if (m_inputs.openSettingsWindow) m_inputs.openSettingsWindow();
              })
    , m_ticker(platform, [this] { return onFrame(); }) {
    m_shelf.jumpTo(isShelfOpen() ? 1 : 0);
    // The by-value parameter takes a copy, which is then moved back into m_inputs. This call
    // creates the hover gate that pointerEvent dereferences, and builds the first content.
    setInputs(m_inputs);
}

SettingsPillContainer::~SettingsPillContainer() {
    // Its last deactivation writes the shared hover state, which outlives the pill.
    m_hover.reset();
}

// Replaces the inputs without animation. The old connections go first, because the new inputs may
// name another controller or hover state, and because keeping them would make one signal run its
// handler twice.
void SettingsPillContainer::setInputs(Inputs inputs) {
    QObject::disconnect(m_expansionConnection);
    QObject::disconnect(m_hoverConnection);
    m_inputs = std::move(inputs);
    DockHoverActivation::Inputs hover;
    hover.hoverState = m_inputs.hoverState;
    hover.suppressionScope = QString::fromLatin1(DockSettingsButton::hoverScope);
    hover.suppressionKey = QStringLiteral("settingsButton");
    if (m_hover)
        m_hover->setInputs(std::move(hover));
    else
        m_hover = std::make_unique<DockHoverActivation>(m_platform.scheduler(), std::move(hover));
    if (m_inputs.hoverState)
        m_hoverConnection =
            QObject::connect(m_inputs.hoverState, &DockIconHoverState::isHoveredChanged, &m_connections, [this] {
                update();
                tooltipRequestMayHaveChanged();
            });
    m_ticker.setClock(m_inputs.frameClock ? *m_inputs.frameClock : m_platform.frameClock(QString()));
    if (m_inputs.expansionController)
        m_expansionConnection = QObject::connect(m_inputs.expansionController, &DockExpansionController::stateChanged,
                                                 &m_connections, [this] { shelfChanged(true); });
    // With false this settles the spring at the new state but leaves the content alone; the
    // rebuild below follows even if the shelf state is the same, since the factory itself may
    // differ.
    shelfChanged(false);
    // The old child is destroyed at the end of this block, before its successor is built. Inputs
    // without a factory keep the present child.
    if (m_content && m_inputs.content) {
        std::unique_ptr<DockNode> old = takeChild(m_content);
        m_content = nullptr;
    }
    if (m_inputs.content) {
        m_builtForShelfOpen = isShelfOpen();
        if (auto built = m_inputs.content(m_builtForShelfOpen)) m_content = &addChild(std::move(built));
    }
    layoutContent();
    update();
}

// Without a controller the shelf counts as closed, as it does in every state but superExpanded.
bool SettingsPillContainer::isShelfOpen() const {
    return m_inputs.expansionController &&
           m_inputs.expansionController->state() == DockExpansionController::ExpansionState::superExpanded;
}

double SettingsPillContainer::now() const {
    return m_platform.clock().monotonicSeconds();
}

// Brings the spring and the content in line with the controller. A notice that leaves the target
// unchanged does not restart a motion under way.
void SettingsPillContainer::shelfChanged(bool animate) {
    const double target = isShelfOpen() ? 1 : 0;
    if (target != m_shelf.target()) {
        // An empty response, either from a call without animation or from the speed setting, makes
        // the spring jump, so no ticker is needed.
        const auto response = animate ? DockAnimationSpeed::response(0.2, DockAnimationSpeed::current()) : std::nullopt;
        if (response) {
            m_shelf.animateTo(target, *response, 1.0, now());
            m_ticker.start();
        } else {
            m_shelf.jumpTo(target);
        }
    }
    // Compares with the state the content was built for, so a change between two states that both
    // count as closed keeps the child.
    if (animate && m_inputs.content && m_builtForShelfOpen != isShelfOpen()) {
        if (m_content) {
            std::unique_ptr<DockNode> old = takeChild(m_content);
            m_content = nullptr;
        }
        m_builtForShelfOpen = isShelfOpen();
        if (auto built = m_inputs.content(m_builtForShelfOpen)) m_content = &addChild(std::move(built));
    }
    layoutContent();
    update();
}

// showsBackground hides only the card; the padding in edgePadding follows the shelf either way.
double SettingsPillContainer::backgroundProgress() const {
    if (!m_inputs.showsBackground) return 0;
    return std::clamp(m_shelf.value(now()), 0.0, 1.0);
}

// Shrinks as the shelf opens: a chin of 8 gives 8 when closed, 6 at a quarter open and 0 when
// open.
double SettingsPillContainer::edgePadding() const {
    return m_inputs.chin * (1 - std::clamp(m_shelf.value(now()), 0.0, 1.0));
}

double SettingsPillContainer::pressedHighlight() const {
    return std::clamp(m_highlight.value(now()), 0.0, 1.0) * pressedHighlightOpacity;
}

// Takes the chin off the screen-edge side, then centres pillLength along the dock. For a bottom
// dock with bounds 60 by 64 at the origin, chin 8, a closed shelf and length 48, the area is 60 by
// 56 and the result starts at (6, 0) and measures 48 by 56. A length beyond the bounds overhangs
// equally at both ends.
QRectF SettingsPillContainer::contentFrame() const {
    const QRectF b = bounds();
    const double pad = edgePadding();
    QRectF area = b;
    switch (m_inputs.dockPosition) {
    case DockPosition::bottom:
        area.setBottom(b.bottom() - pad);
        break;
    case DockPosition::top:
        area.setTop(b.top() + pad);
        break;
    case DockPosition::left:
        area.setLeft(b.left() + pad);
        break;
    case DockPosition::right:
        area.setRight(b.right() - pad);
        break;
    }
    const double length = m_inputs.pillLength;
    if (isHorizontal(m_inputs.dockPosition)) return {area.center().x() - length / 2, area.top(), length, area.height()};
    return {area.left(), area.center().y() - length / 2, area.width(), length};
}

void SettingsPillContainer::layoutContent() {
    if (m_content) m_content->setFrame(contentFrame());
}

bool SettingsPillContainer::onFrame() {
    // Read before the layout, so when a spring is at rest at t, this frame has already placed the
    // content at its final position.
    const double t = now();
    layoutContent();
    update();
    return m_shelf.isMoving(t) || m_highlight.isMoving(t);
}

void SettingsPillContainer::setPressed(bool pressed) {
    // A repeated call with the same state must not restart the highlight's spring.
    if (pressed == m_pressed) return;
    m_pressed = pressed;
    const double target = pressed ? 1 : 0;
    if (const auto response = DockAnimationSpeed::response(0.15, DockAnimationSpeed::current())) {
        m_highlight.animateTo(target, *response, 1.0, now());
        m_ticker.start();
    } else {
        m_highlight.jumpTo(target);
    }
    update();
}

// With no content, or content of another type, the cast gives null and the rounded rectangle alone
// decides.
bool SettingsPillContainer::contains(const QPointF& point) const {
    // A magnified gear takes the pointer where it is drawn, also beyond the pill.
    if (const auto* host = dynamic_cast<const MagnifiedControlHost*>(m_content); host && host->drawnContains(point))
        return true;
    return roundedRectContains(bounds(), m_inputs.dockBackgroundRadius, point);
}

bool SettingsPillContainer::pointerEvent(const DockPointerEvent& event) {
    using K = DockPointerEvent::Kind;
    if (event.kind == K::enter || event.kind == K::leave) {
        m_hover->hoverChanged(event.kind == K::enter);
        return true;
    }
    // Events other than enter and leave all reach the drag, whatever is returned. The result
    // checks both fields because a release names the left button in button while buttons no longer
    // holds it.
    m_press.pointerEvent(event);
    // The pill keeps the pointer from its press to the release, so the release counts wherever it lands.
    return event.button == Qt::LeftButton || (event.buttons & Qt::LeftButton);
}

std::optional<TooltipData> SettingsPillContainer::tooltipRequest() const {
    const bool hovered = m_inputs.hoverState && m_inputs.hoverState->isHovered();
    // frame() is in the parent's coordinates, so the parent's transform maps it to the root, not
    // the pill's own.
    const QRectF anchor = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
    return DockSettingsButton::settingsTooltip(m_inputs.iconSize).tooltip(hovered, anchor);
}

// The highlight is drawn after the card and so lies over it, with the same corner radius that
// contains uses.
void SettingsPillContainer::paint(QPainter& painter) const {
    const double radius = m_inputs.dockBackgroundRadius;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (const double card = backgroundProgress(); card > 0) {
        // The controls' auxiliary card, faded in with the shelf (by the painter's opacity: one cached card).
        DockHoverCardBackground background;
        background.state = DockCardState::auxiliary;
        background.cornerRadius = radius;
        const bool hovered = m_inputs.hoverState && m_inputs.hoverState->isHovered();
        // The inner save keeps the card's opacity from also fading the highlight below.
        painter.save();
        painter.setOpacity(painter.opacity() * card);
        DockCardBackground::paintCached(painter, bounds(), background.card(hovered),
                                        DockCardBackground::Colors::of(QGuiApplication::palette()));
        painter.restore();
    }
    if (const double highlight = pressedHighlight(); highlight > 0) {
        QColor primary = QGuiApplication::palette().color(QPalette::WindowText);
        primary.setAlphaF(float(highlight));
        painter.setBrush(primary);
        painter.drawRoundedRect(bounds(), radius, radius);
    }
    painter.restore();
}

} // namespace quayline
