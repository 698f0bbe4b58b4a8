#pragma once

#include "core/ScaledAnimations.h"
#include "platform/Clock.h"
#include "platform/Result.h"
#include "platform/Scheduler.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetVisibilityView.h"
#include "widgets/weather/WeatherLoadState.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// "Weather unavailable", the one failure text the weather widgets show.
inline QString weatherUnavailableText() {
    //: Weather widget empty state
    return QCoreApplication::translate("WeatherRefreshLoader", "Weather unavailable");
}

// Loads a weather widget's data when it comes on screen and every 15 minutes while it stays visible, never while
// hidden. Until something is shown a failed fetch is retried twice, 30 s apart; once data is shown, a failure
// keeps it. Equal data changes nothing. Main thread; `fetch` answers later on it.
template <class Weather> class WeatherRefreshLoader {
public:
    using State = WeatherLoadState<Weather>;
    using FetchResult = platform::Result<Weather, QString>;
    using Fetch = std::function<void(std::function<void(FetchResult)> done)>;
    // The new state and the animation (its duration in seconds) that replaces the shown one; none: no animation.
    using Content = std::function<void(const State& state, std::optional<double> animation)>;

    static constexpr double refreshInterval = 900;
    static constexpr std::chrono::seconds retryDelay{30};
    static constexpr int maximumRetries = 2;

    WeatherRefreshLoader(WidgetVisibilityView& visibility, const platform::Clock& clock,
                         platform::Scheduler& scheduler, std::optional<Weather> initial,
                         std::optional<double> updateAnimation, std::optional<Fetch> fetch, Content content)
        : m_scheduler(scheduler)
        , m_updateAnimation(updateAnimation)
        , m_fetch(std::move(fetch))
        , m_content(std::move(content))
        , m_context(std::make_unique<QObject>()) {
        m_state.weather = std::move(initial);
        if (!m_fetch) m_state.failure = weatherUnavailableText();
        // A hidden widget drops what its refresh brings back; connected before the tick, so a refresh begun as
        // the widget shows again is the current one.
        QObject::connect(&visibility, &WidgetVisibilityView::visibilityChanged, m_context.get(), [this](bool visible) {
            if (!visible) cancel();
        });
        m_tick = new WidgetTickModifier(
            refreshInterval, [this](std::function<void()> done) { refresh(std::move(done)); }, visibility, clock,
            scheduler, m_context.get());
    }
    ~WeatherRefreshLoader() {
        cancel();
        m_context.reset();
    }
    WeatherRefreshLoader(const WeatherRefreshLoader&) = delete;
    WeatherRefreshLoader& operator=(const WeatherRefreshLoader&) = delete;

    const State& state() const { return m_state; }
    int fetchCount() const { return m_fetches; }

private:
    void cancel() {
        ++m_generation;
        if (m_retry) m_scheduler.cancel(m_retry);
        m_retry = 0;
    }

    void refresh(std::function<void()> done) {
        if (!m_fetch) return done();
        attempt(m_generation, 0, std::move(done));
    }

    void attempt(quint64 generation, int attempts, std::function<void()> done) {
        ++m_fetches;
        QPointer<QObject> alive(m_context.get());
        (*m_fetch)([this, alive, generation, attempts, done = std::move(done)](const FetchResult& result) mutable {
            if (!alive || generation != m_generation) return;
            if (result) {
                if (!m_state.weather || !(*m_state.weather == result.value()) || m_state.failure) {
                    m_state = State{result.value(), std::nullopt};
                    m_content(m_state, ScaledAnimations::scaledByGlobalSpeed(m_updateAnimation,
                                                                             ScaledAnimations::currentSpeed()));
                }
                return done();
            }
            if (m_state.weather) return done(); // the shown data stays; the next tick tries again
            if (m_state.failure != weatherUnavailableText()) {
                m_state.failure = weatherUnavailableText();
                m_content(m_state, std::nullopt);
            }
            if (attempts >= maximumRetries) return done();
            m_retry = m_scheduler.scheduleAfterContinuous(
                retryDelay, [this, alive, generation, attempts, done = std::move(done)]() mutable {
                    if (!alive || generation != m_generation) return;
                    m_retry = 0;
                    attempt(generation, attempts + 1, std::move(done));
                });
        });
    }

    platform::Scheduler& m_scheduler;
    std::optional<double> m_updateAnimation;
    std::optional<Fetch> m_fetch;
    Content m_content;
    State m_state;
    // Owns the tick and guards every callback: gone with the loader.
    std::unique_ptr<QObject> m_context;
    WidgetTickModifier* m_tick = nullptr;
    quint64 m_generation = 0;
    platform::Scheduler::Token m_retry = 0;
    int m_fetches = 0;
};

} // namespace quayline
