#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/DockWorkItem.h"
#include "dock/bar/DockNode.h"
#include "dock/cells/DockHoverActivation.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/icon/SimultaneousDrag.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/PagedScrollState.h"
#include "kit/DockIconHoverState.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/DockStyleKeys.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockFrameRegistry;
class DockFrameStore;
class DockScrollRouter;
class MagnificationAwarePageIndicator;
class MagnificationCoordinator;
class PagedScrollOverlay;
class PanelCoordinator;
class SettingsChanges;

struct PagedDockControlItem {
    QString id;
    SharedIconImage icon;
    QString name;
    std::optional<QString> customIconPath;

    bool operator==(const PagedDockControlItem&) const = default;
};

// A dock control that pages through items (the profile button's profiles, the shelf's pages): the current item's
// glyph on the controls' auxiliary card (lit in the accent colour while hovered or active), with a page strip
// across the dock. Its hover goes through the controls' hover gate and shows the item's name pill; while it is
// hovered its scroll overlay takes the dock's scrolling and moves between items, previewing each one live or,
// with `showsPanel`, in a picker list beside the dock; a press released anywhere runs its primary action; the
// keyboard's cycling advances the control of the dock under the pointer.
class PagedDockControl : public DockNode, public DockTooltipSource {
public:
    struct Inputs {
        QString iconId;
        std::vector<PagedDockControlItem> items;
        int activeIndex = 0;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        bool compact = false; // 0.55 × the icon size along the dock
        bool showsIndicator = true;
        bool showsPanel = false;
        bool isActive = false;                      // styled as hovered (the control's panel is open)
        std::optional<double> cardBackgroundRadius; // none: no card
        double dockBackgroundRadius = 0;
        bool sizeBarsInsideDockContainer = false;
        QPointer<const DockFrameStore> dockFrameStore;
        // The stable identifier of this dock's display; empty: the control never advances on a cycle.
        QString screenIdentifier;
        DockScrollRouter* scrollRouter = nullptr;
        DockExpansionController* expansionController = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        // Where the picker anchors: the control's frame goes into the registry under the icon id, through
        // `rootToWindow` from the node tree's root to the dock window; and the display of the panel host.
        DockFrameRegistry* frameRegistry = nullptr;
        std::function<QPointF(const QPointF&)> rootToWindow;
        std::optional<platform::DisplayInfo> panelScreen;
        // Read when called: the owner's count and current index as they are now.
        std::function<int()> liveItemCount = [] { return 0; };
        std::function<int()> liveCurrentIndex = [] { return 0; };
        std::function<void(int)> onPreview; // only without a panel
        std::function<void(int)> onCommit;
        std::function<void()> onPrimaryAction;
        int cycleGeneration = 0;
        DockIconHoverState* externalHoverState = nullptr; // the owner's, outliving the control; none: its own
        PanelCoordinator* panels = nullptr;               // the shared host when null
        // The scroll overlay, made with the control's first inputs: wrap-around, its owner tag (the icon id when
        // empty), points of scrolling per item and the across-dock fallback.
        bool pagerWrapsAround = false;
        QString pagerOwner;
        double pixelsPerItem = 35;
        bool usesPagingAxisFallback = false;
    };

    // The symbol's frame, of the icon size: square, or narrower along the dock in the compact form.
    static constexpr double symbolScale = 0.54;
    static constexpr double compactSymbolAlongScale = 0.32;
    static constexpr double stripInset = 2;   // between the strip and the control's edge
    // How long the pager stays on after a cycle step, seconds; its end also closes a picker that is up.
    static constexpr double cycleDismissDelay = 1.5;
    static constexpr double pressedScale = 0.92;
    // The press scale's spring, seconds and damping fraction, before the animation speed.
    static constexpr double pressResponse = 0.15;
    static constexpr double pressDampingFraction = 0.6;
    // A custom picture shown without icon styling: its side of the control's shorter side, and its corners'.
    static constexpr double plainCustomSide = 0.85;
    static constexpr double plainCustomCornerRatio = 0.2237;
    // The control reacts this far beyond its edge towards the screen edge.
    static constexpr double screenEdgeHitMargin = 20;

    // Along the dock 0.55 × the icon size when compact, else the icon size; the icon size across.
    static QSizeF controlSize(double iconSize, DockPosition position, bool compact);
    // Where the symbol is fitted: 0.54 × the icon size square, in the compact form 0.32 × along the dock.
    static QSizeF symbolFrame(double iconSize, DockPosition position, bool compact);
    // An item's symbol from the icon theme, one picture per symbol; none when the theme has no picture for it
    // (the control then shows the item's initial). Main thread.
    static SharedIconImage symbolPicture(const QString& symbol);
    // The picker panel's id for a control.
    static QString pickerId(const QString& iconId) { return iconId + QStringLiteral("-pagedPicker"); }

