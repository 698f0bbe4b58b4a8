#pragma once

#include "dock/WidgetStackServices.h"
#include "dock/WidgetStackSettings.h"
#include "dock/cells/DockItemCell.h"
#include "dock/cells/WidgetStackContent.h"
#include "dock/cells/WidgetStackContext.h"
#include "dock/cells/WidgetStackInput.h"
#include "dock/cells/WidgetStackPanels.h"
#include "dock/cells/WidgetStackTexts.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/DockIconHoverState.h"
#include "kit/WidgetBacking.h"
#include "model/WidgetStackConfig.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/MagnificationNearestSignal.h"
#include "widgets/framework/WidgetStackMountLifecycle.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMimeData;
class QObject;
class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class BuiltInWidgetRegistry;
class DockDropFace;
class DockExpansionController;
class DockHoverStatusState;
class DockKeyboardNavCoordinator;
class DockScrollRouter;
class DockPresenceMonitor;
class DropReceiverExclusionCapture;
class DropReceiverExclusionStore;
class FileTrayState;
class MagnifiedControlHost;
class MediaServiceProtocol;
class NowPlayingWidgetContent;
class QuaylineService;
class TrashStatusMonitor;
class WidgetStackDeck;
class WidgetStackDeckHint;
class WidgetStackFaceNode;
class WidgetStackScrolling;
class WidgetPagingStore;

// The tile of a widget stack: one to three icon slots along the dock, with the slot gap between them. It shows the
// stack's active widget on its card: a style variant, one of the dock's own built-in tiles, a registered module or a
// loaded marketplace widget, laid out at the design slot size and scaled to the icon size; a widget the tile cannot
// draw leaves the slot clear. Given a coordinator, the card is a layer in the tile's own magnification slot (as wide
// as the slots it spans): it grows under the pointer when the stack magnifies, and magnified neighbours push it aside
// either way.
class WidgetStackView final : public DockItemCell, public DockTooltipSource {
public:
    struct Inputs {
        platform::Platform* platform = nullptr; // none: no magnification slot
        // Reads the stack's current definition; the stack as resolved when unset.
        std::function<WidgetStackConfig()> stack;
        WidgetStackConfig resolvedStack;
        double iconSize = 48;
        int layoutSlotSpan = 1;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool magnifies = false;
        bool keepMagnificationWithPanels = false;
        DockKeyboardNavCoordinator* reorderCoordinator = nullptr;
        DropReceiverExclusionStore* dropExclusionStore = nullptr;
        double cardRadius = 0;
        // False: the card stays clear and only the face shows (previews that draw a card of their own).
        bool drawsCard = true;
        // How much denser the card is drawn while magnified (the magnification scale when it magnifies), else 1.
        double contentsScaleBoost = 1;
        // Where the Trash tile's panel opens: the frame registry and panel host, the shelf and the screen.
        DockIcon::Environment environment{};
        DockExpansionController* expansionController = nullptr;
        std::optional<platform::DisplayInfo> panelScreen{};
        TrashStatusMonitor* trashMonitor = nullptr; // none: the Trash is taken to hold something
        FileTrayState* fileTrayState = nullptr;
        MediaServiceProtocol* mediaService = nullptr;
        AudioDeviceServiceProtocol* audioService = nullptr;
        WidgetStackSettings settings{};
        // What the media service reports as playing now; unset or none: nothing plays.
        std::function<std::optional<WidgetStackTexts::Media>()> nowPlaying;
        // The services handed to modules; unset: the platform's clock and scheduler alone.
        std::function<BuiltInWidgetServices()> services;
        // None: WidgetStackContent::registry(). The tile keeps the one it was made with for its presence calls.
        const BuiltInWidgetRegistry* registry = nullptr;
        // Scrolling over the tile goes through it while the pointer is over the tile; none: no scrolling.
        DockScrollRouter* scrollRouter = nullptr;
        // Where the page shown is kept; none: the tile's own. A page turn never writes the stack library.
        WidgetPagingStore* pagingStore = nullptr;
        // Every hover entry waits for the sweep delay while one is given.
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        DockHoverStatusState* hoverStatus = nullptr; // shows the hover title; none: no name shown
        DockPresenceMonitor* presenceMonitor = nullptr;
        QuaylineService* quaylineService = nullptr;
        // Opens the Trash (the application's file manager); none: a click on the Trash opens nothing.
        std::function<void()> openTrash;
        // The dock's own Trash stack, whose pictures every Trash tile shows; unset: the drawn instance's own.
        std::function<WidgetStackConfig()> trashStack;

        // Takes the services the dock's tiles share, and what plays now from its media service.
        void useServices(const WidgetStackServices& shared);
    };

    static constexpr double pixelsPerItem = 35;
    // The spring a changed span slides the slot on.
    static constexpr double spanResponse = 0.3, spanDamping = 1.0;

    explicit WidgetStackView(Inputs inputs);
    ~WidgetStackView() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    WidgetStackConfig stack() const;

