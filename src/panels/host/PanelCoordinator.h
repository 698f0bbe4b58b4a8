#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

#include "panels/host/MagnificationPopoverRegistry.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;

// The floating panel host: shows any panel anchored to a dock item. One instance, owned by the service
// container and reached through shared().
class PanelCoordinator : public QObject {
    Q_OBJECT
public:
    explicit PanelCoordinator(platform::Platform& platform);
    ~PanelCoordinator() override;

    static PanelCoordinator* shared();
    static void setShared(PanelCoordinator* instance);

    // The identifier of the panel on screen, if any.
    const std::optional<QString>& currentlyDisplayedID() const { return m_currentlyDisplayedID; }

    // Hides the current panel, at once when not animated; the dismissal callback runs unless skipped.
    void hide(bool animated, bool skipDismissCallback);

    // A panel opened by a right click on a dock item: its content, anchored to the item, goes when the pointer
    // has left it and the anchor (unless the hover query answers true).
    struct DismissalContainerRequest {
        QString id;
        QString anchorFrameKey;
        DockPosition anchorPosition = DockPosition::bottom;
        platform::DisplayInfo screen;
        QRectF anchorRect; // screen coordinates, bottom-left origin
        double crossAxisClampInset = 0;
        DockExpansionController* expansionController = nullptr;
        // The dock magnification the panel is shown over: it pauses, or stays live but frozen, while it shows.
        MagnificationPopoverRegistry* magnificationCoordinator = nullptr;
        bool keepsMagnificationLive = false;
        std::function<bool()> isAnchorHovered;
        bool retainOriginalFrame = false;
        bool showsBackground = false;
        bool allowsScrolling = false;
        std::function<void()> onDismiss;
        QWidget* content = nullptr; // the host takes it
    };
    void showInDismissalContainer(DismissalContainerRequest request);
    // The content of the panel on screen (null when none); the host owns it.
    QWidget* currentPanel() const { return m_currentPanel; }

    // True while a file dragged out of a panel or cell is in flight.
    bool isFileDragActive() const { return m_isFileDragActive; }
    void setFileDragActive(bool active) { m_isFileDragActive = active; }

    // True while a window is dragged out of a preview card.
    bool isWindowDragActive() const { return m_isWindowDragActive; }
    void setWindowDragActive(bool active) { m_isWindowDragActive = active; }

    // Child panels opened from rows of the shown panel (submenus), by depth from 0. Showing one at a
    // depth closes those at that depth and deeper first; the host owns the panel.
    void showChildPanel(int depth, QWidget* panel);
    void closeChildPanels(int fromDepth);
    // False for a negative depth or one without an open child panel; else whether its window shows.
    bool isChildPanelVisible(int depth) const;

    // Written by the dock containers, keyed by the stable screen identifier: the dock background in screen
    // coordinates (bottom-left origin; zero while hidden) and the edge padding that panels anchor with.
    std::map<QString, QRectF> dockBackgroundFrames;
    std::map<QString, double> dockAnchorPaddings;

private:
    platform::Platform& m_platform;
    std::optional<QString> m_currentlyDisplayedID;
    QPointer<QWidget> m_currentPanel;
    std::function<void()> m_currentOnDismiss;
    bool m_isWindowDragActive = false;
    bool m_isFileDragActive = false;
    QList<QPointer<QWidget>> m_childPanels;
    // The shown panel's registration with a dock's magnification; the guard sees the dock go first.
    MagnificationPopoverRegistry* m_magnification = nullptr;
    QPointer<QObject> m_magnificationGuard;
    QUuid m_magnificationRegistration;
};

} // namespace quayline
