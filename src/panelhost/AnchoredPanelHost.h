#pragma once

#include "platform/Displays.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace quayline {

// The panel host as a dock window's frame registry sees it: when the registered frame that the shown panel
// anchors at changes, the registry moves the panel with it. The host implements it. Main thread.
class AnchoredPanelHost {
public:
    // Whether a panel is shown now.
    virtual bool showsPanel() const = 0;
    // The frame key the shown panel anchors at.
    virtual std::optional<QString> panelAnchorFrameKey() const = 0;
    // The screen the shown panel stands on.
    virtual std::optional<platform::DisplayInfo> panelScreen() const = 0;
    // The anchor's unmagnified frame, as a show would have given it.
    virtual void setPanelBaseAnchorRect(const QRectF& rect) = 0;
    // That frame as the magnified icon shows it now, while the panel follows the magnification; none otherwise.
    virtual std::optional<QRectF> panelMagnifiedAnchorRect() const = 0;
    // Moves the shown panel to the anchor in place, without showing it again.
    virtual void movePanelToAnchor(const QRectF& rect) = 0;

protected:
    AnchoredPanelHost() = default;
    virtual ~AnchoredPanelHost() = default;
};

} // namespace quayline
