#pragma once

#include "core/UpdateStatus.h"

#include <QVariantAnimation>
#include <QWidget>

namespace quayline {

// The update's progress as a translucent accent-colour fill over the dock background: the download
// fills the first half, the extraction the second. Horizontal docks fill from the left edge, vertical
// ones from the bottom. Follows updateStatus of UpdaterState::shared(); hosted by the dock bar over
// its background frame.
class DockProgressFill : public QWidget {
    Q_OBJECT
public:
    static constexpr double fillOpacity = 0.3;
    static constexpr int animationDurationMs = 250;

    // `orientation` is the dock's: vertical for the left and right edges.
    explicit DockProgressFill(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~DockProgressFill() override;

    // The share of the bar that a status fills, 0 to 1.
    static double progressFraction(const UpdateStatus& status);
    // The mask's rectangle at `fraction`: the bounds moved left (horizontal) or down (vertical) by
    // the part still to fill. The fill is where it overlaps the bounds.
    static QRectF maskRect(const QSizeF& size, Qt::Orientation orientation, double fraction);

    Qt::Orientation orientation() const { return m_orientation; }
    // What is drawn now; moves to targetFraction() over animationDurationMs (divided by the animation
    // speed setting; at once when animations are off).
    double displayedFraction() const { return m_displayedFraction; }
    double targetFraction() const { return m_targetFraction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followStatus();

    Qt::Orientation m_orientation;
    double m_displayedFraction = 0;
    double m_targetFraction = 0;
    QVariantAnimation m_animation;
};

} // namespace quayline
