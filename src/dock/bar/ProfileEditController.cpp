/*
 * Turns drags over the dock bar into a previewed position and then into a profile change.
 * setContext() brings the cells and settings, and the capture methods store frames in the registry
 * while nothing is dragged. Scans add the drag's translation to those resting frames and choose an
 * edge zone, an app group or a slot. The choice is kept in the drop state, the edge zone and the
 * coordinator, and updateOverlayNodes() draws the indicator and the dragged icon from it. Commits
 * edit the profile through the manager; a plain reorder of pinned cells is left to the
 * coordinator's completion callback.
 */
#include "dock/bar/ProfileEditController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/ProfileEditDragImage.h"
#include "dock/bar/ProfileEditFrameKeys.h"
#include "dock/cells/DockItemCell.h"
#include "model/DockProfileManager.h"
#include "model/PinnedItemRepresentation.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/Platform.h"

#include <QMetaObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

using Kind = DockIconModel::Kind;

QString describe(QSizeF size) {
    return QStringLiteral("(%1, %2)").arg(size.width()).arg(size.height());
}

QString describe(QPointF point) {
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

QString describe(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString describe(const std::optional<QRectF>& rect) {
    return rect ? describe(*rect) : QStringLiteral("nil");
}

QString describe(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A frame of one point or less in either direction counts as not laid out, so it cannot pull a
// drop position towards it.
bool isVisible(const QRectF& rect) {
    return rect.width() > 1 && rect.height() > 1;
}

} // namespace

ProfileEditController::ProfileEditController(platform::Platform& platform,
                                             DockKeyboardNavCoordinator& pinnedReorderCoordinator,
                                             DockFrameRegistry* registry, DockProfileManager* profileManager,
                                             QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_coordinator(pinnedReorderCoordinator)
    , m_registry(registry)
    , m_profileManager(profileManager) {
    connect(&m_coordinator, &DockKeyboardNavCoordinator::draggingIDChanged, this,
            &ProfileEditController::overlaysChanged);
    // The drag image follows the translation. Changes while no cell is dragged have nothing to
    // redraw and are dropped.
    connect(&m_coordinator, &DockKeyboardNavCoordinator::dragTranslationChanged, this, [this] {
        if (m_coordinator.draggingID()) Q_EMIT overlaysChanged();
    });
}

ProfileEditController::~ProfileEditController() {
    // The scheduled tick captures this controller, so it must not fire after the destructor.
    if (m_frameTick) m_platform.scheduler().cancel(m_frameTick);
    m_coordinator.setPendingRegistration(nullptr); // it reads this controller
}

// Runs a change and announces afterwards what really differs, so a change that touches both the
// target flag and the preview is seen by listeners in its final state. Code that writes
// m_dropState or m_isDropTargeted, directly or through a delegate's pointers, has to go through
// here, or the overlays keep showing the old state.
template <typename Change> void ProfileEditController::changingDropState(Change&& change) {
    const ProfileEditDropState before = m_dropState;
    const bool targetedBefore = m_isDropTargeted;
    change();
    if (m_isDropTargeted != targetedBefore) Q_EMIT dropTargetedChanged(m_isDropTargeted);
    if (!(m_dropState == before)) Q_EMIT overlaysChanged();
}

// Geometry along and across the bar

bool ProfileEditController::isHorizontalBar() const {
    return isHorizontal(m_context.position);
}

double ProfileEditController::along(QSizeF size) const {
    return isHorizontalBar() ? size.width() : size.height();
}

double ProfileEditController::along(QPointF point) const {
    return isHorizontalBar() ? point.x() : point.y();
}

double ProfileEditController::start(const QRectF& rect) const {
    return isHorizontalBar() ? rect.left() : rect.top();
}

// For QRectF, right() and bottom() are the true edges, left plus width and top plus height,
// without the one-unit offset of the integer QRect.
double ProfileEditController::end(const QRectF& rect) const {
    return isHorizontalBar() ? rect.right() : rect.bottom();
}

double ProfileEditController::centre(const QRectF& rect) const {
    return along(rect.center());
}

// Builds a rectangle from bar-relative measures. Along 100 to 164, centred at 30 across with
// length 40, gives (100, 10, 64, 40) on a horizontal bar and (10, 100, 40, 64) on a vertical one.
QRectF ProfileEditController::zoneRect(double alongStart, double alongEnd, double acrossCentre,
                                       double acrossLength) const {
    const double acrossStart = acrossCentre - acrossLength / 2;
    if (isHorizontalBar()) return {alongStart, acrossStart, alongEnd - alongStart, acrossLength};
    return {acrossStart, alongStart, acrossLength, alongEnd - alongStart};
}

std::optional<QRectF> ProfileEditController::registeredFrame(const QString& key) const {
    if (!m_registry) return std::nullopt;
    return m_registry->frame(key);
}

// Cells and running apps are looked up through this, so collapsed ones are ignored. Sections and
// the drop area use registeredFrame() instead, because an empty section still marks an edge.
std::optional<QRectF> ProfileEditController::visibleFrame(const QString& key) const {
    const std::optional<QRectF> frame = registeredFrame(key);
    if (!frame || !isVisible(*frame)) return std::nullopt;
    return frame;
}

// Cells

bool ProfileEditController::isZoneCell(int index) const {
    // Zone cells are markers in the pinned list, not items, and have no item frame of their own.
    // The index is not checked here: callers test the range first.
    const Kind kind = m_context.pinned[std::size_t(index)].kind;
    return kind == Kind::zoneBoundary || kind == Kind::runningAppsAnchor || kind == Kind::handoffAnchor;
}

// True when the cell is one window of the pinned app with this configuration id. Several such
// cells can stand for a single stored item. Indexes outside the list give false, which ends the
// walks in normalizeProfileEditSlot().
bool ProfileEditController::isWindowCellOf(int index, const QString& configurationID) const {
    if (index < 0 || index >= int(m_context.pinned.size())) return false;
    const DockIconModel& cell = m_context.pinned[std::size_t(index)];
    return cell.kind == Kind::app && cell.app.windowID && cell.app.pinnedItem &&
           cell.app.pinnedItem->id() == configurationID;
}

// The stored item a cell stands for. An app cell without a pinned item, and the kinds not listed,
// give nullopt, which the scans treat as a cell that cannot be previewed or dropped.
std::optional<DockItem> ProfileEditController::draggedItem(const DockIconModel& cell) {
    switch (cell.kind) {
    case Kind::app:
        return cell.app.pinnedItem;
    case Kind::folder:
    case Kind::file:
    case Kind::url:
    case Kind::appGroup:
        return cell.item;
    case Kind::widgetStack:
        return DockItem::widgetStackReference(cell.widgetStack.id);
    default:
        return std::nullopt;
    }
}

bool ProfileEditController::zonesApply() const {
    return m_context.settings.dockStyle == DockStyle::taskbar || m_context.settings.forceIdealIconSize;
}

std::optional<int> ProfileEditController::firstBoundary(DockZoneEdge edge) const {
    for (std::size_t i = 0; i < m_context.pinned.size(); ++i)
        if (m_context.pinned[i].kind == Kind::zoneBoundary && m_context.pinned[i].edge == edge) return int(i);
    return std::nullopt;
}

// The zones as the bar's sections split them: before the first leading boundary, after the first trailing one.
bool ProfileEditController::leadingZoneIsEmpty() const {
    const std::optional<int> leading = firstBoundary(DockZoneEdge::leading);
    // Without a leading boundary no cell can lie before it, so the zone counts as empty and can
    // take a drop.
    if (!leading) return true;
    for (int i = 0; i < *leading; ++i)
        if (m_context.pinned[std::size_t(i)].kind != Kind::zoneBoundary) return false;
    return true;
}

bool ProfileEditController::trailingZoneIsEmpty() const {
    const std::optional<int> trailing = firstBoundary(DockZoneEdge::trailing);
    if (!trailing) return true;
    const std::optional<int> leading = firstBoundary(DockZoneEdge::leading);
    // Further boundaries after the first trailing one are not content. A cell that also lies
    // before the leading boundary belongs to the leading zone, so it does not fill this one.
    for (int i = *trailing + 1; i < int(m_context.pinned.size()); ++i) {
        if (m_context.pinned[std::size_t(i)].kind == Kind::zoneBoundary) continue;
        if (leading && i < *leading) continue; // the leading test comes first
        return false;
    }
    return true;
}

// Context, frames and the reorder registration

void ProfileEditController::setContext(Context context) {
    // Has to be compared before the move, which replaces the old cells. Frames are pruned only
    // when the cells differ; a change of settings alone keeps them.
    const bool cellsChanged = !context.pinned.sharesCellsWith(m_context.pinned);
    m_context = std::move(context);
    // The coordinator reads the cells when a drag first needs them: a build of thousands of cells registers
    // nothing.
    m_coordinator.setPendingRegistration([this] { syncPinnedReorderCoordinator(); });
    if (cellsChanged) pruneProfileEditItemFrames();
    Q_EMIT overlaysChanged();
}

// Gives the coordinator the cell ids in bar order and a completion callback. The callback works on
// a snapshot of ids, stored items and profile taken here, because the destination index counts the
// cells registered at this moment and would point elsewhere in a later context.
void ProfileEditController::syncPinnedReorderCoordinator() {
    ReorderSnapshot snapshot;
    for (const DockIconModel& cell : m_context.pinned) {
        const QString id = cell.id();
        snapshot.cellIDs << id;
        // When two cells share an id, the first one decides its configuration id.
        if (!snapshot.configurationIDs.contains(id)) snapshot.configurationIDs.insert(id, cell.configurationItemID());
    }
    snapshot.storedItems = m_context.storedItems;
    snapshot.profileId = m_context.profileId;
    m_coordinator.setRegisteredIDs(snapshot.cellIDs);
    const QPointer<DockProfileManager> manager = m_profileManager;
    m_coordinator.setOnDragComplete([manager, snapshot](const QString& draggedID, int destinationIndex) {
        // Does nothing when the manager has gone, the dragged id was not registered, or its item
        // is not among the stored ones.
        if (!manager) return;
        const auto configurationID = snapshot.configurationIDs.constFind(draggedID);
        if (configurationID == snapshot.configurationIDs.constEnd()) return;
        const auto storedIndex = [&](const QString& id) -> std::optional<int> {
            for (std::size_t i = 0; i < snapshot.storedItems.size(); ++i)
                if (snapshot.storedItems[i].id() == id) return int(i);
            return std::nullopt;
        };
        const std::optional<int> from = storedIndex(*configurationID);
        if (!from) return;
        const int count = int(snapshot.storedItems.size());
        // Bar positions and stored positions differ, since several window cells may share one item
        // and markers take up places. The destination cell is therefore translated through its
        // configuration id. A destination past the last cell, or a cell with no stored item, means
        // the end of the stored list.
        int to = count;
        if (destinationIndex >= 0 && destinationIndex < snapshot.cellIDs.size()) {
            const auto target = snapshot.configurationIDs.constFind(snapshot.cellIDs.at(destinationIndex));
            if (target != snapshot.configurationIDs.constEnd()) to = storedIndex(*target).value_or(count);
        }
        manager->moveItem(snapshot.profileId, *from, to);
    });
}

void ProfileEditController::commitPinnedReorder(const QString& draggedID, int destinationIndex) {
    if (const auto& complete = m_coordinator.onDragComplete()) complete(draggedID, destinationIndex);
}

void ProfileEditController::pruneProfileEditItemFrames() {
    if (!m_registry) return;
    // Only the frames registered are looked at (the built cells'), not every pinned cell.
    const QString prefix = ProfileEditFrameKeys::pinnedItemPrefix();
    // The keys to keep are collected first and removal follows in one call, so the registry's map
    // is not changed while it is being walked. A key stays when its tail is a number in range, the
    // cell there is not a zone marker, and the key is spelled just as pinnedItem() spells it.
    QSet<QString> keep;
    for (auto it = m_registry->frames().cbegin(); it != m_registry->frames().cend(); ++it) {
        const QString& key = it.key();
        if (!key.startsWith(prefix)) continue;
        bool isIndex = false;
        const int index = QStringView(key).sliced(prefix.size()).toInt(&isIndex);
        if (isIndex && index >= 0 && index < int(m_context.pinned.size()) && !isZoneCell(index) &&
            key == ProfileEditFrameKeys::pinnedItem(index))
            keep.insert(key);
    }
    m_registry->removeFrames(prefix, keep);
}

// Guards the capture methods. Drag positions are computed as resting frame plus translation, so a
// frame captured during a drag or a preview would shift the point that the translation is measured
// from.
bool ProfileEditController::isProfileEditIdle() const {
    return !m_coordinator.draggingID() && !m_dropState.isPreview();
}

// Absent sections keep their last registered frame. Pinned indexes are checked against the present
// context, since the frames may have been measured for a longer list, and zone markers are left
// out.
void ProfileEditController::captureFrames(const CapturedFrames& frames) {
    if (!m_registry || !isProfileEditIdle()) return;
    if (frames.leadingSection) m_registry->setFrame(ProfileEditFrameKeys::leadingSection(), *frames.leadingSection);
    if (frames.pinnedDropArea) m_registry->setFrame(ProfileEditFrameKeys::pinnedDropArea(), *frames.pinnedDropArea);
    if (frames.trailingSection) m_registry->setFrame(ProfileEditFrameKeys::trailingSection(), *frames.trailingSection);
    for (const auto& [index, frame] : frames.pinnedItems) {
        if (index < 0 || index >= int(m_context.pinned.size()) || isZoneCell(index)) continue;
        m_registry->setFrame(ProfileEditFrameKeys::pinnedItem(index), frame);
    }
    for (const auto& [index, frame] : frames.runningApps)
        if (index >= 0) m_registry->setFrame(ProfileEditFrameKeys::runningApp(index), frame);
}

void ProfileEditController::captureFrame(const QString& key, const QRectF& windowFrame) {
    if (!m_registry || !isProfileEditIdle()) return;
    m_registry->setFrame(key, windowFrame);
}

// Walks the whole subtree and registers the cells that carry a capture key. A hidden node is
// skipped together with its children. Without `toWindow` the frames stay in the root's
// coordinates.
void ProfileEditController::captureCellFrames(const DockNode& root,
                                              const std::function<QRectF(const QRectF&)>& toWindow) {
    if (!m_registry || !isProfileEditIdle()) return;
    for (const auto& child : root.children()) {
        if (child->isHidden()) continue;
        if (const auto* cell = dynamic_cast<const DockItemCell*>(child.get()); cell && cell->profileEditCaptureKey()) {
            // The cell's slot as laid out: its frame through the parents' transforms, not its own.
            const QRectF slot = child->parent()->toRootTransform().mapRect(child->frame());
            m_registry->setFrame(*cell->profileEditCaptureKey(), toWindow ? toWindow(slot) : slot);
        }
        captureCellFrames(*child, toWindow);
    }
}

// Frame lookups

std::optional<QRectF> ProfileEditController::profileEditPinnedItemFrame(int index) const {
    if (index < 0 || index >= int(m_context.pinned.size()) || isZoneCell(index)) return std::nullopt;
    return visibleFrame(ProfileEditFrameKeys::pinnedItem(index));
}

// The stretch from the first visible running app to the last, or nullopt when none is visible. Hit
// tests and the indicator treat it as one block standing at the running-apps anchor.
std::optional<ProfileEditController::Span> ProfileEditController::profileEditRunningAppsExtent() const {
    std::optional<Span> extent;
    for (int j = 0; j < int(m_context.unpinned.size()); ++j) {
        const std::optional<QRectF> frame = visibleFrame(ProfileEditFrameKeys::runningApp(j));
        if (!frame) continue;
        if (!extent) extent = Span{start(*frame), end(*frame)};
        extent->start = std::min(extent->start, start(*frame));
        extent->end = std::max(extent->end, end(*frame));
    }
    return extent;
}

// Keeps a slot from splitting the windows of one pinned app. If cells 2 to 5 are windows of one
// app, the run spans slots 2 to 6: slot 3 moves to 2, slot 5 moves to 6, and slot 4, equally far
// from both, goes to 2. Slots at either end of the list and slots between different items stay as
// they are.
int ProfileEditController::normalizeProfileEditSlot(int slot) const {
    const int count = int(m_context.pinned.size());
    if (slot <= 0 || slot >= count) return slot;
    const DockIconModel& cell = m_context.pinned[std::size_t(slot)];
    if (cell.kind != Kind::app || !cell.app.windowID || !cell.app.pinnedItem) return slot;
    const QString x = cell.app.pinnedItem->id();
    if (!isWindowCellOf(slot - 1, x)) return slot;
    int s = slot - 1;
    while (s > 0 && isWindowCellOf(s - 1, x))
        --s;
    int e = slot + 1;
    while (e < count && isWindowCellOf(e, x))
        ++e;
    return e - slot < slot - s ? e : s;
}

// Converts a bar slot into a position in the stored list. With stored A, B, C and two window cells
// for A, slot 2 is B and gives 1. A slot past the cells, or a cell whose item is not stored, gives
// the end.
int ProfileEditController::profileEditConfigInsertionIndex(int slot) const {
    const auto& stored = m_context.storedItems;
    if (slot < 0 || slot >= int(m_context.pinned.size())) return int(stored.size());
    const QString id = m_context.pinned[std::size_t(slot)].configurationItemID();
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i].id() == id) return int(i);
    return int(stored.size());
}

// Bundles the measures and frame lookups that slot finding needs. The numbers are copied now, but
// itemFrame reads the context and the registry when it is called and captures this controller, so
// a resolver must not outlive it.
ProfileEditFrameResolver ProfileEditController::profileEditFrameResolver() const {
    const bool taskbar = m_context.settings.dockStyle == DockStyle::taskbar;
    ProfileEditFrameResolver resolver;
    resolver.dockPosition = m_context.position;
    resolver.iconSize = m_context.iconSize;
    resolver.spacing = m_context.settings.iconSpacing;
    resolver.itemCount = int(m_context.pinned.size());
    resolver.includesDropAreaWhitespace = taskbar;
    resolver.leadingDropOutset = taskbar ? m_context.settings.widgetGap : 0;
    const QPointer<DockFrameRegistry> registry = m_registry;
    resolver.dropAreaFrame = [registry]() -> std::optional<QRectF> {
        if (!registry) return std::nullopt;
        return registry->frame(ProfileEditFrameKeys::pinnedDropArea());
    };
    resolver.itemFrame = [this, registry](int index) -> std::optional<QRectF> {
        if (!registry || index < 0 || index >= int(m_context.pinned.size()) || isZoneCell(index)) return std::nullopt;
        return registry->frame(ProfileEditFrameKeys::pinnedItem(index));
    };
    return resolver;
}

// The pinned drop scan and commit

std::optional<ProfileEditController::Span> ProfileEditController::profileEditContentExtent() const {
    const std::optional<QRectF> area = registeredFrame(ProfileEditFrameKeys::pinnedDropArea());
    if (!area) return std::nullopt;
    const double ds = start(*area), de = end(*area);
    std::optional<Span> extent;
    const auto include = [&](double s, double e) {
        // A span that sticks out of the drop area is left out as a whole, not clipped. The running
        // apps enter as one span, so a single app beyond the edge excludes them all.
        if (s < ds || e > de) return;
        if (!extent) extent = Span{s, e};
        extent->start = std::min(extent->start, s);
        extent->end = std::max(extent->end, e);
    };
    for (int i = 0; i < int(m_context.pinned.size()); ++i)
        if (const std::optional<QRectF> frame = profileEditPinnedItemFrame(i)) include(start(*frame), end(*frame));
    if (const std::optional<Span> running = profileEditRunningAppsExtent()) include(running->start, running->end);
    return extent;
}

// Finds out whether the dragged cell's centre has come nearer to an end of the drop area than to
// the content. With an area from 0 to 1000 and content from 300 to 700, the limits are 150 and
// 850. A position beyond a limit counts only if that zone is still empty; without content the
// area's own edges are the limits.
std::optional<DockZonePlacement> ProfileEditController::profileEditEdgeReleaseZone(int sourceIndex,
                                                                                   QSizeF translation) const {
    if (!zonesApply()) return std::nullopt;
    const std::optional<QRectF> source = profileEditPinnedItemFrame(sourceIndex);
    const std::optional<QRectF> area = registeredFrame(ProfileEditFrameKeys::pinnedDropArea());
    if (!source || !area) return std::nullopt;
    const double x = centre(*source) + along(translation);
    const double ds = start(*area), de = end(*area);
    double lower = ds, upper = de;
    if (const std::optional<Span> content = profileEditContentExtent()) {
        lower = (ds + content->start) / 2;
        upper = (de + content->end) / 2;
    }
    if (x < lower) return leadingZoneIsEmpty() ? std::optional(DockZonePlacement::leading) : std::nullopt;
    if (x > upper) return trailingZoneIsEmpty() ? std::optional(DockZonePlacement::trailing) : std::nullopt;
    return std::nullopt;
}

// Tests the dragged app's centre against each visible group in bar order and returns the first one
// hit. Up to three zones are tried per group: its centre, a bridge from the source for direct
// neighbours, and a release zone for the pending group. The examples below use icon size 48,
// spacing 4, a source centred at 100 and a group centred at 152.
std::optional<DockItem> ProfileEditController::profileEditGroupDropTarget(int sourceIndex, QSizeF translation) const {
    const int count = int(m_context.pinned.size());
    if (sourceIndex < 0 || sourceIndex >= count || m_context.pinned[std::size_t(sourceIndex)].kind != Kind::app)
        return std::nullopt;
    const std::optional<QRectF> source = profileEditPinnedItemFrame(sourceIndex);
    if (!source) return std::nullopt;
    const QPointF p = source->center() + QPointF(translation.width(), translation.height());
    const double srcMid = centre(*source);
    const double e = m_context.iconSize;
    const double spacing = m_context.settings.iconSpacing;
    // The larger of the two wins: 21.6 in the example, where 1.5 times the spacing is just 6. With
    // spacing 20 it would be 30.
    const double t = std::max(1.5 * spacing, 0.45 * e);
    const double d = along(translation);
    const bool logs = !isHorizontalBar();
    const std::optional<QString>& pendingID = m_coordinator.pendingGroupDropTargetID();
    if (logs)
        DebugLogger::log(
            QStringLiteral("[ProfileEditGroupDrop] scan"),
            QStringLiteral("sourceIndex=%1 translation=%2 dragPoint=%3 sourceFrame=%4 pending=%5")
                .arg(sourceIndex)
                .arg(describe(translation), describe(p), describe(*source), pendingID.value_or(QStringLiteral("nil"))));

    for (int index = 0; index < count; ++index) {
        const DockIconModel& cell = m_context.pinned[std::size_t(index)];
        if (index == sourceIndex || cell.kind != Kind::appGroup) continue;
        const std::optional<QRectF> group = profileEditPinnedItemFrame(index);
        if (!group) continue;
        const QString groupID = cell.item.id();
        const bool pending = pendingID == groupID;
        const double grpMid = centre(*group);
        const double acrossCentre = isHorizontalBar() ? group->center().y() : group->center().x();
        const double distance = std::abs(grpMid - srcMid);

        QRectF centreZone;
        // The pending group is easier to stay on than to enter, which stops the target from
        // flickering at its border. A new group must be hit within 140 to 164 along the bar; once
        // pending, its whole frame counts, grown by 21.6 at both ends and by 10.56 across.
        if (pending) {
            centreZone = isHorizontalBar() ? group->adjusted(-t, -0.22 * e, t, 0.22 * e)
                                           : group->adjusted(-0.22 * e, -t, 0.22 * e, t);
        } else {
            centreZone = zoneRect(grpMid - 0.25 * e, grpMid + 0.25 * e, acrossCentre, 0.9 * e);
        }
        const bool centreHit = centreZone.contains(p);

        std::optional<QRectF> adjacentZone;
        // A group next to the source in the list can be entered from the source's side. The drag
        // must go more than 12 points towards it; then reach is 112 and the zone runs from 100 to
        // 164, which closes the gap before the centre zone. The distance test leaves out frames
        // that practically coincide, where no direction can be told.
        if ((index == sourceIndex - 1 || index == sourceIndex + 1) && distance > 1) {
            const double s = grpMid > srcMid ? 1 : -1;
            if (s * d > 0.25 * e) {
                const double reach = srcMid + s * 0.25 * e;
                adjacentZone = zoneRect(std::min(grpMid, reach) - 0.25 * e, std::max(grpMid, reach) + 0.25 * e,
                                        acrossCentre, 0.9 * e);
            }
        }
        const bool adjacentHit = adjacentZone && adjacentZone->contains(p);

        std::optional<QRectF> releaseZone;
        // Lets a pending group keep the drop when the pointer drifts back a little before the
        // release. It applies to groups at most 91 points from the source, and here covers 68.8 to
        // 183.2 along the bar.
        if (pending && distance <= 1.75 * (e + spacing))
            releaseZone = zoneRect(std::min(grpMid, srcMid) - 0.65 * e, std::max(grpMid, srcMid) + 0.65 * e,
                                   acrossCentre, 0.9 * e);
        const double pointAlong = along(p);
        // Only the position along the bar is compared, so drifting across it does not lose the
        // group. The last term ends the hold once the drag has gone 21.6 points or more away from
        // the group, counted from where it started.
        const bool releaseHit = releaseZone && pointAlong >= start(*releaseZone) && pointAlong <= end(*releaseZone) &&
                                distance > 1 && (grpMid > srcMid ? d : -d) > -0.45 * e;

        if (logs)
            DebugLogger::log(QStringLiteral("[ProfileEditGroupDrop] target"),
                             QStringLiteral("targetIndex=%1 targetID=%2 pending=%3 frame=%4 centerZone=%5 "
                                            "centerHit=%6 adjacentZone=%7 adjacentHit=%8 pendingReleaseZone=%9 ")
                                     .arg(index)
                                     .arg(groupID, describe(pending), describe(*group), describe(centreZone),
                                          describe(centreHit), describe(adjacentZone), describe(adjacentHit),
                                          describe(releaseZone)) +
                                 QStringLiteral("pendingReleaseHit=") + describe(releaseHit));
        if (centreHit || adjacentHit || releaseHit) return cell.item;
    }
    return std::nullopt;
}

// Gives the slot after the last cell whose reference point lies before the dragged centre. With
// cell centres at 30, 80 and 130, dragging the first to 100 passes the cell at index 1 and gives
// slot 2. The source itself is skipped, and without a frame for it the slot is sourceIndex, which
// scanPinnedDrop() sees as no move.
int ProfileEditController::profileEditReorderSlot(int sourceIndex, QSizeF translation) const {
    const std::optional<QRectF> source = profileEditPinnedItemFrame(sourceIndex);
    if (!source) return sourceIndex;
    const double x = centre(*source) + along(translation);
    const std::optional<Span> running = profileEditRunningAppsExtent();
    int last = -1;
    for (int i = 0; i < int(m_context.pinned.size()); ++i) {
        if (i == sourceIndex) continue;
        const DockIconModel& cell = m_context.pinned[std::size_t(i)];
        std::optional<double> reference;
        if (cell.kind == Kind::runningAppsAnchor) {
            // Markers borrow a reference from what they stand for: the middle of the running apps,
            // or the inner edge of a section. A marker whose block has no frame gets none and
            // cannot be passed, as is the case for the handoff anchor.
            if (running) reference = (running->start + running->end) / 2;
        } else if (cell.kind == Kind::zoneBoundary) {
            const bool leading = cell.edge == DockZoneEdge::leading;
            const std::optional<QRectF> section = registeredFrame(leading ? ProfileEditFrameKeys::leadingSection()
                                                                          : ProfileEditFrameKeys::trailingSection());
            if (section) reference = leading ? end(*section) : start(*section);
        } else if (cell.kind != Kind::handoffAnchor) {
            if (const std::optional<QRectF> frame = profileEditPinnedItemFrame(i)) reference = centre(*frame);
        }
        if (reference && *reference < x) last = i;
    }
    return normalizeProfileEditSlot(last + 1);
}

// A slot directly before or after the source's own item changes nothing. Configuration ids are
// compared instead of indexes, so this also holds beside another window cell of the same item.
bool ProfileEditController::isNoOpProfileEditSlot(int slot, int sourceIndex) const {
    const int count = int(m_context.pinned.size());
    if (sourceIndex < 0 || sourceIndex >= count) return false;
    const QString source = m_context.pinned[std::size_t(sourceIndex)].configurationItemID();
    if (slot >= 0 && slot < count && m_context.pinned[std::size_t(slot)].configurationItemID() == source) return true;
    return slot > 0 && slot - 1 < count && m_context.pinned[std::size_t(slot - 1)].configurationItemID() == source;
}

// Updates the preview for a moving pinned cell, trying an edge zone first, then a group, then a
// reorder. commitPinnedDrop() tests the zone and the group in the same order, so that the release
// does what was shown. Each branch resets what the other two leave behind; otherwise an old
// proposal or group could still take effect on release.
void ProfileEditController::scanPinnedDrop(int sourceIndex, QSizeF translation) {
    const int count = int(m_context.pinned.size());
    const bool inside = sourceIndex >= 0 && sourceIndex < count;
    const std::optional<DockItem> item =
        inside ? draggedItem(m_context.pinned[std::size_t(sourceIndex)]) : std::nullopt;

    if (const std::optional<DockZonePlacement> zone = profileEditEdgeReleaseZone(sourceIndex, translation);
        zone && item) {
        const int slot = *zone == DockZonePlacement::leading ? 0 : count;
        setEdgeDropZone(zone);
        m_coordinator.setDragTranslation(translation);
        m_coordinator.setPendingGroupDropTargetID(std::nullopt);
        m_coordinator.clearProposedDropIndex();
        changingDropState([&] { m_dropState.setPreview(slot, {*item}, true); });
        return;
    }
    setEdgeDropZone(std::nullopt);

    if (const std::optional<DockItem> target = profileEditGroupDropTarget(sourceIndex, translation)) {
        m_coordinator.setDragTranslation(translation);
        const QString targetID = target->id();
        // The tap is given when the target changes, not on every movement over the same group.
        if (m_coordinator.pendingGroupDropTargetID() != targetID) {
            m_coordinator.setPendingGroupDropTargetID(targetID);
            HapticFeedback::performAlignmentMedium();
        }
        m_coordinator.clearProposedDropIndex();
        changingDropState([&] { m_dropState.clearPreview(); });
        return;
    }

    m_coordinator.setPendingGroupDropTargetID(std::nullopt);
    const int slot = profileEditReorderSlot(sourceIndex, translation);
    // Only a slot that really moves the item is proposed. Otherwise the translation is still
    // passed on, so the icon follows the pointer, but the proposal and the preview are cleared.
    if (inside && !isNoOpProfileEditSlot(slot, sourceIndex) && item) {
        m_coordinator.updateExternalDrop(slot, false, translation);
        changingDropState([&] { m_dropState.setPreview(slot, {*item}, true); });
        return;
    }
    m_coordinator.setDragTranslation(translation);
    m_coordinator.clearProposedDropIndex();
    changingDropState([&] { m_dropState.clearPreview(); });
}

// Carries out an edge or group drop and returns whether it took the release. False leaves the
// coordinator's proposal untouched, so its completion can still do the reorder. The targets are
// worked out again from the final translation, not taken from the last scan.
bool ProfileEditController::commitPinnedDrop(int sourceIndex, QSizeF translation) {
    const int count = int(m_context.pinned.size());
    const QString profileId = m_context.profileId;
    if (const std::optional<DockZonePlacement> zone = profileEditEdgeReleaseZone(sourceIndex, translation)) {
        // The drop is taken here; no reorder may follow from a proposal a scan left.
        m_coordinator.clearProposedDropIndex();
        // A zone is found only for an index with a registered cell frame, so sourceIndex is within
        // the list here.
        if (m_profileManager)
            m_profileManager->moveItemToZone(profileId, *zone,
                                             m_context.pinned[std::size_t(sourceIndex)].configurationItemID());
        HapticFeedback::performLevelChange();
        return true;
    }
    const bool inside = sourceIndex >= 0 && sourceIndex < count;
    const std::optional<DockItem> item =
        inside ? draggedItem(m_context.pinned[std::size_t(sourceIndex)]) : std::nullopt;
    const std::optional<QString> appKey = item ? item->appKey() : std::nullopt;
    // Only items with an app key can go into a group; for others the release may still be a
    // reorder.
    if (!item || !appKey) {
        DebugLogger::log(QStringLiteral("[ProfileEditGroupDrop] commit skipped"),
                         QStringLiteral("reason=invalid-source sourceIndex=%1").arg(sourceIndex));
        return false;
    }
    // The pending group id is still set at this point and widens the zones just as it did in the
    // last scan. Clearing it earlier could lose a group that was shown as the target.
    const std::optional<DockItem> target = profileEditGroupDropTarget(sourceIndex, translation);
    if (!target) {
        DebugLogger::log(QStringLiteral("[ProfileEditGroupDrop] commit skipped"),
                         QStringLiteral("reason=no-target sourceIndex=%1 appKey=%2 translation=%3 pending=%4")
                             .arg(sourceIndex)
                             .arg(*appKey, describe(translation),
                                  m_coordinator.pendingGroupDropTargetID().value_or(QStringLiteral("nil"))));
        return false;
    }
    m_coordinator.clearProposedDropIndex();
    if (m_profileManager) m_profileManager->moveAppIntoGroup(profileId, *appKey, *target);
    DebugLogger::log(
        QStringLiteral("[ProfileEditGroupDrop] commit"),
        QStringLiteral("sourceIndex=%1 appKey=%2 targetGroup=%3").arg(sourceIndex).arg(*appKey, target->id()));
    HapticFeedback::performLevelChange();
    return true;
}

void ProfileEditController::pinnedDragEnded(int sourceIndex, QSizeF translation) {
    // The commit comes before the reset. Its result is not needed here, because an untaken drop
    // stays with the coordinator as a proposal.
    commitPinnedDrop(sourceIndex, translation);
    setDropState(ProfileEditDropState::inactive());
    setEdgeDropZone(std::nullopt);
}

void ProfileEditController::dragCancelled() {
    changingDropState([&] { m_dropState.clearPreview(); });
    setEdgeDropZone(std::nullopt);
}

// Running apps

std::optional<DockItem> ProfileEditController::profileEditPinItem(const platform::Platform& platform,
                                                                  const DockAppState& state) {
    // The identity derived from the running process is preferred; the bundle identifier is the
    // fallback when there is no process or it yields no item. With neither, the app cannot be
    // pinned by dragging.
    if (state.runningApp)
        if (std::optional<DockItem> item =
                AppRuntimeIdentity::pinnedAppItem(platform, *state.runningApp, state.name, true))
            return item;
    if (!state.bundleIdentifier.isEmpty()) return DockItem::app(state.bundleIdentifier, state.name);
    return std::nullopt;
}

// The resolver also gets the slot previewed so far, if there is one, so its answer can depend on
// the previous scan. The result is then moved out of any run of windows of one app.
std::optional<int> ProfileEditController::runningAppDropSlot(int index, QSizeF translation) const {
    const std::optional<QRectF> frame = registeredFrame(ProfileEditFrameKeys::runningApp(index));
    if (!frame) return std::nullopt;
    const std::optional<int> previous = m_dropState.isPreview() ? std::optional(m_dropState.index()) : std::nullopt;
    const std::optional<int> slot = profileEditFrameResolver().slotForDraggedFrame(previous, *frame, translation);
    if (!slot) return std::nullopt;
    return normalizeProfileEditSlot(*slot);
}

// An app that gives no item shows no preview. Between slots the drag still passes on its
// translation, so only the preview goes away.
void ProfileEditController::scanRunningAppDrop(const DockAppState& state, int index, QSizeF translation) {
    const std::optional<DockItem> item = profileEditPinItem(m_platform, state);
    if (!item) {
        changingDropState([&] { m_dropState.clearPreview(); });
        return;
    }
    if (const std::optional<int> slot = runningAppDropSlot(index, translation)) {
        m_coordinator.updateExternalDrop(*slot, true, translation);
        changingDropState([&] { m_dropState.setPreview(*slot, {*item}, false); });
        return;
    }
    m_coordinator.setDragTranslation(translation);
    changingDropState([&] { m_dropState.clearPreview(); });
}

void ProfileEditController::commitRunningAppDrop(const DockAppState& state, int index, QSizeF translation) {
    const std::optional<DockItem> item = profileEditPinItem(m_platform, state);
    // Has to be computed before the drop state is reset below, since runningAppDropSlot() reads
    // the previewed index from it.
    const std::optional<int> slot = item ? runningAppDropSlot(index, translation) : std::nullopt;
    if (item && slot) {
        // Translated now, while the slot still matches the present cells; by the time the queued
        // call runs, the context may have been replaced.
        const int insertionIndex = profileEditConfigInsertionIndex(*slot);
        const QString profileId = m_context.profileId;
        const QPointer<DockProfileManager> manager = m_profileManager;
        // Adding the item can rebuild the bar, so it waits until the current event has been
        // handled. The lambda holds copies and a guarded manager pointer, and Qt drops the call if
        // this controller is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [manager, item = *item, profileId, insertionIndex] {
                if (!manager) return;
                if (manager->addPinnedItems({item}, profileId, insertionIndex) > 0)
                    HapticFeedback::performLevelChange();
            },
            Qt::QueuedConnection);
    }
    setDropState(ProfileEditDropState::inactive());
    setEdgeDropZone(std::nullopt);
}

