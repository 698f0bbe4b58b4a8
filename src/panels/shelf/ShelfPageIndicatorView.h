#pragma once

#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/PagedDockControl.h"
#include "settings/store/FooterZonePageKind.h"

#include <functional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// The paged control in front of the shelf's pages: one item per page of the dock's pager, showing the active one.
// Scrolling over it (wrapping, 90 points per page, a vertical wheel pages too) previews and commits pages by
// selecting them; a click goes to the next page. It draws nothing of its own beyond the control.
class ShelfPageIndicatorView : public DockNodeCanvas {
public:
    static constexpr const char* iconId = "shelfPageIndicator";
    static constexpr const char* scrollOwner = "footerZoneScroll";
    static constexpr double pixelsPerPage = 90;

    // The dock's pager as the indicator reads and drives it.
    struct Pager {
        std::function<std::vector<FooterZonePageKind>()> pages;
        std::function<int()> activeIndex;
        std::function<void(int)> select;
        std::function<void()> advance;
    };

    struct Inputs {
        Pager pager;
        DockScrollRouter* scrollRouter = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        double iconSize = 48;
        bool compact = false;
        bool showsIndicator = true;
        bool showsPanel = false;
        QString screenIdentifier;
        std::optional<platform::DisplayInfo> screen;
        DockExpansionController* expansionController = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        DockFrameRegistry* frameRegistry = nullptr;
        PanelCoordinator* panels = nullptr; // the shared host when null
        // Symbol names of the pages, already checked against the theme.
        QString fileTraySymbol = QStringLiteral("tray");
        QString openAppsSymbol = QStringLiteral("square.grid.2x2");
        QString widgetsSymbol = QStringLiteral("square.stack");
    };

    ShelfPageIndicatorView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~ShelfPageIndicatorView() override;

    void setInputs(Inputs inputs);
    // The pager's pages or active page changed: the control follows.
    void refresh();

    // One item per page, in order.
    static std::vector<PagedDockControlItem> items(const std::vector<FooterZonePageKind>& pages, const Inputs& inputs);
    PagedDockControl& control() const { return *m_control; }

private:
    PagedDockControl::Inputs controlInputs() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<DockFrameStore> m_frameStore;
    PagedDockControl* m_control = nullptr;
};

} // namespace quayline
