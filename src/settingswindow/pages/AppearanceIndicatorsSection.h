#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. How the dock marks open apps, the cards behind them and the dimming of minimized
// apps.
class AppearanceIndicatorsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceIndicatorsSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
