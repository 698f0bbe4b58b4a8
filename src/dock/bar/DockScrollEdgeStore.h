#pragma once

#include "dock/bar/DockScrollEdges.h"

#include <QObject>

namespace quayline {

// The scroll edges of one bar's icon row, observed by the overflow mask. Main thread only.
class DockScrollEdgeStore : public QObject {
    Q_OBJECT
public:
    explicit DockScrollEdgeStore(QObject* parent = nullptr);

    const DockScrollEdges& edges() const { return m_edges; }
    void setEdges(const DockScrollEdges& edges);

Q_SIGNALS:
    void edgesChanged();

private:
    DockScrollEdges m_edges;
};

} // namespace quayline
