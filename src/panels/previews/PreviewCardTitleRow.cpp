/*
 * Lays out and paints a one-line card title: an optional round picture, a text child and an
 * optional capsule behind both. The text paints itself while the capsule and picture are painted
 * here, so a setter that shifts the text has to place the child again as well as repaint. The
 * pill's padding and the picture's width feed the size hints and both rectangles, which keeps
 * measuring and drawing in step. Dimming takes its own path through the opacity spring and touches
 * no geometry.
 */
#include "panels/previews/PreviewCardTitleRow.h"

#include "kit/DockBackgroundView.h"
#include "kit/PanelPalette.h"
#include "kit/SpringOpacityEffect.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/MarqueeText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

// Off gives zero margins, so the measuring code adds the padding without asking whether the pill
// is on.
QMarginsF TitlePillBackground::padding() const {
    return isEnabled ? QMarginsF(horizontalPadding, 0, horizontalPadding, 0) : QMarginsF();
}

void TitlePillBackground::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    if (!isEnabled || rect.isEmpty()) return;
    // Half the height rounds the ends into half circles: a row 26 high gets a radius of 13.
    const double radius = rect.height() / 2;
    PanelPalette::fillRounded(
        painter, rect, radius,
        DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, colorSchemeOf(palette)));
    PanelPalette::strokeInside(
        painter, rect, radius,
        PanelPalette::scaledAlpha(widgetForeground(palette, WidgetForeground::primary), borderOpacity), borderWidth);
}

PreviewCardTitleRow::PreviewCardTitleRow(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_title = new MarqueeText(this);
    m_title->setFont(widgetFont(WidgetTextStyle::subheadline));
    m_title->setStartDelay(titleStartDelay);
    // The text covers much of the row and would otherwise take the mouse events meant for the
    // widgets below it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    attachSpringOpacityEffect(this, m_opacity);
}

void PreviewCardTitleRow::setTitle(const QString& title) {
    m_title->setText(title);
    updateGeometry();
    // A layout may leave the row at its old size, and then no resize event comes to place the
    // title.
    placeTitle();
}

QString PreviewCardTitleRow::title() const {
    return m_title->text();
}

void PreviewCardTitleRow::setBrowserProfileIcon(std::optional<QImage> icon) {
    // A null image counts as no icon, or the row would keep 20 points free for nothing.
    if (icon && icon->isNull()) icon.reset();
    const bool hadIcon = m_profileIcon.has_value();
    m_profileIcon = std::move(icon);
    // Swapping one picture for another keeps the size, since each is drawn in the same square.
    if (hadIcon != m_profileIcon.has_value()) updateGeometry();
    placeTitle();
    update();
}

void PreviewCardTitleRow::setPillStyle(bool enabled) {
    if (enabled == m_pill.isEnabled) return;
    m_pill.isEnabled = enabled;
    updateGeometry();
    placeTitle();
    update();
}

double PreviewCardTitleRow::targetOpacity() const {
    return m_dimmed ? dimmedOpacity : 1;
}

void PreviewCardTitleRow::setDimmed(bool dimmed) {
    if (dimmed == m_dimmed) return;
    m_dimmed = dimmed;
    m_opacity.animateTo(targetOpacity(), SpringValueAnimation::scaledResponse(fadeResponse), 1);
}

QRectF PreviewCardTitleRow::profileIconRect() const {
    if (!m_profileIcon) return {};
    const QMarginsF padding = m_pill.padding();
    return QRectF(padding.left(), (height() - profileIconSide) / 2, profileIconSide, profileIconSide);
}

QRectF PreviewCardTitleRow::titleRect() const {
    const QMarginsF padding = m_pill.padding();
    // With pill and icon the text starts at 8 + 16 + 4 = 28, with neither at 0.
    const double left = padding.left() + (m_profileIcon ? profileIconSide + spacing : 0);
    const double textHeight = m_title->textSize().height();
    return QRectF(left, (height() - textHeight) / 2, std::max(0.0, width() - padding.right() - left), textHeight);
}

QSize PreviewCardTitleRow::sizeHint() const {
    const QMarginsF padding = m_pill.padding();
    const QSizeF text = m_title->textSize();
    const double content = (m_profileIcon ? profileIconSide + spacing : 0) + text.width();
    // Text 100 wide and 15 high with icon and pill asks for 8 + 20 + 100 + 8 = 136 by 16 + 10 =
    // 26.
    const double lineHeight = std::max(text.height(), m_profileIcon ? profileIconSide : 0.0);
    return QSize(int(std::ceil(padding.left() + content + padding.right())),
                 int(std::ceil(lineHeight + 2 * verticalPadding)));
}

QSize PreviewCardTitleRow::minimumSizeHint() const {
    // The title gives way (it elides) before anything else.
    const QMarginsF padding = m_pill.padding();
    return QSize(int(std::ceil(padding.left() + padding.right() + (m_profileIcon ? profileIconSide + spacing : 0))),
                 sizeHint().height());
}

void PreviewCardTitleRow::placeTitle() {
    // Rounding outwards to whole pixels can pass the row's edge, so the result is cut back to the
    // row.
    m_title->setGeometry(titleRect().toAlignedRect().intersected(rect()));
}

void PreviewCardTitleRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTitle();
}

void PreviewCardTitleRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_pill.paint(painter, QRectF(rect()), palette());
    if (m_profileIcon) {
        const QRectF frame = profileIconRect();
        QPainterPath circle;
        circle.addEllipse(frame);
        // The clip is set after the pill is painted, so it cuts only the picture.
        painter.setClipPath(circle);
        // Filling the frame: the profile's picture is cropped to the circle, not letterboxed.
        const QSizeF filled = QSizeF(m_profileIcon->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(frame.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                          *m_profileIcon);
    }
}

} // namespace quayline
