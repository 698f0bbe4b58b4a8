#pragma once

#include "settings/store/OptionEnumeration.h"

#include <QString>

namespace quayline {

// The names of the two keyboard switcher features, shared by the shortcut page, the preview pages and the
// settings search. Each is translated once, on first use, and kept for the run: a later change of
// language shows after a restart.

inline QString allWindowSwitcherFeatureName() {
    //: Shared feature name for the all-window keyboard switcher
    static const QString name = translatedText("Alt Tab Window Switcher");
    return name;
}

inline QString currentAppSwitcherFeatureName() {
    //: Shared feature name for the current-app keyboard switcher
    static const QString name = translatedText("Current App Alt-Tab");
    return name;
}

} // namespace quayline
