/*
 * Builds the style section: dock style cards, two plain toggles, and an advanced group for the
 * controls that live in the dock. Rows are created first and their visibility conditions are
 * attached at the end, once all the widgets exist. The conditions read the settings store each
 * time they are evaluated, so they hold no state of their own. One of them depends on a key that
 * has no control in this section, which therefore has to be watched explicitly.
 */
#include "settingswindow/pages/AppearanceStyleSection.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

namespace quayline {

namespace Keys = SettingsKeys;
using Badge = AppearanceBindings::Badge;

AppearanceStyleSection::AppearanceStyleSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Style", "Settings section title"), parent) {
    // The cards call takes no search id, unlike slider, toggle and picker, so the finished row is
    // wrapped in mark(), which attaches the id and passes the row on to addRow.
    addRow(AppearanceBindings::mark(
        bindings.cards(
            Keys::dockStyle(), tr("Dock Style", "Settings control title"),
            tr("Floating centers the dock. Taskbar spans the full screen width.", "Settings control description"),
            {{DockStyle::floating, tr("Floating", "Dock style option"), new DockStyleGlyph(DockStyle::floating)},
             {DockStyle::taskbar, tr("Taskbar", "Dock style option"), new DockStyleGlyph(DockStyle::taskbar)}},
            40),
        "appearance.dockStyle"));
    addRow(bindings.toggle(
        Keys::dockReflectiveShelf(), "appearance.reflectiveShelf", tr("Reflective Shelf", "Settings control title"),
        tr("Extend the dock below the icons and mirror them on the surface, like the classic 3D Dock",
           "Settings control description"),
        Badge::none));
    addRow(bindings.toggle(Keys::showProfileButton(), "appearance.showProfileButton",
                           tr("Show Profile Button Before Apps", "Settings control title"),
                           tr("Show the profile switcher control before the app icon row. You can also long-press a "
                              "Quick Actions widget to open the Control Center instead.",
                              "Settings control description")));

    // This toggle and the next are made ahead of the group and kept in variables because the
    // conditions at the end need their pointers. Their place on the page comes from their position
    // in the group's list, not from where they are created.
    auto* pageIndicator =
        bindings.toggle(Keys::showProfileButtonDots(), "appearance.profilePageDots",
                        tr("Profile Page Indicator", "Settings control title"),
                        tr("Show the page indicator on the inline profile picker.", "Settings control description"));
    auto* shelfIndicator = bindings.toggle(
        Keys::showShelfPageIndicator(), "appearance.shelfPageDots",
        tr("Shelf Page Indicator", "Settings control title"),
        tr("Show the page indicator on the inline file tray page switcher.", "Settings control description"));
    // The list order is the row order. The two page indicators follow the scroll mode picker
    // because that picker decides whether they are shown.
    auto* controls = AppearanceBindings::advanced(
        tr("Adjust dock controls", "Settings section title"),
        tr("Profile button styling, scroll behavior, and the settings and card options for dock controls.",
           "Settings control description"),
        {bindings.toggle(Keys::profileButtonIconStyling(), "appearance.profileIconStyling",
                         tr("Use Icon Styling", "Settings control title"),
                         tr("Show a profile's custom image as a full app icon in the dock instead of a small glyph.",
                            "Settings control description")),
         bindings.toggle(
             Keys::compactProfileButton(), "appearance.compactProfileButton",
             tr("Compact Profile Button", "Settings control title"),
             tr("Use a slim profile button that takes less space in the dock.", "Settings control description")),
         bindings.picker(Keys::profileButtonMode(), "appearance.profileScrollMode",
                         tr("Profile Scroll Mode", "Settings control title"),
                         tr("Panel shows a picker above the dock when scrolling; Inline changes the icon directly in "
                            "the dock. Applies to the profile button and the file tray page switcher.",
                            "Settings control description")),
         pageIndicator, shelfIndicator,
         bindings.toggle(
             Keys::showSettingsIconInDock(), "appearance.settingsIconInDock",
             tr("Show Settings Button", "Settings control title"),
             tr("Show a gear icon in the dock when the settings window is open.", "Settings control description")),
         bindings.toggle(Keys::dockControlsCardBackground(), "appearance.dockControlsCard",
                         tr("Card Behind Dock Controls", "Settings control title"),
                         tr("Draw a card behind the profile and settings buttons, matching the cards behind app icons.",
                            "Settings control description"))});
    addRow(controls);

    // Reads the store on every call, so a copy of this lambda stays current after the mode
    // changes. The enumerator ends in an underscore because inline is a C++ keyword.
    const auto inlineMode = [] { return SettingsStore::read(Keys::profileButtonMode()) == ProfileButtonMode::inline_; };
    // The file tray switch is not bound to any control in this section, yet the shelf indicator's
    // condition reads it. Watching the key makes a change to it refresh the conditions; without
    // this the row could stay in its old state.
    bindings.watch({&Keys::enableFileTray()});
    // Hides the whole group, so the two conditions below matter only while the profile button is
    // shown.
    bindings.showWhen(controls, [] { return SettingsStore::read(Keys::showProfileButton()); });
    bindings.showWhen(pageIndicator, inlineMode);
    // Needs both the inline mode and the file tray. With inline mode on and the tray off, the
    // profile page indicator is shown and this one is hidden; in any other mode both are hidden.
    // The lambda captures inlineMode by value because it outlives the constructor.
    bindings.showWhen(shelfIndicator,
                      [inlineMode] { return inlineMode() && SettingsStore::read(Keys::enableFileTray()); });
}

} // namespace quayline
