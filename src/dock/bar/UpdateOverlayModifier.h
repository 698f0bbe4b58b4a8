#pragma once

#include "core/UpdateStatus.h"
#include "dock/DockProgressFill.h"
#include "dock/DockSlideSpring.h"
#include "dock/magnification/DockFrameTicker.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

class DockNode;
class ElasticStretchLayerHost;
class MagnificationCoordinator;

// Dims a dock bar while a software update is under way (downloading, extracting, ready to install or installing):
// its content fades to 0.3, takes no pointer input, and the update's progress fill fades in over it; both follow
// one spring (response 0.25 s, damping 0.85) on the frame ticker, and without a platform they change at once.
// The fill lies in a layer that stretches with the magnified row, as the background under it does (not on a
// taskbar). The bar draws it over its content (paint). Follows UpdaterState::shared(). Main thread.
class UpdateOverlayModifier final : public QObject {
    Q_OBJECT
public:
    static constexpr double busyOpacity = 0.3;
    static constexpr double springResponse = 0.25;
    static constexpr double springDamping = 0.85;

    UpdateOverlayModifier(platform::Platform* platform, QWidget& content, DockNode& contentNode,
                          DockPosition dockPosition, bool isTaskbar);
    ~UpdateOverlayModifier() override;

    // The platform whose clock and scheduler the fades run on; the bar hands it over with its services.
    void setPlatform(platform::Platform* platform);
    // The bar's magnification: the fill stretches with it and moves on its frames.
    void setMagnificationCoordinator(MagnificationCoordinator* coordinator);
    // How the bar repaints an area of its content's coordinates (by default the content widget's update).
    void setRepaint(std::function<void(const QRectF&)> repaint) { m_repaint = std::move(repaint); }
    // Draws the fill over the bar's content, in the content widget's coordinates.
    void paint(QPainter& painter) const;

    static bool isBusy(const UpdateStatus& status);
    bool isBusy() const { return m_busy; }
    // How far the dim has come: 0 at full opacity, 1 dimmed with the fill shown (a spring may overshoot a little).
    double dimProgress() const;
    bool isAnimating() const { return m_ticker && m_ticker->isRunning(); }
    // The progress fill over the content, and the layer that holds it; shown while busy or fading out.
    DockProgressFill* overlay() const { return m_overlay; }
    // None until the modifier has a platform.
    ElasticStretchLayerHost* overlayHost() const { return m_overlayHost; }
    bool isOverlayShown() const;
    double overlayOpacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    double now() const;
    bool onFrame();
    void sync();
    // Puts the fill into a stretching layer on the platform's frames, or straight into the root without one.
    void rehost();
    // What is shown, hidden and faded: the layer, or the fill alone.
    DockNode& overlayLayer() const;

    platform::Platform* m_platform = nullptr;
    QPointer<QWidget> m_content;
    DockNode& m_contentNode;
    bool m_busy = false;
    DockSlideSpring m_spring{0.0};
    std::unique_ptr<DockFrameTicker> m_ticker;
    DockPosition m_dockPosition;
    bool m_isTaskbar;
    std::function<void(const QRectF&)> m_repaint;
    std::unique_ptr<DockNode> m_overlayRoot;
    ElasticStretchLayerHost* m_overlayHost = nullptr;
    QPointer<MagnificationCoordinator> m_coordinator;
    DockProgressFill* m_overlay = nullptr;
};

} // namespace quayline
