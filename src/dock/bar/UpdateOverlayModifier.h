#pragma once

#include "core/UpdateStatus.h"
#include "dock/DockProgressFill.h"
#include "dock/DockSlideSpring.h"
#include "dock/magnification/DockFrameTicker.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QGraphicsOpacityEffect;

namespace platform {
class Platform;
}

namespace quayline {

class DockNode;

// Dims a dock bar while a software update is under way (downloading, extracting, ready to install or installing):
// its content fades to 0.3, takes no pointer input, and the update's progress fill fades in over it; both follow
// one spring (response 0.25 s, damping 0.85) on the frame ticker, and without a platform they change at once.
// Follows UpdaterState::shared(). Main thread.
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

    static bool isBusy(const UpdateStatus& status);
    bool isBusy() const { return m_busy; }
    // How far the dim has come: 0 at full opacity, 1 dimmed with the fill shown (a spring may overshoot a little).
    double dimProgress() const;
    bool isAnimating() const { return m_ticker && m_ticker->isRunning(); }
    // The progress fill over the content; on screen while busy or fading out.
    DockProgressFill* overlay() const { return m_overlay; }
    double overlayOpacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    double now() const;
    bool onFrame();
    void sync();

    platform::Platform* m_platform = nullptr;
    QPointer<QWidget> m_content;
    DockNode& m_contentNode;
    bool m_busy = false;
    DockSlideSpring m_spring{0.0};
    std::unique_ptr<DockFrameTicker> m_ticker;
    QPointer<DockProgressFill> m_overlay;
    QGraphicsOpacityEffect* m_overlayFade = nullptr; // owned by the overlay
};

} // namespace quayline
