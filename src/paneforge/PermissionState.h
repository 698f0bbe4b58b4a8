#pragma once

#include <QMetaType>

namespace paneforge {

// The two grants the window package needs.
struct PermissionState {
    bool accessibilityGranted = false;
    bool screenCaptureGranted = false; // always false in headless mode

    bool allGranted() const { return accessibilityGranted && screenCaptureGranted; }
    bool operator==(const PermissionState&) const = default;
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::PermissionState)
