#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. How widget stacks look on the dock and what is drawn behind every widget.
class AppearanceWidgetsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceWidgetsSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
