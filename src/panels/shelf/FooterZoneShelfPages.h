#pragma once

namespace quayline {

// Registers the shelf's pages with FooterZonePageBuilders: the file tray page, the running apps and the widget
// stacks, their titled section and the page indicator, each made from what the bar hands its shelf. The
// application installs them at start; `uninstall` clears them again.
namespace FooterZoneShelfPages {
void install();
void uninstall();
} // namespace FooterZoneShelfPages

} // namespace quayline
