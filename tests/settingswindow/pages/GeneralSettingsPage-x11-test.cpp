// The "Placement & Hiding" page in a window of its own on a private X server with openbox, over a screen coordinator
// with real dock windows: its controls are found through Qt and driven with xdotool, and the dock windows are read
// back with xwininfo.

#include "settingswindow/pages/GeneralSettingsPage.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockView.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/ScreenCoordinator.h"
#include "dock/windows/ScreenCoordinatorParts.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "platform/StatusItem.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/pages/DisplayOverrideRows.h"
#include "settingswindow/pages/GeneralPositionSection.h"
#include "settingswindow/pages/GeneralStartupSection.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::waitUntil;

// The application as the page reaches it: its screen coordinator.
class RunningDocks : public AppActionsProtocol {
public:
    // Keeps a reference and no ownership, so the coordinator handed over here must outlive the
    // calls the page makes through windowsManager().
    explicit RunningDocks(ScreenCoordinator& coordinator)
        : m_coordinator(coordinator) {}
    void initializeApp() override {}
    void installStatusItem() override {}
    void removeStatusItem() override {}
    void setWindowPreviewsEnabled(bool) override {}
    void relaunchApplication() override {}
    void quitApplication() override {}
    ScreenCoordinator* windowsManager() const override { return &m_coordinator; }

private:
    ScreenCoordinator& m_coordinator;
};

