#pragma once

#include <QWidget>

#include <functional>

namespace quayline {

// An invisible strip of a dock window that reports the pointer entering and leaving it, and, as a drop
// target for the dock's drop types, a drag hovering over it. It never accepts the drop itself.
class DockEdgeStrip final : public QWidget {
    Q_OBJECT
public:
    explicit DockEdgeStrip(QWidget* parent);

    std::function<void(bool)> onHover;
    std::function<void(bool)> onDropTargeted;

    // Off: the strip takes no pointer and no drags; a hover or drag in progress over it ends.
    void setTakesHits(bool takesHits);
    bool takesHits() const { return m_takesHits; }
    void setAcceptsDrags(bool accepts);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHovered(bool hovered);
    void setTargeted(bool targeted);

    bool m_takesHits = true;
    bool m_hovered = false;
    bool m_targeted = false;
};

} // namespace quayline
