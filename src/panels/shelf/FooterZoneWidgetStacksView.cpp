/*
 * Turns the stack ids chosen in the settings into tiles on the shelf strip. Each render resolves
 * the ids against the profile manager's library, builds fresh inputs for every stack and reuses
 * the tile already made for the same key, so a tile keeps its state and does not play its entrance
 * again. Library and settings signals lead back to the same render. The page position of a stack
 * is read through the paging store, which the tiles share with the page.
 */
#include "panels/shelf/FooterZoneWidgetStacksView.h"

#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/HostedContentAppear.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/DockProfileManager.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/WidgetPagingStore.h"

#include <QCoreApplication>

namespace quayline {

namespace {

QString noWidgetsMessage() {
    //: Widgets shelf page empty state hint
    return QCoreApplication::translate("FooterZoneWidgetStacksView", "No widgets added");
}

} // namespace

// One stack's tile as the dock draws it, in a canvas of the tile's own size; it enters with a fade from 0.92 of
// its size.
class FooterZoneWidgetStacksView::Tile final : public DockNodeCanvas {
public:
    static constexpr double enterScale = 0.92;

    // The canvas's node tree takes ownership of the view through the appear node. The raw pointer
    // is taken before the move and stays good as long as that node lives.
    Tile(platform::Platform& platform, WidgetStackView::Inputs inputs) {
        auto view = std::make_unique<WidgetStackView>(std::move(inputs));
        m_view = view.get();
        m_appear = &root().emplaceChild<HostedContentAppear>(platform, std::move(view), enterScale);
        fit();
        // Called only on construction, so new inputs for an existing tile update it without
        // another fade.
        m_appear->appear();
    }
    WidgetStackView& view() const { return *m_view; }
    void setInputs(WidgetStackView::Inputs inputs) {
        m_view->setInputs(std::move(inputs));
        fit();
    }

private:
    // Must run after the view has its inputs, since its frame gives the size for both the appear
    // node and the canvas. Leaving it out after a change would keep the tile at its old size in
    // the strip.
    void fit() {
        const QSizeF size = m_view->frame().size();
        m_appear->place(QRectF(QPointF(0, 0), size));
        setContentSize(size);
    }
    WidgetStackView* m_view = nullptr;
    HostedContentAppear* m_appear = nullptr;
};

FooterZoneWidgetStacksView::FooterZoneWidgetStacksView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : FooterZoneStripPage({inputs.pageSymbol, noWidgetsMessage(), inputs.iconSize, inputs.dockPosition},
                          inputs.hoverState, parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // A store made here is a child of the page. It outlives the tiles, because the base destructor
    // deletes the strip before QObject deletes the remaining children.
    m_pagingStore = m_inputs.widgetStacks.pagingStore ? m_inputs.widgetStacks.pagingStore : new WidgetPagingStore(m_inputs.profiles, this);
    if (DockProfileManager* manager = profiles())
        connect(manager, &DockProfileManager::widgetStackLibraryChanged, this, &FooterZoneWidgetStacksView::render);
    // Only these two settings cause a render; everything in m_inputs is fixed once the page is
    // built.
    m_settingsChanges =
        SettingsStore::changes({&SettingsKeys::shelfWidgetStackIds(), &SettingsKeys::shelfWidgetsAlignment()}, false);
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, &FooterZoneWidgetStacksView::render);
    render();
}

// Defined here because the header only forward-declares SettingsChanges, and the unique_ptr needs
// the full type to delete it.
FooterZoneWidgetStacksView::~FooterZoneWidgetStacksView() = default;

DockProfileManager* FooterZoneWidgetStacksView::profiles() const {
    // Can still be null when there is no shared manager; visibleStacks then returns nothing and
    // the page shows its hint.
    return m_inputs.profiles ? m_inputs.profiles : DockProfileManager::shared();
}

QString FooterZoneWidgetStacksView::stackKey(const WidgetStackConfig& stack) {
    return stack.id + u':' + WidgetStackConfig::slotSizeRawValue(stack.slotSize);
}

