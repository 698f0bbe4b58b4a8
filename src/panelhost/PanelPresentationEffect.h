#pragma once

#include "panelhost/PanelPresentationState.h"
#include "platform/Scheduler.h"
#include "settings/store/DockPosition.h"
#include "settings/store/PanelPresentationStyle.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// Plays a panel's entrance once its presentation state is ready and its exit once the state is dismissing, on
// the window it is given: the window's opacity follows the fade; the scale about the anchor point and the slide
// offset are read by whoever paints the panel. Durations follow the global animation speed. It ticks only while
// something moves. Main thread.
class PanelPresentationEffect : public QObject {
    Q_OBJECT
public:
    static constexpr double scaleFrom = 0.62;
    static constexpr double morphScaleFrom = 0.8;
    static constexpr double slideDistance = 16;
    static constexpr double morphSlideDistance = 10;
    static constexpr double morphExitDuration = 0.08;

    struct Inputs {
        QPointF scaleAnchor{0.5, 1.0}; // unit point of the panel
        PanelPresentationState* state = nullptr;
        double presentationSpeed = 0.26; // seconds
        PanelPresentationStyle style = PanelPresentationStyle::scale;
        bool animates = true;
        bool morphing = false;                    // the panel grows out of a morph
        DockPosition side = DockPosition::bottom; // the slide comes from the anchor's side
        std::function<void()> onPresented;
    };

    // The look at a moment.
    struct Look {
        double opacity = 1;
        double scale = 1;
        QPointF offset; // points, x right, y down
        bool operator==(const Look&) const = default;
    };

    PanelPresentationEffect(platform::Platform& platform, Inputs inputs, QWidget* window);
    ~PanelPresentationEffect() override;

    const Look& look() const { return m_look; }
    const QPointF& scaleAnchor() const { return m_inputs.scaleAnchor; }
    bool isAnimating() const { return m_tick.has_value(); }

    // The look `elapsed` seconds into the entrance or exit; public for the tables of tests.
    static Look entranceLook(const Inputs& inputs, double speed, double elapsed);
    static Look exitLook(const Inputs& inputs, double speed, double elapsed, bool morphing);

Q_SIGNALS:
    void lookChanged();

private:
    enum class Phase { waiting, entering, shown, exiting };
    void stateChanged();
    void startTicking();
    void tick();
    void apply(const Look& look);
    double now() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<QWidget> m_window;
    QPointer<PanelPresentationState> m_state;
    Phase m_phase = Phase::waiting;
    double m_phaseStart = 0;
    double m_speed = 1;
    bool m_exitMorphing = false;
    Look m_look;
    std::optional<platform::Scheduler::Token> m_tick;
    std::optional<platform::Scheduler::Token> m_presented;
    bool m_presentedCalled = false;
};

} // namespace quayline
