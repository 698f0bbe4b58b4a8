// The switcher on a real X server: openbox without its own Alt+Tab, three xterms (the last runs cat into a file),
// keys typed with xdotool. After every way out of a session, what is typed reaches the xterm again.

#include "panels/switcher/WindowSwitcherController.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "kit/PanelSearchTextField.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSwitcherSearchPanel.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/x11/X11KeyTap.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/EndProcess.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

class SwitcherX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_files.isValid());
        SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
        SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::immediate);
        m_keyTap = dynamic_cast<platform::x11::X11KeyTap*>(&m_platform->keyTap());
        ASSERT_NE(m_keyTap, nullptr);
        test::startWindowService(*m_platform, m_facade, m_service);
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
        m_host = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_host.get());
        QObject::connect(m_host.get(), &PanelCoordinator::currentlyDisplayedIDChanged, m_host.get(), [this] {
            if (m_host->currentlyDisplayedID() == WindowSwitcherController::panelID) ++m_panelShows;
        });

        m_typed = m_files.filePath(QStringLiteral("typed"));
        m_one = startXterm({QStringLiteral("-T"), QStringLiteral("one")});
        m_two = startXterm({QStringLiteral("-T"), QStringLiteral("two")});
        m_cat = startXterm({QStringLiteral("-T"), QStringLiteral("cat"), QStringLiteral("-e"), QStringLiteral("sh"),
                            QStringLiteral("-c"), QStringLiteral("exec cat > \"$0\""), m_typed});
        ASSERT_TRUE(m_one && m_two && m_cat) << session().errorMessage().toStdString();
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_cat; }));

        m_switcher = std::make_unique<WindowSwitcherController>(*m_platform, *m_service, *m_router);
        m_switcher->start();
    }
    void TearDown() override {
        xdo({QStringLiteral("keyup"), QStringLiteral("alt")});
        m_switcher.reset();
        PanelCoordinator::setShared(nullptr);
        m_host.reset();
        m_router.reset();
        test::stopWindowService(m_facade, m_service);
        // Each test lists its own three xterms.
        for (QProcess* xterm : std::as_const(m_xterms))
            test::endProcess(*xterm);
        X11PlatformTest::TearDown();
    }

    quint32 startXterm(const QStringList& arguments) {
        const auto client = session().startClientWindow(QStringLiteral("xterm"), arguments);
        if (client.process) m_xterms.append(client.process);
        if (client.window) waitUntil([&] { return m_facade->storedWindow(client.window).has_value(); });
        return client.window;
    }
    // A tool run with the event loop turning: this thread is the switcher's, and a session whose main thread waits
    // without answering for two seconds (a tool slow to start on a loaded machine) loses the keyboard to the
    // watchdog, and with it the commit still to come. Its output; none when it failed.
    std::optional<QByteArray> runAnswering(const QString& program, const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), session().display());
        tool.setProcessEnvironment(environment);
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(program, arguments);
        const bool finished = waitUntil([&] { return tool.state() == QProcess::NotRunning; }, test::helperStartTimeout);
        if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
        return tool.readAllStandardOutput();
    }
    bool xdo(const QStringList& arguments) { return runAnswering(QStringLiteral("xdotool"), arguments).has_value(); }
    std::optional<quint32> activeWindow() const {
        const auto out =
            runAnswering(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        const auto match =
            QRegularExpression(QStringLiteral("# (0x[0-9a-f]+)")).match(out ? QString::fromUtf8(*out) : QString());
        if (!match.hasMatch()) return std::nullopt;
        return match.captured(1).toUInt(nullptr, 16);
    }
    // Waits until a commit has brought `target` forward and its whole focus sequence is over: the sequence
    // activates the window's app last, after the window is already in front. A second focus of the same window
    // queues behind it, so once that is done nothing of the commit can take the focus back.
    void expectCommittedTo(quint32 target) {
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == target; }));
        const auto window = m_facade->storedWindow(target);
        ASSERT_TRUE(window.has_value());
        const auto done = std::make_shared<bool>(false);
        m_facade->focus(*window, [done](std::optional<paneforge::WindowOperationError>) { *done = true; });
        ASSERT_TRUE(waitUntil([&] { return *done; })) << "the focus queue never drained";
        EXPECT_EQ(activeWindow(), target);
    }
    QString typed() const {
        QFile file(m_typed);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Types a word into the cat xterm and waits until cat wrote it: nothing of ours holds the keyboard.
    void expectTypingReachesTheXterm(const QString& word) {
        if (activeWindow() != m_cat)
            ASSERT_TRUE(xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_cat)}));
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_cat; })) << "the cat xterm was activated once";
        ASSERT_TRUE(xdo({QStringLiteral("type"), word}));
        ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Return")}));
        EXPECT_TRUE(waitUntil([&] { return typed().contains(word + u'\n'); }, 10s)) << typed().toStdString();
    }
    // The main thread stops looking at events here, blocked as on a call that does not come back (waiting, not
    // running: a main thread that runs is given longer), until the watchdog let the keyboard go and what is typed
    // reaches the xterm in front; once it answers again, the session ends.
    void expectTheWatchdogToFreeTheKeyboardOfABlockedMainThread() {
        QElapsedTimer waited;
        waited.start();
        std::promise<void> let;
        std::thread watcher([&] {
            while (m_keyTap->isKeyboardSessionActive() && waited.elapsed() < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            let.set_value();
        });
        let.get_future().wait();
        watcher.join();
        EXPECT_FALSE(m_keyTap->isKeyboardSessionActive()) << "the watchdog let the keyboard go";
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("stalled")}));
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
        while (!typed().contains(QStringLiteral("stalled\n")) && waited.elapsed() < 20000)
            std::this_thread::yield();
        EXPECT_TRUE(typed().contains(QStringLiteral("stalled\n"))) << typed().toStdString();
        EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive() && !m_host->isVisible(); }))
            << "the session ends once the main thread answers";
        expectTypingReachesTheXterm(QStringLiteral("after"));
    }
    // Holds Alt until the switcher's chords are grabbed, then presses Tab and waits for the session.
    void beginSession() {
        pressAltUntil([&] { return m_keyTap->hasGrabs(); });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Tab")}));
        ASSERT_TRUE(waitUntil([&] { return m_switcher->isActive() && m_host->isVisible(); }));
    }
    // Holds Alt down until `seen`. An Alt pressed while the key tap was still starting is never seen, so a
    // user's second press is made once.
    template <typename Condition> void pressAltUntil(Condition seen) {
        ASSERT_TRUE(xdo({QStringLiteral("keydown"), QStringLiteral("alt")}));
        if (waitUntil(seen, 5s)) return;
        ASSERT_TRUE(
            xdo({QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("keydown"), QStringLiteral("alt")}));
        ASSERT_TRUE(waitUntil(seen));
    }
    // A session with search on, the field taking the keyboard on "/" and Alt let go: the grab is Qt's now.
    void beginEditingTheSearchField() {
        SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), true);
        beginSession();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return m_switcher->searchPanel() && m_switcher->searchPanel()->isVisible(); }));
        ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("slash")}));
        ASSERT_TRUE(waitUntil([&] { return m_switcher->isSearchFieldBeingEdited(); }));
        ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    }
    void typeIntoTheSearchField(const QString& query) {
        ASSERT_TRUE(xdo({QStringLiteral("type"), query}));
        ASSERT_TRUE(waitUntil([&] { return m_switcher->searchQuery() == query; }))
            << m_switcher->searchQuery().toStdString();
    }
    // Moves the pointer to a point on the screen and waits until the server has it there.
    void movePointerTo(QPoint point) {
        ASSERT_TRUE(xdo({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())}));
        ASSERT_TRUE(waitUntil([&] {
            const auto at = m_platform->input().pointerPosition();
            return at && (at->toPoint() - point).manhattanLength() <= 2;
        }));
    }
    void expectTheSearchSessionOverAndTypingReachesTheXterm(const QString& word, const QString& query) {
        EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive() && !m_switcher->searchPanel()->isVisible(); }));
        EXPECT_EQ(m_keyTap->keyboardSessionWindow(), std::nullopt);
        EXPECT_FALSE(m_keyTap->isKeyboardSessionActive());
        expectTypingReachesTheXterm(word);
        EXPECT_FALSE(typed().contains(query)) << "what went into the search reached no xterm";
    }
    void pressUntilSelected(const QString& key, int index) {
        ASSERT_TRUE(xdo({QStringLiteral("key"), key}));
        ASSERT_TRUE(waitUntil([&] { return m_switcher->selectedIndex() == index; })) << key.toStdString();
    }
    std::optional<quint32> selectedWindow() const {
        const auto id = m_switcher->selectedWindowID();
        return id ? std::optional<quint32>(quint32(*id)) : std::nullopt;
    }

    test::TemporarySettingsStore m_store;
    QTemporaryDir m_files;
    QString m_typed;
    platform::x11::X11KeyTap* m_keyTap = nullptr;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<PanelCoordinator> m_host;
    std::unique_ptr<WindowSwitcherController> m_switcher;
    quint32 m_one = 0, m_two = 0, m_cat = 0;
    int m_panelShows = 0;
    QList<QProcess*> m_xterms;
};

