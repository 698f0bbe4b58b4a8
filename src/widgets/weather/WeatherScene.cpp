/*
 * Reduces a weather condition and day or night to one sky, and plays that sky's looped scene
 * through a view. The constructor picks the sky and the particles and hands both to the view as a
 * source; paint then draws the view's current frame, or a plain gradient of the same sky while
 * there is none.
 */
#include "widgets/weather/WeatherScene.h"

#include <QLinearGradient>
#include <QPainter>

namespace quayline {

// Particles passed in are shared, so several scenes can have the same layout; null draws a new
// one. The view's placeholder callback copies m_category, which must therefore be initialised
// before m_view.
WeatherScene::WeatherScene(const platform::Clock& clock, platform::Scheduler& scheduler,
                           WidgetVisibilityView& visibility, WeatherCondition condition, bool isDay, QSizeF size,
                           std::shared_ptr<const WeatherParticles> particles, QObject* parent)
    : QObject(parent)
    , m_condition(condition)
    , m_isDay(isDay)
    , m_category(sky(condition, isDay))
    , m_particles(particles ? std::move(particles) : std::make_shared<const WeatherParticles>(WeatherParticles::random()))
    , m_view(clock, scheduler, visibility,
             [category = m_category](QPainter& painter, QSizeF placeholderSize) {
                 paintPlaceholder(painter, placeholderSize, category);
             }) {
    // Connected before the scene is set, so a repaint requested during setScene is passed on as
    // well.
    connect(&m_view, &LoopedSceneView::repaintRequested, this, &WeatherScene::repaintRequested);
    m_view.setScene(std::make_shared<const WeatherSource>(m_category, m_particles), size);
}

// Day or night matters only for the partly and mostly cloudy conditions and the default; rain, for
// example, has one sky for both. A condition without a case of its own is shown as clear.
WeatherSky WeatherScene::sky(WeatherCondition condition, bool isDay) {
    using C = WeatherCondition;
    switch (condition) {
    case C::blizzard:
    case C::blowingSnow:
    case C::flurries:
    case C::hail:
    case C::heavySnow:
    case C::sleet:
    case C::snow:
    case C::sunFlurries:
    case C::wintryMix:
        return WeatherSky::snow;
    case C::cloudy:
        return WeatherSky::cloudy;
    case C::drizzle:
    case C::freezingDrizzle:
    case C::sunShowers:
        return WeatherSky::drizzle;
    case C::foggy:
    case C::haze:
    case C::smoky:
        return WeatherSky::foggy;
    case C::freezingRain:
    case C::heavyRain:
        return WeatherSky::heavyRain;
    case C::rain:
        return WeatherSky::rain;
    case C::hurricane:
    case C::isolatedThunderstorms:
    case C::scatteredThunderstorms:
    case C::strongStorms:
    case C::thunderstorms:
    case C::tropicalStorm:
        return WeatherSky::storm;
    case C::mostlyCloudy:
    case C::partlyCloudy:
        return isDay ? WeatherSky::partlyCloudyDay : WeatherSky::partlyCloudyNight;
    default:
        return isDay ? WeatherSky::clearDay : WeatherSky::clearNight;
    }
}

// Built from the condition and not from the sky, so rain by day and by night have different
// identities although they share a sky.
QString WeatherScene::identity(WeatherCondition condition, bool isDay) {
    return weatherConditionCode(condition) + u'-' + (isDay ? QStringLiteral("true") : QStringLiteral("false"));
}

void WeatherScene::setSize(QSizeF size) {
    m_view.setSize(size);
}

void WeatherScene::paintPlaceholder(QPainter& painter, QSizeF size, WeatherSky sky) {
    const auto colours = gradientColors(sky);
    // Runs straight down, from the first colour at the top edge to the second at the bottom.
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, colours[0]);
    gradient.setColorAt(1, colours[1]);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

void WeatherScene::paint(QPainter& painter, const QRectF& rect) const {
    // Every frame draws the sky's gradient itself: over the placeholder it would double a faded scene's opacity.
    if (m_view.paintFrame(painter, rect)) return;
    // The placeholder paints from the origin, so the painter is moved to the rectangle's corner
    // and put back afterwards.
    painter.save();
    painter.translate(rect.topLeft());
    paintPlaceholder(painter, rect.size(), m_category);
    painter.restore();
}

} // namespace quayline
