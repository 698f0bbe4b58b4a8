#include "app/ActionButtonServices.h"
#include "app/AppDelegate.h"
#include "app/DesktopTranslations.h"
#include "app/ProgramIcon.h"
#include "app/RestartWithDelayedReopen.h"
#include "core/DebugLogSession.h"
#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "platform/DisplayCheck.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "platform/PreferencesDomain.h"
#include "platform/ProgramVersionStamp.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Kept in the executable's own bytes: an updater reads it in the program of an update before installing it.
static_assert(
    std::string_view(quayline::BuildInfo::programVersionStamp).starts_with(platform::ProgramVersionStamp::marker));
[[gnu::used, gnu::retain]] const char* const keptVersionStamp = quayline::BuildInfo::programVersionStamp;

constexpr std::chrono::milliseconds poolWaitAtQuit{1000};
constexpr std::chrono::milliseconds slowQuitStep{50};
constexpr std::chrono::milliseconds reopenAnswerWait{2000};

// A write to a pipe whose reader has gone fails instead of ending the program: a restarted copy keeps the standard
// error of the copy that started it, which whoever read that copy's output may close once it has ended. A handler
// rather than an ignored signal: a handler does not pass on to the programs the dock launches.
void survivePipesWithoutReader() {
    struct sigaction brokenPipe {};
    brokenPipe.sa_handler = [](int) {};
    sigemptyset(&brokenPipe.sa_mask);
    brokenPipe.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &brokenPipe, nullptr);
}

int fail(const QString& message) {
    std::fprintf(stderr, "quayline: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Each thread that allocates would otherwise get a memory arena of its own, kept after the thread ends: a start
    // runs some twenty short-lived workers, whose arenas held more than a MiB. Two are plenty for the dock's few
    // concurrent workers. Set before any thread starts.
    ::mallopt(M_ARENA_MAX, 2);
    survivePipesWithoutReader();
    QString error;
    const std::optional<platform::Backend> backend = platform::backendFromEnvironment(&error);
    if (!backend) return fail(error);
    if (*backend == platform::Backend::sim && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before QApplication: without a display Qt aborts the process.
    if (!platform::checkDisplay(*backend, &error)) return fail(error);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quayline Pro"));
    QApplication::setApplicationVersion(QLatin1String(quayline::BuildInfo::version));
    QApplication::setDesktopFileName(QLatin1String(quayline::BuildInfo::bundleIdentifier));
    // Every window the program opens carries it.
    QApplication::setWindowIcon(quayline::programIcon());
    // "Current" among the icon choices puts this one back.
    quayline::rememberBundleAppIcon();
    const quayline::DesktopTranslations translations(*backend);
    // An accessory application: closing the settings window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The shared pool's work (icon pictures, window and file queries) needs few threads at once, and comes in
    // bursts (start, a panel opening): each thread holds a stack and a memory arena, so it ends after two idle
    // seconds rather than Qt's thirty. Qt's own painting splits large fills across this pool and waits for them,
    // so calls that wait on another program (the calendar server's fetches) run in pools of their own.
    QThreadPool::globalInstance()->setMaxThreadCount(std::min(QThreadPool::globalInstance()->maxThreadCount(), 4));
    QThreadPool::globalInstance()->setExpiryTimeout(2000);

    const std::unique_ptr<platform::Platform> desktop =
        platform::Platform::create(*backend, platform::FileLocations::fromEnvironment());
    const auto previous = quayline::previousInstanceToAwait(QCoreApplication::arguments());
    // Launched again while it runs: the running copy shows its settings window, as for a reopen, and this one has
    // nothing more to do. A restart, another build or installation, or a copy that does not answer is replaced.
    if (!previous && desktop->appLifecycle().reopenRunningCopy(reopenAnswerWait)) return 0;
    // A restart: the copy that started us saves its settings as it quits, so read them after it is gone.
    if (previous)
        quayline::waitForPreviousInstance(desktop->processTable(), *previous, quayline::previousInstanceWaitLimit);
    platform::PreferencesDomain& preferences = desktop->applicationPreferences();
    quayline::SettingsStore::install(&preferences);
    quayline::DebugLogger::install(desktop->fileLocations(), desktop->scheduler(), desktop->clock());
    // The log file is the running copy's until this one holds the single-instance name (launch step 4).
    quayline::DebugLogSession::startObservingBeforeSession();
    quayline::HapticFeedback::install(&desktop->hapticFeedback());
    // Without the display there is no desktop left to tear down and no event loop to run the quit
    // path on: what remains of it is writing the debug log's last lines and the settings.
    desktop->appLifecycle().setDisplayLossHandler([&preferences] {
        std::fputs("quayline: the display connection is gone; saving the settings and quitting\n", stderr);
        quayline::DebugLogger::log(QStringLiteral("[Shutdown] display connection lost"));
        quayline::DebugLogger::writePending();
        preferences.flush();
    });

    int exitCode = 0;
    {
        quayline::AppDelegate delegate(*desktop);
        quayline::AppDelegate::setApplicationDelegate(&delegate);
        quayline::ActionButtonPerformer::install(quayline::actionButtonServices(*desktop));
        QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                         &quayline::AppDelegate::applicationWillTerminate);
        // The launch (onboarding among it) reads the settings: it waits, on the event loop, until the preferences
        // know what their file holds.
        const auto launch = [&delegate] {
            QMetaObject::invokeMethod(&delegate, &quayline::AppDelegate::applicationDidFinishLaunching,
                                      Qt::QueuedConnection);
        };
        if (preferences.isOpening())
            QObject::connect(&preferences, &platform::PreferencesDomain::opened, &delegate, launch,
                             Qt::SingleShotConnection);
        else
            launch();
        exitCode = application.exec();
        quayline::ActionButtonPerformer::uninstall();
    }

    // Qt's own exit waits for the thread pool without bound, and a read that a file or a mount holds may never
    // return: after a bounded wait the program ends without it, its settings saved first.
    QElapsedTimer saving;
    saving.start();
    preferences.flush();
    // The save waits for the disk (it syncs the file before it takes its place), which others may keep busy.
    if (saving.elapsed() >= slowQuitStep.count())
        quayline::DebugLogger::log(QStringLiteral("[Shutdown] saving the settings took %1 ms").arg(saving.elapsed()));
    QElapsedTimer poolWait;
    poolWait.start();
    if (!QThreadPool::globalInstance()->waitForDone(int(poolWaitAtQuit.count()))) {
        quayline::DebugLogger::log(QStringLiteral("[Shutdown] background work still running; quitting without it"));
        quayline::DebugLogger::writePending();
        std::fflush(nullptr);
        ::_exit(exitCode);
    }
    // Work in the pool (a picture decode, a query of another program) holds the quit while it runs.
    if (poolWait.elapsed() >= slowQuitStep.count())
        quayline::DebugLogger::log(
            QStringLiteral("[Shutdown] background work held the quit for %1 ms").arg(poolWait.elapsed()));

    quayline::HapticFeedback::install(nullptr);
    quayline::DebugLogger::uninstall();
    preferences.flush();
    desktop->appLifecycle().setDisplayLossHandler({});
    quayline::SettingsStore::install(nullptr);
    return exitCode;
}