class SwitcherWithoutWindowManagerAltTab : public SwitcherX11Test {
public:
    static void SetUpTestSuite() {
        static QTemporaryDir folder;
        startSession({.windowManagerConfigFile = test::openboxConfigWithoutAltTab(folder.path())});
    }
};

TEST_F(SwitcherWithoutWindowManagerAltTab, alt_tab_shows_the_grid_on_the_previous_window_cycles_and_release_activates) {
    beginSession();
    EXPECT_EQ(m_switcher->sessionWindowIDs().size(), 3);
    EXPECT_EQ(m_switcher->selectedIndex(), 1);
    EXPECT_EQ(selectedWindow(), m_two) << "the window that was active before the cat xterm";
    EXPECT_TRUE(m_keyTap->isKeyboardSessionActive());

    pressUntilSelected(QStringLiteral("Tab"), 2);
    pressUntilSelected(QStringLiteral("Tab"), 0);
    pressUntilSelected(QStringLiteral("shift+Tab"), 2);
    const auto target = selectedWindow();
    ASSERT_TRUE(target);
    ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    ASSERT_NO_FATAL_FAILURE(expectCommittedTo(*target));
    EXPECT_FALSE(m_switcher->isActive());
    EXPECT_TRUE(waitUntil([&] { return !m_host->isVisible(); }));
    expectTypingReachesTheXterm(QStringLiteral("committed"));
}

