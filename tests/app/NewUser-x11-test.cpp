// The built `quayline` program as a new user meets it: started with empty preference folders (a test writes only
// what it needs, such as a pinned app), on a private X display with openbox and trayer and a session bus of its
// own, and used from outside with the pointer, as a person would. What it shows is read from the screen.

#include "QuaylineProgramRun.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace quayline::test {
namespace {

using namespace std::chrono_literals;

const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);
const QString fixtures = QStringLiteral(APP_FIXTURES);

// Colours no theme draws, so that where they show on the screen says what is there.
const QColor notifyingIconColour(0, 255, 0);
const QColor quietIconColour(0, 0, 255);
const QColor terminalIconColour(255, 0, 0);
const QColor folderIconColour(255, 255, 0);
const QColor terminalBackground(255, 0, 255);

class NewUser : public X11Test {
public:
    static void SetUpTestSuite() { startSession({.tray = true}); }

protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        ASSERT_TRUE(m_scratch.isValid());
    }

    void TearDown() override {
        for (const auto& process : m_processes) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QString configHome() const { return m_folder.fileLocations().roots().configHome; }
    QString applications() const { return m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications"); }

    QString iconFile(const QString& name, const QColor& colour) const {
        return solidIconFile(m_scratch.path(), name, colour);
    }
    // A desktop entry of the user's own, as an installed app has; its id is the file's name.
    bool writeEntry(const QString& id, const QString& body) const {
        QDir().mkpath(applications());
        QFile entry(applications() + u'/' + id + QStringLiteral(".desktop"));
        return entry.open(QIODevice::WriteOnly) &&
               entry.write("[Desktop Entry]\nType=Application\n" + body.toUtf8()) > 0;
    }
    bool pin(const QJsonArray& items, const QString& more = {}) const {
        return writeDefaultProfile(configHome(), items, more);
    }
    static QJsonObject pinnedApp(const QString& id, const QString& name) {
        return {{"app", QJsonObject{{"bundleIdentifier", id}, {"name", name}}}};
    }

    QProcess& start() {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(quaylineExecutable, {});
        EXPECT_TRUE(process->waitForStarted(int(helperStartTimeout.count()))) << process->errorString().toStdString();
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }
    // Starts the program, onboarding finished unless the test wrote preferences, and waits until its dock window shows.
    void startDock() {
        ASSERT_TRUE(writeFinishedOnboardingUnlessWritten(configHome()));
        start();
        ASSERT_TRUE(waitUntil([&] { return (m_dock = dockWindow(session())).has_value(); }, helperStartTimeout))
            << "no dock window";
    }

    std::optional<QPoint> iconOnDock(const QColor& colour) { return test::iconOnDock(session(), colour, m_dock); }
    std::optional<WindowGeometry> preflightSheet() const;
    bool clickForward(const WindowGeometry& sheet) const;
    // Waits until the stored preflight step reads `step`.
    bool storedStep(const char* step) const;
    bool moveTo(QPoint point) const {
        return session()
            .run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())})
            .has_value();
    }
    bool clickAt(QPoint point, int button = 1) const { return test::clickAt(session(), point, button); }

    // The program's visible windows besides the dock and the status item: its panels and menus.
    QList<WindowGeometry> panels() const {
        QList<WindowGeometry> shown;
        const std::optional<TrayIcon> tray = trayIcon(session());
        for (const quint32 window : windowsOfQuayline(session(), true)) {
            if ((m_dock && window == m_dock->window) || (tray && window == tray->window)) continue;
            if (const auto geometry = geometryOf(session(), window); geometry && geometry->frame.width() >= 40)
                shown << *geometry;
        }
        return shown;
    }
    // A panel the program shows above the dock, once one is there (an icon's name shows in a lower window).
    std::optional<WindowGeometry> panelAboveTheDock() {
        std::optional<WindowGeometry> found;
        waitUntil([&] {
            for (const WindowGeometry& panel : panels())
                if (m_dock && panel.frame.height() >= 60 && panel.frame.bottom() <= m_dock->frame.bottom() &&
                    panel.frame.top() < m_dock->frame.top())
                    found = panel;
            return found.has_value();
        });
        return found;
    }

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    QTemporaryDir m_scratch;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::optional<WindowGeometry> m_dock;
};

