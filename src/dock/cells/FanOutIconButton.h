#pragma once

#include "dock/bar/DockNode.h"
#include "dock/icon/DraggableURL.h"

#include <QPointF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// The icon button of a fan's slot: its content (an icon) in an iconSize square with a shadow, grown while hovered
// and shrunk while pressed. A release without a drag runs `action`; with a `dragURL` the button drags that URL out
// instead once the pointer moves past the start distance. A right click runs `onContextMenu` with the point in the
// root's coordinates.
class FanOutIconButton final : public DockNode {
public:
    struct Inputs {
        QString accessibilityName;
        double iconSize = 40;
        std::function<void()> action;
        std::function<void(bool)> onHoverChanged;
        std::optional<QUrl> dragURL;
        std::function<void()> onDragStarted;
        DraggableURL::DragStarter dragStarter; // hands the URL to the system drag
        std::function<void(const QPointF&)> onContextMenu;
    };

    FanOutIconButton(Inputs inputs, std::unique_ptr<DockNode> content);
    ~FanOutIconButton() override;

    const Inputs& inputs() const { return m_inputs; }
    DockNode* content() const { return m_content; }
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    // 0.92 while pressed, else 1.06 while hovered, else 1.
    double pressScale() const;

    bool acceptsPointer() const override { return true; }
    bool contains(const QPointF& point) const override;
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;
    bool paintChangesPainter() const override { return false; }

private:
    void applyScale();

    Inputs m_inputs;
    DockNode* m_content = nullptr;
    std::unique_ptr<DraggableURL> m_drag;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_dragged = false;
    QPointF m_pressedAt;
};

} // namespace quayline