    // The stack's visible widgets for the dock's orientation, with the requested one active (clamped).
    WidgetStackContext stackContext(int requestedIndex) const;
    WidgetStackContext stackContext() const { return stackContext(stack().activeIndex); }
    std::optional<WidgetInstance> activeInstance() const { return stackContext().activeInstance; }
    int span() const;
    // `span` slots at an icon size, with the 4-point gaps between them.
    static QSizeF slotSize(double iconSize, int span, bool isVertical);
    // The slot faces are laid out in: the slot, raised to the 48-point reference icon size when smaller.
    QSizeF designSlotSize() const;
    // What a module gets for an instance (none: the module's own id stands for it).
    BuiltInWidgetContext widgetContext(const BuiltInWidgetModule& module, const WidgetInstance* instance) const;

    QString tooltip() const;
    QString hoverTitle() const;
    std::optional<MediaTooltipInfo> mediaTooltipInfo() const;
    // The name pill of the hovered tile on a dock without a shared hover-status line.
    std::optional<TooltipData> tooltipRequest() const override;

    // What draws the active widget now, and the node that draws it (none for an empty stack).
    const WidgetStackContent::Resolution& content() const { return m_content; }
    DockNode* contentNode() const { return m_contentNode; }
    // The dot shown while a marketplace update waits for the active widget; none otherwise.
    DockNode* updateBadge() const { return m_updateBadge; }
    // The active widget's face node when a module, variant or marketplace widget draws it.
    WidgetStackFaceNode* faceNode() const;
    // The built-in now-playing face while it is the active widget, else none; a scroll over a lone one steps the
    // volume through it.
    NowPlayingWidgetContent* nowPlayingFace() const;
    // Reads the stack again: a page turn or a changed widget rebuilds the content, an unchanged one keeps it.
    void refresh();

    MagnificationNearestSignal& isNearestSignal() const { return *m_isNearestSignal; }

    // The host of the card's layer while the tile has a slot, else none.
    MagnifiedControlHost* magnificationHost() const { return m_host; }
    DockNode& card() const { return *m_card; }
    // Whether the picture of the card's image fill is still being read.
    bool isLoadingCardImage() const;

    // Records the tile's laid-out frame under its identifier, where its panels anchor, and, while the widget it
    // shows takes drops itself, in the bar's drop-exclusion store.
    void captureFrame() const;
    // Whether the widget shown takes drops on its own face (Trash, file tray, AirDrop).
    bool hostsDropTarget() const;
    // A drag over the tile, handed to the face when it takes drops: the operation to propose, none when the tile
    // does not take the drag. dropped is true when the drop was taken.
    std::optional<Qt::DropAction> dragMoved(const QMimeData& data);
    void dragLeft();
    bool dropped(const QMimeData& data);

    // Hits follow the card where its slot draws it, and reach 20 points beyond the tile toward the screen edge.
    bool contains(const QPointF& point) const override;
    static constexpr double gestureBandWidth = 20;
    // The tile's bounds with the band on the dock's edge: where its press, click, right click and hover land.
    QRectF gestureBounds() const;

    // Whether the widget it shows is the Trash: a secondary click then opens the Trash actions panel.
    bool showsTrash() const;
    bool acceptsPointer() const override;
    bool pointerEvent(const DockPointerEvent& event) override;
    // The tile's press, click, right click and hover; none without a platform.
    WidgetStackInput* input() const { return m_input.get(); }

    // Whether the active widget has a panel, and opening, toggling and closing it.
    bool hasPanel() const;
    // What decides the panel; `probe` false leaves out what only building a module's or provider's panel tells.
    WidgetStackPanels::Widget panelWidget(bool probe = true) const;
    // Opens the active widget's panel; false when it has none.
    bool showPanel();
    void togglePanel();
    bool isPanelOpen() const;
    // The active widget's click when it is no panel toggle.
    void handleTap(const QString& typeId);
    // The dock window holding the tile was shown: a stack with a primary widget shows it again. A tile drawn in no
    // window appears when it is made.
    void handleAppear();
    // Withdraws the hover when the tile leaves the dock.
    void handleDisappear();
    // The tile as its panels see it.
    WidgetStackPanels::Tile panelTile() const;
    // The Trash actions panel, from the panel host; the argument closes it.
    QWidget* trashPanelContent(std::function<void()> dismiss);
    // The file tray widget's panel with the tray's file count now: "Open Tray" opens the shelf without focusing the
    // tray, "Clear All" clears the selection and then the tray. The argument closes it.
    QWidget* fileTrayPanelContent(std::function<void()> dismiss);