// Alt with a letter is a menu mnemonic and a readline key: a new user's dock grabs none of them, so they reach the
// terminal in front (Alt+H never did while the dock ran).
TEST_F(NewUser, alt_letters_reach_the_terminal_in_front_while_the_dock_runs) {
    ASSERT_NO_FATAL_FAILURE(startDock());
    const QString typed = m_scratch.filePath(QStringLiteral("typed"));
    const XvfbSession::StartedClient term = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-xrm"), QStringLiteral("XTerm*metaSendsEscape: true"),
                                  QStringLiteral("-geometry"), QStringLiteral("40x8+40+40"), QStringLiteral("-e"),
                                  QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("cat > '%1'").arg(typed)});
    ASSERT_NE(term.window, 0u) << session().errorMessage().toStdString();
    const auto endTerm = qScopeGuard([&] {
        term.process->kill();
        term.process->waitForFinished(5000);
    });
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                          QString::number(term.window)}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("alt+h"), QStringLiteral("alt+w"),
                               QStringLiteral("alt+p"), QStringLiteral("alt+c"), QStringLiteral("Return")}));
    QByteArray received;
    EXPECT_TRUE(waitUntil([&] {
        QFile file(typed);
        if (file.open(QIODevice::ReadOnly)) received = file.readAll();
        return received.contains('\n');
    })) << "the terminal got "
        << received.toStdString();
    EXPECT_EQ(received, QByteArray("\x1bh\x1bw\x1bp\x1b"
                                   "c\n"));
}

// The permission preflight over the Setup page, once it shows: the sheet's window, titled "Permissions".
std::optional<WindowGeometry> NewUser::preflightSheet() const {
    std::optional<WindowGeometry> found;
    waitUntil(
        [&] {
            found.reset();
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (windowNameOf(session(), window) == QLatin1String("Permissions"))
                    found = geometryOf(session(), window);
            // It grows to its least size once shown.
            return found && found->frame.width() >= 620 && found->frame.height() >= 500;
        },
        helperStartTimeout);
    return found;
}

// Clicks the sheet's way forward (Next, or Done on the last step), which sits rightmost in the bottom-right corner.
bool NewUser::clickForward(const WindowGeometry& sheet) const {
    const std::optional<QRect> inside = clientAreaOf(session(), sheet.window);
    if (!inside) return false;
    // The sheet keeps 20 points around its content; the buttons are 104 × 32.
    return clickAt(inside->bottomRight() - QPoint(20 + 52, 20 + 16));
}

bool NewUser::storedStep(const char* step) const {
    return waitUntil(
        [&] { return storedPreference(configHome(), QStringLiteral("setupIntroStep")) == QLatin1String(step); },
        helperStartTimeout);
}