// The tests share one path: startDocks() builds the docks, openPage() shows the page wired to
// them, chooseWithKeys() or flip() acts on a control through the X server, and frameOf(),
// xwininfo() and rebuildsLogged() read the outcome from outside Qt's own widget state.
class GeneralPageX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so without this
        // check the lines below would go on to use a platform that may not have been set up.
        if (HasFatalFailure()) return;
        // rebuildsLogged() counts lines in the debug log, so debug mode and the logger are both on
        // before the parts and the coordinator exist to write anything.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(m_platform->fileLocations(), m_platform->scheduler(), m_platform->clock());
        DebugLogger::startObserving();
        m_parts = std::make_unique<test::ScreenCoordinatorParts>(*m_platform);
    }
    // Order matters: the page goes first because it was given the platform and the actions object,
    // then the coordinator, then the parts that made it, and the base class last because all of
    // them were built on its platform.
    void TearDown() override {
        m_window.reset();
        m_coordinator.reset();
        m_parts.reset();
        DebugLogger::uninstall();
        X11PlatformTest::TearDown();
    }

    // The docks of every display, mapped.
    void startDocks(int count) {
        // An ASSERT that fails here leaves this function and not the test, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE. After such a failure m_actions stays null.
        m_coordinator = m_parts->makeCoordinator();
        ASSERT_TRUE(waitUntil([&] {
            if (m_coordinator->windowCount() != count) return false;
            // Visibility is asked of the X server and not of Qt. IsViewable means that the window
            // and all its ancestors are mapped, which also covers a frame put around it by the
            // window manager.
            for (const auto& [id, window] : m_coordinator->windows())
                if (!xwininfo(quint32(window->winId())).contains(QLatin1String("IsViewable"))) return false;
            return true;
        })) << "dock windows: "
            << m_coordinator->windowCount();
        m_actions = std::make_unique<RunningDocks>(*m_coordinator);
    }
    // A test that skips startDocks() opens the page with null application actions, as the
    // launch-on-login test does. The call returns a reference, so it can't use ASSERT, which needs
    // a void function; a window that isn't exposed in time is recorded as a failure and the test
    // goes on.
    GeneralSettingsPage& openPage() {
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("Placement & Hiding"));
        auto* layout = new QVBoxLayout(m_window.get());
        // The layout makes the page a child of m_window, so m_window.reset() deletes it and leaves
        // m_page dangling.
        m_page = new GeneralSettingsPage(*m_platform, m_actions.get());
        layout->addWidget(m_page);
        m_window->setGeometry(20, 20, 600, 520);
        m_window->show();
        EXPECT_TRUE(waitUntil([&] { return m_window->isVisible() && m_window->windowHandle()->isExposed(); }));
        return *m_page;
    }
    // Scrolls the control into view, waits for it to rest, opens its pop-up with a click and walks `steps` rows
    // down from the current choice.
    bool chooseWithKeys(QWidget& control, int steps) {
        m_page->page().scrollToSearchTarget(tunewell::settingsSearchTargetOf(&control));
        auto* options = control.findChild<QComboBox*>();
        if (!options) return false;
        // Rest means two polls in a row with the same centre point. The impossible start value
        // keeps the first poll from counting, and the geometry check refuses a control that is
        // still but not yet scrolled into the window. `last` then holds the point to click.
        QPoint last(-1, -1);
        const bool resting = waitUntil([&] {
            const QPoint now = options->mapToGlobal(options->rect().center());
            const bool same = now == last;
            last = now;
            return same && m_window->geometry().contains(now);
        });
        if (!resting) return false;
        if (!xdotool({QStringLiteral("mousemove"), QString::number(last.x()), QString::number(last.y()),
                      QStringLiteral("click"), QStringLiteral("1")}))
            return false;
        // Keys sent before the pop-up is open would go to whatever has the focus, so the list must
        // be visible first.
        if (!waitUntil([&] { return options->view()->isVisible(); })) return false;
        QStringList keys{QStringLiteral("key")};
        // With `steps` at 2 the arguments become "key Down Down Return". The count is relative to
        // the row selected when the pop-up opens, so a caller that passes an index relies on row 0
        // being the current choice.
        for (int step = 0; step < steps; ++step)
            keys << QStringLiteral("Down");
        return xdotool(keys << QStringLiteral("Return"));
    }
    // Any result at all counts as success, even an empty one, since clicks and key presses print
    // nothing.
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // Clicks the switch of a toggle as a user does, once it rests in view; true once the toggle has taken it.
    bool flip(tunewell::SettingsToggle& toggle) {
        m_page->page().scrollToSearchTarget(tunewell::settingsSearchTargetOf(&toggle));
        QWidget& control = *toggle.switchButton();
        QPoint last(-1, -1);
        if (!waitUntil([&] {
                const QPoint now = control.mapToGlobal(control.rect().center());
                const bool same = now == last;
                last = now;
                return same && m_window->geometry().contains(now);
            }))
            return false;
        bool taken = false;
        // Connected before the click so that the signal can't be missed. The lambda writes to a
        // local by reference and has no context object, so it must be disconnected on the way out,
        // or a later toggle would write to a dead stack frame. `taken` says that the signal fired,
        // not that the switch kept its new state.
        const QMetaObject::Connection seen =
            QObject::connect(&toggle, &tunewell::SettingsToggle::toggled, [&taken] { taken = true; });
        const bool clicked = xdotool({QStringLiteral("mousemove"), QString::number(last.x()), QString::number(last.y()),
                                      QStringLiteral("click"), QStringLiteral("1")});
        const bool done = clicked && waitUntil([&] { return taken; });
        QObject::disconnect(seen);
        return done;
    }
    QString xwininfo(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        // A failed query gives an empty string, in which no search finds IsViewable, so the
        // polling callers simply try again.
        return out ? QString::fromUtf8(*out) : QString();
    }
    QRect frameOf(quint32 window) const {
        const QString info = xwininfo(window);
        const auto number = [&](const char* pattern) {
            // Without a match captured(1) is empty and toInt() gives 0, so a window that can't be
            // read comes back as position 0,0 and size 0x0. Callers can't take x == 0 alone as
            // proof of a place on the left edge.
            return QRegularExpression(QLatin1String(pattern)).match(info).captured(1).toInt();
        };
        // The absolute values are measured from the root window, so a window manager's frame
        // around the window doesn't shift them. The match is case-sensitive, which keeps "Width:"
        // from hitting the "Border width:" line.
        return {number("Absolute upper-left X:\\s+(-?\\d+)"), number("Absolute upper-left Y:\\s+(-?\\d+)"),
                number("Width:\\s+(\\d+)"), number("Height:\\s+(\\d+)")};
    }
    // Pending lines are written out first, or the newest rebuilds would be missing. The count
    // covers the whole log, so a test takes it before and after an action and compares; a log that
    // can't be opened counts as 0.
    int rebuildsLogged() const {
        DebugLogger::writePending();
        QFile log(DebugLogger::logFilePath().value_or(QString()));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("[Screen] rebuildWindows")) : 0;
    }

    // Constructed before SetUp() runs, so it is already in place for the first settings write
    // there, and destroyed after the members below it.
    test::TemporarySettingsStore m_store;
    std::unique_ptr<test::ScreenCoordinatorParts> m_parts;
    std::unique_ptr<ScreenCoordinator> m_coordinator;
    std::unique_ptr<RunningDocks> m_actions;
    std::unique_ptr<QWidget> m_window;
    GeneralSettingsPage* m_page = nullptr;
};

