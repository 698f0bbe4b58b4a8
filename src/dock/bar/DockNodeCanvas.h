#pragma once

#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodePointerRouter.h"

#include <QWidget>

namespace quayline {

// A widget that draws and hit-tests a light tree of dock nodes, as the bar does, for panels that show many
// items without a widget for each.
class DockNodeCanvas : public QWidget {
public:
    explicit DockNodeCanvas(QWidget* parent = nullptr);
    ~DockNodeCanvas() override;

    DockNode& root() { return m_root; }
    const DockNode& root() const { return m_root; }
    DockNodePointerRouter& router() { return m_router; }
    // The root's frame and the widget's fixed size.
    void setContentSize(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    DockNode m_root;
    DockNodePointerRouter m_router;
};

} // namespace quayline
