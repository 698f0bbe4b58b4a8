#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockScrollVisibilityModifier.h"
#include "dock/cells/DockCardPulse.h"
#include "dock/icon/DockIconHoverDecorations.h"
#include "dock/icon/DockIconLifecycle.h"
#include "dock/icon/DockIconState.h"
#include "dock/icon/DockIconViewState.h"
#include "dock/icon/DockIndicator.h"
#include "dock/icon/DockLongPressModifier.h"
#include "dock/icon/DockPressEffect.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/icon/MiddleClickView.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/IconEffectTracks.h"
#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationLayerHostView.h"
#include "kit/MediaTooltipInfo.h"
#include "kit/TooltipAnimationStyle.h"
#include "kit/TooltipData.h"
#include "model/DockAppState.h"
#include "model/DockItemIconPresentation.h"
#include "platform/RunningApp.h"
#include "settings/store/DockPosition.h"
#include "settings/store/RunningAppIndicatorStyle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTransform>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameRegistry;
class DockNavController;
class PanelCoordinator;
struct DockSettings;

// What a cell shows as the icon: a picture (drawn from the pixmap cache at the largest magnified size), or
// its own drawing into the given rectangle when `paint` is set.
struct DockIconContent {
    SharedIconImage image;
    std::function<void(QPainter&, const QRectF&)> paint;
};

// The generic view of one dock item: the icon with its card, badge, label, window dots and running
// indicator; the hover machine (entry and exit delays, fast sweeps, suppression while the row scrolls,
// hover-to-activate); tap, long press and middle click; the frame registration, the tooltip request, the
// magnification slot; and the launch bounce, wiggle and quit pulse. Animations tick only while they move.
class DockIcon : public MagnificationLayerHostView, public DockScrollVisibilityTarget, public DockTooltipSource {
public:
    using Kind = DockIconState;
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    static constexpr double exitDelay = 0.06;      // seconds
    static constexpr double fastSweepDelay = 0.16; // seconds, the least entry delay during a fast sweep
    static constexpr double pointerSlack = 4;      // points around the icon that still count as inside
    static constexpr double labelMinimumIconSize = 40;
    static constexpr double pressedScale = DockPressEffect::pressedScale;
    static constexpr double quitPulseLowScale = IconEffectTimelines::quitPulseLowScale;
    static constexpr double launchBounceHeight = 0.15; // of the icon size
    static constexpr double dimBrightness = -0.2;

    // Set by the cell, in this order.
    struct Inputs {
        QString id;
        QString name;
        Kind state = Kind::idle;
        std::optional<QString> iconContentID;
        std::optional<qint64> pinnedIndex;
        std::optional<qint64> keyboardIndex;
        DockNavController* navController = nullptr;
        bool insetIcon = false;
        bool clipIcon = false;
        bool flexAxis = false;
        std::optional<QString> indicatorLabel;
        std::function<void()> onTap;
        std::function<void()> onLongPress;        // empty: none
        std::function<void()> onMiddleClick;      // empty: none
        std::function<void()> onHoverActivated;   // empty: none
        std::function<void()> onHoverDeactivated; // empty: none
        DockIconContent icon;
        Painter overlay;
        double iconSize = 48;
        double adornmentTextSize = 12;
        DockPosition dockPosition = DockPosition::bottom;
        RunningAppIndicatorStyle indicatorStyle = RunningAppIndicatorStyle::dot;
        bool enableMagnification = false;
        double magnificationScale = 1;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        double iconInsetPadding = 0;
        double iconScale = 1;
        bool hoverToActivate = false;
        double hoverCommitDelay = 0;
        double hoverActivateDelay = 0.5;
        bool instantHoverWhenPanelOpen = false;
        double longPressDelay = 0.5;
        bool enhancedRunningIndicators = false;
        bool showSingleWindowDot = false;
        bool focusedAppHandleBar = false;
        bool dimMinimizedIcons = false;
        double minimizedIconDimOpacity = 0.6;
        bool isSubdued = false;
        bool isDraggable = false;
        bool showNotificationBadge = false;
        std::optional<qint64> notificationCount;
        qint64 windowCount = 0;
        bool allMinimized = false;
        std::optional<platform::RunningApp> runningApp;
        std::optional<MediaTooltipInfo> mediaInfo;
        bool showsTooltip = true;
        TooltipAnimationStyle tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
        bool enableHoverHaptic = false;
        bool enableBounceAnimation = false;
        double cardBackgroundOpacity = 1;
        QList<QColor> cardTintColors;
        bool collapseLabelWhenMagnified = false;
    };

