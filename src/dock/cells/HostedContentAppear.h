#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/magnification/DockFrameTicker.h"

#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

// The pop-in of a control hosted on the bar: the content starts at a smaller scale (0.7 unless told) about its
// centre and transparent, and on its first appearance springs to full size and opacity (response 0.3 s, damping 1,
// scaled by the animation speed; at once when animations are off). Later showings of the same wrapper do
// nothing; a control removed and inserted again is a new wrapper and pops in again.
class HostedContentAppear : public DockNode {
public:
    static constexpr double defaultStartScale = 0.7;
    static constexpr double response = 0.3;

    HostedContentAppear(platform::Platform& platform, std::unique_ptr<DockNode> content,
                        double startScale = defaultStartScale);

    DockNode& content() const { return *m_content; }
    void place(const QRectF& frame);
    // The wrapper comes on screen.
    void appear();
    bool hasAppeared() const { return m_appeared; }
    // 0 before the pop-in, 1 when done.
    double progress() const;

private:
    double now() const;
    bool onFrame();
    void sync();

    platform::Platform& m_platform;
    DockNode* m_content = nullptr;
    double m_startScale;
    bool m_appeared = false;
    DockSlideSpring m_spring{0.0};
    DockFrameTicker m_ticker;
};

} // namespace quayline
