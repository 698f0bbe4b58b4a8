/*
 * Draws one media control symbol and runs its action on a click. Pointer handling is left to the
 * button style, whose outcome decides whether the action runs and whether the event counts as
 * taken. The symbol's size multiplies the press scale by the bounce scale, so the two motions can
 * overlap. Painting records the face's size, which later events need to find the button.
 */
#include "widgets/media/MediaControlButton.h"

#include "kit/PanelSymbol.h"

#include <QPainter>

namespace quayline {

namespace {
constexpr double bouncePeak = 1.2;
}

// The style reads showBackground from the stored inputs, so m_inputs has to be declared, and thus
// initialised, before m_style.
MediaControlButton::MediaControlButton(Inputs inputs)
    : m_inputs(std::move(inputs))
    , m_style(36, m_inputs.showBackground) {
    connect(&m_style, &MediaButtonStyle::changed, this, &BuiltInWidgetFace::repaintRequested);
    // At 1.19 or more on the way to 1.2 the target becomes 1.0. The first condition then fails, so
    // the turn happens once per bounce.
    connect(&m_bounce, &SpringValueAnimation::valueChanged, this, [this](double value) {
        Q_EMIT repaintRequested();
        // The bounce goes up and comes back down.
        if (m_bounce.target() > 1 && value >= m_bounce.target() - 0.01)
            m_bounce.animateTo(1.0, SpringValueAnimation::scaledResponse(0.25), 0.6);
    });
}

QSizeF MediaControlButton::frameSize() const {
    return {m_inputs.isPrimary ? 32.0 : 24.0, 28.0};
}

void MediaControlButton::setSystemName(const QString& name) {
    if (m_inputs.systemName == name) return;
    m_inputs.systemName = name;
    Q_EMIT repaintRequested();
}

void MediaControlButton::setHighlighted(bool highlighted) {
    if (m_inputs.isHighlighted == highlighted) return;
    m_inputs.isHighlighted = highlighted;
    Q_EMIT repaintRequested();
}

void MediaControlButton::setTrigger(bool trigger) {
    // The flag's value carries no meaning; true to false bounces just as false to true does.
    if (m_inputs.trigger == trigger) return;
    m_inputs.trigger = trigger;
    const auto response = SpringValueAnimation::scaledResponse(0.15);
    if (!response) {
        m_bounce.jumpTo(1.0); // no animation: the symbol stays as it is
        return;
    }
    m_bounce.animateTo(bouncePeak, response, 0.6);
}

void MediaControlButton::paint(QPainter& painter, const QSizeF& size) {
    m_lastSize = size;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const QColor primary = MediaButtonStyle::primaryColour();
    m_style.paintBackground(painter, centre, primary);
    QColor colour = m_inputs.isHighlighted ? MediaButtonStyle::highlightColour() : primary;
    if (!m_style.isHovering()) colour.setAlphaF(colour.alphaF() * 0.7);
    // A secondary symbol of 17 is 15.64 wide when fully pressed and 20.4 at the top of a bounce.
    const double side = symbolSize() * m_style.scale() * m_bounce.value();
    PanelSymbol::paint(painter, m_inputs.systemName, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                       colour);
}

bool MediaControlButton::handleEvent(const BuiltInWidgetFaceEvent& event) {
    const QSizeF frame = frameSize();
    // Before the first paint no size is known and the frame itself is the area. Later the frame is
    // centred: 24 × 28 in a 60 × 40 face starts at (18, 6).
    const QSizeF area = m_lastSize.isEmpty() ? frame : m_lastSize;
    const QRectF bounds((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2, frame.width(),
                        frame.height());
    const auto outcome = m_style.handle(event, bounds);
    if (outcome == MediaButtonStyle::Outcome::clicked && m_inputs.action) m_inputs.action();
    return outcome != MediaButtonStyle::Outcome::ignored;
}

} // namespace quayline
