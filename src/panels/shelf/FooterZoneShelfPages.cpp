/*
 * Connects the shelf's pages, their titled frames and the page indicator to the builder hooks that
 * create them. Installing registers one function per page kind, plus builders for the section, the
 * indicator and the two parts of the file tray page. Each page builder copies what its page needs
 * from the shared shelf inputs into that page's own inputs. Two of them also create a hover state
 * and hang it on the page, where the section builder later finds it for the title. The guards
 * check the context before a builder dereferences it.
 */
#include "panels/shelf/FooterZoneShelfPages.h"

#include "dock/WidgetStackSettings.h"
#include "dock/cells/FileTrayState.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "panels/shelf/FileTrayPageView.h"
#include "panels/shelf/FileTrayPinnedFolderSection.h"
#include "panels/shelf/FileTrayView.h"
#include "panels/shelf/FooterZonePageBuilders.h"
#include "panels/shelf/FooterZoneRunningAppsView.h"
#include "panels/shelf/FooterZoneScrollController.h"
#include "panels/shelf/FooterZoneSection.h"
#include "panels/shelf/FooterZoneWidgetStacksView.h"
#include "panels/shelf/ShelfPageIndicatorView.h"
#include "platform/Platform.h"

#include <QPointer>

namespace quayline {

namespace {

// Shared by the three page builders, so cells on different pages get the same settings, frame
// registry and panel screen.
DockIcon::Environment cellEnvironment(const DockShelfInputs& shelf) {
    DockIcon::Environment environment = DockIcon::Environment::fromSettings(shelf.settings, shelf.frameRegistry);
    environment.panelScreen = shelf.panelScreen;
    return environment;
}

QWidget* fileTrayPage(const FooterZonePageContext& context, QWidget* parent) {
    const DockShelfInputs& shelf = *context.shelf;
    FileTrayPageView::Inputs in;
    in.fileTrayState = shelf.fileTrayState;
    in.expansionController = shelf.expansionController;
    in.spacing = shelf.spacing;
    in.cardRadius = shelf.cardRadius;
    in.iconSize = shelf.iconSize;
    // A negative reference length is raised to 0 before it reaches the page: -12 becomes 0, while
    // 240 stays 240.
    in.referenceLength = std::max(0.0, context.referenceLength);
    in.adornmentTextSize = shelf.adornmentTextSize;
    in.dockPosition = shelf.dockPosition;
    in.showBackgrounds = shelf.settings.showFileTrayBackgrounds;
    in.isAnyZoneTargeted = shelf.isAnyZoneTargeted;
    in.setAnyZoneTargeted = shelf.setAnyZoneTargeted;
    in.keepMagnificationWithPanels = shelf.keepMagnificationWithPanels;
    in.hoverIntentCoordinator = shelf.magnificationCoordinator;
    in.displayName = shelf.displayName;
    in.iconEnvironment = cellEnvironment(shelf);
    return new FileTrayPageView(*shelf.platform, std::move(in), parent);
}

// Links the strip and its page in both directions. The strip's own targeting goes out through the
// signal, and the returned function brings targeting from outside the strip back in.
FileTrayPageView::TrayStrip trayStrip(platform::Platform& platform, const FileTrayView::Inputs& inputs,
                                      const std::function<void(bool)>& setAnyZoneTargeted, QWidget* parent) {
    auto* view = new FileTrayView(platform, inputs, parent);
    // The strip's own drop target holds the shelf open as the page's other zones do.
    if (setAnyZoneTargeted) QObject::connect(view, &FileTrayView::anyZoneTargetedChanged, view, setAnyZoneTargeted);
    // The returned function may be kept longer than the view lives, so it holds a guarded pointer
    // and does nothing once the view is gone.
    const QPointer<FileTrayView> weak(view);
    return {view, [weak](bool targeted) {
                if (weak) weak->setExternalZoneTargeted(targeted);
            }};
}

QWidget* pinnedSection(platform::Platform& platform, const FileTrayPinnedFolderSection::Inputs& inputs,
                       const std::function<void(bool)>& setTargeted, QWidget* parent) {
    auto* section = new FileTrayPinnedFolderSection(platform, inputs, parent);
    // An empty handler is not connected, because calling an empty std::function throws. With the
    // section as context, the connection ends when the section is destroyed.
    if (setTargeted) QObject::connect(section, &FileTrayPinnedFolderSection::targetedChanged, section, setTargeted);
    return section;
}

QWidget* runningAppsPage(const FooterZonePageContext& context, QWidget* parent) {
    const DockShelfInputs& shelf = *context.shelf;
    const DockSettings& settings = shelf.settings;
    FooterZoneRunningAppsView::Inputs in;
    in.iconMetrics = {settings.customIconScales, settings.iconInsetPadding, shelf.iconSize};
    in.dockConfig = shelf.dockConfig;
    in.quaylineService = shelf.quaylineService;
    in.navController = shelf.keyboardNavController;
    in.expansionController = shelf.expansionController;
    in.dockPosition = shelf.dockPosition;
    in.iconSize = shelf.iconSize;
    in.cardRadius = shelf.cardRadius;
    in.adornmentTextSize = shelf.adornmentTextSize;
    in.iconInsetPadding = settings.iconInsetPadding;
    in.indicatorStyle = settings.indicatorStyle;
    in.enhancedRunningIndicators = settings.enhancedRunningIndicators;
    in.showSingleWindowDot = settings.showSingleWindowDot;
    in.focusedAppHandleBar = settings.focusedAppHandleBar;
    in.showBackgrounds = settings.showFileTrayBackgrounds;
    in.cardBackgroundOpacity = settings.cardBackgroundOpacity;
    in.tintIconCards = settings.tintIconCardsWithAppColors;
    in.showWindowlessRunningApps = settings.showWindowlessRunningApps;
    in.keepMagnificationWithPanels = shelf.keepMagnificationWithPanels;
    in.pageSymbol = context.openAppsSymbol;
    in.environment = cellEnvironment(shelf);
    in.panelScreen = shelf.panelScreen;
    // The page takes the hover state in its inputs, so the state has to exist first and starts
    // without a parent.
    auto* hover = new DockHoverStatusState(shelf.platform->scheduler());
    in.hoverState = hover;
    auto* page = new FooterZoneRunningAppsView(*shelf.platform, in, parent);
    // Gives the state to the page, which then deletes it. It also makes it a direct child, which
    // is how the section builder finds it; with another parent the section title would not show
    // hovered names.
    hover->setParent(page);
    return page;
}

QWidget* widgetsPage(const FooterZonePageContext& context, QWidget* parent) {
    const DockShelfInputs& shelf = *context.shelf;
    FooterZoneWidgetStacksView::Inputs in;
    in.iconSize = shelf.iconSize;
    in.dockPosition = shelf.dockPosition;
    in.scrollRouter = shelf.scrollRouter;
    in.fileTrayState = shelf.fileTrayState;
    in.expansionController = shelf.expansionController;
    in.trashMonitor = shelf.trashMonitor;
    in.quaylineService = shelf.quaylineService;
    in.screen = shelf.panelScreen;
    // Read from the stored settings at each build, unlike the other values here, which come from
    // the shelf inputs or the page context.
    in.settings = WidgetStackSettings::load();
    in.showBackgrounds = shelf.settings.showFileTrayBackgrounds;
    in.hoverIntentCoordinator = shelf.magnificationCoordinator;
    in.keepMagnificationWithPanels = shelf.keepMagnificationWithPanels;
    in.pageSymbol = context.widgetsSymbol;
    in.cardRadius = shelf.cardRadius;
    in.environment = cellEnvironment(shelf);
    in.widgetStacks = shelf.widgetStacks;
    auto* hover = new DockHoverStatusState(shelf.platform->scheduler());
    in.hoverState = hover;
    auto* page = new FooterZoneWidgetStacksView(*shelf.platform, in, parent);
    // The same handover as on the running apps page: the page owns the state, and the section
    // finds it among the page's direct children.
    hover->setParent(page);
    return page;
}

// The lookup covers direct children alone, so a hover state deeper inside the page is not picked
// up. If the page has none, the pointer is null and the label of a bottom or top dock shows just
// the title. A page should not have a second direct child of this type, since a single match is
// returned.
QWidget* section(const QString& title, FooterZonePageKind, QWidget* page, const FooterZonePageContext& context,
                 QWidget* parent) {
    const DockShelfInputs& shelf = *context.shelf;
    // The title shows the item hovered on the page: its state is the page's own.
    auto* hover = page->findChild<DockHoverStatusState*>(QString(), Qt::FindDirectChildrenOnly);
    return new FooterZoneSection(
        *shelf.platform,
        {.title = title, .dockPosition = shelf.dockPosition, .iconSize = shelf.iconSize, .hoverState = hover}, page,
        parent);
}

QWidget* indicator(const FooterZonePageContext& context, QWidget* parent) {
    const DockShelfInputs& shelf = *context.shelf;
    const QPointer<FooterZoneScrollController> pager(context.pager);
    // Without a pager there is nothing to indicate, so no view is built and the caller gets null.
    if (!pager) return nullptr;
    ShelfPageIndicatorView::Inputs in;
    // These callbacks ask the pager each time and keep no copy of its state. The pager may be
    // destroyed before the indicator, so each one checks it first: the page list is then empty,
    // the active index 0, and selecting or advancing does nothing.
    in.pager.pages = [pager] { return pager ? pager->pages() : std::vector<FooterZonePageKind>{}; };
    in.pager.activeIndex = [pager] { return pager ? pager->activeIndex() : 0; };
    in.pager.select = [pager](int index) {
        if (pager) pager->select(index);
    };
    in.pager.advance = [pager] {
        if (pager) pager->advance();
    };
    in.scrollRouter = shelf.scrollRouter;
    in.dockPosition = shelf.dockPosition;
    in.iconSize = shelf.iconSize;
    in.compact = context.compact;
    in.showsIndicator = context.showsIndicator;
    in.showsPanel = context.showsPanel;
    in.screenIdentifier = shelf.screenIdentifier;
    in.screen = shelf.panelScreen;
    in.expansionController = shelf.expansionController;
    in.magnificationCoordinator = shelf.magnificationCoordinator;
    in.keepMagnificationWithPanels = shelf.keepMagnificationWithPanels;
    in.frameRegistry = shelf.frameRegistry;
    in.fileTraySymbol = context.fileTraySymbol;
    in.openAppsSymbol = context.openAppsSymbol;
    in.widgetsSymbol = context.widgetsSymbol;
    auto* view = new ShelfPageIndicatorView(*shelf.platform, std::move(in), parent);
    const QPointer<ShelfPageIndicatorView> shown(view);
    // A new page list and a new active index both lead to a refresh; the values themselves are
    // available through the callbacks above. The view is the context object, so both connections
    // end with it.
    QObject::connect(pager, &FooterZoneScrollController::pagesChanged, view, [shown] {
        if (shown) shown->refresh();
    });
    QObject::connect(pager, &FooterZoneScrollController::activeIndexChanged, view, [shown] {
        if (shown) shown->refresh();
    });
    return view;
}

// The builders dereference the shelf inputs and the platform without checks of their own, so they
// must be reached through this test.
bool usable(const FooterZonePageContext& context) {
    return context.shelf && context.shelf->platform;
}

// Takes the builder as a template argument, so each instance is a plain function with the
// builder's own signature and can be registered directly. An unusable context yields null instead
// of a widget.
template <QWidget* (*Build)(const FooterZonePageContext&, QWidget*)>
QWidget* guarded(const FooterZonePageContext& context, QWidget* parent) {
    return usable(context) ? Build(context, parent) : nullptr;
}

} // namespace

void FooterZoneShelfPages::install() {
    FooterZonePageBuilders::setPageBuilder(FooterZonePageKind::fileTray, guarded<fileTrayPage>);
    FooterZonePageBuilders::setPageBuilder(FooterZonePageKind::runningApps, guarded<runningAppsPage>);
    FooterZonePageBuilders::setPageBuilder(FooterZonePageKind::widgets, guarded<widgetsPage>);
    // Not wrapped in the guard above, because a page already exists at this point. With an
    // unusable context the page is returned without a frame, where null would lose it.
    FooterZonePageBuilders::setSectionBuilder(
        [](const QString& title, FooterZonePageKind kind, QWidget* page, const FooterZonePageContext& context,
           QWidget* parent) { return usable(context) ? section(title, kind, page, context, parent) : page; });
    FooterZonePageBuilders::setIndicatorBuilder(guarded<indicator>);
    // The tray strip and the pinned section are hooks of the file tray page itself, set apart from
    // the page builders. The page can thus create both without this code calling it again.
    FileTrayPageView::setTrayStripBuilder(trayStrip);
    FileTrayPageView::setPinnedSectionBuilder(pinnedSection);
}

// Counterpart of install. The file tray page holds its two hooks separately from the page
// builders, so they are emptied one by one here; otherwise they would stay registered after the
// page builders are cleared.
void FooterZoneShelfPages::uninstall() {
    FooterZonePageBuilders::clear();
    FileTrayPageView::setTrayStripBuilder({});
    FileTrayPageView::setPinnedSectionBuilder({});
}

} // namespace quayline
