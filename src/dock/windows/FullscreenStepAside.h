#pragma once

#include "dock/DockWorkItem.h"
#include "dock/windows/FullscreenRevealSlideModifier.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>

namespace quayline {

class AutoHideController;

enum class FullscreenDockPhase { none, hidden, revealed, dismissing };

QString fullscreenDockPhaseName(FullscreenDockPhase phase);

// The full-screen state machine of one dock container: while its display shows a full-screen window the
// dock slides off its edge and its window content fades out; resting the pointer on the edge for the show
// delay reveals it over the full-screen window, and it goes again like an auto-hiding dock. Shares the hide
// timer, the hover rules and the slide-settle step with its AutoHideController. Main thread only.
class FullscreenStepAside {
public:
    static constexpr double edgeSensorThickness = 2;

    explicit FullscreenStepAside(AutoHideController& controller);
    ~FullscreenStepAside();
    FullscreenStepAside(const FullscreenStepAside&) = delete;
    FullscreenStepAside& operator=(const FullscreenStepAside&) = delete;

    FullscreenDockPhase phase() const { return m_phase; }
    int generation() const { return m_generation; }
    bool isSlidePauseHeld() const { return m_slidePauseHeld; }
    bool isSlideHidden() const { return m_slide.slideHidden(); }
    bool isContentHidden() const { return m_contentHidden; }
    bool hasEdgeSensor() const { return bool(m_edgeSensor); }
    bool isDwellPending() const { return m_dwell.isPending(); }
    const FullscreenRevealSlideModifier& slide() const { return m_slide; }

    void fullscreenPresenceGained();
    void fullscreenPresenceLost();
    void beginReveal();
    void startStepAsideSlide(const QString& eventName);
    void slideBackIn();
    void dismissSlideFinished(int generation);
    void revealSlideFinished(int generation);
    void afterDismissSettled();

    // The strip of the screen frame that straddles the dock edge, bottom-left origin.
    QRectF edgeStripRect() const;
    void installEdgeSensor();
    void removeEdgeSensor();
    void edgeEntered();
    void edgeExited();
    void edgeDwellFired();
    bool isPointerInEdgeStrip() const;
    void cancelDwell() { m_dwell.cancel(); }

    void setContentHidden(bool hidden);
    void setSlidePauseHeld(bool held);
    void logFullscreenDock(FullscreenDockPhase phase, const QString& eventName);

    // The container's window was replaced while the display is full screen.
    void windowRebind();
    // The container goes away: no sensor, no pause.
    void teardown();

private:
    // Animates the slide flag with the spring of the dock slides (none under the speed rule) and runs
    // `completion` when the motion is logically complete.
    void animateSlide(bool hidden, std::function<void()> completion);
    void settleAfterSlide();

    AutoHideController& m_controller;
    FullscreenDockPhase m_phase = FullscreenDockPhase::none;
    int m_generation = 0;
    bool m_slidePauseHeld = false;
    bool m_contentHidden = false;
    FullscreenRevealSlideModifier m_slide;
    std::unique_ptr<QObject> m_edgeSensor;
    DockWorkItem m_dwell;
    DockWorkItem m_slideCompletion;
    DockWorkItem m_afterDismiss;
};

} // namespace quayline
