// The dock windows on a real X server: what the window manager and other clients see of them.

#include "ScreenCoordinatorParts.h"
#include "core/DirectoryMonitor.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockView.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/ScreenCoordinator.h"
#include "dock/windows/WindowMouseTracker.h"
#include "model/DockProfileManager.h"
#include "model/WidgetStackConfig.h"
#include "model/WidgetStackKeys.h"
#include "paneforge/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"
#include "support/MainThreadWakeUps.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/PrivateSoundServer.h"
#include "support/ProgramDock.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"
#include "support/X11Test.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

int number(const QString& text, const QString& pattern) {
    const auto match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// _NET_ACTIVE_WINDOW in decimal; empty when there is none.
QString activeWindowOn(const test::XvfbSession& session) {
    const auto out =
        session.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const auto match =
        QRegularExpression(QStringLiteral("0x([0-9a-f]+)")).match(out ? QString::fromUtf8(*out) : QString());
    return match.hasMatch() ? QString::number(match.captured(1).toUInt(nullptr, 16)) : QString();
}

class PressCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++count;
        return false;
    }
};

// The arguments of unshare that give a program a mount table of its own: as root a mount namespace, otherwise one
// inside a user namespace that maps the user to itself. Nothing where neither is allowed: the program then shares
// the machine's mount table.
const std::optional<QStringList>& ownMountTable() {
    static const std::optional<QStringList> arguments = []() -> std::optional<QStringList> {
        const QStringList mount{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};
        for (const QStringList& tried :
             {mount, QStringList{QStringLiteral("--user"), QStringLiteral("--map-current-user")} + mount}) {
            QProcess probe;
            probe.start(QStringLiteral("unshare"), tried + QStringList{QStringLiteral("true")});
            if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return tried;
        }
        std::fprintf(stderr, "unshare cannot give the program a mount table of its own: it shares this one\n");
        return std::nullopt;
    }();
    return arguments;
}

// The quayline program on the session's display, with its own preferences and session bus.
class QuaylineRun {
public:
    // Starts it and waits for its dock window; the window id, or empty. The preferences get the entries of
    // `preferences` too (a Python dictionary's items), the program the environment variables of `environment`.
    QString start(const test::XvfbSession& session, const QString& preferences = {},
                  const QProcessEnvironment& environment = {}) {
        if (!m_folder.isValid() || !m_bus.isRunning() || !test::writeProgramPreferences(m_folder, preferences))
            return {};
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            variables.insert(name, environment.value(name));
        process.setProcessEnvironment(variables);
        process.setStandardOutputFile(QProcess::nullDevice());
        // In a mount table of its own (unshare execs it, so the pid stays): volumes that other programs of the
        // machine mount meanwhile would wake it, and its wake-ups are counted as its own.
        if (const std::optional<QStringList>& own = ownMountTable())
            process.start(QStringLiteral("unshare"), *own + QStringList{QStringLiteral(QUAYLINE_EXECUTABLE)});
        else
            process.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
        if (!process.waitForStarted()) return {};
        return test::waitForDockWindow(session, process.processId());
    }
    // Its visible window of the dock type now; empty when there is none.
    QString dockWindow(const test::XvfbSession& session) const {
        const auto windows =
            session.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--pid"), QString::number(process.processId())});
        if (!windows) return {};
        for (const QString& line : QString::fromUtf8(*windows).split(u'\n', Qt::SkipEmptyParts)) {
            const auto type = session.run(QStringLiteral("xprop"),
                                          {QStringLiteral("-id"), line, QStringLiteral("_NET_WM_WINDOW_TYPE")});
            if (type && type->contains("_NET_WM_WINDOW_TYPE_DOCK")) return line;
        }
        return {};
    }
    // Rewrites the preferences file from outside while the program runs, as another process would: the entries of
    // `preferences` (a Python dictionary's items) over what the file holds, renamed into place.
    bool changePreferences(const QString& preferences) const {
        const QString file =
            m_folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov/com.vovudidazov.quayline.plist");
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import os, plistlib, sys\nwith open(sys.argv[1], 'rb') as f:\n"
                                     "    entries = plistlib.load(f)\nentries.update({%1})\n"
                                     "with open(sys.argv[1] + '.new', 'wb') as f:\n"
                                     "    plistlib.dump(entries, f, fmt=plistlib.FMT_BINARY)\n"
                                     "os.replace(sys.argv[1] + '.new', sys.argv[1])\n")
                          .arg(preferences),
                      file});
        return python.waitForFinished(10000) && python.exitCode() == 0;
    }
    // Voluntary context switches of all its threads so far: each one is a wake-up after sleeping.
    long long wakeUps() const {
        long long sum = 0;
        for (const long long count : wakeUpsByThread())
            sum += count;
        return sum;
    }
    // The same per thread, keyed by the thread's name and id.
    QMap<QString, long long> wakeUpsByThread() const {
        QMap<QString, long long> threads;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(process.processId());
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks + u'/' + task + QStringLiteral("/status"));
            if (!status.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromLatin1(status.readAll());
            const QString name = QRegularExpression(QStringLiteral("(?m)^Name:\\s*(.*)$")).match(text).captured(1);
            threads[name + u' ' + task] = number(text, QStringLiteral("(?m)^voluntary_ctxt_switches:\\s*(\\d+)"));
        }
        return threads;
    }
    // Waits (45 s at most) for two seconds running, 9 s after `shown` at the earliest, in which it woke up no more
    // than an idle program does.
    void waitUntilSettled(std::chrono::steady_clock::time_point shown) const {
        auto sampleStart = shown;
        long long wakeUpsAtSampleStart = wakeUps();
        int quietSeconds = 0;
        waitUntil(
            [&] {
                if (std::chrono::steady_clock::now() - sampleStart < 1s) return false;
                const long long now = wakeUps();
                quietSeconds = now - wakeUpsAtSampleStart < 3 ? quietSeconds + 1 : 0;
                sampleStart = std::chrono::steady_clock::now();
                wakeUpsAtSampleStart = now;
                return quietSeconds >= 2 && sampleStart - shown >= 9s;
            },
            45s);
    }
    // Whether a library whose file name holds `name` is mapped into it.
    bool maps(const char* name) const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
    }
    // The names of its threads, those of a start-up pool once each.
    QSet<QString> threadNames() const {
        QSet<QString> names;
        for (const QString& key : wakeUpsByThread().keys())
            names.insert(key.section(u' ', 0, -2));
        return names;
    }
    // The threads that woke up since `before` (of wakeUpsByThread), with their counts.
    std::string wokenSince(const QMap<QString, long long>& before) const {
        std::string woke;
        const QMap<QString, long long> after = wakeUpsByThread();
        for (auto it = after.begin(); it != after.end(); ++it)
            if (const long long delta = it.value() - before.value(it.key()); delta > 0)
                woke += " " + it.key().toStdString() + "=" + std::to_string(delta);
        return woke;
    }
    bool stop() {
        process.terminate();
        return process.waitForFinished(10000) && process.exitCode() == 0;
    }
    QProcess process;
    const platform::FileLocations& fileLocations() const { return m_folder.fileLocations(); }

private:
    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
};

