/*
 * Shifts the registered nodes by the last expansions, which are kept between ticks. apply replaces
 * them and moves every host; registerHost reads them, so a host that joins while icons are
 * magnified lands in line at once.
 */
#include "dock/magnification/ElasticNudgeHosts.h"

#include "dock/bar/DockNode.h"

#include <QTransform>

namespace quayline {

QPointF ElasticNudgeHosts::translation(DockPosition position, NudgeEdge edge, double leadingExpansion,
                                       double trailingExpansion) {
    // With leading 12 and trailing 8 on a left dock, a leading host moves by (0, -12) and a
    // trailing one by (0, 8).
    const double along = edge == NudgeEdge::leading ? -leadingExpansion : trailingExpansion;
    return isHorizontal(position) ? QPointF(along, 0) : QPointF(0, along);
}

ElasticNudgeHosts::Token ElasticNudgeHosts::registerHost(DockNode& host, DockPosition position, NudgeEdge edge) {
    for (auto& [token, kept] : m_hosts)
        if (kept.node == &host) {
            kept.position = position;
            kept.edge = edge;
            applyTo(kept);
            return token;
        }
    const Token token = m_nextToken++;
    const Host& kept = m_hosts[token] = Host{&host, position, edge};
    applyTo(kept);
    return token;
}

// The map holds a bare pointer, so this must run before the node dies. An unknown token is
// ignored.
void ElasticNudgeHosts::unregisterHost(Token token) {
    m_hosts.erase(token);
}

void ElasticNudgeHosts::apply(double leadingExpansion, double trailingExpansion) {
    m_leading = leadingExpansion;
    m_trailing = trailingExpansion;
    for (const auto& [token, host] : m_hosts)
        applyTo(host);
}

void ElasticNudgeHosts::applyTo(const Host& host) const {
    const QPointF move = translation(host.position, host.edge, m_leading, m_trailing);
    const QTransform transform = QTransform::fromTranslate(move.x(), move.y());
    if (host.node->transform() == transform) return;
    host.node->setTransform(transform);
}

} // namespace quayline
