/*
 * Checks when weather is fetched, retried and reported by running a loader against a scripted
 * source on simulated time. The source parks the callback of each fetch in a queue, so no answer
 * arrives until the test calls answer(), and each change the loader reports lands in the fixture's
 * list of states. desktop.advance() lets hours pass without waiting, while the window's exposure
 * is real and has to be awaited. The tests show the window before they build the loader, so the
 * first fetch is already open when the constructor returns.
 */
#include "widgets/weather/WeatherLiveLoader.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <deque>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Every field but the temperature is fixed, so two calls with the same number compare equal; the
// state checks and the "equal answer" case rest on that.
WidgetWeather weatherAt(double temperature) {
    WidgetWeather weather;
    weather.locationName = QStringLiteral("Berlin");
    weather.temperatureCelsius = temperature;
    return weather;
}

// A weather source that answers with what the test queued, when the test lets it, and records what it was asked.
class ScriptedWeatherSource : public WidgetWeatherSource {
public:
    std::optional<WidgetWeather> cachedWeather(const WeatherLocationSettings& settings) const override {
        cachedAsked.push_back(settings);
        return cached;
    }
    // Only parks the callback: the fetch stays open until answer() runs, which lets a test hide
    // the window or move time in between.
    void weather(const WeatherLocationSettings&, std::function<void(WeatherResult)> done) override {
        ++fetches;
        fetchTimes.push_back(clock->continuousNow());
        pending.push_back(std::move(done));
    }
    // Answers the oldest open fetch.
    void answer(WeatherResult result) {
        ASSERT_FALSE(pending.empty());
        // Taken off the queue before it is called, so a fetch started from inside the callback
        // queues behind the ones still open and not behind itself.
        auto done = std::move(pending.front());
        pending.pop_front();
        done(std::move(result));
    }

    // Not owned, and null until SetUp() points it at the simulated desktop; weather() dereferences
    // it on every fetch.
    const platform::Clock* clock = nullptr;
    std::optional<WidgetWeather> cached;
    // Mutable because the lookup that records into it is const.
    mutable std::vector<WeatherLocationSettings> cachedAsked;
    std::deque<std::function<void(WeatherResult)>> pending;
    std::vector<std::chrono::nanoseconds> fetchTimes;
    int fetches = 0;
};

class WeatherRefreshLoaderTest : public testing::Test {
protected:
    // The source and the loader get the same clock, so the recorded fetch times can be compared
    // with the steps given to desktop.advance().
    void SetUp() override {
        source->clock = &desktop.platform().clock();
        context.services.clock = &desktop.platform().clock();
        context.services.scheduler = &desktop.platform().scheduler();
        context.services.weather = source;
        // A fixed point instead of the current location, so the settings handed to the source can
        // be checked against 52.52.
        context.options.stored = {{"useCurrentLocation", WidgetOptionValue::fromBool(false)},
                                  {"locationLat", WidgetOptionValue::fromNumber(52.52)},
                                  {"locationLon", WidgetOptionValue::fromNumber(13.405)}};
        window.resize(40, 40);
    }
    void show() {
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
        visibility.attach(&window);
        ASSERT_TRUE(test::waitUntil([&] { return visibility.isVisible(); }));
    }
    void hide() {
        window.hide();
        ASSERT_TRUE(test::waitUntil([&] { return !visibility.isVisible(); }));
    }
    // Records reported changes only; the state a loader starts with is read from state(). The
    // callback captures the fixture, so the loader must not outlive it, which holds while tests
    // keep it in a local.
    std::unique_ptr<WeatherLiveLoader> makeLoader() {
        return std::make_unique<WeatherLiveLoader>(context, visibility, [this](const WeatherLiveLoader::State& state) {
            states.push_back(state);
        });
    }
    // Seconds since the first fetch; at least one fetch must have been recorded.
    double secondsOf(std::chrono::nanoseconds time) const {
        return std::chrono::duration<double>(time - source->fetchTimes.front()).count();
    }

    test::TemporarySettingsStore settings;
    // Declared before the context, which holds pointers to its clock and scheduler, and therefore
    // destroyed after it.
    platform::sim::SimDesktop desktop;
    std::shared_ptr<ScriptedWeatherSource> source = std::make_shared<ScriptedWeatherSource>();
    BuiltInWidgetContext context;
    QWindow window;
    WidgetVisibilityView visibility;
    std::vector<WeatherLiveLoader::State> states;
};

TEST_F(WeatherRefreshLoaderTest, without_a_weather_source_it_is_unavailable_at_once_and_never_fetches) {
    // Drops only the context's share; the fixture keeps its own, so the counters can still be read
    // below.
    context.services.weather.reset();
    show();
    const auto loader = makeLoader();
    EXPECT_EQ(loader->state(), (WeatherLiveLoader::State{std::nullopt, QStringLiteral("Weather unavailable")}));
    desktop.advance(1h);
    EXPECT_EQ(source->fetches, 0);
    EXPECT_TRUE(source->cachedAsked.empty());
}