// The insertion indicator and the dragged icon

std::optional<double> ProfileEditController::profileEditIndicatorOffset(int slot) const {
    // Computes where the indicator begins along the bar, relative to the drop area. It sits half a
    // spacing from the neighbouring cell: after a cell that ends at 158, with spacing 4 and an
    // area starting at 10, its centre is at 160 - 10 = 150, less half the capsule's thickness for
    // its near edge.
    const std::optional<QRectF> area = registeredFrame(ProfileEditFrameKeys::pinnedDropArea());
    if (!area) return std::nullopt;
    const int count = int(m_context.pinned.size());
    if (slot < 0 || slot > count) return std::nullopt; // a preview left behind by a refresh shows nothing
    const double ds = start(*area);
    const double s = m_context.settings.iconSpacing;
    const std::optional<Span> running = profileEditRunningAppsExtent();
    const auto visibleSpan = [&](int i) -> std::optional<Span> {
        const DockIconModel& cell = m_context.pinned[std::size_t(i)];
        if (cell.kind == Kind::runningAppsAnchor) return running;
        if (const std::optional<QRectF> frame = profileEditPinnedItemFrame(i)) return Span{start(*frame), end(*frame)};
        return std::nullopt;
    };
    // Searching backward stops at a zone boundary, so the indicator never attaches to a cell in
    // the zone before. Searching forward goes past boundaries: a slot right after one is placed by
    // the next visible cell.
    const auto lastBefore = [&](int k) -> std::optional<Span> {
        for (int i = k - 1; i >= 0; --i) {
            if (m_context.pinned[std::size_t(i)].kind == Kind::zoneBoundary) return std::nullopt;
            if (const std::optional<Span> span = visibleSpan(i)) return span;
        }
        return std::nullopt;
    };
    const auto firstFrom = [&](int k) -> std::optional<Span> {
        for (int i = k; i < count; ++i)
            if (const std::optional<Span> span = visibleSpan(i)) return span;
        return std::nullopt;
    };

    const auto position = [&]() -> double {
        // An edge zone overrides the slot. The zone is empty, so there is no cell to attach to;
        // the section's inner edge is used, or the end of the drop area when the section has no
        // frame.
        if (m_edgeDropZone == DockZonePlacement::leading) {
            const std::optional<QRectF> section = registeredFrame(ProfileEditFrameKeys::leadingSection());
            return section ? end(*section) + s / 2 : ds;
        }
        if (m_edgeDropZone == DockZonePlacement::trailing) {
            const std::optional<QRectF> section = registeredFrame(ProfileEditFrameKeys::trailingSection());
            return section ? start(*section) - s / 2 : end(*area);
        }
        const auto isAnchor = [&](int i) { return m_context.pinned[std::size_t(i)].kind == Kind::runningAppsAnchor; };
        // Next to the running apps the indicator sits flush with its neighbour, without the half
        // spacing. This comes before the general rules, which would add it.
        if (slot < count && isAnchor(slot))
            if (const std::optional<Span> next = firstFrom(slot)) return next->start;
        if (slot > 0 && isAnchor(slot - 1))
            if (const std::optional<Span> previous = lastBefore(slot)) return previous->end;
        if (const std::optional<Span> previous = lastBefore(slot)) return previous->end + s / 2;
        if (const std::optional<Span> next = firstFrom(slot)) return next->start - s / 2;
        // Nothing visible on either side: the place is estimated from equal cells, so slot 3 with
        // spacing 4 and icon size 48 lies 156 points after the start of the area.
        return ds + slot * (s + m_context.iconSize);
    }();
    return position - ds - ProfileEditInsertionIndicator::capsuleThickness / 2;
}

