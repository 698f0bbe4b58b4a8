#pragma once

#include "dock/icon/DockIcon.h"

namespace quayline {

// The icon of the dock's own controls and widget tiles: a DockIcon with the app-only inputs fixed, so these
// tiles get the hover, gestures, label, tooltip, card and magnification of app icons, and no badge, window
// dots, dimming, launch bounce, middle click, hover haptic or keyboard index. Its inputs are a DockIcon's
// (filled from the settings by DockIcon::applySettings like any other); the app-only ones are overridden.
class UtilityDockIcon : public DockIcon {
public:
    // The DockIcon these inputs build: the app-only inputs fixed.
    static DockIcon::Inputs iconInputs(Inputs inputs);

    UtilityDockIcon(platform::Platform& platform, const Inputs& inputs, Environment environment);
    UtilityDockIcon(platform::Platform& platform, const Inputs& inputs);

    void setUtilityInputs(const Inputs& inputs) { setInputs(iconInputs(inputs)); }
};

} // namespace quayline