class DockWindowsX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_parts = std::make_unique<test::ScreenCoordinatorParts>(*m_platform);
    }
    void TearDown() override {
        m_coordinator.reset();
        PanelCoordinator::setShared(nullptr);
        m_panels.reset();
        m_parts.reset();
        X11PlatformTest::TearDown();
    }

    // Builds the docks and waits until the window manager shows the one of the screen.
    FloatingNSWindow* startDocks() {
        m_coordinator = m_parts->makeCoordinator();
        if (!waitUntil([&] {
                return m_coordinator->windowCount() == 1 &&
                       tool(QStringLiteral("xwininfo"), dockWindow()).contains(QLatin1String("IsViewable"));
            }))
            return nullptr;
        return m_coordinator->windows().begin()->second.get();
    }
    // The hit area of the laid-out dock (window coordinates), once the container has reported it.
    static QRect laidOutHitRect(FloatingNSWindow& window) {
        auto* tracker = qobject_cast<WindowMouseTracker*>(window.contentView());
        if (!tracker || !waitUntil([&] { return !tracker->hitRect().isEmpty(); })) return {};
        return tracker->hitRect().toAlignedRect();
    }
    quint32 dockWindow() const {
        return m_coordinator->windowCount() ? quint32(m_coordinator->windows().begin()->second->winId()) : 0;
    }
    QString tool(const QString& program, quint32 window, const QStringList& more = {}) const {
        const auto out = session().run(program, QStringList{QStringLiteral("-id"), QString::number(window)} + more);
        return out ? QString::fromUtf8(*out) : QString();
    }
    QString activeWindow() const { return activeWindowOn(session()); }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // A pointer resting on a dock keeps its magnification following and the cursor check polling, by design; an
    // idle measurement needs it elsewhere, and the docks to have seen it go (however late a loaded machine tells).
    bool parkPointerAwayFromDocks(FloatingNSWindow& window) const {
        if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("100")})) return false;
        return waitUntil([&] {
            for (const DockView* bar : window.findChildren<DockView*>())
                if (const MagnificationCoordinator* magnification = bar->magnificationCoordinator();
                    magnification &&
                    (magnification->state().contentPosition() || magnification->isDisplayLinkRunning()))
                    return false;
            return true;
        });
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<test::ScreenCoordinatorParts> m_parts;
    std::unique_ptr<PanelCoordinator> m_panels; // the shared panel host of a test that opens panels
    std::unique_ptr<ScreenCoordinator> m_coordinator;
};

// 1280 × 800 without a compositing manager: the default bottom dock is 204 pixels tall along the screen.
TEST_F(DockWindowsX11Test, the_dock_window_is_a_sticky_dock_above_others_with_the_computed_frame_and_a_shape) {
    FloatingNSWindow* window = startDocks();
    ASSERT_NE(window, nullptr);
    const quint32 id = dockWindow();
    const QString properties = tool(QStringLiteral("xprop"), id);
    EXPECT_TRUE(properties.contains(
        QRegularExpression(QStringLiteral("_NET_WM_WINDOW_TYPE\\(ATOM\\) = _NET_WM_WINDOW_TYPE_DOCK"))))
        << properties.toStdString();
    EXPECT_TRUE(properties.contains(QLatin1String("_NET_WM_DESKTOP(CARDINAL) = 4294967295")))
        << properties.toStdString();
    for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(properties.contains(QLatin1String(state))) << state;
    const QString info = tool(QStringLiteral("xwininfo"), id);
    EXPECT_EQ(number(info, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")), 0);
    EXPECT_EQ(number(info, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")), 800 - 204);
    EXPECT_EQ(number(info, QStringLiteral("Width:\\s+(\\d+)")), 1280);
    EXPECT_EQ(number(info, QStringLiteral("Height:\\s+(\\d+)")), 204);

    // Without a compositor only the dock's own part is drawn, opaque: the shape is the bar, not the band of
    // the hit area along the screen.
    EXPECT_FALSE(window->isTranslucent());
    const QRect hit = laidOutHitRect(*window);
    ASSERT_FALSE(hit.isEmpty());
    EXPECT_LT(hit.height(), 204);
    DockContainerView* container = m_coordinator->containerView(m_coordinator->windows().begin()->first);
    ASSERT_NE(container, nullptr);
    const QRect bar = container->restingBarRect().translated(container->mapTo(window, QPoint(0, 0))).toAlignedRect();
    EXPECT_LT(bar.width(), hit.width());
    const QString extents = QStringLiteral("Window shape extents:\\s+%1x%2\\+%3\\+%4")
                                .arg(bar.width())
                                .arg(bar.height())
                                .arg(bar.x())
                                .arg(bar.y());
    EXPECT_TRUE(waitUntil([&] {
        return tool(QStringLiteral("xwininfo"), id, {QStringLiteral("-shape")}).contains(QRegularExpression(extents));
    })) << bar.x()
        << "," << bar.y() << " " << bar.width() << "x" << bar.height() << "\n"
        << tool(QStringLiteral("xwininfo"), id, {QStringLiteral("-shape")}).toStdString();
}

TEST_F(DockWindowsX11Test, a_click_outside_the_hit_rectangle_reaches_the_window_beneath) {
    const auto beneath = session().startClientWindow(QStringLiteral("xterm"),
                                                     {QStringLiteral("-geometry"), QStringLiteral("200x40+0+300")});
    const auto other = session().startClientWindow(QStringLiteral("xterm"),
                                                   {QStringLiteral("-geometry"), QStringLiteral("40x5+900+50")});
    ASSERT_TRUE(beneath.window && other.window);
    FloatingNSWindow* window = startDocks();
    ASSERT_NE(window, nullptr);
    // The dock's hit area lies along the screen's lower edge; above it the window is transparent.
    const QRect hit = laidOutHitRect(*window);
    ASSERT_GT(hit.top(), 20);
    const QPoint origin(0, 800 - 204);
    const QPoint inside = origin + hit.center();
    // Above the hit area's leading end, clear of the name a hovered tile in the middle shows above itself.
    const QPoint outside = origin + QPoint(hit.left() + 10, hit.top() - 10);
    PressCounter presses;
    window->windowHandle()->installEventFilter(&presses);

    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(other.window)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == QString::number(other.window); }));
    // Inside the hit area, over the xterm: the dock takes the click, focus stays where it was.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return presses.count == 1; })) << "click at " << inside.x() << "," << inside.y();
    EXPECT_EQ(activeWindow(), QString::number(other.window));
    ASSERT_TRUE(parkPointerAwayFromDocks(*window));
    // Outside it, over the xterm under the dock window's transparent part: the xterm gets the click and the focus.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(outside.x()), QString::number(outside.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == QString::number(beneath.window); }))
        << "active " << activeWindow().toStdString();
}

// openbox stacks a focused full-screen window above dock windows; a dock that must cover it stays on top.
TEST_F(DockWindowsX11Test, a_dock_covering_a_full_screen_window_stays_above_it_and_takes_its_clicks) {
    // A dock window of its own: the coordinator's dock would step aside for the full-screen window.
    FloatingNSWindow window(*m_platform, QRectF(0, 0, 1280, 100));
    auto* tracker = new WindowMouseTracker();
    window.setContentView(tracker);
    tracker->setBaseHitRect(QRectF(300, 20, 600, 80));
    window.orderFrontRegardless();
    const auto id = quint32(window.winId());
    ASSERT_TRUE(waitUntil([&] { return tool(QStringLiteral("xwininfo"), id).contains(QLatin1String("IsViewable")); }));
    const auto full = session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-fullscreen")});
    ASSERT_TRUE(full.window);
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == QString::number(full.window); }));

    window.setCoversFullScreen(true);
    EXPECT_TRUE(waitUntil([&] {
        const QString info = tool(QStringLiteral("xwininfo"), id);
        return info.contains(QLatin1String("Override Redirect State: yes")) &&
               info.contains(QLatin1String("IsViewable"));
    })) << tool(QStringLiteral("xwininfo"), id).toStdString();
    PressCounter presses;
    window.windowHandle()->installEventFilter(&presses);
    // Restacked by the window manager: the dock comes back on top.
    ASSERT_TRUE(xdotool({QStringLiteral("windowraise"), QString::number(full.window)}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("760"),
                         QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return presses.count == 1; }));

    // Done covering, it stays the window manager's to leave alone: a frame would take the clicks beside the bar.
    window.setCoversFullScreen(false);
    EXPECT_TRUE(waitUntil([&] {
        const QString info = tool(QStringLiteral("xwininfo"), id);
        return info.contains(QLatin1String("Override Redirect State: yes")) &&
               info.contains(QLatin1String("IsViewable"));
    }));
    EXPECT_TRUE(waitUntil(
        [&] { return tool(QStringLiteral("xprop"), id).contains(QLatin1String("_NET_WM_WINDOW_TYPE_DOCK")); }));
    // The session outlives the test: no full-screen window is left for the others.
    full.process->kill();
    full.process->waitForFinished();
}

