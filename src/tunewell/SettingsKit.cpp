/*
 * Keeps one process-wide set of services and routes delayed work, repeated work and alerts through
 * it. Replacing the set also resets the motion frames, which would otherwise stay on the previous
 * scheduler. Timers read the scheduler when they are started, so install must come before after
 * and every for their work to run.
 */
#include "SettingsKit.h"

#include "platform/Scheduler.h"

#include <QPointer>

#include <memory>

namespace tunewell::SettingsKit {

namespace {
SettingsKitServices& installed() {
    static SettingsKitServices services;
    return services;
}
} // namespace

void resetMotionFrames(); // SettingsMotion.cpp

// After the change, so that what the settling motions' handlers start runs on the new services.
void install(SettingsKitServices services) {
    installed() = std::move(services);
    resetMotionFrames();
}

void uninstall() {
    installed() = {};
    resetMotionFrames();
}

const SettingsKitServices& services() {
    return installed();
}

std::uint64_t after(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work) {
    platform::Scheduler* scheduler = installed().scheduler;
    if (!scheduler) return 0;
    QPointer<const QObject> guard(context);
    // Remembered separately, because a null QPointer can't tell a context that was destroyed from
    // one that was never given.
    const bool guarded = context != nullptr;
    return scheduler->scheduleAfter(delay, [guard, guarded, work = std::move(work)] {
        if (guarded && !guard) return;
        work();
    });
}

std::uint64_t every(std::chrono::milliseconds period, const QObject* context, std::function<void()> work) {
    platform::Scheduler* scheduler = installed().scheduler;
    if (!scheduler) return 0;
    // Shared with the callback, which is built before scheduleRepeating has returned the token it
    // needs to cancel itself.
    auto token = std::make_shared<std::uint64_t>(0);
    *token = scheduler->scheduleRepeating(
        period, [scheduler, token, guard = QPointer<const QObject>(context), work = std::move(work)] {
            // Cancels on the scheduler that issued the token, even if another has been installed
            // since.
            if (!guard) {
                scheduler->cancel(*token);
                return;
            }
            work();
        });
    return *token;
}

void cancel(std::uint64_t token) {
    // Zero is what after and every return without a scheduler, so callers can pass their result on
    // unchecked.
    if (platform::Scheduler* scheduler = installed().scheduler; scheduler && token != 0) scheduler->cancel(token);
}

int runAlert(QMessageBox& alert) {
    if (const auto& runner = installed().alertRunner) return runner(alert);
    return alert.exec();
}

} // namespace tunewell::SettingsKit
