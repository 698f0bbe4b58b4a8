#pragma once

#include "kit/DockPointerModifier.h"

#include <QPointF>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace quayline {

class PanelCoordinator;

// Makes a cell the drag source of a file URL: a left drag past the platform's start distance hands the URL out.
class DraggableURL final : public DockPointerModifier {
public:
    // Runs the system drag with what it carries and returns once the drag has ended; `qtDrag` is the usual one. It
    // is called from the event loop just after the move that starts the drag, outside any pointer handler.
    using DragStarter = std::function<void(std::unique_ptr<QMimeData>)>;
    static DragStarter qtDrag(QWidget* source);

    // Without a coordinator the shared one is used.
    DraggableURL(QUrl url, std::function<void()> onDragStarted, DragStarter start,
                 PanelCoordinator* coordinator = nullptr);
    ~DraggableURL() override;

    bool pointerEvent(const DockPointerEvent& event) override;
    void cancelGesture() override { m_pressed = false; }

    const QUrl& url() const { return m_url; }
    void setURL(QUrl url) { m_url = std::move(url); }

private:
    void beginDrag();

    QUrl m_url;
    std::function<void()> m_onDragStarted;
    DragStarter m_start;
    QPointer<PanelCoordinator> m_coordinator;
    QPointF m_pressedAt;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace quayline