TEST_F(NewUser, a_first_launch_runs_onboarding_and_shows_the_dock_only_once_the_preflight_is_done) {
    QElapsedTimer clock;
    clock.start();
    start();
    const std::optional<WindowGeometry> sheet = preflightSheet();
    ASSERT_TRUE(sheet) << "no permission preflight " << clock.elapsed() << " ms after the start";
    std::printf("the preflight showed %lld ms after the start\n", static_cast<long long>(clock.elapsed()));
    // The settings window it stands on, at the size it opens with.
    const QList<quint32> ours = windowsOfQuayline(session(), true);
    EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [&](quint32 window) {
        const auto geometry = geometryOf(session(), window);
        return windowNameOf(session(), window) == QLatin1String("Quayline Pro") && geometry &&
               geometry->frame.width() >= 760;
    })) << "no settings window under the sheet";

    // Through the steps, each one stored as it is reached; the dock waits all along.
    for (const char* step : {"1", "2"}) {
        ASSERT_TRUE(clickForward(*sheet));
        ASSERT_TRUE(storedStep(step)) << "step " << step << " not stored";
        EXPECT_FALSE(dockWindow(session(), false)) << "a dock window, mapped or not, before onboarding was done";
    }
    EXPECT_EQ(storedPreference(configHome(), QStringLiteral("hasCompletedOnboarding")), QLatin1String("None"));

    ASSERT_TRUE(clickForward(*sheet));
    ASSERT_TRUE(waitUntil([&] { return (m_dock = dockWindow(session())).has_value(); }, helperStartTimeout))
        << "no dock window after Done";
    EXPECT_GE(m_dock->frame.width(), 100);
    EXPECT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("hasCompletedOnboarding")) == QLatin1String("True");
    })) << "onboarding not stored as done";
    EXPECT_TRUE(storedStep("0"));
    EXPECT_TRUE(waitUntil([&] {
        const QList<quint32> shown = windowsOfQuayline(session(), true);
        return std::none_of(shown.begin(), shown.end(), [&](quint32 window) {
            return windowNameOf(session(), window) == QLatin1String("Permissions");
        });
    })) << "the sheet stayed";
    // The profiles it starts with are written for it: the default one.
    QString profiles;
    EXPECT_TRUE(waitUntil([&] {
        profiles = storedPreference(configHome(), QStringLiteral("dockProfiles"));
        return profiles.contains(QLatin1String("\"id\":\"default\""));
    })) << profiles.toStdString();
}

TEST_F(NewUser, a_quit_at_the_third_preflight_step_resumes_there_at_the_next_launch) {
    QProcess& first = start();
    std::optional<WindowGeometry> sheet = preflightSheet();
    ASSERT_TRUE(sheet) << "no permission preflight";
    for (const char* step : {"1", "2"}) {
        ASSERT_TRUE(clickForward(*sheet));
        ASSERT_TRUE(storedStep(step)) << "step " << step << " not stored";
    }
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(int(helperStartTimeout.count()))) << "SIGTERM did not end it";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // The quit closed the sheet without completing anything.
    EXPECT_NE(storedPreference(configHome(), QStringLiteral("hasCompletedOnboarding")), QLatin1String("True"));
    EXPECT_EQ(storedPreference(configHome(), QStringLiteral("setupIntroStep")), QLatin1String("2"));

    start();
    sheet = preflightSheet();
    ASSERT_TRUE(sheet) << "no permission preflight at the second launch";
    EXPECT_FALSE(dockWindow(session()));
    // At the last step the way forward is Done: one click finishes.
    ASSERT_TRUE(clickForward(*sheet));
    EXPECT_TRUE(waitUntil([&] { return dockWindow(session()).has_value(); }, helperStartTimeout))
        << "the second launch did not resume at the last step";
    EXPECT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("hasCompletedOnboarding")) == QLatin1String("True");
    }));
}

struct LaunchCase {
    const char* name;
    bool startupNotify;
};

class ClickOnAPinnedApp : public NewUser, public ::testing::WithParamInterface<LaunchCase> {};

