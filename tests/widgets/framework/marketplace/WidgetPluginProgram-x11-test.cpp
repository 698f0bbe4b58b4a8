// The built program on a private X display with the SDK's example installed in its data home: it loads the
// widget at launch, before its docks, and again when it is started anew, and the stack that holds the widget is
// still there after both runs. A try-out that a crashed run left behind is gone after the next launch, and so are the
// partial download and the half-unpacked work folder of an installation that a kill stopped. Hostile
// bundles beside the example: one that crashes in its name, its first paint or later from a timer of its own stops
// one start and is set aside by the next, which says so once; one that hangs or allocates without end while it
// starts is ended by the program, which starts anew without it; an impostor of the example's id runs none of its
// code; and the alert of a removed bundle waits for the dock.

#include "MarketplaceBundles.h"

#include "model/DockProfile.h"
#include "model/ProfileKeys.h"
#include "model/WidgetStackKeys.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/EndProcess.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <type_traits>

namespace quayline {
namespace {

using test::exampleId;
using test::waitUntil;

const QString stackId = QStringLiteral("hello-stack");

class WidgetPluginProgramX11Test : public test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        ASSERT_FALSE(test::copyBundle(test::builtBundle(QStringLiteral("HelloWidget")), widgetsFolder()).isEmpty());
        writePreferences();
    }
    void TearDown() override {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    QString widgetsFolder() const {
        return m_folder.fileLocations().productSupportDirectory() + QStringLiteral("/Widgets");
    }
    QString preferencesFile() const {
        return m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"));
    }
    QString log() const { return QString::fromUtf8(m_folder.debugLog()); }
    // What a failed wait prints: the program's debug log and the tail of its error output (a crash's report, the
    // watchdog's notice), so that it says where the program stood.
    std::string report() {
        const QByteArray errors = m_program.readAllStandardError();
        return "debug log:\n" + log().toStdString() + "\nerror output:\n" + errors.right(16384).toStdString();
    }
    // A dock whose pinned items are a stack holding the example and the extra stacks, written as the program
    // stores it.
    void writePreferences(const std::vector<WidgetStackConfig>& extraStacks = {}) {
        platform::PropertyListPreferencesDomain domain(QStringLiteral("com.vovudidazov.quayline"), preferencesFile(),
                                                       m_desktop.platform().scheduler());
        SettingsStore::install(&domain);
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        WidgetStackConfig stack;
        stack.id = stackId;
        stack.widgetInstances = {WidgetInstance::make(exampleId)};
        std::vector<WidgetStackConfig> library = {stack};
        library.insert(library.end(), extraStacks.begin(), extraStacks.end());
        SettingsStore::write(SettingsKeys::widgetStackLibrary(), library);
        DockProfile profile = DockProfile::builtInDefault();
        for (const WidgetStackConfig& pinned : library)
            profile.configuration.pinnedItems.push_back(DockItem::widgetStackReference(pinned.id));
        SettingsStore::write(SettingsKeys::dockProfiles(), {profile});
        EXPECT_TRUE(domain.flush());
        SettingsStore::install(nullptr);
    }
    // The stacks the program left in its preferences file.
    std::vector<WidgetStackConfig> storedStacks() {
        return readStored([] { return SettingsStore::read(SettingsKeys::widgetStackLibrary()); });
    }
    // The ids of the stacks the program left pinned in its profiles.
    QStringList pinnedStackIds() {
        return readStored([] {
            QStringList ids;
            for (const DockProfile& profile : SettingsStore::read(SettingsKeys::dockProfiles()))
                for (const DockItem& item : profile.configuration.pinnedItems)
                    if (item.kind == DockItem::Kind::widgetStackReference) ids << item.itemId;
            return ids;
        });
    }
    template <class Read> std::invoke_result_t<Read> readStored(Read read) {
        platform::PropertyListPreferencesDomain domain(QStringLiteral("com.vovudidazov.quayline"), preferencesFile(),
                                                       m_desktop.platform().scheduler());
        SettingsStore::install(&domain);
        auto value = read();
        SettingsStore::install(nullptr);
        return value;
    }

    void start() {
        QFile::remove(m_folder.debugLogPath());
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
        EXPECT_TRUE(m_program.waitForStarted(int(test::helperStartTimeout.count())));
    }
    // Runs the program until it has initialized, then quits it; the debug log of the run. `limit`: how long it may
    // take to come up.
    QString runOnce(std::chrono::milliseconds limit = test::helperStartTimeout) {
        start();
        EXPECT_TRUE(waitUntil([&] { return log().contains(QLatin1String("[Init] step 12")); }, limit)) << report();
        test::signalProcess(m_program, SIGTERM);
        EXPECT_TRUE(waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, test::helperStartTimeout));
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
        return log();
    }