// The default profile's bar (the Now Playing and weather tiles, then the file viewer), as it is and with its Now
// Playing tile two slots long, where "Not Playing" is longer than its line.
struct IdleDockCase {
    const char* name;
    WidgetStackConfig::SlotSize nowPlayingSize;
};

void PrintTo(const IdleDockCase& c, std::ostream* os) {
    *os << c.name;
}

class DockIdleX11Test : public DockWindowsX11Test, public testing::WithParamInterface<IdleDockCase> {
protected:
    // The default stacks with the Now Playing stack's size chosen: for the store, and as stored for the program.
    std::vector<WidgetStackConfig> library() const {
        std::vector<WidgetStackConfig> stacks = WidgetStackConfig::defaultStacks();
        for (WidgetStackConfig& stack : stacks)
            if (stack.id == QLatin1String("default-now-playing")) stack.slotSize = GetParam().nowPlayingSize;
        return stacks;
    }
    QString storedLibrary() const {
        QStringList stacks;
        for (const WidgetStackConfig& stack : library())
            stacks << QStringLiteral("'{\"id\": \"%1\", \"slotSize\": \"%2\", \"widgetIds\": [\"%3\"]}'")
                          .arg(stack.id, WidgetStackConfig::slotSizeRawValue(stack.slotSize),
                               stack.widgetIds().join(QStringLiteral("\", \"")));
        return QStringLiteral("'widgetStackLibrary': [%1]").arg(stacks.join(u','));
    }
};

// Counts the paints and update requests of every window while it is installed.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++count;
        return false;
    }
};

// Measured twice over the same 10 s: the docks in this process (no timer event, no posted call, no paint) and the
// real program (its threads' wake-ups; a 10 Hz timer alone would make 100).
TEST_P(DockIdleX11Test, an_idle_dock_wakes_up_for_nothing_over_ten_seconds) {
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), library());
    DockProfileManager profiles(*m_platform);
    DockProfileManager::setShared(&profiles);
    FloatingNSWindow* window = startDocks();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        int faces = 0;
        for (const DockView* bar : window->findChildren<DockView*>())
            for (const DockView::CellSnapshot& cell : bar->cellSnapshots())
                faces += cell.kind == QLatin1String("widgetStack");
        return faces >= 2;
    })) << "the Now Playing and weather tiles";
    ASSERT_TRUE(parkPointerAwayFromDocks(*window));
    QuaylineRun program;
    ASSERT_FALSE(program.start(session(), storedLibrary()).isEmpty());
    const auto shown = std::chrono::steady_clock::now();
    // Whatever start-up work there is runs now; on a loaded machine it can take longer and come in bursts, so the
    // measurement waits for two seconds running in which the program woke up no more than an idle one does. The
    // window tracker's two start-up rescans (2 s and 8 s after tracking started, before the dock window maps) come
    // first too: a rescan's round trips wake the X event reader once per reply that arrives on its own, dozens of
    // times under load.
    program.waitUntilSettled(shown);
    const QMap<QString, long long> threadsBefore = program.wakeUpsByThread();
    const long long programBefore = program.wakeUps();
    PaintCounter paints;
    QCoreApplication::instance()->installEventFilter(&paints);
    const test::MainThreadWakeUps docks = test::mainThreadWakeUpsOver(10s);
    QCoreApplication::instance()->removeEventFilter(&paints);
    const long long programWakeUps = program.wakeUps() - programBefore;
    EXPECT_EQ(docks.count, 0) << docks.receivers.join(u',').toStdString();
    EXPECT_EQ(paints.count, 0);
    EXPECT_GT(programBefore, 0) << "its start-up slept at least once";
    EXPECT_LT(programWakeUps, 30) << "before: " << programBefore << "; by thread:" << program.wokenSince(threadsBefore);
    // Nothing on these bars plays, records or shows a calendar: the sound and calendar servers' libraries are not
    // loaded, and no sound server loop waits for a server.
    for (const char* library : {"libpulse", "libcanberra", "libecal", "libQt6Multimedia"})
        EXPECT_FALSE(program.maps(library)) << library;
    EXPECT_FALSE(program.threadNames().contains(QStringLiteral("threaded-ml")));
    EXPECT_TRUE(program.stop());
    m_coordinator.reset();
}

INSTANTIATE_TEST_SUITE_P(Profiles, DockIdleX11Test,
                         testing::Values(IdleDockCase{"defaultProfile", WidgetStackConfig::SlotSize::single},
                                         IdleDockCase{"doubleNowPlaying", WidgetStackConfig::SlotSize::double_}),
                         [](const testing::TestParamInfo<IdleDockCase>& info) { return std::string(info.param.name); });

