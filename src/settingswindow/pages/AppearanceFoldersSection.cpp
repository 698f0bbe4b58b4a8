/*
 * Builds the view style cards and an advanced block of browsing options, then ties two rows of
 * that block to the fan-out toggle. The dependent rows are created first, placed in the block
 * next, and given their visibility condition last, because the same pointers are needed in both
 * later steps.
 */
#include "settingswindow/pages/AppearanceFoldersSection.h"

#include "settings/store/GestureKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

namespace quayline {

namespace Keys = SettingsKeys;

AppearanceFoldersSection::AppearanceFoldersSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Folders", "Settings section title"), parent) {
    // Built from the enumeration's own list of cases, so a style added there gets a card here with
    // its label and glyph, without a change to this constructor.
    std::vector<ChoiceCardOption<FolderViewStyle>> styles;
    for (const FolderViewStyle style : OptionEnumeration<FolderViewStyle>::allCases())
        styles.push_back({style, OptionEnumeration<FolderViewStyle>::label(style), new FolderViewGlyph(style)});
    addRow(AppearanceBindings::mark(
        bindings.cards(Keys::folderViewStyle(), tr("Folder View Style", "Settings control title"),
                       tr("Display a pinned folder's contents as a list, a scrollable icon grid, or an accordion of "
                          "fanned-out icons",
                          "Settings control description"),
                       std::move(styles), 40),
        "appearance.folderViewStyle"));
    // Kept in a variable, unlike the toggle and slider made inside the block's list, because its
    // visibility is set further down.
    QWidget* clickShows = AppearanceBindings::indented(
        bindings.toggle(Keys::folderClickShowsContents(), "folders.clickShowsContents",
                        tr("Click Opens Folder Contents", "Settings control title"),
                        tr("Click a pinned folder to browse it in a panel instead of opening it in Finder",
                           "Settings control description")));
    QWidget* hoverPreview = AppearanceBindings::indented(bindings.toggle(
        Keys::enableFolderHoverPreview(), "appearance.folderHoverPreview",
        tr("Folder Hover Preview", "Settings control title"),
        tr("Show a thumbnail preview when hovering over files in a folder fan-out", "Settings control description")));
    // The list order places the fan-out toggle directly above the two rows that depend on it. The
    // icon size slider stays unconditional, since its value also applies to app group panels.
    addRow(AppearanceBindings::advanced(
        tr("Adjust folder browsing", "Settings section title"),
        tr("How folders open and whether files preview on hover.", "Settings control description"),
        {bindings.toggle(Keys::enableFolderFanOut(), "appearance.folderFanOut",
                         tr("Folder Fan-Out", "Settings control title"),
                         tr("Long-press a pinned folder to browse its contents in a panel. When off, folders open in "
                            "Finder.",
                            "Settings control description")),
         clickShows, hoverPreview,
         bindings.slider(
             Keys::fanOutIconSize(), "appearance.fanOutIconSize", tr("Fan-Out Icon Size", "Settings control title"),
             tr("Size of the icons in folder grid and app group fan-out panels.", "Settings control description"),
             {24, 64, 2}, "%.0fpt")}));
    // Captures nothing and reads the store on each call, so the answer follows the current setting
    // and not its value at construction.
    const auto fanOut = [] { return SettingsStore::read(Keys::enableFolderFanOut()); };
    // With fan-out off, both this row and the hover preview row are hidden; the condition only
    // reads and leaves their own settings untouched.
    bindings.showWhen(clickShows, fanOut);
    bindings.showWhen(hoverPreview, fanOut);
}

} // namespace quayline
