/*
 * Turns clicks into switch changes and keeps the states to be shown. toggle shows the new state
 * first; Night Shift and keep awake are set and read back in the same call, while the other kinds
 * become pending and go through apply, a settle wait and settled, which reads the system again.
 * Clicks made before the first read wait in a set and are replayed by refresh.
 */
#include "widgets/appdata/QuickTogglesModel.h"

#include "widgets/appdata/QuickToggleSystem.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <utility>

namespace quayline {

QuickTogglesModel::QuickTogglesModel(QObject* parent)
    : QObject(parent) {}

// Scheduled waits are cancelled by their tokens. The fallback timers have the model as their
// context, so Qt drops them with it.
QuickTogglesModel::~QuickTogglesModel() {
    if (platform::Scheduler* scheduler = QuickToggleSystem::scheduler())
        for (const auto& [kind, token] : m_settleWaits)
            scheduler->cancel(token);
}

double QuickTogglesModel::settleSeconds(QuickToggleKind kind) {
    return kind == QuickToggleKind::wifi || kind == QuickToggleKind::bluetooth ? 0.9 : 0.3;
}

void QuickTogglesModel::refresh(std::function<void()> done) {
    // Once the first reads are in, the states follow change signals: a tick reads them without another wake-up.
    if (m_firstReadDone) {
        readNow();
        if (done) done();
        return;
    }
    // The model may be gone when the first reading arrives; done runs even then.
    const QPointer<QuickTogglesModel> self(this);
    QuickToggleSystem::whenRead([self, done = std::move(done)] {
        if (self) {
            // Must be set before the replay, or toggle would put each click back among the waiting
            // ones. Several early clicks leave several callbacks here; the exchange empties the
            // set, so only the first one replays them.
            self->m_firstReadDone = true;
            self->readNow();
            for (const QuickToggleKind kind : std::exchange(self->m_clickedBeforeRead, {}))
                self->toggle(kind);
        }
        if (done) done();
    });
}

void QuickTogglesModel::readNow() {
    QuickToggleStates snapshot = QuickToggleSystem::readStates();
    // A switch whose change is still being carried out keeps what the screen shows.
    for (const QuickToggleKind kind : m_pending) {
        // Say Wi-Fi was just clicked on and the system still reports off: the shown "on" replaces
        // the "off" in the snapshot, so the button does not flicker back.
        const auto shown = m_states.find(kind);
        if (shown != m_states.end())
            snapshot[kind] = shown->second;
        else
            snapshot.erase(kind);
    }
    setStates(std::move(snapshot));
}

void QuickTogglesModel::toggle(QuickToggleKind kind) {
    // The buttons are up before the states are known: the click waits for them rather than being lost.
    if (!m_firstReadDone) {
        if (m_clickedBeforeRead.erase(kind) == 0) m_clickedBeforeRead.insert(kind);
        refresh();
        return;
    }
    const auto found = m_states.find(kind);
    if (m_states.empty() || found == m_states.end() || m_pending.count(kind) != 0) return;
    const bool on = !found->second;
    QuickToggleStates next = m_states;
    next[kind] = on;
    if (kind == QuickToggleKind::nightShift) {
        QuickToggleSystem::setNightShift(on);
        // Falls back to the requested state if the switch no longer reports one.
        next[kind] = QuickToggleSystem::nightShiftEnabled().value_or(on);
        setStates(std::move(next));
        return;
    }
    if (kind == QuickToggleKind::keepAwake) {
        QuickToggleSystem::setKeepAwake(on);
        // Off again when nothing could hold the display awake.
        next[kind] = QuickToggleSystem::isKeepAwakeOn();
        setStates(std::move(next));
        return;
    }
    setStates(std::move(next));
    // Pending before apply starts, so that a tick during the change keeps the shown state and a
    // second click is ignored.
    m_pending.insert(kind);
    Q_EMIT pendingChanged();
    apply(kind, on);
}

void QuickTogglesModel::apply(QuickToggleKind kind, bool on) {
    const QPointer<QuickTogglesModel> self(this);
    QuickToggleSystem::performChange(kind, on, [self, kind](std::optional<platform::QuickToggleChangeOutcome> outcome) {
        if (!self) return;
        // A missing outcome equals neither value, so kinds other than dark mode leave the flag as
        // it is.
        if (outcome == platform::QuickToggleChangeOutcome::done) self->setAutomationDenied(false);
        if (outcome == platform::QuickToggleChangeOutcome::notAuthorized) self->setAutomationDenied(true);
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(settleSeconds(kind)));
        if (platform::Scheduler* scheduler = QuickToggleSystem::scheduler()) {
            // A pending kind cannot be toggled again, so it has at most one wait, and its token
            // overwrites no live one.
            self->m_settleWaits[kind] = scheduler->scheduleAfterContinuous(wait, [self, kind] {
                if (self) self->settled(kind);
            });
        } else {
            QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(wait), self,
                               [self, kind] { self->settled(kind); });
        }
    });
}

void QuickTogglesModel::settled(QuickToggleKind kind) {
    m_settleWaits.erase(kind);
    // Has to leave the pending set before the refresh, or readNow would keep the clicked state
    // instead of the one read back.
    if (m_pending.erase(kind) != 0) Q_EMIT pendingChanged();
    // The screen now shows the state the system really has.
    refresh();
}

void QuickTogglesModel::setStates(QuickToggleStates states) {
    if (states == m_states) return;
    m_states = std::move(states);
    Q_EMIT statesChanged();
}

void QuickTogglesModel::setAutomationDenied(bool denied) {
    if (denied == m_automationDenied) return;
    m_automationDenied = denied;
    Q_EMIT automationDeniedChanged();
}

} // namespace quayline
