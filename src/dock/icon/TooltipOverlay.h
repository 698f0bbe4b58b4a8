#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/DockWorkItem.h"
#include "dock/bar/DockNode.h"
#include "dock/icon/NamePill.h"
#include "dock/magnification/DockFrameTicker.h"
#include "kit/DockBackgroundConfiguration.h"
#include "kit/TooltipData.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/DockStyle.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockMagnificationState;

// The name pill of a dock: one node laid over the whole dock area that takes no pointer input. It is handed the
// tooltip request to show, or none, and decides when the pill shows, slides, crossfades, lingers and fades, and
// where it stands beside the magnified icon.
class TooltipOverlay final : public DockNode {
public:
    struct SlotTransform {
        double scale = 1;
        double nudge = 0;
    };

    struct Inputs {
        DockPosition dockPosition = DockPosition::bottom;
        DockStyle dockStyle = DockStyle::floating;
        platform::DisplayInfo screen;
        double textSize = 12;
        double dockEdgePadding = 0;
        DockBackgroundConfiguration backgroundConfiguration;
        // Observed: its nearest scale and nudge move the pill while they change. May be null.
        DockMagnificationState* magnificationState = nullptr;
        // The magnification engine's last scale and nudge of a slot, none without that slot. May be empty.
        std::function<std::optional<SlotTransform>(const QString& slotId)> slotTransform;
        // The bar's frame clock, which the pill's animations share; the main display's when null.
        platform::FrameClock* frameClock = nullptr;
    };

    // What the pill shows of a request; animations follow changes of it apart from the rest of the request.
    struct TooltipPresentation {
        QString name;
        bool isFocused = false;
        bool isSubdued = false;
        std::optional<MediaTooltipInfo> mediaInfo;
        TooltipAnimationStyle animationStyle = TooltipAnimationStyle::dockEdge;

        static std::optional<TooltipPresentation> of(const std::optional<TooltipData>& tooltip);
        bool operator==(const TooltipPresentation&) const = default;
    };

    static constexpr double graceSeconds = 0.28;
    static constexpr double cleanupSeconds = 0.4;
    static constexpr double hiddenScale = 0.92;

    // With a request present the first pill is placed at once.
    TooltipOverlay(platform::Platform& platform, Inputs inputs, std::optional<TooltipData> tooltip = std::nullopt);
    // The name pill inside a panel, which no dock places: a floating bottom dock's pill on the panel's screen at
    // the adornment text size, with no edge padding, the current background settings and no magnification.
    static Inputs panelInputs(const platform::DisplayInfo& screen);
    static std::unique_ptr<TooltipOverlay> forPanel(platform::Platform& platform, std::optional<TooltipData> tooltip,
                                                    const platform::DisplayInfo& screen);
    ~TooltipOverlay() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    const std::optional<TooltipData>& tooltip() const { return m_tooltip; }
    void setTooltip(std::optional<TooltipData> tooltip);
    bool dismissesWithoutGrace() const { return m_dismissesWithoutGrace; }
    void setDismissesWithoutGrace(bool dismisses);
    // The overlay's origin in the dock window, which the clamp to the visible frame needs.
    QPointF containerOrigin() const { return m_containerOrigin; }
    void setContainerOrigin(const QPointF& origin);

    // The state of the pill.
    const std::optional<TooltipData>& active() const { return m_active; }
    bool isPillVisible() const { return m_visible; }
    bool fadesInPlace() const { return m_fadesInPlace; }
    int placementSession() const { return m_placementSession; }
    bool offsetSettled() const { return m_offsetSettled; }
    QSizeF pillSize() const { return m_pillSize; }
    bool hasCleanupWork() const { return m_cleanupWork.isPending(); }
    const NamePill* namePill() const;

    // Where the pill's top-left corner goes for `active`, from the overlay's top-left corner.
    QPointF pillOffset() const;
    // The same for any request, pill size and overlay origin.
    static QPointF pillOffset(const TooltipData& active, const Inputs& inputs, const QSizeF& placementSize,
                              const QPointF& containerOrigin);
    // The size the placement works with: the measured size, or a label line tall before measuring.
    QSizeF placementSize() const;
    // The offset the pill is heading for (frozen while the request is gone).
    QPointF targetOffset() const { return m_frozenOffset; }
    // The area the pill covers now, in the overlay's coordinates; empty when nothing shows.
    QRectF pillRect() const;
    // Told when pillRect changes, e.g. so that a window without compositing can add it to its shape.
    void setOnPillRectChanged(std::function<void(const QRectF&)> onChanged) {
        m_onPillRectChanged = std::move(onChanged);
    }

