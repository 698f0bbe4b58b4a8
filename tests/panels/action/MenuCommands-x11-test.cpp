#include "panels/action/MenuCommandsModel.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/ChildPanelRow.h"
#include "panels/action/AppActionsPanel.h"
#include "panels/action/CommandPinButton.h"
#include "panels/action/MenuBarBrowserPanel.h"
#include "panels/action/MenuCommandListSection.h"
#include "panels/action/MenuCommandRow.h"
#include "platform/x11/X11KeyTap.h"

#include "model/MenuCommandKeys.h"
#include "platform/PreferencesDomain.h"
#include "platform/SerialQueue.h"
#include "settings/store/SettingsStore.h"
#include "support/EndProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <csignal>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

// Real exporters under Xvfb on a private bus: the test app of tests/support through com.canonical.dbusmenu named
// by its window's KDE properties or by an AppMenu registrar, and as a GtkApplication through org.gtk.Menus and
// org.gtk.Actions.
class MenuCommandsX11Test : public test::X11PlatformTest, public testing::WithParamInterface<const char*> {
public:
    // One private bus for the whole program: the platform's D-Bus features keep the first session bus.
    static void SetUpTestSuite() {
        if (!s_bus) s_bus = std::make_unique<test::PrivateSessionBus>();
        X11Test::SetUpTestSuite();
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(s_bus->isRunning()) << s_bus->errorMessage().toStdString();
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::install(&m_platform->applicationPreferences());
        m_service = std::make_unique<MenuBarService>(*m_platform);
    }
    void TearDown() override {
        if (m_app) {
            test::signalProcess(*m_app, SIGCONT);
            test::endProcess(*m_app);
        }
        MenuBarService::readingPool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        m_service.reset();
        SettingsStore::install(nullptr);
        X11PlatformTest::TearDown();
    }

    // Starts the exporter and waits until its menus can be read.
    void startExporter(const char* mode) {
        const QString ready = m_files.filePath(QStringLiteral("ready"));
        const auto started = session().startClientWindow(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(MENU_EXPORTER_APP), QString::fromLatin1(mode), recordPath(), ready});
        ASSERT_TRUE(started.process) << session().errorMessage().toStdString();
        m_app = started.process;
        m_pid = started.pid;
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(ready); }, 20s)) << "the exporter did not get ready";
        ASSERT_TRUE(
            waitUntil([&] { return MenuBarService::readMenuBar(m_platform->appMenus(), m_pid).has_value(); }, 20s));
        m_runningApp = m_platform->workspace().runningApplication(m_pid).value_or(
            platform::RunningApp{.pid = m_pid, .bundleIdentifier = QStringLiteral("org.example.MenuExporter")});
        if (m_runningApp.bundleIdentifier.isEmpty())
            m_runningApp.bundleIdentifier = QStringLiteral("org.example.MenuExporter");
    }

    QString recordPath() const { return m_files.filePath(QStringLiteral("activations")); }
    QStringList activations() const {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Every press has been checked and sent.
    void drainPresses() {
        ASSERT_TRUE(platform::SerialQueue::waitAllIdle(10s));
        QCoreApplication::processEvents();
    }

    MenuBarItem itemTitled(const MenuCommandsModel& model, const QString& title) const {
        for (const MenuBarItem& menu : model.snapshot()->topLevelMenus)
            if (auto item = MenuBarService::findItem(title, menu.children)) return *item;
        ADD_FAILURE() << title.toStdString();
        return {};
    }

    int uses(const QString& title) const {
        for (const CommandUsageEntry& entry : MenuBarService::usageEntries(m_runningApp.bundleIdentifier, 100))
            if (entry.title == title) return entry.count;
        return 0;
    }

    static std::unique_ptr<test::PrivateSessionBus> s_bus;
    QTemporaryDir m_files;
    std::unique_ptr<MenuBarService> m_service;
    QProcess* m_app = nullptr;
    pid_t m_pid = 0;
    platform::RunningApp m_runningApp;
};

std::unique_ptr<test::PrivateSessionBus> MenuCommandsX11Test::s_bus;

