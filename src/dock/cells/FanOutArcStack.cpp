/*
 * Builds one placement per slot ID and moves them along the arc as the entrance runs, the pointer
 * hovers or the dock's icon shifts. Each of these changes one piece of state (a slot's progress,
 * the hovered ID or the cross-axis shift) and then calls place(), which works out all geometry
 * again from the inputs and hands it to the placements. During the entrance the ticker drives
 * tick(), which derives progress from the time since expand() and not from the previous frame.
 * Until expand() runs, progress stays 0 and the slots rest in their collapsed state.
 */
#include "dock/cells/FanOutArcStack.h"

#include "core/ScaledAnimations.h"
#include "dock/DockMath.h"
#include "dock/cells/FanOutLabelPill.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {
namespace {

// A critically damped spring's way from 0 to 1 after `t` seconds.
double springStep(double t, double response) {
    // Negative times occur while a slot still waits for its delay; without this cut the formula
    // would give values other than 0 for them.
    if (t <= 0) return 0;
    // With a response of 0.16 s omega is about 39.3, so the step reaches about 0.986 after 0.16 s
    // and passes 0.999 after about 0.235 s.
    const double omega = 2 * std::numbers::pi / response;
    return 1 - (1 + omega * t) * std::exp(-omega * t);
}

} // namespace

FanOutSlotPlacement::FanOutSlotPlacement(QString id, std::unique_ptr<DockNode> content, double iconSize)
    : DockNode(std::move(id))
    , m_iconSize(iconSize) {
    setFrame(QRectF(0, 0, iconSize, iconSize));
    // The extra holder lets the content turn and scale while this node keeps an upright frame of
    // iconSize, in which the pill is laid out. Without content the holder stays empty and
    // m_content null.
    m_holder = &emplaceChild<DockNode>(QStringLiteral("fan-out-slot-content"));
    m_holder->setFrame(bounds());
    if (content) {
        content->setFrame(bounds());
        m_content = &m_holder->addChild(std::move(content));
    }
}

void FanOutSlotPlacement::apply(const FanOutSlotGeometry& geometry, double progress, bool hovered,
                                const std::optional<QString>& label, platform::ColorScheme scheme) {
    m_geometry = geometry;
    m_progress = progress;
    const QPointF position =
        geometry.collapsedPosition + (geometry.expandedPosition - geometry.collapsedPosition) * progress;
    // The position is the slot's centre, so half the icon size comes off to get the frame's
    // corner: a centre of (100, 60) with an icon of 40 starts at (80, 40).
    setFrame(QRectF(position - QPointF(m_iconSize / 2, m_iconSize / 2), QSizeF(m_iconSize, m_iconSize)));
    setOpacity(lerp(0, geometry.config.opacity, progress));
    setZValue(geometry.zIndexValue);
    m_scale = lerp(0.5, geometry.config.scale, progress);
    // The turn starts at 2.5 times its final angle and unwinds: a slot that rests at 10 degrees
    // starts at 25 and stands at 17.5 at half progress.
    m_rotation = lerp(2.5 * geometry.config.rotation, geometry.config.rotation, progress);
    const QPointF centre = bounds().center();
    // QTransform applies the last call first: the centre goes to the origin, is scaled and turned
    // there, and then moves back.
    m_holder->setTransform(QTransform::fromTranslate(centre.x(), centre.y())
                               .rotate(m_rotation)
                               .scale(m_scale, m_scale)
                               .translate(-centre.x(), -centre.y()));
    const std::optional<QString> shown = hovered ? label : std::nullopt;
    // apply() runs on each frame of the entrance, so the pill is replaced only when its text
    // changes, including to or from none.
    if (shown != m_pillText) {
        if (m_pill) {
            takeChild(m_pill);
            m_pill = nullptr;
        }
        if (shown) m_pill = &emplaceChild<FanOutLabelPill>(*shown, scheme);
        m_pillText = shown;
    }
    if (m_pill) {
        const QSizeF size = m_pill->frame().size();
        // A leading label is centred on the icon's height, any other on its width. With an icon of
        // 40, a pill 100 wide gets x = -30 and so sticks out 30 on both sides.
        const QPointF topLeft = geometry.labelAlignment == FanOutLabelAlignment::leading
                                    ? QPointF(geometry.labelOffset.width(), (m_iconSize - size.height()) / 2)
                                    : QPointF((m_iconSize - size.width()) / 2, geometry.labelOffset.height());
        m_pill->setFrame(QRectF(topLeft, size));
    }
    update();
}

