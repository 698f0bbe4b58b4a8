/*
 * Paints the insertion preview around the middle of the node's frame, from back to front: capsule,
 * plate, icon, then the count pill. New state comes in through setInputs(), which renders the
 * item's image only when the item or its metrics change and keeps it, so that paint() merely
 * scales it. The capsule and plate sizes are worked out from the current icon size on each paint
 * and need no upkeep.
 */
#include "dock/bar/ProfileEditInsertionIndicator.h"

#include "kit/DockAccentColor.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

SharedIconImage itemImage(const platform::Platform& platform, const ProfileEditInsertionIndicator::Inputs& inputs) {
    const DockItemIconMetrics& m = inputs.iconMetrics;
    const DockItemIconPresentation presentation =
        inputs.item.kind == DockItem::Kind::app
            ? DockItemIconPresentation::forApp(platform, std::nullopt, inputs.item, m.customIconScales,
                                               m.iconInsetPadding, m.dockIconSize)
            : DockItemIconPresentation::forItem(platform, inputs.item, m.customIconScales, m.iconInsetPadding,
                                                m.dockIconSize);
    return DockItemIconPresentation::makeImage(presentation);
}

void fillWithShadow(QPainter& painter, const QPainterPath& path, const QColor& fill, double shadowOpacity,
                    QPointF shadowOffset) {
    // A soft shadow from a few widening strokes; cheap enough for one small overlay.
    for (int i = 3; i >= 1; --i) {
        // The strokes are 6, 4 and 2 wide and overlap at the outline, where the shadow is darkest.
        // Each has a third of the opacity: 0.3 gives an alpha of 25. The fill drawn last covers
        // their inner halves.
        QColor shade(0, 0, 0, int(255 * shadowOpacity / 3));
        painter.setPen(QPen(shade, i * 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path.translated(shadowOffset));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

} // namespace

ProfileEditInsertionIndicator::ProfileEditInsertionIndicator(const platform::Platform& platform, Inputs inputs)
    : DockNode(QStringLiteral("profileEditInsertionIndicator"))
    , m_platform(platform) {
    // There is no image yet, so this first call renders one even if the inputs equal the defaults.
    setInputs(std::move(inputs));
}

void ProfileEditInsertionIndicator::setInputs(Inputs inputs) {
    // While there is no image, equal inputs still go on, so that rendering is tried again.
    if (m_image && inputs == m_inputs) return;
    // Compared before m_inputs is replaced. A new count, iconSize or dock position only repaints
    // with the image already held.
    const bool imageChanged = !m_image || inputs.item != m_inputs.item || inputs.iconMetrics != m_inputs.iconMetrics;
    m_inputs = std::move(inputs);
    if (imageChanged) m_image = itemImage(m_platform, m_inputs);
    update();
}

QSizeF ProfileEditInsertionIndicator::capsuleSize() const {
    // An icon size of 48 gives 44.16 across the bar.
    const double across = m_inputs.iconSize * 0.92;
    return isHorizontal(m_inputs.dockPosition) ? QSizeF(capsuleThickness, across) : QSizeF(across, capsuleThickness);
}

double ProfileEditInsertionIndicator::plateSize() const {
    // An icon size of 48 gives 20.16; the lower limit holds below about 43 and the upper one above
    // about 62.
    return std::clamp(0.42 * m_inputs.iconSize, 18.0, 26.0);
}

QString ProfileEditInsertionIndicator::extraCountText() const {
    if (m_inputs.extraCount < 1) return {};
    return QCoreApplication::translate("ProfileEditInsertionIndicator", "+%1").arg(m_inputs.extraCount);
}

void ProfileEditInsertionIndicator::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = dockAccentColor(QGuiApplication::palette());
    const QRectF box = bounds();
    const QSizeF capsule = capsuleSize();
    const QRectF capsuleRect(box.center() - QPointF(capsule.width() / 2, capsule.height() / 2), capsule);
    QPainterPath capsulePath;
    // Half the shorter side makes the ends full semicircles whichever way the bar runs.
    const double radius = std::min(capsule.width(), capsule.height()) / 2;
    capsulePath.addRoundedRect(capsuleRect, radius, radius);
    fillWithShadow(painter, capsulePath, accent, 0.3, {0, 0});

    const double b = plateSize();
    const QRectF plate(box.center() - QPointF(b / 2, b / 2), QSizeF(b, b));
    QPainterPath platePath;
    platePath.addRoundedRect(plate, 0.28 * b, 0.28 * b);
    fillWithShadow(painter, platePath, QColor(245, 245, 245, 235), 0.25, {0, 1});
    if (m_image && !m_image->isNull()) {
        // Leaves a margin of 11 percent of the plate on each side of the icon.
        const double side = 0.78 * b;
        const QRectF iconRect(plate.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(iconRect, m_image->pixels);
    }

    const QString extra = extraCountText();
    if (!extra.isEmpty()) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(9);
        font.setBold(true);
        const QFontMetricsF metrics(font);
        const QSizeF textSize(metrics.horizontalAdvance(extra), metrics.height());
        // Four points of padding to the left and right of the text, one above and below.
        const QSizeF pill(textSize.width() + 8, textSize.height() + 2);
        // Bottom-trailing on the plate, moved out by (7, 6).
        const QRectF pillRect(plate.right() - pill.width() + 7, plate.bottom() - pill.height() + 6, pill.width(),
                              pill.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(pillRect, pill.height() / 2, pill.height() / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pillRect, Qt::AlignCenter, extra);
    }
    painter.restore();
}

} // namespace quayline