    QString install(const QString& builtName) {
        const QString copy = test::copyBundle(test::builtBundle(builtName), widgetsFolder());
        EXPECT_FALSE(copy.isEmpty()) << builtName.toStdString();
        return copy;
    }
    static WidgetStackConfig stackOf(const QString& typeId) {
        WidgetStackConfig stack;
        stack.id = typeId + QStringLiteral("-stack");
        stack.widgetInstances = {WidgetInstance::make(typeId)};
        return stack;
    }
    // The program's visible windows titled `title` (none: any title).
    QStringList windowsOfProgram(const QString& title = {}) const {
        QStringList arguments{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(m_program.processId())};
        if (!title.isEmpty()) arguments << QStringLiteral("--name") << QLatin1Char('^') + title + QLatin1Char('$');
        const auto windows = session().run(QStringLiteral("xdotool"), arguments);
        return windows ? QString::fromUtf8(*windows).split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }
    bool hasDockWindow() const {
        for (const QString& window : windowsOfProgram()) {
            const auto type =
                session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE")});
            if (type && type->contains("_NET_WM_WINDOW_TYPE_DOCK")) return true;
        }
        return false;
    }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    platform::sim::SimDesktop m_desktop;
    QProcess m_program;
};

bool holdsExample(const std::vector<WidgetStackConfig>& stacks) {
    for (const WidgetStackConfig& stack : stacks)
        if (stack.id == stackId)
            for (const WidgetInstance& instance : stack.widgetInstances)
                if (instance.typeId == exampleId) return true;
    return false;
}

TEST_F(WidgetPluginProgramX11Test, loads_the_installed_example_before_its_docks_at_every_start_and_keeps_its_stack) {
    const QString loaded = QStringLiteral("[Marketplace] Loaded OK - id=com.example.hellowidget name=Hello Widget");
    for (int run = 1; run <= 2; ++run) {
        const QString runLog = runOnce();
        const qsizetype at = runLog.indexOf(loaded);
        EXPECT_GE(at, 0) << "run " << run << ":\n" << runLog.toStdString();
        EXPECT_LT(at, runLog.indexOf(QLatin1String("[Launch] step 8"))) << "loaded in launch step 7";
        EXPECT_LT(runLog.indexOf(QLatin1String("[Launch] step 7")), at);
        EXPECT_FALSE(runLog.contains(QLatin1String("Refused bundle")));
        EXPECT_TRUE(holdsExample(storedStacks())) << "run " << run << " dropped the example from its stack";
    }
    EXPECT_FALSE(
        QFile::exists(m_folder.fileLocations().productSupportDirectory() + QStringLiteral("/WidgetLoading.marker")));
}

TEST_F(WidgetPluginProgramX11Test, a_try_out_left_by_a_crashed_run_is_removed_at_the_next_launch) {
    WidgetStackConfig stale;
    stale.id = QStringLiteral("trial-com.example.hellowidget-0F1E2D3C");
    stale.widgetInstances = {WidgetInstance::make(exampleId)};
    writePreferences({stale});
    const QString trials = m_folder.fileLocations().roots().runtimeDir + QStringLiteral("/VovudidaZovWidgetTrials");
    ASSERT_TRUE(QDir().mkpath(trials + QStringLiteral("/0F1E2D3C/Hello.bundle")));

    const QString runLog = runOnce();
    const qsizetype at = runLog.indexOf(QStringLiteral("[Marketplace] Removed stale trial stacks - ") + stale.id);
    EXPECT_GE(at, 0) << runLog.toStdString();
    EXPECT_LT(runLog.indexOf(QLatin1String("[Marketplace] Loaded OK")), at) << "after the installed widgets load";
    EXPECT_LT(at, runLog.indexOf(QLatin1String("[Launch] step 8")));
    EXPECT_TRUE(holdsExample(storedStacks()));
    for (const WidgetStackConfig& stack : storedStacks())
        EXPECT_NE(stack.id, stale.id);
    EXPECT_TRUE(pinnedStackIds().contains(stackId));
    EXPECT_FALSE(pinnedStackIds().contains(stale.id)) << pinnedStackIds().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(trials));
}