FanOutArcStack::FanOutArcStack(const platform::Platform& platform, Inputs inputs)
    : DockNode(QStringLiteral("fan-out-arc"))
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_ticker(platform, [this] { return tick(); }) {
    const FanOutArcLayout arc = layout();
    setFrame(QRectF(QPointF(0, 0), arc.frameSize()));
    // Has to be filled before place(), which reads one progress value per placement.
    m_progress.assign(m_inputs.slotIDs.size(), 0);
    for (std::size_t i = 0; i < m_inputs.slotIDs.size(); ++i) {
        const QString id = m_inputs.slotIDs[i];
        std::unique_ptr<DockNode> content;
        // The callback keeps its own copy of the ID and leads back to slotHoverChanged(), so the
        // content needs to know nothing of the stack.
        if (m_inputs.content)
            content = m_inputs.content(int(i), [this, id](bool hovered) { slotHoverChanged(id, hovered); });
        m_placements.push_back(&emplaceChild<FanOutSlotPlacement>(id, std::move(content), m_inputs.iconSize));
    }
    place();
}

FanOutArcStack::~FanOutArcStack() {
    // The ticker's callback holds `this`, so it is stopped before any member goes.
    m_ticker.stop();
}

FanOutArcLayout FanOutArcStack::layout() const {
    FanOutArcLayout arc;
    arc.dockPosition = m_inputs.dockPosition;
    arc.iconSize = m_inputs.iconSize;
    arc.slotCount = int(m_inputs.slotIDs.size());
    // Tells whether a label function is set, not whether it returns text for a given slot.
    arc.hasLabels = bool(m_inputs.label);
    return arc;
}

FanOutSlotPlacement* FanOutArcStack::placement(const QString& slotID) const {
    for (FanOutSlotPlacement* p : m_placements)
        if (p->identifier() == slotID) return p;
    return nullptr;
}

void FanOutArcStack::expand() {
    if (m_expanded) return;
    m_expanded = true;
    // The speed is read once here; a change of the setting during the entrance does not bend it
    // halfway.
    const double speed = ScaledAnimations::currentSpeed();
    m_instant = ScaledAnimations::skipsAnimation(speed);
    m_speed = ScaledAnimations::usableSpeed(speed);
    if (m_instant) {
        std::fill(m_progress.begin(), m_progress.end(), 1.0);
        place();
        return;
    }
    // The start time must be set before the first tick, since slotProgress() measures from it.
    m_startedAt = m_platform.clock().monotonicNow();
    m_ticker.start();
}

double FanOutArcStack::slotProgress(int index) const {
    const double elapsed = std::chrono::duration<double>(m_platform.clock().monotonicNow() - m_startedAt).count();
    // Only the entry delay is used here, so the shift, backing scale and hovered index passed in
    // are neutral values. The speed shortens the spring as well: at speed 2 the response falls
    // from 0.16 s to 0.08 s.
    const double delay = ScaledAnimations::derivedDuration(layout().slot(index, 0, 1, -1).entryDelay, m_speed);
    return springStep(elapsed - delay, entranceResponse / m_speed);
}

bool FanOutArcStack::tick() {
    bool moving = false;
    for (std::size_t i = 0; i < m_progress.size(); ++i) {
        double p = slotProgress(int(i));
        // The spring only creeps towards 1, so the last thousandth is skipped; this gives the
        // entrance a clear end and lets tick() report that nothing moves any more.
        if (p > 0.999) p = 1;
        moving = moving || p < 1;
        m_progress[i] = p;
    }
    place();
    return moving;
}

void FanOutArcStack::slotHoverChanged(const QString& slotID, bool hovered) {
    if (hovered)
        m_hoveredSlotID = slotID;
    else if (m_hoveredSlotID == slotID)
        m_hoveredSlotID.reset();
    else
        return;
    place();
}

void FanOutArcStack::setCrossAxisShift(double shift) {
    if (shift == m_inputs.crossAxisShift) return;
    m_inputs.crossAxisShift = shift;
    place();
}

void FanOutArcStack::place() {
    const FanOutArcLayout arc = layout();
    // Stays -1 when nothing is hovered, as an empty optional equals no ID. The index goes into the
    // geometry of every slot, not just the hovered one.
    int hovered = -1;
    for (std::size_t i = 0; i < m_inputs.slotIDs.size(); ++i)
        if (m_hoveredSlotID == m_inputs.slotIDs[i]) hovered = int(i);
    for (std::size_t i = 0; i < m_placements.size(); ++i) {
        const auto geometry = arc.slot(int(i), m_inputs.crossAxisShift, m_inputs.backingScale, hovered);
        // Asked for each slot on each call, thus on each frame of the entrance, so the label
        // function should be cheap.
        const std::optional<QString> label = m_inputs.label ? m_inputs.label(int(i)) : std::nullopt;
        m_placements[i]->apply(geometry, m_progress[i], int(i) == hovered, label, m_inputs.colorScheme);
    }
    update();
}

} // namespace quayline
