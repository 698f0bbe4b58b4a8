/*
 * Paints a small card with a left or right chevron and runs an action when clicked. Mouse events
 * go to m_style in place of QAbstractButton's own handlers. Its onTrigger calls click(), which
 * reaches the action through the clicked signal, and its onChange leads to styleChanged(), which
 * retargets two springs. m_scale drives the pressed size and m_hover the blend between the resting
 * and the lit card; their value changes schedule repaints, and paintEvent() reads both.
 */
#include "kit/PanelPagerChevron.h"

#include "core/SpringValueAnimation.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

namespace {

constexpr double pressResponse = 0.1;
constexpr double pressDamping = 0.85;
constexpr double hoverResponse = 0.2;
constexpr double hoverDamping = 0.7;
constexpr double secondaryOpacity = 0.5;

// The small caption font at semibold weight, which sizes the glyph.
QFont glyphFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    font.setWeight(QFont::DemiBold);
    return font;
}

// An open chevron as tall as the font's capitals, pointing left or right, centred on `centre`.
void paintChevron(QPainter& painter, const QPointF& centre, bool pointsLeft, const QColor& colour) {
    const QFont font = glyphFont();
    // With capitals 8 high the chevron is 8 by 4 with a 1.36 pen. The floors of 6 and 1.2 keep it
    // legible in a very small font.
    const double height = std::max(6.0, QFontMetricsF(font).capHeight());
    const double width = height * 0.5;
    // The tip is on the side pointed to and both ends are at -tip: pointing left at width 4, the
    // stroke runs from x = 2 to -2 and back to 2.
    const double tip = pointsLeft ? -width / 2 : width / 2;
    QPainterPath path;
    path.moveTo(centre + QPointF(-tip, -height / 2));
    path.lineTo(centre + QPointF(tip, 0));
    path.lineTo(centre + QPointF(-tip, height / 2));
    QPen pen(colour, std::max(1.2, height * 0.17), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
}

} // namespace

// m_style is constructed before m_scale and m_hover, which styleChanged() dereferences, so
// onChange must not run until both springs exist; setBounds() therefore waits for the body.
PanelPagerChevron::PanelPagerChevron(const QString& symbol, const QString& accessibilityLabel,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_style({.isHovered = {},
               .isPressed = {},
               .pressScale = pressScale,
               .onTrigger = [this] { click(); },
               .onChange = [this] { styleChanged(); }})
    , m_scale(new SpringValueAnimation(1, this))
    , m_hover(new SpringValueAnimation(0, this)) {
    // Clicking a chevron leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAccessibleName(accessibilityLabel);
    setFixedSize(frameSize);
    m_style.setBounds(QRectF(QPointF(0, 0), QSizeF(frameSize)));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    connect(m_scale, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_hover, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Describes the look the hover animation is heading for; paintEvent() overrides the state and
// hover fields for each of its two passes.
DockCardBackground::Inputs PanelPagerChevron::cardInputs() const {
    DockCardBackground::Inputs inputs;
    inputs.state = lit() ? DockCardState::focused : DockCardState::idle;
    inputs.isHovered = lit();
    inputs.cornerRadius = cornerRadius;
    return inputs;
}

// Sets both targets from the current state, so it can be called after any change, whichever of
// press, hover or enabled state it was.
void PanelPagerChevron::styleChanged() {
    m_scale->animateTo(m_style.scale(), SpringValueAnimation::scaledResponse(pressResponse), pressDamping);
    m_hover->animateTo(lit() ? 1 : 0, SpringValueAnimation::scaledResponse(hoverResponse), hoverDamping);
}

void PanelPagerChevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    const QRectF frame(QPointF(0, 0), QSizeF(frameSize));
    const double scale = m_scale->value();
    // Moving the origin to the centre and back makes the card and glyph shrink around their middle
    // instead of the top left corner.
    painter.translate(frame.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());

    // The card between its resting and its lit look, as far as the hover has gone.
    const double lit = std::clamp(m_hover->value(), 0.0, 1.0);
    const DockCardBackground::Colors colors = DockCardBackground::Colors::of(palette());
    DockCardBackground::Inputs card = cardInputs();
    const double opacity = painter.opacity();
    // With the hover at 0.25 the resting card is painted at 0.75 of the opacity and the lit one
    // over it at 0.25. At either end one share is 0 and that pass is skipped.
    for (const bool hovered : {false, true}) {
        const double share = hovered ? lit : 1 - lit;
        if (share <= 0) continue;
        card.state = hovered ? DockCardState::focused : DockCardState::idle;
        card.isHovered = hovered;
        // setOpacity() replaces the painter's opacity, so the disabled dimming has to be
        // multiplied in here and restored before the glyph.
        painter.setOpacity(opacity * share);
        DockCardBackground::paintCached(painter, frame, card, colors);
    }
    painter.setOpacity(opacity);

    QColor glyph = colors.primary;
    // This comes on top of the painter's 0.35, so a disabled glyph ends at 0.175 of its normal
    // opacity.
    if (!isEnabled()) glyph.setAlphaF(glyph.alphaF() * float(secondaryOpacity));
    if (m_symbol == QLatin1String("chevron.left") || m_symbol == QLatin1String("chevron.right"))
        paintChevron(painter, frame.center(), m_symbol == QLatin1String("chevron.left"), glyph);
}

void PanelPagerChevron::feed(DockPointerEvent::Kind kind, const QPointF& position, Qt::MouseButton button) {
    DockPointerEvent event;
    event.kind = kind;
    event.position = position;
    event.button = button;
    m_style.pointerEvent(event);
}

void PanelPagerChevron::mousePressEvent(QMouseEvent* event) {
    feed(DockPointerEvent::Kind::press, event->position(), event->button());
    event->accept();
}

void PanelPagerChevron::mouseReleaseEvent(QMouseEvent* event) {
    feed(DockPointerEvent::Kind::release, event->position(), event->button());
    event->accept();
}

// Accepted without calling the base class, so QAbstractButton does not track the press alongside
// m_style.
void PanelPagerChevron::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void PanelPagerChevron::enterEvent(QEnterEvent* event) {
    feed(DockPointerEvent::Kind::enter, event->position());
}

void PanelPagerChevron::leaveEvent(QEvent*) {
    feed(DockPointerEvent::Kind::leave, {});
}

void PanelPagerChevron::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Drops a press in progress when the button goes off under the pointer, as happens on
        // reaching the first or last page.
        if (!isEnabled()) m_style.cancelGesture();
        // lit() also depends on the enabled state, so the card has to fade even though the pointer
        // did not move.
        styleChanged();
    }
}

} // namespace quayline
