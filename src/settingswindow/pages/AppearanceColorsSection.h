#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The application's and the panels' colour schemes, the accent and the panels' text
// colour.
class AppearanceColorsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceColorsSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
