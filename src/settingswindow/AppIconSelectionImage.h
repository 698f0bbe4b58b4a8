#pragma once

#include "settings/store/AppIconSelection.h"

#include <QIcon>

#include <optional>

namespace quayline {

// The image of an application icon choice: `current` is the application's own icon, taken once from the window
// icon at the first call (of any choice), `v1` and `alpha` the icon images of those names; none when the
// application has no such image.
std::optional<QIcon> appIconSelectionImage(AppIconSelection selection);

// Takes the application's own icon now, before anything replaces it. The program calls it once it has set its icon.
void rememberBundleAppIcon();

} // namespace quayline
