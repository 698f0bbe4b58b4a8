#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"

#include <QImage>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameTicker;

// Lifts its content out of the row: 1.15 times larger about its middle, over a soft drop shadow. Raising
// and lowering run on springs (the way up stiffer than the way down) at the global animation speed.
class RaisedIconModifier final : public DockNode {
public:
    struct Spring {
        double response = 0;
        double dampingFraction = 1;
        bool operator==(const Spring&) const = default;
    };
    // The spring of a change to `raised`: from mass 1, stiffness 500, damping 25 up and mass 1, stiffness
    // 400, damping 30 down; none at a speed of 3.99 or more.
    static std::optional<Spring> springFor(bool raised, double globalAnimationSpeed);
    // The raised content's scale at full lift.
    static constexpr double raisedScale = 1.15;

    // The content starts at `isRaised` without animation.
    RaisedIconModifier(platform::Platform& platform, std::unique_ptr<DockNode> content, bool isRaised = false,
                       QString identifier = {});
    ~RaisedIconModifier() override;

    DockNode* content() const { return children().empty() ? nullptr : children().front().get(); }
    bool isRaised() const { return m_isRaised; }
    void setRaised(bool raised);
    // 0 lowered, 1 raised; between (and briefly beyond) while the spring moves.
    double raiseProgress() const;
    bool isAnimating() const;

    // Sizes the content to the node's bounds.
    void layoutContent();

    void paint(QPainter& painter) const override;

private:
    void apply();
    double now() const;
    // How far the shadow reaches past the content at a lift of `progress`.
    static double shadowMargin(double progress);

    platform::Platform& m_platform;
    bool m_isRaised;
    DockSlideSpring m_spring;
    std::unique_ptr<DockFrameTicker> m_ticker;
    mutable QImage m_shape; // the content drawn for its shadow, kept from render to render
};

} // namespace quayline
