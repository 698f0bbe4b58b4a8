/*
 * Parks hover actions by slot and runs them once a suppression deadline has passed on the
 * installed clock. The deadline, the pending flush token, the hash of parked actions and the list
 * of their order live in function-local statics shared by the whole process. deferResume parks and
 * schedules, the scheduler's callback enters flushDeferredResumes, and a flush that finds the
 * deadline still ahead schedules another. install() has to come first, and the object it returns
 * clears this state when it is destroyed.
 */
#include "dock/bar/DockIconHoverSuppression.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quayline {

namespace {

// The clock and scheduler are borrowed and must outlive the Installation, whose destructor still
// calls the scheduler. A key in table() stands exactly once in `order`: defer, resume, cancel and
// flush change both together.
struct State {
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;
    double suppressUntil = 0;
    double scheduledFlushTime = 0;
    std::optional<std::uint64_t> flushToken;
    // Insertion order of the slots, so that a flush runs the resumes in a stable order.
    QList<QString> order;
};

State& state() {
    static State shared;
    return shared;
}

} // namespace

DockIconHoverSuppression::Installation::~Installation() {
    State& s = state();
    // Cancelled while the scheduler pointer is still set; a flush left queued would fire after the
    // state it works on is gone.
    if (s.flushToken && s.scheduler) s.scheduler->cancel(*s.flushToken);
    s.flushToken.reset();
    s.clock = nullptr;
    s.scheduler = nullptr;
    s.suppressUntil = 0;
    s.scheduledFlushTime = 0;
    table().clear();
    s.order.clear();
}

std::unique_ptr<DockIconHoverSuppression::Installation>
DockIconHoverSuppression::install(const platform::Clock& clock, platform::Scheduler& scheduler) {
    State& s = state();
    s.clock = &clock;
    s.scheduler = &scheduler;
    s.suppressUntil = 0;
    s.scheduledFlushTime = 0;
    s.flushToken.reset();
    // The constructor is private to this class, so std::make_unique could not reach it.
    return std::unique_ptr<Installation>(new Installation());
}

QHash<QString, DockIconHoverSuppression::DeferredResume>& DockIconHoverSuppression::table() {
    static QHash<QString, DeferredResume> parked;
    return parked;
}

double DockIconHoverSuppression::mediaNow() {
    const State& s = state();
    if (!s.clock) return 0;
    return s.clock->monotonicSeconds();
}

double DockIconHoverSuppression::suppressUntil() {
    return state().suppressUntil;
}

void DockIconHoverSuppression::setSuppressUntil(double deadline) {
    if (!state().clock) return; // nothing could ever lift it
    state().suppressUntil = deadline;
}

double DockIconHoverSuppression::scheduledFlushTime() {
    return state().scheduledFlushTime;
}

bool DockIconHoverSuppression::hasPendingResumes() {
    return !table().isEmpty();
}

void DockIconHoverSuppression::deferResume(const QString& slotKey, const QString& owner, std::function<void()> action) {
    const auto it = table().find(slotKey);
    if (it != table().end() && it->key == owner && mediaNow() < suppressUntil()) {
        it->action = std::move(action); // the pending flush covers it
        return;
    }
    defer(slotKey, owner, std::move(action));
    scheduleResumeFlush();
}

void DockIconHoverSuppression::scheduleResumeFlush() {
    State& s = state();
    if (!s.scheduler) return;
    // A deadline that moved by less than 0.02 s keeps the scheduled flush, so small pushes do not
    // cancel and schedule each time. With a flush set for 10.000, a push to 10.016 leaves it; it
    // fires, finds the window open and schedules the rest. A push to 10.033 replaces it.
    if (s.flushToken && std::abs(s.scheduledFlushTime - s.suppressUntil) < 0.02) return;
    if (s.flushToken) s.scheduler->cancel(*s.flushToken);
    s.scheduledFlushTime = s.suppressUntil;
    const double delay = std::max(0.0, s.suppressUntil - mediaNow());
    // Rounded up: a flush that came a fraction of a nanosecond early would find the window open and
    // reschedule itself at once, for ever.
    const auto wait = delay > 0 ? std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<double>(delay)) +
                                      std::chrono::nanoseconds(1)
                                : std::chrono::nanoseconds(0);
    s.flushToken = s.scheduler->scheduleAfter(wait, [] {
        // Reset before the flush: with the token still set, a flush that fired just ahead of a
        // slightly moved deadline would return at the tolerance check and leave the parked actions
        // without a timer.
        state().flushToken.reset();
        flushDeferredResumes();
    });
}

void DockIconHoverSuppression::flushDeferredResumes() {
    State& s = state();
    if (mediaNow() < s.suppressUntil) {
        scheduleResumeFlush();
        return;
    }
    // Collected first and run last, because an action that parks something changes the table and
    // `order`, which must not happen while they are walked.
    std::vector<std::function<void()>> actions;
    if (!table().isEmpty()) {
        for (const QString& slot : s.order) {
            const auto it = table().find(slot);
            if (it != table().end()) actions.push_back(std::move(it->action));
        }
        table().clear();
        s.order.clear();
    }
    s.scheduledFlushTime = 0;
    // The table is already empty: an action may park a new resume.
    for (const std::function<void()>& action : actions)
        if (action) action();
}

void DockIconHoverSuppression::defer(const QString& channel, const QString& itemKey, std::function<void()> action) {
    // Replacing a parked change keeps the slot's first place: after parking A, B and A again, a
    // flush runs the new A, then B.
    if (!table().contains(channel)) state().order.append(channel);
    table().insert(channel, DeferredResume{itemKey, std::move(action)});
}

void DockIconHoverSuppression::resume(const QString& channel) {
    const auto it = table().find(channel);
    if (it == table().end()) return;
    // Taken out and erased before it runs, so that a change the action parks in the same channel
    // is not erased with the old one. The deadline is not consulted here.
    const std::function<void()> action = std::move(it->action);
    table().erase(it);
    state().order.removeAll(channel);
    if (action) action();
}

void DockIconHoverSuppression::cancelDeferredResume(const QString& channel, const QString& itemKey) {
    const auto it = table().constFind(channel);
    if (it != table().cend() && it->key == itemKey) {
        table().remove(channel);
        state().order.removeAll(channel);
    }
}

bool DockIconHoverSuppression::hasDeferredResume(const QString& channel) {
    return table().contains(channel);
}

} // namespace quayline
