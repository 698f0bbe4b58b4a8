#pragma once

#include "tunewell/SettingsSection.h"

namespace quayline {

class AppearanceBindings;

// A section of the Appearance page. How a pinned folder's contents are shown and how folders open from the dock.
class AppearanceFoldersSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceFoldersSection(AppearanceBindings& bindings, QWidget* parent = nullptr);
};

} // namespace quayline
