#pragma once

#include "model/WidgetInstance.h"
#include "tunewell/SettingsSection.h"
#include "widgets/framework/WidgetBinding.h"

#include <memory>

namespace platform {
class FileLocations;
}

namespace tunewell {
class SettingsAdvancedSection;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class DockProfileManager;
class SettingsChanges;
class SettingsRelatedLink;
class TrashWidgetOptions;
class WidgetContentScaleSlider;

// The "Trash" page: a link to the dock's "Show Trash" switch worded after it, how a click on the Trash tile and
// emptying behave (`confirmEmptyTrash`, `openUnifiedTrash`, `trashClickShowsMenu`), and under "Trash Options" the
// tile's custom empty and full pictures and its content scale. The tile is the "trash" widget of the built-in stack
// "default-trash"; each change of the options stores that stack through the profile manager.
class TrashSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    static constexpr qint64 appsAndProfilesPage = 0;
    static constexpr int optionsIndent = 24;

    // The manager (none: the shared one) and the locations (none: no pictures are chosen) must outlive the view.
    explicit TrashSettingsSection(const platform::FileLocations* locations, DockProfileManager* profiles = nullptr,
                                  QWidget* parent = nullptr);
    ~TrashSettingsSection() override;

    // The Trash tile's widget: the first "trash" widget of the Trash stack, else a new one (nothing is stored by
    // reading). Writing replaces that widget, or makes it the stack's only one, and stores the stack.
    WidgetBinding<WidgetInstance> trashWidget() const;

    // The link shown: worded for a Trash that shows or one that is hidden.
    SettingsRelatedLink& showTrashLink() const;
    tunewell::SettingsToggle& confirmEmptyTrash() const { return *m_confirmEmptyTrash; }
    tunewell::SettingsToggle& openUnifiedTrash() const { return *m_openUnifiedTrash; }
    tunewell::SettingsToggle& clickShowsMenu() const { return *m_clickShowsMenu; }
    tunewell::SettingsAdvancedSection& options() const { return *m_options; }
    TrashWidgetOptions& icons() const { return *m_icons; }
    WidgetContentScaleSlider& contentScale() const { return *m_contentScale; }

private:
    void refresh();
    void sync();

    DockProfileManager* m_profiles;
    SettingsRelatedLink* m_hideTrashLink;
    SettingsRelatedLink* m_showTrashLink;
    tunewell::SettingsToggle* m_confirmEmptyTrash;
    tunewell::SettingsToggle* m_openUnifiedTrash;
    tunewell::SettingsToggle* m_clickShowsMenu;
    tunewell::SettingsAdvancedSection* m_options;
    TrashWidgetOptions* m_icons;
    WidgetContentScaleSlider* m_contentScale;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