    // What the bar around the icon provides.
    struct Environment {
        DockFrameRegistry* frameRegistry = nullptr;
        // The panel host asked about shown panels; none: PanelCoordinator::shared().
        PanelCoordinator* panels = nullptr;
        double cardCornerRadiusExtra = 0;
        // None: the dock's accent colour (the custom one when set).
        std::optional<QColor> accentColor;
        // The bar root's coordinates to the frame registry window's; identity when empty.
        std::function<QPointF(const QPointF&)> rootToWindow;
        // The icon's frame in the magnification row's coordinates; its untransformed frame in the root's
        // when empty.
        std::function<QRectF(const DockNode&)> magnificationFrame;
        // The screen of this dock: keyboard focus lifts and labels icons on the navigated screen only.
        std::optional<platform::DisplayInfo> panelScreen;
        // The row's reflection on the shelf (dockIconReflection); none: no reflection.
        std::optional<MagnificationLayerReflection> reflection;

        static Environment fromSettings(const DockSettings& settings, DockFrameRegistry* frameRegistry);
    };

    // Values derived from the inputs on every change.
    struct Derived {
        double maxScale = 1;
        bool showLabel = false;
        bool labelCollapsed = false;
        double labelHeight = 0;
        double iconFrameSize = 0;
        double visualIconSize = 0;
        bool isDimmed = false;
        double dimOpacity = 1;
        DockCardState cardState = DockCardState::idle;
        bool isNonAppIcon = false;
        bool isRunningIdle = false;
        bool useCardStyle = false;
        double cardInset = 0;
        double cardCornerRadius = 0;
        bool hasBadge = false;
        bool showsRunningIndicator = false;
        bool showsWindowDots = false;
    };

    // Geometry of the icon in its own coordinates.
    struct Layout {
        QSizeF size;           // the node's size
        QRectF content;        // the icon slot (iconSize square, or the open axis with flexAxis)
        QRectF indicator;      // empty without a running indicator
        QRectF iconFrame;      // iconFrameSize square (label excluded)
        QRectF image;          // where the picture lands, at rest size
        QRectF label;          // empty without a label
        QRectF windowDots;     // the card style's dots strip; empty without
        QRectF badge;          // empty without a badge
        double clipRadius = 0; // of the picture's rounded clip; 0 without clipIcon
    };

    static Derived derive(const Inputs& inputs, double cardCornerRadiusExtra, bool isHovered, bool isNearest);
    static double labelHeightFor(double adornmentTextSize);
    // The node's size for these inputs (flexAxis keeps `alongAxis` along the dock's axis).
    static QSizeF cellSize(const Inputs& inputs, double alongAxis = 0);
    // The inputs every cell takes from the settings snapshot as they stand.
    static void applySettings(Inputs& inputs, const DockSettings& settings);
    static Layout layout(const Inputs& inputs, const Derived& derived, const QSizeF& size);
    static DockIndicator::Style indicatorStyleFor(const Inputs& inputs);
    // Registers the frame of every icon under `root` and moves their magnification slots.
    static void captureFrames(DockNode& root);

    DockIcon(platform::Platform& platform, Inputs inputs, Environment environment);
    DockIcon(platform::Platform& platform, Inputs inputs);
    ~DockIcon() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    const Environment& environment() const { return m_environment; }
    void setEnvironment(Environment environment);
    const Derived& derived() const { return m_derived; }
    Layout currentLayout() const { return layout(m_inputs, m_derived, frame().size()); }

    DockIconHoverState& hoverState() const { return *m_state.hoverState; }
    const DockIconViewState& iconState() const { return m_state; }
    const DockPressBindings& pressBindings() const { return m_press; }
    DockIndicator* indicator() const { return m_indicator; }
    bool showsIndicator() const { return m_indicator && !m_indicator->isHidden(); }
    MagnificationContainer* magnification() const { return m_magnification.get(); }
    // Scale the quit pulse shows now (the state's value is where it is heading).
    double displayedQuitPulseScale() const;
    double displayedPressScale() const;
    double displayedPressBrightness() const;
    // Along the bounce axis, and the wiggle's turn in degrees, as painted now.
    double launchBounceOffset() const;
    double wiggleRotation() const;
    const IconEffectTracks& effects() const { return m_effects; }
    // 0 at rest, 1 lifted while keyboard navigation focuses the icon.
    double keyboardRaise() const;
    bool isAnimating() const { return m_ticker.isRunning(); }

