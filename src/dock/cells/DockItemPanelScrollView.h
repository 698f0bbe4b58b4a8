#pragma once

#include "dock/bar/DockNode.h"
#include "kit/FeatheredEdgeMask.h"

#include <QString>

#include <functional>
#include <optional>

namespace quayline {

// The vertical scroll viewport of dock item panels: no scroll bars, the content fading out over 12 points at the
// top and bottom. A new reset identifier starts at the top again; the same one keeps the position.
class DockItemPanelScrollView final : public DockNode {
public:
    static constexpr double fadeDistance = 12;

    struct Inputs {
        std::optional<double> viewportWidth; // the content's width when absent
        double viewportHeight = 0;
        QString scrollResetID;
    };

    explicit DockItemPanelScrollView(Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // What scrolls; its size is set by the caller, and it is centred across the viewport.
    DockNode& content() const { return *m_content; }
    void setContentSize(const QSizeF& size);

    double scrollOffset() const { return m_offset; }
    double maxScrollOffset() const;
    void scrollBy(double dy);
    // After every change of the offset.
    void setScrollHandler(std::function<void()> handler) { m_onScroll = std::move(handler); }

    // The mask of the edges: along the vertical axis, opaque between the two fades.
    static FeatheredEdgeMask edgeMask();

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;

protected:
    void finishLayer(QImage& raster) const override;

private:
    void place();

    Inputs m_inputs;
    DockNode* m_content = nullptr;
    QSizeF m_contentSize;
    double m_offset = 0;
    std::function<void()> m_onScroll;
};

} // namespace quayline
