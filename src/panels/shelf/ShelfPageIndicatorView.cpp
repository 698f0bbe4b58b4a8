/*
 * Wraps one paged dock control in a canvas of the control's size and connects it to the dock's
 * pager. controlInputs translates the pager and the view's inputs into the control's inputs. Both
 * setInputs and refresh push that translation again and refit the canvas. In the other direction,
 * the control's callbacks call the pager's functions, and the owner calls refresh once pages or
 * the active page have changed.
 */
#include "panels/shelf/ShelfPageIndicatorView.h"

#include "dock/windows/DockFrameStore.h"

namespace quayline {

ShelfPageIndicatorView::ShelfPageIndicatorView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : DockNodeCanvas(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // Made before the control, because controlInputs hands out its address.
    m_frameStore = std::make_unique<DockFrameStore>();
    m_control = &root().emplaceChild<PagedDockControl>(platform, controlInputs());
    refresh();
}

// Members are destroyed before the DockNodeCanvas base that holds the nodes, so without this step
// the control would outlive m_frameStore.
ShelfPageIndicatorView::~ShelfPageIndicatorView() {
    // The control's strip reads the store: it goes first.
    root().clearChildren();
}

void ShelfPageIndicatorView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    refresh();
}

std::vector<PagedDockControlItem> ShelfPageIndicatorView::items(const std::vector<FooterZonePageKind>& pages,
                                                                const Inputs& inputs) {
    std::vector<PagedDockControlItem> items;
    for (const FooterZonePageKind page : pages) {
        // Any kind other than the file tray and the running apps takes the widgets symbol, so a
        // new page kind needs its own case here.
        const QString symbol = page == FooterZonePageKind::fileTray      ? inputs.fileTraySymbol
                               : page == FooterZonePageKind::runningApps ? inputs.openAppsSymbol
                                                                         : inputs.widgetsSymbol;
        items.push_back({OptionEnumeration<FooterZonePageKind>::rawValue(page), PagedDockControl::symbolPicture(symbol),
                         OptionEnumeration<FooterZonePageKind>::label(page), std::nullopt});
    }
    return items;
}

PagedDockControl::Inputs ShelfPageIndicatorView::controlInputs() const {
    const Pager& pager = m_inputs.pager;
    PagedDockControl::Inputs in;
    in.iconId = QString::fromLatin1(iconId);
    // Each pager function may be unset: without pages the control gets no items, and without an
    // active index it gets 0.
    in.items = items(pager.pages ? pager.pages() : std::vector<FooterZonePageKind>{}, m_inputs);
    in.activeIndex = pager.activeIndex ? pager.activeIndex() : 0;
    in.iconSize = m_inputs.iconSize;
    in.dockPosition = m_inputs.dockPosition;
    in.compact = m_inputs.compact;
    in.showsIndicator = m_inputs.showsIndicator;
    in.showsPanel = m_inputs.showsPanel;
    in.isActive = false;
    in.cardBackgroundRadius = std::nullopt;
    in.dockBackgroundRadius = 0;
    in.sizeBarsInsideDockContainer = false;
    in.dockFrameStore = m_frameStore.get();
    in.screenIdentifier = m_inputs.screenIdentifier;
    in.scrollRouter = m_inputs.scrollRouter;
    in.expansionController = m_inputs.expansionController;
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
    in.frameRegistry = m_inputs.frameRegistry;
    // The window is looked up at each call, so the mapping still holds after the canvas is moved
    // into another window.
    in.rootToWindow = [this](const QPointF& point) { return window() ? mapTo(window(), point) : point; };
    in.panelScreen = m_inputs.screen;
    // Read when called: the pager as it is then.
    in.liveItemCount = [pages = pager.pages] { return pages ? int(pages().size()) : 0; };
    in.liveCurrentIndex = [active = pager.activeIndex] { return active ? active() : 0; };
    // Previewing selects the page as well, so the shelf turns while the scroll is still going on;
    // the commit then selects the final index through the same function. The callbacks copy the
    // pager's functions, and the next refresh replaces them.
    in.onPreview = [select = pager.select](int index) {
        if (select) select(index);
    };
    in.onCommit = [select = pager.select](int index) {
        if (select) select(index);
    };
    in.onPrimaryAction = [advance = pager.advance] {
        if (advance) advance();
    };
    in.cycleGeneration = 0;
    in.externalHoverState = nullptr;
    in.panels = m_inputs.panels;
    in.pagerWrapsAround = true;
    in.pagerOwner = QString::fromLatin1(scrollOwner);
    in.pixelsPerItem = pixelsPerPage;
    in.usesPagingAxisFallback = true;
    return in;
}

void ShelfPageIndicatorView::refresh() {
    // The inputs go in first because the number of items and the icon size can change the
    // control's frame, which is then moved to the origin and sets the canvas size.
    m_control->setInputs(controlInputs());
    const QSizeF size = m_control->frame().size();
    m_control->setFrame(QRectF(QPointF(0, 0), size));
    setContentSize(size);
    update();
}

} // namespace quayline
