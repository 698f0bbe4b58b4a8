#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodeLayer.h"
#include "dock/bar/DockScrollEdges.h"
#include "dock/bar/FloatingOverflowMaskView.h"
#include "dock/bar/KeyboardNavScrollProxy.h"
#include "settings/store/DockPosition.h"

#include <QRectF>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameTicker;
class DockNavController;
class DockScrollRouter;
class FloatingOverflowMaskView;
class MagnificationCoordinator;

// The icons of one bar in a single row along the dock edge. When its owner allows it the row scrolls along
// the dock (wheel input, keyboard focus) so that a row longer than the bar stays reachable; it reports its
// scroll edges and visible frame, holds icon hover off while it moves, closes an open dock panel, and paints
// its icons through the bar's overflow mask. Icons are children of `content()`; the row stacks them.
class ScrollableDockIconsRow final : public DockNode, public DockScrollProxy {
public:
    struct Inputs {
        DockPosition position = DockPosition::bottom;
        double spacing = 0;
        double innerClipRadius = 0; // carried for the bar
        double iconSize = 48;
        bool centersContent = false;
        bool allowsScroll = false;
        DockScrollRouter* scrollRouter = nullptr;
        DockNavController* navController = nullptr;
        // The bar's magnification: told the row's frame (when it reports the viewport), its scroll offset and
        // centring inset (when it reports them; else 0), and paused while the row scrolls.
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool reportsMagnificationViewport = false;
        bool reportsMagnificationScrollOffset = false;
        std::function<void(const DockScrollEdges&)> onScrollEdgesChange;
        // The row's visible frame (headroom included) in the dock window's coordinates.
        std::function<void(const QRectF&)> onMagnificationContentFrameChange;
        // From the root's coordinates to the dock window's (origin top left); the same when unset.
        std::function<QRectF(const QRectF&)> rootToWindow;
        // After every change of the offset: icons moved under a still pointer (the bar refreshes hover).
        std::function<void()> onScrollOffsetChange;
    };

    ScrollableDockIconsRow(platform::Platform& platform, Inputs inputs, QString identifier = QStringLiteral("iconRow"));
    ~ScrollableDockIconsRow() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    // The icon stack: the bar adds the cells here, at their sizes, then calls relayout().
    DockNode& content() { return *m_stack; }
    const DockNode& content() const { return *m_stack; }
    // Places the row (its length along the dock is the visible length) and lays the icons out.
    void place(const QRectF& frame);
    // Stacks the cells again after they changed; keeps the offset inside the new range.
    void relayout();
    // The length along the dock of cells the bar has not built yet, which follow the stacked ones (their spacing
    // included): the row's range and scroll edges count them. Takes effect at the next relayout().
    void setLaterExtent(double extent) { m_laterExtent = std::max(0.0, extent); }

    double viewportExtent() const { return m_viewportExtent; }
    double contentExtent() const { return m_contentExtent; }
    double scrollOffset() const { return m_offset; }
    DockScrollMetrics metrics() const;
    const DockScrollEdges& reportedScrollEdges() const { return m_reportedEdges; }
    // Whether input may move the row now: it scrolls, overflows and no overlay blocks it.
    bool isScrollEnabled() const;
    // Moves the row to `offset`, kept inside 0…maximum; a response above 0 eases there with a spring.
    void scrollTo(double offset, double response = 0, double dampingFraction = 1);
    void scrollBy(double delta);
    // The centring inset of a short row (0 unless it centres its content).
    double centeringInset() const;
    // Room above the icons for magnified and bouncing ones, from the live magnification settings.
    double magnificationHeadroom() const;

    // The bar's overflow mask; none paints the icons unmasked.
    void setOverflowMask(std::unique_ptr<FloatingOverflowMaskView> mask);
    FloatingOverflowMaskView* overflowMask() const { return m_mask.get(); }

    // DockScrollProxy
    void scrollToCenter(const QString& identity, double response, double dampingFraction) override;

    void paint(QPainter& painter) const override;
    bool paintChangesPainter() const override { return false; } // the masked pass restores what it changes
    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;

    // The row's place in the window moved, its own frame did not: what it reports in window coordinates moves.
    void windowOriginChanged() { reportGeometry(); }

private:
    void overflowMaskChanged();
    void setOffset(double offset);
    void handleScrollChange(const DockScrollMetrics& before, const DockScrollMetrics& after);
    void publishScrollEdges(const DockScrollEdges& edges);
    void placeStack();
    void reportGeometry();
    void reportVisibility();
    void reportCenteringInset();
    double now() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockNode* m_stack = nullptr;
    std::unique_ptr<FloatingOverflowMaskView> m_mask;
    // What the masked paint keeps from frame to frame, and the mask it drew last.
    mutable DockNodeLayer::MaskedPaint m_maskedPaint;
    mutable std::optional<OverflowFeatherMask::Drawn> m_paintedMask;
    double m_viewportExtent = 0;
    double m_contentExtent = 0;
    double m_laterExtent = 0;
    double m_offset = 0;
    DockScrollEdges m_reportedEdges;
    std::optional<QRectF> m_reportedFrame;
    std::optional<double> m_reportedCenteringInset;
    DockSlideSpring m_scrollSpring;
    std::unique_ptr<DockFrameTicker> m_scrollTicker;
};

} // namespace quayline