// Gives nothing without a preview, without items or without a place for the slot. The first item
// is drawn and the others are only counted: three dropped items give an extra count of 2.
std::optional<ProfileEditController::IndicatorPlacement>
ProfileEditController::profileEditInsertionIndicatorOverlay() const {
    if (!m_dropState.isPreview() || m_dropState.items().empty()) return std::nullopt;
    const std::optional<double> offset = profileEditIndicatorOffset(m_dropState.index());
    if (!offset) return std::nullopt;
    IndicatorPlacement placement;
    placement.inputs.item = m_dropState.items().front();
    placement.inputs.extraCount = int(m_dropState.items().size()) - 1;
    placement.inputs.iconMetrics = DockItemIconMetrics{
        m_context.settings.customIconScales, m_context.settings.iconInsetPadding, m_context.settings.iconSize};
    placement.inputs.iconSize = m_context.iconSize;
    placement.inputs.dockPosition = m_context.position;
    placement.offset = *offset;
    return placement;
}

// Places the picked-up cell's image at its resting frame plus the drag, relative to the drop area.
// A frame at 210 in an area starting at 100, dragged by 35, is drawn at 145. An unmovable cell or
// a missing frame gives no image.
std::optional<ProfileEditController::DragImagePlacement> ProfileEditController::profileEditDragImage() const {
    const std::optional<QString>& dragging = m_coordinator.draggingID();
    if (!dragging) return std::nullopt;
    for (int i = 0; i < int(m_context.pinned.size()); ++i) {
        const DockIconModel& cell = m_context.pinned[std::size_t(i)];
        if (cell.id() != *dragging) continue;
        const std::optional<DockItem> item = draggedItem(cell);
        const std::optional<QRectF> frame = profileEditPinnedItemFrame(i);
        const std::optional<QRectF> area = registeredFrame(ProfileEditFrameKeys::pinnedDropArea());
        if (!item || !frame || !area) return std::nullopt;
        const QSizeF t = m_coordinator.dragTranslation();
        return DragImagePlacement{
            *item, QRectF(QPointF(frame->left() - area->left() + t.width(), frame->top() - area->top() + t.height()),
                          frame->size())};
    }
    return std::nullopt;
}

