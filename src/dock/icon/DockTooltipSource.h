#pragma once

#include "kit/TooltipData.h"

#include <functional>
#include <optional>
#include <utility>

namespace quayline {

// A node that publishes a name pill (icons and the dock's own controls): the bar's tooltip host collects its
// request and is told when it changes.
class DockTooltipSource {
public:
    virtual ~DockTooltipSource() = default;

    // In the root's coordinates; none while the node shows no pill.
    virtual std::optional<TooltipData> tooltipRequest() const = 0;
    void setOnTooltipRequestChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

protected:
    // The request the host was last told of.
    const std::optional<TooltipData>& toldTooltipRequest() const { return m_last; }
    // Tells the host when the request differs from the one last told.
    void tooltipRequestMayHaveChanged() {
        std::optional<TooltipData> now = tooltipRequest();
        if (now == m_last) return;
        m_last = std::move(now);
        if (m_onChanged) m_onChanged();
    }

private:
    std::function<void()> m_onChanged;
    std::optional<TooltipData> m_last;
};

} // namespace quayline
