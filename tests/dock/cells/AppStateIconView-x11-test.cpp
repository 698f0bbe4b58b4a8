// Clicks on the app cells of a real dock on a private X server with openbox and real xterms: a pinned
// xterm launches with its startup id and comes to the front, the click action and its single-window
// fallback minimize, hide and restore, Super+click only selects, and a pushed badge shows on the icon.

#include "dock/cells/AppStateIconView.h"

#include "core/DebugLogger.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/DockView.h"
#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/PrivateSessionBus.h"
#include "support/ProcessHandle.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>
#include <vector>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

const QString termId = QStringLiteral("org.example.QuaylineTerm");

class AppCellX11Test : public test::X11PlatformTest {
public:
    // One private bus for the whole program: the platform's D-Bus features keep the first session bus.
    static void SetUpTestSuite() {
        if (!s_bus) s_bus = std::make_unique<test::PrivateSessionBus>();
        X11Test::SetUpTestSuite();
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // The entry the pinned item names; GIO hands a startup id only to an entry that asks for one.
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(applications);
        QFile entry(applications + u'/' + termId + QStringLiteral(".desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Quayline Term\nExec=xterm -class QuaylineTerm\n"
                    "StartupWMClass=QuaylineTerm\nStartupNotify=true\n");
        entry.close();
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(m_platform->fileLocations(), m_platform->scheduler(), m_platform->clock());
        DebugLogger::startObserving();
        // A client that runs throughout, and takes the focus when the xterm gives it up.
        m_keeper = session().startClientWindow(QStringLiteral("xclock"), {});
        ASSERT_NE(m_keeper.window, 0u) << session().errorMessage().toStdString();
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        DockProfileManager& profiles = m_services->profiles();
        profiles.replacePinnedItems(profiles.activeProfileId(), {DockItem::app(termId, "Quayline Term")});
    }
    void TearDown() override {
        m_window.reset();
        for (const test::ProcessHandle& term : m_terms)
            term.signal(SIGKILL);
        m_services.reset();
        DebugLogger::uninstall();
        X11PlatformTest::TearDown();
    }

    DockView& startDock() {
        test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform);
        m_window = std::move(dock.window);
        m_container = dock.container;
        return m_container->dockView();
    }
    DockView& bar() const { return m_container->dockView(); }