    void paint(QPainter& painter) const override;
    bool paintChangesPainter() const override { return false; } // each pill restores what it changes
    bool acceptsPointer() const override { return false; }

private:
    // What a pill's text looks like, apart from its background: the text alone is drawn at the measured width
    // and laid into the pill, so that neither a pill easing at least as wide as its text nor the pointer coming
    // back to an icon shapes and draws the name again.
    struct TextPicture {
        NamePill::Inputs pill; // without its background
        platform::ColorScheme scheme = platform::ColorScheme::dark;
        double density = 0;
        bool operator==(const TextPicture&) const = default;
    };
    struct TextRaster {
        TextPicture picture;
        QImage raster;
    };
    const QImage& textRaster(const NamePill& pill, const TextPicture& picture) const;

    // One pill view; a new placement session replaces it and the old one fades out (or goes at once).
    struct PillLayer {
        int session = 0;
        QString identity;
        std::unique_ptr<NamePill> pill;
        DockSlideSpring opacity;
        DockSlideSpring scale{hiddenScale};
        DockSlideSpring offsetX;
        DockSlideSpring offsetY;
        bool offsetPlaced = false;
        // The measured width and the focus look of the same pill change with their own animations.
        DockSlideSpring contentWidth;
        double focusFrom = 0;
        double focusTo = 0;
        double focusStart = 0;
        // Insertion and removal transitions: 0...1 over the transaction's curve.
        double transitionStart = 0;
        double transitionDuration = 0;
        bool transitionEaseInOut = true;
        bool removing = false;
        TooltipAnimationStyle style = TooltipAnimationStyle::dockEdge;
        // What the pill drew last, kept while its look stays: the pill follows its icon on every frame.
        struct Picture {
            const NamePill* pill = nullptr;
            QSizeF size;
            double focus = 0;
            platform::ColorScheme scheme = platform::ColorScheme::dark;
            QRgb accent = 0;
            double density = 0;
            bool operator==(const Picture&) const = default;
        };
        mutable Picture picture;
        mutable QImage raster;
    };

    double now() const;
    double animationSpeed() const;
    // Draws the layer's picture into its raster.
    void paintPicture(const PillLayer& layer, const PillLayer::Picture& picture, const QColor& accent) const;
    std::optional<double> explicitDuration(double base) const; // none when animations are dropped

    void handleTooltipChange(const std::optional<TooltipData>& tooltip);
    void handlePresentationChange(const std::optional<TooltipPresentation>& oldPresentation,
                                  const std::optional<TooltipPresentation>& newPresentation);
    void handlePillSizeChange();
    void handleDismissesWithoutGraceChange();
    void startPlacement();
    void crossfade();
    void scheduleDismissal();
    void dismiss();
    void clearIfHidden();

    void setVisible(bool visible, bool animated);
    // Brings the current layer in line with `active` and the session; `transition` is the duration of the
    // transaction's opacity transition (none: no animation).
    void syncLayer(std::optional<double> transition, bool easeInOut);
    void removeLayer(PillLayer& layer, std::optional<double> transition, bool easeInOut);
    void setPillSize(const QSizeF& size);
    void refreshOffset();
    QPointF scaleAnchor(const PillLayer& layer, const QSizeF& size) const;
    double transitionOpacity(const PillLayer& layer, double time) const;
    double focusAmount(const PillLayer& layer, double time) const;
    QSizeF drawnSize(const PillLayer& layer, double time) const;
    bool isAnimating(double time) const;
    void scheduleFrame();
    bool frame();
    // Repaints where the pill was last drawn and where it is now, not the whole overlay.
    void repaintPill();
    void reportPillRect();
    void observeMagnification();

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::optional<TooltipData> m_tooltip;
    bool m_dismissesWithoutGrace = false;

    std::optional<TooltipData> m_active;
    bool m_visible = false;
    bool m_fadesInPlace = false;
    int m_placementSession = 0;
    DockWorkItem m_cleanupWork;
    QSizeF m_pillSize;
    QPointF m_containerOrigin;
    QPointF m_frozenOffset;
    bool m_offsetSettled = false;

    std::vector<std::unique_ptr<PillLayer>> m_layers; // the current one last, unless it was removed
    DockFrameTicker m_frameTicker;
    QRectF m_reportedPillRect;
    mutable QRectF m_paintedPillRect;
    mutable std::vector<TextRaster> m_textRasters; // the latest first
    std::function<void(const QRectF&)> m_onPillRectChanged;
    std::unique_ptr<QObject> m_observer;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace quayline
