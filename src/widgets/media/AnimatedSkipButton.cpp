/*
 * Paints the skip glyph and runs its click animation. Events pass through the button style, and a
 * click leads to tap(), which puts both springs at rest, schedules the steps of the animation and
 * calls the action. The springs ask for repaints as they move, and paint() turns their current
 * values into positions, sizes and opacities. Pending steps are kept in m_waits, so a new click or
 * the destructor can cancel them.
 */
#include "widgets/media/AnimatedSkipButton.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

using namespace std::chrono_literals;

constexpr double glyphWidth = 12;  // two of them overlap by 4 in the 20-point frame
constexpr double glyphHeight = 15; // the title 3 font

// The anchor names the edge that stays put while the triangle shrinks; vertically it stays
// centred. A 12 by 15 box at 0.5 is drawn 6 by 7.5, from the left edge or 6 points in.
void paintTriangle(QPainter& painter, QRectF box, double scale, Qt::AlignmentFlag anchor, const QColor& colour) {
    if (scale <= 0 || colour.alphaF() <= 0) return;
    const double width = box.width() * scale;
    const double height = box.height() * scale;
    const double left = anchor == Qt::AlignLeft ? box.left() : box.right() - width;
    const QRectF drawn(left, box.center().y() - height / 2, width, height);
    QPainterPath triangle;
    triangle.moveTo(drawn.topLeft());
    triangle.lineTo(drawn.right(), drawn.center().y());
    triangle.lineTo(drawn.bottomLeft());
    triangle.closeSubpath();
    painter.fillPath(triangle, colour);
}

QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(colour.alphaF() * std::clamp(opacity, 0.0, 1.0));
    return colour;
}

} // namespace

AnimatedSkipButton::AnimatedSkipButton(Inputs inputs, platform::Scheduler& scheduler)
    : m_inputs(std::move(inputs))
    , m_scheduler(scheduler)
    , m_style(36, m_inputs.showBackground) {
    connect(&m_style, &MediaButtonStyle::changed, this, &BuiltInWidgetFace::repaintRequested);
    connect(&m_scale, &SpringValueAnimation::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
    connect(&m_transition, &SpringValueAnimation::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
}

AnimatedSkipButton::~AnimatedSkipButton() {
    // The waiting steps capture this object, so none may remain on the scheduler.
    cancelAnimation();
}

QString AnimatedSkipButton::glyphIdentity(int glyph) const {
    // The phase counts modulo 2, so glyph 1 in phase 3 ends in "-1-1"; the animation id tells
    // apart clicks whose phases share a parity.
    return m_animationID.toString(QUuid::WithoutBraces) + QStringLiteral("-%1-%2").arg(glyph).arg(m_phase % 2);
}

void AnimatedSkipButton::cancelAnimation() {
    for (const platform::Scheduler::Token token : m_waits)
        m_scheduler.cancel(token);
    m_waits.clear();
}

void AnimatedSkipButton::after(std::chrono::milliseconds delay, std::function<void()> step) {
    // The token is known only once scheduling returns, yet the callback needs it to remove itself,
    // hence the shared box. The scheduler must not run the callback inside scheduleAfter(), or a
    // finished token would be left in m_waits.
    auto token = std::make_shared<platform::Scheduler::Token>(0);
    *token = m_scheduler.scheduleAfter(delay, [this, token, step = std::move(step)] {
        // Removed before the step runs, because the step may add a wait of its own.
        std::erase(m_waits, *token);
        step();
    });
    m_waits.push_back(*token);
}

void AnimatedSkipButton::tap() {
    // Old steps go before the springs are reset, or a leftover one could move them again during
    // the new animation.
    cancelAnimation();
    m_animationID = QUuid::createUuid();
    m_scale.jumpTo(1.0);
    m_transition.jumpTo(1.0);
    after(16ms, [this] {
        ++m_phase;
        // At 0 the outgoing glyphs stand exactly where the resting pair stood, so the new phase
        // begins without a jump.
        m_transition.jumpTo(0.0);
        m_transition.animateTo(1.0, SpringValueAnimation::scaledResponse(0.4), 0.85);
        m_scale.animateTo(0.85, SpringValueAnimation::scaledResponse(0.32), 0.78);
        // This wait is recorded as well, so isAnimating() holds for about 116 ms after a click; it
        // does not tell whether the springs have settled.
        after(100ms, [this] { m_scale.animateTo(1.0, SpringValueAnimation::scaledResponse(0.32), 0.78); });
    });
    Q_EMIT repaintRequested();
    if (m_inputs.action) m_inputs.action();
}

QRectF AnimatedSkipButton::bounds() const {
    const QSizeF frame = frameSize();
    const double padding = m_inputs.showBackground ? 2 : 0;
    // Events are tested against the size last painted. Before the first paint an assumed area
    // stands in: with a background it is 24 wide, which puts the frame at 2.
    const QSizeF area = m_lastSize.isEmpty() ? QSizeF(frame.width() + 2 * padding, frame.height()) : m_lastSize;
    return {(area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2, frame.width(), frame.height()};
}

void AnimatedSkipButton::paint(QPainter& painter, const QSizeF& size) {
    m_lastSize = size;
    const QRectF frame = bounds();
    const QColor primary = MediaButtonStyle::primaryColour();
    m_style.paintBackground(painter, frame.center(), primary);
    const QColor colour = faded(primary, m_style.isHovering() ? 1.0 : 0.7);

    painter.save();
    const QPointF centre = frame.center();
    // Moving the centre to the origin and back makes the scale act around the centre of the frame.
    painter.translate(centre);
    const double scale = m_scale.value() * m_style.scale();
    // A negative horizontal scale mirrors the drawing for the backward button, so all that follows
    // is written for forward only.
    painter.scale(m_inputs.direction == SkipDirection::backward ? -scale : scale, scale);
    painter.translate(-centre);

    // The spring may overshoot, and a value beyond 1 would push the incoming glyphs past their
    // places.
    const double t = std::clamp(m_transition.value(), 0.0, 1.0);
    const QRectF first(frame.left(), centre.y() - glyphHeight / 2, glyphWidth, glyphHeight);
    // The glyphs span 0 to 12 and 8 to 20, which fills the 20-point frame and makes one step 8
    // points.
    const QRectF second = first.translated(glyphWidth - 4, 0);
    const double step = second.left() - first.left();
    // The glyphs of this phase come in: the first grows from the leading edge, the second slides into place.
    paintTriangle(painter, first.translated(-step * (1 - t), 0), t, Qt::AlignLeft, faded(colour, t));
    // It starts where the first glyph stands: at 0.5 it is still 4 points short and half faded in.
    paintTriangle(painter, second.translated(-step * (1 - t), 0), 1, Qt::AlignLeft, faded(colour, t));
    if (t < 1) {
        // Those of the last phase go out: the first slides on, the second shrinks away to the trailing edge.
        paintTriangle(painter, first.translated(step * t, 0), 1, Qt::AlignLeft, faded(colour, 1 - t));
        paintTriangle(painter, second.translated(step * t, 0), 1 - t, Qt::AlignRight, faded(colour, 1 - t));
    }
    painter.restore();
}

bool AnimatedSkipButton::handleEvent(const BuiltInWidgetFaceEvent& event) {
    const auto outcome = m_style.handle(event, bounds());
    if (outcome == MediaButtonStyle::Outcome::clicked) tap();
    return outcome != MediaButtonStyle::Outcome::ignored;
}

} // namespace quayline