// Brings the two overlay children in line with the present state and is meant to run again on each
// overlaysChanged. Nodes are found by identifier and reused, so nothing is rebuilt during a drag;
// when a placement is gone, its node is taken out.
void ProfileEditController::updateOverlayNodes(DockNode& dropAreaNode) {
    const auto child = [&](const QString& identifier) -> DockNode* {
        for (const auto& node : dropAreaNode.children())
            if (node->identifier() == identifier) return node.get();
        return nullptr;
    };

    DockNode* indicatorNode = child(QStringLiteral("profileEditInsertionIndicator"));
    if (const std::optional<IndicatorPlacement> placement = profileEditInsertionIndicatorOverlay()) {
        auto* indicator = dynamic_cast<ProfileEditInsertionIndicator*>(indicatorNode);
        if (!indicator) {
            // A node that has the identifier but another type is taken out first, so the same
            // identifier does not occur twice.
            if (indicatorNode) dropAreaNode.takeChild(indicatorNode);
            indicator = &dropAreaNode.emplaceChild<ProfileEditInsertionIndicator>(m_platform, placement->inputs);
            indicator->setZValue(1000);
        }
        indicator->setInputs(placement->inputs);
        const double now = m_platform.clock().monotonicSeconds();
        const int index = m_dropState.index();
        // The first appearance jumps into place, since there is nowhere to slide from. A new slot,
        // or a new target while still sliding, animates from the current value. An unchanged
        // target is left alone, as restarting the spring on every redraw would keep it from
        // settling. Without a response time the indicator jumps.
        if (!m_indicatorIndex) {
            m_indicatorSpring.jumpTo(placement->offset);
        } else if (*m_indicatorIndex != index || m_indicatorSpring.isMoving(now)) {
            if (m_indicatorSpring.target() != placement->offset) {
                const std::optional<double> response =
                    DockAnimationSpeed::response(0.15, DockAnimationSpeed::current());
                if (response)
                    m_indicatorSpring.animateTo(placement->offset, *response, 1, now);
                else
                    m_indicatorSpring.jumpTo(placement->offset);
            }
        } else {
            m_indicatorSpring.jumpTo(placement->offset); // the layout moved, not the preview
        }
        m_indicatorIndex = index;
        const double offset = m_indicatorSpring.value(now);
        // While the spring moves, a redraw is requested after 16 ms, which leads back here through
        // overlaysChanged. A tick that is already waiting blocks another, so repeated updates
        // during a drag do not pile up. The chain ends when the spring rests.
        if (m_indicatorSpring.isMoving(now) && !m_frameTick)
            m_frameTick = m_platform.scheduler().scheduleAfter(std::chrono::milliseconds(16), [this] {
                m_frameTick = 0;
                Q_EMIT overlaysChanged();
            });
        const QSizeF size = indicator->capsuleSize();
        const QRectF area = dropAreaNode.bounds();
        const QPointF origin = isHorizontalBar() ? QPointF(offset, area.center().y() - size.height() / 2)
                                                 : QPointF(area.center().x() - size.width() / 2, offset);
        indicator->setFrame(QRectF(origin, size));
    } else {
        // Forgetting the index makes the next preview appear in place instead of sliding from the
        // old slot.
        m_indicatorIndex.reset();
        if (indicatorNode) dropAreaNode.takeChild(indicatorNode);
    }

    DockNode* imageNode = child(QStringLiteral("profileEditDragImage"));
    if (const std::optional<DragImagePlacement> placement = profileEditDragImage()) {
        const DockItemIconMetrics metrics{m_context.settings.customIconScales, m_context.settings.iconInsetPadding,
                                          m_context.settings.iconSize};
        auto* image = dynamic_cast<ProfileEditDragImage*>(imageNode);
        if (!image) {
            if (imageNode) dropAreaNode.takeChild(imageNode);
            image = &dropAreaNode.emplaceChild<ProfileEditDragImage>(m_platform, placement->item, metrics);
            image->setZValue(1001);
        }
        image->setItem(placement->item, metrics);
        image->setFrame(placement->frame);
    } else if (imageNode) {
        dropAreaNode.takeChild(imageNode);
    }
    dropAreaNode.update();
}

