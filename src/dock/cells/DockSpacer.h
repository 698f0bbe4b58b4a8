#pragma once

#include "dock/cells/DockItemCell.h"

namespace quayline {

// An empty gap of half an icon in both directions.
class DockSpacer final : public DockItemCell {
public:
    struct Inputs {
        QString id;
        DockPosition position = DockPosition::bottom;
        double iconSize = 48;
    };

    explicit DockSpacer(Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

private:
    Inputs m_inputs;
};

} // namespace quayline
