/*
 * Keeps a chain of child panel windows, where a record's index is its depth, and opens, places,
 * moves and closes them beside the panel or child they came from. A new child starts with an empty
 * frame; the first real size its wrapper reports places it and starts its presentation, and later
 * sizes move it. Geometry is asked of the host when needed and runs down the chain, each child's
 * target frame being the source of the next. Records that leave the chain are owned by m_closing
 * until a scheduled step takes them, and the scheduled callbacks hold them weakly.
 */
#include "panelhost/ChildPanelStack.h"

#include "core/ScaledAnimations.h"
#include "panelhost/ChildPanelOwners.h"
#include "panelhost/PanelGeometry.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace quayline {

namespace {

using namespace std::chrono_literals;

using panelGeometry::isZero;
using panelGeometry::maxY;
using panelGeometry::minY;

// A window that is visible but smaller than 1 x 1 does not count as shown. That covers a child
// still waiting for its first size.
bool shows(const ChildPanelWindow& window) {
    const QRectF frame = window.frame();
    return window.isVisible() && frame.width() >= 1 && frame.height() >= 1;
}

// A move ticks at the refresh rate of the panel's screen.
std::chrono::nanoseconds frameInterval(const std::optional<platform::DisplayInfo>& screen) {
    // 120 Hz gives 8333333 ns. Without a screen or a positive rate, 60 Hz is assumed, which gives
    // 16666666 ns.
    const double rate = screen && screen->refreshRate > 0 ? screen->refreshRate : 60;
    return std::chrono::nanoseconds(qint64(1e9 / rate));
}

} // namespace

