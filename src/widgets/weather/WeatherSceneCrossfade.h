#pragma once

#include "platform/Scheduler.h"
#include "widgets/weather/WeatherScene.h"

#include <QObject>

#include <memory>

namespace quayline {

// The weather scene of a tile or panel, faded over when the sky changes: a new condition or day and night makes a
// new scene that fades in over the old one, which is let go once the fade ends; a change of the scene's opacity
// (0.4 without weather, 1 with it) fades the same way. Repaints are asked for only while a fade runs.
class WeatherSceneCrossfade : public QObject {
    Q_OBJECT
    // No change signal: `repaintRequested` is the report.
    Q_PROPERTY(bool isFading READ isFading)

public:
    static constexpr double fadeFrameRate = 30;

    WeatherSceneCrossfade(const platform::Clock& clock, platform::Scheduler& scheduler,
                          WidgetVisibilityView& visibility, QObject* parent = nullptr);
    ~WeatherSceneCrossfade() override;

    // `duration` 0 shows the change at once.
    void show(WeatherCondition condition, bool isDay, double opacity, double duration);
    void setSize(QSizeF size);
    // Lets go of every scene: nothing is drawn and nothing ticks until the next `show`.
    void clear();

    WeatherScene* scene() const { return m_current.get(); }
    WeatherScene* previousScene() const { return m_previous.get(); }
    double opacity() const { return m_opacity; }
    bool isFading() const;
    // The incoming scene's share of the fade, 0 to 1.
    double fadeProgress() const;

    void paint(QPainter& painter, const QRectF& rect) const;

Q_SIGNALS:
    void repaintRequested();

private:
    void tick();
    void stopTicking();

    const platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    WidgetVisibilityView& m_visibility;
    QSizeF m_size;
    std::unique_ptr<WeatherScene> m_current;
    std::unique_ptr<WeatherScene> m_previous;
    double m_opacity = 1;
    double m_previousOpacity = 1;
    double m_fadeStart = 0;
    double m_fadeDuration = 0;
    platform::Scheduler::Token m_ticker = 0;
    bool m_cleared = false;
};

} // namespace quayline
