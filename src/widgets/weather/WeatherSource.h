#pragma once

#include "widgets/clocks/LoopedSceneSource.h"
#include "widgets/weather/WeatherParticles.h"
#include "widgets/weather/WeatherSky.h"

#include <memory>

namespace quayline {

// Draws one moment of a weather scene's loop: the sky's gradient, then the layers of its category (sun, stars,
// clouds, fog, rain, snow, lightning) from the scene's particles. Two sources draw the same frames when their
// categories match; the particles are not compared, so a new layout of the same sky keeps the loop drawn.
class WeatherSource final : public LoopedSceneSource {
public:
    static constexpr double sceneMaxPixelSize = 160;

    WeatherSource(WeatherSky category, std::shared_ptr<const WeatherParticles> particles);

    WeatherSky category() const { return m_category; }
    const std::shared_ptr<const WeatherParticles>& particles() const { return m_particles; }

    // Precipitation plays 5 s at 20 frames a second, calm skies 6 s at 8.
    static bool isPrecipitation(WeatherSky category);

    int fps() const override;
    double loopDuration() const override;
    double maxPixelSize() const override { return sceneMaxPixelSize; }
    double phase() const override { return 0; }
    void draw(QPainter& painter, QSizeF size, double time, double progress) const override;
    bool drawsSameFrames(const LoopedSceneSource& other) const override;

    void drawBackground(QPainter& painter, double w, double h) const;
    void drawLayer(QPainter& painter, double w, double h, double t, double p) const;

    // The storm's lightning at a time: the alpha of the white flash over the frame and of the bolt (0: none),
    // and the bolt's points from the top edge to the bottom.
    struct Lightning {
        double flashAlpha = 0;
        double boltAlpha = 0;
        std::vector<QPointF> bolt;
    };
    static Lightning lightningAt(double t, double w, double h);
    static void drawLightning(QPainter& painter, double w, double h, double t);

private:
    WeatherSky m_category;
    std::shared_ptr<const WeatherParticles> m_particles;
};

} // namespace quayline
