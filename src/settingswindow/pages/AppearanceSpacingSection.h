#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The space between icons, around the dock and inside panels: three preset cards over
// exact sliders.
class AppearanceSpacingSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceSpacingSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
