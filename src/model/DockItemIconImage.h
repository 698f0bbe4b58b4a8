#pragma once

#include "model/DockItem.h"
#include "model/IconImage.h"

namespace platform {
class Platform;
}

namespace quayline {

// The picture of a dock item where no live dock icon is drawn (lists, menus, colour sampling): its
// custom icon, else the application's, file's or content type's icon from the icon theme, else a
// generic picture. Never null; empty pictures for separators, spacers, stacks, anchors and
// boundaries, which have none.
IconImage iconImage(const platform::Platform& platform, const DockItem& item);

} // namespace quayline
