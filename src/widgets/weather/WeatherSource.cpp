/*
 * Draws a single frame of the weather loop as a pure function of the time, the loop progress and
 * fixed particle seeds, so the same input gives the same picture. `draw` paints the opaque
 * gradient first and then hands over to `drawLayer`, which picks the layers for the category and
 * calls the helpers in back-to-front order. Sun, stars and clouds follow an angle that turns once
 * per loop, while fog, rain, snow and lightning follow the time in seconds. No state is kept
 * between frames.
 */
#include "widgets/weather/WeatherSource.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// Offsets and radii are multiples of the cloud's unit length, which `drawClouds` takes from the
// frame's width; a negative dy lies above the cloud's centre. The brightness scales the alpha.
struct Puff {
    double dx, dy, rx, ry, brightness;
};
constexpr Puff cloudPuffs[] = {
    {0, -0.18, 0.28, 0.26, 1.0},   {-0.15, -0.08, 0.22, 0.2, 0.9}, {0.18, -0.1, 0.24, 0.22, 0.9},
    {-0.3, 0.02, 0.2, 0.16, 0.7},  {0.32, 0, 0.18, 0.15, 0.7},     {-0.08, 0.04, 0.3, 0.14, 0.85},
    {0.1, 0.02, 0.28, 0.13, 0.85}, {0, 0.08, 0.38, 0.1, 0.6},
};

// Offsets and radii are multiples of the layer's scale times the frame's width, also vertically,
// so fog keeps its proportions when the height changes.
struct FogEllipse {
    double dx, dy, rx, ry;
};
constexpr FogEllipse fogEllipses[] = {
    {-0.35, -0.02, 0.4, 0.08}, {-0.1, 0.01, 0.45, 0.07}, {0.2, -0.01, 0.38, 0.09},
    {0.42, 0.02, 0.3, 0.06},   {-0.22, 0.03, 0.35, 0.07}, {0.08, -0.02, 0.42, 0.08},
};

// Clamped because computed alphas can leave the 0 to 1 range that the colour expects.
QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(std::clamp(alpha, 0.0, 1.0)));
}

// A radial gradient from the centre to the radius within the shape, not spread past its ends. Filling the shape
// is the clip: a clip path per shape would cost more than the gradient itself.
void fillRadial(QPainter& painter, const QPainterPath& shape, QPointF centre, double radius,
                std::initializer_list<std::pair<double, QColor>> stops) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // radii.
    if (!(radius > 0) || !std::isfinite(radius)) return;
    QRadialGradient gradient(centre, radius);
    gradient.setSpread(QGradient::PadSpread);
    for (const auto& [at, colour] : stops)
        gradient.setColorAt(at, colour);
    painter.fillPath(shape, gradient);
}

QPainterPath ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

double fractionalPart(double value) {
    return value - std::floor(value);
}

// Caps the wanted count at what the list holds, so a short or empty layout draws fewer particles
// instead of reading past the end.
template <typename T>
std::size_t firstOf(const std::vector<T>& list, std::size_t n) {
    return std::min(n, list.size());
}

void drawSun(QPainter& painter, double w, double h, double phi) {
    const QPointF centre(0.75 * w, 0.2 * h);
    // The radius swings between 0.84 and 1 times half the shorter side. In a 100 by 60 frame that
    // is 25.2 to 30, around the point (75, 12).
    const double r = 0.5 * std::min(w, h) * (0.92 + 0.08 * std::sin(phi));
    fillRadial(painter, ellipse(centre, r, r), centre, r,
               {{0, white(0.55)},
                {0.35, QColor::fromRgbF(1, 0.84f, 0, 0.2f)},
                {0.7, QColor::fromRgbF(1, 0.58f, 0, 0.06f)},
                {1, QColor::fromRgbF(0, 0, 0, 0)}});
}

