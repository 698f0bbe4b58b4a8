#pragma once

// Template bodies of WindowDiscovery's asynchronous helpers; included by WindowDiscovery.h.

#include "platform/Platform.h"
#include "platform/SerialQueue.h"

#include <atomic>
#include <cmath>

namespace paneforge {

template <class T>
void WindowDiscovery::onAXQueue(std::int32_t pid, const CancelToken& cancel, std::function<T()> work,
                                std::function<void(std::optional<T>)> done) const {
    queue(pid)->async([cancel, work = std::move(work), done = std::move(done)] {
        if (cancel && cancel->isCancelled()) {
            done(std::nullopt);
            return;
        }
        done(std::optional<T>(work()));
    });
}

template <class T>
void WindowDiscovery::withTimeout(double seconds, const CancelToken& parent,
                                  std::function<void(CancelToken, std::function<void(std::optional<T>)>)> operation,
                                  std::function<void(std::optional<T>)> done) const {
    struct Race {
        std::atomic<bool> finished{false};
        std::atomic<platform::Scheduler::Token> timer{0};
        std::function<void(std::optional<T>)> done;
    };
    auto race = std::make_shared<Race>();
    race->done = std::move(done);
    const double limit = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    const auto duration = std::chrono::nanoseconds(std::int64_t(limit * 1e9));
    CancelToken token = TaskCancellation::withDeadline(parent, m_platform->clock(), duration);
    platform::Scheduler& scheduler = m_platform->scheduler();
    race->timer = scheduler.scheduleAfter(duration, [race, token] {
        if (race->finished.exchange(true)) return;
        token->cancel(); // whatever is still queued for the operation ends without asking anybody
        race->done(std::nullopt);
    });
    operation(token, [race, token, &scheduler](std::optional<T> value) {
        // A value that came after the limit counts as none, even before the timer had its turn.
        if (token->deadlinePassed()) value.reset();
        if (race->finished.exchange(true)) return;
        scheduler.cancel(race->timer.load());
        race->done(std::move(value));
    });
}

template <class Item, class R>
void WindowDiscovery::concurrentCompactMap(
    QList<Item> items, int maxConcurrency, CancelToken cancel,
    std::function<void(const Item&, std::function<void(std::optional<R>)>)> transform,
    std::function<void(QList<R>)> done) {
    if (items.isEmpty() || (cancel && cancel->isCancelled())) {
        done({});
        return;
    }
    struct Map {
        std::mutex lock;
        QList<Item> items;
        qsizetype next = 0;
        int inFlight = 0;
        QList<R> results;
        std::function<void(const Item&, std::function<void(std::optional<R>)>)> transform;
        std::function<void(QList<R>)> done;
        CancelToken cancel;
    };
    auto map = std::make_shared<Map>();
    map->items = std::move(items);
    map->results.reserve(map->items.size());
    map->transform = std::move(transform);
    map->done = std::move(done);
    map->cancel = std::move(cancel);
    const int limit = std::max(1, int(std::min<qsizetype>(map->items.size(), maxConcurrency)));

    // Starts the item at `index`; its completion starts the next one.
    auto start = std::make_shared<std::function<void(qsizetype)>>();
    *start = [map, weakStart = std::weak_ptr(start)](qsizetype index) {
        map->transform(map->items[index], [map, weakStart](std::optional<R> value) {
            std::optional<qsizetype> nextIndex;
            bool finished = false;
            {
                std::lock_guard lock(map->lock);
                --map->inFlight;
                if (value) map->results.append(std::move(*value));
                const bool cancelled = map->cancel && map->cancel->isCancelled();
                if (!cancelled && map->next < map->items.size()) {
                    nextIndex = map->next++;
                    ++map->inFlight;
                } else if (map->inFlight == 0) {
                    finished = true;
                }
            }
            if (nextIndex) {
                if (auto next = weakStart.lock()) (*next)(*nextIndex);
            } else if (finished) {
                map->done(std::move(map->results));
            }
        });
    };
    {
        std::lock_guard lock(map->lock);
        map->next = limit;
        map->inFlight = limit;
    }
    // The map keeps `start` alive until the last completion.
    auto keep = start;
    map->done = [keep, done = std::move(map->done)](QList<R> results) mutable {
        auto finish = std::move(done);
        keep.reset();
        finish(std::move(results));
    };
    for (int i = 0; i < limit; ++i)
        (*start)(i);
}

} // namespace paneforge
