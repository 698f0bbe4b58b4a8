/*
 * Builds the permission entries and the three switches that depend on them. Each switch hands its
 * texts, its entries and the restart action to SettingsPermissionToggle, then sets its initial
 * state. The entries carry a name, an icon, the granted flag and an action that asks for the
 * grant, so the switches themselves hold no permission logic.
 */
#include "settingswindow/pages/PermissionGatedToggles.h"

#include "core/PermissionNames.h"
#include "paneforge/SystemPermissions.h"
#include "tunewell/SettingsRelaunch.h"

#include <QCoreApplication>

namespace quayline {
namespace {

// The third argument is part of the translation lookup, so a control's title and description must
// go through their own helpers even when the English text is the same.
QString title(const char* english) {
    return QCoreApplication::translate("Quayline", english, "Settings control title");
}

QString description(const char* english) {
    return QCoreApplication::translate("Quayline", english, "Settings control description");
}

// New grants count only after a restart, which goes through the application's own relaunch.
std::function<void()> restart() {
    return [] { tunewell::relaunchAfterQuit(); };
}

} // namespace

// The flag is a snapshot: the entry does not notice a later grant and has to be built again.
tunewell::SettingsPermissionState accessibilityPermissionEntry(bool granted) {
    return {.name = accessibilityPermissionName(),
            .systemImage = QStringLiteral("hand.raised.fill"),
            .isGranted = granted,
            .grantAction = [] {
                // The shared instance is looked up when the action runs, not when the entry is
                // built; if there is none by then, the action does nothing.
                if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
                    shared->requestAccessibility();
            }};
}

tunewell::SettingsPermissionState screenRecordingPermissionEntry(bool granted) {
    return {.name = QCoreApplication::translate("Quayline", "Screen Recording", "Permission name"),
            .systemImage = QStringLiteral("rectangle.dashed.badge.record"),
            .isGranted = granted,
            .grantAction = [] {
                if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
                    shared->requestScreenRecording();
            }};
}

// Previews list two permissions, Accessibility and Screen Recording, each with its own flag, so
// one can be missing while the other is granted.
WindowPreviewsToggle::WindowPreviewsToggle(bool isOn, paneforge::PermissionState permissionState, QWidget* parent)
    : tunewell::SettingsPermissionToggle(
          title("Window Previews"),
          description("Show open windows for running apps. Turn on Open Previews on Dock Icon Hover below to open "
                      "previews without long-pressing."),
          {accessibilityPermissionEntry(permissionState.accessibilityGranted),
           screenRecordingPermissionEntry(permissionState.screenCaptureGranted)},
          true, restart(), parent) {
    // Set inside the constructor, before a caller can connect to toggled, so the initial state is
    // not written back to the setting.
    setChecked(isOn);
}

// Accessibility alone is listed here, so a missing screen recording grant does not concern this
// switch.
HideInFullscreenToggle::HideInFullscreenToggle(bool isOn, bool accessibilityGranted, QWidget* parent)
    : tunewell::SettingsPermissionToggle(
          title("Hide in Fullscreen"), description("Hide dock when an app is fullscreen"),
          {accessibilityPermissionEntry(accessibilityGranted)}, true, restart(), parent) {
    setChecked(isOn);
}

AvoidDockOverlapToggle::AvoidDockOverlapToggle(bool isOn, bool accessibilityGranted, QWidget* parent)
    : tunewell::SettingsPermissionToggle(
          title("Avoid Dock Overlap"),
          description("Shrinks windows that extend into the dock area when moved, resized, or opened."),
          {accessibilityPermissionEntry(accessibilityGranted)}, true, restart(), parent) {
    setChecked(isOn);
}

} // namespace quayline
