#include "SettingsKit.h"

#include "platform/Scheduler.h"

#include <QPointer>

namespace tunewell::SettingsKit {

namespace {
SettingsKitServices& installed() {
    static SettingsKitServices services;
    return services;
}
} // namespace

void install(SettingsKitServices services) {
    installed() = std::move(services);
}

void uninstall() {
    installed() = {};
}

const SettingsKitServices& services() {
    return installed();
}

std::uint64_t after(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work) {
    platform::Scheduler* scheduler = installed().scheduler;
    if (!scheduler) return 0;
    QPointer<const QObject> guard(context);
    const bool guarded = context != nullptr;
    return scheduler->scheduleAfter(delay, [guard, guarded, work = std::move(work)] {
        if (guarded && !guard) return;
        work();
    });
}

void cancel(std::uint64_t token) {
    if (platform::Scheduler* scheduler = installed().scheduler; scheduler && token != 0) scheduler->cancel(token);
}

int runAlert(QMessageBox& alert) {
    if (const auto& runner = installed().alertRunner) return runner(alert);
    return alert.exec();
}

} // namespace tunewell::SettingsKit
