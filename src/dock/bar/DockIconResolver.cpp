/*
 * Turns pinned items, running apps, app-less minimized windows, a Handoff offer and the Trash
 * stack into the cells of a bar, then decides how the result replaces the stored one. Pinned items
 * are placed first and running apps collected next; the processes both stand for then filter the
 * minimized windows. The fresh cells are compared with the stored ones to choose between skipping,
 * a direct commit and an animated one. applyToMagnification works from the same pair, so it needs
 * the stored cells as they were before the commit. Slot names tie the cells to the magnification
 * coordinator.
 */
#include "dock/bar/DockIconResolver.h"

#include "core/AppRuntimeIdentity.h"
#include "core/RunningAppSorting.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockProfileManager.h"
#include "model/PinnedItemRepresentation.h"
#include "paneforge/RunningApplicationResolver.h"
#include "platform/Platform.h"
#include "platform/ProcessTable.h"

#include <QHash>

#include <algorithm>

namespace quayline {
namespace {

using platform::RunningApp;

pid_t pidOf(const RunningApp& app) {
    return AppRuntimeIdentity::processIdentifier(app);
}

// Where several instances could stand for one item, the one with the lowest pid is tried first.
QList<RunningApp> byProcessID(QList<RunningApp> apps) {
    std::stable_sort(apps.begin(), apps.end(),
                     [](const RunningApp& a, const RunningApp& b) { return pidOf(a) < pidOf(b); });
    return apps;
}

// Compares by pid and keeps the order of `apps`, so a list sorted by pid stays sorted.
QList<RunningApp> without(const QList<RunningApp>& apps, const QList<RunningApp>& removed) {
    QSet<pid_t> pids;
    for (const RunningApp& app : removed)
        pids.insert(app.pid);
    QList<RunningApp> kept;
    for (const RunningApp& app : apps)
        if (!pids.contains(app.pid)) kept.append(app);
    return kept;
}

QList<DockItem> asList(const std::vector<DockItem>& items) {
    return QList<DockItem>(items.cbegin(), items.cend());
}

bool contains(const std::set<QString>& set, const QString& value) {
    return set.count(value) > 0;
}

template <class Cells, class Id> QStringList idsOf(const Cells& cells, Id id) {
    QStringList ids;
    ids.reserve(qsizetype(cells.size()));
    for (const auto& cell : cells)
        ids.append(id(cell));
    return ids;
}

// Ids come in cell order, so comparing two of these lists finds a moved cell as well as an added
// or removed one.
QStringList runningIds(const DockResolvedIcons& icons) {
    return idsOf(icons.resolvedUnpinnedIcons, [](const DockAppState& state) { return state.id; });
}
QStringList orphanIds(const DockResolvedIcons& icons) {
    return idsOf(icons.resolvedOrphanWindows, [](const OrphanedWindowState& window) { return window.id; });
}

// Sizes are listed in bar order. A stack that is resized keeps its id, so the id comparison alone
// would miss that its neighbours have to move.
std::vector<WidgetStackConfig::SlotSize> pinnedStackSlotSizes(const DockResolvedIcons& icons) {
    std::vector<WidgetStackConfig::SlotSize> sizes;
    for (const DockIconModel& cell : icons.resolvedPinnedIcons)
        if (cell.kind == DockIconModel::Kind::widgetStack) sizes.push_back(cell.widgetStack.slotSize);
    return sizes;
}

} // namespace

void DockIconResolution::applyToMagnification(MagnificationCoordinator& coordinator,
                                              const DockResolvedIcons& stored) const {
    // A skipped commit leaves the stored cells in place, so their slots must stay as they are.
    if (commit == Commit::skipped) return;
    if (beginsStructuralSlide) coordinator.beginStructuralSlide(DockIconResolver::structuralSlideDuration);
    const auto [retiredSlots, keptSlots] = DockIconResolver::staleMagnificationSlots(stored, icons, coordinator);
    {
        // The inner braces end the batch before keepSlots runs, so all removals of this commit are
        // grouped and finished by then.
        const MagnificationCoordinator::RemovalBatch batch(&coordinator);
        for (const QString& slot : retiredSlots)
            coordinator.retireSlot(slot);
    }
    coordinator.keepSlots(keptSlots);
}

DockIconResolver::DockIconResolver(const platform::Platform& platform)
    : m_platform(platform) {}

DockIconResolution DockIconResolver::resolve(const DockIconResolutionInputs& inputs,
                                             const DockConfiguration& dockConfig,
                                             const DockIconResolutionSources& sources, const DockResolvedIcons& stored,
                                             const DockIconResolveFlags& flags,
                                             DockIconResolutionInputsBox* lastRefreshedInputs,
                                             DockConfigurationBox* lastRefreshedConfig) const {
    // Recorded before the work and whatever its outcome, even a skipped commit. Otherwise a change
    // that yields the same cells would look new at the next comparison and be resolved again.
    if (lastRefreshedInputs) lastRefreshedInputs->value = inputs;
    if (lastRefreshedConfig) lastRefreshedConfig->value = dockConfig;

    return resolution(resolveIcons(inputs, dockConfig.pinnedItems, sources), stored, flags);
}

// Picks one of three commits. Equal cells are skipped when the flags allow it; the rest go in
// directly, or animated when a spring is both asked for and available. The comparison needs
// `stored` to be what the bar shows now.
DockIconResolution DockIconResolver::resolution(DockResolvedIcons fresh, const DockResolvedIcons& stored,
                                                const DockIconResolveFlags& flags) {
    DockIconResolution resolution;
    resolution.icons = std::move(fresh);
    if (flags.skipIfUnchanged && resolution.icons == stored) {
        resolution.commit = DockIconResolution::Commit::skipped;
        return resolution;
    }

    resolution.isStructural = isStructuralChange(stored, resolution.icons);
    // Set whatever the commit turns out to be: a structural change committed directly still starts
    // the slide in the coordinator.
    resolution.beginsStructuralSlide = resolution.isStructural;

    resolution.commit = DockIconResolution::Commit::direct;
    // Flags.animated springs any change, while animateStructuralChanges springs only one that
    // moves cells. A speed given in the flags wins over the current one. When that speed yields no
    // response, the commit stays direct.
    if (flags.animated || (resolution.isStructural && flags.animateStructuralChanges)) {
        const double speed = flags.globalAnimationSpeed ? *flags.globalAnimationSpeed : DockAnimationSpeed::current();
        resolution.springResponse = DockAnimationSpeed::response(commitSpringResponse, speed);
        if (resolution.springResponse) resolution.commit = DockIconResolution::Commit::animated;
    }
    return resolution;
}

DockResolvedIcons DockIconResolver::resolveIcons(const DockIconResolutionInputs& inputs,
                                                 const std::vector<DockItem>& pinnedItems,
                                                 const DockIconResolutionSources& sources) const {
    // The other overload takes pinned cells that are already placed, so a caller can spread the
    // placement over several turns with placeUntil and finish here.
    return resolveIcons(inputs, pinnedItems, sources, placePinnedItems(pinnedItems, inputs, sources));
}

DockResolvedIcons DockIconResolver::resolveIcons(const DockIconResolutionInputs& inputs,
                                                 const std::vector<DockItem>& pinnedItems,
                                                 const DockIconResolutionSources& sources,
                                                 std::vector<DockIconModel> placedPinnedIcons) const {
    DockResolvedIcons icons;
    icons.resolvedPinnedIcons = std::move(placedPinnedIcons);
    icons.resolvedUnpinnedIcons = collectRunningAppModels(pinnedItems, inputs, sources);
    // Needs both lists finished: a minimized window is left out when its owner already has a cell,
    // and that is known only once pinned and running cells exist.
    const QSet<pid_t> represented = representedProcessIDs(icons.resolvedPinnedIcons, icons.resolvedUnpinnedIcons);
    icons.resolvedOrphanWindows = collectMinimizedWindowModels(inputs, sources, represented);
    icons.resolvedHandoff = currentHandoffActivity(sources);
    icons.resolvedDockEndTrash = dockEndTrash(sources);
    return icons;
}

std::vector<DockIconModel> DockIconResolver::placePinnedItems(const std::vector<DockItem>& pinnedItems,
                                                              const DockIconResolutionInputs& inputs,
                                                              const DockIconResolutionSources& sources) const {
    DockPinnedItemPlacement placement(m_platform, pinnedItems, inputs, sources);
    placement.placeAll();
    return placement.takeCells();
}

DockPinnedItemPlacement::DockPinnedItemPlacement(const platform::Platform& platform,
                                                 const std::vector<DockItem>& pinnedItems,
                                                 const DockIconResolutionInputs& inputs,
                                                 const DockIconResolutionSources& sources)
    : m_platform(platform)
    , m_items(pinnedItems)
    , m_inputs(inputs)
    , m_sources(sources) {
    const QList<RunningApp> tracked = byProcessID(sources.trackedApplications);
    // All pinned items are matched to processes in one pass, so that place() only looks an app
    // item up by its id. Launching apps are included here; only the group counts use the settled
    // list.
    m_matches = AppRuntimeIdentity::representationMap(m_platform, asList(pinnedItems), tracked);
    const QList<RunningApp>& launching = sources.launchingApplications;
    // A launching member is shown as launching, not yet as a running one.
    m_settled = launching.isEmpty() ? tracked : without(tracked, launching);
    m_cells.reserve(pinnedItems.size());
}

// Places items until the deadline and returns true once none is left. m_next keeps the position,
// so the next call goes on from there. The clock is read only after a run, so even a call with a
// past deadline makes progress: 40 items then take three calls, of 16, 16 and 8.
bool DockPinnedItemPlacement::placeUntil(std::chrono::steady_clock::time_point deadline) {
    // The clock is read once per run of items: one item takes microseconds.
    constexpr std::size_t run = 16;
    while (m_next < m_items.size()) {
        const std::size_t end = std::min(m_items.size(), m_next + run);
        for (; m_next < end; ++m_next)
            place(m_items[m_next]);
        // With the last item placed the clock no longer matters, and the result is true even when
        // the deadline has passed.
        if (m_next < m_items.size() && std::chrono::steady_clock::now() >= deadline) return false;
    }
    return true;
}

// The first cell with an id wins and later ones are dropped, so ids are unique among the pinned
// cells. The id is read before the cell is moved away.
void DockPinnedItemPlacement::appendCell(DockIconModel cell) {
    QString id = cell.id();
    if (m_placed.contains(id)) return;
    m_placed.insert(std::move(id));
    m_cells.push_back(std::move(cell));
}

// Adds the cells of one item, usually one. An ungrouped app adds one per window, while an
// unreadable stack, or an item whose id is already placed, adds none.
void DockPinnedItemPlacement::place(const DockItem& item) {
    const DockIconResolutionInputs& inputs = m_inputs;
    const DockIconResolutionSources& sources = m_sources;
    const DockItemIconMetrics& metrics = inputs.iconMetrics;
    const QList<RunningApp>& launching = sources.launchingApplications;
    const QList<RunningApp>& settled = m_settled;
    switch (item.kind) {
    case DockItem::Kind::appGroup: {
        const QList<DockItem> members = asList(item.items);
        // Maps a member's id to the process that stands for it; its size is the running count
        // handed to the cell. Members still launching are absent, as m_settled leaves them out.
        const QHash<QString, RunningApp> running = AppRuntimeIdentity::representationMap(m_platform, members, settled);
        QStringList openMemberIDs;
        if (inputs.sortOpenAppGroupMembersFirst && !running.isEmpty()) {
            // Sorting works on processes but the cell wants member ids, so the map is turned
            // round. With A on pid 30 and B on pid 20, and pid 20 sorted first, the open members
            // come out as B, A.
            QHash<pid_t, QString> memberByPID;
            for (auto it = running.cbegin(); it != running.cend(); ++it)
                memberByPID.insert(pidOf(it.value()), it.key());
            for (const RunningApp& app :
                 RunningAppSorting::sorted(m_platform, running.values(), inputs.runningAppSortOrder))
                openMemberIDs.append(memberByPID.value(pidOf(app)));
        }
        // Asked of the launching list separately, because the settled apps no longer contain those
        // processes.
        const bool isLaunching =
            !launching.isEmpty() && !AppRuntimeIdentity::representationMap(m_platform, members, launching).isEmpty();
        // Kept in the cell so that representedProcessIDs can later count the members' processes as
        // shown by the group.
        const QSet<pid_t> memberPIDs = AppRuntimeIdentity::representedProcessIDs(m_platform, members, settled, true);
        appendCell(DockIconModel::fromItem(m_platform, item, metrics.customIconScales, int(running.size()), isLaunching,
                                           memberPIDs, openMemberIDs, metrics.iconInsetPadding, metrics.dockIconSize));
        break;
    }
    case DockItem::Kind::app: {
        const auto found = m_matches.constFind(item.id());
        // Empty when no process matches; the item then still gets its cell, as an app that is not
        // running.
        const std::optional<RunningApp> app =
            found != m_matches.cend() ? std::optional<RunningApp>(*found) : std::nullopt;
        QList<QColor> tints;
        const std::optional<QString> appKey = item.appKey();
        if (inputs.cardTintEnabled && appKey && !appKey->isEmpty() && sources.profileManager)
            tints = sources.profileManager->cardTintColors(*appKey, inputs.profileId);
        // An ungrouped app is split into one cell per window, each carrying the same pinned item
        // and process. Without windows it falls through to the single cell below, so the pinned
        // app does not vanish from the bar.
        if (app && contains(inputs.ungroupedWindowApps, app->bundleIdentifier)) {
            const QList<paneforge::CapturedWindow> windows =
                DockIconResolver::windowsInCellOrder(sources.windowsOf(*app));
            if (!windows.isEmpty()) {
                for (const paneforge::CapturedWindow& window : windows)
                    appendCell(DockIconModel::fromApp(DockAppState::fromPinnedItemWindow(
                        m_platform, item, *app, window.id, window.title, metrics.customIconScales, tints,
                        metrics.iconInsetPadding, metrics.dockIconSize)));
                // Leaves the switch, so the app does not get its single cell on top of the window
                // cells.
                break;
            }
        }
        appendCell(DockIconModel::fromApp(DockAppState::fromPinnedItem(
            m_platform, item, app, metrics.customIconScales, tints, metrics.iconInsetPadding, metrics.dockIconSize)));
        break;
    }
    case DockItem::Kind::folder:
    case DockItem::Kind::file:
    case DockItem::Kind::url: {
        // The picture is left to the cell, which is built only when it shows: thousands of pinned files must
        // not decode thousands of icons.
        DockIconModel model;
        model.kind = item.kind == DockItem::Kind::folder ? DockIconModel::Kind::folder
                     : item.kind == DockItem::Kind::file ? DockIconModel::Kind::file
                                                         : DockIconModel::Kind::url;
        // The item is carried whole, since the cell has to find its own picture from it later.
        model.item = item;
        appendCell(std::move(model));
        break;
    }
    case DockItem::Kind::widgetStackReference:
        // A stack the dock cannot read stays in the settings and is counted on the Stacks page; on the bar it would
        // be an empty tile, so it has none. A reference to a stack that is gone keeps its placeholder to be removed.
        if (sources.profileManager && sources.profileManager->mayNameUnreadableWidgetStack(item.itemId)) break;
        appendCell(DockIconModel::fromItem(m_platform, item, metrics.customIconScales, 0, false, {}, {},
                                           metrics.iconInsetPadding, metrics.dockIconSize));
        break;
    default:
        appendCell(DockIconModel::fromItem(m_platform, item, metrics.customIconScales, 0, false, {}, {},
                                           metrics.iconInsetPadding, metrics.dockIconSize));
        break;
    }
}

QList<DockAppState> DockIconResolver::collectRunningAppModels(const std::vector<DockItem>& pinnedItems,
                                                              const DockIconResolutionInputs& inputs,
                                                              const DockIconResolutionSources& sources) const {
    const DockItemIconMetrics& metrics = inputs.iconMetrics;
    // This order decides where the cells stand. Matching processes to pinned items uses the pid
    // order instead, so changing the sort setting does not change which instance a pinned item
    // takes.
    const QList<RunningApp> ordered =
        RunningAppSorting::sorted(m_platform, sources.trackedApplications, inputs.runningAppSortOrder);
    // While grouped apps stay inside their groups, a running member has no cell of its own.
    const QSet<pid_t> pinned = AppRuntimeIdentity::representedProcessIDs(
        m_platform, asList(pinnedItems), byProcessID(sources.trackedApplications), !inputs.showGroupedAppsWhenRunning);

    QList<DockAppState> cells;
    for (const RunningApp& app : ordered) {
        // An app without a bundle identifier cannot be hidden this way. A hidden app gets no
        // running cell, so its process is not counted as represented through one, and its app-less
        // minimized windows can still appear.
        if (!app.bundleIdentifier.isEmpty() && contains(inputs.hiddenRunningApps, app.bundleIdentifier)) continue;
        const pid_t pid = pidOf(app);
        if (pinned.contains(pid)) continue;
        // The window package may still list a process that has ended.
        if (!paneforge::RunningApplicationResolver::isRunning(m_platform, pid)) continue;
        // A launching app may not have opened a window yet, so it keeps its cell even when
        // windowless apps are left out. The cheap setting is tested before the window lookup.
        if (!inputs.showWindowlessRunningApps && !sources.appHasWindows(app) && !sources.isLaunching(app)) continue;

        if (contains(inputs.ungroupedWindowApps, app.bundleIdentifier)) {
            const QList<paneforge::CapturedWindow> windows = windowsInCellOrder(sources.windowsOf(app));
            // An ungrouped app without windows goes on to the single cell below, provided it
            // passed the windowless test above.
            if (!windows.isEmpty()) {
                for (const paneforge::CapturedWindow& window : windows)
                    cells.append(DockAppState::fromRunningAppWindow(m_platform, app, window.id, window.title,
                                                                    metrics.customIconScales, inputs.cardTintEnabled,
                                                                    metrics.iconInsetPadding, metrics.dockIconSize));
                continue;
            }
        }
        cells.append(DockAppState::fromRunningApp(m_platform, app, metrics.customIconScales, inputs.cardTintEnabled,
                                                  metrics.iconInsetPadding, metrics.dockIconSize));
    }
    return cells;
}

// Read from the finished cells, not from the tracked apps, so a process counts only if something
// on the bar stands for it. Several window cells of one app add the same pid once.
QSet<pid_t> DockIconResolver::representedProcessIDs(const std::vector<DockIconModel>& pinnedCells,
                                                    const QList<DockAppState>& runningCells) {
    QSet<pid_t> pids;
    for (const DockAppState& state : runningCells)
        if (state.pid) pids.insert(*state.pid);
    for (const DockIconModel& cell : pinnedCells) {
        // A pinned app that is not running has no pid and adds nothing; a group adds the processes
        // of all its matched members.
        if (cell.kind == DockIconModel::Kind::app && cell.app.pid) pids.insert(*cell.app.pid);
        if (cell.kind == DockIconModel::Kind::appGroup) pids.unite(cell.runtime.memberPIDs);
    }
    return pids;
}

QList<OrphanedWindowState>
DockIconResolver::collectMinimizedWindowModels(const DockIconResolutionInputs& inputs,
                                               const DockIconResolutionSources& sources,
                                               const QSet<pid_t>& representedProcessIDs) const {
    QList<OrphanedWindowState> windows;
    if (!inputs.showAppLessMinimizedWindows) return windows;
    for (const paneforge::DockMinimizedWindow& window : sources.orphanedMinimizedWindows) {
        if (window.ownerPID == sources.ownProcessID) continue;
        // With surfaceAllMinimizedWindows on, a window shows even beside its owner's cell. Off, a
        // window of pid 412 is dropped as soon as an app or group cell stands for 412.
        if (!inputs.surfaceAllMinimizedWindows && representedProcessIDs.contains(window.ownerPID)) continue;
        OrphanedWindowState state;
        state.id = window.id;
        state.title = window.title;
        if (window.windowID) state.windowID = *window.windowID;
        if (window.preview && !window.preview->isNull()) {
            // Drawn at its pixel size.
            QImage image = *window.preview;
            // Set on a copy: QImage detaches when written, so the source's preview keeps its
            // ratio. An image 400 pixels wide with ratio 2 would otherwise be laid out 200 wide.
            image.setDevicePixelRatio(1);
            state.previewImage = std::move(image);
        }
        state.ownerApplication = paneforge::RunningApplicationResolver::application(m_platform, window.ownerPID);
        windows.append(std::move(state));
    }
    return windows;
}

std::optional<HandoffActivity>
DockIconResolver::currentHandoffActivity(const DockIconResolutionSources& sources) const {
    // Only the first offer is shown, however many there are.
    if (!sources.enableHandoff || sources.handoffItems.isEmpty()) return std::nullopt;
    return HandoffActivity::fromItem(m_platform, sources.handoffItems.first());
}

std::optional<WidgetStackConfig> DockIconResolver::dockEndTrash(const DockIconResolutionSources& sources) {
    // The manager may give no stack, and the bar then has no Trash at its end; the built-in one
    // stands in only when there is no manager.
    if (sources.profileManager) return sources.profileManager->widgetStack(dockEndTrashStackId);
    return WidgetStackConfig::defaultStack(dockEndTrashStackId);
}

// True when cells appear, vanish, move or change their slot size, so that others have to shift. A
// new title, tint or picture alone is not structural, though it still makes the cells unequal and
// gets committed.
bool DockIconResolver::isStructuralChange(const DockResolvedIcons& stored, const DockResolvedIcons& fresh) {
    // Cell by cell, up to the first difference: thousands of pinned cells make no id lists to compare.
    if (!stored.resolvedPinnedIcons.sharesCellsWith(fresh.resolvedPinnedIcons)) {
        // Sizes are compared first, which also keeps the index in range for both lists in the loop
        // below.
        if (stored.resolvedPinnedIcons.size() != fresh.resolvedPinnedIcons.size()) return true;
        for (std::size_t i = 0; i < fresh.resolvedPinnedIcons.size(); ++i)
            if (stored.resolvedPinnedIcons[i].id() != fresh.resolvedPinnedIcons[i].id()) return true;
    }
    if (runningIds(stored) != runningIds(fresh)) return true;
    if (orphanIds(stored) != orphanIds(fresh)) return true;
    // The optional makes an offer that appears or ends differ from one that stays, as well as one
    // offer from another.
    const auto handoffId = [](const DockResolvedIcons& icons) {
        return icons.resolvedHandoff ? std::optional<QString>(icons.resolvedHandoff->id) : std::nullopt;
    };
    if (handoffId(stored) != handoffId(fresh)) return true;
    if (pinnedStackSlotSizes(stored) != pinnedStackSlotSizes(fresh)) return true;
    const auto trashSize = [](const DockResolvedIcons& icons) {
        return icons.resolvedDockEndTrash ? std::optional(icons.resolvedDockEndTrash->slotSize) : std::nullopt;
    };
    return trashSize(stored) != trashSize(fresh);
}

// Returns the slots to retire, then the slots to keep. A slot is retired when it is registered and
// its stored cell is missing from `fresh`. It is kept when it was retired earlier, is still
// registered and names a fresh cell again.
std::pair<QStringList, QSet<QString>>
DockIconResolver::staleMagnificationSlots(const DockResolvedIcons& stored, const DockResolvedIcons& fresh,
                                          const MagnificationCoordinator& coordinator) {
    // Only the cells on screen hold slots: thousands of pinned cells make no sets of ids or slot names here.
    const auto registered = [&](const QString& slot) { return coordinator.hasSlotOwners(slot); };
    const auto namedWithoutPlace = [](const DockIconModel& cell) {
        return cell.kind == DockIconModel::Kind::widgetStack || cell.kind == DockIconModel::Kind::separator;
    };
    // A pinned cell's slot ends in its place (stacks and separators excepted): the cell a slot names, if any.
    const auto placeNamedBy = [&](const SharedPinnedCells& cells, const QString& slot) -> std::optional<std::size_t> {
        // The number after the last dash is only a hint. For "x-3" the cell at place 3 is taken
        // and its slot name rebuilt, and the slot counts only if both are the same. This rejects
        // running slots, separators whose id ends in a number, and slots naming a place the cell
        // has left.
        const qsizetype dash = slot.lastIndexOf(u'-');
        bool isIndex = false;
        const qsizetype at = dash < 0 ? -1 : QStringView(slot).sliced(dash + 1).toLongLong(&isIndex);
        if (!isIndex || at < 0 || std::size_t(at) >= cells.size()) return std::nullopt;
        const DockIconModel& cell = cells[std::size_t(at)];
        if (namedWithoutPlace(cell) || pinnedSlotIdentifier(cell, at) != slot) return std::nullopt;
        return std::size_t(at);
    };

    QStringList retired;
    const QStringList freshRunning = runningIds(fresh);
    const QSet<QString> freshRunningSet(freshRunning.cbegin(), freshRunning.cend());
    // Cells without a registered slot are passed over, as the coordinator has nothing to retire
    // for them.
    for (const DockAppState& state : stored.resolvedUnpinnedIcons)
        if (!freshRunningSet.contains(state.id))
            if (const QString slot = runningSlotIdentifier(state); registered(slot)) retired.append(slot);

    const SharedPinnedCells& before = stored.resolvedPinnedIcons;
    const SharedPinnedCells& after = fresh.resolvedPinnedIcons;
    // Lists that share their cells are the same list, so no pinned slot can have gone.
    if (!before.sharesCellsWith(after)) {
        std::vector<std::pair<std::size_t, QString>> held; // place and slot of each stored cell holding a slot
        for (const MagnificationCoordinator::IconSlot& active : coordinator.slots())
            if (const std::optional<std::size_t> at = placeNamedBy(before, active.id))
                held.emplace_back(*at, active.id);
        // Stacks and separators carry no place in their names, so they cannot be found from the
        // slot and are looked for in the stored cells instead.
        for (std::size_t index = 0; index < before.size(); ++index)
            if (namedWithoutPlace(before[index]))
                if (QString slot = pinnedSlotIdentifier(before[index], qsizetype(index)); registered(slot))
                    held.emplace_back(index, std::move(slot));
        // Ordered by place, then by name, so slots retire from the start of the bar to its end
        // whatever order the coordinator lists them in.
        std::sort(held.begin(), held.end());
        // A cell still at its place is passed over at once; the others are looked for in the fresh
        // list. From A, B, C to A, C, the slots held are A-0, B-1 and C-2. B and C are no longer
        // at their places, the walk finds C again, and only B-1 is retired.
        QSet<QString> gone; // their ids, less those fresh still has
        for (const auto& [at, slot] : held)
            if (const QString id = before[at].id(); at >= after.size() || after[at].id() != id) gone.insert(id);
        // Stops as soon as every candidate has been found, so a simple move rarely walks the whole
        // list.
        for (std::size_t index = 0; !gone.isEmpty() && index < after.size(); ++index)
            gone.remove(after[index].id());
        for (const auto& [at, slot] : held)
            if (gone.contains(before[at].id())) retired.append(slot);
    }

    const QStringList freshOrphans = orphanIds(fresh);
    const QSet<QString> freshOrphanSet(freshOrphans.cbegin(), freshOrphans.cend());
    for (const OrphanedWindowState& window : stored.resolvedOrphanWindows)
        if (!freshOrphanSet.contains(window.id))
            if (const QString slot = orphanWindowSlotIdentifier(window); registered(slot)) retired.append(slot);

    // The Handoff slot has one fixed name, so replacing one offer by another keeps it; it retires
    // only when no offer is left.
    if (stored.resolvedHandoff && !fresh.resolvedHandoff && registered(handoffSlotIdentifier()))
        retired.append(handoffSlotIdentifier());

    // A retired slot comes back only while its cell still holds a registration.
    QSet<QString> revivable;
    for (const QString& slot : coordinator.retiredSlotTombstones())
        if (registered(slot)) revivable.insert(slot);
    QSet<QString> kept;
    // Usually nothing was retired and is still registered, and the walks over the fresh cells are
    // saved.
    if (revivable.isEmpty()) return {retired, kept};
    const auto keep = [&](const QString& slot) {
        if (revivable.contains(slot)) kept.insert(slot);
    };
    for (const DockAppState& state : fresh.resolvedUnpinnedIcons)
        keep(runningSlotIdentifier(state));
    // Goes from slot to cell, so the cost follows the few revivable slots and not the pinned
    // cells. A slot counts only if it names the cell now at that place.
    for (const QString& slot : std::as_const(revivable))
        if (placeNamedBy(after, slot)) kept.insert(slot);
    for (std::size_t index = 0; index < after.size(); ++index)
        if (namedWithoutPlace(after[index])) keep(pinnedSlotIdentifier(after[index], qsizetype(index)));
    for (const OrphanedWindowState& window : fresh.resolvedOrphanWindows)
        keep(orphanWindowSlotIdentifier(window));
    if (fresh.resolvedHandoff) keep(handoffSlotIdentifier());
    return {retired, kept};
}

// The place is part of most names, so a cell that moves from 3 to 4 changes from "x-3" to "x-4",
// while stacks and separators keep theirs. staleMagnificationSlots reads the place back from the
// text after the last dash, so that format must change in both.
QString DockIconResolver::pinnedSlotIdentifier(const DockIconModel& cell, qsizetype pinnedIndex) {
    switch (cell.kind) {
    case DockIconModel::Kind::widgetStack:
        return QStringLiteral("widgetStack-") + cell.widgetStack.id;
    case DockIconModel::Kind::separator:
        return QStringLiteral("pinned-sep-") + cell.rawId;
    default:
        return cell.id() + QLatin1Char('-') + QString::number(pinnedIndex);
    }
}

// The id stands on both sides of the dash, "a" giving "a-a", so a running app's slot does not
// depend on its place and survives a new sort order.
QString DockIconResolver::runningSlotIdentifier(const DockAppState& state) {
    return state.id + QLatin1Char('-') + state.id;
}

// Oldest window first, ties broken by id, so the cells do not change places when the source lists
// the same windows in another order. Windows c, b and a created at 5, 3 and 3 come out as a, b, c.
// The list is taken by value, so the caller's own is not reordered.
QList<paneforge::CapturedWindow> DockIconResolver::windowsInCellOrder(QList<paneforge::CapturedWindow> windows) {
    std::stable_sort(windows.begin(), windows.end(),
                     [](const paneforge::CapturedWindow& a, const paneforge::CapturedWindow& b) {
                         if (a.creationTime != b.creationTime) return a.creationTime < b.creationTime;
                         return a.id < b.id;
                     });
    return windows;
}

} // namespace quayline
