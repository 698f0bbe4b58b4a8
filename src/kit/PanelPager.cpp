/*
 * Draws a centred row of page dots between two chevron buttons and turns clicks on them into
 * writes through the page binding. The binding holds the page; m_shownActive only remembers which
 * page the dots last moved towards. Clicks end in write(), which calls the setter and then
 * refresh(), and refresh() asks the getter again, so the strip shows what the owner accepted
 * rather than what was requested. Each dot has a spring whose value gives its weight, and layout,
 * painting and hit testing derive from those weights, so they agree in mid-animation.
 */
#include "kit/PanelPager.h"

#include "core/SpringValueAnimation.h"
#include "kit/DockCardBackground.h"
#include "kit/PanelPagerChevron.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quayline {

// The chevron actions read the page at the moment of the click and clamp the target: on the last
// of 3 pages, next writes min(3, 2) = 2.
PanelPager::PanelPager(int count, PageBinding binding, QWidget* parent)
    : QWidget(parent)
    , m_count(std::max(0, count))
    , m_active(std::move(binding))
    , m_previous(new PanelPagerChevron(
          QStringLiteral("chevron.left"),
          //: Panel pager button accessibility label
          QCoreApplication::translate("PanelPager", "Previous Page"), [this] { write(std::max(active() - 1, 0)); },
          this))
    , m_next(new PanelPagerChevron(
          QStringLiteral("chevron.right"),
          //: Panel pager button accessibility label
          QCoreApplication::translate("PanelPager", "Next Page"),
          [this] { write(std::min(active() + 1, m_count - 1)); }, this)) {
    setFixedHeight(stripHeight);
    rebuildDots();
    refresh();
}

int PanelPager::active() const {
    return m_active.get ? m_active.get() : 0;
}

void PanelPager::write(int page) {
    if (m_active.set) m_active.set(page);
    refresh();
}

void PanelPager::setCount(int count) {
    count = std::max(0, count);
    if (count == m_count) return;
    m_count = count;
    rebuildDots();
    refresh();
    updateGeometry();
}

// The new springs start at their final values and m_shownActive is set to match, so a refresh()
// right after it, as in setCount(), finds no page change and does not animate.
void PanelPager::rebuildDots() {
    for (SpringValueAnimation* dot : m_dots)
        delete dot;
    m_dots.clear();
    const int current = active();
    for (int i = 0; i < m_count; ++i) {
        auto* dot = new SpringValueAnimation(i == current ? 1 : 0, this);
        connect(dot, &SpringValueAnimation::valueChanged, this, [this] {
            place();
            update();
        });
        m_dots.push_back(dot);
    }
    m_shownActive = current;
}

void PanelPager::refresh() {
    const int current = active();
    // With 3 pages, page 0 turns previous off and page 2 turns next off. With no pages and page 0,
    // 0 < -1 fails too, so both are off.
    m_previous->setEnabled(current > 0);
    m_next->setEnabled(current < m_count - 1);
    if (current != m_shownActive) {
        m_shownActive = current;
        const std::optional<double> response = SpringValueAnimation::scaledResponse(dotResponse);
        for (int i = 0; i < int(m_dots.size()); ++i)
            m_dots[std::size_t(i)]->animateTo(i == current ? 1 : 0, response, dotDamping);
    }
    place();
    update();
}

// Clamped so that a spring overshooting its target cannot make a dot wider than 16 or narrower
// than 6.
double PanelPager::weight(int i) const {
    if (i < 0 || i >= int(m_dots.size())) return 0;
    return std::clamp(m_dots[std::size_t(i)]->value(), 0.0, 1.0);
}

// Three dots at rest take 16 + 6 + 6 and two gaps of 5, so 38. Halfway through a flip two weights
// of 0.5 give 11 + 11 + 6 + 10, again 38, which keeps the chevrons still.
double PanelPager::dotsWidth() const {
    double width = 0;
    for (int i = 0; i < m_count; ++i)
        width += dotWidth + (activeDotWidth - dotWidth) * weight(i);
    return width + dotSpacing * std::max(0, m_count - 1);
}

// Uses the resting weights, not the animated ones, so the hint depends on the page count alone: 3
// pages give 2 × 26 + 2 × 8 + 38 = 106.
QSize PanelPager::sizeHint() const {
    const int chevron = PanelPagerChevron::frameSize.width();
    // The row's width at rest: one wide dot, the others narrow.
    const double dots = m_count > 0 ? activeDotWidth + (dotWidth + dotSpacing) * (m_count - 1) : 0;
    return {int(std::ceil(2 * chevron + 2 * spacing + dots)), stripHeight};
}

double PanelPager::rowLeft() const {
    const double row = 2 * PanelPagerChevron::frameSize.width() + 2 * spacing + dotsWidth();
    return (width() - row) / 2;
}

QRectF PanelPager::dotFrame(int i) const {
    if (i < 0 || i >= m_count) return {};
    // In a strip 106 wide with 3 pages and the first current, dot 0 spans 34 to 50 and dot 1
    // starts at 55. The frames are 18 high, far taller than the painted dots, to give clicks more
    // room.
    double x = rowLeft() + PanelPagerChevron::frameSize.width() + spacing;
    for (int j = 0; j < i; ++j)
        x += dotWidth + (activeDotWidth - dotWidth) * weight(j) + dotSpacing;
    const double w = dotWidth + (activeDotWidth - dotWidth) * weight(i);
    return {x, (stripHeight - dotFrameHeight) / 2, w, dotFrameHeight};
}

double PanelPager::dotOpacityAt(int i) const {
    return dotOpacity + (activeDotOpacity - dotOpacity) * weight(i);
}

void PanelPager::place() {
    const QSize chevron = PanelPagerChevron::frameSize;
    const int top = (stripHeight - chevron.height()) / 2;
    const double left = rowLeft();
    m_previous->move(int(std::lround(left)), top);
    m_next->move(int(std::lround(left + chevron.width() + 2 * spacing + dotsWidth())), top);
}

void PanelPager::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor primary = DockCardBackground::Colors::of(palette()).primary;
    for (int i = 0; i < m_count; ++i) {
        const QRectF frame = dotFrame(i);
        const QRectF dot(frame.left(), frame.center().y() - dotHeight / 2, frame.width(), dotHeight);
        QColor fill = primary;
        fill.setAlphaF(fill.alphaF() * float(dotOpacityAt(i)));
        painter.setBrush(fill);
        painter.drawRoundedRect(dot, dotHeight / 2, dotHeight / 2);
    }
}

int PanelPager::dotAt(const QPointF& point) const {
    for (int i = 0; i < m_count; ++i)
        if (dotFrame(i).contains(point)) return i;
    return -1;
}

void PanelPager::mousePressEvent(QMouseEvent* event) {
    // A press that misses the dots, even in the gap between two of them, is left unaccepted and
    // can pass on to the parent.
    m_pressedDot = event->button() == Qt::LeftButton ? dotAt(event->position()) : -1;
    event->setAccepted(m_pressedDot >= 0);
}

void PanelPager::mouseReleaseEvent(QMouseEvent* event) {
    // The pressed dot is cleared whatever the outcome; the page is written only if the release
    // lands on the same dot.
    const int pressed = std::exchange(m_pressedDot, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || dotAt(event->position()) != pressed) return;
    write(pressed);
}

void PanelPager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

} // namespace quayline
