#pragma once

#include "panelhost/AnchoredPanelHost.h"
#include "panelhost/ChildPanelHost.h"
#include "panelhost/ChildPanelOwners.h"
#include "panelhost/ControlPanelDrawerSource.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/MagnificationPopoverRegistry.h"
#include "panelhost/OpenPanelRegistry.h"
#include "panelhost/PanelAnchorProjection.h"
#include "panelhost/PanelPlacement.h"
#include "panelhost/PanelPresence.h"
#include "panelhost/PanelPresentationState.h"
#include "panelhost/PanelTrackingHost.h"
#include "platform/Appearance.h"
#include "platform/Displays.h"
#include "platform/Scheduler.h"
#include "platform/WindowServer.h"
#include "settings/store/DockPosition.h"
#include "settings/store/PanelPresentationStyle.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class ChildPanelStack;
class DismissalContainer;
class PanelBackgroundAttachment;
class PanelPresentationEffect;
class PanelResizeAnimator;
class PinnedPanelManager;

// The floating panel host: the one window every dock panel is shown in, beside the dock item that opened it. It
// shows one panel (with its child panels) at a time, replacing one by another at once or by a short morph, plays
// the entrance and exit, keeps the dock told that a panel is open, and hides the panel in two steps (at once, and
// the windows after the exit). An override-redirect pop-up that never takes the keyboard unless the panel asks for
// it or is clicked. One instance, owned by the service container and reached through shared(). Main thread.
class PanelCoordinator : public FloatingNSWindow,
                         public PanelTrackingHost,
                         public AnchoredPanelHost,
                         public ChildPanelHost {
    Q_OBJECT
public:
    using AnchorPosition = DockPosition;
    static constexpr double morphDelay = 0.08;
    static constexpr double exitDelay = 0.24;
    static constexpr double dismissalGrace = 0.3;
    static constexpr double fadeDuration = 0.16;
    static constexpr double defaultDockAnchorPadding = 4;

    explicit PanelCoordinator(platform::Platform& platform);
    ~PanelCoordinator() override;

    static PanelCoordinator* shared();
    static void setShared(PanelCoordinator* instance);

    // Text fields in a panel take keyboard input; the panel takes it only when asked.
    bool canBecomeKeyWindow() const override { return true; }

    // One panel to show, anchored at a dock item.
    struct ShowRequest {
        QString id;
        std::optional<QString> anchorFrameKey;                // the frame the panel anchors at; the id when absent
        DismissalContainer* content = nullptr;                // the host takes it
        AnchorPosition anchorPosition = DockPosition::bottom; // the side of the screen the anchoring dock is on
        QRectF anchorRect;                                    // screen coordinates, bottom-left origin
        double crossAxisClampInset = 0;
        platform::DisplayInfo screen;
        // The open panels of the dock the panel is shown over: it counts among them while it shows.
        OpenPanelRegistry* expansionController = nullptr;
        // The dock magnification the panel is shown over: it pauses, or stays live but frozen, while it shows.
        MagnificationPopoverRegistry* magnificationCoordinator = nullptr;
        bool keepsMagnificationLive = false;
        std::function<bool()> shouldValidate; // whether the anchor is still hovered
        bool showsBackground = true;
        // The content may scroll: the panel never grows past the screen's visible frame across the dock.
        bool allowsScrolling = false;
        // Places the panel itself: given its size, the top-left origin of the window in global coordinates.
        std::function<QPointF(const QSizeF&)> freePositioner;
        bool playsHaptic = false;
        bool animated = true;
        std::function<void()> onDismiss;
    };
    // Shows the panel. The id already on screen stays as it is (the content brought is dropped); another id
    // replaces the panel, by a morph when the pointer moved from one dock item to another.
    void show(ShowRequest request);
    // Ends the panel at once for the rest of the application; its windows go now, or after the exit when animated.
    // The dismissal action runs once, after the host forgot the panel, unless suppressed.
    void hide(bool animated, bool suppressOnDismiss);
    // Takes the windows off the screen and clears the window-level state.
    void finishHide();
    // The dismissal of a panel's container: hides the current panel, animated when `panelDismissDelay` > 0.
    static std::function<void()> dismissFromContainer(PanelCoordinator* coordinator);

    // State of the shown panel.
    const std::optional<QString>& currentlyDisplayedID() const { return m_currentlyDisplayedID; }
    PanelPresence& presence() { return m_presence; }
    ChildPanelOwners& childPanelOwners() { return m_childPanelOwners; }
    PanelAnchorProjection& anchorProjection() { return m_anchorProjection; }
    // The panels pinned from this host; one manager for the host's life.
    PinnedPanelManager* pins() const { return m_pins; }
    const std::optional<QRectF>& currentAnchorRect() const { return m_currentAnchorRect; }
    const std::optional<QString>& currentAnchorFrameKey() const { return m_currentAnchorFrameKey; }
    const std::optional<QRectF>& currentBaseAnchorRect() const { return m_currentBaseAnchorRect; }
    bool followsMagnifiedAnchor() const { return m_followsMagnifiedAnchor; }
    AnchorPosition currentAnchorPosition() const override { return m_currentAnchorPosition; }
    bool presentationAnimates() const { return m_presentationAnimates; }
    PanelPresentationState* presentationState() const { return m_presentationState; }
    PanelBackgroundAttachment* backgroundAttachment() const { return m_backgroundAttachment.get(); }
    QSizeF targetContentSize() const { return m_targetContentSize; }
    bool isMorphPending() const { return m_morph.has_value(); }
    // The unit point the shown panel's entrance scales about (the side a morphed panel grows from).
    std::optional<QPointF> currentScaleAnchor() const;
    bool isDismissalPending() const { return m_dismissalWorkItem.has_value(); }
    // The container of the panel on screen and its content (null when none); the host owns them.
    DismissalContainer* currentContainer() const;
    QWidget* currentPanel() const { return m_currentPanel; }
    bool currentShowsBackground() const { return m_backgroundAttachment != nullptr; }
    // The largest content of the shown panel on its screen, its height what content may read before it scrolls;
    // none while no panel shows.
    std::optional<QSizeF> maxContentSize() const { return m_maxContentSize; }
    std::optional<double> panelMaxContentHeight() const {
        return m_maxContentSize ? std::optional<double>(m_maxContentSize->height()) : std::nullopt;
    }

    // What the leave-to-dismiss tracking of the shown panel reads and writes.
    bool isShowingPanel() const override { return m_currentlyDisplayedID.has_value(); }
    // The pointer is inside the panel or a zone that counts as inside.
    bool mouseIsWithinPanel() const override { return m_mouseIsWithinPanel; }
    void setMouseIsWithinPanel(bool within) override { m_mouseIsWithinPanel = within; }
    // True while a window is dragged out of a preview card (the drag controller's hook sets it).
    bool isWindowDragActive() const override { return m_isWindowDragActive; }
    void setWindowDragActive(bool active) { m_isWindowDragActive = active; }
    // True while a file dragged out of a panel row is in flight.
    bool isFileDragActive() const override { return m_isFileDragActive; }
    void setFileDragActive(bool active) override { m_isFileDragActive = active; }
    // The shown panel's own reason to stay open.
    bool shouldValidate() const override { return m_shouldValidate && m_shouldValidate(); }
    std::optional<QRectF> visibleChildPanelsFrame() const override;
    QList<QRectF> visibleChildPanelFrames() const override;

    // The shown panel as the frame registry of its dock moves it with its anchor.
    bool showsPanel() const override { return m_currentlyDisplayedID.has_value(); }
    std::optional<QString> panelAnchorFrameKey() const override { return m_currentAnchorFrameKey; }
    std::optional<platform::DisplayInfo> panelScreen() const override { return m_currentScreen; }
    void setPanelBaseAnchorRect(const QRectF& rect) override { m_currentBaseAnchorRect = rect; }
    std::optional<QRectF> panelMagnifiedAnchorRect() const override { return magnifiedAnchorRect(); }
    void movePanelToAnchor(const QRectF& rect) override { updateAnchorRect(rect); }

    // The anchor of the shown panel may no longer be hovered: its container checks whether to dismiss.
    void anchorHoverChanged();
    // Moves the shown panel to a new anchor in place, without showing it again.
    void updateAnchorRect(const QRectF& rect);
    // The content of the panel shown from a dock on that side reports a new size: the window takes it, beside the
    // anchor.
    void contentSizeDidChange(AnchorPosition anchorPosition, const QSizeF& size);
    // The placement rule's view of the shown panel for a content size beside an anchor.
    PanelPlacementRequest placementRequest(AnchorPosition anchorPosition, const QSizeF& contentSize,
                                           const QRectF& anchorRect) const;
    // The area child panels of a panel with that frame are placed in.
    QRectF childPanelArea(const platform::DisplayInfo& screen, const QRectF& panelFrame) const override;
    // The largest panel on the screen for the current anchor position.
    QSizeF maxPanelSize(const platform::DisplayInfo& screen) const override;
    // A move of the panel's window (and its backing) towards a frame is under way.
    bool isFrameAnimating() const;
    // The panel's size is still changing: its window moves, its content animates to a size or has asked for one
    // not taken yet.
    bool isResizing() const;

    // Window behaviour.
    void setOverlaySpace(paneforge::WindowOverlaySpace* space) override;
    paneforge::WindowOverlaySpace* overlaySpace() const override { return FloatingNSWindow::overlaySpace(); }
    // Hands the overlay space on to the child panels, the backing window and the pinned panels.
    void applyOverlaySpaceToChildPanels();
    // The light or dark look of the panel and everything that belongs to it, from the settings.
    void applyAppearance();
    std::optional<platform::ColorScheme> appearance() const override { return m_appearance; }
    // `presence` follows `currentlyDisplayedID`.
    void syncPresence();
    // Fades the panel (and its backing window) to the alpha.
    void fadeAlpha(double alpha);
    // While the panel holds the keyboard: orders it out and front again, above other windows.
    void reorderFront();
    // The gap between the screen's dock and its panels.
    double dockAnchorPadding(const std::optional<platform::DisplayInfo>& screen) const;
    // The keyboard: the panel or one of its child panels takes it when a field asks or on a click, and gives it
    // back when that child closes or the panel hides.
    void takeKeyboard();
    void giveBackKeyboard();
    // The panel window itself holds it (not a child panel).
    bool holdsKeyboard() const;
    // Gives the keyboard back while the panel stays in front: what a closing view with a text field leaves.
    void relinquishKeyFocus();

    // Child panels opened from rows of the shown panel (submenus), by depth from 0, in the host's stack. Presenting
    // one at a depth closes those at that depth and deeper first; the host owns the content. `rowY` is the opening
    // row's vertical centre on the screen, for rows of the main panel.
    void presentChildPanel(int depth, bool retainOriginalFrame, std::optional<double> rowY, const QVariant& owner,
                           QWidget* content);
    void presentChildPanel(int depth, QWidget* content) { presentChildPanel(depth, false, std::nullopt, {}, content); }
    void dismissChildPanels(bool animated, int depth);
    void closeAllChildPanelsNow();
    // False for a negative depth or one without an open child panel; else whether its window shows.
    bool isChildPanelVisible(int depth) const;
    // The owner stored for the depth equals `owner` (both none counts as equal) and that child shows.
    bool isChildPanelOpen(int depth, const QVariant& owner) const;
    // The windows of the visible child panels in depth order; none when no child panel shows.
    std::optional<QList<QWidget*>> visibleChildPanelWindows() const;
    std::optional<QList<QWidget*>> childWindows() const { return visibleChildPanelWindows(); }
    const ChildPanelStack& childPanels() const { return *m_childPanels; }

    // The child panel stack's view of the host.
    std::optional<platform::DisplayInfo> currentScreen() const override { return m_currentScreen; }
    QRectF panelWindowFrame() const override { return frame(); }
    QWidget* wrapChildContent(QWidget* content, const ChildPanelPresentation& presentation) override;
    std::unique_ptr<ChildPanelBacking> makeChildBacking(const platform::DisplayInfo& screen,
                                                        const ChildPanelPresentation& presentation) override;
    bool takeChildKeyboard(FloatingNSWindow& window) override;
    void giveBackChildKeyboard(FloatingNSWindow& window) override;

    // Hides the scrollers of every scroll view in `view`, now and three more times 0.06 s apart for the scroll
    // views its content makes late.
    static void configureScrollViews(platform::Platform& platform, QWidget* view, int repeats);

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

    // A panel opened by a right click on a dock item: its content, anchored to the item, goes when the pointer
    // has left it and the anchor (unless the hover query answers true).
    struct DismissalContainerRequest {
        QString id;
        QString anchorFrameKey;
        AnchorPosition anchorPosition = DockPosition::bottom;
        platform::DisplayInfo screen;
        QRectF anchorRect; // screen coordinates, bottom-left origin
        double crossAxisClampInset = 0;
        OpenPanelRegistry* expansionController = nullptr;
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

    // Written by the dock containers, keyed by the stable screen identifier: the dock background in screen
    // coordinates (bottom-left origin; zero while hidden) and the edge padding that panels anchor with.
    std::map<QString, QRectF> dockBackgroundFrames;
    std::map<QString, double> dockAnchorPaddings;

Q_SIGNALS:
    // The panel on screen changed: another one, or none.
    void currentlyDisplayedIDChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void freshShow(ShowRequest request, std::optional<QPointF> scaleAnchor, bool morphing);
    // Schedules the morph to another panel and answers true, or answers false when the show goes on at once.
    bool morphCheck(ShowRequest& request);
    void performMorph();
    void cancelMorph();
    void finishHideIfIdle();
    // The dock keeps magnifying while the panel shows.
    bool isLive() const;
    MagnifiedFrameLookup magnifiedFrameLookup() const;
    void updateCrossAxisShift(AnchorPosition anchorPosition, const QRectF& panelFrame, const QRectF& anchorRect);
    // The window and its backing at the frame now, or moved there by the resize animation.
    void setFramesNow(const QRectF& frame, bool display);
    void setFramesAnimated(const QRectF& frame);
    void stopFrameAnimation();
    // The child panels again beside the panel's new frame, level by level.
    void placeChildPanels(const QRectF& panelFrame, bool animated);
    void markPresentationReady(PanelPresentationState* state);
    void followMagnifiedAnchor();
    std::optional<QRectF> magnifiedAnchorRect() const;
    void stopFollowingMagnification();
    void placeBacking();
    // The panel's own window or a child panel's.
    bool takeKeyboardFor(FloatingNSWindow& window);
    void setCurrentlyDisplayedID(std::optional<QString> id);
    double globalSpeed() const;

    platform::Platform& m_platform;
    bool m_mouseIsWithinPanel = false;
    bool m_isWindowDragActive = false;
    bool m_isFileDragActive = false;
    std::optional<QString> m_currentlyDisplayedID;
    PanelPresence m_presence;
    ChildPanelOwners m_childPanelOwners;
    PinnedPanelManager* m_pins = nullptr;
    std::optional<QRectF> m_currentAnchorRect;
    std::optional<QString> m_currentAnchorFrameKey;
    std::optional<QRectF> m_currentBaseAnchorRect;
    bool m_followsMagnifiedAnchor = false;
    std::function<bool()> m_shouldValidate;
    std::function<void()> m_currentOnDismiss;
    std::optional<QUuid> m_popoverRegistrationID;
    std::optional<QUuid> m_magnificationPopoverID;
    // Weak: the guards see the dock go first.
    OpenPanelRegistry* m_expansionController = nullptr;
    QPointer<QObject> m_expansionGuard;
    // Screen coordinates (bottom-left origin), converted from the request's top-left origin.
    std::function<QRectF(const QSizeF&, const platform::DisplayInfo&)> m_freePositioner;
    double m_crossAxisClampInset = 0;
    PanelAnchorProjection m_anchorProjection;
    bool m_presentationAnimates = true;
    MagnificationPopoverRegistry* m_magnificationCoordinator = nullptr;
    QPointer<QObject> m_magnificationGuard;
    QPointer<QWidget> m_hostedContent;        // the window's content view while a panel is shown: the wrapper
    QPointer<DismissalContainer> m_container; // the panel's content, inside the wrapper
    std::unique_ptr<PanelBackgroundAttachment> m_backgroundAttachment;
    AnchorPosition m_currentAnchorPosition = DockPosition::bottom;
    std::optional<platform::DisplayInfo> m_currentScreen;
    QSizeF m_targetContentSize;
    QPointer<PanelPresentationState> m_presentationState;
    std::unique_ptr<PanelPresentationEffect> m_presentationEffect;
    std::optional<platform::Scheduler::Token> m_dismissalWorkItem;
    // The second half of a morph: its request and the point the new panel grows from.
    struct PendingMorph {
        platform::Scheduler::Token token = 0;
        ShowRequest request;
        QPointF growthPoint;
    };
    std::optional<PendingMorph> m_morph;

    bool m_allowsScrolling = false;
    std::optional<QSizeF> m_maxContentSize;
    std::unique_ptr<PanelResizeAnimator> m_frameAnimator; // the window's moves, with its backing
    QPointer<QWidget> m_currentPanel;
    bool m_replacing = false; // a show hides the panel it replaces
    // Which of the panel's windows holds the keyboard: the panel's own or a child panel's.
    std::optional<platform::WindowId> m_keyboardHolder;
    std::optional<platform::ColorScheme> m_appearance;
    std::optional<platform::Scheduler::Token> m_fadeTick;
    bool m_loggedMissingDrawer = false;
    std::unique_ptr<ChildPanelStack> m_childPanels;
    std::map<QString, ContentBuilder> m_contentBuilders;
};

} // namespace quayline