// The program with the microphone, voice memo, next meeting, reminders, week calendar and daily agenda tiles placed
// in the bar's two stacks (four of them behind the front cards), over a sound server of its own: on an auto-hidden
// dock none of them is seen, on a shown one only the fronts are, and either way nothing meters, reloads or ticks.
class PlacedWidgetsIdleX11Test : public test::X11Test, public testing::WithParamInterface<bool> {
protected:
    using Placed = std::vector<std::pair<const char*, std::vector<const char*>>>;
    // The two stacks the default bar holds, with three of these widgets each; `extra` is added to the preferences.
    static QString storedPreferences(const Placed& placed = {{"default-now-playing", {"micMute", "voiceMemo", "nextMeeting"}},
                                                             {"default-weather", {"reminders", "calendar", "dailyAgenda"}}},
                                     const QString& extra = {}) {
        QStringList stacks;
        QSet<QString> used;
        for (const auto& [id, typeIds] : placed) {
            WidgetStackConfig stack;
            stack.id = QString::fromLatin1(id);
            for (const char* typeId : typeIds) {
                WidgetInstance widget = WidgetInstance::make(QString::fromLatin1(typeId));
                if (widget.typeId == QLatin1String("calendar"))
                    widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString("weekCalendar");
                if (widget.typeId == QLatin1String("battery"))
                    widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString("deviceBatteries");
                if (widget.typeId == QLatin1String("habitTracker"))
                    widget.options[QStringLiteral("habits")] = WidgetOptionValue::fromStrings({QStringLiteral("Read"), QStringLiteral("Walk")});
                // Fixed ids, so that `extra` can store their state: "idle-<type>", then "idle-<type>-2".
                widget.id = QStringLiteral("idle-") + widget.typeId;
                if (used.contains(widget.id)) widget.id += QStringLiteral("-2");
                used.insert(widget.id);
                stack.widgetInstances.push_back(widget);
            }
            stacks << u'\'' + QString::fromUtf8(QJsonDocument(stack.toJson()).toJson(QJsonDocument::Compact)) + u'\'';
        }
        return QStringLiteral("'enableAutoHide': %1, 'widgetStackLibrary': [%2]%3")
            .arg(GetParam() ? "True" : "False", stacks.join(u','), extra.isEmpty() ? QString() : ", " + extra);
    }
    // Waits 10 s from a settled start: the program as a whole wakes fewer than 30 times, its main thread fewer than
    // 10 (a ticking face alone would wake it once a second).
    static void expectQuietForTenSeconds(QuaylineRun& program) {
        program.waitUntilSettled(std::chrono::steady_clock::now());
        const QMap<QString, long long> threadsBefore = program.wakeUpsByThread();
        const long long before = program.wakeUps();
        const auto start = std::chrono::steady_clock::now();
        waitUntil([&] { return std::chrono::steady_clock::now() - start >= 10s; }, 11s);
        EXPECT_LT(program.wakeUps() - before, 30) << "by thread:" << program.wokenSince(threadsBefore);
        const auto mainThread = [&](const QMap<QString, long long>& threads) {
            for (auto it = threads.cbegin(); it != threads.cend(); ++it)
                if (it.key().endsWith(u' ' + QString::number(program.process.processId()))) return it.value();
            return 0LL;
        };
        EXPECT_LT(mainThread(program.wakeUpsByThread()) - mainThread(threadsBefore), 10)
            << "by thread:" << program.wokenSince(threadsBefore);
        EXPECT_EQ(program.process.state(), QProcess::Running);
    }
    test::PrivateSoundServer m_server;
};

TEST_P(PlacedWidgetsIdleX11Test, the_audio_and_calendar_tiles_wake_up_for_nothing) {
    if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    QuaylineRun program;
    QProcessEnvironment sound;
    sound.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(m_server.address()));
    ASSERT_FALSE(program.start(session(), storedPreferences(), sound).isEmpty());
    program.waitUntilSettled(std::chrono::steady_clock::now());
    const QMap<QString, long long> threadsBefore = program.wakeUpsByThread();
    const long long before = program.wakeUps();
    const auto start = std::chrono::steady_clock::now();
    waitUntil([&] { return std::chrono::steady_clock::now() - start >= 10s; }, 11s);
    // A microphone meter alone would wake its reader about ten times a second.
    EXPECT_LT(program.wakeUps() - before, 30) << "by thread:" << program.wokenSince(threadsBefore);
    EXPECT_TRUE(m_server.pactl({"list", "short", "source-outputs"}).isEmpty()) << "no input is open";
    // The shown tiles had their libraries loaded (a hidden dock shows none); the recorder waits for the first memo.
    EXPECT_EQ(program.maps("libpulse"), !GetParam());
    EXPECT_EQ(program.maps("libecal"), !GetParam());
    EXPECT_FALSE(program.maps("libQt6Multimedia"));
    EXPECT_EQ(program.process.state(), QProcess::Running);
    EXPECT_TRUE(program.stop());
}

// A paused timer and a ready Pomodoro, each the front of a stack: drawn once, they tick for nothing.
TEST_P(PlacedWidgetsIdleX11Test, the_paused_and_ready_focus_tiles_wake_up_for_nothing) {
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    QuaylineRun program;
    ASSERT_FALSE(program
                     .start(session(),
                            storedPreferences({{"default-now-playing", {"timer"}}, {"default-weather", {"pomodoro"}}},
                                              "'builtInWidget.idle-timer.timer': b'{\"duration\": 300, "
                                              "\"pausedRemaining\": 120}'"))
                     .isEmpty());
    expectQuietForTenSeconds(program);
    EXPECT_TRUE(program.stop());
}

// Water, habits, a paused stopwatch, a note and a to-do at the fronts and behind them, and a running stopwatch
// behind the habits' front card: drawn once, nothing of them ticks, and the hidden stopwatch does not redraw.
TEST_P(PlacedWidgetsIdleX11Test, the_wellness_tiles_and_a_hidden_running_stopwatch_wake_up_for_nothing) {
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    // Started a minute ago, in seconds from the preferences' reference date (2001-01-01).
    const double startedAt = double(QDateTime::currentSecsSinceEpoch() - 978307200 - 60);
    QuaylineRun program;
    ASSERT_FALSE(program
                     .start(session(),
                            storedPreferences({{"default-now-playing", {"stopwatch", "drinkWater", "quickNote"}},
                                               {"default-weather", {"habitTracker", "todo", "stopwatch"}}},
                                              QStringLiteral("'builtInWidget.idle-stopwatch.stopwatch': b'{\"accumulated\": "
                                                             "75.5, \"laps\": []}', "
                                                             "'builtInWidget.idle-stopwatch-2.stopwatch': b'{\"accumulated\": "
                                                             "0, \"laps\": [], \"startedAt\": %1}', "
                                                             "'builtInWidget.idle-quickNote.text': b'\"Call Bob\"', "
                                                             "'builtInWidget.idle-todo.items': b'[{\"id\": "
                                                             "\"6B1E1C2B-4D5F-4E6A-8B9C-0D1E2F3A4B5C\", \"title\": \"Milk\", \"done\": false, "
                                                             "\"createdAt\": %1}]'")
                                                  .arg(startedAt, 0, 'f', 0)))
                     .isEmpty());
    expectQuietForTenSeconds(program);
    EXPECT_TRUE(program.stop());
}

// The eight system monitors, behind a note and a to-do on a shown dock, or at the fronts of a hidden one: none is
// seen, so none leases its sampler, reads a counter or ticks.
TEST_P(PlacedWidgetsIdleX11Test, the_system_monitors_read_and_wake_up_for_nothing_while_unseen) {
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    std::vector<const char*> first{"cpu", "memory", "network", "storage"};
    std::vector<const char*> second{"temperature", "topApps", "battery", "systemStats"};
    if (!GetParam()) {
        first.insert(first.begin(), "quickNote");
        second.insert(second.begin(), "todo");
    }
    QuaylineRun program;
    ASSERT_FALSE(program.start(session(), storedPreferences({{"default-now-playing", first}, {"default-weather", second}}))
                     .isEmpty());
    expectQuietForTenSeconds(program);
    // The counters are kept open from their first read: none was made.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(program.process.processId());
    static const QStringList counters{"/proc", "/proc/stat", "/proc/meminfo", "/proc/loadavg", "/proc/pressure/memory"};
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString target = QFileInfo(fds + u'/' + fd).symLinkTarget();
        EXPECT_FALSE(counters.contains(target) || target.endsWith(QStringLiteral("/net/dev"))) << target.toStdString();
    }
    EXPECT_TRUE(program.stop());
}

