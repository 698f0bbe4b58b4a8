#pragma once

#include "dock/bar/DockShelfHook.h"

namespace quayline {

// The dock's shelf: the pager and the expansion view of this module, installed by the application.
class FooterZoneShelfFactory final : public DockShelfFactory {
public:
    std::unique_ptr<QObject> makePager() override;
    std::unique_ptr<DockShelf> makeShelf(const DockShelfInputs& inputs, QWidget& parent) override;
};

} // namespace quayline
