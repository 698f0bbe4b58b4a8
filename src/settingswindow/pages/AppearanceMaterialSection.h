#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The blur of the frosted dock background; the page shows it only while the
// background is frosted.
class AppearanceMaterialSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceMaterialSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
