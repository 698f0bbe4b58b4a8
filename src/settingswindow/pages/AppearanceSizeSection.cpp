/*
 * Fills the size section with rows made by the shared bindings, each tied to one settings key and
 * one search id. The constructor is all there is: it keeps no pointers to its rows and sets no
 * visibility conditions, so every row stays available whatever the other settings are.
 */
#include "settingswindow/pages/AppearanceSizeSection.h"

#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

namespace quayline {

namespace Keys = SettingsKeys;

AppearanceSizeSection::AppearanceSizeSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Size", "Settings section title"), parent) {
    // The braces hold minimum, maximum and step, so this slider runs 24, 28, 32 and so on to 128.
    // The format drops decimals and shows 48 as "48pt". The empty string leaves the row without a
    // description.
    addRow(bindings.slider(Keys::dockIconSize(), "appearance.iconSize", tr("Ideal Icon Size", "Settings control title"),
                           QString(), {24, 128, 4}, "%.0fpt"));
    addRow(AppearanceBindings::indented(bindings.toggle(
        Keys::forceIdealIconSize(), "appearance.forceIdealIconSize",
        tr("Keep icons at ideal size", "Settings control title"),
        tr("Don't shrink icons to fit the screen. The dock scrolls when there are too many icons, and floating mode "
           "gains leading and trailing edge zones.",
           "Settings control description"))));
    addRow(AppearanceBindings::advanced(
        tr("Dock text size", "Settings section title"),
        tr("Size of the labels and badge text on dock icons.", "Settings control description"),
        {bindings.slider(Keys::dockAdornmentTextSize(), "appearance.dockTextSize",
                         tr("Dock Text Size", "Settings control title"), QString(), {9, 18, 1}, "%.0fpt")}));
    // This setting is a factor and not a point size, hence the two decimals and the multiplication
    // sign: 1.25 reads "1.25×". The step of 0.05 gives 13 steps from 0.85 to 1.5.
    addRow(AppearanceBindings::advanced(
        tr("Panel text size", "Settings section title"),
        tr("Size of the text in menus, popovers, and hover panels.", "Settings control description"),
        {bindings.slider(Keys::panelTextScale(), "appearance.panelTextSize",
                         tr("Panel Text Size", "Settings control title"), QString(), {0.85, 1.5, 0.05},
                         "%.2f\u00d7")}));
    addRow(bindings.picker(Keys::rightClickMenuStyle(), "appearance.rightClickMenuStyle",
                           tr("Right-Click Menus", "Settings control title"),
                           tr("Native has tighter rows and fewer symbols, while Cards has taller rows with symbols.",
                              "Settings control description")));
}

} // namespace quayline
