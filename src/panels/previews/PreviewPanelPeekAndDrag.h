#pragma once

#include "services/window/WindowPreviewDragState.h"

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class PreviewCardPanelState;
class QuaylineService;

// What a preview panel holds to let its cards peek and be dragged out: a rest on a card shows the window's
// full-size peek through the shared coordinator (the cards ask only in the dock's panel when hovering peeks), and
// a card's (or compact row's) drag gesture carries a copy of it with the pointer and moves the window to the release
// point, then dismisses the panel. The panel state's draggingPreviewId follows the drag; the panel host hears that a
// window drag is on. Main thread.
//
// The panel content makes one for its card state and keeps it for its own life:
//
//     m_peekAndDrag = std::make_unique<PreviewPanelPeekAndDrag>(platform, service, m_cardPanel, onDismiss);
//     ...and calls m_peekAndDrag->panelDisappeared() when it goes (also done by the destructor).
class PreviewPanelPeekAndDrag {
public:
    PreviewPanelPeekAndDrag(platform::Platform& platform, QuaylineService& service,
                            std::shared_ptr<PreviewCardPanelState> panel, std::function<void()> dismiss);
    ~PreviewPanelPeekAndDrag();
    PreviewPanelPeekAndDrag(const PreviewPanelPeekAndDrag&) = delete;
    PreviewPanelPeekAndDrag& operator=(const PreviewPanelPeekAndDrag&) = delete;

    WindowPreviewDragState& drag() const { return *m_drag; }
    // The panel went away: a drag in progress ends without moving its window, and the peek hides.
    void panelDisappeared();

private:
    std::weak_ptr<PreviewCardPanelState> m_panel;
    std::shared_ptr<WindowPreviewDragState> m_drag;
};

} // namespace quayline