// Drops from other applications

bool ProfileEditController::externalDropsEnabled() const {
    return m_context.settings.externalDropBehavior == DockExternalDropBehavior::injectIntoDock;
}

// Builds a fresh delegate for one drop event from the present context. It writes through pointers
// straight into m_isDropTargeted and m_dropState, so calls that change them must be wrapped in
// changingDropState(). Its callbacks capture this controller, so it must not be kept beyond the
// event or the controller's life.
ProfileEditDockDropDelegate ProfileEditController::dropDelegate() {
    const ProfileEditFrameResolver resolver = profileEditFrameResolver();
    ProfileEditDockDropDelegate delegate;
    delegate.isDropTargeted = &m_isDropTargeted;
    delegate.state = &m_dropState;
    delegate.dockPosition = resolver.dockPosition;
    delegate.iconSize = resolver.iconSize;
    delegate.spacing = resolver.spacing;
    delegate.pinnedItemCount = resolver.itemCount;
    delegate.includesDropAreaWhitespace = resolver.includesDropAreaWhitespace;
    delegate.leadingDropOutset = resolver.leadingDropOutset;
    delegate.dropAreaFrame = resolver.dropAreaFrame;
    delegate.pinnedItemFrame = resolver.itemFrame;
    delegate.normalizeSlot = [this](int slot) { return normalizeProfileEditSlot(slot); };
    delegate.configInsertionIndex = [this](int slot) { return profileEditConfigInsertionIndex(slot); };
    delegate.profileId = m_context.profileId;
    // Both flags come from the same setting, so external drops are either fully active or refused;
    // performProfileEditDrop() checks the first one again.
    delegate.editModeActive = externalDropsEnabled();
    delegate.isEnabled = externalDropsEnabled();
    delegate.performProfileEditDrop = [this](const QString& profileId, std::optional<int> insertionIndex,
                                             bool editModeActive, const std::vector<DockItem>& items,
                                             const QString& dropDescription) {
        return performProfileEditDrop(profileId, insertionIndex, editModeActive, items, dropDescription);
    };
    return delegate;
}

