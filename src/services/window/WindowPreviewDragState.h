#pragma once

#include "services/window/WindowDragController.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

struct WindowPreview;

// A card's on-screen view, named without being kept alive: a freed view reads as none.
using WeakDragSnapshotView = QPointer<QWidget>;

// What a preview panel keeps for dragging windows out of its cards: at most one drag at a time, the
// card it belongs to, and the card views the snapshots are taken from. The panel feeds it its cards'
// drag gestures; the pointer is read from the platform at each step. Main thread.
class WindowPreviewDragState {
public:
    static constexpr double minimumDistance = 8;

    WindowPreviewDragState(platform::Platform& platform, QuaylineService& service,
                           WindowDragController::DragActiveHook dragActive, std::function<void()> closePeek);
    ~WindowPreviewDragState();

    WindowDragController* activeWindowDragController() const { return m_activeWindowDragController.get(); }
    const std::optional<QString>& draggingPreviewId() const { return m_draggingPreviewId; }
    // The card view of a preview, held weakly, from which a drag's snapshot is taken.
    void setSnapshotView(const QString& previewId, QWidget* view) { m_dragSnapshotViews.insert(previewId, view); }

    // A change of a card's drag gesture, `translation` from where it was pressed. `cardWidth` sizes the
    // copy of a card without a snapshot view.
    void dragChanged(const WindowPreview& preview, QPointF translation, double cardWidth, double cornerRadius);
    // The end of a card's gesture: the copy fades, the window moves to the release point in a task of its
    // own, and `dismiss` closes the hover panel.
    void dragEnded(const WindowPreview& preview, const std::function<void()>& dismiss);
    // The panel went away mid-drag: the copy goes, the window stays.
    void panelDisappeared();

private:
    QPointF pointer() const; // global, bottom-left origin

    platform::Platform& m_platform;
    QuaylineService& m_service;
    WindowDragController::DragActiveHook m_dragActive;
    std::function<void()> m_closePeek;
    std::unique_ptr<WindowDragController> m_activeWindowDragController;
    std::optional<QString> m_draggingPreviewId;
    QHash<QString, WeakDragSnapshotView> m_dragSnapshotViews;
};

} // namespace quayline
