/*
 * Works out a countdown's phase, time left and ring fraction from four optional fields, and
 * converts those fields to and from JSON. No clock is read here: the caller passes the present in,
 * so the same state, date and default give the same answer. The phase is not stored but derived
 * from which fields are set, and the time left and the fraction build on it. Reading is all or
 * nothing: one field of the wrong kind rejects the object.
 */
#include "widgets/clocks/CountdownTimerState.h"

#include "settings/store/StoredJson.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

std::optional<double> readSeconds(const QJsonObject& object, const char* key, bool* damaged) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing or null key is an absent field, not damage; toJson() leaves absent fields out.
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isDouble()) {
        *damaged = true;
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<QDateTime> readDate(const QJsonObject& object, const char* key, bool* damaged) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    std::optional<QDateTime> date = StoredJson::toDate(value);
    if (!date) *damaged = true;
    return date;
}

} // namespace

// The order of the tests settles a state with several fields set: the end date outranks a banked
// remainder. CountdownTimerWidget::pause() relies on this, as it briefly stores both.
CountdownTimerPhase CountdownTimerState::phase() const {
    if (finishedAt) return CountdownTimerPhase::finished;
    if (endsAt) return CountdownTimerPhase::running;
    if (pausedRemaining) return CountdownTimerPhase::paused;
    return CountdownTimerPhase::idle;
}

double CountdownTimerState::remaining(const QDateTime& now, double defaultDuration) const {
    switch (phase()) {
    case CountdownTimerPhase::running:
        return std::max(0.0, finiteOrZero(now.msecsTo(*endsAt) / 1000.0));
    case CountdownTimerPhase::paused:
        return *pausedRemaining;
    case CountdownTimerPhase::finished:
        return 0;
    case CountdownTimerPhase::idle:
        break;
    }
    return duration.value_or(defaultDuration);
}

CountdownTimerState::Progress CountdownTimerState::progress(const QDateTime& now, double defaultDuration) const {
    const double left = remaining(now, defaultDuration);
    // The time left can exceed the length, for instance when no duration is stored and the default
    // is shorter. Taking the larger keeps the fraction at 1 or below: 75 left of 300 gives 0.25,
    // while 300 left with a length of 60 gives 1 of 300.
    const double total = std::max(left, duration.value_or(defaultDuration));
    // Negated so that NaN also ends here, along with 0, which would otherwise be divided by
    // itself.
    if (!(total > 0) || !std::isfinite(total)) return {0, std::isfinite(total) ? total : 0};
    return {left / total, total};
}

QJsonObject CountdownTimerState::toJson() const {
    QJsonObject object;
    if (duration) object.insert(QLatin1String("duration"), *duration);
    if (endsAt) object.insert(QLatin1String("endsAt"), StoredJson::fromDate(*endsAt));
    if (pausedRemaining) object.insert(QLatin1String("pausedRemaining"), *pausedRemaining);
    if (finishedAt) object.insert(QLatin1String("finishedAt"), StoredJson::fromDate(*finishedAt));
    return object;
}

std::optional<CountdownTimerState> CountdownTimerState::fromJson(const QJsonObject& object) {
    bool damaged = false;
    CountdownTimerState state;
    state.duration = readSeconds(object, "duration", &damaged);
    state.endsAt = readDate(object, "endsAt", &damaged);
    state.pausedRemaining = readSeconds(object, "pausedRemaining", &damaged);
    state.finishedAt = readDate(object, "finishedAt", &damaged);
    // The flag is only ever set, so a good field read later cannot hide an earlier bad one.
    if (damaged) return std::nullopt;
    return state;
}

QString statusTitle(CountdownTimerPhase phase) {
    switch (phase) {
    case CountdownTimerPhase::idle:
        //: Countdown timer status
        return QCoreApplication::translate("CountdownTimer", "Ready");
    case CountdownTimerPhase::running:
        //: Countdown timer status
        return QCoreApplication::translate("CountdownTimer", "Running");
    case CountdownTimerPhase::paused:
        //: Countdown timer status
        return QCoreApplication::translate("CountdownTimer", "Paused");
    case CountdownTimerPhase::finished:
        //: Countdown timer status
        return QCoreApplication::translate("CountdownTimer", "Done");
    }
    return {};
}

} // namespace quayline
