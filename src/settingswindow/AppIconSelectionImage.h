#pragma once

#include "settings/store/AppIconSelection.h"

#include <QIcon>

#include <optional>

namespace quayline {

// The image of an application icon choice: `current` is the application's own icon, `v1` and `alpha`
// the icon images of those names; none when the application has no such image.
std::optional<QIcon> appIconSelectionImage(AppIconSelection selection);

} // namespace quayline