TEST_F(SwitcherWithoutWindowManagerAltTab, a_quick_tap_switches_without_the_panel) {
    SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::fastTap);
    ASSERT_TRUE(xdo({QStringLiteral("keydown"), QStringLiteral("alt")}));
    ASSERT_TRUE(waitUntil([&] { return m_keyTap->hasGrabs(); }));
    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("keyup"), QStringLiteral("alt")}));
    ASSERT_NO_FATAL_FAILURE(expectCommittedTo(m_two));
    EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive() && !m_switcher->isPending(); }));
    EXPECT_EQ(m_panelShows, 0);
    expectTypingReachesTheXterm(QStringLiteral("tapped"));
}

// Alt let go while Tab is still down: our chord grab is active then and the server sends no raw keys, yet the
// session must see the release and commit rather than hold the keyboard.
TEST_F(SwitcherWithoutWindowManagerAltTab, alt_released_before_tab_still_commits) {
    ASSERT_TRUE(xdo({QStringLiteral("keydown"), QStringLiteral("alt")}));
    ASSERT_TRUE(waitUntil([&] { return m_keyTap->hasGrabs(); }));
    // No delay between the keys: all three pass before the session can have begun.
    ASSERT_TRUE(xdo({QStringLiteral("keydown"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("Tab"),
                     QStringLiteral("keyup"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("alt"),
                     QStringLiteral("keyup"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("Tab")}));
    ASSERT_NO_FATAL_FAILURE(expectCommittedTo(m_two));
    EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive() && !m_keyTap->isKeyboardSessionActive(); }));
    expectTypingReachesTheXterm(QStringLiteral("released"));
}

TEST_F(SwitcherWithoutWindowManagerAltTab, escape_changes_nothing) {
    beginSession();
    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive(); }));
    ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    EXPECT_TRUE(waitUntil([&] { return !m_host->isVisible(); }));
    EXPECT_EQ(activeWindow(), m_cat);
    expectTypingReachesTheXterm(QStringLiteral("escaped"));
}

