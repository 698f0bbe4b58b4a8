/*
 * Routes scrolling over a stack tile and turns it into a page change, a volume change or a call to
 * a marketplace widget's own handler. beginHoverScroll picks one of the three from the stack's
 * current instances and installs it in the dock's scroll router under a key unique to this object;
 * endHoverScroll settles the page and takes it out again. Paging, the return to the primary widget
 * and the first appearance all end in selectWidget, which records the direction before it changes
 * the view's index. The view then reports the new page back through handleActiveIndexChange, which
 * starts or cancels the return timer.
 */
#include "dock/cells/WidgetStackScrolling.h"

#include "dock/cells/WidgetStackView.h"
#include "dock/magnification/PagedScrollState.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/media/VolumeController.h"

#include <algorithm>

namespace quayline {

namespace {

bool endsGesture(ScrollPhase phase) {
    // The phase is tested as a bit mask, so a value that carries other bits next to ended or
    // cancelled also counts as an end.
    return (int(phase) & (int(ScrollPhase::ended) | int(ScrollPhase::cancelled))) != 0;
}

PanelCoordinator* panelsOf(const WidgetStackView& view) {
    return view.inputs().environment.panels ? view.inputs().environment.panels : PanelCoordinator::shared();
}

} // namespace

// Reads the view's inputs at once and dereferences their platform, so the view must have its
// inputs set, with a platform, before it creates this object.
WidgetStackScrolling::WidgetStackScrolling(WidgetStackView& view)
    : m_view(view)
    , m_scrollState(std::make_unique<PagedScrollState>(*view.inputs().platform))
    , m_hint(std::make_unique<WidgetStackDeckHint>(*view.inputs().platform))
    , m_autoReturn(std::make_unique<WidgetAutoReturnTimer>(view.inputs().platform->clock(),
                                                           view.inputs().platform->scheduler())) {}

WidgetStackScrolling::~WidgetStackScrolling() {
    // The router may have gone first, with its dock.
    if (m_router) m_router->clearOverlay(m_installedOwner);
}

QString WidgetStackScrolling::overlayOwner() const {
    // One key per tile: the same stack on two docks, or in the row and at the dock's end, must not clear the
    // other tile's overlay when it ends its own.
    return QStringLiteral("widgetStackScroll-") + m_view.stack().id + u'#' + QString::number(quintptr(this), 16);
}

sdk::WidgetScrollHandling* WidgetStackScrolling::handlingFor(const QString& typeId) const {
    // A hook that is set decides alone: if it returns null, the shared marketplace isn't asked.
    if (scrollHandling) return scrollHandling(typeId);
    WidgetMarketplace* marketplace = WidgetMarketplace::shared();
    return marketplace ? marketplace->scrollHandling(typeId) : nullptr;
}

void WidgetStackScrolling::releaseWidgetScroll() {
    if (!m_scrollHandlingProvider) return;
    // The id is copied and the member reset before endScroll runs, so a nested release finds
    // nothing left and the scroll is ended once.
    const QString typeId = *m_scrollHandlingProvider;
    m_scrollHandlingProvider.reset();
    // A provider unloaded meanwhile is simply gone.
    if (sdk::WidgetScrollHandling* handling = handlingFor(typeId)) handling->endScroll();
}

bool WidgetStackScrolling::panelOpen() const {
    const PanelCoordinator* panels = panelsOf(m_view);
    return panels && panels->currentlyDisplayedID() == m_view.identifier();
}

void WidgetStackScrolling::hidePanel() const {
    if (PanelCoordinator* panels = panelsOf(m_view)) panels->hide(true, false);
}

void WidgetStackScrolling::beginHoverScroll() {
    DockScrollRouter* router = m_view.inputs().scrollRouter;
    if (!router) return;
    const WidgetStackContext context = m_view.stackContext();
    const int count = int(context.instances.size());
    sdk::WidgetScrollHandling* handling = nullptr;
    if (count == 1 && WidgetStackContent::isLoadedMarketplaceWidget(context.instances.front().typeId))
        handling = handlingFor(context.instances.front().typeId);

    if (count == 1 && context.instances.front().typeId == QLatin1String("nowPlaying")) {
        m_hint->setPagesOnScroll(false);
        releaseWidgetScroll();
        router->setOverlayHandler([this](const ScrollInput& input) { handleVolumeScroll(input); });
        router->setSelectiveOverlayHandler({});
        m_installed = Handler::volume;
    } else if (handling) {
        m_hint->setPagesOnScroll(false);
        const QString typeId = context.instances.front().typeId;
        // Hovering the same widget type again keeps its scroll going; only a change to another
        // type ends the old one first.
        if (m_scrollHandlingProvider && *m_scrollHandlingProvider != typeId) releaseWidgetScroll();
        m_scrollHandlingProvider = typeId;
        router->setOverlayHandler({});
        router->setSelectiveOverlayHandler([this](const ScrollInput& input) { return handleWidgetScroll(input); });
        m_installed = Handler::widget;
    } else {
        m_hint->setPagesOnScroll(true);
        releaseWidgetScroll();
        router->setOverlayHandler({});
        router->setSelectiveOverlayHandler(
            [this, count](const ScrollInput& input) { return handlePagingScroll(input, count); });
        m_installed = Handler::paging;
    }
    // Router and key are remembered for the destructor, which can't count on the view's inputs
    // still naming the same router.
    m_router = router;
    m_installedOwner = overlayOwner();
    router->setOverlayOwner(m_installedOwner);
    router->setOverlayBlocksScroll(false);
    router->setOverlayAcceptsWheelFallback(true);
}

void WidgetStackScrolling::endHoverScroll() {
    // The page reached is selected before the state is deactivated, while its current index still
    // belongs to the gesture.
    if (m_scrollState->isActive()) {
        selectFromScroll(m_scrollState->currentIndex());
        m_scrollState->deactivate();
    }
    DockScrollRouter* router = m_view.inputs().scrollRouter;
    const bool cleared = router && router->clearOverlay(overlayOwner());
    m_installed = Handler::none;
    // Read before releaseWidgetScroll, which resets the provider. The volume is ended only if no
    // widget held the scroll and the router really cleared this tile's overlay.
    const bool held = m_scrollHandlingProvider.has_value();
    releaseWidgetScroll();
    if (held || !cleared) return;
    if (endVolumeScroll) {
        endVolumeScroll();
    } else if (VolumeController* volume = VolumeController::shared()) {
        volume->endScroll();
    }
}

bool WidgetStackScrolling::handleVolumeScroll(const ScrollInput& input) {
    if (scrollTaken) scrollTaken();
    const bool trackpad = input.device == ScrollInput::Device::fluidGesture;
    bool changed = false;
    if (volumeScroll) {
        changed = volumeScroll(trackpad, input.delta);
    } else if (VolumeController* volume = VolumeController::shared()) {
        changed = volume->handleScroll(trackpad, input.delta);
    }
    if (changed && panelOpen()) hidePanel();
    // The scroll counts as taken even when the volume didn't change.
    return true;
}

bool WidgetStackScrolling::handleWidgetScroll(const ScrollInput& input) {
    if (scrollTaken) scrollTaken();
    // Looked up by type id for each event instead of being kept as a pointer, so a provider
    // unloaded during the hover gives false here.
    sdk::WidgetScrollHandling* handling = m_scrollHandlingProvider ? handlingFor(*m_scrollHandlingProvider) : nullptr;
    if (!handling) return false;
    const bool took = handling->scroll(input.device == ScrollInput::Device::fluidGesture, input.delta);
    if (took && panelOpen()) hidePanel();
    return took;
}

bool WidgetStackScrolling::handlePagingScroll(const ScrollInput& input, int visibleCount) {
    // Returns ahead of scrollTaken, so with fewer than two pages the scroll isn't reported as
    // taken.
    if (visibleCount < 2) return false;
    if (scrollTaken) scrollTaken();
    const PanelCoordinator* panels = panelsOf(m_view);
    // Any open panel is hidden here, also another tile's, whereas the volume and widget handlers
    // hide only this tile's own.
    if (panels && panels->currentlyDisplayedID()) hidePanel();
    if (!m_scrollState->isActive()) m_scrollState->activate(m_view.stack().activeIndex, visibleCount);
    // Only a fluid gesture ends by phase. After wheel input the state stays active until the hover
    // ends or the stack returns to its primary widget.
    if (input.device == ScrollInput::Device::fluidGesture && endsGesture(input.phase)) {
        selectFromScroll(m_scrollState->currentIndex());
        m_scrollState->deactivate();
        return true;
    }
    m_scrollState->handleScroll(input.device == ScrollInput::Device::wheel, -input.delta,
                                WidgetStackView::pixelsPerItem);
    // The sign is flipped to match the call above: a delta of -30 is passed on as 30 and gives
    // direction 1. A zero delta keeps the last direction.
    if (input.delta != 0) m_lastScrollDirection = input.delta < 0 ? 1 : -1;
    selectFromScroll(m_scrollState->currentIndex());
    return true;
}

void WidgetStackScrolling::selectFromScroll(int index) {
    // Before the first scroll with a nonzero delta there is no direction, so selectWidget derives
    // it.
    selectWidget(index, true, m_lastScrollDirection.value_or(0), !m_lastScrollDirection);
}

std::optional<int> WidgetStackScrolling::shortestWay(int from, int to, int count) {
    if (count <= 1 || from == to) return std::nullopt;
    // The remainder of a negative number is negative in C++, hence the added count. From 4 to 0
    // among 5, forward is (-4 + 5) % 5 = 1 and backward is 4, so the result is 1.
    const int forward = ((to - from) % count + count) % count;
    const int backward = ((from - to) % count + count) % count;
    if (forward == backward) return from < to ? 1 : -1;
    return forward < backward ? 1 : -1;
}

void WidgetStackScrolling::selectWidget(int index, bool animated, int direction, bool derive) {
    const WidgetStackContext context = m_view.stackContext();
    const int count = int(context.instances.size());
    // An index out of range goes to the nearest page: 7 among 3 gives 2. An empty stack gives 0.
    const int target = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    const int current = m_view.stack().activeIndex;
    if (target == current) return;
    if (derive) {
        if (const std::optional<int> way = shortestWay(current, target, count)) m_pageTransitionDirection = *way;
    } else {
        // Set before setActiveIndex, so that the deck finds the new direction when the page
        // changes. A direction of 0 counts as forward.
        m_pageTransitionDirection = direction < 0 ? -1 : 1;
    }
    // The tile runs handleActiveIndexChange when it sees the new page.
    m_view.setActiveIndex(target, animated);
}

void WidgetStackScrolling::handleAppear() {
    const WidgetStackConfig stack = m_view.stack();
    // On appearance the jump to the primary page isn't animated; returnToPrimary makes the same
    // jump with animation.
    if (const std::optional<int> page = WidgetAutoReturnTimer::primaryPage(stack)) selectWidget(*page, false, 0, true);
    m_autoReturn->setOnReturn([this] { returnToPrimary(); });
}

void WidgetStackScrolling::returnToPrimary() {
    // A paging gesture still held would go on from the page it left, not from the primary widget.
    if (m_scrollState->isActive()) m_scrollState->deactivate();
    if (const std::optional<int> page = WidgetAutoReturnTimer::primaryPage(m_view.stack()))
        selectWidget(*page, true, 0, true);
}

void WidgetStackScrolling::handleActiveIndexChange() {
    // Decided anew at each page change, so a page that needs no return cancels a timer still
    // running from an earlier one.
    if (WidgetAutoReturnTimer::shouldReturn(m_view.stack(), isVertical(m_view.inputs().dockPosition))) {
        m_autoReturn->start(m_view.inputs().settings.autoReturnDelay);
    } else {
        m_autoReturn->cancel();
    }
}

} // namespace quayline