TEST_P(MenuCommandsX11Test, the_snapshot_pins_and_presses_of_a_real_exporter) {
    startExporter(GetParam());
    ASSERT_FALSE(HasFatalFailure());

    MenuCommandsModel model{*m_service};
    model.load(m_pid, m_runningApp);
    ASSERT_TRUE(waitUntil([&] { return model.snapshot().has_value(); }, 10s));

    // What pruning keeps: no separators, no disabled Print, no menu of only a separator and a disabled item.
    const MenuBarSnapshot& snapshot = *model.snapshot();
    ASSERT_EQ(snapshot.topLevelMenus.size(), 1u);
    const MenuBarItem& file = snapshot.topLevelMenus[0];
    EXPECT_EQ(file.title, QStringLiteral("File"));
    ASSERT_EQ(file.children.size(), 2u);
    EXPECT_EQ(file.children[0].title, QStringLiteral("Save"));
    EXPECT_EQ(file.children[0].shortcutDisplay(), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(file.children[1].title, QStringLiteral("Export"));
    ASSERT_EQ(file.children[1].children.size(), 1u);
    EXPECT_EQ(file.children[1].children[0].title, QStringLiteral("PDF"));

    // A pin lists and is stored.
    model.togglePin(QStringLiteral("Save"), QStringLiteral("File"));
    MenuCommandsModel reopened{*m_service};
    reopened.load(m_pid, m_runningApp);
    ASSERT_TRUE(reopened.snapshot());
    ASSERT_EQ(reopened.displayedCommands({}).size(), 1u);
    EXPECT_TRUE(reopened.listsPinnedCommands());
    EXPECT_EQ(reopened.displayedCommands({})[0].item.title, QStringLiteral("Save"));
    EXPECT_TRUE(m_platform->applicationPreferences().persistentValue(SettingsKeys::menuBarPinnedCommands().name()));

    // The row, then Ctrl+S typed while the panel has the keyboard: Save runs once each, and counts.
    reopened.perform(reopened.displayedCommands({})[0].item, QStringLiteral("File"));
    ASSERT_TRUE(waitUntil([&] { return activations() == QStringList{QStringLiteral("Save")}; }, 10s))
        << activations().join(u',').toStdString();
    const QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    const auto resolved = MenuBarService::resolveShortcut(ctrlS, *reopened.snapshot());
    ASSERT_TRUE(resolved);
    reopened.perform(resolved->item, resolved->menuTitle);
    // PDF after it: were Save pressed twice, the second would come before PDF.
    reopened.perform(itemTitled(reopened, QStringLiteral("PDF")), QStringLiteral("File"));
    ASSERT_TRUE(waitUntil([&] { return activations().size() >= 3; }, 10s)) << activations().join(u',').toStdString();
    drainPresses();
    EXPECT_EQ(activations(), (QStringList{QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("PDF")}));
    EXPECT_EQ(uses(QStringLiteral("Save")), 2);

    // After the app quits, the stale row presses nothing; the use still counts.
    test::endProcess(*m_app);
    m_app = nullptr;
    const int presses = m_service->pressesMade();
    reopened.perform(itemTitled(reopened, QStringLiteral("Save")), QStringLiteral("File"));
    drainPresses();
    EXPECT_EQ(m_service->pressesMade(), presses);
    EXPECT_EQ(uses(QStringLiteral("Save")), 3);
}

INSTANTIATE_TEST_SUITE_P(Exporters, MenuCommandsX11Test, testing::Values("dbusmenu", "registrar", "gtk"),
                         [](const auto& info) { return std::string(info.param); });

class MenuCommandsDbusmenuX11Test : public MenuCommandsX11Test {};

TEST_F(MenuCommandsDbusmenuX11Test, an_id_the_app_gave_to_another_item_presses_nothing) {
    startExporter("dbusmenu");
    ASSERT_FALSE(HasFatalFailure());
    MenuCommandsModel model{*m_service};
    model.load(m_pid, m_runningApp);
    ASSERT_TRUE(waitUntil([&] { return model.snapshot().has_value(); }, 10s));
    const MenuBarItem save = itemTitled(model, QStringLiteral("Save"));

    ::kill(m_pid, SIGUSR1); // Save's id now belongs to Close
    ASSERT_TRUE(waitUntil([&] { return activations().contains(QStringLiteral("rebuilt")); }, 10s));
    model.perform(save, QStringLiteral("File"));
    drainPresses();
    EXPECT_EQ(m_service->pressesMade(), 0);
    // The rebuilt menus still answer: a fresh reading presses Close.
    const auto current = MenuBarService::readMenuBar(m_platform->appMenus(), m_pid);
    ASSERT_TRUE(current);
    const auto close = MenuBarService::findItem(QStringLiteral("Close"), current->topLevelMenus[0].children);
    ASSERT_TRUE(close && close->axElement);
    EXPECT_EQ(close->axElement->itemId, save.axElement->itemId);
    m_service->press(*close->axElement, m_pid);
    ASSERT_TRUE(waitUntil([&] { return activations().contains(QStringLiteral("Close")); }, 10s));
    EXPECT_FALSE(activations().contains(QStringLiteral("Save")));
    EXPECT_EQ(uses(QStringLiteral("Save")), 1);
}

TEST_F(MenuCommandsDbusmenuX11Test, an_app_that_stops_answering_gives_no_snapshot_within_the_time_limit) {
    startExporter("dbusmenu");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(::kill(m_pid, SIGSTOP), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(MenuBarService::readMenuBar(m_platform->appMenus(), m_pid));
    // One call waits out its limit, and the reading ends there.
    EXPECT_LT(timer.elapsed(), 2 * platform::AppMenus::callTimeout.count() + 1000);
    EXPECT_GE(timer.elapsed(), platform::AppMenus::callTimeout.count() - 100);
}

// More readings of an app that stopped answering than Qt's pool has threads (the program caps it): the pool stays
// free for Qt's own painting, and the readings end at their time-outs while the main thread waits.
TEST_F(MenuCommandsDbusmenuX11Test,
       readings_of_an_app_that_stops_answering_leave_qts_pool_free_while_the_main_thread_waits) {
    startExporter("dbusmenu");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(::kill(m_pid, SIGSTOP), 0);
    QThreadPool& shared = *QThreadPool::globalInstance();
    const int sharedThreads = shared.maxThreadCount();
    shared.setMaxThreadCount(2);
    int answered = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 4; ++i)
        m_service->snapshot(m_pid, [&](std::optional<MenuBarSnapshot> snapshot) {
            EXPECT_FALSE(snapshot);
            ++answered;
        });

    QSemaphore painted;
    shared.start([&painted] { painted.release(); });
    EXPECT_TRUE(painted.tryAcquire(1, 1000)) << "a task of Qt's pool waited for the readings";
    // Two rounds of readings on their own threads, each ended by its call's time-out.
    EXPECT_TRUE(MenuBarService::readingPool().waitForDone(int(4 * platform::AppMenus::readingTimeout.count())));
    EXPECT_LT(timer.elapsed(), 2 * platform::AppMenus::readingTimeout.count() + 1000);
    shared.setMaxThreadCount(sharedThreads);
    EXPECT_TRUE(waitUntil([&] { return answered == 4; }));
}

TEST_F(MenuCommandsDbusmenuX11Test, an_xterm_exports_no_menus) {
    const auto term = session().startClientWindow(QStringLiteral("xterm"), {});
    ASSERT_TRUE(term.process) << session().errorMessage().toStdString();
    EXPECT_FALSE(MenuBarService::readMenuBar(m_platform->appMenus(), term.pid));
    std::optional<MenuBarSnapshot> result{MenuBarSnapshot{}};
    bool done = false;
    m_service->snapshot(term.pid, [&](std::optional<MenuBarSnapshot> snapshot) {
        result = std::move(snapshot);
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }, 10s));
    EXPECT_FALSE(result);
    test::endProcess(*term.process);
}

