/*
 * Offers the same spacing at two levels: preset cards on top and exact sliders in the group below.
 * The cards are bound to a pair of functions from AppearancePresets instead of to a settings key,
 * while the sliders and the toggle write their own keys directly. Both levels go through the
 * shared bindings.
 */
#include "settingswindow/pages/AppearanceSpacingSection.h"

#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearancePresets.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

namespace quayline {

namespace Keys = SettingsKeys;
using AppearancePresets::SpacingPreset;

AppearanceSpacingSection::AppearanceSpacingSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Spacing", "Settings section title"), parent) {
    // Builds one card from a preset. The picture gets its spacing from AppearancePresets, so the
    // sample is drawn from the same place that defines the presets and no number has to be
    // repeated here.
    const auto card = [](SpacingPreset preset, const QString& title) {
        return ChoiceCardOption<SpacingPreset>{
            preset, title, new SpacingSampleGlyph(AppearancePresets::spacingPreviewSpacing(preset))};
    };
    // No search leads here: the sliders below are the searchable controls.
    addRow(bindings.cards<SpacingPreset>(
        tr("Spacing", "Settings control title"),
        tr("Breathing room between icons and around the dock.", "Settings control description"),
        {AppearancePresets::spacingPreset, AppearancePresets::setSpacingPreset},
        {card(SpacingPreset::compact, tr("Compact", "Spacing preset")),
         card(SpacingPreset::cozy, tr("Cozy", "Spacing preset")),
         card(SpacingPreset::roomy, tr("Roomy", "Spacing preset"))},
        46));
    // The sliders move in whole points, which is why the format without decimals loses nothing: a
    // stored 7 reads "7pt". Their lower ends differ on purpose of range, so take care when copying
    // a row: edge padding goes below zero, from -4 to 64, panel spacing starts at 3, and the
    // others start at 0. The search ids sit on these rows, so an id changed here must also change
    // wherever it is looked up.
    addRow(AppearanceBindings::advanced(
        tr("Adjust spacing", "Settings section title"),
        tr("Set icon spacing, edge padding, row padding, section gap, and panel spacing exactly.",
           "Settings control description"),
        {bindings.slider(Keys::iconSpacing(), "appearance.iconSpacing", tr("Icon Spacing", "Settings control title"),
                         tr("Space between app icons in the dock", "Settings control description"), {0, 12, 1},
                         "%.0fpt"),
         bindings.slider(Keys::dockEdgePadding(), "appearance.edgePadding",
                         tr("Edge Padding", "Settings control title"), QString(), {-4, 64, 1}, "%.0fpt"),
         bindings.slider(Keys::iconRowOuterPadding(), "appearance.iconRowOuterPadding",
                         tr("Icon Row Padding", "Settings control title"),
                         tr("Extra space at both ends of the app icons row", "Settings control description"),
                         {0, 48, 1}, "%.0fpt"),
         bindings.slider(Keys::widgetGap(), "appearance.widgetGap", tr("Section Gap", "Settings control title"),
                         QString(), {0, 16, 1}, "%.0fpt"),
         bindings.slider(Keys::panelSpacing(), "appearance.panelSpacing", tr("Panel Spacing", "Settings control title"),
                         tr("Padding and row spacing inside menus and popovers", "Settings control description"),
                         {3, 14, 1}, "%.0fpt"),
         bindings.toggle(Keys::sizeBarsInsideDockContainer(), "appearance.sizeBarsInsideDockContainer",
                         tr("Size Bars Inside Dock Container", "Settings control title"),
                         tr("Fit profile and widget page scroll bars to the rounded dock container.",
                            "Settings control description"))}));
}

} // namespace quayline
