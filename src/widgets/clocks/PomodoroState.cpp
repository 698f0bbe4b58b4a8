/*
 * Maps phases to their stored names, texts, symbols and colours, reads the config from widget
 * options, and works out a state's time left and JSON form. Nothing here ticks or reads a clock:
 * the caller passes the present, and the time left follows from the deadline, the banked seconds
 * or the phase's length, in that order. toJson and fromJson share their keys and the raw phase
 * names, so changing either on one side makes stored states unreadable.
 */
#include "widgets/clocks/PomodoroState.h"

#include "settings/store/StoredJson.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

namespace {

// Looked up at each call, so a translator installed later shows at the next one; without a
// translation the source text comes back.
QString phaseText(const char* text) {
    return QCoreApplication::translate("Pomodoro", text);
}

// JSON numbers are doubles, so a count must be whole and at most 1e9 in magnitude, which keeps the
// cast within int. 3.0 reads as 3; 2.5, 2e9 and the string "3" give nothing.
std::optional<int> readCount(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 1e9) return std::nullopt;
    return int(number);
}

} // namespace

QString rawValue(PomodoroPhase phase) {
    switch (phase) {
    case PomodoroPhase::focus:
        return QStringLiteral("focus");
    case PomodoroPhase::shortBreak:
        return QStringLiteral("shortBreak");
    case PomodoroPhase::longBreak:
        return QStringLiteral("longBreak");
    }
    return {};
}

// Searches through rawValue itself instead of a second table, so both directions agree. The match
// is exact: "Focus" finds nothing.
std::optional<PomodoroPhase> pomodoroPhaseFromRawValue(const QString& raw) {
    for (const PomodoroPhase phase : {PomodoroPhase::focus, PomodoroPhase::shortBreak, PomodoroPhase::longBreak})
        if (rawValue(phase) == raw) return phase;
    return std::nullopt;
}

QString pomodoroPhaseTitle(PomodoroPhase phase) {
    switch (phase) {
    case PomodoroPhase::focus:
        //: Phase name
        return phaseText("Focus");
    case PomodoroPhase::shortBreak:
        //: Phase name
        return phaseText("Short Break");
    case PomodoroPhase::longBreak:
        //: Phase name
        return phaseText("Long Break");
    }
    return {};
}

QString pomodoroPhaseShortTitle(PomodoroPhase phase) {
    //: The short break's phase name in narrow slots
    if (phase == PomodoroPhase::shortBreak) return phaseText("Break");
    return pomodoroPhaseTitle(phase);
}

QString pomodoroPhaseSymbolName(PomodoroPhase phase) {
    switch (phase) {
    case PomodoroPhase::focus:
        return QStringLiteral("brain.head.profile");
    case PomodoroPhase::shortBreak:
        return QStringLiteral("cup.and.saucer.fill");
    case PomodoroPhase::longBreak:
        return QStringLiteral("leaf.fill");
    }
    return {};
}

// The focus colour is also the red of the session dots.
QColor pomodoroPhaseTint(PomodoroPhase phase) {
    switch (phase) {
    case PomodoroPhase::focus:
        return {255, 59, 48};
    case PomodoroPhase::shortBreak:
        return {48, 176, 199};
    case PomodoroPhase::longBreak:
        return {0, 122, 255};
    }
    return {};
}

PomodoroConfig::PomodoroConfig(const WidgetOptionValues& options)
    : focus(options.minutesAsSeconds(QStringLiteral("focusMinutes"), 1))
    , shortBreak(options.minutesAsSeconds(QStringLiteral("shortBreakMinutes"), 1))
    , longBreak(options.minutesAsSeconds(QStringLiteral("longBreakMinutes"), 1))
    , sessions(int(options.boundedInteger(QStringLiteral("sessions"), 1, sessionsLimit))) {
    const std::optional<WidgetOptionValue> start = options.value(QStringLiteral("autoStart"));
    autoStart = start && start->boolValue().value_or(false);
}

