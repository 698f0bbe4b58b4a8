#include "panels/action/MenuCommandsModel.h"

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
            ::kill(pid_t(m_app->processId()), SIGCONT);
            test::endProcess(*m_app);
        }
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

} // namespace
} // namespace quayline
