#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockScrollEdges.h"
#include "kit/FeatheredEdgeMask.h"
#include "settings/store/DockPosition.h"
#include "settings/store/MagnificationStyle.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPainter;
class QSize;
class QTransform;

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameTicker;
class DockMagnificationState;
class DockScrollEdgeStore;

// The icon row's mask resolved for one evaluation: it fades an end where content continues beyond it, and
// elsewhere leaves room for icons that grow beyond the row (magnification, bounce, reflection, indicator
// dots) while stopping short of the fixed content at the row's ends.
struct OverflowFeatherMask {
    DockPosition dockPosition = DockPosition::bottom;
    double iconSize = 48;
    bool enableMagnification = false;
    double magnificationScale = 1;
    MagnificationStyle magnificationStyle = MagnificationStyle::scale;
    bool reservesDotIndicatorSpace = false;
    double bounceOverflow = 0;
    double outwardOverflow = 0;
    double fixedContentGap = 0;
    double lateralLeading = 0;
    double lateralTrailing = 0;
    double leadingInnerOcclusion = 0;
    double trailingInnerOcclusion = 0;
    bool hasLeadingExtras = false;
    bool hasTrailingExtras = false;
    bool pushesLeadingExtras = false;
    bool pushesTrailingExtras = false;
    DockScrollEdges scrollEdges;

    bool operator==(const OverflowFeatherMask&) const = default;

    double fadeLength() const;             // F
    double outwardReach() const;           // C: on the screen-edge side
    double growthReach() const;            // G: away from the screen edge
    double magnificationAllowance() const; // A: at a free end of a row that scrolls only the other way

    // The masked rectangle for an area of `size`, in the area's coordinates; `live` uses the magnification's
    // expansion and occlusion, otherwise they count as 0.
    QRectF maskRect(const QSizeF& size, bool live = true) const;

    // What is drawn: the fade band framed to the rest rectangle, then stretched and moved onto the live one.
    struct Drawn {
        FeatheredEdgeMask mask;
        QRectF rest;
        QRectF live;
        bool operator==(const Drawn&) const = default;
        // `t` of the way from `from` to `to`.
        static Drawn blend(const Drawn& from, const Drawn& to, double t);
    };
    // Nothing for an area under a point in either direction: then nothing is drawn.
    std::optional<Drawn> resolve(const QSizeF& size) const;
    // Paints the mask (white, its alpha the content's visibility) in the area's coordinates.
    static void paint(QPainter& painter, const Drawn& drawn);
    // The same written into the top left `pixels` of `image`, the area's coordinates mapped to its pixels by
    // `toPixels` (a scale and a move), without taking from the heap.
    static void fill(QImage& image, const QSize& pixels, const QTransform& toPixels, const Drawn& drawn);
};

// The mask of a bar's icon row: the fields the bar sets, the live expansion of the magnification state and
// the row's scroll edges. A change of the scroll edges is eased with a short spring, a change of the
// elastic-ease session with a longer one, both at the global animation speed.
class FloatingOverflowMaskView {
public:
    struct Fields {
        DockPosition dockPosition = DockPosition::bottom;
        double iconSize = 48;
        bool enableMagnification = false;
        double magnificationScale = 1;
        MagnificationStyle magnificationStyle = MagnificationStyle::scale;
        bool reservesDotIndicatorSpace = false;
        double bounceOverflow = 0;
        double outwardOverflow = 0;
        double fixedContentGap = 0;
        bool hasLeadingExtras = false;
        bool hasTrailingExtras = false;
        bool pushesLeadingExtras = false;
        bool pushesTrailingExtras = false;
        bool operator==(const Fields&) const = default;
    };

    // The state and the store may be null (no magnification, no scrolling).
    FloatingOverflowMaskView(platform::Platform& platform, Fields fields,
                             const DockMagnificationState* magnificationState,
                             const DockScrollEdgeStore* scrollEdgeStore);
    ~FloatingOverflowMaskView();

    FloatingOverflowMaskView(const FloatingOverflowMaskView&) = delete;
    FloatingOverflowMaskView& operator=(const FloatingOverflowMaskView&) = delete;

    const Fields& fields() const { return m_fields; }
    void setFields(const Fields& fields);
    // Told whenever what is drawn changes (also on every animation frame).
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The values for the current state, without animation.
    OverflowFeatherMask target() const;
    // What is drawn now for an area of `size`.
    std::optional<OverflowFeatherMask::Drawn> drawn(const QSizeF& size) const;
    void paint(QPainter& painter, const QSizeF& size) const;
    bool isAnimating() const;

    // The spring a change is eased with: scroll edges 0.15 s, a new elastic-ease session 0.28 s, otherwise
    // none; none at a speed of 3.99 or more. The response is already divided by the speed.
    static std::optional<double> changeResponse(bool scrollEdgesChanged, bool easeSessionChanged, double speed);

private:
    void refresh();
    double now() const;

    platform::Platform& m_platform;
    Fields m_fields;
    // Either may go before the view does: then it counts as absent.
    QPointer<const DockMagnificationState> m_state;
    QPointer<const DockScrollEdgeStore> m_store;
    std::function<void()> m_onChange;
    OverflowFeatherMask m_current;
    int m_easeSession = 0;
    // While a change is eased: where it started and how far it has come (0 to 1).
    std::optional<OverflowFeatherMask::Drawn> m_from;
    mutable QSizeF m_lastSize;
    DockSlideSpring m_progress{1};
    std::unique_ptr<DockFrameTicker> m_ticker;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quayline
