#pragma once

#include "dock/bar/DockNode.h"
#include "dock/magnification/PagedScrollState.h"
#include "model/DockItemIconPresentation.h"
#include "settings/store/DockPosition.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameStore;
class DockScrollRouter;
class MagnificationAwarePageIndicator;
class MagnificationCoordinator;
class PagedScrollOverlay;

struct PagedDockControlItem {
    QString id;
    SharedIconImage icon;
    QString name;
    std::optional<QString> customIconPath;
};

// A dock control that pages through items (the profile button's profiles): it shows the current item's
// icon with a page strip, moves between items when scrolled over, and runs its primary action on a click.
class PagedDockControl : public DockNode {
public:
    struct Inputs {
        QString iconId;
        std::vector<PagedDockControlItem> items;
        int activeIndex = 0;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        bool showsIndicator = true;
        double dockBackgroundRadius = 0;
        bool sizeBarsInsideDockContainer = false;
        const DockFrameStore* dockFrameStore = nullptr;
        DockScrollRouter* scrollRouter = nullptr;
        const MagnificationCoordinator* magnificationCoordinator = nullptr;
        int liveItemCount = 0;
        int liveCurrentIndex = 0;
        std::function<void(int)> onPreview;
        std::function<void(int)> onCommit;
        std::function<void()> onPrimaryAction;
        int cycleGeneration = 0;
        // Whether the pointer is on this dock's screen; only that dock's control advances on a cycle.
        std::function<bool()> isOnPointerScreen;
    };

    PagedDockControl(platform::Platform& platform, Inputs inputs);
    ~PagedDockControl() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    PagedScrollState& pager() { return m_pager; }
    PagedScrollOverlay* scrollOverlay() const { return m_overlay.get(); }
    MagnificationAwarePageIndicator* indicator() const { return m_indicator; }

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    void advanceOnCycle();
    void layout();
    int shownIndex() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    PagedScrollState m_pager;
    std::unique_ptr<PagedScrollOverlay> m_overlay;
    MagnificationAwarePageIndicator* m_indicator = nullptr;
    std::optional<int> m_previewIndex;
    bool m_pressed = false;
};

} // namespace quayline