ChildPanelStack::ChildPanelStack(platform::Platform& platform, ChildPanelHost& host, ChildPanelOwners& owners,
                                 QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_host(host)
    , m_owners(owners) {}

ChildPanelStack::~ChildPanelStack() {
    // What is open or still closing goes now, while the platform is whole.
    QList<std::shared_ptr<ChildPanelRecord>> left = std::exchange(m_records, {}) + std::exchange(m_closing, {});
    for (const auto& record : std::as_const(left)) {
        // Stopped first, so that no further tick sets frames on windows that are being put away.
        record->move->stop();
        if (record->backgroundAttachment) record->backgroundAttachment->orderOut();
        record->window->orderOut();
    }
    // Detached at once, not a turn later: the scheduled steps check for a live stack and do
    // nothing after this.
    detachContent(left);
}

// Null for a depth outside the open chain, which the callers read as not visible and not moving.
const ChildPanelRecord* ChildPanelStack::record(int depth) const {
    return depth >= 0 && depth < count() ? m_records[depth].get() : nullptr;
}

// Opens the content as the child at this depth, in place of that child and the deeper ones. The
// depth may be at most the number of open children: with one open, depth 1 opens beside it and
// depth 2 opens nothing. The content is taken over in either case.
void ChildPanelStack::presentChildPanel(int depth, bool retainOriginalFrame, std::optional<double> rowY,
                                        const QVariant& owner, QWidget* content) {
    std::unique_ptr<QWidget> pending(content); // dropped when nothing opens
    if (depth < 0) return;
    // Comes before the screen check, so the old children at this depth close even when the new one
    // can't open.
    dismissChildPanels(false, depth);
    const std::optional<platform::DisplayInfo> screen = m_host.currentScreen();
    if (!screen || count() < depth) return;

    const DockPosition side = m_host.currentAnchorPosition();
    auto record = std::make_shared<ChildPanelRecord>();
    record->presentationState = std::make_unique<PanelPresentationState>();
    const QRectF source = childPanelSourceFrame(depth);

    ChildPanelPresentation presentation;
    presentation.depth = depth;
    presentation.scaleAnchor = side == DockPosition::right ? QPointF(1, 0.5) : QPointF(0, 0.5);
    presentation.state = record->presentationState.get();
    // The width is held to the room beside the source. The height never goes below minHeight, even
    // if the host's largest panel is lower.
    presentation.maxSize = {std::min(maxWidth, availableChildPanelWidth(*screen, source)),
                            std::max(minHeight, m_host.maxPanelSize(*screen).height())};
    presentation.background = DockBackgroundConfiguration::current();
    presentation.presentationSpeed = SettingsStore::read(SettingsKeys::panelPresentationSpeed());
    presentation.style = SettingsStore::read(SettingsKeys::panelPresentationStyle());
    presentation.animates = presentation.style != PanelPresentationStyle::instant;
    // Both pointers are weak because the callback is handed to the wrapper and can outlive the
    // stack or the record. A late report is then dropped, and the callback does not keep a closed
    // child alive.
    presentation.onSizeChange = [stack = QPointer(this), weak = std::weak_ptr(record)](const QSizeF& size) {
        if (const std::shared_ptr<ChildPanelRecord> reporter = weak.lock(); stack && reporter)
            stack->childPanelSizeDidChange(*reporter, size);
    };

    record->window = std::make_unique<ChildPanelWindow>(m_platform, depth, m_host);
    presentation.window = record->window.get();
    // The bare record pointer holds because the record owns the animator. Ticks go to showFrame
    // and not applyFrame, since record.frame already holds the end of the move and must not take
    // the steps between.
    record->move = std::make_unique<PanelResizeAnimator>(
        m_platform, [moved = record.get()](const QRectF& shown) { showFrame(*moved, shown, true); });
    record->window->setAppearance(m_host.appearance());
    record->window->setWindowOpacity(1);
    record->backgroundAttachment = m_host.makeChildBacking(*screen, presentation);
    if (record->backgroundAttachment) record->backgroundAttachment->setColorScheme(m_host.appearance());
    record->retainOriginalFrame = retainOriginalFrame;
    // Kept relative to the panel so that the child follows its row. A row at 540 in a panel whose
    // minY is 400 gives 140; when the panel moves to 450, the row is taken to be at 590.
    if (rowY) record->sourceAnchorOffsetY = *rowY - minY(m_host.panelWindowFrame());

    if (owner.isValid()) {
        // An invalid owner is not stored: the depth's entry is removed, and listeners hear of it
        // only if there was one.
        m_owners.setOwner(depth, owner);
    } else {
        std::map<int, QVariant> owners = m_owners.byDepth();
        owners.erase(depth);
        m_owners.setByDepth(std::move(owners));
    }
    m_records.append(record); // the stack holds depths 0 to depth - 1 now
    // An empty frame beside the source, not displayed yet. It does not count as shown and leaves
    // the footprint untouched until a real size arrives.
    setChildPanelFrame(false, depth, QRectF(source.right() + gap, source.center().y(), 0, 0));

    // In the stack before its content is wrapped: a wrapper may report its first size at once.
    QWidget* wrapped = m_host.wrapChildContent(pending.release(), presentation);
    record->hostingController = wrapped;
    record->window->setContentView(wrapped);
    applyOverlaySpace();
    record->window->orderFrontRegardless();
}

// Removes the child at this depth and the deeper ones. They leave m_records at once, so queries
// and placement pass over them even while their exit still plays.
void ChildPanelStack::dismissChildPanels(bool animated, int depth) {
    if (depth < 0 || depth >= count()) return;
    QList<std::shared_ptr<ChildPanelRecord>> removed = m_records.mid(depth);
    m_records.resize(depth);
    for (const auto& record : std::as_const(removed))
        record->move->stop();
    // Keeps only the owners of the depths that stay: with owners at 0, 1 and 2, dismissing from 1
    // keeps the one at 0.
    std::map<int, QVariant> kept = m_owners.byDepth();
    kept.erase(kept.lower_bound(depth), kept.end());
    m_owners.setByDepth(std::move(kept));
    // Set before the windows close so that the exit can play. It also stops a pending step of
    // markPresentationReady from starting the entrance of a child that is leaving.
    for (const auto& record : std::as_const(removed))
        record->presentationState->setDismissing(true);

    // The style is read now, so a change made since the child opened takes effect on its exit.
    const bool instant = SettingsStore::read(SettingsKeys::panelPresentationStyle()) == PanelPresentationStyle::instant;
    if (!animated || instant) {
        closeRecords(std::move(removed));
        return;
    }
    const double delay = ScaledAnimations::derivedDuration(exitDelay, ScaledAnimations::currentSpeed());
    // From here m_closing is the owner. If the stack goes before the delay ends, its destructor
    // puts these windows away and the callback finds no stack.
    m_closing.append(removed);
    // Not kept: the exit of removed children always ends in their close.
    m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(delay)),
        [self = QPointer(this), closing = weakly(removed)] {
            if (self) self->closeRecords(self->takeClosing(closing));
        });
}