    // Paging, the volume and widget scrolling, and the return to the primary widget; none without a platform.
    WidgetStackScrolling* scrolling() const { return m_scrolling.get(); }
    WidgetStackDeckHint* deckHint() const;
    // The card deck while two or more widgets show, else none.
    WidgetStackDeck* deck() const { return m_deck; }
    void beginHoverScroll();
    void endHoverScroll();
    // A hovered weather slot asks for its forecast ahead of its panel; nothing is shown of it.
    void prefetchWeather();
    void selectWidget(int index, bool animated, int direction, bool derive);
    // Puts the page into the paging store and shows it; only selectWidget calls it.
    void setActiveIndex(int index, bool animated);

protected:
    void sizeChanged(const QSizeF& oldSize) override;

private:
    void placeCard();
    void placeContent(const WidgetStackContext& context);
    void placeUpdateBadge(const WidgetStackContext& context);
    void placeBadgeFrame();
    // The raster's room beyond the tile for the badge and a deck's cards.
    void placeLayerMargins();
    // The card's backing from the widget card settings.
    WidgetBacking::Inputs cardBacking() const;
    // The card's corner radius in the design points faces and deck cards are laid out in.
    double designCardRadius() const;
    // Gives a deck card the card's backing and frame clock.
    void dressCard(DockNode& card) const;
    // The tile's card and the deck's as the deck now stands.
    void placeDeckCards();
    std::unique_ptr<DockNode> makeContent(const WidgetStackContent::Resolution& resolution,
                                          const WidgetStackContext& context, const QSizeF& contentSize) const;
    bool placeDeck(const WidgetStackContext& context, const QSizeF& design);
    std::unique_ptr<DockNode> makeCard(int index) const;
    WidgetPagingStore& pagingStore() const;
    WidgetStackTexts::Sources textSources() const;
    // What a built-in tile's face is drawn from beyond the instance; equal keys keep the face.
    QString legacyContentKey(const WidgetStackContent::Resolution& resolution) const;
    const BuiltInWidgetRegistry& registry() const;

    Inputs m_inputs;
    // The tile's hover, as its card's tint shows it; made before the card that reads it.
    std::unique_ptr<DockIconHoverState> m_cardHover = std::make_unique<DockIconHoverState>();
    DockNode* m_card = nullptr;
    // Holds the face at the design slot size, scaled to the card.
    DockNode* m_scaler = nullptr;
    DockNode* m_contentNode = nullptr;
    DockNode* m_updateBadge = nullptr;
    WidgetStackContent::Resolution m_content;
    // What the content was built for; equal keys keep the drawn face.
    QString m_contentKey;
    // The quick-action button under the pointer, named by the quick-actions tile it draws.
    mutable std::optional<QString> m_controlPanelHoveredButton;
    // The pointer over the face, in the face's coordinates.
    std::optional<QPointF> m_facePointer;
    std::unique_ptr<MagnificationNearestSignal> m_isNearestSignal = std::make_unique<MagnificationNearestSignal>();
    MagnifiedControlHost* m_host = nullptr;
    // Tells the stack's presence-aware widgets that they are on the dock while this tile is.
    WidgetStackMountLifecycle m_mountLifecycle;
    mutable std::unique_ptr<WidgetPagingStore> m_ownPaging;
    std::unique_ptr<WidgetStackScrolling> m_scrolling;
    WidgetStackDeck* m_deck = nullptr;
    QString m_deckKey;
    bool m_pageAnimated = true;
    WidgetStackInput::Inputs inputInputs();
    bool isBeingDragged() const;
    // The face shown, when it takes drops.
    DockDropFace* dropFace() const;
    void applyPressScale();
    // Hands a pointer event to the active face in its own coordinates; true when the face took it.
    bool forwardToFace(const DockPointerEvent& event);
    // Where the pointer is over the face (none: not over it); a change of what the face names there is told.
    void followFacePointer(std::optional<QPointF> position);
    std::optional<QString> faceTooltip() const;
    void updateHoverStatus(bool hovered);

    std::unique_ptr<WidgetStackInput> m_input;
    // Whether the face's own control took the last press.
    bool m_faceTookPress = false;
    // The tile's entry in the bar's drop-exclusion store; none without a store.
    std::unique_ptr<DropReceiverExclusionCapture> m_dropExclusion;
    // Whether a drag is over a face that takes drops.
    bool m_dragEntered = false;
    // The slot's length along the dock, on its spring when the span changes.
    void placeSpan();
    void resizeAlong(double along);
    DockSlideSpring m_spanSpring{0.0};
    std::unique_ptr<DockFrameTicker> m_spanTicker;
    std::optional<int> m_placedSpan;
    double m_placedIconSize = 0;
    bool m_placedVertical = false;
    // Follows the dock window's showing and hiding.
    void watchAppearance();
    std::unique_ptr<QObject> m_appearance;
    QWidget* m_appearanceWindow = nullptr;
    bool m_appeared = false;
    // The shared paging store's changes, and whether the tile is writing its own page there.
    QMetaObject::Connection m_pagingConnection;
    bool m_writingPage = false;
    // The page last seen (the stack's index and the visible one it lands on).
    std::optional<std::pair<int, int>> m_seenPage;
    bool m_pointerOver = false;
};

} // namespace quayline
