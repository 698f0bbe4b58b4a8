#include "dock/windows/FileTrayDropActivationOverlay.h"

#include "dock/windows/DockEdgeStrip.h"

#include <QWidget>

namespace quayline {

FileTrayDropActivationOverlay::FileTrayDropActivationOverlay(QWidget* container)
    : m_container(container)
    , m_strip(new DockEdgeStrip(container)) {
    m_strip->onDropTargeted = [this](bool targeted) {
        if (m_setDropTargeted) m_setDropTargeted(targeted);
    };
    m_strip->hide();
}

FileTrayDropActivationOverlay::~FileTrayDropActivationOverlay() {
    m_strip->onDropTargeted = nullptr;
    delete m_strip;
}

void FileTrayDropActivationOverlay::apply(bool supplied, DockPosition position, bool isDragActive,
                                          double activationDepth, std::function<void(bool)> setDropTargeted) {
    m_setDropTargeted = std::move(setDropTargeted);
    const QRect area = m_container->rect();
    const int depth = int(activationDepth);
    QRect rect;
    switch (position) {
    case DockPosition::bottom:
        rect = QRect(area.left(), area.bottom() + 1 - depth, area.width(), depth);
        break;
    case DockPosition::top:
        rect = QRect(area.left(), area.top(), area.width(), depth);
        break;
    case DockPosition::left:
        rect = QRect(area.left(), area.top(), depth, area.height());
        break;
    case DockPosition::right:
        rect = QRect(area.right() + 1 - depth, area.top(), depth, area.height());
        break;
    }
    m_strip->setGeometry(rect);
    m_strip->setTakesHits(supplied && isDragActive);
    m_strip->setAcceptsDrags(supplied && isDragActive);
    // Only while a drag is in progress: otherwise it would sit over the dock's own views. While it is there it lies
    // over them, so that the drag reaches it rather than the bar beneath.
    m_strip->setVisible(supplied && isDragActive);
    if (m_strip->isVisible()) m_strip->raise();
}

} // namespace quayline