void drawStars(QPainter& painter, const WeatherParticles& particles, double w, double h, double phi) {
    painter.setPen(Qt::NoPen);
    for (const WeatherParticles::StarSeed& star : particles.stars) {
        // A whole number of twinkles per loop brings each star back to its starting brightness
        // when the angle completes its turn. A speed of 1.3 gives 2.6, rounded to 3; very slow
        // stars still twinkle once.
        const double k = std::max(std::round(star.twinkleSpeed * 2), 1.0);
        const double s = std::sin(star.phase * 10 + k * phi);
        const double r = std::max(1.2 * star.brightness, 0.4);
        painter.setBrush(white((0.5 * s + 0.5) * star.brightness));
        painter.drawEllipse(QPointF(star.x * w, star.y * h), r, r);
    }
}

// Draws the first `count` clouds, each from the same set of puffs. The angle enters both sines
// with factor 1, so the drift closes exactly over one loop.
void drawClouds(QPainter& painter, const WeatherParticles& particles, std::size_t count, double intensity, double w,
                double h, double phi) {
    for (std::size_t i = 0; i < firstOf(particles.clouds, count); ++i) {
        const WeatherParticles::CloudSeed& cloud = particles.clouds[i];
        const double d = std::sin(twoPi * cloud.phase + phi);
        const double f = std::sin(5 * cloud.phase + phi);
        const double u = 0.35 * cloud.scale * w;
        // Odd clouds swing against even ones, by up to 2 % of the width, so the group doesn't
        // slide as one block.
        const double bob = (i % 2 == 1 ? -1 : 1) * 0.02 * d;
        const double x = (cloud.x + bob) * w;
        const double y = cloud.y * h + 0.005 * f * h;
        for (const Puff& puff : cloudPuffs) {
            const QPointF centre(x + puff.dx * u, y + puff.dy * u);
            const double a = puff.brightness * intensity;
            // The gradient's centre sits a little above the puff's own, which makes the top
            // brighter than the underside. Its radius is the larger half-axis, so the ellipse cuts
            // it off along the shorter one.
            fillRadial(painter, ellipse(centre, puff.rx * u, puff.ry * u),
                       QPointF(centre.x(), centre.y() - 0.15 * puff.ry * u), std::max(puff.rx * u, puff.ry * u),
                       {{0, white(a)}, {0.55, white(0.3 * a)}, {1, white(0)}});
        }
    }
}

// Each layer sways sideways by up to 12 % of the width while its alpha breathes at half that rate
// between 0.025 and 0.075. Where ellipses overlap, the alphas build up.
void drawFog(QPainter& painter, const WeatherParticles& particles, double w, double h, double t) {
    for (const WeatherParticles::FogSeed& fog : particles.fogLayers) {
        const double m = fog.speed * t;
        const double b = std::sin(5 * fog.phase + m);
        const double f = std::sin(3 * fog.phase + 0.5 * m);
        const double u = fog.scale * w;
        const double a = 0.05 + 0.025 * f;
        for (const FogEllipse& e : fogEllipses) {
            const QPointF centre(e.dx * u + fog.x * w + 0.12 * b * w, e.dy * u + fog.y * h);
            fillRadial(painter, ellipse(centre, e.rx * u, e.ry * u), centre, e.rx * u,
                       {{0, white(a)}, {0.5, white(0.3 * a)}, {1, white(0)}});
        }
    }
}

// `fall` scales the speed and `size` the thickness and length of the streaks; positions depend on
// the time alone, so drops need no stored state.
void drawRain(QPainter& painter, const WeatherParticles& particles, std::size_t count, double fall, double size,
              double w, double h, double t) {
    for (std::size_t i = 0; i < firstOf(particles.rain, count); ++i) {
        const WeatherParticles::RainSeed& drop = particles.rain[i];
        const double o = std::sin(12 * drop.phase + 1.5 * t) * w * 0.008 * drop.speed;
        QPen pen(white(0.35 * drop.speed + 0.15), (0.5 * drop.speed + 0.4) * size);
        // Qt's default square cap would lengthen each streak by half the pen's width at both ends.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // The share of the way down, wrapping to the top at 1. A drop of speed 1 with a fall of
        // 0.9 gains about 1.29 a second and so crosses in about 0.78 s, whatever the height.
        const double q = fractionalPart(drop.phase + t * (0.85 + 0.15 * drop.speed) * fall / 0.7);
        // The path runs from 4 above the frame to 4 below it, which hides most of the jump back to
        // the top.
        const double y0 = q * (h + 8) - 4;
        painter.drawLine(QPointF(drop.x * w + o, y0),
                         QPointF(drop.x * w + 1.15 * o, y0 + (6 * drop.speed + 2 + 3 * drop.phase) * size));
    }
}