// The eight system monitors at the fronts of eight stacks of their own, each with a note or the like behind it: seen,
// they read. Then none is seen any more: on an auto-hidden dock the bar hides again (the faces keep their leases and
// stop ticking); on a shown one the wheel pages every stack to its second card (the faces go, and 30 s later their
// samplers). After that, nothing wakes: no tick, no read, no posted call.
TEST_P(PlacedWidgetsIdleX11Test, the_system_monitors_go_quiet_once_hidden_or_paged_away_and_evicted) {
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    const char* monitors[] = {"cpu", "memory", "network", "storage", "temperature", "topApps", "battery", "systemStats"};
    const char* behind[] = {"quickNote", "todo", "drinkWater", "habitTracker", "stopwatch", "timer", "pomodoro", "quickNote"};
    std::vector<std::string> ids; // the stacks' ids, which `placed` points into
    Placed placed;
    QStringList pinned;
    for (int i = 0; i < 8; ++i) ids.push_back("monitors-" + std::to_string(i));
    for (int i = 0; i < 8; ++i) {
        placed.push_back({ids[i].c_str(), {monitors[i], behind[i]}});
        pinned << QStringLiteral("{\"widgetStack\": {\"id\": \"%1\"}}").arg(QString::fromStdString(ids[i]));
    }
    const QString profile =
        QStringLiteral("'dockProfiles': ['{\"id\": \"default\", \"name\": \"Default\", \"configuration\": "
                       "{\"pinnedItems\": [%1]}, \"icon\": \"house\", \"linkedAppBundleIds\": [], \"isEnabled\": "
                       "true, \"backgroundImageOpacity\": 1.0, \"backgroundImageScale\": 1.0, "
                       "\"highlightedAppGradients\": {}, \"appCardTints\": {}}'], 'showProfileButton': False")
            .arg(pinned.join(u','));
    QuaylineRun program;
    // Without magnification the tiles stay where the resting bar has them while the pointer pages them.
    const QString window = program.start(session(), storedPreferences(placed, profile + ", 'enableMagnification': False"));
    ASSERT_FALSE(window.isEmpty());
    const auto geometry = session().run(QStringLiteral("xdotool"), {"getdisplaygeometry"});
    ASSERT_TRUE(geometry);
    const QStringList size = QString::fromUtf8(*geometry).simplified().split(u' ');
    ASSERT_EQ(size.size(), 2);
    const int width = size[0].toInt(), height = size[1].toInt();
    // The bar shows: at once, or once the pointer rests at the screen's bottom edge.
    if (GetParam()) ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", QString::number(width / 2),
                                                                          QString::number(height - 1)}));
    // Seen, the faces read: the counters' files are open from the first read on.
    const auto opened = [&](const QString& counter) {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(program.process.processId());
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
            if (QFileInfo(fds + u'/' + fd).symLinkTarget() == counter) return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return opened(QStringLiteral("/proc/stat")) && opened(QStringLiteral("/proc/meminfo")); }))
        << "the processor and memory faces read";
    if (GetParam()) {
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    } else {
        std::optional<QRect> bar;
        QImage screen;
        ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
        // The horizontal centre of the hover title shown above the bar; none while no title shows.
        const auto titleCentre = [&]() -> std::optional<int> {
            const QImage shown = test::grabRootWindow(session());
            if (shown.isNull()) return std::nullopt;
            const QRgb background = shown.pixel(0, 0);
            int left = shown.width(), right = -1;
            for (int y = std::max(0, bar->top() - 2 * bar->height()); y < bar->top() - 2; ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != background) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            if (right < 0) return std::nullopt;
            return (left + right) / 2;
        };
        // One turn of the wheel over each of the eight stacks (the Trash is the ninth tile), once the tile shows
        // its hover title: a busy dock merges the pointer's motions, and a turn that comes before the dock has
        // taken the move onto its tile pages the tile it left.
        const int tiles = 9;
        for (int i = 0; i < tiles - 1; ++i) {
            const int centre = bar->left() + (2 * i + 1) * bar->width() / (2 * tiles);
            ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                      {"mousemove", QString::number(centre), QString::number(bar->center().y())}));
            ASSERT_TRUE(waitUntil([&] {
                const std::optional<int> title = titleCentre();
                return title && std::abs(*title - centre) < bar->height() / 4;
            })) << "the hover title of tile " << i;
            ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"click", "5"}));
        }
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"mousemove", "640", "100"}));
    }
    // Paged away, the faces go, and 30 s later their samplers: the counter files close once nothing samples. On the
    // hidden bar the faces stay and keep their leases, and stop ticking once the bar has slid away: the monitors'
    // reading thread comes to rest.
    if (GetParam()) {
        const auto monitorsWakeUps = [&] {
            const QMap<QString, long long> threads = program.wakeUpsByThread();
            for (auto it = threads.cbegin(); it != threads.cend(); ++it)
                if (it.key().startsWith(QLatin1String("system monitors "))) return it.value();
            return -1LL;
        };
        long long seen = monitorsWakeUps();
        auto restingSince = std::chrono::steady_clock::now();
        ASSERT_TRUE(waitUntil(
            [&] {
                if (const long long now = monitorsWakeUps(); now != seen) {
                    seen = now;
                    restingSince = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - restingSince >= 3s;
            },
            45s))
            << "the monitors' reading thread rests once the bar is hidden";
    } else {
        ASSERT_TRUE(waitUntil([&] { return !opened(QStringLiteral("/proc/stat")) && !opened(QStringLiteral("/proc/meminfo")); },
                              45s))
            << "the samplers are evicted";
    }
    // Then for 10 s the monitors' reading thread never wakes, so nothing of theirs reads or answers, and the main
    // thread never wakes: no tick, timer event or posted call. (Other threads, such as the sound server's, are not
    // the monitors'.)
    program.waitUntilSettled(std::chrono::steady_clock::now());
    const QMap<QString, long long> threadsBefore = program.wakeUpsByThread();
    const auto start = std::chrono::steady_clock::now();
    waitUntil([&] { return std::chrono::steady_clock::now() - start >= 10s; }, 11s);
    const QMap<QString, long long> threadsAfter = program.wakeUpsByThread();
    const QString mainThread = u' ' + QString::number(program.process.processId());
    for (auto it = threadsAfter.cbegin(); it != threadsAfter.cend(); ++it) {
        const long long woke = it.value() - threadsBefore.value(it.key());
        if (it.key().startsWith(QLatin1String("system monitors ")) || it.key().endsWith(mainThread))
            EXPECT_EQ(woke, 0) << it.key().toStdString() << "; by thread:" << program.wokenSince(threadsBefore);
    }
    EXPECT_EQ(opened(QStringLiteral("/proc/stat")), bool(GetParam()));
    EXPECT_EQ(program.process.state(), QProcess::Running);
    EXPECT_TRUE(program.stop());
}

INSTANTIATE_TEST_SUITE_P(Dock, PlacedWidgetsIdleX11Test, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "autoHidden" : "shown");
});

