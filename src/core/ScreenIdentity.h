#pragma once

#include "platform/Displays.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace quayline {

// The stable identifier that keys every per-display setting, and the screen helpers every folder shares.
// Frames and points are bottom-left-origin like the platform's; screenForCGRect and overlapSummary take a
// rectangle in top-left-origin global space (origin at the top left of the primary display) and compare
// it with each display's bounds in that space. Main thread only.
class ScreenIdentity {
public:
    ScreenIdentity() = delete;

    // Counts changes of the screen configuration; a cached identifier is valid while its generation equals
    // this. The screen coordinator advances it on every change, before it handles the change.
    static qint64 screenConfigurationGeneration();
    static void advanceScreenConfigurationGeneration();

    // "vendor-model-serial"; the display's UUID in place of the serial when the serial is 0 or another
    // connected display reports the same three numbers, and the display's name where it then has no UUID.
    // Cached per screen until the generation moves on.
    static QString stableIdentifier(const platform::Displays& displays, const platform::DisplayInfo& screen);
    static QString computeStableIdentifier(const platform::Displays& displays, const platform::DisplayInfo& screen);

    // The main display, else the first screen at the origin, else the first screen; none without screens.
    static std::optional<platform::DisplayInfo> primaryScreen(const platform::Displays& displays);
    // The screen under the pointer, else the primary screen, else the last one found, else an empty screen.
    static platform::DisplayInfo screenUnderMouse(const platform::Displays& displays);
    // The first screen whose frame holds the point (lower and left edges in, upper and right edges out).
    static std::optional<platform::DisplayInfo> screenContainingPoint(const platform::Displays& displays,
                                                                      QPointF point);
    // The screen of the list that holds most of the rectangle (earlier wins a tie); none when no screen
    // overlaps it by a positive area.
    static std::optional<platform::DisplayInfo> screenForCGRect(const platform::Displays& displays,
                                                                const QList<platform::DisplayInfo>& screens,
                                                                const QRectF& topLeftRect);
    // The frame without the band above the visible frame; side and bottom insets stay.
    static QRectF frameBelowMenuBar(const platform::DisplayInfo& screen);
    // The screen's frame in top-left-origin global space.
    static QRectF displayBounds(const platform::Displays& displays, const platform::DisplayInfo& screen);

    // Log texts.
    static QString debugSummary(const platform::Displays& displays, const platform::DisplayInfo& screen);
    static QString overlapSummary(const platform::Displays& displays, const QRectF& topLeftRect);
    // x, y, width and height doubled and rounded half away from zero, joined by ",".
    static QString layoutKey(const QRectF& rect);
};

} // namespace quayline