void drawSnow(QPainter& painter, const WeatherParticles& particles, double w, double h, double t) {
    painter.setPen(Qt::NoPen);
    for (const WeatherParticles::SnowSeed& flake : particles.snow) {
        const double s = std::sin(8 * flake.phase + 0.6 * t);
        const double r = 1.8 * flake.scale + 0.6;
        // A flake of speed 1 takes 3 s to cross, from 2 above the frame to 2 below it.
        const double q = fractionalPart(flake.phase + t * flake.speed / 3);
        painter.setBrush(white(0.45 * flake.scale + 0.35));
        painter.drawEllipse(QPointF(flake.x * w + 0.1 * s * flake.drift * w, q * (h + 4) - 2), r, r);
    }
}

} // namespace

// A null layout becomes an empty one, because `drawLayer` dereferences the pointer without
// checking it.
WeatherSource::WeatherSource(WeatherSky category, std::shared_ptr<const WeatherParticles> particles)
    : m_category(category)
    , m_particles(particles ? std::move(particles) : std::make_shared<const WeatherParticles>()) {}

bool WeatherSource::isPrecipitation(WeatherSky category) {
    switch (category) {
    case WeatherSky::drizzle:
    case WeatherSky::rain:
    case WeatherSky::heavyRain:
    case WeatherSky::snow:
    case WeatherSky::storm:
        return true;
    default:
        return false;
    }
}

// Over `loopDuration` this comes to 100 frames for precipitation and 48 for calm skies, so raising
// either number adds frames to the loop.
int WeatherSource::fps() const {
    return isPrecipitation(m_category) ? 20 : 8;
}

double WeatherSource::loopDuration() const {
    return isPrecipitation(m_category) ? 5 : 6;
}

bool WeatherSource::drawsSameFrames(const LoopedSceneSource& other) const {
    // The cast gives null for another kind of source, which then counts as different.
    const auto* weather = dynamic_cast<const WeatherSource*>(&other);
    return weather && weather->m_category == m_category;
}

void WeatherSource::draw(QPainter& painter, QSizeF size, double time, double progress) const {
    drawBackground(painter, size.width(), size.height());
    drawLayer(painter, size.width(), size.height(), time, progress);
}

void WeatherSource::drawBackground(QPainter& painter, double w, double h) const {
    const auto colours = gradientColors(m_category);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, colours[0]);
    sky.setColorAt(1, colours[1]);
    painter.fillRect(QRectF(0, 0, w, h), sky);
}

