#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace quayline {

// What the leave-to-dismiss tracking of a panel reads and writes of the panel host, each at the moment of a
// check. Frames are screen coordinates (bottom-left origin), like the anchor. The host implements it and hands
// itself to the panel's DismissalContainer; it must outlive the container. Main thread.
class PanelTrackingHost {
public:
    // A panel is shown (the host's current panel id is present).
    virtual bool isShowingPanel() const = 0;
    // Shared by whichever tracking view is active; the host clears it when it closes a panel.
    virtual bool mouseIsWithinPanel() const = 0;
    virtual void setMouseIsWithinPanel(bool within) = 0;
    // A window is dragged out of a preview.
    virtual bool isWindowDragActive() const = 0;
    // A file dragged out of a panel row; the tracking clears it once the button is up.
    virtual bool isFileDragActive() const = 0;
    virtual void setFileDragActive(bool active) = 0;
    // The current panel's own reason to stay open; false when it has none.
    virtual bool shouldValidate() const = 0;
    // The union of the frames of the visible child panels, when there is one.
    virtual std::optional<QRectF> visibleChildPanelsFrame() const = 0;
    // The frames of the child panel windows that are visible, by depth.
    virtual QList<QRectF> visibleChildPanelFrames() const = 0;

protected:
    PanelTrackingHost() = default;
    virtual ~PanelTrackingHost() = default;
};

} // namespace quayline
