#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <any>
#include <functional>
#include <map>
#include <optional>

#include "panels/host/ControlPanelDrawerSource.h"
#include "panels/host/MagnificationPopoverRegistry.h"
#include "panels/host/OpenPanelRegistry.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

namespace platform {
class Platform;
}

namespace quayline {

class DismissalContainer;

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

    // One panel to show, anchored at a dock item.
    struct ShowRequest {
        QString id;
        std::optional<QString> anchorFrameKey;              // the frame the panel anchors at; the id when absent
        DismissalContainer* content = nullptr;              // the host takes it
        DockPosition anchorPosition = DockPosition::bottom; // the side of the anchor the panel opens on
        QRectF anchorRect;                                  // screen coordinates, bottom-left origin
        double crossAxisClampInset = 0;
        platform::DisplayInfo screen;
        // The open panels of the dock the panel is shown over: it counts among them while it shows.
        OpenPanelRegistry* expansionController = nullptr;
        // The dock magnification the panel is shown over: it pauses, or stays live but frozen, while it shows.
        MagnificationPopoverRegistry* magnificationCoordinator = nullptr;
        bool keepsMagnificationLive = false;
        std::function<bool()> validityCheck; // whether the anchor is still hovered
        bool showsBackground = true;
        // The content may scroll: the panel never grows past the screen's visible frame across the dock.
        bool allowsScrolling = false;
        // Places the panel itself: given its size, the top-left origin of the window in global coordinates.
        std::function<QPointF(const QSizeF&)> freePositioner;
        bool hapticOnShow = false;
        bool animated = true;
        std::function<void()> onDismiss;
    };
    // Shows the panel, replacing another one. A show of the id already visible keeps that panel (and drops the
    // content it brought), taking only the new anchor to place it again. The panel is placed again whenever
    // its content changes size.
    void show(ShowRequest request);
    // The dismissal of a panel's container: hides the current panel, animated when `panelDismissDelay` > 0.
    static std::function<void()> dismissFromContainer(PanelCoordinator* coordinator);
    // The container of the panel on screen (null when none).
    DismissalContainer* currentContainer() const;
    // The anchor of the shown panel may no longer be hovered: its container checks whether to dismiss.
    void anchorHoverChanged();
    // Panels above the dock register how their content is built from what a dock item hands over (a value
    // of the kind's own record type); the host builds it for the item. Null when the kind has no builder.
    using ContentBuilder = std::function<QWidget*(const std::any& source)>;
    void registerContent(const QString& kind, ContentBuilder builder);
    QWidget* makeContent(const QString& kind, const std::any& source) const;
    // The same for a kind whose record is a Source: a value of another type builds nothing.
    template <typename Source, typename Build> void registerContentFor(const QString& kind, Build build) {
        registerContent(kind, [build = std::move(build)](const std::any& value) -> QWidget* {
            const auto* source = std::any_cast<Source>(&value);
            return source ? build(*source) : nullptr;
        });
    }

    // Whether the shown panel was asked to draw its background.
    bool currentShowsBackground() const { return m_currentShowsBackground; }
    // The frame key the shown panel anchors at (its id unless the show named one); none without a panel.
    const std::optional<QString>& currentAnchorFrameKey() const { return m_currentAnchorFrameKey; }
    // The anchor the shown panel is placed at now (a magnified icon's frame while it follows one), and the
    // icon's unmagnified frame it was shown with; none without a panel.
    std::optional<QRectF> currentAnchorRect() const {
        return m_currentlyDisplayedID ? std::optional(m_currentPlacement.anchorRect) : std::nullopt;
    }
    const std::optional<QRectF>& currentBaseAnchorRect() const { return m_currentBaseAnchorRect; }
    // Whether the shown panel moves with its magnified icon (it keeps the magnification live over a dock).
    bool followsMagnifiedAnchor() const { return m_followsMagnifiedAnchor; }
    // Moves the shown panel to a new anchor in place, without showing it again.
    void updateAnchorRect(const QRectF& rect);
    // The tallest content the shown panel may have before it scrolls; none when it may not scroll.
    std::optional<double> panelMaxContentHeight() const { return m_panelMaxContentHeight; }

    // A panel opened by a right click on a dock item: its content, anchored to the item, goes when the pointer
    // has left it and the anchor (unless the hover query answers true).
    struct DismissalContainerRequest {
        QString id;
        QString anchorFrameKey;
        DockPosition anchorPosition = DockPosition::bottom;
        platform::DisplayInfo screen;
        QRectF anchorRect; // screen coordinates, bottom-left origin
        double crossAxisClampInset = 0;
        OpenPanelRegistry* expansionController = nullptr;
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
    // The control panel drawer in its dismissal container, anchored under the id when no anchor key is given:
    // the content registered under ControlPanelDrawerSource::panelKind, built from the drawer's source. A show
    // of the id already visible changes nothing; without a registered view nothing shows (logged once).
    void showControlPanelDrawer(DismissalContainerRequest request, ControlPanelDrawerSource drawer);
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

Q_SIGNALS:
    // The panel on screen changed: another one, or none.
    void currentlyDisplayedIDChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF placement(const ShowRequest& request, const QSizeF& size) const;
    // After every frame of the magnification the panel follows: the anchor again from the icon as shown.
    void followMagnifiedAnchor();
    // The magnification's frame of the anchor icon while the panel follows it.
    std::optional<QRectF> magnifiedAnchorRect() const;
    void stopFollowingMagnification();
    // Fits the shown panel to its content and places it at its anchor.
    void placeCurrent();

    platform::Platform& m_platform;
    std::optional<QString> m_currentlyDisplayedID;
    QPointer<QWidget> m_currentPanel;
    QPointer<DismissalContainer> m_currentContainer;
    bool m_currentShowsBackground = false;
    std::function<void()> m_currentOnDismiss;
    // Where the shown panel goes: its request without content and dismissal.
    ShowRequest m_currentPlacement;
    std::optional<QString> m_currentAnchorFrameKey;
    std::optional<double> m_panelMaxContentHeight;
    bool m_placing = false;
    bool m_replacing = false; // a show hides the panel it replaces
    bool m_isWindowDragActive = false;
    bool m_isFileDragActive = false;
    bool m_loggedMissingDrawer = false;
    QList<QPointer<QWidget>> m_childPanels;
    // The shown panel's registration with a dock's magnification; the guard sees the dock go first.
    MagnificationPopoverRegistry* m_magnification = nullptr;
    QPointer<QObject> m_magnificationGuard;
    QUuid m_magnificationRegistration;
    bool m_followsMagnifiedAnchor = false;
    std::optional<QRectF> m_currentBaseAnchorRect;
    // The same with the dock's open panels.
    OpenPanelRegistry* m_openPanels = nullptr;
    QPointer<QObject> m_openPanelsGuard;
    QUuid m_openPanelRegistration;

    std::map<QString, ContentBuilder> m_contentBuilders;
};

} // namespace quayline
