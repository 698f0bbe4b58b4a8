#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The roundness of the dock background, its cards and the panels: three preset cards
// over exact sliders.
class AppearanceCornerRadiusSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceCornerRadiusSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
