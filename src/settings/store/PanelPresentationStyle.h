#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How floating panels appear and disappear.
enum class PanelPresentationStyle { scale, fade, slide, instant };

//: Panel animation style option
QUAYLINE_OPTION_ENUMERATION(PanelPresentationStyle, rawValue, {PanelPresentationStyle::scale, "scale", "Scale"},
                            {PanelPresentationStyle::fade, "fade", "Fade"},
                            {PanelPresentationStyle::slide, "slide", "Slide"},
                            {PanelPresentationStyle::instant, "instant", "Instant"});

} // namespace quayline