// The app actions panel over the GTK exporter, whose window runs Save on Ctrl+S itself: while the panel shows, a row
// and Ctrl+S typed into the app's focused window each run Save once, a pin lists and is stored, the browser lists
// and searches the app's menus.
class AppPanelMenuCommandsX11Test : public MenuCommandsX11Test {
protected:
    void SetUp() override {
        MenuCommandsX11Test::SetUp();
        if (HasFatalFailure()) return;
        MenuBarService::setShared(m_service.get());
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
    }
    void TearDown() override {
        m_panel.reset();
        m_router.reset();
        MenuBarService::setShared(nullptr);
        MenuCommandsX11Test::TearDown();
    }
    std::unique_ptr<AppActionsPanel> openPanel(const platform::RunningApp& app) {
        AppActionsPanelSource source;
        source.state.key = source.state.bundleIdentifier = app.bundleIdentifier;
        source.state.runningApp = app;
        source.state.pid = app.pid;
        source.spacingMetrics.isNativeMenu = false;
        source.keyboardInputRouter = m_router.get();
        source.onDismiss = [this] { ++m_dismissals; };
        return std::make_unique<AppActionsPanel>(*m_platform, source);
    }
    bool focus(quint32 window) {
        session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)});
        return waitUntil([&] {
            const auto active = session().run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
            return active && active->trimmed().toUInt() == window;
        });
    }
    quint32 exporterWindow() const {
        QFile ready(m_files.filePath(QStringLiteral("ready")));
        return ready.open(QIODevice::ReadOnly) ? QString::fromUtf8(ready.readAll()).trimmed().toUInt() : 0;
    }
    bool typeKey(const char* chord) {
        return session()
            .run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(chord)})
            .has_value();
    }

    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<AppActionsPanel> m_panel;
    int m_dismissals = 0;
};