    // The hover card's rule for the current inputs.
    DockIconHoverCardBackground hoverCard() const;
    // How far the hover decorations (card, opacity, label) have come: 0 resting, 1 hovered.
    double hoverProgress() const;
    double cardVisibility() const;
    const DockCardPulse& cardPulse() const { return m_cardPulse; }

    // The tooltip request, while the icon is hovered or keyboard-focused and may show one.
    std::optional<TooltipData> tooltipRequest() const override;

    // Extra pointer pieces of the cell (right click, panels); they see every event after the icon's own.
    void addPointerModifier(std::unique_ptr<DockPointerModifier> modifier);

    // Registers the frame in the frame registry and moves the magnification slot; the bar calls it after layout.
    void captureFrame();

    // What the icon's pieces call; public for the cells and for tests.
    void handleTap();
    void handleHover(bool hovering);
    void handleScrollVisibility(bool visible);
    void startLaunchBounce();
    void stopLaunchBounce();
    void triggerWiggle();
    void quitPulse();
    void cleanup();
    // Where the bar's pointer events last put the pointer; the pointer is read only for an icon that has seen none.
    bool isPointerInside() const;

    // The scrolling row reports the icon's visibility here (a hundredth of its length counts as visible).
    DockScrollVisibilityModifier& dockScrollVisibility() override { return m_scrollVisibility; }

    bool acceptsPointer() const override { return true; }
    bool contains(const QPointF& point) const override;
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

protected:
    QTransform composedTransform(const QTransform& layer) const override;
    double contentLift() const override;
    double layerFadeProgress() const override;
    void paintLayerUnderlay(QPainter& painter, double density, bool grey) const override;

private:
    double reflectionInset() const;
    double now() const;
    double animationSpeed() const;
    void applyInputs(const Inputs& old, bool initial);
    void rebuildGestures();
    void syncIndicator();
    void syncMagnification();
    void syncTransform();
    void syncEffects();
    void syncDimming(bool animate);
    void syncHoverDecorations(bool animate);
    void navigationChanged();
    bool isKeyboardFocused() const;
    void handleHoverChange(bool hovering);
    void commitHoverEntry();
    void commitHoverExit();
    void activateHover();
    void registerVisualHover();
    void visualHoverCleared();
    void deactivateHoverNow();
    void resumeDeferredHover();
    void cancelHoverActivation();
    void cancelScheduledHoverWork();
    void scheduleHoverActivation();
    void fireHoverActivation();
    void resetGate();
    void schedule(std::optional<platform::Scheduler::Token>& slot, double seconds, std::function<void()> work);
    void cancel(std::optional<platform::Scheduler::Token>& slot);
    PanelCoordinator* panels() const;
    QColor accentColor() const;
    MagnificationCoordinator* hoverIntent() const;
    bool onFrame();
    void ensureClock() { m_ticker.start(); }
    // What the raster shows of the running animations; the rest of them only move the layer.
    struct ContentPose {
        double label = 0;
        double badge = 0;
        double hover = 0;
        double card = 0;
        double picture = 1;
        double dim = 0;
        double press = 0;
        bool operator==(const ContentPose&) const = default;
    };
    ContentPose contentPose(double time) const;
    double displayedDim(double time) const;
    // The picture's opacity for a hover progress, in the painter's own steps of a 256th: the raster shows a new
    // shade only when one of them is crossed.
    double pictureOpacity(double hover) const;
    // While the hover fade of the card runs, the card is drawn beneath the raster at its fading opacities instead
    // of in it, so the fade renders nothing again; at rest it goes back into the raster.
    void syncCardComposition(double time);
    Layout shownLayout() const;
    // `density` above 0: drawn from card rasters of that density on the layer's pixel grid, as they land in it.
    void paintCard(QPainter& painter, const Layout& layout, double density, bool grey = false) const;
    void drawCardPlane(QPainter& painter, const QRectF& content, const DockCardBackground::Inputs& card,
                       const DockCardBackground::Colors& colors, double density, bool hovered, bool grey) const;
    // `opacity`: the picture's own, of the hover fade.
    void paintImage(QPainter& painter, const Layout& layout, double opacity) const;
    // The picture as drawn, darkened while dimmed or pressed.
    QPixmap shownPixmap(const Layout& layout, double dpr) const;
    // While the card is drawn beneath the raster, so is the picture, from a plane of its own composed at its
    // shade: the hover fade then renders nothing again.
    bool drawsPictureApart() const;
    void drawPicturePlane(QPainter& painter, const Layout& layout, double density, bool grey) const;
    void paintBadge(QPainter& painter, const Layout& layout, double now) const;
    void paintLabel(QPainter& painter, const Layout& layout) const;
    void paintWindowDots(QPainter& painter, const Layout& layout) const;
    void layoutChildren();