TEST_F(GeneralPageX11Test, orientation_left_rebuilds_once_and_the_dock_stands_on_the_left_edge) {
    ASSERT_NO_FATAL_FAILURE(startDocks(1));
    openPage();
    // Taken once the docks and the page are up, so rebuilds made while starting don't count
    // towards the one expected.
    const int before = rebuildsLogged();
    ASSERT_TRUE(chooseWithKeys(m_page->positionSection().orientationPicker(), 1));

    ASSERT_TRUE(waitUntil([&] { return SettingsStore::read(SettingsKeys::dockPosition()) == DockPosition::left; }));
    QRect frame;
    // The window is looked up again at each poll because a rebuild may replace it, and the count
    // is checked first so that begin() isn't dereferenced on an empty map. A failed query of 0x0
    // can't pass, since its height isn't greater than its width.
    EXPECT_TRUE(waitUntil([&] {
        if (m_coordinator->windowCount() != 1) return false;
        const quint32 window = quint32(m_coordinator->windows().begin()->second->winId());
        frame = frameOf(window);
        return xwininfo(window).contains(QLatin1String("IsViewable")) && frame.x() == 0 &&
               frame.height() > frame.width();
    })) << "dock window at "
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.height(), 800) << "along the whole left edge";
    // This wait ends as soon as the count fits, so by itself it can't rule out a second rebuild.
    // The check after one more turn of the event loop does that.
    EXPECT_TRUE(waitUntil([&] { return rebuildsLogged() == before + 1; }));
    // The coordinator's own check of the new edge comes a turn later and finds the windows already built.
    QCoreApplication::processEvents();
    EXPECT_EQ(rebuildsLogged(), before + 1);
}

class GeneralPageOnSplitScreenX11Test : public GeneralPageX11Test {
public:
    // Runs once before the first test of this suite and takes the place of the base class's static
    // function. The two monitors stand side by side, the second starting at x 640.
    static void SetUpTestSuite() { startSession({.monitors = {QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)}}); }
};

TEST_F(GeneralPageOnSplitScreenX11Test, another_profile_chosen_for_the_second_monitor_shows_its_icons_there) {
    ASSERT_EQ(m_platform->displays().displays().size(), 2);
    DockProfileManager profiles(*m_platform);
    // Shared before the coordinator is made, so the docks are built with this manager in place. It
    // is a local of the test, so the pointer has to be cleared before the test returns.
    DockProfileManager::setShared(&profiles);
    const DockProfile work = profiles.createProfile(
        QStringLiteral("Work"), DockConfiguration{.pinnedItems = {DockItem::app(QStringLiteral("org.example.Notes"),
                                                                                QStringLiteral("Notes"))}});
    ASSERT_NO_FATAL_FAILURE(startDocks(2));
    openPage();
    const platform::DisplayInfo second = m_platform->displays().displays().at(1);
    // Two identifiers are in play: the override rows and the stored mapping use the stable key,
    // while the coordinator's windows and containers are looked up by displayID.
    const QString secondKey = ScreenIdentity::stableIdentifier(m_platform->displays(), second);
    DisplayOverrideRows* rows = nullptr;
    for (DisplayOverrideRows* candidate : m_page->positionSection().displayRows())
        if (candidate->displayKey() == secondKey) rows = candidate;
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->profilePicker(), nullptr);
    // "Active Profile", the profiles in their order: Work is the last.
    const int workIndex = rows->profilePicker()->optionTexts().indexOf(QStringLiteral("Work"));
    // indexOf() gives -1 for a missing name, so this also catches a picker that doesn't list the
    // profile. With options "Active Profile", another profile and "Work", the index is 2, which is
    // also the number of Down presses from the first row.
    ASSERT_GT(workIndex, 0);
    ASSERT_TRUE(chooseWithKeys(*rows->profilePicker(), workIndex));

    const auto barOn = [&](const platform::DisplayInfo& screen) -> DockView* {
        DockContainerView* container = m_coordinator->containerView(screen.displayID);
        return container ? &container->dockView() : nullptr;
    };
    // The bar is fetched anew each time and may be null between rebuilds. One resolved icon
    // matches the single item pinned in the new profile, so the id alone isn't taken as proof that
    // the contents changed.
    EXPECT_TRUE(waitUntil([&] {
        DockView* bar = barOn(second);
        return bar && bar->profileId() == work.id && bar->resolvedPinnedIcons().size() == 1 &&
               m_coordinator->window(second.displayID) &&
               xwininfo(quint32(m_coordinator->window(second.displayID)->winId()))
                   .contains(QLatin1String("IsViewable"));
    }));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()).at(secondKey), work.id);
    DockView* first = barOn(m_platform->displays().displays().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->profileId(), work.id) << "the first monitor keeps the active profile";
    // The page and the docks go before the shared pointer is cleared and `profiles` leaves scope,
    // so neither is left working with a manager that is gone.
    m_window.reset();
    m_coordinator.reset();
    DockProfileManager::setShared(nullptr);
}

