#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The dock style, the reflective shelf and the dock's own controls (profile and
// settings buttons).
class AppearanceStyleSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceStyleSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
