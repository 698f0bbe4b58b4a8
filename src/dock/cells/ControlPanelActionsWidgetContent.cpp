/*
 * Arranges action buttons in a slot, paints them, and turns pointer events into hover reports and
 * performed actions. The same layout function serves painting and hit testing, and paint stores
 * the size it was given first, so a click lands on what was drawn. Rectangles and buttons are
 * matched by index, which holds because both lists come from priorityButtons() of the same config.
 * Hover is kept twice: the index under the pointer, and the id that is highlighted, which outlives
 * the first by a short delay.
 */
#include "dock/cells/ControlPanelActionsWidgetContent.h"

#include "kit/DockAccentColor.h"
#include "kit/PanelSymbol.h"
#include "model/ActionButtonPerformer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

namespace {

QRectF centredSquare(const QRectF& box, double side) {
    return QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

// Channels outside 0 to 1 are clamped so that the colour stays in the ordinary RGB range; the
// result is opaque.
QColor colourOf(const CodableColor& colour) {
    return QColor::fromRgbF(float(std::clamp(colour.red, 0.0, 1.0)), float(std::clamp(colour.green, 0.0, 1.0)),
                            float(std::clamp(colour.blue, 0.0, 1.0)));
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

// setInputs also fills the button list, so the object is ready to paint and take events once
// constructed.
ControlPanelActionsWidgetContent::ControlPanelActionsWidgetContent(platform::Scheduler& scheduler, Inputs inputs,
                                                                   QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_scheduler(scheduler) {
    setInputs(std::move(inputs));
}

// The pending task holds a bare pointer to this object and must not run after it is gone.
ControlPanelActionsWidgetContent::~ControlPanelActionsWidgetContent() {
    if (m_hoverClearTask) m_scheduler.cancel(*m_hoverClearTask);
}

// Picks the column count whose cells come closest to square, leaving the gaps out of account. The
// logarithm makes a cell twice as wide as high score the same as one twice as high as wide. Four
// buttons in 200 by 100 give cell ratios of 8, 2, 1.33 and 0.5 for one to four columns, so three
// win. On a tie the smaller count stays: two buttons in a square slot are stacked. An empty or NaN
// size gives a single row.
int ControlPanelActionsWidgetContent::columnCount(int n, QSizeF size) {
    if (n < 2 || !(size.width() > 0) || !(size.height() > 0)) return std::max(n, 1);
    const double aspect = size.width() / size.height();
    int best = 1;
    double bestScore = std::numeric_limits<double>::max();
    for (int c = 1; c <= n; ++c) {
        const int rows = (n + c - 1) / c;
        const double score = std::abs(std::log(rows * aspect / c));
        if (score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

// The floor of 6 takes effect when the shorter side is below 37.5.
double ControlPanelActionsWidgetContent::cornerRadius(QSizeF size) {
    return std::max(0.16 * std::min(size.width(), size.height()), 6.0);
}

ControlPanelActionsWidgetContent::Layout ControlPanelActionsWidgetContent::layout(const Inputs& inputs) {
    Layout result;
    const std::vector<ActionButtonItem> buttons = inputs.config.priorityButtons();
    const int n = int(buttons.size());
    const QSizeF size = inputs.size;
    const double gap = inputs.buttonSpacing;
    if (n == 0) {
        result.placeholder = true;
        return result;
    }
    if (inputs.config.slimLayout && n <= 2) {
        // One line across the dock: a row in a vertical dock, a column in a horizontal one; square buttons.
        result.slim = true;
        const bool across = inputs.isVertical;
        const double along = across ? size.width() : size.height();
        const double cross = across ? size.height() : size.width();
        // The side is limited by the thickness and by the share of the length left after the gaps.
        // In a vertical dock, two buttons with a gap of 4 in 60 by 40 get sides of 28, at offsets
        // 0 and 32.
        const double side = std::max(0.0, std::min(cross, (along - (n - 1) * gap) / n));
        const double used = n * side + (n - 1) * gap;
        for (int i = 0; i < n; ++i) {
            const double offset = (along - used) / 2 + i * (side + gap);
            result.buttons.push_back(across ? QRectF(offset, (size.height() - side) / 2, side, side)
                                            : QRectF((size.width() - side) / 2, offset, side, side));
        }
        return result;
    }
    const int columns = columnCount(n, size);
    const int rows = (n + columns - 1) / columns;
    result.columns = columns;
    // The last row may be partly filled. Four buttons in 200 by 100 with a gap of 4 make three
    // columns and two rows of 64 by 48 cells; the fourth button starts at (0, 52) and two cells
    // stay clear.
    result.clearCells = rows * columns - n;
    const double cellWidth = std::max(0.0, (size.width() - (columns - 1) * gap) / columns);
    const double cellHeight = std::max(0.0, (size.height() - (rows - 1) * gap) / rows);
    for (int i = 0; i < n; ++i)
        result.buttons.emplace_back((i % columns) * (cellWidth + gap), (i / columns) * (cellHeight + gap), cellWidth,
                                    cellHeight);
    return result;
}

// The new inputs are in place before the hover is checked, so if the highlighted button is gone,
// the new callback is the one told that no name is shown.
void ControlPanelActionsWidgetContent::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    m_buttons = m_inputs.config.priorityButtons();
    if (m_hoveredId && std::none_of(m_buttons.begin(), m_buttons.end(),
                                    [&](const ActionButtonItem& item) { return item.id == *m_hoveredId; }))
        clearHoverNow();
    Q_EMIT repaintRequested();
}

void ControlPanelActionsWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_inputs.size = size;
    const Layout placed = layout(m_inputs);
    const QPalette palette = QGuiApplication::palette();
    const QColor primary = palette.color(QPalette::WindowText);
    const double m = std::min(size.width(), size.height());
    const double symbolSide = m >= 50 ? 0.32 * m : 0.28 * m; // large or medium image scale
    if (placed.placeholder) {
        PanelSymbol::paint(painter, QStringLiteral("square.grid.2x2"),
                           centredSquare(QRectF(QPointF(), size), symbolSide), withAlpha(primary, 0.35));
        return;
    }
    const double radius = cornerRadius(size);
    const QColor accent = dockAccentColor(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < placed.buttons.size(); ++i) {
        const ActionButtonItem& item = m_buttons[i];
        const QRectF rect = placed.buttons[i];
        const bool hovered = m_hoveredId == item.id;
        if (m_inputs.showBackgrounds) {
            QPainterPath shape;
            shape.addRoundedRect(rect, radius, radius);
            painter.fillPath(shape, hovered ? withAlpha(accent, 0.18) : withAlpha(primary, 0.06));
            // Moved in by half the pen's width, so the outline stays inside the button.
            QPainterPath edge;
            edge.addRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
            painter.strokePath(edge, QPen(hovered ? withAlpha(accent, 0.3) : QColor(255, 255, 255, 20), 0.5));
        }
        const QColor colour = hovered ? accent : item.iconColor ? colourOf(*item.iconColor) : primary;
        const QString name = item.sfSymbol.isEmpty() ? QStringLiteral("questionmark") : item.sfSymbol;
        // The item's own scale can enlarge the symbol only up to the shorter side of its button.
        const double side = std::min(symbolSide * item.iconScale.value_or(1), std::min(rect.width(), rect.height()));
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(rect, radius, radius);
        painter.setClipPath(clip, Qt::IntersectClip);
        PanelSymbol::paint(painter, name, centredSquare(rect, side), colour);
        painter.restore();
    }
    painter.restore();
}

// A position in a gap or a clear cell belongs to no button.
std::optional<int> ControlPanelActionsWidgetContent::buttonAt(const QPointF& position) const {
    const Layout placed = layout(m_inputs);
    for (size_t i = 0; i < placed.buttons.size(); ++i)
        if (placed.buttons[i].contains(position)) return int(i);
    return std::nullopt;
}

bool ControlPanelActionsWidgetContent::handleEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    switch (event.type) {
    case Type::enter:
    case Type::move: {
        const std::optional<int> under = buttonAt(event.position);
        if (under == m_pointerButton) return false;
        // The stored index may date from a longer list, as setInputs does not reset it, hence the
        // check against the current count.
        if (m_pointerButton && *m_pointerButton < int(m_buttons.size()))
            hoverChanged(false, m_buttons[size_t(*m_pointerButton)]);
        m_pointerButton = under;
        if (under) hoverChanged(true, m_buttons[size_t(*under)]);
        return false;
    }
    case Type::leave:
        if (m_pointerButton && *m_pointerButton < int(m_buttons.size()))
            hoverChanged(false, m_buttons[size_t(*m_pointerButton)]);
        m_pointerButton.reset();
        return false;
    case Type::press:
        m_pressedButton = event.buttons & Qt::LeftButton ? buttonAt(event.position) : std::nullopt;
        return m_pressedButton.has_value();
    case Type::release: {
        // The press is used up whatever follows. Releasing elsewhere performs nothing, but the
        // event still counts as handled, because the press was taken here; so does a release after
        // the parent's long press.
        const std::optional<int> pressed = std::exchange(m_pressedButton, std::nullopt);
        if (!pressed || buttonAt(event.position) != pressed) return pressed.has_value();
        if (m_inputs.didParentLongPress && m_inputs.didParentLongPress()) return true;
        const ActionButtonItem item = m_buttons[size_t(*pressed)]; // a copy: the action may change the buttons
        ActionButtonPerformer::perform(item.action, m_inputs.expansion, item.confirmsDestructiveAction);
        return true;
    }
    default:
        return false;
    }
}

// Cancelling first, for entering and leaving alike, keeps at most one clear task pending. Going
// from one button straight to the next calls this with false and then true, so the second call
// cancels the task of the first.
void ControlPanelActionsWidgetContent::hoverChanged(bool entering, const ActionButtonItem& item) {
    if (m_hoverClearTask) m_scheduler.cancel(*std::exchange(m_hoverClearTask, std::nullopt));
    if (entering) {
        m_hoveredId = item.id;
        if (m_inputs.hoveredButtonNameChanged) m_inputs.hoveredButtonNameChanged(item.displayTitle());
        Q_EMIT repaintRequested();
        return;
    }
    // A neighbour entered within the delay takes the name over without an empty interval.
    m_hoverClearTask = m_scheduler.scheduleAfter(hoverClearDelay, [this] {
        // The token is dropped first, as its task is already running and clearHoverNow would
        // otherwise try to cancel it.
        m_hoverClearTask.reset();
        clearHoverNow();
    });
}

// Returns early when nothing is highlighted, so the callback is not told twice that the name is
// gone.
void ControlPanelActionsWidgetContent::clearHoverNow() {
    if (m_hoverClearTask) m_scheduler.cancel(*std::exchange(m_hoverClearTask, std::nullopt));
    if (!m_hoveredId) return;
    m_hoveredId.reset();
    if (m_inputs.hoveredButtonNameChanged) m_inputs.hoveredButtonNameChanged(std::nullopt);
    Q_EMIT repaintRequested();
}

} // namespace quayline
