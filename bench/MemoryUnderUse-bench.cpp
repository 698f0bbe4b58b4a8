// Resident memory of a real dock bar on a private Xvfb with openbox, under use that fills its picture caches:
// 1,000 preview cycles over an app's ten xterms (the panel opened, every card's picture in, the panel closed, the
// pictures taken anew once half a second old), then 200 more xterm windows opened and closed, ten at a time. Counters,
// in MiB: the resident set once it settled after the first cycle (first round), after the last, and the growth between.
// Then two bursts beside the dock: a settings backup of 100,000 keys imported and replaced by a small one, and ten
// script calls of 10 MB over a private session bus; counters: the resident set before, at its peak, and once the
// burst has gone (kept_MiB: what it left behind).
//
//     build/release/bench/memory-under-use

#include "XtermDock.h"
#include "XvfbBench.h"

#include "core/FreedMemoryRelease.h"
#include "platform/PlistValue.h"
#include "platform/PropertyListCoding.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/x11/X11AppLifecycle.h"
#include "platform/x11/X11ScriptingEndpoint.h"
#include "scripting/ScriptingInterface.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/SettingsBackupManager.h"
#include "support/PrivateSessionBus.h"

#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/AppStateIconView.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <unistd.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using quayline::bench::XtermDock;
using quayline::test::waitUntil;

quayline::test::XvfbSession* xvfb = nullptr;
std::unique_ptr<XtermDock> dock;

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The resident set once the event loop has been idle a moment: what a round left behind, not what it still does.
double settledMiB() {
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return residentMiB();
}

XtermDock* startedDock() {
    if (!xvfb->isRunning()) return nullptr;
    // Opens capture the windows anew, as once the pictures are older than their lifetime.
    if (!dock) dock = std::make_unique<XtermDock>(*xvfb, 0.5);
    return dock->error().isEmpty() ? dock.get() : nullptr;
}

// One hover cycle: the panel shows every card with its picture (each capture asked for, as a long strip's cards
// off screen ask for none), then closes.
bool previewCycle(XtermDock& bar, AppStateIconView& cell, int count) {
    return bar.cacheCaptures(cell, count);
}

void hoverPreviewCycles(benchmark::State& state) {
    constexpr int windows = 10;
    const int cycles = int(state.range(0));
    XtermDock* bar = startedDock();
    AppStateIconView* cell = bar ? bar->cellWithWindows(windows) : nullptr;
    if (!cell || !bar->pointAt(*cell))
        return state.SkipWithError(bar ? bar->error().toStdString().c_str() : "no dock on Xvfb");
    for (auto _ : state) {
        if (!previewCycle(*bar, *cell, windows)) return state.SkipWithError("a preview cycle did not finish");
        const double first = settledMiB();
        double peak = first;
        for (int cycle = 1; cycle < cycles; ++cycle) {
            if (!previewCycle(*bar, *cell, windows)) return state.SkipWithError("a preview cycle did not finish");
            if (cycle % 100 == 0) peak = std::max(peak, residentMiB());
        }
        const double last = settledMiB();
        state.counters["first_MiB"] = first;
        state.counters["last_MiB"] = last;
        state.counters["peak_MiB"] = std::max(peak, last);
        state.counters["growth_MiB"] = last - first;
    }
}
BENCHMARK(hoverPreviewCycles)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

// How many windows the dock's window package holds whose title begins with `prefix`.
int trackedWithTitle(const XtermDock& bar, const QString& prefix) {
    int count = 0;
    for (const paneforge::CapturedWindow& window : bar.facade().allWindows())
        if (window.title && window.title->startsWith(prefix)) ++count;
    return count;
}

// Ten xterms each round, tracked by the dock's window package, then ended until none of them is left.
bool windowsRound(XtermDock& bar, int round) {
    const QString prefix = QStringLiteral("Bench round %1 ").arg(round);
    std::vector<QProcess*> clients;
    for (int i = 0; i < 10; ++i) {
        QProcess* client =
            xvfb->startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), prefix + QString::number(i)});
        if (!client) return false;
        clients.push_back(client);
    }
    const bool tracked = waitUntil([&] { return trackedWithTitle(bar, prefix) == 10; }, 30s);
    for (QProcess* client : clients)
        client->terminate();
    for (QProcess* client : clients)
        client->waitForFinished(5000);
    const bool gone = waitUntil([&] { return trackedWithTitle(bar, prefix) == 0; }, 30s);
    return tracked && gone;
}

void windowsOpenedAndClosed(benchmark::State& state) {
    const int rounds = int(state.range(0)) / 10;
    XtermDock* bar = startedDock();
    if (!bar) return state.SkipWithError("no dock on Xvfb");
    for (auto _ : state) {
        if (!windowsRound(*bar, 0)) return state.SkipWithError("a round of windows was not tracked");
        const double first = settledMiB();
        for (int round = 1; round < rounds; ++round)
            if (!windowsRound(*bar, round)) return state.SkipWithError("a round of windows was not tracked");
        const double last = settledMiB();
        state.counters["first_MiB"] = first;
        state.counters["last_MiB"] = last;
        state.counters["growth_MiB"] = last - first;
    }
}
BENCHMARK(windowsOpenedAndClosed)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

// The kernel's high mark of the resident set, set back to the resident set now by resetPeak().
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}
double peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The resident set once the heap has been given back after a burst: the trim runs a moment after the burst, so this
// waits for it (a build that never trims waits its bound, then reads).
double settledAfterTrim(unsigned trimsBefore) {
    waitUntil([&] { return quayline::FreedMemoryRelease::trimCount() > trimsBefore; },
              quayline::FreedMemoryRelease::delay + 3s);
    return settledMiB();
}

