/*
 * Builds the cells of the dock row: pinned icons, running apps, orphaned windows, widget stacks,
 * the handoff tile and separators. recycle() files the nodes of the last build in a pool under
 * their cell keys, and the section methods take matching nodes back out by key, so a cell can live
 * on through a rebuild. setContext() supplies the data that the build methods read and ends the
 * life of the memoised profile configuration. Pinned icons pass through pinnedIconZones() to
 * pinnedEntryCell(), which picks a builder by kind and then sets the keys and the reorder drag.
 */
#include "dock/cells/DockItemCellBuilder.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/cells/AppGroupIcon.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/DockHandoffIcon.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSeparator.h"
#include "dock/cells/DockSpacer.h"
#include "dock/cells/MagnifiedControlHost.h"
#include "dock/cells/OrphanedWindowIconView.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/icon/KeyboardFocusableIcon.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

#include <chrono>

namespace quayline {

namespace {

using Kind = DockIconModel::Kind;

// This stack id gets special treatment: pinnedEntryCell() skips it among the pinned icons, and
// widgetStackCell() still builds it when widgets are switched off.
QString trashStackID() {
    return QStringLiteral("default-trash");
}

// Anchors mark where a section goes and have no cell of their own; pinnedEntryCell() replaces them
// with the running apps or the handoff tile.
bool isAnchor(Kind kind) {
    return kind == Kind::runningAppsAnchor || kind == Kind::handoffAnchor;
}

} // namespace

DockItemCellBuilder::DockItemCellBuilder(Context context)
    : m_context(std::move(context)) {
    // Default settings stand in for null here and in setContext(), which is why the other methods
    // dereference the settings without a check.
    if (!m_context.settings) m_context.settings = std::make_shared<const DockSettings>();
}

DockItemCellBuilder::~DockItemCellBuilder() = default;

void DockItemCellBuilder::setContext(Context context) {
    // The display's configuration stays the same copy while it is unchanged.
    if (context.dockConfig && m_context.dockConfig && *context.dockConfig == *m_context.dockConfig)
        context.dockConfig = m_context.dockConfig;
    // The comparison above needs the old context, so the new one may replace it only now.
    m_context = std::move(context);
    if (!m_context.settings) m_context.settings = std::make_shared<const DockSettings>();
    // The last looked-up configuration is kept for comparison in profileConfiguration(). If
    // nothing was looked up since the previous setContext(), the older copy stays in place instead
    // of being overwritten with nothing.
    if (m_profileConfiguration) m_previousProfileConfiguration = std::move(m_profileConfiguration);
    // Moving out of the optional leaves it engaged, so it must be reset, or the next lookup would
    // return the moved-from value.
    m_profileConfiguration.reset();
}

// Memoised until the next setContext(), so the cells of one build get the same configuration and
// the profile is looked up once. A missing manager or profile gives a default configuration, which
// is memoised as well.
SharedDockConfiguration DockItemCellBuilder::profileConfiguration() const {
    if (m_profileConfiguration) return *m_profileConfiguration;
    const DockProfileManager* manager = profileManager();
    const DockProfile* profile = manager ? manager->profile(profileId()) : nullptr;
    SharedDockConfiguration configuration =
        profile ? SharedDockConfiguration(profile->configuration) : SharedDockConfiguration();
    // An equal configuration from before the context change replaces the fresh one, so cells go on
    // holding the earlier copy while its contents are unchanged.
    if (m_previousProfileConfiguration && *m_previousProfileConfiguration == configuration)
        configuration = *m_previousProfileConfiguration;
    m_profileConfiguration = configuration;
    return configuration;
}

void DockItemCellBuilder::recycle(std::vector<std::unique_ptr<DockNode>> nodes) {
    // A whole build comes back: what the build before left unused (an app that quit) goes now.
    m_pool.clear();
    // Each node goes to the single-node overload, which decides whether it can be pooled.
    for (auto& node : nodes)
        recycle(std::move(node));
}

// Accepts a wrapped cell, a bare cell or null. It gives null when the wrapper is empty or the node
// is no DockItemCell, so callers test the result before they use it.
DockItemCell* DockItemCellBuilder::cellOf(DockNode* node) {
    if (auto* wrapper = dynamic_cast<KeyboardFocusableIcon*>(node)) node = wrapper->content();
    return dynamic_cast<DockItemCell*>(node);
}

// Walks the tree depth first and lets the cells that follow a frame record where they are now.
// toRow is handed on unchanged to the separators and control hosts, which take the mapping as an
// argument.
void DockItemCellBuilder::captureFrames(DockNode& root, const std::function<QRectF(const QRectF&)>& toRow) {
    if (auto* icon = dynamic_cast<DockIcon*>(&root)) {
        icon->captureFrame();
        // The walk ends at a DockIcon, so its children are not visited. The kinds below capture
        // their own frame and still have their children searched.
        return;
    }
    if (auto* separator = dynamic_cast<DockSeparator*>(&root)) separator->captureFrame(toRow);
    if (auto* pinned = dynamic_cast<PinnedItemIcon*>(&root)) pinned->captureFrame();
    if (auto* profile = dynamic_cast<DockProfileButton*>(&root)) profile->captureFrame();
    if (auto* stack = dynamic_cast<WidgetStackView*>(&root)) stack->captureFrame();
    if (auto* control = dynamic_cast<MagnifiedControlHost*>(&root)) control->captureFrame(toRow);
    for (const auto& child : root.children())
        captureFrames(*child, toRow);
}

// Takes ownership in any case: a node without a cell, or with an empty cell key, is destroyed when
// this returns. If two nodes share a key, the later one replaces the earlier one in the pool.
void DockItemCellBuilder::recycle(std::unique_ptr<DockNode> node) {
    DockItemCell* cell = cellOf(node.get());
    if (!cell || cell->cellKey().isEmpty()) return;
    const QString key = cell->cellKey();
    // The node goes in with its wrapper still around it; focusable() and reuse() both know how to
    // open it.
    m_pool[key] = std::move(node);
}

// Hands out the pooled cell for a key as the requested type and removes it from the pool, so one
// node cannot be given out twice. Null means that the caller has to make a new cell.
template <class Cell> std::unique_ptr<Cell> DockItemCellBuilder::reuse(const QString& key) {
    const auto found = m_pool.find(key);
    if (found == m_pool.end()) return nullptr;
    std::unique_ptr<DockNode> node = std::move(found->second);
    // The entry goes before the type is checked, so a node of the wrong type is destroyed on
    // return and does not linger under this key.
    m_pool.erase(found);
    // A wrapped cell comes out of its wrapper; focusable() gives it a wrapper again.
    if (auto* wrapper = dynamic_cast<KeyboardFocusableIcon*>(node.get())) {
        DockNode* content = wrapper->content();
        if (!content) return nullptr;
        // takeChild() detaches the cell first; the assignment then destroys the emptied wrapper,
        // which node owned until now.
        node = wrapper->takeChild(content);
    }
    auto* cell = dynamic_cast<Cell*>(node.get());
    if (!cell) return nullptr;
    // Ownership is released only after the cast has succeeded. On the failing path above, node
    // still owns the object and frees it.
    node.release();
    return std::unique_ptr<Cell>(cell);
}

std::unique_ptr<DockNode>
DockItemCellBuilder::focusable(const QString& key, const QString& iconID, std::optional<int> keyboardIndex,
                               bool previewable, const std::function<std::unique_ptr<DockItemCell>()>& makeContent) {
    // Stays null when the pool has no wrapper under this key. A bare cell found there is left
    // alone for makeContent() to pick up.
    std::unique_ptr<KeyboardFocusableIcon> wrapper;
    if (const auto found = m_pool.find(key); found != m_pool.end()) {
        // The wrapper and its cell share one pool key. The key passed in must therefore be the one
        // that makeContent() looks up, or the cell put back here would not be found.
        if (auto* held = dynamic_cast<KeyboardFocusableIcon*>(found->second.get())) {
            // Keep the wrapper, put its cell back for the content builder to find.
            wrapper.reset(static_cast<KeyboardFocusableIcon*>(found->second.release()));
            if (DockNode* content = wrapper->content())
                found->second = wrapper->takeChild(content);
            else
                m_pool.erase(found);
            (void)held;
        }
    }
    // Runs after the pool entry has been unwrapped and before this method returns, so the callers'
    // lambdas may capture their locals by reference.
    std::unique_ptr<DockItemCell> content = makeContent();
    // Without content there is nothing to focus, and a wrapper taken from the pool is destroyed
    // along with this return.
    if (!content) return nullptr;
    KeyboardFocusableIcon::Inputs inputs;
    inputs.iconId = iconID;
    inputs.index = keyboardIndex;
    inputs.isPreviewable = previewable;
    inputs.controller = m_context.keyboardNavController;
    inputs.iconSize = m_context.iconSize;
    inputs.panelScreen = m_context.panelScreen;
    // The size is read while content still owns the cell, because both branches below move it
    // away.
    const QSizeF size = content->frame().size();
    // Inside the wrapper the cell sits at the origin; the position in the row belongs to the
    // wrapper.
    content->setFrame(QRectF(QPointF(0, 0), size));
    if (wrapper) {
        // A kept wrapper lost its child above, so it needs the new inputs and the content added
        // again. A new wrapper gets both through its constructor.
        wrapper->setInputs(std::move(inputs));
        wrapper->addChild(std::move(content));
    } else {
        wrapper = std::make_unique<KeyboardFocusableIcon>(std::move(inputs), std::move(content));
    }
    // The wrapper takes the content's size and keeps its own top left corner, so a reused one
    // stays where it was until the row is laid out.
    wrapper->setFrame(QRectF(wrapper->frame().topLeft(), size));
    wrapper->layoutContent();
    return wrapper;
}

// --- derived values ---

DockPosition DockItemCellBuilder::effectivePosition() const {
    return m_context.settings->effectiveDockPosition(m_context.screenIdentifier);
}

// Scales with the icon and adds the user's extra on top: an icon size of 50 with an extra of 4
// gives 0.18 * 50 + 4 = 13.
double DockItemCellBuilder::cardRadius() const {
    return 0.18 * m_context.iconSize + m_context.settings->cardCornerRadiusExtra;
}

std::function<void()> DockItemCellBuilder::removalOf(const QString& itemID) const {
    // The cell holds the manager weakly: a removal after it has gone does nothing.
    const QPointer<DockProfileManager> manager = profileManager();
    // The profile id is resolved while the callback is made, not when it runs, so the removal goes
    // to the profile the cell was built for.
    return [manager, itemID, profile = profileId()] {
        if (manager) manager->removeFromDock(itemID, profile);
    };
}

namespace {
// Turns a slot of an index table into an optional. Positions outside the table and negative
// entries both mean no keyboard index: with {0, -1, 1}, position 0 gives 0, position 1 gives
// nothing, position 2 gives 1 and position 3 gives nothing.
std::optional<int> keyboardIndexAt(const std::vector<int>& indices, int at) {
    if (at < 0 || at >= int(indices.size()) || indices[std::size_t(at)] < 0) return std::nullopt;
    return indices[std::size_t(at)];
}
} // namespace

// The index counts through the full list of pinned icons, zone boundaries and anchors included, so
// the table has to be laid out the same way.
std::optional<int> DockItemCellBuilder::pinnedKeyboardIndex(int pinnedIndex) const {
    return keyboardIndexAt(m_context.pinnedKeyboardIndices, pinnedIndex);
}

// The offset counts through the unpinned icons from 0, apart from the pinned positions.
std::optional<int> DockItemCellBuilder::runningKeyboardIndex(int offset) const {
    return keyboardIndexAt(m_context.runningKeyboardIndices, offset);
}

// A manager set in the context wins; once it is unset or gone, the shared one is used. The result
// can still be null, and callers check for that.
DockProfileManager* DockItemCellBuilder::profileManager() const {
    return m_context.profileManager ? m_context.profileManager.data() : DockProfileManager::shared();
}

// An explicit id in the context wins over the mapping from display to profile. With neither an id
// nor a manager, the result is empty.
QString DockItemCellBuilder::profileId() const {
    if (!m_context.profileId.isEmpty()) return m_context.profileId;
    DockProfileManager* manager = profileManager();
    if (!manager) return {};
    return manager->profileForDisplay(m_context.screenIdentifier, m_context.settings->displayProfileMapping).id;
}

bool DockItemCellBuilder::magnifyWidgets() const {
    const DockSettings& settings = *m_context.settings;
    switch (settings.dockWidgetMagnificationScope) {
    case DockWidgetMagnificationScope::allStyles:
        return true;
    case DockWidgetMagnificationScope::floatingOnly:
        return settings.dockStyle == DockStyle::floating;
    case DockWidgetMagnificationScope::taskbarOnly:
        return settings.dockStyle == DockStyle::taskbar;
    }
    // Reached only if the setting holds a value outside the cases above; widgets then stay still.
    return false;
}

// The category is a name such as "apps" or "folders", matched against the user's exclusions. Hover
// activation also pauses while the dock is super expanded; without an expansion controller that
// condition does not apply.
bool DockItemCellBuilder::hoverActivates(const QString& category) const {
    const DockSettings& settings = *m_context.settings;
    if (!settings.hoverToActivate || settings.hoverActivateExcludedCategories.count(category)) return false;
    return !(m_context.expansionController &&
             m_context.expansionController->state() == DockExpansionController::ExpansionState::superExpanded);
}

bool DockItemCellBuilder::runningAppsSectionVisible() const {
    // A value in the context overrides the settings in both directions, so false hides the section
    // even when the settings show it.
    if (m_context.runningAppsVisible) return *m_context.runningAppsVisible;
    const DockSettings& settings = *m_context.settings;
    return settings.showRunningApps && !settings.runningAppsExcludedProfileIds.count(profileId());
}

// Looks through all pinned icons, not just the middle zone, so an anchor in an outer zone also
// keeps pinnedMiddleHead() from adding a second tile.
bool DockItemCellBuilder::containsHandoffAnchor() const {
    for (const DockIconModel& icon : m_context.resolvedPinnedIcons)
        if (icon.kind == Kind::handoffAnchor) return true;
    return false;
}

// Covers the whole pinned list for the same reason: pinnedMiddleTail() must not repeat a section
// that an anchor has already placed.
bool DockItemCellBuilder::containsRunningAppsAnchor() const {
    for (const DockIconModel& icon : m_context.resolvedPinnedIcons)
        if (icon.kind == Kind::runningAppsAnchor) return true;
    return false;
}

// Decides whether the separator at this position of the pinned list takes part in magnification.
// With still widgets, [widget stack, zone boundary, separator, app] gives false for index 2: the
// search to the left skips the boundary and meets the stack.
bool DockItemCellBuilder::separatorMagnifies(int index) const {
    if (magnifyWidgets()) return true;
    const auto& pinned = m_context.resolvedPinnedIcons;
    // The nearest real item on each side: a widget stack there keeps the separator still.
    const auto nextToWidget = [&](int step) {
        for (int i = index + step; i >= 0 && i < int(pinned.size()); i += step) {
            const Kind kind = pinned[std::size_t(i)].kind;
            // Boundaries and anchors draw nothing of their own, so the search goes on to the item
            // beyond them.
            if (kind == Kind::zoneBoundary || isAnchor(kind)) continue;
            return kind == Kind::widgetStack;
        }
        // The end of the list counts as no widget, so a separator at the edge is judged by its
        // other side alone.
        return false;
    };
    return !nextToWidget(-1) && !nextToWidget(+1);
}

// --- keys ---

QString DockItemCellBuilder::pinnedAppFrameKey(const QString& stateID, int pinnedIndex) {
    // The position is part of the key, so the same app at another place has another key: state
    // "abc" at position 3 gives "abc-3".
    return stateID + QLatin1Char('-') + QString::number(pinnedIndex);
}

QString DockItemCellBuilder::runningAppFrameKey(const QString& stateID) {
    // The id takes the place of the position, so the key does not change when running apps change
    // order: "abc" gives "abc-abc".
    return stateID + QLatin1Char('-') + stateID;
}

// Widget stacks and separators get an id without a position and keep it when they move. The other
// kinds carry their position, so their slot id changes with a move. The same strings are spelled
// out again where separators and widget stacks are built, and they must agree.
QString DockItemCellBuilder::pinnedSlotID(const DockIconModel& icon, int pinnedIndex) {
    switch (icon.kind) {
    case Kind::widgetStack:
        return QStringLiteral("widgetStack-") + icon.widgetStack.id;
    case Kind::separator:
        return QStringLiteral("pinned-sep-") + icon.id();
    default:
        return icon.id() + QLatin1Char('-') + QString::number(pinnedIndex);
    }
}

// These keys name a position and not an item, so after a reorder the same key belongs to whatever
// stands there.
QString DockItemCellBuilder::profileEditPinnedItemKey(int index) {
    return QStringLiteral("profileEditPinnedItem-") + QString::number(index);
}

QString DockItemCellBuilder::profileEditRunningAppKey(int offset) {
    return QStringLiteral("profileEditRunningApp-") + QString::number(offset);
}

// --- zones ---

DockItemCellBuilder::ZoneSplit DockItemCellBuilder::pinnedZoneSplit(const std::vector<DockIconModel>& pinned,
                                                                    const DockSettings& settings) {
    std::optional<int> leadingBoundary, trailingBoundary;
    for (int i = 0; i < int(pinned.size()); ++i) {
        const DockIconModel& icon = pinned[std::size_t(i)];
        if (icon.kind != Kind::zoneBoundary) continue;
        // The first boundary for an edge counts; later ones for the same edge are ignored. For [A,
        // leading, B, trailing, C] this records 1 and 3.
        if (icon.edge == DockZoneEdge::leading && !leadingBoundary) leadingBoundary = i;
        if (icon.edge == DockZoneEdge::trailing && !trailingBoundary) trailingBoundary = i;
    }
    const bool floatingRow = settings.dockStyle == DockStyle::floating && !settings.forceIdealIconSize;
    // A floating row whose icon size is not forced has no zones. Both boundaries stay unset,
    // whatever the list contains.
    if (floatingRow) return {};
    // The leading zone comes first, so crossed boundaries favour it.
    return {leadingBoundary, trailingBoundary};
}

// Sorts the pinned icons into three zones and keeps their order. The entries receive the address
// of an icon in the given list, so that list has to stay unchanged while they are in use.
DockItemCellBuilder::Zones DockItemCellBuilder::pinnedIconZones(const std::vector<DockIconModel>& pinned,
                                                                const DockSettings& settings) {
    Zones zones;
    const ZoneSplit split = pinnedZoneSplit(pinned, settings);
    for (int i = 0; i < int(pinned.size()); ++i) {
        const DockIconModel& icon = pinned[std::size_t(i)];
        // Boundaries are dropped but still counted, so an entry's index refers to the full list.
        // In [A, leading, B, trailing, C], B keeps index 2 and C index 4, which keyboard tables
        // and drag callbacks rely on.
        if (icon.kind == Kind::zoneBoundary) continue;
        PinnedIconEntry entry{&icon, i};
        if (split.isLeading(i))
            zones.leading.push_back(std::move(entry));
        else if (split.isTrailing(i))
            zones.trailing.push_back(std::move(entry));
        else
            zones.middle.push_back(std::move(entry));
    }
    return zones;
}

// These entries refer to the context's own list, so setContext() must not run while they are still
// in use.
DockItemCellBuilder::Zones DockItemCellBuilder::pinnedIconZones() const {
    return pinnedIconZones(m_context.resolvedPinnedIcons, *m_context.settings);
}

// --- sections ---

DockItemCellBuilder::Cells DockItemCellBuilder::pinnedMiddleContent() {
    Cells cells = pinnedMiddleHead();
    // The loop binds to a member of the temporary Zones, which keeps the whole object alive until
    // the loop ends.
    for (const PinnedIconEntry& entry : pinnedIconZones().middle)
        for (auto& cell : pinnedEntryCell(entry))
            cells.push_back(std::move(cell));
    for (auto& cell : pinnedMiddleTail())
        cells.push_back(std::move(cell));
    return cells;
}

// The handoff tile leads the middle zone unless an anchor gives it a place elsewhere. Without a
// resolved activity the head is empty.
DockItemCellBuilder::Cells DockItemCellBuilder::pinnedMiddleHead() {
    Cells cells;
    if (!containsHandoffAnchor() && m_context.resolvedHandoff)
        if (auto tile = handoffCell()) cells.push_back(std::move(tile));
    return cells;
}

// Order matters here: running apps, then orphaned windows, then the trash at the very end. An
// anchor takes over the first two but leaves the trash where it is.
DockItemCellBuilder::Cells DockItemCellBuilder::pinnedMiddleTail() {
    Cells cells;
    if (!containsRunningAppsAnchor()) {
        for (auto& cell : runningAppsSection(Region::content))
            cells.push_back(std::move(cell));
        appendOrphanWindowCells(cells, Region::content);
    }
    const DockSettings& settings = *m_context.settings;
    // This is the same floating condition under which pinnedZoneSplit() makes no zones; the middle
    // is then the whole row and ends with the trash.
    if (settings.dockStyle == DockStyle::floating && !settings.forceIdealIconSize && m_context.dockEndTrashStack)
        if (auto trash = widgetStackCell(*m_context.dockEndTrashStack, Region::content))
            cells.push_back(std::move(trash));
    return cells;
}

// Gives a list because one entry can stand for none, one or several cells: an anchor expands to a
// whole section, while a boundary or an unbuildable icon adds nothing.
DockItemCellBuilder::Cells DockItemCellBuilder::pinnedEntryCell(const PinnedIconEntry& entry) {
    Cells cells;
    const DockIconModel& icon = entry.icon();
    const QString key = QStringLiteral("pinned:") + icon.id();
    std::unique_ptr<DockNode> top;
    switch (icon.kind) {
    case Kind::runningAppsAnchor:
        // Cells from the section already have their keys and drags, so the shared steps further
        // down are skipped.
        cells = runningAppsSection(Region::content);
        appendOrphanWindowCells(cells, Region::content);
        return cells;
    case Kind::handoffAnchor:
        if (m_context.resolvedHandoff)
            if (auto tile = handoffCell()) cells.push_back(std::move(tile));
        return cells;
    case Kind::zoneBoundary:
    case Kind::minimizedWindow:
        // A boundary is an empty view: nothing to record or pick up.
        return cells;
    case Kind::separator: {
        DockSeparator::Inputs inputs{
            QStringLiteral("pinned-sep-") + icon.id(), effectivePosition(), m_context.iconSize,
            m_context.magnificationCoordinator,        Region::content,     separatorMagnifies(entry.index)};
        auto separator = updatedOrNew<DockSeparator>(key, std::move(inputs));
        top = std::move(separator);
        break;
    }
    case Kind::widgetStack:
        // The trash stack does not appear at its pinned position; in a floating row
        // pinnedMiddleTail() adds it from the context.
        if (icon.widgetStack.id == trashStackID()) return cells;
        top = widgetStackCell(icon.widgetStack, Region::content);
        break;
    case Kind::spacer:
        top = iconCellContent(icon, 0, entry.index, Region::content);
        break;
    case Kind::app:
    case Kind::folder:
    case Kind::file:
    case Kind::url:
    case Kind::appGroup: {
        // A pinned app can be shown while it is not running, so a preview needs a running instance
        // as well as a bundle identifier.
        const bool previewable = m_context.settings->enableWindowPreviews && icon.kind == Kind::app &&
                                 icon.app.runningApp.has_value() && !icon.app.bundleIdentifier.isEmpty();
        const std::optional<int> index = pinnedKeyboardIndex(entry.index);
        top = focusable(key, icon.id(), index, previewable,
                        [&] { return iconCellContent(icon, index, entry.index, Region::content); });
        break;
    }
    }
    // The keys belong on the cell inside, not on the wrapper. A null here means that the builder
    // had nothing to show, and the entry is left out.
    DockItemCell* cell = cellOf(top.get());
    if (!cell) return cells;
    // recycle() reads this key on the next build, so it has to match the key that the cell's
    // builder will look up then.
    cell->setCellKey(key);
    cell->setMagnificationSlotID(pinnedSlotID(icon, entry.index));
    // Only app cells are entered under a frame key; it contains the position, so it is set again
    // on each build.
    if (icon.kind == Kind::app) cell->setFrameRegistryKey(pinnedAppFrameKey(icon.app.id, entry.index));
    cell->setProfileEditCaptureKey(profileEditPinnedItemKey(entry.index));

    // Separators and spacers also go through attachReorderDrag(), but with their source switched
    // off, so they cannot be picked up.
    const bool draggable = icon.kind == Kind::app || icon.kind == Kind::folder || icon.kind == Kind::file ||
                           icon.kind == Kind::url || icon.kind == Kind::appGroup || icon.kind == Kind::widgetStack;
    const int index = entry.index;
    std::function<void(QSizeF)> update, ended;
    // The callbacks capture copies of the handler and the index and do not reach back into this
    // builder. Without a handler in the context, the function stays empty.
    if (const auto changed = m_context.pinnedDragChanged) update = [changed, index](QSizeF t) { changed(index, t); };
    if (const auto commit = m_context.pinnedDragEnded) ended = [commit, index](QSizeF t) { commit(index, t); };
    attachReorderDrag(*cell, icon.id(), draggable, std::move(update), std::move(ended));
    cells.push_back(std::move(top));
    return cells;
}

// Gives the cell its drag or refreshes the one it has. The inputs are replaced as a whole, so
// anything a caller sets on top must be set again after this call, as runningAppCell() does.
void DockItemCellBuilder::attachReorderDrag(DockItemCell& cell, const QString& id, bool sourceEnabled,
                                            std::function<void(QSizeF)> updateDrag,
                                            std::function<void(QSizeF)> onDragEnded) {
    const DockSettings& settings = *m_context.settings;
    PinnedReorderDragModifier::Inputs inputs;
    inputs.id = id;
    inputs.sourceEnabled = sourceEnabled;
    inputs.iconSize = m_context.iconSize;
    inputs.spacing = settings.iconSpacing;
    inputs.dockPosition = effectivePosition();
    inputs.longPressDelay = settings.longPressDelay;
    inputs.coordinator = m_context.pinnedReorderCoordinator;
    inputs.onDragEnded = std::move(onDragEnded);
    inputs.onDragCancelled = m_context.dragCancelled;
    inputs.updateDrag = std::move(updateDrag);
    // A reused cell keeps its drag object and just gets new inputs; this path needs no platform.
    if (PinnedReorderDragModifier* existing = cell.reorderDrag()) {
        existing->setInputs(std::move(inputs));
        return;
    }
    if (!m_context.platform) return; // the hold timer needs the scheduler
    cell.attachReorderDrag(
        std::make_unique<PinnedReorderDragModifier>(m_context.platform->scheduler(), std::move(inputs), cell));
}

// Builds the bare cell for one pinned icon, without wrapper or drag, which pinnedEntryCell() adds.
// It must use the same "pinned:" key as that method so that both refer to one pool entry.
std::unique_ptr<DockItemCell> DockItemCellBuilder::iconCellContent(const DockIconModel& icon,
                                                                   std::optional<int> keyboardIndex,
                                                                   std::optional<int> pinnedIndex, Region region) {
    const DockSettings& settings = *m_context.settings;
    const std::shared_ptr<const DockSettings>& shared = m_context.settings;
    const double size = m_context.iconSize;
    const QString key = QStringLiteral("pinned:") + icon.id();
    // The metrics take their size from the settings, whereas the cells get the context's icon
    // size. The two are separate values and should not be swapped.
    const DockItemIconMetrics metrics{settings.customIconScales, settings.iconInsetPadding, settings.iconSize};
    // Without a pinned position there is no slot, and the cell gets an empty slot id.
    const QString slotID = pinnedIndex ? pinnedSlotID(icon, *pinnedIndex) : QString();
    const bool needsIcon = icon.kind == Kind::app || icon.kind == Kind::folder || icon.kind == Kind::file ||
                           icon.kind == Kind::url || icon.kind == Kind::appGroup;
    // The icon kinds dereference the platform below. Separators and spacers do without it and can
    // still be built.
    if (needsIcon && !m_context.platform) return nullptr;
    switch (icon.kind) {
    case Kind::app: {
        AppStateIconView::Inputs inputs;
        inputs.state = icon.app;
        inputs.iconSize = size;
        inputs.adornmentTextSize = settings.adornmentTextSize;
        inputs.cardRadius = cardRadius();
        inputs.keyboardIndex = keyboardIndex;
        inputs.pinnedIndex = pinnedIndex;
        inputs.navController = m_context.keyboardNavController;
        inputs.quaylineService = m_context.quaylineService;
        inputs.settings = shared;
        inputs.slotID = slotID;
        return appCell(key, std::move(inputs), region);
    }
    case Kind::folder:
    case Kind::file:
    case Kind::url: {
        PinnedItemIcon::Inputs inputs;
        inputs.item = icon.item;
        // The resolution leaves a pinned file's, folder's or link's picture to its cell (an empty symbol).
        const bool unresolved =
            icon.icon.content == DockItemIconPresentation::Content::symbol && icon.icon.symbolName.isEmpty();
        inputs.icon = unresolved
                          ? DockItemIconPresentation::forItem(*m_context.platform, icon.item, settings.customIconScales,
                                                              settings.iconInsetPadding, settings.iconSize)
                          : icon.icon;
        inputs.iconMetrics = metrics;
        inputs.iconSize = size;
        inputs.adornmentTextSize = settings.adornmentTextSize;
        inputs.cardRadius = cardRadius();
        inputs.keyboardIndex = keyboardIndex;
        inputs.navController = m_context.keyboardNavController;
        inputs.pinnedIndex = pinnedIndex;
        const DockItem item = icon.item;
        const QString profile = profileId();
        inputs.onRemove = removalOf(item.id());
        inputs.expansionController = m_context.expansionController;
        inputs.dockPosition = effectivePosition();
        inputs.magnificationCoordinator = m_context.magnificationCoordinator;
        inputs.magnificationRegion = region;
        inputs.hoverToActivate = hoverActivates(QStringLiteral("folders"));
        // The count badge is opted into by path: the item must be a folder or file and its path
        // must be in the enabled set.
        inputs.showsItemCountBadge = (icon.kind == Kind::folder || icon.kind == Kind::file) &&
                                     settings.folderBadgeEnabledPaths.count(icon.item.path);
        inputs.dockSelectionState = m_context.dockSelectionState;
        inputs.dockConfig = m_context.dockConfig;
        inputs.profileId = profile;
        inputs.panelScreen = m_context.panelScreen;
        inputs.settings = shared;
        inputs.slotID = slotID;
        inputs.environment = m_context.iconEnvironment;
        inputs.openItem = m_context.openItem;
        auto cell = updatedOrNew<PinnedItemIcon>(key, std::move(inputs), *m_context.platform);
        return cell;
    }
    case Kind::appGroup: {
        AppGroupIcon::Inputs inputs;
        inputs.item = icon.item;
        inputs.items = icon.items;
        inputs.icon = icon.icon;
        inputs.runtime = icon.runtime;
        inputs.iconMetrics = metrics;
        inputs.iconSize = size;
        inputs.adornmentTextSize = settings.adornmentTextSize;
        inputs.keyboardIndex = keyboardIndex;
        inputs.navController = m_context.keyboardNavController;
        inputs.pinnedIndex = pinnedIndex;
        const QPointer<DockProfileManager> manager = profileManager();
        const QString profile = profileId();
        const QString itemID = icon.item.id();
        inputs.onRemove = removalOf(itemID);
        inputs.expansionController = m_context.expansionController;
        inputs.quaylineService = m_context.quaylineService;
        inputs.dockPosition = effectivePosition();
        inputs.magnificationCoordinator = m_context.magnificationCoordinator;
        inputs.magnificationRegion = region;
        inputs.hoverToActivate = hoverActivates(QStringLiteral("apps"));
        inputs.dockSelectionState = m_context.dockSelectionState;
        inputs.profileId = profile;
        // The configuration is filled in only when the profile exists; otherwise the field keeps
        // its default and no made-up configuration reaches the cell.
        if (manager && manager->profile(profile)) inputs.dockConfig = profileConfiguration();
        const auto* coordinator = m_context.pinnedReorderCoordinator;
        // True for the one group whose item id is the coordinator's pending drop target at build
        // time; without a coordinator it is false.
        inputs.isPendingGroupDrop = coordinator && coordinator->pendingGroupDropTargetID() == itemID;
        inputs.reorderCoordinator = m_context.pinnedReorderCoordinator;
        inputs.settings = shared;
        inputs.environment = m_context.iconEnvironment;
        inputs.panelScreen = m_context.panelScreen;
        inputs.paneforge = m_context.paneforge;
        inputs.openItem = m_context.openItem;
        auto cell = updatedOrNew<AppGroupIcon>(key, std::move(inputs), *m_context.platform);
        return cell;
    }
    case Kind::separator: {
        // This path does not look at the neighbours and lets the separator magnify.
        // pinnedEntryCell() builds its separators itself and asks separatorMagnifies() first.
        DockSeparator::Inputs inputs{QStringLiteral("pinned-sep-") + icon.id(), effectivePosition(), size,
                                     m_context.magnificationCoordinator,        Region::content,     true};
        auto cell = updatedOrNew<DockSeparator>(key, std::move(inputs));
        return cell;
    }
    case Kind::spacer: {
        DockSpacer::Inputs inputs{icon.id(), effectivePosition(), size};
        auto cell = updatedOrNew<DockSpacer>(key, std::move(inputs));
        return cell;
    }
    case Kind::widgetStack:
        return widgetStackCell(icon.widgetStack, Region::content);
    // Anchors, zone boundaries and minimized windows have no content of their own.
    default:
        return nullptr;
    }
}

// Builds the separator and the unpinned running apps for the given region. A hidden section is
// empty, separator included.
DockItemCellBuilder::Cells DockItemCellBuilder::runningAppsSection(Region region) {
    Cells cells;
    if (!runningAppsSectionVisible()) return cells;
    const auto& unpinned = m_context.resolvedUnpinnedIcons;
    // The separator divides the pinned icons from the running ones, so with no unpinned app it is
    // left out too.
    if (!unpinned.empty() && m_context.settings->showDockSeparators) {
        const QString key = QStringLiteral("unpinned-sep");
        DockSeparator::Inputs inputs{
            key, effectivePosition(), m_context.iconSize, m_context.magnificationCoordinator, region, true};
        auto separator = updatedOrNew<DockSeparator>(key, std::move(inputs));
        separator->setCellKey(key);
        cells.push_back(std::move(separator));
    }
    // The drag state is read once for the whole section.
    const auto* coordinator = m_context.pinnedReorderCoordinator;
    // No coordinator and no drag in progress both end up as an empty optional.
    const std::optional<QString> dragged = coordinator ? coordinator->draggingID() : std::nullopt;
    for (int offset = 0; offset < int(unpinned.size()); ++offset)
        if (auto cell = runningAppCell(offset, unpinned[std::size_t(offset)], region, dragged.has_value(), dragged))
            cells.push_back(std::move(cell));
    return cells;
}

// Completes inputs whose state, sizes, keyboard index and slot id the caller has filled in, so
// pinned and running apps share the rest. The platform must be set: it is dereferenced below, and
// both callers check it first.
std::unique_ptr<DockItemCell> DockItemCellBuilder::appCell(const QString& key, AppStateIconView::Inputs inputs,
                                                           Region region) {
    const DockSettings& settings = *m_context.settings;
    inputs.expansionController = m_context.expansionController;
    inputs.scrollRouter = m_context.scrollRouter;
    inputs.dockSelectionState = m_context.dockSelectionState;
    inputs.hoverToActivate = hoverActivates(QStringLiteral("apps"));
    inputs.showWindowTitleLabels = settings.ungroupedWindowTitleLabels;
    inputs.dockPosition = effectivePosition();
    inputs.magnificationCoordinator = m_context.magnificationCoordinator;
    inputs.magnificationRegion = region;
    inputs.environment = m_context.iconEnvironment;
    inputs.paneforge = m_context.paneforge;
    inputs.panelScreen = m_context.panelScreen;
    inputs.profileId = profileId();
    if (const DockProfileManager* manager = profileManager(); manager && manager->profile(inputs.profileId))
        inputs.dockConfig = profileConfiguration();
    auto cell = updatedOrNew<AppStateIconView>(key, std::move(inputs), *m_context.platform);
    return cell;
}

// Builds a running app in its focus wrapper and sets its keys and drag. The offset is its place
// among the unpinned icons and goes into the keyboard lookup, the capture key and the drag
// callbacks.
std::unique_ptr<DockNode> DockItemCellBuilder::runningAppCell(int offset, const DockAppState& state, Region region,
                                                              bool dragActive,
                                                              const std::optional<QString>& draggedID) {
    if (!m_context.platform) return nullptr;
    const DockSettings& settings = *m_context.settings;
    const QString key = QStringLiteral("running:") + state.id;
    // The app is already running, so unlike a pinned one it needs just a bundle identifier to have
    // a preview.
    const bool previewable = settings.enableWindowPreviews && !state.bundleIdentifier.isEmpty();
    const std::optional<int> index = runningKeyboardIndex(offset);
    std::unique_ptr<DockNode> top =
        focusable(key, state.id, index, previewable, [&]() -> std::unique_ptr<DockItemCell> {
            AppStateIconView::Inputs inputs;
            inputs.state = state;
            inputs.iconSize = m_context.iconSize;
            inputs.adornmentTextSize = settings.adornmentTextSize;
            inputs.cardRadius = cardRadius();
            inputs.keyboardIndex = index;
            inputs.navController = m_context.keyboardNavController;
            inputs.quaylineService = m_context.quaylineService;
            inputs.settings = m_context.settings;
            // The same string serves as slot id here and as magnification slot and frame key
            // below, so all three must change together.
            inputs.slotID = runningAppFrameKey(state.id);
            return appCell(key, std::move(inputs), region);
        });
    DockItemCell* cell = cellOf(top.get());
    if (!cell) return nullptr;
    cell->setCellKey(key);
    cell->setMagnificationSlotID(runningAppFrameKey(state.id));
    cell->setFrameRegistryKey(runningAppFrameKey(state.id));
    cell->setProfileEditCaptureKey(profileEditRunningAppKey(offset));

    std::function<void(QSizeF)> update, ended;
    if (const auto changed = m_context.runningAppDragChanged)
        update = [changed, state, offset](QSizeF t) { changed(state, offset, t); };
    if (const auto commit = m_context.runningAppDragEnded)
        ended = [commit, state, offset](QSizeF t) { commit(state, offset, t); };
    // An app without a bundle identifier cannot be picked up, though its cell goes through the
    // same drag setup.
    attachReorderDrag(*cell, state.id, !state.bundleIdentifier.isEmpty(), std::move(update), std::move(ended));
    if (PinnedReorderDragModifier* drag = cell->reorderDrag()) {
        // The other running apps fade while any cell is picked up; the drag's own piece follows the coordinator.
        PinnedReorderDragModifier::Inputs dimming = drag->inputs();
        // attachReorderDrag() has just set fresh inputs without this flag, so it is added to a
        // copy afterwards; setting it earlier would lose it.
        dimming.dimsWhileOthersDrag = true;
        drag->setInputs(std::move(dimming));
    } else {
        // Used for a cell without a drag object. An empty optional differs from any id, so
        // dragActive is needed to keep cells opaque while nothing is dragged. With "b" dragged,
        // "a" is dimmed and "b" stays at 1.0.
        cell->setOpacity(dragActive && draggedID != state.id ? runningAppDimmedOpacity : 1.0);
    }
    return top;
}

// Adds to the caller's list in the order of the context, after whatever is already there; windows
// that yield no tile are skipped.
void DockItemCellBuilder::appendOrphanWindowCells(Cells& cells, Region region) {
    for (const OrphanedWindowState& window : m_context.resolvedOrphanWindows)
        if (auto tile = orphanWindowCell(window, region)) cells.push_back(std::move(tile));
}

// These tiles go into the row bare: they get a pool key but no focus wrapper, keyboard index or
// reorder drag.
std::unique_ptr<DockItemCell> DockItemCellBuilder::orphanWindowCell(const OrphanedWindowState& state, Region region) {
    if (!m_context.platform) return nullptr;
    const DockSettings& settings = *m_context.settings;
    OrphanedWindowIconView::Inputs inputs;
    inputs.state = state;
    inputs.iconSize = m_context.iconSize;
    inputs.dockPosition = effectivePosition();
    inputs.magnificationCoordinator = m_context.magnificationCoordinator;
    inputs.magnificationRegion = region;
    inputs.enableMagnification = settings.enableMagnification;
    inputs.magnificationScale = settings.magnificationScale;
    // The tile stands for a single window, so quit, force quit and close all come down to the same
    // thing here: a middle click closes it.
    inputs.closeOnMiddleClick = settings.middleClickAction == IconGestureAction::quit ||
                                settings.middleClickAction == IconGestureAction::forceQuit ||
                                settings.middleClickAction == IconGestureAction::closeAll;
    inputs.environment = m_context.iconEnvironment;
    const QString key = QStringLiteral("orphan:") + state.id;
    auto cell = updatedOrNew<OrphanedWindowIconView>(key, std::move(inputs), *m_context.platform);
    cell->setCellKey(key);
    return cell;
}

std::unique_ptr<DockItemCell> DockItemCellBuilder::widgetStackCell(const WidgetStackConfig& stack, Region region) {
    const DockSettings& settings = *m_context.settings;
    // Switching widgets off hides the stacks except the trash, which stays available.
    if (!settings.showWidgets && stack.id != trashStackID()) return nullptr;
    WidgetStackView::Inputs inputs;
    const QPointer<DockProfileManager> manager = profileManager();
    const WidgetStackConfig fallback = stack;
    // The cell asks for its stack through this function and so sees later edits in the manager.
    // Once the manager is gone or no longer knows the id, the copy from build time is returned.
    inputs.stack = [manager, fallback] {
        if (manager)
            if (auto current = manager->widgetStack(fallback.id)) return *current;
        return fallback;
    };
    inputs.resolvedStack = stack;
    inputs.iconSize = m_context.iconSize;
    // The width in slots comes from the stack as resolved for this build, not from the live lookup
    // above, so it changes with the next build.
    inputs.layoutSlotSpan = WidgetStackConfig::slotCount(stack.slotSize);
    inputs.dockPosition = effectivePosition();
    inputs.platform = m_context.platform;
    // With magnification off the cell gets no coordinator at all, which is also how the handoff
    // tile is kept still.
    inputs.magnificationCoordinator = settings.enableMagnification ? m_context.magnificationCoordinator : nullptr;
    inputs.magnificationRegion = region;
    inputs.magnifies = magnifyWidgets();
    // The boost applies only when widgets magnify and magnification is enabled: a scale of 1.5
    // then gives 1.5, and any other combination gives 1.0.
    inputs.contentsScaleBoost = inputs.magnifies && settings.enableMagnification ? settings.magnificationScale : 1.0;
    inputs.keepMagnificationWithPanels = settings.keepMagnificationWithPanels;
    inputs.reorderCoordinator = m_context.pinnedReorderCoordinator;
    // The exclusion store belongs to the content row, so a stack built for another region gets
    // none.
    inputs.dropExclusionStore = region == Region::content ? m_context.rowDropExclusionStore : nullptr;
    inputs.cardRadius = cardRadius();
    inputs.environment = m_context.iconEnvironment;
    inputs.expansionController = m_context.expansionController;
    inputs.panelScreen = m_context.panelScreen;
    inputs.trashMonitor = m_context.trashMonitor;
    inputs.fileTrayState = m_context.fileTrayState;
    inputs.settings = settings.widgetStackSettings;
    inputs.scrollRouter = m_context.scrollRouter;
    inputs.quaylineService = m_context.quaylineService;
    inputs.openTrash = m_context.openTrash;
    inputs.useServices(m_context.widgetStacks);
    // Goes through the weak manager pointer on each call. Without a manager it uses the built-in
    // default for the trash id, or an empty configuration if there is none.
    inputs.trashStack = [manager, fallback] {
        return manager ? manager->trashWidgetStack()
                       : WidgetStackConfig::defaultStack(trashStackID()).value_or(WidgetStackConfig{});
    };
    const QString key = QStringLiteral("pinned:") + stack.id;
    auto cell = updatedOrNew<WidgetStackView>(key, std::move(inputs));
    cell->setCellKey(key);
    // Must be spelled as in pinnedSlotID(). The trash at the end of the row does not pass through
    // pinnedEntryCell(), so this is where it gets its slot id.
    cell->setMagnificationSlotID(QStringLiteral("widgetStack-") + stack.id);
    return cell;
}

bool DockItemCellBuilder::dockEndTrashMovesAside(const DockSettings& settings,
                                                 const MagnificationCoordinator* coordinator) {
    // Its own slot moves it, as every widget stack's does.
    return settings.enableMagnification && coordinator;
}

// Needs both a platform and a resolved activity. The tile gets no focus wrapper or reorder drag,
// whether it comes from an anchor or from the head of the middle zone.
std::unique_ptr<DockItemCell> DockItemCellBuilder::handoffCell() {
    if (!m_context.platform || !m_context.resolvedHandoff) return nullptr;
    const DockSettings& settings = *m_context.settings;
    DockHandoffIcon::Inputs inputs;
    inputs.activity = *m_context.resolvedHandoff;
    inputs.iconSize = m_context.iconSize;
    inputs.adornmentTextSize = settings.adornmentTextSize;
    inputs.dockPosition = effectivePosition();
    inputs.settings = m_context.settings;
    inputs.magnificationCoordinator = settings.enableMagnification ? m_context.magnificationCoordinator : nullptr;
    inputs.magnificationRegion = Region::content;
    inputs.environment = m_context.iconEnvironment;
    // The id is copied into the tap handler, so a tap opens the activity the tile was built for
    // even after the context has changed.
    const QString activityID = m_context.resolvedHandoff->id;
    if (const auto activate = m_context.activateHandoff) {
        // A handler from the context takes the place of the platform's own activation.
        inputs.onTap = [activate, activityID] { activate(activityID); };
    } else if (platform::Platform* platform = m_context.platform) {
        // The platform is captured as a plain pointer and must outlive the tile.
        inputs.onTap = [platform, activityID] { HandoffActivity::activate(*platform, activityID); };
    }
    // The key takes nothing from the activity, so a tile for a new activity is looked up under the
    // same pool entry as the one before.
    const QString key = DockHandoffIcon::slotID();
    auto cell = updatedOrNew<DockHandoffIcon>(key, std::move(inputs), *m_context.platform);
    cell->setCellKey(key);
    return cell;
}

} // namespace quayline
