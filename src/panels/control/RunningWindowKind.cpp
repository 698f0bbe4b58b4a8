/*
 * Sorts a window into one of four kinds from its flags and its desktop, then words that kind for
 * the row.
 */
#include "panels/control/RunningWindowKind.h"

#include "core/SafeLocalizedFormat.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "panels/control/RunningSpaceSnapshot.h"

#include <QCoreApplication>

namespace quayline {

RunningWindowKind RunningWindowKind::forWindow(const paneforge::CapturedWindow& window,
                                               const RunningSpaceSnapshot& snapshot) {
    if (window.isMinimized) return minimized();
    if (window.isFullscreen) return fullscreen();
    // A window that reports no desktop can't be compared with the shown ones, so it counts as
    // normal.
    if (!window.desktopSpace) return normal();
    const std::int64_t space = *window.desktopSpace;
    // Tested before the number lookup because shown desktops have numbers too. With 3 shown and
    // numbers 3→1 and 4→2, a window on 3 is normal, one on 4 is on desktop 2, and one on 9 is on
    // another desktop without a number.
    if (snapshot.currentSpaceIDs.contains(space)) return normal();
    if (const auto number = snapshot.desktopNumbers.constFind(space); number != snapshot.desktopNumbers.constEnd())
        return otherDesktop(*number);
    return otherDesktop(std::nullopt);
}

std::optional<QString> RunningWindowKind::subtitle() const {
    switch (kind) {
    case Case::otherDesktop:
        // Widened to qlonglong to match the %lld in the format.
        if (desktopNumber) return SafeLocalizedFormat::format("Desktop %lld", qlonglong(*desktopNumber));
        //: Running window row subtitle
        return QCoreApplication::translate("RunningWindowKind", "Other Desktop");
    case Case::normal:
        return std::nullopt;
    case Case::minimized:
        //: Running window row subtitle
        return QCoreApplication::translate("RunningWindowKind", "Minimized");
    case Case::fullscreen:
        //: Running window row subtitle
        return QCoreApplication::translate("RunningWindowKind", "Full Screen");
    }
    return std::nullopt;
}

} // namespace quayline