// Closes all open children without an exit. Children already in m_closing are left to the steps
// scheduled for them.
void ChildPanelStack::closeAllChildPanelsNow() {
    QList<std::shared_ptr<ChildPanelRecord>> taken;
    // The chain is emptied before the owners notify, so a listener that asks the stack sees no
    // open children.
    taken.swap(m_records);
    for (const auto& record : std::as_const(taken))
        record->move->stop();
    m_owners.clear();
    closeRecords(std::move(taken));
}

// Takes the windows off the screen now and detaches the content a turn later. An exit that has
// played ends here too, so its records go back into m_closing for that last turn.
void ChildPanelStack::closeRecords(QList<std::shared_ptr<ChildPanelRecord>> records) {
    if (records.isEmpty()) return;
    for (const auto& record : std::as_const(records)) {
        // While the window is still mapped: unmapped, it would already have dropped the keyboard to the root.
        m_host.giveBackChildKeyboard(*record->window);
        if (record->backgroundAttachment) record->backgroundAttachment->orderOut();
        record->window->orderOut();
    }
    // The content goes a turn later, out of whatever event it may be handling now; the windows go with the records.
    // The stack holds them until then: work dropped with the scheduler at shutdown must free nothing.
    m_closing.append(records);
    m_platform.scheduler().scheduleAfter(0ns, [self = QPointer(this), closing = weakly(records)] {
        if (self) detachContent(self->takeClosing(closing));
    });
}

void ChildPanelStack::detachContent(const QList<std::shared_ptr<ChildPanelRecord>>& records) {
    // Content is detached only if the window still holds what was put in it; a record that never
    // got content is passed over.
    for (const auto& record : records)
        if (record->hostingController && record->window->contentView() == record->hostingController)
            record->window->setContentView(nullptr);
}

QList<std::weak_ptr<ChildPanelRecord>>
ChildPanelStack::weakly(const QList<std::shared_ptr<ChildPanelRecord>>& records) {
    QList<std::weak_ptr<ChildPanelRecord>> weak;
    for (const auto& record : records)
        weak.append(record);
    return weak;
}

// Hands ownership of the listed records to the caller. A record that has been freed or already
// taken is skipped, so each one is taken out of m_closing once.
QList<std::shared_ptr<ChildPanelRecord>>
ChildPanelStack::takeClosing(const QList<std::weak_ptr<ChildPanelRecord>>& records) {
    QList<std::shared_ptr<ChildPanelRecord>> taken;
    for (const auto& weak : records) {
        const std::shared_ptr<ChildPanelRecord> record = weak.lock();
        const qsizetype at = record ? m_closing.indexOf(record) : -1;
        if (at < 0) continue;
        taken.append(record);
        m_closing.removeAt(at);
    }
    return taken;
}

bool ChildPanelStack::isChildPanelVisible(int depth) const {
    const ChildPanelRecord* found = record(depth);
    return found && shows(*found->window);
}

bool ChildPanelStack::isChildPanelOpen(int depth, const QVariant& owner) const {
    const auto& owners = m_owners.byDepth();
    const auto stored = owners.find(depth);
    // A depth without a stored owner matches only an invalid one, the counterpart of how
    // presentChildPanel records it.
    const bool same = stored == owners.end() ? !owner.isValid() : stored->second == owner;
    return same && isChildPanelVisible(depth);
}