    static AppStateIconView* findCell(const DockNode& node) {
        if (auto* cell = dynamic_cast<const AppStateIconView*>(&node))
            if (cell->inputs().state.bundleIdentifier == termId) return const_cast<AppStateIconView*>(cell);
        for (const auto& child : node.children())
            if (AppStateIconView* found = findCell(*child)) return found;
        return nullptr;
    }
    AppStateIconView* termCell() const { return findCell(bar().contentNode()); }
    // The cell's centre on the screen, where xdotool clicks.
    QPoint termCellCentre() const {
        const AppStateIconView* term = termCell();
        if (!term) return {};
        for (const DockView::CellSnapshot& cell : bar().cellSnapshots())
            if (cell.id == term->inputs().state.id) return bar().mapToGlobal(cell.frame.center().toPoint());
        return {};
    }
    bool click(const QStringList& before = {}, const QStringList& after = {}) {
        // The bar lays itself out again as apps and minimized windows come and go: click where the cell rests
        // for longer than the bar waits before it lays itself out again.
        QPoint at = termCellCentre();
        QElapsedTimer resting;
        resting.start();
        waitUntil([&] {
            const QPoint now = termCellCentre();
            if (now != at || now.isNull()) resting.restart();
            at = now;
            return resting.elapsed() >= 300;
        });
        if (at.isNull()) return false;
        QStringList arguments{"mousemove", QString::number(at.x()), QString::number(at.y())};
        arguments << before << QStringList{"click", "1"} << after;
        return session().run("xdotool", arguments).has_value();
    }
    std::optional<platform::RunningApp> runningTerm() const {
        for (const platform::RunningApp& app : m_platform->workspace().runningApplications())
            if (app.bundleIdentifier == termId && app.isFinishedLaunching) return app;
        return std::nullopt;
    }
    // A running xterm of the entry with its window, as the dock's cell sees it.
    quint32 startTerm() {
        test::XvfbSession::StartedClient term =
            session().startClientWindow("xterm", {"-class", "QuaylineTerm", "-title", "quayline-term"});
        if (term.window == 0) return 0;
        m_terms.emplace_back(term.pid);
        waitUntil([&] { return termCell() && termCell()->isRunning() && termCell()->windowSnapshot().count == 1; });
        return term.window;
    }
    // Another program's window that takes the focus, started on first use (the xclock takes none). Its running
    // icon joins the bar and moves the cells along: it is there before the caller aims at one.
    const test::XvfbSession::StartedClient& other() {
        if (m_other.window == 0) {
            m_other = session().startClientWindow("xterm", {"-class", "OtherTerm", "-title", "other"});
            if (m_other.pid) m_terms.emplace_back(m_other.pid);
            waitUntil([&] {
                for (const DockAppState& state : bar().resolvedUnpinnedIcons())
                    if (state.pid == m_other.pid) return true;
                return false;
            });
        }
        return m_other;
    }
    pid_t activePid() const {
        const auto out = session().run("xdotool", {"getactivewindow", "getwindowpid"});
        return out ? out->trimmed().toInt() : 0;
    }
    bool activate(quint32 window) const {
        return session().run("xdotool", {"windowactivate", "--sync", QString::number(window)}).has_value();
    }
    QString wmState(quint32 window) const {
        const auto out = session().run("xprop", {"-id", QString::number(window), "WM_STATE"});
        if (!out) return {};
        if (out->contains("Iconic")) return QStringLiteral("Iconic");
        if (out->contains("Normal")) return QStringLiteral("Normal");
        return {};
    }
    QStringList tapLog() const {
        // The logger writes a burst a moment later; the test waits for the lines it needs.
        QFile log(m_platform->fileLocations().temporaryDirectory().value_or(QString()) +
                  QStringLiteral("/VovudidaZov-Debug.log"));
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (line.contains("[AppTap]")) lines.append(QString::fromUtf8(line));
        return lines;
    }

    static std::unique_ptr<test::PrivateSessionBus> s_bus;
    test::TemporarySettingsStore m_store;
    test::XvfbSession::StartedClient m_keeper;
    test::XvfbSession::StartedClient m_other;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
    std::vector<test::ProcessHandle> m_terms; // the xterms to end, whoever started them
};

std::unique_ptr<test::PrivateSessionBus> AppCellX11Test::s_bus;

TEST_F(AppCellX11Test, a_click_on_the_pinned_xterm_shows_launching_at_once_and_its_window_comes_to_the_front) {
    startDock();
    ASSERT_TRUE(waitUntil([&] { return termCell() && !termCellCentre().isNull(); }));
    ASSERT_EQ(termCell()->iconState(), DockIcon::Kind::idle);
    ASSERT_NE(other().window, 0u);
    ASSERT_TRUE(click());
    // Launching shows from the click itself, before the window package hears of the new process.
    ASSERT_TRUE(
        waitUntil([&] { return termCell() && termCell()->icon()->inputs().state == DockIcon::Kind::launching; }));
    EXPECT_TRUE(termCell()->optimisticLaunch().isLaunching() || termCell()->isLaunching());

    ASSERT_TRUE(waitUntil([&] { return runningTerm().has_value(); }, 20s));
    const pid_t pid = runningTerm()->pid;
    m_terms.emplace_back(pid);
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QList<QByteArray> variables = environ.readAll().split('\0');
    const auto startup = std::find_if(variables.begin(), variables.end(),
                                      [](const QByteArray& v) { return v.startsWith("DESKTOP_STARTUP_ID="); });
    ASSERT_NE(startup, variables.end()) << "GIO handed the startup id to the new xterm";
    EXPECT_TRUE(startup->startsWith("DESKTOP_STARTUP_ID=quayline-")) << startup->constData();
    EXPECT_TRUE(startup->contains("_TIME")) << startup->constData();

    EXPECT_TRUE(waitUntil([&] { return activePid() == pid; }, 10s)) << "its window ends in _NET_ACTIVE_WINDOW";
    EXPECT_TRUE(waitUntil([&] { return termCell()->iconState() == DockIcon::Kind::focused; }));
    EXPECT_FALSE(termCell()->optimisticLaunch().isLaunching());
}

