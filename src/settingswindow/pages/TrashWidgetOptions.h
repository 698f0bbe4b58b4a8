#pragma once

#include "kit/CustomIconPickerRow.h"
#include "model/TrashSettings.h"
#include "settingswindow/pages/BuiltInSettingsBinding.h"

#include <QWidget>

namespace platform {
class FileLocations;
}

namespace quayline {

// The options of a Trash widget: custom pictures for the empty and the full Trash. A picture replaced or reset
// is deleted when it is one of ours in the custom-icon folder.
class TrashWidgetOptions : public QWidget {
    Q_OBJECT
public:
    // `locations` (none: nothing is chosen or deleted) must outlive the view; without a chooser the image picker
    // of CustomIconManager is shown.
    TrashWidgetOptions(WidgetBinding<WidgetInstance> instance, const platform::FileLocations* locations,
                       CustomIconPickerRow::IconChooser chooser = {}, QWidget* parent = nullptr);

    // Reads the instance again.
    void refresh();

    CustomIconPickerRow& emptyIcon() const { return *m_emptyIcon; }
    CustomIconPickerRow& fullIcon() const { return *m_fullIcon; }

private:
    CustomIconPickerRow* iconRow(const char* title, const char* unsetDescription,
                                 std::optional<QString> TrashSettings::*field,
                                 CustomIconPickerRow::IconChooser chooser);
    void store(std::optional<QString> TrashSettings::*field, const std::optional<QString>& path);

    BuiltInSettingsBinding<TrashSettings> m_settings;
    const platform::FileLocations* m_locations;
    CustomIconPickerRow* m_emptyIcon;
    CustomIconPickerRow* m_fullIcon;
};

} // namespace quayline
