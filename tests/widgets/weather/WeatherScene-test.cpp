/*
 * Checks the animated weather skies from the choice of a sky down to the pixels painted. A
 * condition and a day flag select a sky, a source paints that sky for a given moment from a
 * particle layout, and a scene plays the loop of frames rendered from its source once its window
 * is visible. The crossfade keeps the old scene beside the new one until the fade has run out.
 * Choices and timings are checked by tables, painting by reading single pixels of 100 by 50
 * images, and scenes on virtual time with a real window.
 */
#include "widgets/weather/WeatherParticles.h"
#include "widgets/weather/WeatherScene.h"
#include "widgets/weather/WeatherSceneCrossfade.h"
#include "widgets/weather/WeatherSource.h"

#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/WaitUntil.h"
#include "widgets/clocks/LoopFrames.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QPainter>
#include <QThreadPool>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using C = WeatherCondition;
using S = WeatherSky;

struct SkyCase {
    const char* name;
    WeatherCondition condition;
    bool isDay;
    WeatherSky sky;
};

class WeatherSceneSky : public ::testing::TestWithParam<SkyCase> {};

TEST_P(WeatherSceneSky, picks_the_sky_of_the_condition_by_day_and_night) {
    EXPECT_EQ(WeatherScene::sky(GetParam().condition, GetParam().isDay), GetParam().sky);
}

// Several conditions share a sky: windy and hot count as clear, hail and sleet as snow, smoky as
// fog. The day flag decides between the day and night variants of the clear and partly cloudy
// skies, and mostly cloudy falls in with partly cloudy.
INSTANTIATE_TEST_SUITE_P(
    Conditions, WeatherSceneSky,
    ::testing::Values(SkyCase{"clear_by_day", C::clear, true, S::clearDay},
                      SkyCase{"clear_at_night", C::clear, false, S::clearNight},
                      SkyCase{"mostly_clear_at_night", C::mostlyClear, false, S::clearNight},
                      SkyCase{"windy_by_day", C::windy, true, S::clearDay},
                      SkyCase{"hot_at_night", C::hot, false, S::clearNight},
                      SkyCase{"partly_cloudy_at_night", C::partlyCloudy, false, S::partlyCloudyNight},
                      SkyCase{"mostly_cloudy_by_day", C::mostlyCloudy, true, S::partlyCloudyDay},
                      SkyCase{"cloudy_at_night", C::cloudy, false, S::cloudy},
                      SkyCase{"hail", C::hail, true, S::snow}, SkyCase{"sleet", C::sleet, false, S::snow},
                      SkyCase{"freezing_rain", C::freezingRain, true, S::heavyRain},
                      SkyCase{"sun_showers", C::sunShowers, true, S::drizzle},
                      SkyCase{"smoky", C::smoky, true, S::foggy}, SkyCase{"rain", C::rain, false, S::rain},
                      SkyCase{"hurricane", C::hurricane, true, S::storm}),
    [](const auto& info) { return std::string(info.param.name); });

// Built from the condition and not from the sky it maps to, and spelled exactly like the code,
// capital included. The crossfade test below recognises its new scene by this text.
TEST(WeatherSceneIdentity, names_the_conditions_code_and_day_or_night) {
    EXPECT_EQ(WeatherScene::identity(C::rain, true), "rain-true");
    EXPECT_EQ(WeatherScene::identity(C::clear, false), "clear-false");
    EXPECT_EQ(WeatherScene::identity(C::partlyCloudy, true), "partlyCloudy-true");
}

TEST(WeatherParticles, a_random_layout_fills_every_list_within_its_ranges_and_differs_from_the_next) {
    const WeatherParticles a = WeatherParticles::random();
    const WeatherParticles b = WeatherParticles::random();
    // The sizes are asserted first because the range loops would pass without running on empty
    // lists, and front() at the end needs an element.
    ASSERT_EQ(a.rain.size(), 40u);
    ASSERT_EQ(a.snow.size(), 35u);
    ASSERT_EQ(a.stars.size(), 25u);
    ASSERT_EQ(a.clouds.size(), 10u);
    ASSERT_EQ(a.fogLayers.size(), 8u);
    for (const auto& drop : a.rain) {
        EXPECT_GE(drop.speed, 0.5);
        EXPECT_LE(drop.speed, 1.4);
    }
    for (const auto& flake : a.snow) {
        EXPECT_GE(flake.drift, -1);
        EXPECT_LE(flake.scale, 1.0);
    }
    for (const auto& star : a.stars) {
        EXPECT_GE(star.x, 0.02);
        EXPECT_LE(star.y, 0.8);
    }
    for (const auto& cloud : a.clouds) {
        EXPECT_GE(cloud.y, 0.12);
        EXPECT_LE(cloud.y, 0.55);
    }
    EXPECT_NE(a.rain.front().x, b.rain.front().x) << "no fixed seed: every new scene differs";
}