QRectF ChildPanelStack::childPanelSourceFrame(int depth) const {
    // The parent's target frame, not the one its window shows in mid-move, so a child lands beside
    // where its parent will end. Depth 0, or a depth whose parent is not open, uses the main
    // panel.
    if (depth > 0 && count() >= depth) return m_records[depth - 1]->frame;
    return m_host.panelWindowFrame();
}

double ChildPanelStack::availableChildPanelWidth(const platform::DisplayInfo& screen, const QRectF& source) const {
    return availableWidth(m_host.currentAnchorPosition(), source,
                          m_host.childPanelArea(screen, m_host.panelWindowFrame()));
}

double ChildPanelStack::availableWidth(DockPosition side, const QRectF& source, const QRectF& area) {
    // In an area from x 0 to 1600 with a source from 500 to 800, the right has 800 and the left
    // 500, each less gap and margin. A bottom or top dock takes the larger of the two.
    const double right = area.right() - source.right() - gap - margin;
    const double left = source.left() - area.left() - gap - margin;
    double room = 0;
    switch (side) {
    case DockPosition::right:
        room = left;
        break;
    case DockPosition::left:
        room = right;
        break;
    case DockPosition::bottom:
    case DockPosition::top:
        room = std::max(right, left);
        break;
    }
    // The floor can exceed the real room; placeChild then moves the child over its source rather
    // than out of the area.
    return std::max(room, minWidth);
}

// Works on its arguments alone. The side it chooses is returned with the frame; callers store it
// and pass it back, so a child does not jump to the other side when its size or its source
// changes.
ChildPanelStack::Placement ChildPanelStack::placeChild(DockPosition side, const QSizeF& size, const QRectF& source,
                                                       const QRectF& panelFrame, const QRectF& area,
                                                       std::optional<double> sourceAnchorOffsetY,
                                                       std::optional<bool> trailsLeft) {
    const double w = size.width();
    const double h = size.height();
    // With a bottom or top dock and no width yet, the side stays open: the child is put on the
    // right for now and decided once it has a width.
    if (!trailsLeft) {
        if (side == DockPosition::left) {
            trailsLeft = false;
        } else if (side == DockPosition::right) {
            trailsLeft = true;
        } else if (w > 0) {
            // To the left only when it does not fit on the right and the left has more room.
            const double rightRoom = (area.right() - margin) - source.right() - gap;
            const double leftRoom = (source.left() - gap) - (area.left() + margin);
            // With 200 of room on the right and 500 on the left, a width of 300 goes left, while a
            // width of 180 still fits on the right.
            trailsLeft = rightRoom < leftRoom && rightRoom < w;
        }
    }
    const bool left = trailsLeft.value_or(false);
    // Staying inside the area's near margin wins over the gap, so in tight room the child overlaps
    // its source.
    const double x = left ? std::max(source.left() - gap - w, area.left() + margin)
                          : std::min(source.right() + gap, area.right() - margin - w);
    double candidate = 0;
    if (sourceAnchorOffsetY)
        candidate = minY(panelFrame) + *sourceAnchorOffsetY - h / 2; // centred on the row, which moves with the panel
    else if (side == DockPosition::bottom)
        candidate = minY(panelFrame);
    else if (side == DockPosition::top)
        candidate = maxY(panelFrame) - h;
    else
        candidate = minY(source);
    // In an area from 0 to 900, a child 300 high with candidate 700 ends at 600 less the margin.
    // The outer maximum wins for a child too high for the area, which then starts at the margin
    // above minY and runs past the other end.
    const double y = std::max(minY(area) + margin, std::min(maxY(area) - margin - h, candidate));
    return {QRectF(x, y, w, h), trailsLeft};
}

void ChildPanelStack::setChildPanelFrame(bool display, int depth, const QRectF& frame) {
    if (depth < 0 || depth >= count()) return;
    ChildPanelRecord& found = *m_records[depth];
    // A running move would overwrite the new frame on its next tick.
    found.move->stop();
    applyFrame(found, frame, display);
}

