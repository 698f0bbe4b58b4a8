#pragma once

#include "paneforge/tracking/CapturedWindow.h"

#include <QImage>
#include <QMetaType>

namespace paneforge {

// A change of the package's windows, as the tracker publishes it.
struct WindowEvent {
    enum class Kind {
        windowAppeared,         // window
        windowDisappeared,      // windowID
        windowChanged,          // window
        windowActivityDetected, // pid: a window was created or destroyed, before any deferral
        previewCaptured,        // windowID, image
        notificationBannerChanged,
        systemWoke,
        wakeRecoveryCompleted, // the rescan after a wake finished
    };

    Kind kind = Kind::systemWoke;
    std::optional<CapturedWindow> window;
    std::uint32_t windowID = 0;
    std::int32_t pid = 0;
    QImage image;

    static WindowEvent appeared(const CapturedWindow& w) { return {Kind::windowAppeared, w, w.id, w.ownerPID, {}}; }
    static WindowEvent disappeared(std::uint32_t id) { return {Kind::windowDisappeared, std::nullopt, id, 0, {}}; }
    static WindowEvent changed(const CapturedWindow& w) { return {Kind::windowChanged, w, w.id, w.ownerPID, {}}; }
    static WindowEvent activity(std::int32_t pid) { return {Kind::windowActivityDetected, std::nullopt, 0, pid, {}}; }
    static WindowEvent preview(std::uint32_t id, const QImage& image) {
        return {Kind::previewCaptured, std::nullopt, id, 0, image};
    }
    static WindowEvent woke() { return {Kind::systemWoke, std::nullopt, 0, 0, {}}; }
    static WindowEvent recovered() { return {Kind::wakeRecoveryCompleted, std::nullopt, 0, 0, {}}; }
    static WindowEvent bannerChanged() { return {Kind::notificationBannerChanged, std::nullopt, 0, 0, {}}; }
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::WindowEvent)
