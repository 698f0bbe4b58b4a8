/*
 * Builds the colour rows once, in the constructor, and adds them from top to bottom in the order
 * of the addRow calls. The two schemes use controls made by the bindings, while the two colours
 * use AppearanceColorRow with an optional key and a fallback that supplies the colour to show
 * while nothing is stored. The section keeps no pointer to its rows.
 */
#include "settingswindow/pages/AppearanceColorsSection.h"

#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearanceColorRow.h"

namespace quayline {

namespace Keys = SettingsKeys;

AppearanceColorsSection::AppearanceColorsSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Colors", "Settings section title"), parent) {
    using Scheme = AppColorSchemeOverride;
    // The cards call takes no identifier, so mark attaches it from outside; the picker below
    // receives its identifier as an argument.
    addRow(AppearanceBindings::mark(
        bindings.cards(Keys::appColorScheme(), tr("Color Scheme", "Settings control title"),
                       tr("Override the app's light or dark appearance. System follows your macOS setting.",
                          "Settings control description"),
                       {{Scheme::system, tr("System", "Color scheme option"), new ColorSchemeGlyph(Scheme::system)},
                        {Scheme::light, tr("Light", "Color scheme option"), new ColorSchemeGlyph(Scheme::light)},
                        {Scheme::dark, tr("Dark", "Color scheme option"), new ColorSchemeGlyph(Scheme::dark)}},
                       40),
        "appearance.colorScheme"));
    addRow(AppearanceBindings::indented(bindings.picker(
        Keys::panelColorScheme(), "appearance.panelColorScheme", tr("Panel Color Scheme", "Settings control title"),
        tr("Choose a separate light or dark appearance for hover panels. Auto uses the main Color Scheme setting.",
           "Settings control description"))));
    addRow(AppearanceBindings::mark(new AppearanceColorRow(
                                        bindings, Keys::customAccentColor(),
                                        [](const QWidget& row) {
                                            // Taken from the row's palette when the fallback is
                                            // called, so no colour is fixed at construction.
                                            QColor accent = row.palette().color(QPalette::Highlight);
                                            // The row deals in colours without opacity, so a
                                            // highlight with an alpha of 0.5 is raised to 1 while
                                            // its red, green and blue stay as they are.
                                            accent.setAlphaF(1);
                                            return accent;
                                        },
                                        tr("Accent Color", "Settings control title"),
                                        tr("Defaults to system accent color", "Settings control description")),
                                    "appearance.accentColor"));
    // Indented to read as a companion of the row above, though neither row's visibility depends on
    // the other.
    addRow(AppearanceBindings::indented(AppearanceBindings::mark(
        new AppearanceColorRow(
            bindings, Keys::panelTextColor(),
            [](const QWidget& row) { return row.palette().color(QPalette::WindowText); },
            tr("Panel Text Color", "Settings control title"),
            tr("Text color for menus, popovers, and hover panels. Defaults to the system color.",
               "Settings control description")),
        "appearance.panelTextColor")));
}

} // namespace quayline
