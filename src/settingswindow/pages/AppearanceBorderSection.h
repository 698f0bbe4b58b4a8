#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The outline around the dock background: three preset cards over exact sliders.
class AppearanceBorderSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceBorderSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