// The status item as the application installs and removes it.
class TrayDocks : public AppActionsProtocol {
public:
    explicit TrayDocks(platform::StatusItem& item)
        : m_item(item) {}
    void initializeApp() override {}
    void installStatusItem() override { m_item.install(); }
    void removeStatusItem() override { m_item.remove(); }
    void setWindowPreviewsEnabled(bool) override {}
    void relaunchApplication() override {}
    void quitApplication() override {}
    // Answers from the item itself and keeps no flag, so the page sees the real state even after
    // an install that didn't succeed.
    bool hasStatusBarItem() const override { return m_item.isInstalled(); }

private:
    platform::StatusItem& m_item;
};

class GeneralPageWithTrayX11Test : public GeneralPageX11Test {
public:
    static void SetUpTestSuite() { startSession({.tray = true}); }

protected:
    // The tray's icons of this process: small windows in trayer's panel along the top.
    bool showsTrayIcon() const {
        const auto out = session().run(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--classname"), QCoreApplication::applicationName()});
        if (!out) return false;
        for (const QByteArray& line : out->split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QRect frame = frameOf(line.trimmed().toUInt());
            // The search goes by class name and so can also return other windows of this process.
            // Size and height on the screen sort them out: a 24x24 icon at y 0 passes, while the
            // 600x520 settings window at y 80 fails.
            if (frame.width() >= 8 && frame.width() <= 64 && frame.height() >= 8 && frame.height() <= 64 &&
                frame.y() < 64)
                return true;
        }
        return false;
    }
};

TEST_F(GeneralPageWithTrayX11Test, menu_bar_icon_off_and_on_removes_and_restores_the_tray_icon) {
    platform::StatusItem& item = m_platform->statusItem();
    ASSERT_TRUE(waitUntil([&] { return item.isAvailable(); }));
    TrayDocks docks(item);
    ASSERT_TRUE(item.install());
    ASSERT_TRUE(waitUntil([&] { return showsTrayIcon(); })) << "no tray icon to begin with";
    m_page = nullptr;
    // The page is built by hand because openPage() would pass m_actions, and this test needs the
    // page to reach the tray through `docks`.
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_page = new GeneralSettingsPage(*m_platform, &docks);
    layout->addWidget(m_page);
    m_window->setGeometry(20, 80, 600, 520);
    m_window->show();
    ASSERT_TRUE(waitUntil([&] { return m_window->windowHandle()->isExposed(); }));

    tunewell::SettingsToggle& menuBarIcon = m_page->startupSection().menuBarIconToggle();
    ASSERT_TRUE(flip(menuBarIcon));
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::showMenuBarIcon()));
    EXPECT_TRUE(waitUntil([&] { return !showsTrayIcon(); })) << "the tray icon stayed";
    ASSERT_TRUE(flip(menuBarIcon));
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::showMenuBarIcon()));
    EXPECT_TRUE(waitUntil([&] { return showsTrayIcon(); })) << "the tray icon did not come back";
    // `docks` is a local that the page points to, so the page is deleted before the test returns.
    // The status item belongs to the platform and is removed separately.
    m_window.reset();
    item.remove();
}

TEST_F(GeneralPageX11Test, launch_on_login_stays_off_when_the_entry_cannot_be_written_and_writes_it_once_it_can) {
    const QString entry = m_platform->fileLocations().loginItemFile();
    const QString autostart = QFileInfo(entry).absolutePath();
    {
        // A regular file where the autostart folder belongs: no entry can go in (root ignores permissions).
        QFile blocker(autostart);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    openPage();
    tunewell::SettingsToggle& launch = m_page->startupSection().launchAtLoginToggle();
    EXPECT_FALSE(launch.isChecked());
    // flip() succeeds here although the switch ends up off: the toggle signalled the click, and
    // the refused write then set it back.
    ASSERT_TRUE(flip(launch));
    EXPECT_FALSE(launch.isChecked()) << "the refused write left the switch on";
    EXPECT_FALSE(QFileInfo::exists(entry));

    // With the blocking file gone, nothing stands at the folder's path, so the next flip also
    // shows that the folder is created when needed.
    ASSERT_TRUE(QFile::remove(autostart));
    ASSERT_TRUE(flip(launch));
    EXPECT_TRUE(launch.isChecked());
    ASSERT_TRUE(QFileInfo(entry).isFile());
    EXPECT_TRUE(session().run(QStringLiteral("desktop-file-validate"), {entry}).has_value());
    ASSERT_TRUE(flip(launch));
    EXPECT_FALSE(launch.isChecked());
    EXPECT_FALSE(QFileInfo::exists(entry));
}

} // namespace
} // namespace quayline
