#include "dock/cells/WidgetStackFaceNode.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Densities are rounded up to quarter pixels, so a painter that lands a hair off renders nothing again. Never
// below one: a painter does not scale an image whose pixel ratio is under one, and would crop the face.
double quarterPixelDensity(const QPainter& painter) {
    const QTransform& world = painter.worldTransform();
    const double scale = std::sqrt(std::abs(world.determinant()));
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double density = (scale > 0 ? scale : 1.0) * deviceRatio;
    return std::max(1.0, std::ceil(density * 4 - 1e-6) / 4);
}

} // namespace

WidgetStackFaceNode::WidgetStackFaceNode(QString identifier, std::unique_ptr<BuiltInWidgetFace> face,
                                         const QSizeF& designSize)
    : DockNode(std::move(identifier))
    , m_face(std::move(face))
    , m_designSize(designSize) {
    QObject::connect(m_face.get(), &BuiltInWidgetFace::repaintRequested, m_face.get(), [this] {
        m_dirty = true;
        update();
    });
}

WidgetStackFaceNode::~WidgetStackFaceNode() = default;

void WidgetStackFaceNode::setDesignSize(const QSizeF& size) {
    if (size == m_designSize) return;
    m_designSize = size;
    m_dirty = true;
    update();
}

void WidgetStackFaceNode::render(double density) const {
    const QSizeF size = bounds().size();
    const QSize pixels(std::max(1, int(std::ceil(size.width() * density))),
                       std::max(1, int(std::ceil(size.height() * density))));
    if (m_image.size() != pixels) m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(density);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_designSize.width() > 0 && m_designSize.height() > 0)
        painter.scale(size.width() / m_designSize.width(), size.height() / m_designSize.height());
    m_face->paint(painter, m_designSize);
    m_density = density;
    m_dirty = false;
    ++m_renders;
}

void WidgetStackFaceNode::followWindow() const {
    QWindow* window = m_windowLookup ? m_windowLookup() : nullptr;
    if (!window || window == m_face->visibility().window()) return;
    QPointer<QWindow> target = window;
    BuiltInWidgetFace* face = m_face.get();
    QMetaObject::invokeMethod(
        face, [face, target] { face->visibility().attach(target); }, Qt::QueuedConnection);
}

void WidgetStackFaceNode::paint(QPainter& painter) const {
    followWindow();
    const QSizeF size = bounds().size();
    if (size.isEmpty() || m_designSize.isEmpty()) return;
    // Kept at the largest density it was drawn at, in quarter steps: a card that shrinks in a deck, overshoots a
    // little on a spring or a slot that magnifies back down draws the same image instead of painting its face
    // again.
    const double density = std::max(std::ceil(quarterPixelDensity(painter) * 4 - 1e-6) / 4, m_density);
    const QSize expected(std::max(1, int(std::ceil(size.width() * density))),
                         std::max(1, int(std::ceil(size.height() * density))));
    if (m_dirty || density != m_density || m_image.size() != expected) render(density);
    drawRaster(painter, QPointF(0, 0), m_image);
}

} // namespace quayline
