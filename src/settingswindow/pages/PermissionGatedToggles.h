#pragma once

#include "paneforge/PermissionState.h"
#include "tunewell/SettingsPermissionNote.h"

namespace quayline {

// Switches whose feature works only with some of the application's permissions: each lists what it needs, offers
// to grant what is missing and, once a grant was asked for, a restart. The caller writes `toggled` to its setting
// and builds the view again when the permission state changes.

class WindowPreviewsToggle : public tunewell::SettingsPermissionToggle {
    Q_OBJECT
public:
    WindowPreviewsToggle(bool isOn, paneforge::PermissionState permissionState, QWidget* parent = nullptr);
};

class HideInFullscreenToggle : public tunewell::SettingsPermissionToggle {
    Q_OBJECT
public:
    HideInFullscreenToggle(bool isOn, bool accessibilityGranted, QWidget* parent = nullptr);
};

class AvoidDockOverlapToggle : public tunewell::SettingsPermissionToggle {
    Q_OBJECT
public:
    AvoidDockOverlapToggle(bool isOn, bool accessibilityGranted, QWidget* parent = nullptr);
};

// The two permission entries the toggles list.
tunewell::SettingsPermissionState accessibilityPermissionEntry(bool granted);
tunewell::SettingsPermissionState screenRecordingPermissionEntry(bool granted);

} // namespace quayline
