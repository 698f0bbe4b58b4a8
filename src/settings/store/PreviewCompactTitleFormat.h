#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The title of a row of the compact preview list.
enum class PreviewCompactTitleFormat { titleOnly, appNameAndTitle, appNameOnly };

//: Compact preview title format
QUAYLINE_OPTION_ENUMERATION(PreviewCompactTitleFormat, rawValue,
                            {PreviewCompactTitleFormat::titleOnly, "titleOnly", "Window Title Only"},
                            {PreviewCompactTitleFormat::appNameAndTitle, "appNameAndTitle", "App Name + Window Title"},
                            {PreviewCompactTitleFormat::appNameOnly, "appNameOnly", "App Name Only"});

} // namespace quayline
