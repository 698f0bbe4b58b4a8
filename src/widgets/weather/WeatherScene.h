#pragma once

#include "widgets/clocks/LoopedSceneView.h"
#include "widgets/weather/WeatherCondition.h"
#include "widgets/weather/WeatherParticles.h"
#include "widgets/weather/WeatherSky.h"
#include "widgets/weather/WeatherSource.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class WidgetVisibilityView;

// The animated sky behind the weather tile and panel: the condition's gradient at once, and over it the loop of
// its layers once drawn. Its particles are laid out once, when the scene is made, and kept while it lives; the
// owner makes a new scene when `identity` changes.
class WeatherScene : public QObject {
    Q_OBJECT
    // No change signal: fixed when the scene is made.
    Q_PROPERTY(QString identity READ identity)

public:
    WeatherScene(const platform::Clock& clock, platform::Scheduler& scheduler, WidgetVisibilityView& visibility,
                 WeatherCondition condition, bool isDay, QSizeF size,
                 std::shared_ptr<const WeatherParticles> particles = {}, QObject* parent = nullptr);

    static WeatherSky sky(WeatherCondition condition, bool isDay);
    // The condition's raw value, "-", and "true" or "false" for day (rain-true, clear-false).
    static QString identity(WeatherCondition condition, bool isDay);

    WeatherCondition condition() const { return m_condition; }
    bool isDay() const { return m_isDay; }
    QString identity() const { return identity(m_condition, m_isDay); }
    WeatherSky category() const { return m_category; }
    const std::shared_ptr<const WeatherParticles>& particles() const { return m_particles; }

    void setSize(QSizeF size);
    // The loop's current frame, or the gradient until there is one.
    void paint(QPainter& painter, const QRectF& rect) const;
    // Only the sky's gradient, top to bottom: what stands in until the frames are drawn.
    static void paintPlaceholder(QPainter& painter, QSizeF size, WeatherSky sky);

    LoopedSceneView& view() { return m_view; }
    const LoopedSceneView& view() const { return m_view; }

Q_SIGNALS:
    void repaintRequested();

private:
    WeatherCondition m_condition;
    bool m_isDay;
    WeatherSky m_category;
    std::shared_ptr<const WeatherParticles> m_particles;
    LoopedSceneView m_view;
};

} // namespace quayline
