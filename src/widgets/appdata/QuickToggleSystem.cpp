/*
 * Keeps the process's switches and scheduler in two file-level variables and forwards reads and
 * changes to them. Reads and changes first pass through watchedSwitches, so that watching has
 * begun before a state is asked for. With nothing installed, reads come back empty and callbacks
 * still run, from a zero timer, so a waiting caller goes on.
 */
#include "widgets/appdata/QuickToggleSystem.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace quayline {

namespace {
std::unique_ptr<platform::QuickToggleSwitches> installedSwitches;
// Not owned: whoever installs it keeps it alive until another install replaces it.
platform::Scheduler* installedScheduler = nullptr;

platform::QuickToggleSwitches* watchedSwitches() {
    if (installedSwitches) installedSwitches->startWatching();
    return installedSwitches.get();
}
} // namespace

void QuickToggleSystem::install(std::unique_ptr<platform::QuickToggleSwitches> switches,
                                platform::Scheduler* scheduler) {
    // Keep awake lasts until the application ends, and no longer.
    if (installedSwitches) installedSwitches->release();
    // Destroys the previous switches, which is why release comes before it. Installing a null
    // pointer removes them.
    installedSwitches = std::move(switches);
    installedScheduler = scheduler;
}

platform::QuickToggleSwitches* QuickToggleSystem::switches() {
    return installedSwitches.get();
}

platform::Scheduler* QuickToggleSystem::scheduler() {
    return installedScheduler;
}

QuickToggleStates QuickToggleSystem::readStates() {
    QuickToggleStates states;
    platform::QuickToggleSwitches* switches = watchedSwitches();
    if (!switches) return states;
    for (const QuickToggleKind kind : QuickToggleKinds::allCases)
        if (const std::optional<bool> state = switches->state(QuickToggleKinds::platformSwitch(kind)))
            states.emplace(kind, *state);
    return states;
}

void QuickToggleSystem::whenRead(std::function<void()> done) {
    if (platform::QuickToggleSwitches* switches = watchedSwitches()) return switches->whenRead(std::move(done));
    // The zero timer keeps the promise that done does not run inside this call.
    QTimer::singleShot(0, [done = std::move(done)] {
        if (done) done();
    });
}

bool QuickToggleSystem::isKeepAwakeOn() {
    platform::QuickToggleSwitches* switches = watchedSwitches();
    // An optional without a value is not equal to true, so an unavailable switch counts as off.
    return switches && switches->state(platform::QuickToggleSwitch::keepAwake) == true;
}

void QuickToggleSystem::setKeepAwake(bool on) {
    if (platform::QuickToggleSwitches* switches = watchedSwitches())
        switches->change(platform::QuickToggleSwitch::keepAwake, on, {});
}

std::optional<bool> QuickToggleSystem::nightShiftEnabled() {
    platform::QuickToggleSwitches* switches = watchedSwitches();
    return switches ? switches->state(platform::QuickToggleSwitch::nightShift) : std::nullopt;
}

void QuickToggleSystem::setNightShift(bool on) {
    if (platform::QuickToggleSwitches* switches = watchedSwitches())
        switches->change(platform::QuickToggleSwitch::nightShift, on, {});
}

void QuickToggleSystem::performChange(QuickToggleKind kind, bool on, ChangeDone done) {
    platform::QuickToggleSwitches* switches = watchedSwitches();
    // These two kinds have setters of their own; here they are answered without a change, just as
    // when no switches are installed.
    if (!switches || kind == QuickToggleKind::keepAwake || kind == QuickToggleKind::nightShift) {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    const bool isDarkMode = kind == QuickToggleKind::darkMode;
    switches->change(QuickToggleKinds::platformSwitch(kind), on,
                     [done = std::move(done), isDarkMode](platform::QuickToggleChangeOutcome outcome) {
                         // Only dark mode passes its outcome on, so a finished Wi-Fi change cannot
                         // clear a refusal that the model remembers from dark mode.
                         if (done) done(isDarkMode ? std::optional(outcome) : std::nullopt);
                     });
}

} // namespace quayline
