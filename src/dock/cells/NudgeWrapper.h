#pragma once

#include "dock/bar/DockNode.h"
#include "dock/magnification/ElasticNudgeHosts.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace quayline {

class MagnificationCoordinator;

// Hosts a control at one end of the row so that magnified neighbours push it outwards instead of magnifying
// it: the wrapper registers itself as a nudge host of the bar's coordinator, which moves it by its transform,
// and unregisters when it goes. It takes the content's size, and the content fills whatever frame it is given.
class NudgeWrapper : public DockNode {
public:
    NudgeWrapper(MagnificationCoordinator* coordinator, DockPosition position, NudgeEdge edge,
                 std::unique_ptr<DockNode> content);
    ~NudgeWrapper() override;

    DockNode& content() const { return *m_content; }
    // The control a node stands for: a wrapper's (or a magnified control host's) content, any other node itself.
    static const DockNode& unwrapped(const DockNode& node);
    // The wrapper at `frame` of its parent, the content filling it.
    void place(const QRectF& frame);
    // Registers again (a new coordinator, edge or dock position), or unregisters without a coordinator.
    void setNudge(MagnificationCoordinator* coordinator, DockPosition position, NudgeEdge edge);

    bool paintChangesPainter() const override { return false; } // draws nothing of its own
    bool drawsNothingOfItsOwn() const override { return true; }

protected:
    void sizeChanged(const QSizeF& oldSize) override;

private:
    void unregister();

    DockNode* m_content = nullptr;
    QPointer<MagnificationCoordinator> m_coordinator;
    std::optional<ElasticNudgeHosts::Token> m_token;
};

} // namespace quayline