void WeatherSource::drawLayer(QPainter& painter, double w, double h, double t, double p) const {
    const double phi = twoPi * p;
    const WeatherParticles& particles = *m_particles;
    // The helpers change the pen and brush, so the caller's settings are put back after the
    // layers.
    painter.save();
    switch (m_category) {
    case WeatherSky::clearDay:
        drawSun(painter, w, h, phi);
        break;
    case WeatherSky::clearNight:
        drawStars(painter, particles, w, h, phi);
        break;
    case WeatherSky::partlyCloudyDay:
        drawSun(painter, w, h, phi);
        // The clouds come after the sun so that they veil it. The same four seeds serve both
        // partly cloudy skies, with a lower intensity at night.
        drawClouds(painter, particles, 4, 0.55, w, h, phi);
        break;
    case WeatherSky::partlyCloudyNight:
        drawStars(painter, particles, w, h, phi);
        drawClouds(painter, particles, 4, 0.35, w, h, phi);
        break;
    case WeatherSky::cloudy:
        drawClouds(painter, particles, 6, 0.3, w, h, phi);
        break;
    case WeatherSky::foggy:
        drawFog(painter, particles, w, h, t);
        break;
    case WeatherSky::drizzle:
        drawFog(painter, particles, w, h, t);
        drawRain(painter, particles, 12, 0.5, 0.5, w, h, t);
        break;
    case WeatherSky::rain:
        drawFog(painter, particles, w, h, t);
        drawRain(painter, particles, 25, 0.9, 0.8, w, h, t);
        break;
    case WeatherSky::heavyRain:
        drawFog(painter, particles, w, h, t);
        drawRain(painter, particles, 40, 1.3, 1.0, w, h, t);
        break;
    case WeatherSky::snow:
        drawSnow(painter, particles, w, h, t);
        break;
    case WeatherSky::storm:
        drawFog(painter, particles, w, h, t);
        // The order puts the flash and bolt over the fog but behind the rain.
        drawLightning(painter, w, h, t);
        drawRain(painter, particles, 35, 1.2, 1.0, w, h, t);
        break;
    }
    painter.restore();
}

// Works out the strike from the time alone. The gap between strikes varies from 2 to 6 s, and a
// strike lasts 0.2 s. For t from 0 to 5 the period stays above t, so the strike there is the one
// starting at 0.
WeatherSource::Lightning WeatherSource::lightningAt(double t, double w, double h) {
    Lightning lightning;
    const double period = 4 + 2 * std::sin(0.3 * t);
    const double c = std::fmod(t, period);
    // Turns away negative times and NaN as well as the quiet part of the period.
    if (!(c < 0.2) || c < 0) return lightning;
    lightning.flashAlpha = c < 0.06 ? 0.2 : c < 0.12 ? 0.08 : 0.03;
    // The bolt is gone after 0.1 s while the flash fades on, so a result can carry a flash with no
    // points.
    if (c >= 0.1) return lightning;
    const double whole = std::floor(t / period);
    // Converting a non-finite or oversized double to an integer is undefined, so such values use
    // strike 0.
    const long long n = std::isfinite(whole) && std::abs(whole) < 1e15 ? static_cast<long long>(whole) : 0;
    // C++'s remainder takes the dividend's sign; the second step makes it non-negative.
    const auto mod = [](long long a, long long b) { return ((a % b) + b) % b; };
    QPointF point((0.25 + 0.12 * double(mod(n, 5))) * w, 0);
    lightning.bolt.push_back(point);
    for (long long j = 0; j < 5; ++j) {
        // Five steps of a fifth of the height reach the bottom, each moving sideways by at most
        // 0.2 of the width. For strike 0 the bolt starts at 0.25 w and passes 0.05, 0.13, 0.05 and
        // 0.25 to end at 0.29.
        point += QPointF(double(mod(n + 7 * j, 11) - 5) * 0.04 * w, h / 5);
        lightning.bolt.push_back(point);
    }
    lightning.boltAlpha = c < 0.04 ? 0.9 : 0.4;
    return lightning;
}

void WeatherSource::drawLightning(QPainter& painter, double w, double h, double t) {
    const Lightning lightning = lightningAt(t, w, h);
    // The flash must come before the early return, since it outlasts the bolt.
    if (lightning.flashAlpha > 0) painter.fillRect(QRectF(0, 0, w, h), white(lightning.flashAlpha));
    if (lightning.bolt.empty()) return;
    QPainterPath bolt(lightning.bolt.front());
    for (std::size_t i = 1; i < lightning.bolt.size(); ++i)
        bolt.lineTo(lightning.bolt[i]);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(lightning.boltAlpha), 1.5));
    painter.drawPath(bolt);
    // A second, wider and bluish pass at half the bolt's alpha gives the thin white line its glow.
    painter.setPen(QPen(QColor::fromRgbF(0.7f, 0.8f, 1.0f, float(0.5 * lightning.boltAlpha)), 4));
    painter.drawPath(bolt);
    painter.restore();
}

} // namespace quayline
