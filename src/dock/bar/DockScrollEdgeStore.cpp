#include "dock/bar/DockScrollEdgeStore.h"

namespace quayline {

DockScrollEdgeStore::DockScrollEdgeStore(QObject* parent)
    : QObject(parent) {}

void DockScrollEdgeStore::setEdges(const DockScrollEdges& edges) {
    if (edges == m_edges) return;
    m_edges = edges;
    Q_EMIT edgesChanged();
}

} // namespace quayline
