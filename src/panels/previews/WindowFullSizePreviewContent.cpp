#include "panels/previews/WindowFullSizePreviewContent.h"

#include <QPainter>

namespace quayline {

WindowFullSizePreviewContent::WindowFullSizePreviewContent(std::optional<QImage> image, QSizeF windowSize,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_image(std::move(image))
    , m_windowSize(windowSize) {
    if (m_image && m_image->isNull()) m_image.reset();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(windowSize.toSize());
}

void WindowFullSizePreviewContent::paintEvent(QPaintEvent*) {
    if (!m_image) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture takes the window's proportions: it lies over the window as the window lies on the screen.
    painter.drawImage(QRectF(QPointF(0, 0), m_windowSize), *m_image);
}

} // namespace quayline
