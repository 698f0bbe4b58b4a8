#pragma once

#include "dock/bar/DockNode.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>

class QWindow;

namespace quayline {

// A widget face in a stack tile. The face is laid out at its design size and drawn once into an image of
// that size at the largest pixel density the node has landed on; every later frame only draws the image, until
// the face asks to be repainted, the size changes or the node lands on a higher density.
class WidgetStackFaceNode final : public DockNode {
public:
    WidgetStackFaceNode(QString identifier, std::unique_ptr<BuiltInWidgetFace> face, const QSizeF& designSize);
    ~WidgetStackFaceNode() override;

    BuiltInWidgetFace& face() const { return *m_face; }
    const QSizeF& designSize() const { return m_designSize; }
    void setDesignSize(const QSizeF& size);

    // The window the face is drawn in, looked up when it is painted: the face's visibility follows it from then
    // on (moved there after the paint, not during it).
    void setWindowLookup(std::function<QWindow*()> lookup) { m_windowLookup = std::move(lookup); }

    // How often the face was painted into the image.
    quint64 faceRenderCount() const { return m_renders; }
    bool hasCachedImage() const { return !m_image.isNull(); }

    void paint(QPainter& painter) const override;
    bool paintChangesPainter() const override { return false; }

private:
    void render(double density) const;

    void followWindow() const;

    std::unique_ptr<BuiltInWidgetFace> m_face;
    std::function<QWindow*()> m_windowLookup;
    QSizeF m_designSize;
    mutable QImage m_image;
    mutable double m_density = 0;
    mutable bool m_dirty = true;
    mutable quint64 m_renders = 0;
};

} // namespace quayline