// The expected loop of one sky. The frame count is the rate times the length: 8 fps for 6 s gives
// 48, 20 fps for 5 s gives 100.
struct LoopCase {
    const char* name;
    WeatherSky sky;
    int fps;
    double duration;
    std::size_t frames;
};

class WeatherSceneLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(WeatherSceneLoop, precipitation_plays_faster_and_shorter_than_calm_skies) {
    // A default-built layout will do, since rate, length and frame count follow from the sky
    // alone.
    const WeatherSource source(GetParam().sky, std::make_shared<const WeatherParticles>());
    EXPECT_EQ(source.fps(), GetParam().fps);
    EXPECT_EQ(source.loopDuration(), GetParam().duration);
    EXPECT_EQ(source.maxPixelSize(), 160);
    EXPECT_EQ(source.phase(), 0);
    // Every frame of the loop is really rendered here, so the size is kept tiny; it has no part in
    // the count.
    EXPECT_EQ(renderLoopFrames(source, QSizeF(8, 8), 1).size(), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Skies, WeatherSceneLoop,
                         ::testing::Values(LoopCase{"clear_day", S::clearDay, 8, 6, 48},
                                           LoopCase{"foggy", S::foggy, 8, 6, 48},
                                           LoopCase{"drizzle", S::drizzle, 20, 5, 100},
                                           LoopCase{"snow", S::snow, 20, 5, 100},
                                           LoopCase{"storm", S::storm, 20, 5, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeatherSource, sources_of_one_sky_draw_the_same_frames_whatever_their_particles) {
    const auto a = std::make_shared<const WeatherParticles>(WeatherParticles::random());
    const auto b = std::make_shared<const WeatherParticles>(WeatherParticles::random());
    // Equality looks at the sky and leaves the particles out, so code that compares sources takes
    // two scenes of one sky as the same even though their layouts differ.
    EXPECT_TRUE(WeatherSource(S::rain, a) == WeatherSource(S::rain, b));
    EXPECT_FALSE(WeatherSource(S::rain, a) == WeatherSource(S::heavyRain, a));
}

// A moment in the lightning's period with the strengths expected of the flash over the sky and of
// the bolt; a bolt of 0 also means that no points are returned.
struct LightningCase {
    const char* name;
    double t; // below the first period, so t is also its place in the period
    double flash;
    double bolt;
};

class WeatherLightning : public ::testing::TestWithParam<LightningCase> {};

TEST_P(WeatherLightning, flashes_and_strikes_at_the_start_of_each_period) {
    // The area is 100 wide and 50 high, which gives the positions below: a quarter across is x =
    // 25, and the bottom edge is y = 50.
    const WeatherSource::Lightning lightning = WeatherSource::lightningAt(GetParam().t, 100, 50);
    EXPECT_DOUBLE_EQ(lightning.flashAlpha, GetParam().flash);
    EXPECT_DOUBLE_EQ(lightning.boltAlpha, GetParam().bolt);
    if (GetParam().bolt > 0) {
        // Asserted, since front() and back() below need a bolt that has points.
        ASSERT_EQ(lightning.bolt.size(), 6u);
        EXPECT_DOUBLE_EQ(lightning.bolt.front().y(), 0);
        EXPECT_DOUBLE_EQ(lightning.bolt.front().x(), 25) << "the first period starts a quarter across";
        EXPECT_NEAR(lightning.bolt.back().y(), 50, 1e-9) << "the bolt ends at the bottom edge";
    } else {
        EXPECT_TRUE(lightning.bolt.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, WeatherLightning,
                         ::testing::Values(LightningCase{"strike", 0.03, 0.2, 0.9},
                                           LightningCase{"fading_bolt", 0.05, 0.2, 0.4},
                                           LightningCase{"afterglow", 0.11, 0.08, 0},
                                           LightningCase{"last_glimmer", 0.15, 0.03, 0},
                                           LightningCase{"dark", 0.25, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A layout whose one star and one cloud stand where the checks look.
std::shared_ptr<const WeatherParticles> fixedParticles() {
    WeatherParticles particles;
    // Positions are fractions of the area. On the 100 by 50 image the star at (0.2, 0.5) lands on
    // pixel (20, 25) and the cloud at (0.3, 0.4) on (30, 20), the points probed below; change them
    // together.
    particles.stars.push_back({0.2, 0.5, 1.0, 1.0, 0.25});
    particles.clouds.push_back({0.3, 0.4, 1.0, 0.3, 0});
    return std::make_shared<const WeatherParticles>(particles);
}

// Paints one moment of a sky into an image for pixel checks. The particles may be null, which
// gives the sky without any layout.
QImage frame(WeatherSky sky, std::shared_ptr<const WeatherParticles> particles, double t = 100, double p = 0) {
    const WeatherSource source(sky, std::move(particles));
    QImage image(100, 50, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    source.draw(painter, QSizeF(100, 50), t, p);
    return image;
}

// Compares red, green and blue separately and ignores alpha; each channel may be off by the
// tolerance.
bool near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(WeatherSource, every_sky_draws_its_first_colour_at_the_top_edge_and_its_second_at_the_bottom) {
    // Relies on storm being the last sky and on the values running from 0 without gaps. A sky
    // added after storm would not be visited.
    for (int i = 0; i <= int(S::storm); ++i) {
        const auto sky = WeatherSky(i);
        SCOPED_TRACE(i);
        // At 0.25 s the flash has no strength, so the storm's gradient can be held to the same
        // colours as the other skies.
        const QImage image = frame(sky, std::make_shared<const WeatherParticles>(), 0.25); // between strikes
        const auto colours = gradientColors(sky);
        // Close and not equal, because the centre of an edge pixel already lies a little way into
        // the gradient.
        EXPECT_TRUE(near(image.pixelColor(5, 0), colours[0], 4)) << image.pixelColor(5, 0).name().toStdString();
        EXPECT_TRUE(near(image.pixelColor(5, 49), colours[1], 4)) << image.pixelColor(5, 49).name().toStdString();

        QImage placeholder(100, 50, QImage::Format_ARGB32_Premultiplied);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&placeholder);
            WeatherScene::paintPlaceholder(painter, QSizeF(100, 50), sky);
        }
        EXPECT_TRUE(near(placeholder.pixelColor(50, 0), colours[0], 4));
        EXPECT_TRUE(near(placeholder.pixelColor(50, 49), colours[1], 4));
    }
}

TEST(WeatherSource, a_clear_day_has_the_sun_and_a_partly_cloudy_night_its_stars_and_faint_clouds_without_it) {
    const auto particles = fixedParticles();
    // On the 100 by 50 image this point lies in the sun's glow and away from both the star and the
    // cloud, so each of the three probes answers for one element.
    const QPoint sun(75, 10);
    const QPoint star(20, 25);
    const QPoint cloud(30, 20);
    // The bare gradient, as the placeholder draws it.
    const auto background = [](WeatherSky sky, QPoint at, const QImage& image) {
        QImage bare(100, 50, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&bare);
            WeatherScene::paintPlaceholder(painter, QSizeF(100, 50), sky);
        }
        // True when nothing visible was painted over the gradient at that point. The tolerance is
        // tight at 2 so that even a faint cloud counts as something.
        return near(bare.pixelColor(at), image.pixelColor(at), 2);
    };

    const QImage day = frame(S::clearDay, particles);
    EXPECT_FALSE(background(S::clearDay, sun, day)) << "the sun's glow";
    EXPECT_TRUE(background(S::clearDay, star, day)) << "no stars by day";
    EXPECT_TRUE(background(S::clearDay, cloud, day)) << "no clouds on a clear day";

    const QImage night = frame(S::partlyCloudyNight, particles);
    EXPECT_TRUE(background(S::partlyCloudyNight, sun, night)) << "no sun at night";
    // The same sky painted with null particles is the yardstick, so the gain in lightness comes
    // from the star and not from the gradient.
    EXPECT_GT(night.pixelColor(star).lightness(), frame(S::partlyCloudyNight, {}).pixelColor(star).lightness() + 40)
        << "the star";
    EXPECT_FALSE(background(S::partlyCloudyNight, cloud, night)) << "the cloud";
    EXPECT_FALSE(background(S::partlyCloudyDay, sun, frame(S::partlyCloudyDay, particles))) << "the sun by day";
}

TEST(WeatherSource, a_storm_frame_at_a_strike_is_lit_by_the_flash) {
    const QImage dark = frame(S::storm, std::make_shared<const WeatherParticles>(), 0.25);
    const QImage lit = frame(S::storm, std::make_shared<const WeatherParticles>(), 0.03);
    // The probe is near the bottom right corner, far from x = 25 where the first bolt starts, so
    // it measures the flash that lights the whole frame.
    EXPECT_GT(lit.pixelColor(90, 45).lightness(), dark.pixelColor(90, 45).lightness() + 20);
}

// Gives scenes a real window to be visible in and a virtual clock and scheduler to run on.
class WeatherSceneViewTest : public ::testing::Test {
protected:
    WeatherSceneViewTest() { scheduler.takeControl(); }
    // Waits for jobs still running on the shared thread pool. The body of a destructor runs before
    // the members go, so no job outlives the fixture's window, clock or scheduler.
    ~WeatherSceneViewTest() override { QThreadPool::globalInstance()->waitForDone(); }

    // Scenes draw their loops only once seen.
    void showWindow() {
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
        // Attached only after the window is exposed; the second wait is for the visibility view to
        // notice it.
        visibility.attach(&window);
        ASSERT_TRUE(test::waitUntil([&] { return visibility.isVisible(); }));
    }

    QWindow window;
    // One time shared by the clock and the scheduler, so advancing the scheduler also moves what
    // the clock reads. It must be declared before both, as members are initialised in order of
    // declaration.
    std::shared_ptr<platform::sim::VirtualTime> time = std::make_shared<platform::sim::VirtualTime>();
    platform::sim::VirtualClock clock{time};
    platform::sim::VirtualScheduler scheduler{time};
    WidgetVisibilityView visibility;
};

TEST_F(WeatherSceneViewTest, two_scenes_of_one_condition_draw_one_sky_with_other_particles) {
    showWindow();
    WeatherScene a(clock, scheduler, visibility, C::snow, true, QSizeF(40, 40));
    WeatherScene b(clock, scheduler, visibility, C::snow, true, QSizeF(40, 40));
    EXPECT_EQ(a.category(), S::snow);
    // Holds despite the different particles, because sources compare by sky.
    EXPECT_TRUE(*a.view().source() == *b.view().source());
    EXPECT_NE(a.particles()->snow.front().x, b.particles()->snow.front().x);
    // The frames are not there as soon as the scene is built, so their arrival is awaited.
    ASSERT_TRUE(test::waitUntil([&] { return a.view().hasFrames(); }));
    // Snow plays 20 frames a second for 5 s.
    EXPECT_EQ(a.view().frames()->size(), 100u);
}

TEST_F(WeatherSceneViewTest, a_new_sky_fades_in_over_the_old_one_which_is_let_go_once_the_fade_ends) {
    // The window is never shown in this test: the fade runs on the scheduler whether or not
    // anything is visible.
    WeatherSceneCrossfade crossfade(clock, scheduler, visibility);
    crossfade.setSize(QSizeF(40, 40));
    crossfade.show(C::clear, true, 0.4, 0.6);
    EXPECT_FALSE(crossfade.isFading()) << "the first scene shows at once";
    // Kept only to compare addresses. Once the fade has ended the crossfade lets this scene go, so
    // it must not be dereferenced after that.
    WeatherScene* first = crossfade.scene();

    crossfade.show(C::clear, true, 0.4, 0.6);
    EXPECT_EQ(crossfade.scene(), first) << "the same sky keeps its scene";
    crossfade.show(C::rain, true, 1.0, 0.6);
    EXPECT_TRUE(crossfade.isFading());
    EXPECT_EQ(crossfade.previousScene(), first);
    EXPECT_EQ(crossfade.scene()->identity(), "rain-true");
    // Half of the 0.6 s fade. The bounds of 0.3 and 0.7 leave room for easing around the middle.
    scheduler.advance(300ms);
    EXPECT_GT(crossfade.fadeProgress(), 0.3);
    EXPECT_LT(crossfade.fadeProgress(), 0.7);
    // 700 ms in total, past the end of the 600 ms fade.
    scheduler.advance(400ms);
    EXPECT_FALSE(crossfade.isFading());
    EXPECT_EQ(crossfade.previousScene(), nullptr);
    int repaints = 0;
    // Connected only now, so the repaints of the fade itself are not counted.
    QObject::connect(&crossfade, &WeatherSceneCrossfade::repaintRequested, [&] { ++repaints; });
    scheduler.advance(2s);
    EXPECT_EQ(repaints, 0) << "no ticks once the fade is over";

    // With a duration of 0 the old scene is dropped within the call, without waiting for the
    // scheduler to advance.
    crossfade.show(C::snow, false, 1.0, 0);
    EXPECT_FALSE(crossfade.isFading()) << "no duration: at once";
    EXPECT_EQ(crossfade.previousScene(), nullptr);
}

} // namespace
} // namespace quayline
