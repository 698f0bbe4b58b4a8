/*
 * Runs scripts against other applications and turns the outcome into a status with records. A read
 * first checks that the target runs, then hands the script to the installed runner, and finally
 * moves the result to the application object's thread, where it is interpreted and delivered. The
 * platform and both runners sit in one shared state that install replaces as a whole, so install
 * has to come before any read.
 */
#include "widgets/appdata/UtilityAppReading.h"

#include "core/AppleScriptRecords.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace quayline {

namespace {

struct Installed {
    platform::Platform* platform = nullptr;
    UtilityAppReading::AsyncRunner runAsync;
    UtilityAppReading::DetachedRunner runDetached;
    // Bumped by each install: an answer for an earlier one is dropped.
    quint64 generation = 0;
};

// Built on first use, so before any install the platform is null and both runners are empty.
Installed& installedReading() {
    static Installed state;
    return state;
}

} // namespace

void UtilityAppReading::install(platform::Platform* platform, AsyncRunner runAsync, DetachedRunner runDetached) {
    Installed& state = installedReading();
    state.platform = platform;
    // Without a platform the runners are dropped too, as no target could be found running. Install
    // with a null platform therefore works as an uninstall.
    state.runAsync = platform ? std::move(runAsync) : AsyncRunner();
    state.runDetached = platform ? std::move(runDetached) : DetachedRunner();
    // Also counts an uninstall, so a script still under way cannot deliver into the state that
    // follows.
    ++state.generation;
}

platform::Platform* UtilityAppReading::platform() {
    return installedReading().platform;
}

bool UtilityAppReading::isInstalled(const QString& bundleIdentifier) {
    platform::Platform* platform = installedReading().platform;
    return platform && platform->fileViewer().applicationWithIdentifier(bundleIdentifier).has_value();
}

bool UtilityAppReading::isRunning(const QString& bundleIdentifier) {
    platform::Platform* platform = installedReading().platform;
    // An empty identifier would otherwise match a running application that reports none.
    if (!platform || bundleIdentifier.isEmpty()) return false;
    const QList<platform::RunningApp> apps = platform->workspace().runningApplications();
    return std::any_of(apps.begin(), apps.end(), [&](const platform::RunningApp& app) {
        // An entry can still be listed after its application has ended, so terminated ones do not
        // count.
        return !app.isTerminated && app.bundleIdentifier == bundleIdentifier;
    });
}

std::pair<UtilityAppReadStatus, QList<QStringList>>
UtilityAppReading::interpret(const UtilityScriptResult& result, const std::function<bool()>& stillRunning) {
    switch (result.kind) {
    case UtilityScriptResult::Kind::output:
        // The script itself can find the target gone, since it may quit between the check before
        // the run and the script's own start. The text has to match exactly: "NOTRUNNING" gives
        // notRunning, while anything else is parsed as records.
        if (result.text == QLatin1String(notRunningAnswer)) return {UtilityAppReadStatus::notRunning, {}};
        return {UtilityAppReadStatus::ok, parseAppleScriptRecords(result.text)};
    case UtilityScriptResult::Kind::notAuthorized:
        return {UtilityAppReadStatus::notAuthorized, {}};
    case UtilityScriptResult::Kind::failed:
        break;
    }
    // A target that quits in the middle of a run makes the script fail, so a failure counts as
    // failed only if the target is still there. The question is put here, after the run, because
    // an earlier answer could be out of date.
    return {stillRunning() ? UtilityAppReadStatus::failed : UtilityAppReadStatus::notRunning, {}};
}

void UtilityAppReading::runAppReadingScript(const QString& source, const QString& bundleIdentifier,
                                            std::function<void(UtilityAppReadStatus, QList<QStringList>)> done) {
    const Installed& state = installedReading();
    QCoreApplication* application = QCoreApplication::instance();
    // Queued even when the outcome is known at once, so `done` never runs inside the call that
    // asked and callers see the same order in every case.
    const auto answer = [application, done](UtilityAppReadStatus status, QList<QStringList> records) {
        QMetaObject::invokeMethod(
            application, [done, status, records] { done(status, records); }, Qt::QueuedConnection);
    };
    if (!application) return;
    if (!isRunning(bundleIdentifier) || !state.runAsync) {
        // Two cases end here: a running target without an installed runner gives failed, and a
        // target that is not running gives notRunning.
        answer(isRunning(bundleIdentifier) ? UtilityAppReadStatus::failed : UtilityAppReadStatus::notRunning, {});
        return;
    }
    // Copied now because `state` refers to the shared object, whose number may have moved on by
    // the time the answer arrives.
    const quint64 generation = state.generation;
    state.runAsync(source, scriptTimeout,
                   [application, done, bundleIdentifier, generation](UtilityScriptResult result) {
                       // Interpreted on the main thread, where the running applications are asked.
                       QMetaObject::invokeMethod(
                           application,
                           [done, bundleIdentifier, generation, result] {
                               if (installedReading().generation != generation) return;
                               auto [status, records] = interpret(result, [&] { return isRunning(bundleIdentifier); });
                               done(status, records);
                           },
                           Qt::QueuedConnection);
                   });
}

void UtilityAppReading::runDetached(const QString& source) {
    // Without an installed runner the script is silently skipped.
    if (const auto& run = installedReading().runDetached) run(source);
}

} // namespace quayline
