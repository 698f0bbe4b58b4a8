/*
 * Declares the persisted Reride settings, each as a function returning one shared key object that
 * carries the stored name and the default. Nothing is read here: callers hand a key to
 * SettingsStore or SettingValue, which look up its entry by name. The function's name is also the
 * stored name, so renaming a key leaves the values already stored under the old name behind.
 * Ranged keys limit a number when it is read, so a reridePreviewButtonSize stored as 40 reads as
 * 32 and one stored as 5 reads as 12.
 */
#pragma once

#include "settings/store/PreviewAction.h"
#include "settings/store/PreviewCompactItemSize.h"
#include "settings/store/PreviewCompactTextSize.h"
#include "settings/store/PreviewCompactTitleFormat.h"
#include "settings/store/PreviewElementPosition.h"
#include "settings/store/PreviewElementVisibility.h"
#include "settings/store/SettingsKey.h"

#include <cstdint>
#include <vector>

// Reride keys.
namespace quayline::SettingsKeys {

// A default applies only while the key has no readable entry, so changing one here leaves stored
// choices as they are. The ranges of the two icon sizes start at 0 rather than at the slider's 16
// because reading clamps to the range: with 16 as the minimum, the 0 that has a meaning of its own
// would be read as 16.
QUAYLINE_SETTINGS_KEY(bool, enableReride, false)
QUAYLINE_SETTINGS_KEY(bool, rerideIgnoreSingleWindowApps, false)
QUAYLINE_SETTINGS_KEY(bool, rerideCurrentSpaceOnly, false)
QUAYLINE_SETTINGS_KEY(bool, rerideCurrentMonitorOnly, false)
QUAYLINE_SETTINGS_KEY(bool, rerideIncludeHiddenWindows, true)
QUAYLINE_SETTINGS_KEY(bool, rerideShowMinimizedHiddenLabels, true)
// Virtual key code; 0 is the A key.
QUAYLINE_SETTINGS_KEY(std::uint16_t, rerideCycleWindowsKeyCode, 0)
QUAYLINE_SETTINGS_KEY(bool, rerideCycleWindowsEnabled, true)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewDynamicImageSizing, false)
// 0 never, 1 always, N from N windows on.
QUAYLINE_SETTINGS_KEY(int, reridePreviewCompactThreshold, 0)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewCompactShowAppIcon, true)
QUAYLINE_SETTINGS_KEY(PreviewCompactTitleFormat, reridePreviewCompactTitleFormat,
                      PreviewCompactTitleFormat::appNameAndTitle)
QUAYLINE_SETTINGS_KEY(PreviewCompactItemSize, reridePreviewCompactItemSize, PreviewCompactItemSize::medium)
// 0: follows the compact item size; the slider offers 16 to 64.
QUAYLINE_SETTINGS_RANGED_KEY(double, reridePreviewCompactIconSize, 0.0, 0, 64)
QUAYLINE_SETTINGS_KEY(PreviewCompactTextSize, reridePreviewCompactTitleTextSize, PreviewCompactTextSize::automatic)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewCompactHideControls, false)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewShowTitle, true)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewTitlePillStyle, true)
QUAYLINE_SETTINGS_KEY(PreviewElementVisibility, reridePreviewTitleVisibility, PreviewElementVisibility::always)
QUAYLINE_SETTINGS_KEY(PreviewElementPosition, reridePreviewTitlePosition, PreviewElementPosition::topTrailing)
QUAYLINE_SETTINGS_KEY(PreviewElementVisibility, reridePreviewButtonVisibility, PreviewElementVisibility::dimmedOnHover)
QUAYLINE_SETTINGS_KEY(std::vector<PreviewAction>, reridePreviewEnabledActionOrder,
                      {PreviewAction::quit, PreviewAction::close, PreviewAction::minimize, PreviewAction::fullscreen})
QUAYLINE_SETTINGS_KEY(bool, reridePreviewMonochromeButtons, false)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewButtonPillStyle, true)
QUAYLINE_SETTINGS_RANGED_KEY(double, reridePreviewButtonSize, 18.0, 12, 32)
QUAYLINE_SETTINGS_KEY(PreviewElementPosition, reridePreviewButtonPosition, PreviewElementPosition::topLeading)
QUAYLINE_SETTINGS_KEY(bool, reridePreviewEmbedControls, false)
QUAYLINE_SETTINGS_KEY(bool, rerideShowAppHeader, true)
// 0: the standard header icon size; the slider offers 16 to 64.
QUAYLINE_SETTINGS_RANGED_KEY(double, rerideAppIconSize, 0.0, 0, 64)

} // namespace quayline::SettingsKeys
