#include "panels/shelf/FooterZoneWidgetStacksView.h"

#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/DockProfileManager.h"
#include "panels/shelf/FooterZoneEmptyHint.h"
#include "panels/shelf/FooterZoneScrollableStrip.h"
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

// One stack's tile as the dock draws it, in a canvas of the tile's own size.
class FooterZoneWidgetStacksView::Tile final : public DockNodeCanvas {
public:
    Tile(WidgetStackView::Inputs inputs) {
        m_view = &root().emplaceChild<WidgetStackView>(std::move(inputs));
        fit();
    }
    WidgetStackView& view() const { return *m_view; }
    void setInputs(WidgetStackView::Inputs inputs) {
        m_view->setInputs(std::move(inputs));
        fit();
    }

private:
    void fit() {
        m_view->setFrame(QRectF(QPointF(0, 0), m_view->frame().size()));
        setContentSize(m_view->frame().size());
    }
    WidgetStackView* m_view = nullptr;
};

FooterZoneWidgetStacksView::FooterZoneWidgetStacksView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_pagingStore = new WidgetPagingStore(m_inputs.profiles, this);
    m_strip = new FooterZoneScrollableStrip(FooterZoneScrollConfiguration{}, this);
    m_emptyHint = new FooterZoneEmptyHint({m_inputs.pageSymbol, noWidgetsMessage(), m_inputs.iconSize,
                                           m_inputs.dockPosition},
                                          this);
    if (DockProfileManager* manager = profiles())
        connect(manager, &DockProfileManager::widgetStackLibraryChanged, this, &FooterZoneWidgetStacksView::render);
    m_settingsChanges =
        SettingsStore::changes({&SettingsKeys::shelfWidgetStackIds(), &SettingsKeys::shelfWidgetsAlignment()}, false);
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, &FooterZoneWidgetStacksView::render);
    render();
}

FooterZoneWidgetStacksView::~FooterZoneWidgetStacksView() {
    m_tiles.clear();
    delete m_strip;
    m_strip = nullptr;
}

DockProfileManager* FooterZoneWidgetStacksView::profiles() const {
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
    for (const QString& id : SettingsStore::read(SettingsKeys::shelfWidgetStackIds())) {
        const auto found =
            std::find_if(library.begin(), library.end(), [&](const WidgetStackConfig& s) { return s.id == id; });
        if (found == library.end()) continue;
        WidgetStackConfig stack = *found;
        stack.widgetInstances = WidgetStackConfig::visibleInstances(vertical, stack);
        if (stack.widgetInstances.empty()) continue;
        visible.push_back(std::move(stack));
    }
    return visible;
}

bool FooterZoneWidgetStacksView::showsEmptyHint() const {
    return m_emptyHint && !m_emptyHint->isHidden();
}

WidgetStackView* FooterZoneWidgetStacksView::tile(const QString& stackId) const {
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (it.value()->view().inputs().resolvedStack.id == stackId) return &it.value()->view();
    return nullptr;
}

void FooterZoneWidgetStacksView::render() {
    FooterZoneScrollConfiguration configuration;
    configuration.dockPosition = m_inputs.dockPosition;
    configuration.iconSize = m_inputs.iconSize;
    configuration.itemSpacing = m_inputs.spacing;
    configuration.contentPadding = 4;
    configuration.featherScale = 1.2;
    configuration.showsBackground = m_inputs.showBackgrounds;
    configuration.fixesCrossAxis = true;
    configuration.leadingSlackFraction =
        FooterZoneScrollConfiguration::slackFraction(SettingsStore::read(SettingsKeys::shelfWidgetsAlignment()));
    m_strip->setConfiguration(configuration);

    const std::vector<WidgetStackConfig> visible = visibleStacks();
    QHash<QString, Tile*> tiles;
    std::vector<QWidget*> items;
    QStringList keys;
    for (const WidgetStackConfig& stack : visible) {
        WidgetStackView::Inputs in;
        in.platform = nullptr; // no magnification slot on the shelf
        // Read through the page's own paging store: the library's copy with the page shown here.
        const QPointer<WidgetPagingStore> paging = m_pagingStore;
        in.stack = [paging, stack] { return paging ? paging->boundStack(stack) : stack; };
        in.resolvedStack = m_pagingStore->boundStack(stack);
        in.iconSize = m_inputs.iconSize;
        in.layoutSlotSpan = WidgetStackView::slotSpan(stack.slotSize);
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
        const QString key = stackKey(stack);
        Tile* tile = m_tiles.value(key);
        if (tile)
            tile->setInputs(std::move(in));
        else
            tile = new Tile(std::move(in));
        tiles.insert(key, tile);
        items.push_back(tile);
        keys << key;
    }
    m_tiles = std::move(tiles);
    m_shownKeys = keys;
    m_strip->setItems(std::move(items));
    m_emptyHint->setVisible(visible.empty());
    m_emptyHint->raise();
}

void FooterZoneWidgetStacksView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (DockHoverStatusState* hover = m_inputs.hoverState)
        if (const std::optional<QString> id = hover->itemID()) hover->clear(*id, true);
}

void FooterZoneWidgetStacksView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize hint = m_strip->sizeHint();
    const bool vertical = m_inputs.dockPosition == DockPosition::left || m_inputs.dockPosition == DockPosition::right;
    if (vertical)
        m_strip->setGeometry((width() - hint.width()) / 2, 0, hint.width(), height());
    else
        m_strip->setGeometry(0, (height() - hint.height()) / 2, width(), hint.height());
    m_emptyHint->setGeometry(rect());
}

} // namespace quayline