void ProfileEditController::setDropState(ProfileEditDropState state) {
    changingDropState([&] { m_dropState = std::move(state); });
}

// Does not go through changingDropState(), which compares only the drop state and the target flag,
// so it announces its own change.
void ProfileEditController::setEdgeDropZone(std::optional<DockZonePlacement> zone) {
    if (m_edgeDropZone == zone) return;
    m_edgeDropZone = zone;
    Q_EMIT overlaysChanged();
}

void ProfileEditController::setDropTargeted(bool targeted) {
    changingDropState([&] { m_isDropTargeted = targeted; });
}

void ProfileEditController::externalDropEntered(const QPointF& location, const std::vector<DockItem>& items) {
    ProfileEditDockDropDelegate delegate = dropDelegate();
    changingDropState([&] { delegate.dropEntered(location, items); });
}

void ProfileEditController::externalDropUpdated(const QPointF& location, const std::vector<DockItem>& items) {
    ProfileEditDockDropDelegate delegate = dropDelegate();
    changingDropState([&] { delegate.dropUpdated(location, items); });
}

void ProfileEditController::externalDropExited() {
    ProfileEditDockDropDelegate delegate = dropDelegate();
    // Leaving the bar drops the preview and the target flag in one step, so listeners do not see
    // one without the other.
    changingDropState([&] {
        delegate.clearPreview();
        m_isDropTargeted = false;
    });
}

