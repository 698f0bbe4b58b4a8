#pragma once

#include "model/WidgetInstance.h"
#include "tunewell/SettingsSection.h"
#include "widgets/framework/WidgetBinding.h"

namespace platform {
class FileLocations;
}

namespace quayline {

class DockProfileManager;
class TrashWidgetOptions;
class WidgetContentScaleSlider;

// The "Trash" section: the dock's Trash tile's custom empty and full pictures and its content scale. The tile is
// the "trash" widget of the built-in stack "default-trash"; each change stores that stack through the profile
// manager.
class TrashSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // The manager (none: the shared one) and the locations (none: no pictures are chosen) must outlive the view.
    explicit TrashSettingsSection(const platform::FileLocations* locations, DockProfileManager* profiles = nullptr,
                                  QWidget* parent = nullptr);

    // The Trash tile's widget: the first "trash" widget of the Trash stack, else a new one (nothing is stored by
    // reading). Writing replaces that widget, or makes it the stack's only one, and stores the stack.
    WidgetBinding<WidgetInstance> trashWidget() const;

    TrashWidgetOptions& icons() const { return *m_icons; }
    WidgetContentScaleSlider& contentScale() const { return *m_contentScale; }

private:
    void refresh();

    DockProfileManager* m_profiles;
    TrashWidgetOptions* m_icons;
    WidgetContentScaleSlider* m_contentScale;
};

} // namespace quayline
