#pragma once

#include "panelhost/ChildPanelHost.h"
#include "panelhost/ChildPanelWindow.h"
#include "panelhost/PanelMouseTracker.h"
#include "panelhost/PanelPresentationState.h"
#include "panelhost/PanelResizeAnimator.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class ChildPanelOwners;

// One open child panel. Its presentation state is declared first so that it outlives the window and the backing
// that read it.
struct ChildPanelRecord {
    std::unique_ptr<PanelPresentationState> presentationState;
    std::unique_ptr<ChildPanelBacking> backgroundAttachment;
    std::unique_ptr<ChildPanelWindow> window;
    QPointer<QWidget> hostingController; // the wrapped content, the window's content view
    bool retainOriginalFrame = false;    // the area it holds the pointer in may only grow
    // The opening row's centre above the main panel's bottom edge, when the row gave one.
    std::optional<double> sourceAnchorOffsetY;
    QSizeF contentSize{0, 0}; // the last size taken from the wrapper; zero until the first
    // With retainOriginalFrame: the largest frame covered so far, at the frame's position.
    PanelFootprintRetainer footprint;
    // Decided by the first placement with a width and kept: true opens to the left of the source.
    std::optional<bool> trailsLeft;
    QRectF frame; // the frame last given, which a move animation heads for
    // After the window: it moves it, so it goes first.
    std::unique_ptr<PanelResizeAnimator> move;
};

// The child panels of the shown panel, a stack by depth: depth 0 opens beside the main panel, depth d beside the
// child at depth d - 1, on the side of its source with room, centred on the row that opened it or aligned with the
// main panel. They belong to the shown panel: presenting at a depth closes that depth and deeper first, and the host
// closes them all when it hides. The host owns the stack and forwards its child-panel calls to it. Main thread.
class ChildPanelStack : public QObject {
    Q_OBJECT
public:
    static constexpr double gap = 4; // between a child and its source: dockEdgePadding's default, not the user's
    static constexpr double margin = 8;
    static constexpr double maxWidth = 400;
    static constexpr double minWidth = 100;
    static constexpr double minHeight = 100;
    static constexpr double exitDelay = 0.24;

    ChildPanelStack(platform::Platform& platform, ChildPanelHost& host, ChildPanelOwners& owners,
                    QObject* parent = nullptr);
    ~ChildPanelStack() override;

    // Opens `content` (the stack takes it) as the child at `depth`, replacing it and every deeper one. `rowY` is the
    // opening row's vertical centre on the screen, for rows of the main panel; `owner` (the row's identifier, or
    // none) is stored in the owners by depth. Nothing for a negative depth, without a screen, or without the parent
    // level. The child shows with its first content size.
    void presentChildPanel(int depth, bool retainOriginalFrame, std::optional<double> rowY, const QVariant& owner,
                           QWidget* content);
    // Closes the child at `depth` and every deeper one: after their exit when animated (and the presentation style
    // is not instant), else at once.
    void dismissChildPanels(bool animated, int depth);
    void closeAllChildPanelsNow();

    int count() const { return int(m_records.size()); }
    const ChildPanelRecord* record(int depth) const;
    bool isChildPanelVisible(int depth) const;
    // The owner stored for the depth equals `owner` (both none counts as equal) and that child shows.
    bool isChildPanelOpen(int depth, const QVariant& owner) const;

    // The frame of the child one level up, or the main panel's for depth 0 (and a depth without its parent).
    QRectF childPanelSourceFrame(int depth) const;
    // The room beside `source` on the screen, never below 100.
    double availableChildPanelWidth(const platform::DisplayInfo& screen, const QRectF& source) const;
    // At once, on the child's window and backing window; nothing for a depth out of range.
    void setChildPanelFrame(bool display, int depth, const QRectF& frame);
    // Puts every child again beside the main panel's new frame, depth by depth (the main panel moved).
    void placeChildPanels(const QRectF& panelFrame, bool animated);

    // The union of the visible children's frames (a child with retainOriginalFrame counts with the largest it
    // covered); none when none shows. The leave-to-dismiss tracking counts it as inside the panel.
    std::optional<QRectF> visibleChildPanelsFrame() const;
    // The frames of the visible children's windows, by depth.
    QList<QRectF> visibleChildPanelFrames() const;
    // The windows of the visible children, by depth; none (not an empty list) when none shows.
    std::optional<QList<QWidget*>> visibleChildPanelWindows() const;

    // The host's overlay space and look, handed on to every child window and backing window.
    void applyOverlaySpace();
    void applyAppearance(std::optional<platform::ColorScheme> appearance);

    // A move of that child towards its frame is under way.
    bool isMoving(int depth) const;

    // The placement rule, for a child of content size `size` beside its source S, with the main panel's frame P
    // and the area U; decides the side when `trailsLeft` is none and the width is above 0.
    struct Placement {
        QRectF frame;
        std::optional<bool> trailsLeft;
        bool operator==(const Placement&) const = default;
    };
    static Placement placeChild(DockPosition side, const QSizeF& size, const QRectF& source, const QRectF& panelFrame,
                                const QRectF& area, std::optional<double> sourceAnchorOffsetY,
                                std::optional<bool> trailsLeft);
    // The room beside the source in the area on the side the dock leaves open, never below 100.
    static double availableWidth(DockPosition side, const QRectF& source, const QRectF& area);

private:
    // The wrapper's report of a clamped content size; a record no longer in the stack (a replaced child in its
    // exit) is not heard.
    void childPanelSizeDidChange(const ChildPanelRecord& record, const QSizeF& size);
    void moveRecord(ChildPanelRecord& record, const QRectF& frame, bool animated);
    void applyFrame(ChildPanelRecord& record, const QRectF& frame, bool display);
    // On the window and the backing window as it shows now; a retained footprint grows with it.
    static void showFrame(ChildPanelRecord& record, const QRectF& shown, bool display);
    void markPresentationReady(PanelPresentationState& state);
    // Orders the records' windows out now and lets their content go a turn later.
    void closeRecords(QList<std::shared_ptr<ChildPanelRecord>> records);
    static void detachContent(const QList<std::shared_ptr<ChildPanelRecord>>& records);
    static QList<std::weak_ptr<ChildPanelRecord>> weakly(const QList<std::shared_ptr<ChildPanelRecord>>& records);
    // The records of `records` still waiting to be closed, out of m_closing.
    QList<std::shared_ptr<ChildPanelRecord>> takeClosing(const QList<std::weak_ptr<ChildPanelRecord>>& records);

    platform::Platform& m_platform;
    ChildPanelHost& m_host;
    ChildPanelOwners& m_owners;
    QList<std::shared_ptr<ChildPanelRecord>> m_records;
    // Taken out of the stack and not closed yet (in their exit, or their content going a turn later).
    QList<std::shared_ptr<ChildPanelRecord>> m_closing;
};

} // namespace quayline
