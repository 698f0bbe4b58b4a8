#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. The ideal icon size, the dock's and the panels' text sizes and the style of
// right-click menus.
class AppearanceSizeSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceSizeSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