// After hovers and clicks across a bar that holds a watched folder and a running xterm, the docks go quiet: no
// timer event and no posted call over 10 s, so no frame ticker runs and nothing polls the folder or the xterm.
TEST_F(DockWindowsX11Test, after_hovers_and_clicks_a_dock_with_a_watched_folder_and_an_xterm_wakes_up_for_nothing) {
    QTemporaryDir folder;
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(folder.path() + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DockProfileManager profiles(*m_platform);
    DockProfileManager::setShared(&profiles);
    profiles.updateConfiguration(profiles.activeProfile().id, [&](DockConfiguration& configuration) {
        configuration.pinnedItems.push_back(DockItem::folder(folder.path(), QStringLiteral("Watched")));
    });
    paneforge::Paneforge facade(*m_platform);
    paneforge::Paneforge::setShared(&facade);
    facade.startTracking();
    const auto trackingStarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(session().startClient(QStringLiteral("xterm"), {}));
    m_panels = std::make_unique<PanelCoordinator>(*m_platform);
    PanelCoordinator::setShared(m_panels.get());
    PanelCoordinator& panels = *m_panels;

    FloatingNSWindow* window = startDocks();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return DirectoryMonitor::registrationKeys().contains(QStringLiteral("kq:") + folder.path());
    })) << "the folder is watched after its first scan";
    const QRect hit = laidOutHitRect(*window);
    ASSERT_FALSE(hit.isEmpty());
    const QPoint origin = window->geometry().topLeft();
    const int y = origin.y() + hit.center().y();
    for (int x = hit.left() + 8; x < hit.right(); x += 24)
        xdotool({QStringLiteral("mousemove"), QString::number(origin.x() + x), QString::number(y)});
    // A click on the folder, then one on the xterm, each where its cell is now and waited for until the dock has
    // had its release.
    struct ReleaseCounter : QObject {
        int releases = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease) ++releases;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const auto cellCentre = [&](const std::function<bool(const DockView::CellSnapshot&)>& wanted) {
        for (const DockView* bar : window->findChildren<DockView*>())
            for (const DockView::CellSnapshot& cell : bar->cellSnapshots())
                if (wanted(cell)) return bar->mapToGlobal(cell.frame.center().toPoint());
        return QPoint();
    };
    const std::pair<const char*, std::function<bool(const DockView::CellSnapshot&)>> targets[] = {
        {"the folder", [](const DockView::CellSnapshot& cell) { return cell.kind == QLatin1String("folder"); }},
        {"the xterm", [](const DockView::CellSnapshot& cell) { return cell.isRunning; }},
    };
    for (const auto& [name, wanted] : targets) {
        QPoint at;
        ASSERT_TRUE(waitUntil([&] { return !(at = cellCentre(wanted)).isNull(); })) << name << "'s cell";
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        const int before = counter.releases;
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_TRUE(waitUntil([&] { return counter.releases > before; })) << "the click on " << name << " arrived";
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    // A panel opens beside the xterm's icon, plays its entrance, opens a child panel and goes again with its exit.
    {
        QPoint at;
        ASSERT_TRUE(waitUntil([&] { return !(at = cellCentre(targets[1].second)).isNull(); }));
        auto* content = new QWidget;
        content->setFixedSize(240, 90);
        PanelCoordinator::ShowRequest shown;
        shown.id = QStringLiteral("xterm-panel");
        shown.content = new DismissalContainer(*m_platform, {}, content);
        const platform::DisplayInfo screen = *m_platform->displays().mainDisplay();
        shown.anchorRect = QRectF(at.x() - 24, screen.frame.height() - at.y() - 24, 48, 48);
        shown.screen = screen;
        panels.show(std::move(shown));
        EXPECT_TRUE(waitUntil([&] {
            return panels.isVisible() && panels.presentationState() &&
                   panels.presentationState()->acceptsAnchorAnimations();
        })) << "the panel never finished its entrance";
        auto* child = new QWidget;
        child->setFixedSize(160, 90);
        panels.presentChildPanel(0, child);
        EXPECT_TRUE(waitUntil([&] { return panels.isChildPanelVisible(0); })) << "the child panel never showed";
        const QPointer<QWidget> childWindow =
            panels.isChildPanelVisible(0) ? panels.visibleChildPanelWindows()->first() : nullptr;
        panels.hide(true, false);
        EXPECT_TRUE(waitUntil([&] { return !panels.isVisible() && !(childWindow && childWindow->isVisible()); }))
            << "the panel or its child stayed";
    }
    ASSERT_TRUE(parkPointerAwayFromDocks(*window));
    // Hover exits, fades and the one-off waits the clicks started (an activation's check) end first. A timer
    // that repeats within ten seconds is still caught.
    const test::TrackedIdleMeasurement idle = test::measureTrackedIdle(trackingStarted);
    ASSERT_TRUE(idle.settled) << "never a quiet second: "
                              << test::mainThreadWakeUpsOver(2s).receivers.join(u',').toStdString();
    EXPECT_EQ(idle.wakeUps.count, 0) << idle.wakeUps.receivers.join(u',').toStdString();
    EXPECT_TRUE(idle.betweenCachePurges) << "the measurement met the cache purge";
    int icons = 0;
    for (const DockView* bar : window->findChildren<DockView*>()) {
        std::function<void(const DockNode&)> visit = [&](const DockNode& node) {
            if (const auto* icon = dynamic_cast<const DockIcon*>(&node)) {
                ++icons;
                EXPECT_FALSE(icon->isAnimating()) << icon->inputs().id.toStdString();
            }
            for (const auto& child : node.children())
                visit(*child);
        };
        visit(bar->contentNode());
    }
    EXPECT_GE(icons, 2) << "the folder and the xterm";
    // Idle with every icon back at its resting size, not held magnified where the pointer last was.
    for (const DockView* bar : window->findChildren<DockView*>())
        if (const MagnificationCoordinator* magnification = bar->magnificationCoordinator())
            for (const MagnificationCoordinator::IconSlot& slot : magnification->slots())
                EXPECT_NEAR(slot.lastScale, 1, 0.001) << slot.id.toStdString();

    m_coordinator.reset();
    facade.stopTracking();
    paneforge::Paneforge::setShared(nullptr);
    DockProfileManager::setShared(nullptr);
}

class DockWindowsCompositedX11Test : public DockWindowsX11Test {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }
};

TEST_F(DockWindowsCompositedX11Test, with_a_compositing_manager_the_dock_is_translucent_and_unshaped) {
    FloatingNSWindow* window = startDocks();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isTranslucent());
    const quint32 id = dockWindow();
    EXPECT_TRUE(tool(QStringLiteral("xprop"), id).contains(QLatin1String("_NET_WM_WINDOW_TYPE_DOCK")));
    const QString shape = tool(QStringLiteral("xwininfo"), id, {QStringLiteral("-shape")});
    EXPECT_TRUE(shape.contains(QLatin1String("No window shape defined"))) << shape.toStdString();
}

// One screen split into two RandR monitors (`xrandr --setmonitor`), only the first holding the screen's output:
// two displays, so two docks, each along the lower edge of its own half.
class DockWindowsOnSplitScreenX11Test : public DockWindowsX11Test {
public:
    static void SetUpTestSuite() { startSession({.monitors = {QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)}}); }
};

