/*
 * Draws a speaker symbol, a percentage and a volume slider, and turns pointer drags on the slider
 * into volume changes. One layout function serves both painting and hit testing, using the area of
 * the last drawing, so a press lands on what is on screen. The level is not stored here: painting
 * reads it from the volume controller, dragging writes it there, and the controller's signals ask
 * for the next repaint. A separate animation value grows the thumb while it is held.
 */
#include "widgets/media/NowPlayingIdleVolumeView.h"

#include "core/ScaledFont.h"
#include "core/SharedFormatting.h"
#include "kit/PanelSymbol.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/media/VolumeController.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Across the symbol's box, where the speaker ends and its waves begin, and the strength of unfilled waves.
constexpr double wavesStart = 0.45;
constexpr double unfilledOpacity = 0.3;

} // namespace

// For a horizontal face of 120 by 60, m is 60: the symbol is 25.2, the spacing 8.4, the row
// spacing 6, the padding 9.6, the track 5.4 and the thumb 14.4.
NowPlayingIdleVolumeView::Metrics NowPlayingIdleVolumeView::metrics(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    Metrics metrics;
    metrics.m = m;
    metrics.symbolSize = 0.42 * m;
    metrics.spacing = (isVertical ? 0.1 : 0.14) * m;
    metrics.rowSpacing = 0.1 * m;
    metrics.padding = 0.16 * m;
    metrics.trackThickness = 0.09 * m;
    metrics.thumbSize = 0.24 * m;
    return metrics;
}

QString NowPlayingIdleVolumeView::symbolName(float volume, bool isMuted) {
    return isMuted || volume == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.3.fill");
}

std::optional<double> NowPlayingIdleVolumeView::variableValue(float volume, bool isMuted) {
    // The negated comparison sends a negative level or NaN the same way as silence.
    if (isMuted || !(volume > 0)) return std::nullopt;
    return double(volume);
}

int NowPlayingIdleVolumeView::filledWaves(std::optional<double> variableValue) {
    if (!variableValue || !(*variableValue > 0)) return 0;
    // A level of 0.33 gives 0.99 and so one wave, 0.34 gives 1.02 and so two. The small
    // subtraction keeps a product a hair above a whole number from lighting the next wave, and the
    // lower bound of 1 catches levels so tiny that the subtraction takes them below zero.
    return std::clamp(int(std::ceil(*variableValue * 3 - 1e-9)), 1, 3);
}

// Rounding comes before formatting, so 0.456 goes to 45.6, then 46, and reaches the formatter as
// 0.46.
QString NowPlayingIdleVolumeView::percentText(float volume) {
    // std::round takes halves away from zero; the whole number is then put in the locale's percent style.
    return formatPercent(std::round(double(volume) * 100) / 100);
}