    platform::Platform& m_platform;
    Inputs m_inputs;
    Environment m_environment;
    Derived m_derived;
    DockIconViewState m_state;
    DockPressBindings m_press;
    std::unique_ptr<DockPointerModifier> m_longPress;
    MiddleClickView m_middleClick;
    DockScrollVisibilityModifier m_scrollVisibility;
    std::vector<std::unique_ptr<DockPointerModifier>> m_extraModifiers;
    DockIndicator* m_indicator = nullptr;
    std::unique_ptr<MagnificationContainer> m_magnification;
    std::unique_ptr<DockIconLifecycle> m_lifecycle;
    DockFrameTicker m_ticker;
    QObject m_connections;
    bool m_captured = false;
    std::optional<platform::Scheduler::Token> m_unsuppressWiggle;
    // In the root's coordinates, from the last enter or move; none after a leave.
    std::optional<QPointF> m_pointerInRoot;
    bool m_sawPointer = false;

    // Animations (seconds on the monotonic clock).
    DockPressEffect m_pressEffect;
    DockSlideSpring m_labelSpring{0.0};
    DockSlideSpring m_badgeSpring{0.0};
    DockSlideSpring m_raiseSpring{0.0}; // keyboard focus lift, 0 to 1
    DockSlideSpring m_hoverSpring{0.0}; // the hover spring of card, opacity and label, 0 to 1
    DockSlideSpring m_cardVisibleSpring{0.0};
    DockCardPulse m_cardPulse;
    // The quit pulse's timeline: from the scale shown when it began.
    bool m_pulseRunning = false;
    double m_pulseFrom = 1;
    double m_pulseStart = 0;
    double m_pulseSpeed = 1;
    double m_dimFrom = 0;
    double m_dimTo = 0;
    double m_dimStart = 0;
    double m_dimDuration = 0;
    double m_opacityFrom = 1;
    double m_opacityTo = 1;
    ContentPose m_framePose;    // at the last frame
    IconEffectTracks m_effects; // the bounce and wiggle, as the icon's layer plays them
    struct DimmedPixmap {
        qint64 sourceKey = 0;
        double amount = 0;
        QPixmap pixmap;
    };
    mutable DimmedPixmap m_dimmed;
    // The picture (through its rounded clip) as drawn at the device pixels where it lands, for the rest and the
    // boosted raster: a filtered draw costs a pass per span, which Qt hands to its thread pool once the picture
    // is some rows tall; a copy of the kept tile is blended row by row on this thread.
    struct PictureTile {
        qint64 sourceKey = 0;
        QTransform toTile; // points to the tile's pixels
        QRectF image;
        QRectF clipFrame;
        double clipRadius = 0;
        QPoint origin; // the tile's top left in device pixels, less the phase kept in toTile
        QImage tile;
        quint64 used = 0;
    };
    mutable std::array<PictureTile, 2> m_pictureTiles;
    mutable quint64 m_pictureTileUses = 0;
    void drawPicture(QPainter& painter, const Layout& l, const QPixmap& pixmap, bool clipped) const;
    // A part of the look drawn beneath the layer's raster from a raster of its own, on the layer's pixel grid.
    struct PlaneRaster {
        QImage image;
        QPointF topLeft;
        QImage grey; // made from the image when it is drawn without colour
        // A clear image covering `area` on the grid, for the plane's content to be drawn into.
        QImage& startOnGrid(const QRectF& area, const QRectF& extent, double density);
        const QImage& shown(bool withoutColour);
    };
    struct CardPlane {
        PlaneRaster raster;
        double density = 0;
        QRectF content;
        QRectF extent;
        DockCardBackground::Inputs card;
        DockCardBackground::Colors colors;
    };
    mutable std::array<CardPlane, 2> m_cardPlanes; // the resting and the hovered look, while composed
    struct PicturePlane {
        struct Key {
            qint64 sourceKey = 0;
            double density = 0;
            QRectF extent;
            QRectF image;
            QRectF iconFrame;
            double clipRadius = 0;
            double clipSide = 0;
            bool operator==(const Key&) const = default;
        };
        Key key;
        PlaneRaster raster;
    };
    mutable PicturePlane m_picturePlane;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
