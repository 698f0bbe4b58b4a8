/*
 * Declares the preference entries for preview cards, with a type, a name and a default for each,
 * and bounds for the ranged numbers. Twins differ by a windowSwitcher prefix and are separate
 * entries, so a new default for one leaves the other as it was unless both lines change. The hover
 * and scroll actions have no twin here. Enumeration entries rely on the option table of their type
 * for the stored text: PreviewCompactItemSize uses the bare raw value, PreviewCompactTextSize its
 * JSON text. Both icon size ranges start at 0, below the slider's 16, to admit the special value
 * 0.
 */
#pragma once

#include "settings/store/PreviewAction.h"
#include "settings/store/PreviewCompactItemSize.h"
#include "settings/store/PreviewCompactTextSize.h"
#include "settings/store/PreviewCompactTitleFormat.h"
#include "settings/store/PreviewElementPosition.h"
#include "settings/store/PreviewElementVisibility.h"
#include "settings/store/PreviewHoverAction.h"
#include "settings/store/PreviewScrollAction.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <vector>

// Preview card appearance, browser profile badge and menu command keys. Most dock preview keys have a
// window switcher twin with the same type and default; the Reride twins are with the Reride keys.
namespace quayline::SettingsKeys {

using PreviewActionOrder = std::vector<PreviewAction>;

// Gives the dock preview and the window switcher the same starting list of actions, so an edit
// here changes the default of both entries. Each call builds a new vector, and no caller can alter
// the list another one receives. Passing a call to the key macro also keeps the list's commas out
// of the macro's arguments, since braces do not protect commas from the preprocessor. The function
// has to stay above the entries that use it, and `inline` lets several source files include this
// header.
inline PreviewActionOrder defaultPreviewActionOrder() {
    // The sequence is part of the value: a vector keeps the order written here and neither sorts
    // nor drops repeats, so name each action once. It differs from the enumeration's order, where
    // `close` and `minimize` come before `fullscreen` and `quit`. The list takes plain `minimize`
    // and `fullscreen` rather than `toggleMinimize` or `enterFullScreen`, which are distinct cases
    // with their own raw values. Actions left out, such as `forceQuit` or `maximize`, are not in
    // the default of either surface.
    return {PreviewAction::quit, PreviewAction::close, PreviewAction::minimize, PreviewAction::fullscreen};
}

// In points; with dynamic image sizing, the largest card width.
QUAYLINE_SETTINGS_RANGED_KEY(double, previewCardWidth, 300.0, 100, 500)
QUAYLINE_SETTINGS_KEY(double, previewSelectionOpacity, 0.4)
QUAYLINE_SETTINGS_KEY(bool, previewShowPanelBackground, true)
QUAYLINE_SETTINGS_KEY(int, previewMaxGridRows, 3)
QUAYLINE_SETTINGS_KEY(PreviewHoverAction, previewHoverAction, PreviewHoverAction::none)
// Seconds the pointer rests on a card before the hover action runs.
QUAYLINE_SETTINGS_RANGED_KEY(double, previewHoverActionDelay, 1.5, 0, 2)
QUAYLINE_SETTINGS_KEY(bool, previewFullSizeDimPanel, true)
QUAYLINE_SETTINGS_KEY(PreviewScrollAction, previewScrollUpAction, PreviewScrollAction::none)
QUAYLINE_SETTINGS_KEY(PreviewScrollAction, previewScrollDownAction, PreviewScrollAction::none)
QUAYLINE_SETTINGS_KEY(PreviewElementVisibility, previewButtonVisibility, PreviewElementVisibility::dimmedOnHover)
QUAYLINE_SETTINGS_KEY(PreviewElementVisibility, windowSwitcherPreviewButtonVisibility,
                      PreviewElementVisibility::dimmedOnHover)
QUAYLINE_SETTINGS_KEY(PreviewActionOrder, previewEnabledActionOrder, defaultPreviewActionOrder())
QUAYLINE_SETTINGS_KEY(PreviewActionOrder, windowSwitcherPreviewEnabledActionOrder, defaultPreviewActionOrder())
QUAYLINE_SETTINGS_KEY(bool, previewMonochromeButtons, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewMonochromeButtons, false)
QUAYLINE_SETTINGS_KEY(bool, previewButtonPillStyle, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewButtonPillStyle, true)
QUAYLINE_SETTINGS_RANGED_KEY(double, previewButtonSize, 18.0, 12, 32)
QUAYLINE_SETTINGS_RANGED_KEY(double, windowSwitcherPreviewButtonSize, 18.0, 12, 32)
QUAYLINE_SETTINGS_KEY(bool, previewShowAppName, true)
QUAYLINE_SETTINGS_KEY(bool, previewShowProcessStats, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherShowAppHeader, true)
// 0: automatic; the slider offers 16 to 64.
QUAYLINE_SETTINGS_RANGED_KEY(double, windowSwitcherAppIconSize, 0.0, 0, 64)
QUAYLINE_SETTINGS_KEY(bool, previewShowTitle, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewShowTitle, true)
QUAYLINE_SETTINGS_KEY(bool, previewTitlePillStyle, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewTitlePillStyle, true)
QUAYLINE_SETTINGS_KEY(PreviewElementVisibility, previewTitleVisibility, PreviewElementVisibility::always)
QUAYLINE_SETTINGS_KEY(PreviewElementVisibility, windowSwitcherPreviewTitleVisibility, PreviewElementVisibility::always)
QUAYLINE_SETTINGS_KEY(PreviewElementPosition, previewButtonPosition, PreviewElementPosition::topLeading)
QUAYLINE_SETTINGS_KEY(PreviewElementPosition, windowSwitcherPreviewButtonPosition, PreviewElementPosition::topLeading)
QUAYLINE_SETTINGS_KEY(PreviewElementPosition, previewTitlePosition, PreviewElementPosition::topTrailing)
QUAYLINE_SETTINGS_KEY(PreviewElementPosition, windowSwitcherPreviewTitlePosition, PreviewElementPosition::topTrailing)
QUAYLINE_SETTINGS_KEY(bool, previewEmbedControls, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewEmbedControls, false)
QUAYLINE_SETTINGS_KEY(bool, previewDynamicImageSizing, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewDynamicImageSizing, false)
QUAYLINE_SETTINGS_KEY(bool, previewAnimationsEnabled, true)
// 0 never, 1 always, N from N windows on.
QUAYLINE_SETTINGS_KEY(int, previewCompactThreshold, 0)
QUAYLINE_SETTINGS_KEY(int, windowSwitcherPreviewCompactThreshold, 0)
QUAYLINE_SETTINGS_KEY(bool, previewCompactShowAppIcon, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewCompactShowAppIcon, true)
QUAYLINE_SETTINGS_KEY(PreviewCompactTitleFormat, previewCompactTitleFormat, PreviewCompactTitleFormat::appNameAndTitle)
QUAYLINE_SETTINGS_KEY(PreviewCompactTitleFormat, windowSwitcherPreviewCompactTitleFormat,
                      PreviewCompactTitleFormat::appNameAndTitle)
QUAYLINE_SETTINGS_KEY(PreviewCompactItemSize, previewCompactItemSize, PreviewCompactItemSize::medium)
QUAYLINE_SETTINGS_KEY(PreviewCompactItemSize, windowSwitcherPreviewCompactItemSize, PreviewCompactItemSize::medium)
// 0: follows the compact item size; the slider offers 16 to 64.
QUAYLINE_SETTINGS_RANGED_KEY(double, previewCompactIconSize, 0.0, 0, 64)
QUAYLINE_SETTINGS_RANGED_KEY(double, windowSwitcherPreviewCompactIconSize, 0.0, 0, 64)
QUAYLINE_SETTINGS_KEY(PreviewCompactTextSize, previewCompactTitleTextSize, PreviewCompactTextSize::automatic)
QUAYLINE_SETTINGS_KEY(PreviewCompactTextSize, windowSwitcherPreviewCompactTitleTextSize,
                      PreviewCompactTextSize::automatic)
QUAYLINE_SETTINGS_KEY(bool, previewCompactHideControls, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherPreviewCompactHideControls, false)
QUAYLINE_SETTINGS_KEY(bool, showBrowserProfileBadge, false)
QUAYLINE_SETTINGS_KEY(QString, chromiumBundleId, QStringLiteral("com.google.Chrome"))
// Empty, or a folder without a "Local State" file: derived from chromiumBundleId.
QUAYLINE_SETTINGS_KEY(QString, chromiumDataPath, QString())
QUAYLINE_SETTINGS_KEY(bool, showCommandMenuTitles, true)
QUAYLINE_SETTINGS_KEY(bool, showCommandShortcuts, true)
QUAYLINE_SETTINGS_KEY(bool, showNativeDockMenuItems, false)

} // namespace quayline::SettingsKeys