TEST_F(DockWindowsOnSplitScreenX11Test, each_monitor_gets_a_dock_window_along_its_own_lower_edge) {
    ASSERT_EQ(m_platform->displays().displays().size(), 2);
    m_coordinator = m_parts->makeCoordinator();
    const auto frames = [&] {
        QList<QRect> result;
        for (const auto& [id, window] : m_coordinator->windows()) {
            const QString info = tool(QStringLiteral("xwininfo"), quint32(window->winId()));
            if (!info.contains(QLatin1String("IsViewable"))) return QList<QRect>();
            result.append(QRect(number(info, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                                number(info, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                                number(info, QStringLiteral("Width:\\s+(\\d+)")),
                                number(info, QStringLiteral("Height:\\s+(\\d+)"))));
        }
        std::sort(result.begin(), result.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return result;
    };
    QList<QRect> shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = frames();
        return m_coordinator->windowCount() == 2 && shown.size() == 2;
    })) << "dock windows: "
        << m_coordinator->windowCount();
    const int height = shown[0].height();
    EXPECT_GT(height, 0);
    EXPECT_EQ(shown[0], QRect(0, 800 - height, 640, height));
    EXPECT_EQ(shown[1], QRect(640, 800 - height, 640, height));
}

// The program itself: started on the display, it shows its dock window.
class QuaylineDockProgram : public test::X11Test {};

TEST_F(QuaylineDockProgram, the_program_shows_a_dock_window_on_the_display) {
    QuaylineRun program;
    EXPECT_FALSE(program.start(session()).isEmpty());
    EXPECT_TRUE(program.stop());
}

// What the program's dock shows: its window's frame, its bounding shape and the screen's pixels.
struct DockLook {
    QRect frame;
    QString shape; // xwininfo's line on the shape extents
    QImage screen;

    bool operator==(const DockLook& other) const {
        return frame == other.frame && shape == other.shape && test::differingPixels(screen, other.screen) == 0;
    }
    // Whether the bar is drawn: a window mapped but not yet painted shows the desktop's plain background (the
    // screen's corner) through its shape, and two such looks in a row are no resting bar. A translucent window
    // under a compositing manager has no shape: unpainted, it shows the background all over, and the bar drawn
    // takes a part of it.
    bool isPainted() const {
        if (screen.isNull()) return false;
        const QRegularExpressionMatch extents =
            QRegularExpression(QStringLiteral("(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)")).match(shape);
        const bool shaped = extents.hasMatch();
        if (!shaped && !shape.startsWith(QLatin1String("No window shape"))) return false;
        const QRect bar = shaped
                              ? QRect(frame.x() + extents.captured(3).toInt(), frame.y() + extents.captured(4).toInt(),
                                      extents.captured(1).toInt(), extents.captured(2).toInt())
                              : frame;
        const QRect area = bar.intersected(screen.rect());
        if (area.isEmpty()) return false;
        const QRgb background = screen.pixel(0, 0);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
        int lit = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = screen.pixel(x, y);
                if (!near(qRed(pixel), qRed(background)) || !near(qGreen(pixel), qGreen(background)) ||
                    !near(qBlue(pixel), qBlue(background)))
                    ++lit;
            }
        return shaped ? lit * 2 > area.width() * area.height() : lit * 20 > area.width() * area.height();
    }
};

std::ostream& operator<<(std::ostream& out, const DockLook& look) {
    return out << look.frame.x() << "," << look.frame.y() << " " << look.frame.width() << "x" << look.frame.height()
               << " [" << look.shape.toStdString() << "]";
}

struct PlacementChange {
    const char* name;
    QString before; // preference entries of the start (an option is stored as its JSON text)
    QString after;  // written from outside while it runs
    bool compositor;
};

// A setting that moves or resizes the dock, changed from outside while the program runs, gives the windows, shape
// and pixels that a start with the new setting gives.
class DockPlacementChangeX11Test : public test::X11Test, public ::testing::WithParamInterface<PlacementChange> {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        const bool running = test::X11ServerProbe(session().display()).hasSelectionOwner("_NET_WM_CM_S0");
        if (GetParam().compositor && !running) {
            ASSERT_TRUE(session().startCompositor());
        } else if (!GetParam().compositor && running) {
            ASSERT_TRUE(session().stopCompositor());
        }
        // Away from every edge a dock can take: nothing is hovered.
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("400")}));
    }

    std::optional<DockLook> look(const QuaylineRun& program) const {
        const QString window = program.dockWindow(session());
        if (window.isEmpty()) return std::nullopt;
        const auto info = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        const auto shape =
            session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window, QStringLiteral("-shape")});
        if (!info || !shape) return std::nullopt;
        const QString text = QString::fromUtf8(*info);
        DockLook look;
        look.frame =
            QRect(number(text, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                  number(text, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                  number(text, QStringLiteral("Width:\\s+(\\d+)")), number(text, QStringLiteral("Height:\\s+(\\d+)")));
        look.shape =
            QRegularExpression(QStringLiteral("(No window shape defined|(?:Bounding|Window) shape extents:[^\\n]*)"))
                .match(QString::fromUtf8(*shape))
                .captured(1);
        // The screen as it shows, composited or not; the pointer is parked off the dock, where it draws the same
        // in every look.
        look.screen = test::grabFramebuffer(session());
        if (look.screen.isNull()) return std::nullopt;
        return look;
    }
    // The look once it has come to rest: painted, and the same on every look for longer than the dock's entrance
    // takes (a compositor's frames can hold still for two looks while a few of the bar's pixels still settle).
    std::optional<DockLook> restingLook(const QuaylineRun& program) const {
        constexpr auto still = 1500ms;
        std::optional<DockLook> first;
        QElapsedTimer since;
        std::optional<DockLook> now;
        const bool rested = waitUntil(
            [&] {
                now = look(program);
                if (!now || !now->isPainted()) {
                    first.reset();
                    return false;
                }
                if (!first || !(*now == *first)) {
                    first = now;
                    since.start();
                    return false;
                }
                return since.elapsed() >= std::chrono::milliseconds(still).count();
            },
            30s);
        if (!rested) return std::nullopt;
        return now;
    }
};