bool ProfileEditController::externalDropPerformed(const QPointF& location, const std::vector<DockItem>& items,
                                                  const QString& dropDescription) {
    ProfileEditDockDropDelegate delegate = dropDelegate();
    bool accepted = false;
    // The delegate decides and, on success, comes back through performProfileEditDrop(). The flags
    // it resets on the way are announced once it has returned.
    changingDropState([&] { accepted = delegate.performDrop(location, items, dropDescription); });
    return accepted;
}

bool ProfileEditController::acceptsExternalDropLocation(const QPointF& location) const {
    // dropDelegate() is not const because it hands out pointers to the drop state; here the
    // delegate is asked only about the location.
    return const_cast<ProfileEditController*>(this)->dropDelegate().acceptsLocation(location);
}

// Checks and accepts a drop from another application. True means accepted, not added: the items go
// into the profile later, and the manager may then add fewer than were dropped, or none.
bool ProfileEditController::performProfileEditDrop(const QString& profileId, std::optional<int> insertionIndex,
                                                   bool editModeActive, const std::vector<DockItem>& items,
                                                   const QString& dropDescription) {
    if (!editModeActive) {
        DebugLogger::log(QStringLiteral("[ProfileEditDrop] perform coordinator rejected"),
                         QStringLiteral("reason=edit-mode-inactive"));
        return false;
    }
    if (items.empty()) {
        DebugLogger::log(QStringLiteral("[ProfileEditDrop] perform coordinator rejected"),
                         QStringLiteral("reason=no-items ") + dropDescription);
        return false;
    }
    QStringList names;
    for (const DockItem& item : items)
        names << dockItemLogName(item);
    DebugLogger::log(QStringLiteral("[ProfileEditDrop] perform coordinator"),
                     QStringLiteral("profile=%1 insertionIndex=%2 items=%3")
                         .arg(profileId, insertionIndex ? QString::number(*insertionIndex) : QStringLiteral("nil"),
                              names.join(u',')));
    const QPointer<DockProfileManager> manager = m_profileManager;
    // Queued so that the drop event is answered before the profile changes and the bar may
    // rebuild. Items, profile id and index are captured by value, because the context may be
    // different by then.
    QMetaObject::invokeMethod(
        this,
        [manager, items, profileId, insertionIndex] {
            if (!manager) return;
            const int added = manager->addPinnedItems(items, profileId, insertionIndex);
            DebugLogger::log(QStringLiteral("[ProfileEditDrop] add complete"),
                             QStringLiteral("requested=%1 added=%2 profile=%3")
                                 .arg(qsizetype(items.size()))
                                 .arg(added)
                                 .arg(profileId));
            // The haptic tap confirms a real change, so a drop that added nothing gives none.
            if (added > 0) HapticFeedback::performLevelChange();
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace quayline
