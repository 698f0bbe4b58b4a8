#pragma once

#include <QString>

namespace quayline {

// Closes every panel a marketplace widget's code may have made before that code's provider goes: the floating
// panel, whatever it shows, and each pinned copy of an instance of the type. Their content is deleted before this
// returns.
void closeMarketplaceWidgetPanels(const QString& typeId);

} // namespace quayline