TEST_F(SwitcherWithoutWindowManagerAltTab, a_click_outside_the_panel_ends_the_session) {
    beginSession();
    // The top-left corner of the screen lies outside the centred panel.
    movePointerTo(QPoint(3, 3));
    ASSERT_TRUE(xdo({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive(); }));
    ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    EXPECT_TRUE(waitUntil([&] { return !m_host->isVisible(); }));
    expectTypingReachesTheXterm(QStringLiteral("clicked"));
}

TEST_F(SwitcherWithoutWindowManagerAltTab, switching_the_switcher_off_ends_the_session) {
    beginSession();
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), false);
    EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive(); }));
    ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    EXPECT_TRUE(waitUntil([&] { return !m_host->isVisible(); }));
    EXPECT_EQ(activeWindow(), m_cat);
    expectTypingReachesTheXterm(QStringLiteral("disabled"));
}

TEST_F(SwitcherWithoutWindowManagerAltTab, a_blocked_main_thread_loses_the_keyboard_to_the_watchdog) {
    // The session outlives the release of Alt, so that plain keys can be typed while it holds the keyboard.
    SettingsStore::write(SettingsKeys::windowCycleActivationMode(), WindowCycleActivationMode::onConfirmation);
    beginSession();
    ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    ASSERT_TRUE(m_switcher->isActive());
    expectTheWatchdogToFreeTheKeyboardOfABlockedMainThread();
}

// Search: the field takes the session's keyboard through Qt, which types with the user's layout.
TEST_F(SwitcherWithoutWindowManagerAltTab, typing_part_of_a_title_narrows_the_list_and_return_activates_that_window) {
    beginEditingTheSearchField();
    EXPECT_EQ(m_keyTap->keyboardSessionWindow(), platform::WindowId(m_switcher->searchPanel()->winId()));
    EXPECT_TRUE(m_switcher->searchPanel()->searchField()->hasFocus()) << "the text cursor is in the field";
    EXPECT_EQ(activeWindow(), m_cat) << "the desktop's focus stays where it was";
    typeIntoTheSearchField(QStringLiteral("on"));
    EXPECT_TRUE(m_switcher->isActive()) << "letting Alt go does not commit while searching";
    EXPECT_EQ(m_switcher->sessionWindowIDs(), QList<qint64>({qint64(m_one)})) << "only the xterm titled one";
    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_NO_FATAL_FAILURE(expectCommittedTo(m_one));
    expectTheSearchSessionOverAndTypingReachesTheXterm(QStringLiteral("searched"), QStringLiteral("on"));
}

// Exits of a search whose field holds the keyboard through Qt's own connection.
TEST_F(SwitcherWithoutWindowManagerAltTab, a_click_outside_the_panels_ends_a_search) {
    beginEditingTheSearchField();
    typeIntoTheSearchField(QStringLiteral("tw"));
    movePointerTo(QPoint(3, 3));
    ASSERT_TRUE(xdo({QStringLiteral("click"), QStringLiteral("1")}));
    expectTheSearchSessionOverAndTypingReachesTheXterm(QStringLiteral("clicked"), QStringLiteral("tw"));
    EXPECT_EQ(activeWindow(), m_cat);
}

TEST_F(SwitcherWithoutWindowManagerAltTab, switching_the_switcher_off_ends_a_search) {
    beginEditingTheSearchField();
    typeIntoTheSearchField(QStringLiteral("tw"));
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), false);
    expectTheSearchSessionOverAndTypingReachesTheXterm(QStringLiteral("disabled"), QStringLiteral("tw"));
    EXPECT_EQ(activeWindow(), m_cat);
}