TEST_F(WidgetPluginProgramX11Test, a_download_stopped_by_a_kill_is_removed_at_the_next_launch) {
    const QString partial = widgetsFolder() + QStringLiteral("/.download-6f1c2a9e-3d4b-4c5a-9e8f-0a1b2c3d4e5f.zip");
    QFile archive(partial);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write(QByteArray(91, 'P'));
    archive.close();
    const QString work = widgetsFolder() + QStringLiteral("/.install-0a1b2c3d-3d4b-4c5a-9e8f-6f1c2a9e4e5f");
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/Hello.bundle/Contents")));
    const QString temporaryPartial =
        m_folder.fileLocations().temporaryDirectory().value() + QStringLiteral("/.download-1b2c3d4e-5f6a-4b7c-8d9e-0f1a2b3c4d5e.zip");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(temporaryPartial).absolutePath()));
    QFile trialArchive(temporaryPartial);
    ASSERT_TRUE(trialArchive.open(QIODevice::WriteOnly));
    trialArchive.close();

    const QString runLog = runOnce();
    EXPECT_FALSE(QFileInfo::exists(partial)) << runLog.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(QFileInfo::exists(temporaryPartial));
    EXPECT_TRUE(holdsExample(storedStacks())) << "the installed widget stays";
    EXPECT_TRUE(runLog.contains(QLatin1String("[Marketplace] Loaded OK - id=com.example.hellowidget")));
}

struct HostileBundle {
    const char* builtName;
    const char* id;
    const char* reason; // as the set-aside line says it
};

void PrintTo(const HostileBundle& bundle, std::ostream* out) {
    *out << bundle.builtName;
}

std::string nameOf(const ::testing::TestParamInfo<HostileBundle>& info) {
    return info.param.builtName;
}

class HostileBundleProgramX11Test : public WidgetPluginProgramX11Test,
                                    public ::testing::WithParamInterface<HostileBundle> {
protected:
    void SetUp() override {
        WidgetPluginProgramX11Test::SetUp();
        if (HasFatalFailure()) return;
        m_hostile = install(QLatin1String(GetParam().builtName));
        // Its tile is on the dock beside the example's, so its first paint comes with the dock's first frame.
        writePreferences({stackOf(QLatin1String(GetParam().id))});
    }
    QString setAsideLine() const {
        return QStringLiteral("[Marketplace] Set aside a bundle that took the program down - file=") + m_hostile +
               QStringLiteral(".quarantined reason=") + QLatin1String(GetParam().reason);
    }
    // The next start's pass set the bundle aside, the example loaded, and the alert about it came after the dock.
    void expectSetAsideOnce(const QString& runLog) {
        EXPECT_TRUE(runLog.contains(setAsideLine())) << runLog.toStdString();
        EXPECT_TRUE(runLog.contains(QLatin1String("[Marketplace] Loaded OK - id=com.example.hellowidget")));
        EXPECT_FALSE(QFileInfo::exists(m_hostile));
        EXPECT_TRUE(QFileInfo(m_hostile + QStringLiteral(".quarantined")).isDir());
        EXPECT_TRUE(holdsExample(storedStacks()));

        const QString again = runOnce();
        EXPECT_FALSE(again.contains(QLatin1String("Set aside"))) << "told once:\n" << again.toStdString();
        EXPECT_TRUE(again.contains(QLatin1String("[Marketplace] Loaded OK - id=com.example.hellowidget")));
    }

    QString m_hostile;
};

using CrashingBundleProgramX11Test = HostileBundleProgramX11Test;