TEST_P(DockPlacementChangeX11Test, gives_the_windows_shape_and_pixels_of_a_start_with_the_new_setting) {
    const PlacementChange& change = GetParam();
    std::optional<DockLook> started;
    {
        QuaylineRun fresh;
        ASSERT_FALSE(fresh.start(session(), change.after).isEmpty());
        started = restingLook(fresh);
        ASSERT_TRUE(started) << "a start with the new setting never came to rest";
        ASSERT_TRUE(fresh.stop());
    }
    QuaylineRun program;
    ASSERT_FALSE(program.start(session(), change.before).isEmpty());
    const std::optional<DockLook> before = restingLook(program);
    ASSERT_TRUE(before) << "the first start never came to rest";
    ASSERT_FALSE(*before == *started) << "the setting changes nothing: " << *before;
    ASSERT_TRUE(program.changePreferences(change.after));
    std::optional<DockLook> changed;
    EXPECT_TRUE(waitUntil(
        [&] {
            changed = look(program);
            return changed && *changed == *started;
        },
        20s))
        << "started: " << *started << "\nchanged: " << (changed ? *changed : DockLook{})
        << "\npixels differing: " << (changed ? test::differingPixels(changed->screen, started->screen) : -1)
        << "\nbefore the change: " << *before;
    EXPECT_TRUE(program.stop());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DockPlacementChangeX11Test,
    ::testing::Values(PlacementChange{"bottom_to_left", QStringLiteral("'dockPosition': '\"bottom\"'"),
                                      QStringLiteral("'dockPosition': '\"left\"'"), false},
                      PlacementChange{"left_to_bottom", QStringLiteral("'dockPosition': '\"left\"'"),
                                      QStringLiteral("'dockPosition': '\"bottom\"'"), false},
                      PlacementChange{"left_to_right", QStringLiteral("'dockPosition': '\"left\"'"),
                                      QStringLiteral("'dockPosition': '\"right\"'"), false},
                      PlacementChange{"right_to_top", QStringLiteral("'dockPosition': '\"right\"'"),
                                      QStringLiteral("'dockPosition': '\"top\"'"), false},
                      PlacementChange{"larger_icons", QStringLiteral("'dockIconSize': 48.0"),
                                      QStringLiteral("'dockIconSize': 64.0"), false},
                      PlacementChange{"bottom_to_left_composited", QStringLiteral("'dockPosition': '\"bottom\"'"),
                                      QStringLiteral("'dockPosition': '\"left\"'"), true},
                      PlacementChange{"left_to_bottom_composited", QStringLiteral("'dockPosition': '\"left\"'"),
                                      QStringLiteral("'dockPosition': '\"bottom\"'"), true},
                      PlacementChange{"left_to_right_composited", QStringLiteral("'dockPosition': '\"left\"'"),
                                      QStringLiteral("'dockPosition': '\"right\"'"), true},
                      PlacementChange{"right_to_top_composited", QStringLiteral("'dockPosition': '\"right\"'"),
                                      QStringLiteral("'dockPosition': '\"top\"'"), true},
                      PlacementChange{"larger_icons_composited", QStringLiteral("'dockIconSize': 48.0"),
                                      QStringLiteral("'dockIconSize': 64.0"), true}),
    [](const ::testing::TestParamInfo<PlacementChange>& info) { return std::string(info.param.name); });

// The program with its dock auto-hidden from the start: the pointer at the screen's lower edge reveals it. The
// app is an xterm of a class of its own whose desktop entry has a plain magenta icon, so the screen shows where its
// icon is.
class QuaylineHiddenDockProgram : public test::X11Test {
protected:
    // The magenta pixels on the screen, in X's pixels.
    QRect magentaOnScreen() const {
        const QImage image = test::grabRootWindow(session());
        QRect found;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qRed(line[x]) > 240 && qGreen(line[x]) < 16 && qBlue(line[x]) > 240) found |= QRect(x, y, 1, 1);
        }
        return found;
    }
    QString activeWindow() const { return activeWindowOn(session()); }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // The probe's desktop entry in the program's data folder, and the probe running.
    test::XvfbSession::StartedClient startProbe(QuaylineRun& program) {
        const QString data = program.fileLocations().roots().dataHome;
        QImage magenta(256, 256, QImage::Format_RGB32);
        magenta.fill(QColor(255, 0, 255));
        const QString icon = data + QStringLiteral("/quayline-probe.png");
        QFile entry(data + QStringLiteral("/applications/quayline-probe.desktop"));
        if (!QDir().mkpath(data + QStringLiteral("/applications")) || !magenta.save(icon) ||
            !entry.open(QIODevice::WriteOnly))
            return {};
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Probe\nExec=xterm -class QuaylineProbe\n"
                                   "Icon=%1\nStartupWMClass=QuaylineProbe\n")
                        .arg(icon)
                        .toUtf8());
        entry.close();
        return session().startClientWindow(QStringLiteral("xterm"),
                                           {QStringLiteral("-class"), QStringLiteral("QuaylineProbe"),
                                            QStringLiteral("-geometry"), QStringLiteral("40x5+40+40")});
    }
};

// At the program's own scale: a dock auto-hidden from its start has its edge strip, comes out when the pointer
// comes down to the screen's lower edge, stays out while it stays there and hides once it leaves.
TEST_F(QuaylineHiddenDockProgram, a_dock_hidden_from_the_start_comes_out_when_the_pointer_reaches_the_edge) {
    QuaylineRun program;
    const auto probe = startProbe(program);
    ASSERT_TRUE(probe.window) << session().errorMessage().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("300")}));
    ASSERT_FALSE(program.start(session(), QStringLiteral("'enableAutoHide': True")).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return magentaOnScreen().isEmpty(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("799")}));
    QRect shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = magentaOnScreen();
        return !shown.isEmpty();
    })) << "the dock did not come out";
    EXPECT_GT(shown.top(), 600);
    EXPECT_FALSE(waitUntil([&] { return magentaOnScreen().isEmpty(); }, 2s)) << "hid again under the pointer";
    // Away from the dock it hides again.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("300")}));
    EXPECT_TRUE(waitUntil([&] { return magentaOnScreen().isEmpty(); }));
    EXPECT_TRUE(program.stop());
}

// With Qt's geometry at half the X server's pixels (QT_SCALE_FACTOR=2), and a click on an icon reaches that icon's
// app.
TEST_F(QuaylineHiddenDockProgram, at_scale_two_the_edge_reveals_the_hidden_dock_and_a_click_on_an_icon_reaches_its_app) {
    QuaylineRun program;
    const auto probe = startProbe(program);
    const auto other = session().startClientWindow(QStringLiteral("xterm"),
                                                   {QStringLiteral("-geometry"), QStringLiteral("40x5+600+40")});
    ASSERT_TRUE(probe.window && other.window) << session().errorMessage().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("300")}));

    QProcessEnvironment scale;
    scale.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    ASSERT_FALSE(program.start(session(), QStringLiteral("'enableAutoHide': True"), scale).isEmpty());
    // Auto-hidden with the pointer away: none of the dock's icons is on the screen.
    ASSERT_TRUE(waitUntil([&] { return magentaOnScreen().isEmpty(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(other.window)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == QString::number(other.window); }));

    // The last row of X's pixels is the screen's edge.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("799")}));
    QRect shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = magentaOnScreen();
        return !shown.isEmpty();
    })) << "the dock did not come out";
    ASSERT_FALSE(shown.isEmpty());
    // Drawn in the lower band at twice its logical size, and out for as long as the pointer stays at the edge.
    EXPECT_GT(shown.top(), 400);
    EXPECT_GE(shown.width(), 60);
    EXPECT_FALSE(waitUntil([&] { return magentaOnScreen().isEmpty(); }, 2s)) << "hid again under the pointer";
    // Where the icon rests once the slide is over (a loaded machine may still be sliding it out): twice alike.
    ASSERT_TRUE(waitUntil([&] {
        const QRect now = magentaOnScreen();
        const bool resting = !now.isEmpty() && now == shown;
        shown = now;
        return resting;
    })) << "the icon never came to rest";

    // Still out when the pointer goes up to the icon, and the click there brings the probe forward.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(shown.center().x()),
                         QString::number(shown.center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == QString::number(probe.window); }))
        << "clicked at " << shown.center().x() << "," << shown.center().y() << "; active "
        << activeWindow().toStdString();
    // The focused look crossfades in over a moment; after it the icon is its own colour again, still out.
    EXPECT_TRUE(waitUntil([&] { return !magentaOnScreen().isEmpty(); }, 2s)) << "the dock stays out under the pointer";
    EXPECT_TRUE(program.stop());
}

} // namespace
} // namespace quayline
