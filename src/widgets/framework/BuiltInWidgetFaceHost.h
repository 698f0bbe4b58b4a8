#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"

#include <QWidget>

#include <memory>

namespace quayline {

// Shows one face in a panel: paints it over the whole widget, hands it the pointer and hover events, shows its
// tooltips and repaints when it asks, so a control drawn as a face exists once for tiles and panels.
class BuiltInWidgetFaceHost : public QWidget {
    Q_OBJECT
public:
    BuiltInWidgetFaceHost(std::unique_ptr<BuiltInWidgetFace> face, QSize size, QWidget* parent = nullptr);
    ~BuiltInWidgetFaceHost() override;

    BuiltInWidgetFace& face() const { return *m_face; }
    QSize sizeHint() const override { return m_size; }

protected:
    // A tooltip event shows the face's text for the point, or none.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void forward(BuiltInWidgetFaceEvent::Type type, QPointF position, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers, QEvent* event);

    std::unique_ptr<BuiltInWidgetFace> m_face;
    QSize m_size;
};

} // namespace quayline
