/*
 * Builds the switches that decide how windows and the dock share the screen, and loads the stored
 * values into them. A switch the user flips writes straight to SettingsStore; values come back
 * only through sync(), which the constructor does not call, so the owner has to call it before the
 * rows reflect the settings. Two of the switches also govern other rows: overlap avoidance shows
 * or hides a group of options, and hiding in fullscreen shows or hides a single row.
 */
#include "settingswindow/pages/GeneralWindowBehaviorSection.h"

#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/PermissionGatedToggles.h"
#include "tunewell/SettingsAdvancedSection.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

} // namespace

GeneralWindowBehaviorSection::GeneralWindowBehaviorSection(platform::Platform* platform, QWidget* parent)
    : tunewell::SettingsSection(text("Window Behavior", "Settings section title"), parent) {
    m_avoidOverlap = marked(new AvoidDockOverlapToggle(false, false), "general.avoidDockOverlap");
    // Connected by hand because boundToggle() creates a plain SettingsToggle, while this row needs
    // the type whose permission note sync() updates. The same goes for the fullscreen switch
    // further down.
    connect(m_avoidOverlap, &AvoidDockOverlapToggle::toggled, this,
            [](bool on) { SettingsStore::write(Keys::avoidDockOverlap(), on); });
    addRow(m_avoidOverlap);

    // column() points overlapRows at the layout inside the widget it returns. Both dependent rows
    // go into that layout, so one setVisible() on m_overlapOptions covers them together.
    QVBoxLayout* overlapRows = nullptr;
    m_overlapOptions = column(overlapRows);
    m_flush = boundToggle(Keys::avoidDockOverlapFlush(), "general.avoidDockOverlapFlush", controlTitle("Flush to Dock"),
                          description("Resize windows right up to the dock edge with no gap, instead of leaving a "
                                      "small margin."));
    overlapRows->addWidget(tunewell::settingsIndent(m_flush, rowIndent));
    m_excludedApps = new SettingsAppListRows(
        controlTitle("Never Resize These Apps"),
        description("Windows of these apps are never resized. Use this for apps that force their own window size and "
                    "would otherwise be resized repeatedly."),
        Keys::overlapAvoidanceExcludedApps(), QStringLiteral("general.avoidDockOverlapExcludedApps"),
        text("Exclude Apps From Overlap Avoidance", "App picker title for excluding apps from overlap avoidance"),
        rowIndent, false, {}, platform);
    overlapRows->addWidget(m_excludedApps);
    addRow(m_overlapOptions);

    m_hideInFullscreen = marked(new HideInFullscreenToggle(true, false), "general.hideInFullscreen");
    connect(m_hideInFullscreen, &HideInFullscreenToggle::toggled, this,
            [](bool on) { SettingsStore::write(Keys::hideInFullscreen(), on); });
    addRow(m_hideInFullscreen);
    m_maximized = boundToggle(
        Keys::hideInFullscreenMaximizedWindows(), "general.hideInFullscreenMaximizedWindows",
        controlTitle("Include Maximized Windows"),
        description("Also hide when a window covers everything below the menu bar, like a maximized video player. "
                    "True fullscreen apps always hide the dock. Not used while Avoid Dock Overlap is on, since that "
                    "resizes the window instead."));
    // The indented wrapper is kept as well as the switch, because the wrapper is what gets added
    // as the row and what sync() has to hide.
    m_maximizedRow = tunewell::settingsIndent(m_maximized, rowIndent);
    addRow(m_maximizedRow);

    m_keepAbove = boundToggle(
        Keys::preventSpaceSwitchFlicker(), "general.preventSpaceSwitchFlicker",
        controlTitle("Keep Dock Above System Overlays"),
        description("Stops the dock briefly vanishing when you switch desktops, most visible with Reduce Motion on. "
                    "Notification Center, Control Center, Picture in Picture and screenshot controls then open under "
                    "the dock."));
    // The switch is handed over as this section's content instead of being added as a row of its
    // own. Visibility is settled once here and not touched by sync(); with a null platform the
    // section stays visible.
    m_layering = new tunewell::SettingsAdvancedSection(text("Adjust layering", "Settings section title"),
                                                       description("How the dock stacks with system overlays."), true,
                                                       false, 24, m_keepAbove);
    addRow(m_layering);
    // Where docks stay above every other window anyway (x11) the switch could change nothing.
    m_layering->setVisible(!platform || platform->overlayLayer().hasSystemOverlays());
}

// The permission state is not looked up here: the caller passes the current one, and both
// permission notes are given the same entry.
void GeneralWindowBehaviorSection::sync(bool accessibilityGranted) {
    const bool avoidOverlap = SettingsStore::read(Keys::avoidDockOverlap());
    const bool hideInFullscreen = SettingsStore::read(Keys::hideInFullscreen());
    m_avoidOverlap->setChecked(avoidOverlap);
    m_avoidOverlap->note()->setPermissions({accessibilityPermissionEntry(accessibilityGranted)});
    m_overlapOptions->setVisible(avoidOverlap);
    m_flush->setChecked(SettingsStore::read(Keys::avoidDockOverlapFlush()));
    m_excludedApps->sync();
    m_hideInFullscreen->setChecked(hideInFullscreen);
    m_hideInFullscreen->note()->setPermissions({accessibilityPermissionEntry(accessibilityGranted)});
    // Depends on the fullscreen switch alone. With overlap avoidance off and fullscreen hiding on,
    // the overlap options disappear while this row stays. The hidden controls are still loaded, so
    // they hold the stored values when their rows return.
    m_maximizedRow->setVisible(hideInFullscreen);
    m_maximized->setChecked(SettingsStore::read(Keys::hideInFullscreenMaximizedWindows()));
    m_keepAbove->setChecked(SettingsStore::read(Keys::preventSpaceSwitchFlicker()));
}

} // namespace quayline
