#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The layout of the now-playing widget's panel (the field `panelMode` of its settings).
enum class NowPlayingPanelMode { compact, full };

QUAYLINE_OPTION_ENUMERATION(NowPlayingPanelMode, json, {NowPlayingPanelMode::compact, "compact"},
                            {NowPlayingPanelMode::full, "full"});

} // namespace quayline
