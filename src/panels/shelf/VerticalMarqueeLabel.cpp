/*
 * Draws a small dot beside a scrolling text child and cross-fades both between a resting and a
 * hovered look. A change of the hovered name swaps the text, retargets the animation and starts
 * the ticker if there is motion to show. Each tick then reapplies the text look, repaints and
 * reports whether the animation is still moving. Text opacity, dot size and dot colour derive from
 * the same progress value, so they stay in step.
 */
#include "panels/shelf/VerticalMarqueeLabel.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/icon/DockAdornmentFont.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "kit/DockAccentColor.h"
#include "platform/Platform.h"
#include "widgets/framework/MarqueeText.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr double caption2Size = 10;

QColor primaryColor() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

} // namespace

VerticalMarqueeLabel::VerticalMarqueeLabel(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_hoverState(m_inputs.hoverState)
    , m_ticker(platform, [this] {
        applyTextLook();
        update();
        return m_active.isMoving(now());
    }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(int(std::lround(m_inputs.width)));
    m_marquee = new MarqueeText(this);
    m_marquee->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_marquee->setFont(adornmentFont(DockAdornmentFontWeight::semibold, caption2Size));
    m_marquee->setStartDelay(marqueeStartDelay);
    m_marquee->setMaxWidth(textWidth());
    // Gives the animation its starting state first, so the hoverChanged() call below sets the same
    // state again rather than a new one.
    m_active.setActive(isHovering(), now(), DockAnimationSpeed::dropThreshold);
    if (m_hoverState)
        connect(m_hoverState, &DockHoverStatusState::itemNameChanged, this, &VerticalMarqueeLabel::hoverChanged);
    hoverChanged();
}

double VerticalMarqueeLabel::now() const {
    return m_platform.clock().monotonicSeconds();
}

bool VerticalMarqueeLabel::isHovering() const {
    return m_hoverState && m_hoverState->itemName().has_value();
}

double VerticalMarqueeLabel::textWidth() const {
    // With the default inputs this is 56 − (6 + 4 + 3) = 43. The floor of 0 keeps a very narrow
    // label from passing a negative width on.
    return std::max(0.0, m_inputs.width - (dotSize + m_inputs.leadingInset + m_inputs.dotSpacing));
}

QString VerticalMarqueeLabel::shownText() const {
    return isHovering() ? *m_hoverState->itemName() : m_inputs.title;
}

double VerticalMarqueeLabel::activeProgress() const {
    return m_active.progress(now());
}

void VerticalMarqueeLabel::hoverChanged() {
    m_marquee->setText(shownText());
    m_marquee->measure();
    m_active.setActive(isHovering(), now(), DockAnimationSpeed::current());
    if (m_active.isMoving(now())) m_ticker.start();
    applyTextLook();
    updateGeometry();
    update();
}

void VerticalMarqueeLabel::applyTextLook() {
    QColor text = primaryColor();
    // Scales the palette's own opacity: 0.82 at rest, 0.91 halfway, 1 when fully hovered.
    text.setAlphaF(float(text.alphaF() * (0.82 + 0.18 * std::clamp(activeProgress(), 0.0, 1.0))));
    QPalette palette = m_marquee->palette();
    palette.setColor(QPalette::WindowText, text);
    m_marquee->setPalette(palette);
    const double x = m_inputs.leadingInset + dotSize + m_inputs.dotSpacing;
    m_marquee->setGeometry(int(std::lround(x)), 0, int(std::lround(textWidth())), height());
}

QSize VerticalMarqueeLabel::sizeHint() const {
    return QSize(int(std::lround(m_inputs.width)), 22);
}

void VerticalMarqueeLabel::paintEvent(QPaintEvent*) {
    // The text child gets its height only in applyTextLook(), so a resize is picked up here at the
    // next paint.
    if (m_marquee->height() != height()) applyTextLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = std::clamp(activeProgress(), 0.0, 1.0);
    QColor secondary = primaryColor();
    secondary.setAlphaF(0.55f);
    const double dot = dotSize * DockHoverStatusLabel::dotScale(progress);
    // The centre stays fixed while the dot scales; with the default inset it is 4 + 3 = 7.
    const double cx = m_inputs.leadingInset + dotSize / 2;
    const double cy = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(DockHoverStatusLabel::dotColor(progress, dockAccentColor(QGuiApplication::palette()), secondary));
    painter.drawEllipse(QRectF(cx - dot / 2, cy - dot / 2, dot, dot));
}

} // namespace quayline
