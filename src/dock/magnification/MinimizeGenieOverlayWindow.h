#pragma once

#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/GenieLayer.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FrameClock;
class Platform;
} // namespace platform

namespace quayline {

// The cover of one display during a genie scene: a full-screen, click-through window just beneath the dock
// window that shows the plate (the display without the windows in transition) and the genie layers above it.
// Without a compositing manager it is opaque, so it is cut to the strips until a plate shows and to the whole
// display after; it is never shown uncut without a plate. Kept, hidden, between scenes. Main thread.
class MinimizeGenieOverlayWindow : public QWidget {
    Q_OBJECT
public:
    // Coordinates of the layers: the display's own, points, origin top left. The strips move on the display's
    // frame clock, the one its bar's magnification and effects share.
    MinimizeGenieOverlayWindow(platform::Platform& platform, quint32 displayID, platform::FrameClock& frameClock,
                               const QRectF& topLeftFrame, std::function<std::optional<quintptr>()> dockWindow);
    ~MinimizeGenieOverlayWindow() override;

    quint32 displayID() const { return m_displayID; }
    // Brings the window onto the display's current frame (top-left origin, global).
    void updateFrame(const QRectF& topLeftFrame);

    void addLayer(std::shared_ptr<GenieLayer> layer);
    const std::vector<std::shared_ptr<GenieLayer>>& layers() const { return m_layers; }
    void setPlate(const QImage& plate);
    const QImage& plate() const { return m_plate; }
    // Where a blending cover shows its plate: over the windows in transition while they may still show. Elsewhere
    // the desktop and the other windows show through as they are, however stale or unknown their picture.
    // Nothing: everywhere. An opaque cover shows its plate everywhere.
    void setPlateArea(const std::optional<QRegion>& area);
    const std::optional<QRegion>& plateArea() const { return m_plateArea; }

    // Shows the window beneath the dock window and draws the current pose at once.
    void orderFront();
    // Hidden, without plate and layers.
    void reset();
    // Back beneath the dock window after others restacked.
    void restack();

    // Whether the window was made translucent, for a compositing manager; fixed once made.
    bool isTranslucent() const { return m_translucent; }
    // Whether a compositing manager runs now: read at each scene and followed during it. Without one, or on a
    // window that was made opaque, the cover is cut.
    void setCompositing(bool running);

    // Draws whatever moves until every layer has finished.
    void startFrames();
    bool isAnimating() const { return m_frames.isRunning(); }
    // Seconds on the platform's monotonic clock: the layers' time base.
    double now() const;
    // The time whose poses the cover shows: read once per frame, so the cut and the paint agree.
    double frameTime() const { return m_frameTime; }
    // The cut without a compositing manager; nothing while the whole window shows.
    const std::optional<QRegion>& cut() const { return m_cut; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One frame; whether anything still moves.
    bool tick();
    QRect strips(double time) const;
    void beginFrame();
    void applyCut();
    bool isCut() const { return !(m_translucent && m_compositing); }
    void placeBelowDock();

    platform::Platform& m_platform;
    quint32 m_displayID;
    std::function<std::optional<quintptr>()> m_dockWindow;
    QImage m_plate;
    std::optional<QRegion> m_plateArea;
    std::vector<std::shared_ptr<GenieLayer>> m_layers;
    DockFrameTicker m_frames;
    QRect m_lastDrawn;
    double m_frameTime = 0;
    std::optional<QRegion> m_cut;
    // What the cut was made from: each layer's pose, or nothing while a plate shows.
    std::optional<std::vector<GenieLayer::Pose>> m_cutPoses;
    bool m_translucent = true;
    bool m_compositing = true;
};

} // namespace quayline