// A menu of Qt's own would take the keyboard from the field and, on closing, ungrab it for the whole client.
TEST_F(SwitcherWithoutWindowManagerAltTab, a_right_click_in_the_field_keeps_the_search_holding_the_keyboard) {
    beginEditingTheSearchField();
    typeIntoTheSearchField(QStringLiteral("tw"));
    PanelSearchTextField* field = m_switcher->searchPanel()->searchField();
    // Qt opens its menus on the press, so once the release arrived (at the field, or at a menu) any menu is up.
    struct RightReleaseWatch : QObject {
        bool released = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                released = true;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    movePointerTo(field->mapToGlobal(field->rect().center()));
    ASSERT_TRUE(xdo({QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(waitUntil([&] { return watch.released; }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(m_switcher->isSearchFieldBeingEdited());

    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(
        waitUntil([&] { return m_switcher->searchQuery().isEmpty() && !m_switcher->isSearchFieldBeingEdited(); }));
    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
    expectTheSearchSessionOverAndTypingReachesTheXterm(QStringLiteral("escaped"), QStringLiteral("tw"));
}

TEST_F(SwitcherWithoutWindowManagerAltTab,
       a_search_focused_on_open_gives_the_keyboard_back_on_escape_and_ends_on_another) {
    SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), true);
    SettingsStore::write(SettingsKeys::windowSwitcherFocusSearchOnOpen(), true);
    beginSession();
    ASSERT_TRUE(waitUntil([&] { return m_switcher->isSearchFieldBeingEdited(); }));
    ASSERT_TRUE(xdo({QStringLiteral("keyup"), QStringLiteral("alt")}));
    ASSERT_TRUE(xdo({QStringLiteral("type"), QStringLiteral("tw")}));
    ASSERT_TRUE(waitUntil([&] { return m_switcher->searchQuery() == QStringLiteral("tw"); }));
    EXPECT_EQ(m_switcher->sessionWindowIDs(), QList<qint64>({qint64(m_two)}));

    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(
        waitUntil([&] { return m_switcher->searchQuery().isEmpty() && !m_switcher->isSearchFieldBeingEdited(); }));
    EXPECT_EQ(m_switcher->sessionWindowIDs().size(), 3);
    EXPECT_EQ(m_keyTap->keyboardSessionWindow(), std::nullopt);
    EXPECT_TRUE(m_keyTap->isKeyboardSessionActive()) << "the key tap holds the keyboard again";
    EXPECT_TRUE(m_switcher->isActive()) << "Alt let go while searching does not commit now";

    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] { return !m_switcher->isActive() && !m_switcher->searchPanel()->isVisible(); }));
    EXPECT_FALSE(m_keyTap->isKeyboardSessionActive());
    EXPECT_EQ(activeWindow(), m_cat);
    expectTypingReachesTheXterm(QStringLiteral("escaped"));
    EXPECT_FALSE(typed().contains(QStringLiteral("tw")));
}

// While the field holds the keyboard the grab is Qt's: the watchdog must still let it go.
TEST_F(SwitcherWithoutWindowManagerAltTab, a_blocked_main_thread_loses_the_search_fields_keyboard_to_the_watchdog) {
    beginEditingTheSearchField();
    expectTheWatchdogToFreeTheKeyboardOfABlockedMainThread();
    EXPECT_FALSE(m_switcher->searchPanel()->isVisible());
}

// openbox's own configuration binds Alt+Tab: the chord is refused and openbox keeps switching windows.
class SwitcherUnderDefaultOpenbox : public SwitcherX11Test {};

TEST_F(SwitcherUnderDefaultOpenbox, reports_the_shortcut_in_use_and_leaves_alt_tab_to_openbox) {
    int activations = 0;
    QObject::connect(m_switcher.get(), &WindowSwitcherController::isActiveChanged, m_switcher.get(),
                     [&] { ++activations; });
    pressAltUntil([&] { return m_switcher->isShortcutInUse(InitializerShortcutDefinition::altTabWindowSwitcher); });
    ASSERT_FALSE(HasFatalFailure());
    const auto before = activeWindow();
    ASSERT_TRUE(xdo({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("keyup"), QStringLiteral("alt")}));
    // A loaded openbox can take the quick Alt release before its own Tab: that tap then switches nothing, and
    // a second one is what a user would do.
    if (!waitUntil([&] { return activeWindow() != before; }, 5s)) {
        ASSERT_TRUE(xdo({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("key"), QStringLiteral("Tab"),
                         QStringLiteral("keyup"), QStringLiteral("alt")}));
    }
    EXPECT_TRUE(waitUntil([&] { return activeWindow() != before; })) << "openbox switched";
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(m_switcher->isPending());
    EXPECT_EQ(m_panelShows, 0);
}

} // namespace
} // namespace quayline
