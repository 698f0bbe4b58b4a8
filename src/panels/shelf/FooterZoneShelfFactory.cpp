/*
 * Supplies the dock with this module's pager and expansion view, each handed over as an owning
 * pointer; just the view receives the parent widget.
 */
#include "panels/shelf/FooterZoneShelfFactory.h"

#include "panels/shelf/FooterZoneExpansionView.h"
#include "panels/shelf/FooterZoneScrollController.h"

namespace quayline {

std::unique_ptr<QObject> FooterZoneShelfFactory::makePager() {
    return std::make_unique<FooterZoneScrollController>();
}

std::unique_ptr<DockShelf> FooterZoneShelfFactory::makeShelf(const DockShelfInputs& inputs, QWidget& parent) {
    return std::make_unique<FooterZoneExpansionView>(inputs, &parent);
}

} // namespace quayline
