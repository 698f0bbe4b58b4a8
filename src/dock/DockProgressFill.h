#pragma once

#include "core/UpdateStatus.h"
#include "dock/bar/DockNode.h"

#include <QObject>
#include <QPalette>

#include <memory>
#include <optional>

namespace platform {
class FrameClock;
class Platform;
} // namespace platform

namespace quayline {

class DockFrameTicker;
class SettingsChanges;

// The update's progress as a translucent accent-colour fill over the dock background: the download
// fills the first half, the extraction the second. Horizontal docks fill from the left edge, vertical
// ones from the bottom. Follows updateStatus of UpdaterState::shared(); drawn by the dock bar over
// its background frame, inside the layer that stretches with the magnified row.
class DockProgressFill final : public DockNode {
public:
    static constexpr double fillOpacity = 0.3;
    static constexpr double animationDuration = 0.25; // seconds at speed 1

    // `orientation` is the dock's: vertical for the left and right edges. Without a platform a change of
    // share shows at once.
    explicit DockProgressFill(Qt::Orientation orientation, platform::Platform* platform = nullptr);
    ~DockProgressFill() override;

    // The share of the bar that a status fills, 0 to 1.
    static double progressFraction(const UpdateStatus& status);
    // The mask's rectangle at `fraction`: the bounds moved left (horizontal) or down (vertical) by
    // the part still to fill. The fill is where it overlaps the bounds.
    static QRectF maskRect(const QSizeF& size, Qt::Orientation orientation, double fraction);

    // The clock and frames the fill moves on (the bar's); a move under way ends where it was going.
    void setPlatform(platform::Platform* platform);
    void setFrameClock(platform::FrameClock& clock);
    // The palette whose highlight is the accent when no custom accent is set (the application's by default).
    void setPalette(const QPalette& palette);
    // Draws again with the application's palette, which has changed (its holder sees the change event).
    void applicationPaletteChanged();

    Qt::Orientation orientation() const { return m_orientation; }
    // What is drawn now; moves linearly to targetFraction() over animationDuration divided by the
    // animation speed setting (at once when animations are off), on the frames of its clock.
    double displayedFraction() const { return m_displayedFraction; }
    double targetFraction() const { return m_targetFraction; }
    bool isAnimating() const;

    void paint(QPainter& painter) const override;

private:
    void followStatus();
    bool step();
    double now() const;

    Qt::Orientation m_orientation;
    platform::Platform* m_platform = nullptr;
    std::unique_ptr<DockFrameTicker> m_ticker;
    std::optional<QPalette> m_palette;
    double m_displayedFraction = 0;
    double m_targetFraction = 0;
    double m_fromFraction = 0;
    double m_start = 0;
    double m_duration = 0;
    std::unique_ptr<SettingsChanges> m_lookChanges;
    QObject m_connections; // receives the updater's and the settings' signals
};

} // namespace quayline