// One click, then a second, on a running xterm with one window that starts in front (or behind the xclock).
struct ClickCase {
    const char* name;
    DockClickAction action;
    SingleWindowFallback fallback;
    bool startsActive;
    const char* firstState; // WM_STATE after the first click
    bool firstActive;       // the xterm in _NET_ACTIVE_WINDOW after it
    const char* secondState;
    bool secondActive;
};

class AppCellClickX11Test : public AppCellX11Test, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AppCellClickX11Test, the_click_action_and_its_single_window_fallback_act_on_the_window) {
    const ClickCase& c = GetParam();
    SettingsStore::write(SettingsKeys::dockClickAction(), c.action);
    SettingsStore::write(SettingsKeys::singleWindowFallback(), c.fallback);
    startDock();
    const quint32 window = startTerm();
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    const pid_t pid = m_terms.back().pid();
    ASSERT_NE(other().window, 0u);
    ASSERT_TRUE(activate(c.startsActive ? window : other().window));
    ASSERT_TRUE(waitUntil([&] { return (activePid() == pid) == c.startsActive; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto front = m_services->facade().frontmostApplication();
        return (front && front->pid == pid) == c.startsActive;
    }));

    const auto settled = [&](const char* state, bool active) {
        return waitUntil([&] {
            return wmState(window) == QLatin1String(state) && (activePid() == pid) == active &&
                   !termCell()->clickActionInFlight();
        });
    };
    ASSERT_TRUE(click());
    EXPECT_TRUE(settled(c.firstState, c.firstActive))
        << "first: " << wmState(window).toStdString() << ", active pid " << activePid() << "\n"
        << tapLog().join('\n').toStdString();
    // The window package hears of the change before the next click decides.
    waitUntil([&] {
        const auto front = m_services->facade().frontmostApplication();
        return (front && front->pid == pid) == c.firstActive;
    });
    ASSERT_TRUE(click());
    EXPECT_TRUE(settled(c.secondState, c.secondActive))
        << "second: " << wmState(window).toStdString() << ", active pid " << activePid() << "\n"
        << tapLog().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, AppCellClickX11Test,
    ::testing::Values(ClickCase{"cycle_brings_a_window_behind_to_the_front", DockClickAction::cycleWindows,
                                SingleWindowFallback::doNothing, false, "Normal", true, "Normal", true},
                      ClickCase{"cycle_with_fallback_minimize_minimizes_the_one_window_then_restores_it",
                                DockClickAction::cycleWindows, SingleWindowFallback::minimize, true, "Iconic", false,
                                "Normal", true},
                      ClickCase{"cycle_with_fallback_hide_hides_the_app_then_shows_it", DockClickAction::cycleWindows,
                                SingleWindowFallback::hide, true, "Iconic", false, "Normal", true},
                      ClickCase{"minimize_minimizes_the_front_app_then_restores_it", DockClickAction::minimize,
                                SingleWindowFallback::doNothing, true, "Iconic", false, "Normal", true},
                      ClickCase{"hide_hides_the_front_app_then_shows_it", DockClickAction::hide,
                                SingleWindowFallback::doNothing, true, "Iconic", false, "Normal", true},
                      ClickCase{"do_nothing_leaves_the_front_app_alone", DockClickAction::doNothing,
                                SingleWindowFallback::minimize, true, "Normal", true, "Normal", true},
                      ClickCase{"do_nothing_still_brings_an_app_behind_forward", DockClickAction::doNothing,
                                SingleWindowFallback::doNothing, false, "Normal", true, "Normal", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppCellX11Test, a_click_while_a_minimize_runs_is_dropped) {
    SettingsStore::write(SettingsKeys::dockClickAction(), DockClickAction::minimize);
    startDock();
    const quint32 window = startTerm();
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(waitUntil([&] {
        const auto front = m_services->facade().frontmostApplication();
        return front && front->pid == m_terms.back().pid();
    }));
    // Two real clicks straight after each other: the second meets the first's minimize under way.
    ASSERT_TRUE(click({}, {"click", "1"}));
    EXPECT_TRUE(waitUntil([&] { return wmState(window) == "Iconic" && !termCell()->clickActionInFlight(); }));
    EXPECT_TRUE(waitUntil([&] { return !tapLog().filter("drop click").isEmpty(); }));
    const QStringList log = tapLog();
    EXPECT_EQ(log.filter("drop click (toggle in flight) - key=" + termId).size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("hideAppWindows").size(), 1);
    EXPECT_EQ(wmState(window), "Iconic") << "the dropped click restored nothing";
}

TEST_F(AppCellX11Test, super_click_only_selects_the_icon) {
    startDock();
    const quint32 window = startTerm();
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    ASSERT_NE(other().window, 0u);
    ASSERT_TRUE(activate(other().window));
    ASSERT_TRUE(waitUntil([&] { return activePid() == other().pid; }));
    ASSERT_TRUE(click({"keydown", "super"}, {"keyup", "super"}));
    DockSelectionState& selection = m_container->dockSelectionState();
    ASSERT_TRUE(waitUntil([&] { return selection.selectedIds().count(termCell()->inputs().state.id) == 1; }));
    EXPECT_EQ(termCell()->icon()->inputs().state, DockIcon::Kind::selected);
    EXPECT_EQ(activePid(), other().pid) << "the xterm was not brought forward";
    EXPECT_EQ(wmState(window), "Normal");

    // A plain click clears the selection and brings it forward.
    ASSERT_TRUE(click());
    EXPECT_TRUE(waitUntil([&] { return activePid() == m_terms.front().pid(); }));
    EXPECT_TRUE(selection.selectedIds().empty());
}

TEST_F(AppCellX11Test, a_launcher_entry_count_sent_on_the_bus_shows_on_the_icon) {
    if (!s_bus || !s_bus->isRunning()) GTEST_SKIP() << "no private bus";
    SettingsStore::write(SettingsKeys::enableNotificationBadges(), true);
    // Pushed badges need no polling: the window package reads each one as the bus tells it.
    m_services->facade().startBadgePolling();
    EXPECT_FALSE(m_services->facade().isBadgePolling());
    startDock();
    ASSERT_NE(startTerm(), 0u) << session().errorMessage().toStdString();
    ASSERT_FALSE(termCell()->icon()->inputs().showNotificationBadge);

    QDBusConnection app = QDBusConnection::connectToBus(s_bus->address(), QStringLiteral("quayline-test-term"));
    ASSERT_TRUE(app.isConnected());
    QDBusMessage update =
        QDBusMessage::createSignal(QStringLiteral("/org/example/term"),
                                   QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << QStringLiteral("application://%1.desktop").arg(termId)
           << QVariantMap{{QStringLiteral("count"), qint64(7)}, {QStringLiteral("count-visible"), true}};
    ASSERT_TRUE(app.send(update));
    EXPECT_TRUE(waitUntil(
        [&] {
            const DockIcon::Inputs& icon = termCell()->icon()->inputs();
            return icon.showNotificationBadge && icon.notificationCount == 7;
        },
        10s));
    QDBusConnection::disconnectFromBus(QStringLiteral("quayline-test-term"));
}

} // namespace
} // namespace quayline
