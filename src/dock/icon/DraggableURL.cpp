#include "dock/icon/DraggableURL.h"

#include "dock/icon/InternalDragURL.h"
#include "panelhost/PanelCoordinator.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QLineF>
#include <QMimeData>
#include <QWidget>

namespace quayline {

DraggableURL::DragStarter DraggableURL::qtDrag(QWidget* source) {
    QPointer<QWidget> weakSource = source;
    return [weakSource](std::unique_ptr<QMimeData> data) {
        // Released before the drag could start: a drag now would wait for the next click.
        if (!weakSource || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
        auto* drag = new QDrag(weakSource.data());
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction);
    };
}

DraggableURL::DraggableURL(QUrl url, std::function<void()> onDragStarted, DragStarter start,
                           PanelCoordinator* coordinator)
    : m_url(std::move(url))
    , m_onDragStarted(std::move(onDragStarted))
    , m_start(std::move(start))
    , m_coordinator(coordinator) {}

DraggableURL::~DraggableURL() = default;

bool DraggableURL::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::press:
        if (event.button != Qt::LeftButton || !isInside(event.position)) return false;
        m_pressed = true;
        m_dragging = false;
        m_pressedAt = event.position;
        return true;
    case Kind::move:
        if (!m_pressed || m_dragging || !(event.buttons & Qt::LeftButton)) return false;
        if (QLineF(m_pressedAt, event.position).length() < QApplication::startDragDistance()) return true;
        m_dragging = true;
        beginDrag();
        return true;
    case Kind::release:
        if (!m_pressed || event.button != Qt::LeftButton) return false;
        m_pressed = false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}

void DraggableURL::beginDrag() {
    if (m_onDragStarted) m_onDragStarted();
    if (PanelCoordinator* panels = m_coordinator ? m_coordinator.data() : PanelCoordinator::shared())
        panels->setFileDragActive(true);
    activeDockFileDragURL() = m_url;
    // Qt's drag loop handles events of its own, in which the cell that started it may be freed: it runs once the
    // pointer handler has returned, and touches nothing of the cell.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [start = m_start, url = m_url] {
            auto data = std::make_unique<QMimeData>();
            data->setUrls({url});
            if (start) start(std::move(data));
            // The drag has ended: taken by a dock tile, dropped elsewhere or cancelled. No later drop may take it.
            activeDockFileDragURL().reset();
        },
        Qt::QueuedConnection);
}

} // namespace quayline
