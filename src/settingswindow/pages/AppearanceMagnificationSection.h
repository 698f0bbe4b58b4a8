#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. How icons respond to the pointer: the mode cards over magnification and its style,
// then its size, range and what takes part.
class AppearanceMagnificationSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceMagnificationSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