TEST_F(WeatherRefreshLoaderTest, a_fresh_cache_shows_first_and_an_equal_answer_changes_nothing) {
    source->cached = weatherAt(20);
    show();
    const auto loader = makeLoader();
    ASSERT_EQ(source->cachedAsked.size(), 1u);
    EXPECT_EQ(source->cachedAsked[0].latitude, 52.52);
    EXPECT_EQ(loader->state().weather, weatherAt(20));
    ASSERT_EQ(source->fetches, 1); // the refresh on coming on screen
    source->answer(weatherAt(20));
    // Covers the start as well: showing the cached weather is not reported as a change.
    EXPECT_TRUE(states.empty());
    // 15 minutes later it asks again; something new replaces what is shown.
    desktop.advance(900s);
    ASSERT_EQ(source->fetches, 2);
    source->answer(weatherAt(22));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], (WeatherLiveLoader::State{weatherAt(22), std::nullopt}));
}

TEST_F(WeatherRefreshLoaderTest, with_nothing_shown_a_failure_is_retried_twice_thirty_seconds_apart) {
    show();
    const auto loader = makeLoader();
    EXPECT_EQ(loader->state(), WeatherLiveLoader::State{});
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(source->fetches, i + 1);
        source->answer(QStringLiteral("Invalid server response"));
        EXPECT_EQ(loader->state().failure, "Weather unavailable"); // never the error itself
        desktop.advance(30s);
    }
    // The loop fetched at 0, 30 and 60 s and ended at 90 s. This step reaches 890 s, short of 60 +
    // 900 = 960 s, so there is still no fourth fetch.
    desktop.advance(800s);
    EXPECT_EQ(source->fetches, 3);
    EXPECT_EQ(secondsOf(source->fetchTimes[1]), 30);
    EXPECT_EQ(secondsOf(source->fetchTimes[2]), 60);
    EXPECT_EQ(states.size(), 1u); // the failure once, not again for each retry

    // The next tick comes 900 s after the last try; a success replaces the failure in one change.
    desktop.advance(70s);
    ASSERT_EQ(source->fetches, 4);
    source->answer(weatherAt(18));
    EXPECT_EQ(states.back(), (WeatherLiveLoader::State{weatherAt(18), std::nullopt}));
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(WeatherRefreshLoaderTest, a_failure_keeps_the_weather_shown) {
    source->cached = weatherAt(20);
    show();
    const auto loader = makeLoader();
    source->answer(QStringLiteral("City not found"));
    // Long enough for both 30 s retries, had this failure started any; with weather on show none
    // is made.
    desktop.advance(60s);
    EXPECT_EQ(source->fetches, 1);
    EXPECT_EQ(loader->state(), (WeatherLiveLoader::State{weatherAt(20), std::nullopt}));
    EXPECT_TRUE(states.empty());
}

TEST_F(WeatherRefreshLoaderTest, hiding_during_the_retry_wait_stops_it_until_shown_again) {
    show();
    const auto loader = makeLoader();
    source->answer(QStringLiteral("Location unavailable"));
    // A third of the way into the 30 s retry wait, so the retry is still pending when the window
    // goes.
    desktop.advance(10s);
    hide();
    desktop.advance(1h);
    EXPECT_EQ(source->fetches, 1);
    show();
    EXPECT_EQ(source->fetches, 2);
    // An answer to a fetch of the hidden widget's time is dropped.
    hide();
    // The source still calls the callback of the fetch made at the second show; it is the loader
    // that has to ignore it.
    source->answer(weatherAt(5));
    EXPECT_EQ(loader->state().weather, std::nullopt);
}

// One speed setting and the animation length expected from it, where nullopt means the change is
// not animated.
struct AnimationCase {
    const char* name;
    double speed;
    std::optional<double> duration;
};

class WeatherRefreshAnimation : public WeatherRefreshLoaderTest, public testing::WithParamInterface<AnimationCase> {};

TEST_P(WeatherRefreshAnimation, follows_the_global_animation_speed) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    show();
    // Declared before the loader, whose callback refers to it, so it is destroyed later.
    std::vector<std::optional<double>> animations;
    // Built directly, without the live loader, to see the animation length passed along with each
    // result. It starts with nothing to show and 0.6 s as the length at normal speed.
    WeatherRefreshLoader<WidgetWeather> loader(
        visibility, desktop.platform().clock(), desktop.platform().scheduler(), std::nullopt, 0.6,
        [this](auto done) { source->weather({}, std::move(done)); },
        [&](const auto&, std::optional<double> animation) { animations.push_back(animation); });
    source->answer(weatherAt(1));
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0], GetParam().duration);
}

// The length is divided by the speed: 0.6 / 0.5 = 1.2. At speed 4 the division would give 0.15,
// but no animation is expected at all.
INSTANTIATE_TEST_SUITE_P(Cases, WeatherRefreshAnimation,
                         testing::Values(AnimationCase{"unchanged", 1.0, 0.6}, AnimationCase{"off", 4.0, std::nullopt},
                                         AnimationCase{"half_speed", 0.5, 1.2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