// The drawn area starts as the face's own size, so that a press arriving before the first paint is
// still tested against a real layout.
NowPlayingIdleVolumeView::NowPlayingIdleVolumeView(VolumeController& volumeController, QSizeF size, bool isVertical,
                                                   QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_volumeController(volumeController)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_drawnArea(size) {
    const Metrics sizes = metrics(size, isVertical);
    const QPalette palette = QApplication::palette();
    m_sliderStyle.fill = tunewell::primaryColor(palette, 0.8);
    m_sliderStyle.trackThickness = sizes.trackThickness;
    m_sliderStyle.thumbSize = sizes.thumbSize;
    // With no cross extent set, the layout takes the thumb size as the slider's breadth.
    m_sliderStyle.crossExtent = std::nullopt;
    m_sliderStyle.thumbStroke = tunewell::primaryColor(palette, 0.25);
    m_sliderStyle.thumbShadowRadius = 2;
    m_sliderStyle.thumbShadowY = 1;
    m_sliderStyle.thumbGrowsWhileDragging = true;
    connect(&volumeController, &VolumeController::volumeChanged, this, &BuiltInWidgetFace::repaintRequested);
    connect(&volumeController, &VolumeController::isMutedChanged, this, &BuiltInWidgetFace::repaintRequested);
    // Each step of the hold animation needs its own repaint, since the thumb's scale is read from
    // it while painting.
    connect(&m_hold, &EasedValueAnimation::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
}

QFont NowPlayingIdleVolumeView::textFont(double scale) const {
    QFont font = QApplication::font();
    font.setWeight(QFont::DemiBold);
    return scaledFont(font, scale);
}

NowPlayingIdleVolumeView::Layout NowPlayingIdleVolumeView::layout(QSizeF area) const {
    // Sizes come from the face, not from `area`; a larger area moves the parts but does not
    // enlarge them.
    const Metrics sizes = metrics(m_size, m_isVertical);
    Layout parts;
    // The face is framed to exactly its size, centred in whatever area it is drawn at.
    const QRectF face(QPointF((area.width() - m_size.width()) / 2, (area.height() - m_size.height()) / 2), m_size);
    const QRectF content = face.adjusted(sizes.padding, sizes.padding, -sizes.padding, -sizes.padding);
    const QString text = percentText(m_volumeController.volume());
    const double fullWidth = QFontMetricsF(textFont(1)).horizontalAdvance(text);
    // In the 120 by 60 face the content is 100.8 wide, and less the symbol and the row spacing it
    // leaves 69.6 for the text. Text that is 87 wide at full size is then scaled by 0.8.
    const double room =
        m_isVertical ? content.width() : std::max(0.0, content.width() - sizes.symbolSize - sizes.rowSpacing);
    parts.textScale = fullWidth > room && fullWidth > 0 ? std::max(0.5, room / fullWidth) : 1;
    const QFontMetricsF textMetrics(textFont(parts.textScale));
    // The scale stops at 0.5, so very long text can still be wider than the room; capping the
    // width here keeps its box inside the content.
    const QSizeF textSize(std::min(textMetrics.horizontalAdvance(text), room), textMetrics.height());
    const double thumb = m_sliderStyle.crossExtent.value_or(m_sliderStyle.thumbSize);

    if (m_isVertical) {
        // The vertical stack is built from the top down and the slider takes whatever height is
        // left, which may be zero but not negative.
        const double top = content.top();
        const double centreX = content.center().x();
        parts.symbol = QRectF(centreX - sizes.symbolSize / 2, top, sizes.symbolSize, sizes.symbolSize);
        parts.text = QRectF(QPointF(centreX - textSize.width() / 2, parts.symbol.bottom() + sizes.spacing), textSize);
        const double sliderTop = parts.text.bottom() + sizes.spacing;
        parts.slider = QRectF(centreX - thumb / 2, sliderTop, thumb, std::max(0.0, content.bottom() - sliderTop));
    } else {
        const double rowHeight = std::max(sizes.symbolSize, textSize.height());
        // The stack is centred as a block and is not limited to the padded content. At m = 60 and
        // a text no taller than the symbol it is 25.2 + 8.4 + 14.4 = 48 high against a content
        // height of 40.8, so it reaches 3.6 into the padding above and below.
        const double stackHeight = rowHeight + sizes.spacing + thumb;
        const double top = content.center().y() - stackHeight / 2;
        const double rowWidth = sizes.symbolSize + sizes.rowSpacing + textSize.width();
        const double left = content.center().x() - rowWidth / 2;
        parts.symbol = QRectF(left, top + (rowHeight - sizes.symbolSize) / 2, sizes.symbolSize, sizes.symbolSize);
        parts.text = QRectF(QPointF(parts.symbol.right() + sizes.rowSpacing, top + (rowHeight - textSize.height()) / 2),
                            textSize);
        parts.slider = QRectF(content.left(), top + rowHeight + sizes.spacing, content.width(), thumb);
    }
    return parts;
}

void NowPlayingIdleVolumeView::paint(QPainter& painter, const QSizeF& size) {
    // Kept for the pointer events that follow, which must be laid out at the same area as this
    // drawing.
    m_drawnArea = size;
    const Layout parts = layout(size);
    const float volume = m_volumeController.volume();
    const bool muted = m_volumeController.isMuted();
    const QPalette palette = QApplication::palette();
    const QColor primary = tunewell::primaryColor(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The waves beyond the level are drawn faint: the speaker and the filled waves at full strength over them.
    const QString symbol = symbolName(volume, muted);
    const std::optional<double> fill = variableValue(volume, muted);
    if (fill) {
        PanelSymbol::paint(painter, symbol, parts.symbol, tunewell::primaryColor(palette, unfilledOpacity));
        // One wave shows 0.45 + 0.55 / 3, about 0.63 of the symbol's width, two about 0.82 and
        // three the whole of it.
        const double filledWidth = wavesStart + (1 - wavesStart) * filledWaves(fill) / 3.0;
        // The inner save and restore confine the clip to this second pass over the symbol;
        // otherwise the text and the slider would be cut by it too.
        painter.save();
        painter.setClipRect(
            QRectF(parts.symbol.topLeft(), QSizeF(parts.symbol.width() * filledWidth, parts.symbol.height())));
        PanelSymbol::paint(painter, symbol, parts.symbol, primary);
        painter.restore();
    } else {
        PanelSymbol::paint(painter, symbol, parts.symbol, primary);
    }

    painter.setFont(textFont(parts.textScale));
    painter.setPen(primary);
    painter.drawText(parts.text, Qt::AlignCenter | Qt::TextSingleLine, percentText(volume));

    // The slider paints in coordinates that start at its own corner; the final restore undoes this
    // shift.
    painter.translate(parts.slider.topLeft());
    const Qt::Orientation axis = m_isVertical ? Qt::Vertical : Qt::Horizontal;
    const double length = m_isVertical ? parts.slider.height() : parts.slider.width();
    const double fraction = WidgetSlider::geometry(length, double(volume), 0, 1, m_sliderStyle.thumbSize).fraction;
    const double thumbScale = 1 + (WidgetSlider::thumbGrowth - 1) * m_hold.value();
    WidgetSlider::paint(painter, parts.slider.size(), axis, m_sliderStyle, fraction, thumbScale, palette);
    painter.restore();
}

void NowPlayingIdleVolumeView::slideTo(QPointF position) {
    // The layout is worked out anew for each position, because the text's scale and height follow
    // the level and can move the slider.
    const QRectF slider = layout(m_drawnArea).slider;
    const Qt::Orientation axis = m_isVertical ? Qt::Vertical : Qt::Horizontal;
    const double length = m_isVertical ? slider.height() : slider.width();
    const double travel = WidgetSlider::geometry(length, 0, 0, 1, m_sliderStyle.thumbSize).travel;
    const QPointF local = position - slider.topLeft();
    const double coordinate = m_isVertical ? local.y() : local.x();
    // Nothing is repainted from here; that comes through the controller's volumeChanged
    // connection.
    m_volumeController.setVolume(float(WidgetSlider::valueAt(coordinate, travel, m_sliderStyle.thumbSize, 0, 1, axis)));
}

bool NowPlayingIdleVolumeView::handleEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    switch (event.type) {
    case Type::press: {
        if (!(event.buttons & Qt::LeftButton)) return false;
        // A press beside the slider is reported as not handled and starts no drag.
        if (!layout(m_drawnArea).slider.contains(event.position)) return false;
        m_isDragging = true;
        m_hold.animateTo(1, EasedValueAnimation::scaledDuration(WidgetSlider::dragEaseDuration));
        // The level jumps to the pressed point at once, before any movement.
        slideTo(event.position);
        return true;
    }
    case Type::move:
        if (!m_isDragging) return false;
        // A drag follows the pointer outside the face too, until the button is let go.
        if (event.buttons & Qt::LeftButton) {
            slideTo(event.position);
            return true;
        }
        // A move without the left button means the release did not arrive here, so it ends the
        // drag in the same way.
        [[fallthrough]];
    case Type::release:
        if (!m_isDragging) return false;
        m_isDragging = false;
        m_hold.animateTo(0, EasedValueAnimation::scaledDuration(WidgetSlider::dragEaseDuration));
        Q_EMIT repaintRequested();
        return true;
    default:
        return false;
    }
}

} // namespace quayline