void burstCounters(benchmark::State& state, double before, double peak, double after) {
    state.counters["before_MiB"] = before;
    state.counters["peak_MiB"] = peak;
    state.counters["after_MiB"] = after;
    state.counters["kept_MiB"] = after - before;
}

QByteArray backupOf(int keys) {
    platform::PlistValue::Dictionary defaults;
    for (int i = 0; i < keys; ++i)
        defaults.emplace(QStringLiteral("benchKey%1").arg(i), platform::PlistValue(QStringLiteral("value %1").arg(i)));
    platform::PlistValue::Dictionary root;
    root.emplace(QStringLiteral("formatVersion"), platform::PlistValue(1));
    root.emplace(QStringLiteral("defaults"), platform::PlistValue(std::move(defaults)));
    return platform::PropertyListCoding::encodeBinary(platform::PlistValue(std::move(root))).value_or(QByteArray());
}

// 100,000 keys imported over a saved preferences file, then a backup of one key imported over them: the keys are
// gone, and so should the memory they took be.
void backupImportOf100000Keys(benchmark::State& state) {
    XtermDock* bar = startedDock();
    if (!bar) return state.SkipWithError("no dock on Xvfb");
    QTemporaryDir folder;
    platform::PreferencesDomain* dockDomain = SettingsStore::domain();
    platform::PropertyListPreferencesDomain domain(QStringLiteral("com.vovudidazov.quayline.bench"),
                                                   folder.filePath(QStringLiteral("preferences.plist")),
                                                   bar->platform().scheduler());
    SettingsStore::install(&domain);
    int safety = 0;
    const SettingsBackupHooks hooks{.writeBackup = [&](const QByteArray& data) {
        QFile file(folder.filePath(QStringLiteral("safety-%1").arg(safety++)));
        if (file.open(QIODevice::WriteOnly)) file.write(data);
    }};
    for (auto _ : state) {
        const double before = settledMiB();
        resetPeak();
        try {
            unsigned trims = FreedMemoryRelease::trimCount();
            SettingsBackupManager::importBackup(backupOf(int(state.range(0))), hooks, QDateTime::currentDateTimeUtc());
            settledAfterTrim(trims);
            trims = FreedMemoryRelease::trimCount();
            SettingsBackupManager::importBackup(backupOf(1), hooks, QDateTime::currentDateTimeUtc());
            const double after = settledAfterTrim(trims);
            burstCounters(state, before, peakMiB(), after);
        } catch (...) {
            state.SkipWithError("an import failed");
        }
    }
    SettingsStore::install(dockDomain);
}
BENCHMARK(backupImportOf100000Keys)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// Ten SwitchProfile calls naming a profile of 10 MB, each answered (not found, the name quoted), through the real
// caller check and endpoint on a private bus; the caller is a connection of this process.
void scriptCallsOf10MB(benchmark::State& state) {
    XtermDock* bar = startedDock();
    if (!bar) return state.SkipWithError("no dock on Xvfb");
    quayline::test::PrivateSessionBus bus;
    if (!bus.isRunning()) return state.SkipWithError("no private session bus");
    {
        platform::x11::X11AppLifecycle lifecycle(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("memory-bench-dock")), QStringLiteral("bench"));
        ScriptingInterface scripting(bar->platform(), std::make_unique<platform::x11::X11ScriptingEndpoint>(lifecycle));
        QDBusConnection caller = QDBusConnection::connectToBus(bus.address(), QStringLiteral("memory-bench-caller"));
        if (!scripting.publish() || !caller.isConnected()) return state.SkipWithError("scripting was not offered");
        const QString dock = lifecycle.bus().baseService();
        for (auto _ : state) {
            const double before = settledMiB();
            resetPeak();
            const unsigned trims = FreedMemoryRelease::trimCount();
            for (int i = 0; i < 10; ++i) {
                QDBusMessage call = QDBusMessage::createMethodCall(
                    dock, QStringLiteral("/com/vovudidazov/quayline/Scripting"),
                    QStringLiteral("com.vovudidazov.quayline.Scripting1"), QStringLiteral("SwitchProfile"));
                QDBusArgument map;
                map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
                map.beginMapEntry();
                map << QStringLiteral("direct") << QDBusVariant(QString(int(state.range(0)), QLatin1Char('a' + i)));
                map.endMapEntry();
                map.endMap();
                call << QVariant::fromValue(map);
                QDBusPendingCall pending = caller.asyncCall(call, 60000);
                call = QDBusMessage();
                if (!waitUntil([&] { return pending.isFinished(); }, 60s))
                    return state.SkipWithError("a call was not answered");
                if (pending.reply().errorName() != QLatin1String("com.vovudidazov.quayline.Scripting1.Error.NotFound"))
                    return state.SkipWithError(pending.reply().errorMessage().left(200).toStdString().c_str());
            }
            const double after = settledAfterTrim(trims);
            burstCounters(state, before, peakMiB(), after);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("memory-bench-caller"));
    QDBusConnection::disconnectFromBus(QStringLiteral("memory-bench-dock"));
}
BENCHMARK(scriptCallsOf10MB)->Arg(10 * 1024 * 1024)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return quayline::bench::runOnPrivateXvfb(argc, argv, {}, xvfb, [] { dock.reset(); });
}