std::vector<WidgetStackConfig> FooterZoneWidgetStacksView::visibleStacks() const {
    const DockProfileManager* manager = profiles();
    if (!manager) return {};
    const std::vector<WidgetStackConfig>& library = manager->widgetStackLibrary();
    const bool vertical = m_inputs.dockPosition == DockPosition::left || m_inputs.dockPosition == DockPosition::right;
    std::vector<WidgetStackConfig> visible;
    // The setting gives the order, not the library. With ids a, b, c, a library holding c and a,
    // and no widget of a able to show on this dock, the result is just c.
    for (const QString& id : SettingsStore::read(SettingsKeys::shelfWidgetStackIds())) {
        const auto found =
            std::find_if(library.begin(), library.end(), [&](const WidgetStackConfig& s) { return s.id == id; });
        if (found == library.end()) continue;
        // Works on a copy, so that narrowing the widgets to the visible ones leaves the library's
        // stack whole.
        WidgetStackConfig stack = *found;
        stack.widgetInstances = WidgetStackConfig::visibleInstances(vertical, stack);
        if (stack.widgetInstances.empty()) continue;
        visible.push_back(std::move(stack));
    }
    return visible;
}

WidgetStackView* FooterZoneWidgetStacksView::tile(const QString& stackId) const {
    // Searches the tiles one by one because the map's key also holds the slot size, which the
    // caller does not give.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (it.value()->view().inputs().resolvedStack.id == stackId) return &it.value()->view();
    return nullptr;
}

// Builds the new map, item list and key list side by side and hands over the items at the end. A
// stack that is no longer visible is simply absent from all three.
void FooterZoneWidgetStacksView::render() {
    const std::vector<WidgetStackConfig> visible = visibleStacks();
    QHash<QString, Tile*> tiles;
    std::vector<QWidget*> items;
    QStringList keys;
    for (const WidgetStackConfig& stack : visible) {
        WidgetStackView::Inputs in;
        in.platform = &m_platform; // no magnification slot on the shelf: the tile is given no coordinator
        // Read through the page's own paging store: the library's copy with the page shown here.
        const QPointer<WidgetPagingStore> paging = m_pagingStore;
        // Resolved at each call, so the tile sees the page turned to since the last render. The
        // guarded pointer makes it fall back to the stack captured here once the store is gone.
        in.stack = [paging, stack] { return paging ? paging->boundStack(stack) : stack; };
        // The state at the time of this render, next to the live function above; tile() later
        // finds a stack by the id in this copy.
        in.resolvedStack = m_pagingStore->boundStack(stack);
        in.iconSize = m_inputs.iconSize;
        in.layoutSlotSpan = WidgetStackConfig::slotCount(stack.slotSize);
        in.dockPosition = m_inputs.dockPosition;
        in.magnificationCoordinator = nullptr;
        in.magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        in.magnifies = false;
        in.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
        in.reorderCoordinator = nullptr;
        in.dropExclusionStore = nullptr;
        in.cardRadius = m_inputs.cardRadius;
        in.environment = m_inputs.environment;
        in.expansionController = m_inputs.expansionController;
        in.panelScreen = m_inputs.screen;
        in.trashMonitor = m_inputs.trashMonitor;
        in.fileTrayState = m_inputs.fileTrayState;
        in.scrollRouter = m_inputs.scrollRouter;
        in.quaylineService = m_inputs.quaylineService;
        in.settings = m_inputs.settings;
        in.hoverStatus = m_inputs.hoverState;
        in.hoverIntentCoordinator = m_inputs.hoverIntentCoordinator;
        in.useServices(m_inputs.widgetStacks);
        // Assigned after useServices so that the tile ends up with the page's store, including the
        // one the page made for itself.
        in.pagingStore = m_pagingStore;
        const QString key = stackKey(stack);
        // Null for a key not shown before. A stack whose slot size changed has a new key, so it
        // gets a new tile and enters with the fade.
        Tile* tile = m_tiles.value(key);
        if (tile)
            tile->setInputs(std::move(in));
        else
            tile = new Tile(m_platform, std::move(in));
        tiles.insert(key, tile);
        items.push_back(tile);
        keys << key;
    }
    // Replaced only after the loop, which still looks up the previous tiles in the old map.
    m_tiles = std::move(tiles);
    m_shownKeys = keys;
    showItems(stripConfiguration(m_inputs.dockPosition, m_inputs.iconSize, m_inputs.spacing, m_inputs.showBackgrounds,
                                 SettingsStore::read(SettingsKeys::shelfWidgetsAlignment())),
              std::move(items));
}

} // namespace quayline
