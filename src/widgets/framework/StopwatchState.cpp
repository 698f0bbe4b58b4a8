/*
 * Keeps time as the sum of finished runs plus the current one, computed from the start date on
 * request, so nothing has to tick here. Each operation takes a copy of the store's value, changes
 * it and writes it back once. The JSON reader turns down the whole object when a part it needs is
 * malformed, instead of restoring half a state.
 */
#include "widgets/framework/StopwatchState.h"

#include "settings/store/StoredJson.h"

#include <QJsonArray>

#include <algorithm>

namespace quayline {

namespace {

double secondsSince(const QDateTime& start, const QDateTime& now) {
    // The floor matters when the wall clock is set back during a run: a negative span would
    // otherwise take time off earlier runs on pausing.
    return std::max(0.0, double(start.msecsTo(now)) / 1000.0);
}

} // namespace

double StopwatchState::elapsed(const QDateTime& now) const {
    return accumulated + (startedAt ? secondsSince(*startedAt, now) : 0.0);
}

void StopwatchState::startOrPause(WidgetStateStore<StopwatchState>& store, const QDateTime& now) {
    StopwatchState state = store.value();
    if (state.startedAt) {
        // With 10 seconds accumulated and a run of 5, pausing stores 15, and the next start counts
        // on from there.
        state.accumulated += secondsSince(*state.startedAt, now);
        state.startedAt.reset();
    } else {
        state.startedAt = now;
    }
    store.setValue(std::move(state));
}

void StopwatchState::lap(WidgetStateStore<StopwatchState>& store, const QDateTime& now) {
    if (!store.value().isRunning()) return;
    StopwatchState state = store.value();
    // Laps are readings of the total, not splits: pressing at 30 and at 50 seconds stores 30 and
    // 50.
    state.laps.push_back(state.elapsed(now));
    // One write: the hundredth lap drops the oldest in the same change.
    if (state.laps.size() >= lapLimit)
        state.laps.erase(state.laps.begin(), state.laps.end() - std::ptrdiff_t(lapLimit - 1));
    store.setValue(std::move(state));
}

void StopwatchState::reset(WidgetStateStore<StopwatchState>& store) {
    // The default state has no start date, so resetting a running stopwatch also stops it.
    store.setValue({});
}

QJsonObject StopwatchState::toJson() const {
    QJsonArray lapTimes;
    for (double lap : laps)
        lapTimes.append(lap);
    QJsonObject object{{"accumulated", accumulated}, {"laps", lapTimes}};
    // The key is left out while stopped, which fromJson() reads back as stopped.
    if (startedAt) object.insert("startedAt", StoredJson::fromDate(*startedAt));
    return object;
}

std::optional<StopwatchState> StopwatchState::fromJson(const QJsonObject& object) {
    const QJsonValue accumulated = object.value("accumulated");
    const QJsonValue laps = object.value("laps");
    if (!accumulated.isDouble() || !laps.isArray()) return std::nullopt;
    StopwatchState state;
    state.accumulated = accumulated.toDouble();
    // A longer stored list than a stopwatch keeps is read as its newest laps.
    const QJsonArray lapTimes = laps.toArray();
    // With 150 stored laps this is 51, so indices 51 to 149 are kept, 99 in all; a short list
    // would go negative without the floor.
    const qsizetype first = std::max<qsizetype>(0, lapTimes.size() - qsizetype(lapLimit - 1));
    for (qsizetype i = 0; i < lapTimes.size(); ++i) {
        const QJsonValue lap = lapTimes.at(i);
        // Checked before the skip, so a malformed lap rejects the object even among those that
        // would be dropped.
        if (!lap.isDouble()) return std::nullopt;
        if (i >= first) state.laps.push_back(lap.toDouble());
    }
    const QJsonValue started = object.value("startedAt");
    if (!started.isUndefined() && !started.isNull()) {
        state.startedAt = StoredJson::toDate(started);
        // A start date that is present but unreadable rejects the object; ignoring it would turn a
        // running stopwatch into a paused one.
        if (!state.startedAt) return std::nullopt;
    }
    return state;
}

} // namespace quayline