// Sets both the place the child belongs and what is shown. During a move the two differ, and only
// showFrame is called.
void ChildPanelStack::applyFrame(ChildPanelRecord& record, const QRectF& frame, bool display) {
    record.frame = frame;
    showFrame(record, frame, display);
}

void ChildPanelStack::showFrame(ChildPanelRecord& record, const QRectF& shown, bool display) {
    // Child and background get the same rectangle in one call, so they stay together through each
    // step of a move.
    record.window->setFrame(shown, display);
    if (record.backgroundAttachment)
        if (FloatingNSWindow* backing = record.backgroundAttachment->backgroundWindow())
            backing->setFrame(shown, display);
    if (!record.retainOriginalFrame || shown.width() <= 0 || shown.height() <= 0) return;
    std::optional<QRectF>& covered = record.footprint.capturedFrame;
    // The footprint follows the newest origin but keeps the largest width and height so far: 300 x
    // 200 followed by 250 x 260 gives 300 x 260.
    covered = covered ? QRectF(shown.topLeft(), shown.size().expandedTo(covered->size())) : shown;
}

void ChildPanelStack::childPanelSizeDidChange(const ChildPanelRecord& record, const QSizeF& size) {
    // Content without a size yet keeps the child unmapped: its first real size maps it and plays the entrance.
    if (size.width() < 1 || size.height() < 1) return;
    const std::optional<platform::DisplayInfo> screen = m_host.currentScreen();
    // Found by address among the open records, which also gives its depth. A child that is already
    // closing is not found, and its report is ignored.
    const auto current = std::find_if(m_records.cbegin(), m_records.cend(),
                                      [&record](const auto& each) { return each.get() == &record; });
    if (!screen || current == m_records.cend()) return;
    const int depth = int(current - m_records.cbegin());
    ChildPanelRecord& found = **current;
    const bool first = isZero(found.contentSize);
    // Changes of up to 1 point in both directions are ignored, which damps small layout jitter.
    // They are measured from the last accepted size, so they can't creep: after 300, a width of
    // 300.8 is dropped but 301.6 is taken.
    if (!first && std::abs(found.contentSize.width() - size.width()) <= 1 &&
        std::abs(found.contentSize.height() - size.height()) <= 1)
        return;
    found.contentSize = size;
    const QRectF panelFrame = m_host.panelWindowFrame();
    const Placement placement =
        placeChild(m_host.currentAnchorPosition(), size, childPanelSourceFrame(depth), panelFrame,
                   m_host.childPanelArea(*screen, panelFrame), found.sourceAnchorOffsetY, found.trailsLeft);
    found.trailsLeft = placement.trailsLeft;
    // Only the first size goes on to map the windows and start the entrance; later ones move a
    // child that is already presented.
    if (!first) {
        moveRecord(found, placement.frame, true);
        return;
    }
    // The backing maps first (see PanelCoordinator::setFramesNow), and goes right below the child once it shows.
    if (found.backgroundAttachment) found.backgroundAttachment->follow(*found.window, placement.frame);
    setChildPanelFrame(true, depth, placement.frame);
    if (found.backgroundAttachment) found.backgroundAttachment->follow(*found.window, found.frame);
    markPresentationReady(*found.presentationState);
}

// Lays out the whole chain again for the given panel frame, which is used in place of the host's
// current one. Without a screen, the children stay where they are.
void ChildPanelStack::placeChildPanels(const QRectF& panelFrame, bool animated) {
    const std::optional<platform::DisplayInfo> screen = m_host.currentScreen();
    if (!screen) return;
    const DockPosition side = m_host.currentAnchorPosition();
    const QRectF area = m_host.childPanelArea(*screen, panelFrame);
    QRectF source = panelFrame;
    for (const auto& record : std::as_const(m_records)) {
        // A child that has not reported a size keeps the size of its present frame, so it is moved
        // along without being shown early.
        const QSizeF size = isZero(record->contentSize) ? record->frame.size() : record->contentSize;
        const Placement placement =
            placeChild(side, size, source, panelFrame, area, record->sourceAnchorOffsetY, record->trailsLeft);
        record->trailsLeft = placement.trailsLeft;
        moveRecord(*record, placement.frame, animated);
        // Set after the move call, because an immediate move has just widened the footprint by the
        // old size. This resets it to the placed frame.
        record->footprint.capturedFrame = placement.frame;
        // The target frame is passed on, so deeper children are laid out for the end of the move,
        // not for its current step.
        source = placement.frame;
    }
}