// The launched app writes its environment to a file: the startup id is there, and announced to the desktop, only
// when its entry asks for startup notification.
TEST_P(ClickOnAPinnedApp, launches_it_with_a_startup_id_exactly_when_its_entry_asks_for_one) {
    const bool notify = GetParam().startupNotify;
    const QString id = QStringLiteral("org.example.NewUserEnvironment");
    const QString written = m_scratch.filePath(QStringLiteral("environment"));
    const QString icon = iconFile(QStringLiteral("app"), notify ? notifyingIconColour : quietIconColour);
    ASSERT_TRUE(writeEntry(id, QStringLiteral("Name=Environment\nExec=python3 %1/write-environment.py %2\n"
                                              "Icon=%3\nStartupNotify=%4\n")
                                   .arg(fixtures, written, icon, notify ? "true" : "false")));
    ASSERT_TRUE(pin({pinnedApp(id, QStringLiteral("Environment"))}));
    X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    probe.watchStartupMessages();
    ASSERT_NO_FATAL_FAILURE(startDock());
    const std::optional<QPoint> at = iconOnDock(notify ? notifyingIconColour : quietIconColour);
    ASSERT_TRUE(at) << "the pinned app's icon is not on the dock";

    ASSERT_TRUE(clickAt(*at));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(written); }, 10s)) << "the app did not start";
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString startupId;
    for (const QByteArray& variable : file.readAll().split('\0'))
        if (variable.startsWith("DESKTOP_STARTUP_ID=")) startupId = QString::fromUtf8(variable.mid(19));

    const auto announced = [&](const char* type) {
        probe.drain();
        for (const QString& message : probe.startupMessages())
            if (message.startsWith(QLatin1String(type))) return true;
        return false;
    };
    if (!notify) {
        EXPECT_TRUE(startupId.isEmpty()) << startupId.toStdString();
        // The announcement would go out before the app starts: it would be here by now.
        probe.roundTrip();
        EXPECT_FALSE(announced("new:")) << probe.startupMessages().join(u'\n').toStdString();
        return;
    }
    ASSERT_FALSE(startupId.isEmpty()) << "no DESKTOP_STARTUP_ID in the launched app's environment";
    EXPECT_TRUE(startupId.contains(QLatin1String("_TIME"))) << startupId.toStdString();
    const QString idField = QStringLiteral("ID=\"%1\"").arg(startupId);
    ASSERT_TRUE(waitUntil([&] { return announced("new:"); })) << "no _NET_STARTUP_INFO message";
    EXPECT_TRUE(probe.startupMessages().first().contains(idField)) << probe.startupMessages().first().toStdString();
    // The app ends without a window: the launch is ended with it.
    EXPECT_TRUE(waitUntil(
        [&] {
            probe.drain();
            const QStringList& messages = probe.startupMessages();
            return std::any_of(messages.begin(), messages.end(), [&](const QString& message) {
                return message.startsWith(QLatin1String("remove:")) && message.contains(idField);
            });
        },
        15s))
        << probe.startupMessages().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, ClickOnAPinnedApp,
                         ::testing::Values(LaunchCase{"StartupNotify", true}, LaunchCase{"NoStartupNotify", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A running terminal pinned to the dock, its window away from the dock, in a colour of its own.
class RunningAppOnTheDock : public NewUser {
protected:
    void SetUp() override {
        NewUser::SetUp();
        if (HasFatalFailure()) return;
        const QString id = QStringLiteral("org.example.NewUserTerm");
        ASSERT_TRUE(
            writeEntry(id, QStringLiteral("Name=Term\nExec=xterm -class NewUserTerm\nStartupWMClass=NewUserTerm\n"
                                          "Icon=%1\n")
                               .arg(iconFile(QStringLiteral("term"), terminalIconColour))));
        // Previews, and their opening when the pointer rests on an icon, are off until the user turns them on.
        ASSERT_TRUE(pin({pinnedApp(id, QStringLiteral("Term"))},
                        QStringLiteral("'enableWindowPreviews': True, 'hoverToActivate': True")));
        m_term = session().startClientWindow(QStringLiteral("xterm"),
                                             {QStringLiteral("-class"), QStringLiteral("NewUserTerm"),
                                              QStringLiteral("-bg"), terminalBackground.name(),
                                              QStringLiteral("-geometry"), QStringLiteral("40x12+20+60")});
        ASSERT_NE(m_term.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(startDock());
        m_icon = iconOnDock(terminalIconColour);
        ASSERT_TRUE(m_icon) << "the terminal's icon is not on the dock";
    }

    void TearDown() override {
        // The session outlives the test: its terminal goes with the test.
        if (m_term.process) {
            m_term.process->kill();
            m_term.process->waitForFinished(5000);
        }
        NewUser::TearDown();
    }

    XvfbSession::StartedClient m_term;
    std::optional<QPoint> m_icon;
};

TEST_F(RunningAppOnTheDock, resting_on_its_icon_opens_the_preview_panel_with_the_windows_pixels) {
    ASSERT_TRUE(moveTo(*m_icon));
    std::optional<WindowGeometry> panel;
    int pixels = 0;
    // The panel comes after the pointer has rested, and shows the capture once it is in.
    EXPECT_TRUE(waitUntil(
        [&] {
            panel = panelAboveTheDock();
            if (!panel) return false;
            pixels = colourCount(grabRootWindow(session()), panel->frame, terminalBackground, 40);
            return pixels >= 400;
        },
        15s))
        << (panel ? "a panel without the window's pixels" : "no panel") << " (" << pixels << " pixels)";
}

TEST_F(RunningAppOnTheDock, a_right_click_on_its_icon_opens_its_action_panel) {
    ASSERT_TRUE(clickAt(*m_icon, 3));
    const std::optional<WindowGeometry> panel = panelAboveTheDock();
    ASSERT_TRUE(panel) << "no panel above the dock";
    // Its actions, not the window's preview.
    EXPECT_LT(colourCount(grabRootWindow(session()), panel->frame, terminalBackground, 40), 40);
}

TEST_F(NewUser, a_theme_icon_that_is_a_fifo_leaves_the_dock_showing_with_its_other_icons) {
    // Both entries name icons of the user's own hicolor folder: one picture, one FIFO that no one ever writes.
    const QString icons = m_folder.fileLocations().roots().dataHome + QStringLiteral("/icons/hicolor/48x48/apps");
    ASSERT_TRUE(QDir().mkpath(icons));
    ASSERT_EQ(::mkfifo(QFile::encodeName(icons + QStringLiteral("/org.example.Pipe.png")).constData(), 0600), 0);
    ASSERT_FALSE(solidIconFile(icons, QStringLiteral("org.example.Quiet"), quietIconColour).isEmpty());
    ASSERT_TRUE(writeEntry(QStringLiteral("org.example.Pipe"),
                           QStringLiteral("Name=Pipe\nExec=true\nIcon=org.example.Pipe\n")));
    ASSERT_TRUE(writeEntry(QStringLiteral("org.example.Quiet"),
                           QStringLiteral("Name=Quiet\nExec=true\nIcon=org.example.Quiet\n")));
    ASSERT_TRUE(pin({pinnedApp(QStringLiteral("org.example.Pipe"), QStringLiteral("Pipe")),
                     pinnedApp(QStringLiteral("org.example.Quiet"), QStringLiteral("Quiet"))}));
    ASSERT_NO_FATAL_FAILURE(startDock());
    EXPECT_TRUE(iconOnDock(quietIconColour)) << "the theme's picture does not show on the dock";
}

TEST_F(NewUser, a_click_on_a_pinned_folder_opens_its_panel) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"one.txt", "two.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(pin({QJsonObject{{"folder", QJsonObject{{"path", folder.path()},
                                                        {"name", "Papers"},
                                                        {"customIconPath", iconFile("folder", folderIconColour)}}}}},
                    // Without it a click opens the folder in the file manager.
                    QStringLiteral("'folderClickShowsContents': True")));
    ASSERT_NO_FATAL_FAILURE(startDock());
    const std::optional<QPoint> at = iconOnDock(folderIconColour);
    ASSERT_TRUE(at) << "the folder's icon is not on the dock";
    ASSERT_TRUE(panels().isEmpty());
    ASSERT_TRUE(clickAt(*at));
    EXPECT_TRUE(panelAboveTheDock()) << "no folder panel above the dock";
}

TEST_F(NewUser, the_status_items_menu_quits_the_program) {
    ASSERT_TRUE(writeFinishedOnboardingUnlessWritten(configHome()));
    QProcess& quayline = start();
    const std::optional<TrayIcon> icon = settledTrayIcon(session());
    ASSERT_TRUE(icon) << "no status item in trayer's panel";
    std::optional<quint32> menu;
    ASSERT_TRUE(clickAt(icon->centre));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (window != icon->window && isPopupMenu(session(), window)) menu = window;
            return menu.has_value();
        },
        helperStartTimeout))
        << "the status menu did not open";
    // Quit is the menu's last entry: Up from no entry takes it.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up")}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return quayline.state() == QProcess::NotRunning; }, 10s)) << "still running";
    EXPECT_EQ(quayline.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quayline.exitCode(), 0);
}

} // namespace
} // namespace quayline::test