    PagedDockControl(platform::Platform& platform, Inputs inputs);
    ~PagedDockControl() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    PagedScrollState& pager() { return m_pager; }
    PagedScrollOverlay& scrollOverlay() const { return *m_overlay; }
    MagnificationAwarePageIndicator* indicator() const { return m_indicator; }
    DockIconHoverState& hoverState() const;
    // The item shown: while paging without a panel the one under the scroll position, else the owner's.
    int displayedIndex() const;
    // Compact only while no item shows its custom picture as a full icon: such a control stays square.
    bool isCompactForm() const { return m_inputs.compact && !hasStyledCustomIcon(); }
    QSizeF contentSize() const { return controlSize(m_inputs.iconSize, m_inputs.dockPosition, isCompactForm()); }
    // The press scale as drawn now: it springs between 1 and the pressed scale.
    double pressScale() const;
    // The symbol's side: a square symbol fitted into its frame.
    double symbolSide() const;
    double scrollStretch() const { return m_scrollStretch; }
    bool isPressed() const { return m_isPressed; }
    // The stored scale of a custom picture, within [0.5, 1.5]; 1 when none is stored.
    static double customImageScale(const SettingsKeys::CustomIconScales& scales, const std::optional<QString>& path);
    // Whether the current item shows its custom picture as a full icon (profileButtonIconStyling); such a
    // control takes no primary action on a click.
    bool showsStyledIcon() const;
    // Whether icon styling is on and some item's custom picture loads.
    bool hasStyledCustomIcon() const;
    // The glyph's look: the primary colour at 0.8, the accent colour while hovered or active.
    DockHoverIconStyle glyphStyle() const;
    // True while a cycle step hands its index to `onCommit`: the step has played its haptic already.
    bool isAdvancingOnCycle() const { return m_advancingOnCycle; }
    bool isCycleDismissPending() const { return m_cycleDismissTask.isPending(); }

    // The picker beside the dock, shown through the panel host while paging with `showsPanel`.
    void showPicker();
    // Hides the host's panel only while it is this control's picker.
    void hidePicker();
    // The picker stays while the pointer is on the control or paging goes on.
    bool pickerKeepsOpen() const;

    std::optional<TooltipData> tooltipRequest() const override;

    bool acceptsPointer() const override { return true; }
    bool contains(const QPointF& point) const override;
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    // The settings the control is drawn by, read at construction and again when one of them changes.
    struct Look {
        double cardOpacity = 1;
        bool iconStyling = false;
        SettingsKeys::CustomIconScales customScales;
        bool operator==(const Look&) const = default;
    };
    static Look readLook();
    void lookChanged();

    void activatePaging();
    void deactivatePaging();
    void cycleToNext();
    bool isOnPointerScreen() const;
    void layout();
    void applyTransform();
    void setScrollStretch(double stretch);
    void pressChanged();
    void animatePress();
    double now() const;
    void released();
    int liveCount() const;
    SharedIconImage customImage(const std::optional<QString>& path) const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    mutable DockIconHoverState m_ownHoverState;
    PagedScrollState m_pager;
    std::unique_ptr<PagedScrollOverlay> m_overlay;
    std::unique_ptr<DockHoverActivation> m_hover;
    SimultaneousDrag m_press;
    bool m_isPressed = false;
    DockSlideSpring m_pressSpring{1.0};
    DockFrameTicker m_pressTicker;
    double m_scrollStretch = 1;
    MagnificationAwarePageIndicator* m_indicator = nullptr;
    // Custom pictures by path, loaded once (none: the file does not load).
    mutable std::map<QString, SharedIconImage> m_customImages;
    mutable DockTintedGlyph m_glyph;
    // The initial shown without a picture, laid out once per letter, size, colour and density.
    class InitialGlyph {
    public:
        const QImage& draw(const QString& text, const QFont& base, double side, const QColor& color, double dpr);

    private:
        QString m_text;
        QFont m_font;
        double m_side = 0;
        QRgb m_color = 0;
        double m_dpr = 0;
        QImage m_raster;
    };
    mutable InitialGlyph m_initial;
    Look m_look = readLook();
    std::unique_ptr<SettingsChanges> m_lookChanges;
    bool m_advancingOnCycle = false;
    // The control is alive: a picker's dismissal that comes after it went does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The pending end of the last cycle step; last, so it is cancelled before anything it touches goes.
    DockWorkItem m_cycleDismissTask;
};

} // namespace quayline
