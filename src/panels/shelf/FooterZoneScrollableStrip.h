#pragma once

#include "kit/ChildSlotMotion.h"
#include "kit/FeatheredEdgeMask.h"
#include "kit/ScrollEdgeTrackingModifier.h"
#include "panels/shelf/FooterZoneScrollConfiguration.h"

#include <QPainterPath>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;

namespace quayline {

class BrushMaskEffect;
class SpringValueAnimation;

// The strip a shelf page puts its items in, along the dock's axis. It scrolls only when its items do not fit
// (measured: the items' length against the viewport's), feathers the end where more items lie, can draw the
// dock's card behind itself, and pushes items that do not fill it along by a share of the free length. The
// items are the strip's children from then on, each at its own fixed size, centred across.
class FooterZoneScrollableStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr ScrollEdgeThresholds edgeThresholds{3, 10};
    static constexpr double featherSpringResponse = 0.15;
    // Changes of the item list: the items spring to their places, new ones fade in, old ones fade out.
    static constexpr double itemSpringResponse = 0.3;

    explicit FooterZoneScrollableStrip(FooterZoneScrollConfiguration configuration, QWidget* parent = nullptr);
    ~FooterZoneScrollableStrip() override;

    const FooterZoneScrollConfiguration& configuration() const { return m_configuration; }
    void setConfiguration(const FooterZoneScrollConfiguration& configuration);

    // Replaces the items; the old ones are deleted unless they are among the new (after fading out, when the
    // list changed on a strip that showed items before).
    void setItems(std::vector<QWidget*> items);
    // The spring of list changes, and the scale an item grows in from and shrinks out to (1: a fade alone).
    void setItemTransition(double springResponse, std::function<double(const QWidget*)> transitionScale);
    const ChildSlotMotion& itemMotion() const { return *m_motion; }
    const std::vector<QWidget*>& items() const { return m_items; }

    // The scroll view's size and the padded items' ideal size; zero until first laid out.
    QSizeF viewportSize() const { return m_viewportSize; }
    QSizeF contentSize() const { return m_contentSize; }
    // None until the scroll view first reports an edge.
    const std::optional<ScrollEdges>& scrollEdges() const { return m_scrollEdges; }

    virtual bool isScrollable() const;
    // The length placed before the items; 0 while the strip scrolls.
    virtual double leadingSlack() const;
    bool leadingFeatherShown() const;
    bool trailingFeatherShown() const;
    // The mask over the items as it stands now (also while it moves); none while neither end fades.
    std::optional<FeatheredEdgeMask> featherMask() const;
    // The rounded rectangle the strip's content is clipped to.
    QPainterPath clipShape() const;

    QScrollArea* scrollArea() const { return m_area; }
    QWidget* itemStack() const { return m_document; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    struct Clipped {};
    FooterZoneScrollableStrip(Clipped, FooterZoneScrollConfiguration configuration, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void applyConfiguration();
    // The padded items' length and thickness, from their sizes.
    QSizeF measuredContent() const;
    void relayout();
    void placeItems(double leading, int padding, const QSize& document);
    double transitionScaleOf(const QWidget* item) const;
    void edgesReported(const ScrollEdges& edges);
    void updateFeatherTargets();
    void updateMask();
    double cornerRadius() const;

    const bool m_clipped;
    FooterZoneScrollConfiguration m_configuration;
    std::vector<QWidget*> m_items;
    QScrollArea* m_area = nullptr;
    QWidget* m_document = nullptr;
    ChildSlotMotion* m_motion = nullptr;
    std::function<double(const QWidget*)> m_transitionScale;
    std::vector<ChildSlotMotion::Departure> m_departures; // handed to the next placement
    bool m_animatesNextPlacement = false;
    bool m_hasHadItems = false;
    ScrollEdgeTrackingModifier* m_tracking = nullptr;
    QPointer<BrushMaskEffect> m_effect; // owned by the viewport
    SpringValueAnimation* m_leading = nullptr;
    SpringValueAnimation* m_trailing = nullptr;
    QSizeF m_viewportSize{0, 0};
    QSizeF m_contentSize{0, 0};
    std::optional<ScrollEdges> m_scrollEdges;
    bool m_relayingOut = false;
};

} // namespace quayline
