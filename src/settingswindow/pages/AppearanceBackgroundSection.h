#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. How the dock background and the panels' backgrounds are drawn, with their
// fine-tuning and the solid colour.
class AppearanceBackgroundSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceBackgroundSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