TEST_F(AppPanelMenuCommandsX11Test, a_row_and_ctrl_s_each_run_save_once_a_pin_persists_and_the_browser_searches) {
    startExporter("gtk");
    ASSERT_FALSE(HasFatalFailure());
    const quint32 window = exporterWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(focus(window));
    // The window runs Save on Ctrl+S by itself.
    ASSERT_TRUE(typeKey("ctrl+s"));
    ASSERT_TRUE(waitUntil([&] { return activations() == QStringList{QStringLiteral("Save")}; }, 10s));

    m_panel = openPanel(m_runningApp);
    ASSERT_TRUE(waitUntil([&] { return m_panel->commands()->snapshot().has_value(); }, 10s));
    auto& keyTap = dynamic_cast<platform::x11::X11KeyTap&>(m_platform->keyTap());
    ASSERT_TRUE(waitUntil([&] { return m_router->isKeyDownTapActive() && keyTap.hasGrabs(); }));
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(typeKey("ctrl+s"));
    ASSERT_TRUE(waitUntil([&] { return m_dismissals == 1; }, 10s));
    drainPresses();
    m_panel.reset();
    ASSERT_TRUE(waitUntil([&] { return !keyTap.hasGrabs(); }));
    // Ctrl+P reaches the window only now: had the window seen Ctrl+S as well, its Save would stand before PDF.
    ASSERT_TRUE(typeKey("ctrl+p"));
    ASSERT_TRUE(waitUntil([&] { return activations().contains(QStringLiteral("PDF")); }, 10s));
    EXPECT_EQ(activations(), (QStringList{QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("PDF")}));
    EXPECT_EQ(uses(QStringLiteral("Save")), 1) << "the window's own Save is none of ours";

    // The panel lists Save as used; its row runs it once more, and its pin is stored and listed.
    m_panel = openPanel(m_runningApp);
    ASSERT_TRUE(waitUntil([&] { return m_panel->commands()->snapshot().has_value(); }, 10s));
    ASSERT_TRUE(m_panel->commandList());
    ASSERT_EQ(m_panel->commandList()->rows().size(), 1u);
    EXPECT_EQ(m_panel->commandList()->headerText(), QStringLiteral("Recent Commands"));
    m_panel->commandList()->rows()[0]->trigger();
    EXPECT_EQ(m_dismissals, 2);
    ASSERT_TRUE(waitUntil([&] { return activations().size() == 4; }, 10s));
    drainPresses();
    EXPECT_EQ(activations().last(), QStringLiteral("Save"));
    EXPECT_EQ(uses(QStringLiteral("Save")), 2);
    EXPECT_EQ(activations().size(), 4);

    m_panel->commandList()->rows()[0]->pinButton()->toggle();
    EXPECT_TRUE(m_platform->applicationPreferences().persistentValue(SettingsKeys::menuBarPinnedCommands().name()));
    m_panel = openPanel(m_runningApp);
    ASSERT_TRUE(waitUntil([&] { return m_panel->commands()->snapshot().has_value(); }, 10s));
    EXPECT_EQ(m_panel->commandList()->headerText(), QStringLiteral("Pinned Commands"));

    // The browser of the same model: the app's menus, and a search into them.
    std::unique_ptr<QWidget> content(m_panel->browseCommandsRow()->buildContent());
    auto* browser = qobject_cast<MenuBarBrowserPanel*>(content.get());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->rowTitles(), QStringList{QStringLiteral("File")});
    browser->setSearchText(QStringLiteral("pd"));
    EXPECT_EQ(browser->rowTitles(), QStringList{QStringLiteral("PDF")});
}

TEST_F(AppPanelMenuCommandsX11Test, an_xterms_panel_shows_the_browser_loading) {
    const auto term = session().startClientWindow(QStringLiteral("xterm"), {});
    ASSERT_TRUE(term.process) << session().errorMessage().toStdString();
    const platform::RunningApp app = m_platform->workspace().runningApplication(term.pid).value_or(
        platform::RunningApp{.pid = term.pid, .bundleIdentifier = QStringLiteral("xterm")});
    m_panel = openPanel(app);
    ASSERT_TRUE(waitUntil([&] { return !m_panel->commands()->isLoading(); }, 10s));
    EXPECT_FALSE(m_panel->commands()->snapshot());
    EXPECT_FALSE(m_panel->commandList()->isVisibleTo(m_panel.get()));
    std::unique_ptr<QWidget> content(m_panel->browseCommandsRow()->buildContent());
    auto* browser = qobject_cast<MenuBarBrowserPanel*>(content.get());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->contentState(), MenuBarBrowserPanel::ContentState::loading);
    content.reset();
    m_panel.reset();
    test::endProcess(*term.process);
}

} // namespace
} // namespace quayline