TEST_P(CrashingBundleProgramX11Test, stops_one_start_and_the_next_sets_it_aside_and_says_so_once) {
    start();
    // It comes up, and then the crash's report ends it: under the sanitizers a symbolized report takes seconds more.
    ASSERT_TRUE(waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, 2 * test::helperStartTimeout))
        << "the crash ends the first start\n" << report();
    EXPECT_TRUE(m_program.exitStatus() == QProcess::CrashExit || m_program.exitCode() != 0);
    EXPECT_TRUE(QFileInfo(m_hostile).isDir()) << "only the next start sets it aside";

    start();
    EXPECT_TRUE(waitUntil([&] { return hasDockWindow() && !windowsOfProgram(QStringLiteral("Widget Set Aside")).isEmpty(); },
                          test::helperStartTimeout))
        << "the next start shows its dock and says which widget it set aside\n" << report();
    test::signalProcess(m_program, SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, test::helperStartTimeout));
    expectSetAsideOnce(log());
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashingBundleProgramX11Test,
    ::testing::Values(HostileBundle{"CrashInNameProbe", "com.vovudidazov.test.crashinname", "crash"},
                      HostileBundle{"CrashInPaintProbe", "com.vovudidazov.test.crashinpaint", "crash"},
                      HostileBundle{"CrashLaterProbe", "com.vovudidazov.test.crashlater", "crash"}),
    nameOf);

using OverrunningBundleProgramX11Test = HostileBundleProgramX11Test;

// The watchdog ends the start that overran and starts the program anew in the same process, which sets the bundle
// aside and comes up, without anyone's help.
TEST_P(OverrunningBundleProgramX11Test, is_ended_and_the_program_starts_anew_without_it) {
    const qint64 pid = [&] {
        start();
        return m_program.processId();
    }();
    EXPECT_TRUE(waitUntil([&] { return log().contains(QLatin1String("[Init] step 12")); }, 2 * test::helperStartTimeout))
        << log().toStdString();
    EXPECT_EQ(m_program.processId(), pid);
    EXPECT_TRUE(hasDockWindow());
    test::signalProcess(m_program, SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, test::helperStartTimeout));
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    expectSetAsideOnce(log());
}

INSTANTIATE_TEST_SUITE_P(
    Overruns, OverrunningBundleProgramX11Test,
    ::testing::Values(HostileBundle{"HangInConstructorProbe", "com.vovudidazov.test.hangconstructor", "deadline"},
                      HostileBundle{"HangInInitializerProbe", "com.vovudidazov.test.hanginitializer", "deadline"},
                      HostileBundle{"AllocatingProbe", "com.vovudidazov.test.allocating", "memory"}),
    nameOf);

// A second folder claiming the example's id is refused before any of its code runs, whatever its name.
TEST_F(WidgetPluginProgramX11Test, an_impostor_of_a_loaded_id_runs_no_code_and_the_example_keeps_its_tile) {
    const QString impostor = install(QStringLiteral("Impostor"));
    QTemporaryDir witnesses;
    ASSERT_TRUE(witnesses.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLINE_PROBE_WITNESS"), witnesses.path());
    m_program.setProcessEnvironment(environment);

    const QString runLog = runOnce();
    EXPECT_TRUE(runLog.contains(QLatin1String("[Marketplace] Loaded OK - id=com.example.hellowidget name=Hello Widget")))
        << runLog.toStdString();
    EXPECT_TRUE(runLog.contains(
        QLatin1String("[Marketplace] Refused bundle - Impostor.bundle reason=duplicate id id=com.example.hellowidget")));
    EXPECT_EQ(QDir(witnesses.path()).entryList(QDir::Files), QStringList()) << "the impostor's code ran";
    EXPECT_TRUE(QFileInfo(impostor).isDir());
    EXPECT_TRUE(holdsExample(storedStacks()));
}

// A bundle built for an older SDK is deleted and named in an alert; the dock shows while the alert waits.
TEST_F(WidgetPluginProgramX11Test, the_alert_of_a_removed_bundle_comes_after_the_dock) {
    const QString older = install(QStringLiteral("OlderSdkProbe"));
    start();
    EXPECT_TRUE(waitUntil(
        [&] { return hasDockWindow() && !windowsOfProgram(QStringLiteral("Incompatible Widgets Removed")).isEmpty(); },
        test::helperStartTimeout))
        << "the dock and the alert both show";
    EXPECT_FALSE(QFileInfo::exists(older));
}

} // namespace
} // namespace quayline
