/*
 * Offers the dock and card radii twice, as preset cards and as exact sliders, with the settings
 * store as the only link between them. Choosing a card writes both radii, and moving either slider
 * changes which preset radiusPreset() reports. The panel radius has a slider only, as no preset
 * includes it.
 */
#include "settingswindow/pages/AppearanceCornerRadiusSection.h"

#include "settings/store/DockControlKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearancePresets.h"
#include "tunewell/SettingsAdvancedSection.h"

namespace quayline {

namespace Keys = SettingsKeys;
using AppearancePresets::RadiusPreset;

AppearanceCornerRadiusSection::AppearanceCornerRadiusSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Corner Radius", "Settings section title"), parent) {
    // The sample is drawn with the dock radius that choosing the card would store, 14 for rounded,
    // so picture and effect come from one table.
    const auto card = [](RadiusPreset preset, const QString& title) {
        return ChoiceCardOption<RadiusPreset>{preset, title,
                                              new RadiusSampleGlyph(AppearancePresets::radiusPreviewRadius(preset))};
    };
    // The cards are bound to a pair of functions instead of a key, so the settings that
    // radiusPreset() reads are named here. Keep this list in step with that function.
    bindings.watch({&Keys::dockBackgroundRadius(), &Keys::cardCornerRadiusExtra()});
    // There is no card for custom: a dock radius of 20 with no extra card rounding matches none of
    // the three.
    addRow(bindings.cards<RadiusPreset>(tr("Corners", "Settings control title"),
                                        tr("How rounded the dock background is.", "Corner radius preset description"),
                                        {AppearancePresets::radiusPreset, AppearancePresets::setRadiusPreset},
                                        {card(RadiusPreset::sharp, tr("Sharp", "Corner preset")),
                                         card(RadiusPreset::rounded, tr("Rounded", "Corner preset")),
                                         card(RadiusPreset::round, tr("Round", "Corner preset"))},
                                        46));
    // The first two ranges must contain the values the presets write: 8, 14 and 28 lie within 6 to
    // 40, and 0 and 6 within 0 to 16. One step of 1 exceeds the length tolerance of 0.6, so going
    // from 14 to 15 already leaves the rounded preset.
    addRow(AppearanceBindings::advanced(
        tr("Adjust corners", "Settings section title"),
        tr("Set dock, card, and panel radius exactly.", "Settings control description"),
        {bindings.slider(Keys::dockBackgroundRadius(), "appearance.dockBackgroundRadius",
                         tr("Dock Background", "Settings control title"),
                         tr("Corner radius of the dock background", "Settings control description"), {6, 40, 1},
                         "%.0fpt"),
         bindings.slider(Keys::cardCornerRadiusExtra(), "appearance.cardCornerRadius",
                         tr("Card Rounding", "Settings control title"),
                         tr("Extra rounding added to icon card backgrounds", "Settings control description"),
                         {0, 16, 1}, "%.0fpt"),
         bindings.slider(Keys::panelCornerRadius(), "appearance.panelCornerRadius",
                         tr("Panels", "Settings control title"),
                         tr("Corner radius of menus, popovers, and preview windows", "Settings control description"),
                         {12, 40, 1}, "%.0fpt")}));
}

} // namespace quayline
