#pragma once

#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationLayerHostView.h"

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

// Hosts one of the bar's own controls (the gear, the profile button) in a magnification slot the way an icon
// is hosted: the control is the content of a layer that the slot's values scale and nudge through the layer
// proxy, so magnifying it draws nothing again. It takes the content's size, and the content fills whatever
// frame it is given. A host rebuilt in place of another (the pill rebuilds its gear as the shelf opens) shares its
// `placement` and takes its slot back at once, without waiting for the bar's next layout.
class MagnifiedControlHost : public MagnificationLayerHostView {
public:
    MagnifiedControlHost(platform::Platform& platform, MagnificationContainer::Inputs slot, double contentsScaleBoost,
                         std::unique_ptr<DockNode> content, std::shared_ptr<QRectF> placement = nullptr);
    ~MagnifiedControlHost() override;

    DockNode& content() const { return *m_content; }
    MagnificationContainer& magnification() const { return *m_magnification; }
    // Whether a point of the parent's coordinates lands on the content where it is drawn now, grown or pushed
    // aside: the hit area of a holder whose content is this host's (a tile, the settings pill).
    bool drawnContains(const QPointF& inParent) const;
    // Places or moves the slot after layout; `toRow` maps the root's coordinates to the icon row's.
    void captureFrame(const std::function<QRectF(const QRectF&)>& toRow);

protected:
    void sizeChanged(const QSizeF& oldSize) override;

private:
    DockNode* m_content = nullptr;
    std::unique_ptr<MagnificationContainer> m_magnification;
    std::shared_ptr<QRectF> m_placement; // the last frame in the row, shared with the host built next
    bool m_appeared = false;
};

} // namespace quayline
