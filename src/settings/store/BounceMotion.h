#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The motion of the `bounce` magnification style.
enum class BounceMotion { hop, breathe };

//: Bounce motion
QUAYLINE_OPTION_ENUMERATION(BounceMotion, rawValue, {BounceMotion::hop, "hop", "Up and Down"},
                            {BounceMotion::breathe, "breathe", "Breathe"});

// One sentence explaining the case, shown under the picker.
inline QString detail(BounceMotion motion) {
    //: Bounce motion description
    switch (motion) {
    case BounceMotion::hop:
        return translatedText("The icon hops away from the dock edge and lands again.");
    case BounceMotion::breathe:
        return translatedText("The icon grows and shrinks in place, like breathing.");
    }
    return {};
}

} // namespace quayline
