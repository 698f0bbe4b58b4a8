#include "widgets/media/NowPlayingIdleVolumeView.h"

#include "panels/kit/PanelSymbol.h"
#include "panels/kit/WidgetSlider.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/media/VolumeController.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace quayline {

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
    if (isMuted || !(volume > 0)) return std::nullopt;
    return double(volume);
}

QString NowPlayingIdleVolumeView::percentText(float volume) {
    // std::round takes halves away from zero.
    return QStringLiteral("%1 %").arg(qint64(std::round(double(volume) * 100)));
}

NowPlayingIdleVolumeView::NowPlayingIdleVolumeView(VolumeController& volumeController, QSizeF size, bool isVertical,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_volumeController(volumeController)
    , m_size(size)
    , m_isVertical(isVertical) {
    const Metrics sizes = metrics(size, isVertical);
    WidgetSliderStyle style;
    style.fill = tunewell::primaryColor(palette(), 0.8);
    style.trackThickness = sizes.trackThickness;
    style.thumbSize = sizes.thumbSize;
    style.crossExtent = std::nullopt;
    style.thumbStroke = tunewell::primaryColor(palette(), 0.25);
    style.thumbShadowRadius = 2;
    style.thumbShadowY = 1;
    style.thumbGrowsWhileDragging = true;
    m_slider = new WidgetSlider(isVertical ? Qt::Vertical : Qt::Horizontal, style, this);
    m_slider->setRange(0, 1);
    m_slider->setValue(double(volumeController.volume()));
    connect(m_slider, &WidgetSlider::valueChanged, this,
            [this](double value) { m_volumeController.setVolume(float(value)); });
    connect(&volumeController, &VolumeController::volumeChanged, this, &NowPlayingIdleVolumeView::follow);
    connect(&volumeController, &VolumeController::isMutedChanged, this, &NowPlayingIdleVolumeView::follow);
    resize(size.toSize());
    layoutParts();
}

QSize NowPlayingIdleVolumeView::sizeHint() const {
    return m_size.toSize();
}

void NowPlayingIdleVolumeView::follow() {
    {
        // The controller's echo of a change is not written back.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(double(m_volumeController.volume()));
    }
    layoutParts();
    update();
}

QFont NowPlayingIdleVolumeView::textFont(double scale) const {
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return font;
}

void NowPlayingIdleVolumeView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void NowPlayingIdleVolumeView::layoutParts() {
    const Metrics sizes = metrics(m_size, m_isVertical);
    // The face is framed to exactly its size, centred in whatever the widget gets.
    const QRectF face(QPointF((width() - m_size.width()) / 2, (height() - m_size.height()) / 2), m_size);
    const QRectF content = face.adjusted(sizes.padding, sizes.padding, -sizes.padding, -sizes.padding);
    const QString text = percentText(m_volumeController.volume());
    const double fullWidth = QFontMetricsF(textFont(1)).horizontalAdvance(text);
    const double room =
        m_isVertical ? content.width() : std::max(0.0, content.width() - sizes.symbolSize - sizes.rowSpacing);
    m_textScale = fullWidth > room && fullWidth > 0 ? std::max(0.5, room / fullWidth) : 1;
    const QFontMetricsF textMetrics(textFont(m_textScale));
    const QSizeF textSize(std::min(textMetrics.horizontalAdvance(text), room), textMetrics.height());
    const double thumb = m_slider->crossExtent();

    if (m_isVertical) {
        const double top = content.top();
        const double centreX = content.center().x();
        m_symbolRect = QRectF(centreX - sizes.symbolSize / 2, top, sizes.symbolSize, sizes.symbolSize);
        m_textRect = QRectF(QPointF(centreX - textSize.width() / 2, m_symbolRect.bottom() + sizes.spacing), textSize);
        const double sliderTop = m_textRect.bottom() + sizes.spacing;
        m_slider->setGeometry(QRectF(centreX - thumb / 2, sliderTop, thumb, std::max(0.0, content.bottom() - sliderTop))
                                  .toAlignedRect());
    } else {
        const double rowHeight = std::max(sizes.symbolSize, textSize.height());
        const double stackHeight = rowHeight + sizes.spacing + thumb;
        const double top = content.center().y() - stackHeight / 2;
        const double rowWidth = sizes.symbolSize + sizes.rowSpacing + textSize.width();
        const double left = content.center().x() - rowWidth / 2;
        m_symbolRect = QRectF(left, top + (rowHeight - sizes.symbolSize) / 2, sizes.symbolSize, sizes.symbolSize);
        m_textRect = QRectF(QPointF(m_symbolRect.right() + sizes.rowSpacing, top + (rowHeight - textSize.height()) / 2),
                            textSize);
        m_slider->setGeometry(
            QRectF(content.left(), top + rowHeight + sizes.spacing, content.width(), thumb).toAlignedRect());
    }
}

void NowPlayingIdleVolumeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const float volume = m_volumeController.volume();
    const bool muted = m_volumeController.isMuted();
    const QColor primary = tunewell::primaryColor(palette());
    PanelSymbol::paint(painter, symbolName(volume, muted), m_symbolRect, primary);
    painter.setFont(textFont(m_textScale));
    painter.setPen(primary);
    painter.drawText(m_textRect, Qt::AlignCenter | Qt::TextSingleLine, percentText(volume));
}

} // namespace quayline
