/*
 * Adds a single picker bound to the dock background material, with an empty description; this
 * constructor sets no visibility condition, as that is left to the page.
 */
#include "settingswindow/pages/AppearanceMaterialSection.h"

#include "settings/store/BackgroundKeys.h"
#include "settingswindow/pages/AppearanceBindings.h"

namespace quayline {

AppearanceMaterialSection::AppearanceMaterialSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Material", "Settings section title"), parent) {
    addRow(bindings.picker(SettingsKeys::dockBackgroundMaterial(), "appearance.blurStyle",
                           tr("Blur Style", "Settings control title"), QString()));
}

} // namespace quayline