double PomodoroConfig::duration(PomodoroPhase phase) const {
    switch (phase) {
    case PomodoroPhase::focus:
        return focus;
    case PomodoroPhase::shortBreak:
        return shortBreak;
    case PomodoroPhase::longBreak:
        return longBreak;
    }
    return focus;
}

double PomodoroState::remaining(const QDateTime& now, const PomodoroConfig& config) const {
    // The deadline is tested first, so a banked time set beside it is ignored. A deadline already
    // passed gives a negative difference, shown as 0 until the phase's end is handled.
    if (endsAt) {
        const double left = now.msecsTo(*endsAt) / 1000.0;
        return std::isfinite(left) ? std::max(0.0, left) : 0.0;
    }
    if (pausedRemaining) return std::isnan(*pausedRemaining) ? 0.0 : std::max(0.0, *pausedRemaining);
    return std::max(0.0, config.duration(phase));
}

double PomodoroState::remainingFraction(const QDateTime& now, const PomodoroConfig& config) const {
    // The banked time is taken unclamped here, so a NaN reaches the check below instead of being
    // turned into 0 by remaining().
    const double left = !endsAt && pausedRemaining ? *pausedRemaining : remaining(now, config);
    // Options can shorten a phase while time is banked: 1200 seconds left of a length now 900 make
    // the total 1200 and the fraction 1. With 750 left of 1500 it is 0.5.
    const double total = std::max(config.duration(phase), left);
    // Guards the division against a zero length. std::max keeps the length when the time left is
    // NaN, so that is tested separately.
    if (!(total > 0) || !std::isfinite(total) || !std::isfinite(left)) return 0;
    return left / total;
}

QJsonObject PomodoroState::toJson() const {
    QJsonObject object{{QStringLiteral("phase"), rawValue(phase)},
                       {QStringLiteral("completedInCycle"), completedInCycle},
                       {QStringLiteral("countDay"), countDay},
                       {QStringLiteral("completedToday"), completedToday}};
    if (endsAt) object.insert(QStringLiteral("endsAt"), StoredJson::fromDate(*endsAt));
    if (pausedRemaining) object.insert(QStringLiteral("pausedRemaining"), *pausedRemaining);
    return object;
}

std::optional<PomodoroState> PomodoroState::fromJson(const QJsonObject& object) {
    PomodoroState state;
    const QJsonValue phase = object.value(QLatin1String("phase"));
    const std::optional<PomodoroPhase> parsed =
        phase.isString() ? pomodoroPhaseFromRawValue(phase.toString()) : std::nullopt;
    const std::optional<int> inCycle = readCount(object.value(QLatin1String("completedInCycle")));
    const std::optional<int> today = readCount(object.value(QLatin1String("completedToday")));
    const QJsonValue day = object.value(QLatin1String("countDay"));
    // A state is read whole or not at all: no default stands in for a required key that is missing
    // or malformed.
    if (!parsed || !inCycle || !today || !day.isString()) return std::nullopt;
    state.phase = *parsed;
    state.completedInCycle = *inCycle;
    state.completedToday = *today;
    state.countDay = day.toString();
    const QJsonValue ends = object.value(QLatin1String("endsAt"));
    // A null counts as absent, like a missing key.
    if (!ends.isUndefined() && !ends.isNull()) {
        state.endsAt = StoredJson::toDate(ends);
        // Without this an unreadable deadline would turn a running phase into a ready or paused
        // one.
        if (!state.endsAt) return std::nullopt;
    }
    const QJsonValue paused = object.value(QLatin1String("pausedRemaining"));
    if (!paused.isUndefined() && !paused.isNull()) {
        if (!paused.isDouble() || !std::isfinite(paused.toDouble())) return std::nullopt;
        state.pausedRemaining = paused.toDouble();
    }
    return state;
}

} // namespace quayline
