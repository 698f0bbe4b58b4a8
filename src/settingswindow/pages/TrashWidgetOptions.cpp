/*
 * Ties two picture rows to the fields of one Trash widget's settings. Each row gets a pointer to
 * its member of TrashSettings, so one builder and one store() serve both. A choice or a reset in a
 * row runs store(), which disposes of the replaced picture, writes the new path through the
 * binding and calls refresh() to bring both rows back in line with the settings.
 */
#include "settingswindow/pages/TrashWidgetOptions.h"

#include "model/CustomIconManager.h"
#include "settingswindow/pages/GeneralSettingsRows.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {

namespace {
using generalSettingsRows::text;
} // namespace

TrashWidgetOptions::TrashWidgetOptions(WidgetBinding<WidgetInstance> instance, const platform::FileLocations* locations,
                                       CustomIconPickerRow::IconChooser chooser, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(instance))
    , m_locations(locations) {
    // A chooser passed in wins. The default one captures the `locations` pointer itself, so it is
    // made only when there is one to use later.
    if (!chooser && locations)
        chooser = [locations](QWidget* parent, std::function<void(const IconChoice&)> done) {
            CustomIconManager::chooseIcon(*locations, parent, std::move(done));
        };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_emptyIcon = iconRow("Empty Icon", "Custom image shown when the Trash is empty. Leave unset for the system icon.",
                          &TrashSettings::emptyIconPath, chooser);
    column->addWidget(m_emptyIcon);
    m_fullIcon = iconRow("Full Icon", "Custom image shown when the Trash has items. Leave unset for the system icon.",
                         &TrashSettings::fullIconPath, chooser);
    column->addWidget(m_fullIcon);
}

CustomIconPickerRow* TrashWidgetOptions::iconRow(const char* title, const char* unsetDescription,
                                                 std::optional<QString> TrashSettings::*field,
                                                 CustomIconPickerRow::IconChooser chooser) {
    CustomIconPickerRow::Options options{.title = text(title, "Settings control title"),
                                         .unsetDescription = text(unsetDescription, "Settings control description"),
                                         .configuredIconPath = m_settings.shown().*field,
                                         .scaleDescription = QString(),
                                         .scaleSearchTargetID = std::nullopt,
                                         .showsScaleSlider = false};
    // The callbacks copy `field`, as they run long after this method has returned. A reset stores
    // nullopt, not an empty path.
    return new CustomIconPickerRow(
        std::move(options), [this, field](const QString& path) { store(field, path); },
        [this, field] { store(field, std::nullopt); }, std::move(chooser));
}

void TrashWidgetOptions::store(std::optional<QString> TrashSettings::*field, const std::optional<QString>& path) {
    // Copied before the update overwrites the field. With a.png stored, choosing b.png or
    // resetting hands a.png to deleteIcon; choosing a.png again deletes nothing.
    const std::optional<QString> previous = m_settings.shown().*field;
    // The same file chosen again is still in use; only a replaced or reset picture of this row goes.
    if (previous && previous != path && m_locations) CustomIconManager::deleteIcon(*m_locations, *previous);
    m_settings.update([&](TrashSettings& settings) { settings.*field = path; });
    refresh();
}

void TrashWidgetOptions::refresh() {
    // One read serves both rows, so they show the same state.
    const TrashSettings shown = m_settings.shown();
    m_emptyIcon->setConfiguredIconPath(shown.emptyIconPath);
    m_fullIcon->setConfiguredIconPath(shown.fullIconPath);
}

} // namespace quayline