void ChildPanelStack::moveRecord(ChildPanelRecord& record, const QRectF& frame, bool animated) {
    const std::optional<double> duration =
        animated
            ? ScaledAnimations::scaledByGlobalSpeed(PanelResizeAnimator::baseDuration, ScaledAnimations::currentSpeed())
            : std::nullopt;
    // No duration means no animation, either because none was asked for or because the speed
    // scaling gave none; the frame is then set at once.
    if (!duration) {
        record.move->stop();
        applyFrame(record, frame, true);
        return;
    }
    // A move that interrupts another starts from what is on screen now. record.frame already holds
    // the old end, and starting there would make the child jump.
    const QRectF from = record.move->isRunning() ? record.move->current() : record.frame;
    // Recorded before the first tick, so that a deeper child placed meanwhile lines up with the
    // end of this move.
    record.frame = frame;
    record.move->start(from, frame, *duration, frameInterval(m_host.currentScreen()));
}

bool ChildPanelStack::isMoving(int depth) const {
    const ChildPanelRecord* found = record(depth);
    return found && found->move->isRunning();
}

void ChildPanelStack::markPresentationReady(PanelPresentationState& state) {
    if (state.isPresentationReady()) return;
    // The state is checked again when the step runs, because the child may have been dismissed,
    // made ready or freed in between.
    m_platform.scheduler().scheduleAfter(0ns, [weak = QPointer(&state)] {
        if (weak && !weak->isPresentationReady() && !weak->dismissing()) weak->setPresentationReady(true);
    });
}

std::optional<QRectF> ChildPanelStack::visibleChildPanelsFrame() const {
    std::optional<QRectF> united;
    for (const auto& record : m_records) {
        if (!shows(*record->window)) continue;
        // A child that retains its original frame counts with its footprint, so the united area
        // does not shrink at once when its content does.
        const QRectF frame = record->retainOriginalFrame && record->footprint.capturedFrame
                                 ? *record->footprint.capturedFrame
                                 : record->window->frame();
        united = united ? united->united(frame) : frame;
    }
    return united;
}

// The frames as the windows stand now, in mid-move too, without the footprints that
// visibleChildPanelsFrame uses.
QList<QRectF> ChildPanelStack::visibleChildPanelFrames() const {
    QList<QRectF> frames;
    for (const auto& record : m_records)
        if (shows(*record->window)) frames.append(record->window->frame());
    return frames;
}

std::optional<QList<QWidget*>> ChildPanelStack::visibleChildPanelWindows() const {
    QList<QWidget*> windows;
    for (const auto& record : m_records)
        if (shows(*record->window)) windows.append(record->window.get());
    // No visible child gives no value, not an empty list. The pointers are borrowed: the records
    // own the windows.
    if (windows.isEmpty()) return std::nullopt;
    return windows;
}

// Covers the open children and those backings that have a window. It also runs as each child
// opens, before its window is ordered to the front.
void ChildPanelStack::applyOverlaySpace() {
    paneforge::WindowOverlaySpace* space = m_host.overlaySpace();
    for (const auto& record : std::as_const(m_records)) {
        record->window->setOverlaySpace(space);
        if (record->backgroundAttachment)
            if (FloatingNSWindow* backing = record->backgroundAttachment->backgroundWindow())
                backing->setOverlaySpace(space);
    }
}

// Changes open children only; a new child takes the host's appearance when it is made.
void ChildPanelStack::applyAppearance(std::optional<platform::ColorScheme> appearance) {
    for (const auto& record : std::as_const(m_records)) {
        record->window->setAppearance(appearance);
        if (record->backgroundAttachment) record->backgroundAttachment->setColorScheme(appearance);
    }
}

} // namespace quayline
