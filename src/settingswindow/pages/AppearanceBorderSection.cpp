/*
 * Offers the dock's border twice over: as preset cards and as exact sliders in a collapsed block.
 * The sliders write the opacity and width keys directly, while the cards read and write through
 * the preset functions. A change to either key refreshes both, so the cards look up their preset
 * again after a slider moves.
 */
#include "settingswindow/pages/AppearanceBorderSection.h"

#include "settings/store/BackgroundKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearancePresets.h"
#include "tunewell/SettingsAdvancedSection.h"

namespace quayline {

namespace Keys = SettingsKeys;
using AppearancePresets::BorderPreset;

AppearanceBorderSection::AppearanceBorderSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Border", "Settings section title"), parent) {
    // Cards given their own selection functions register a refresh but no keys, so the keys are
    // watched here. The sliders below name the same two again, which is harmless as duplicates are
    // dropped.
    bindings.watch({&Keys::dockBackgroundBorderOpacity(), &Keys::dockBackgroundBorderWidth()});
    addRow(bindings.cards<BorderPreset>(
        tr("Border", "Settings control title"),
        tr("Outline drawn around the dock background.", "Border preset description"),
        {AppearancePresets::borderPreset, AppearancePresets::setBorderPreset},
        {{BorderPreset::none, tr("None", "Border preset"), new BorderSampleGlyph(0, 0)},
         {BorderPreset::thin, tr("Thin", "Border preset"), new BorderSampleGlyph(0.5, 1.0)},
         {BorderPreset::heavy, tr("Heavy", "Border preset"), new BorderSampleGlyph(0.85, 2.5)}},
        46));
    addRow(AppearanceBindings::advanced(
        tr("Adjust border", "Settings section title"),
        tr("Set border opacity and thickness exactly.", "Settings control description"),
        {bindings.slider(Keys::dockBackgroundBorderOpacity(), "appearance.borderOpacity",
                         tr("Border Opacity", "Settings control title"), QString(), {0, 1, 0.05}, "%.2f"),
         bindings.slider(Keys::dockBackgroundBorderWidth(), "appearance.borderWidth",
                         tr("Border Thickness", "Settings control title"), QString(), {0, 4, 0.5}, "%.1f")}));
}

} // namespace quayline
