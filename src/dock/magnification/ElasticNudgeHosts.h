#pragma once

#include "dock/cells/NudgeEdge.h"
#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QtGlobal>

#include <map>

namespace quayline {

class DockNode;

// The hosts that magnified icons push aside instead of magnifying (the controls at the row's ends). The
// translation is the host node's transform, so its layout frame never changes while icons magnify. A host
// unregisters itself when it goes (see NudgeWrapper). Main thread only.
class ElasticNudgeHosts {
public:
    using Token = quint64;

    // Along x on bottom and top docks and along y on left and right ones. Node coordinates grow downwards,
    // as a flipped view's do, so the sign is always +1.
    static QPointF translation(DockPosition position, NudgeEdge edge, double leadingExpansion,
                               double trailingExpansion);

    // Keeps the host once (a host already kept keeps its token) and applies the current translation at once.
    Token registerHost(DockNode& host, DockPosition position, NudgeEdge edge);
    void unregisterHost(Token token);
    int count() const { return int(m_hosts.size()); }

    double leadingExpansion() const { return m_leading; }
    double trailingExpansion() const { return m_trailing; }
    // The row's smoothed growth at each end, on every tick: re-applied to every host, unchanged ones skipped.
    void apply(double leadingExpansion, double trailingExpansion);

private:
    struct Host {
        DockNode* node = nullptr;
        DockPosition position = DockPosition::bottom;
        NudgeEdge edge = NudgeEdge::leading;
    };
    void applyTo(const Host& host) const;

    std::map<Token, Host> m_hosts;
    Token m_nextToken = 1;
    double m_leading = 0;
    double m_trailing = 0;
};

} // namespace quayline
