// The Shortcuts page in a window of its own on a private X server with openbox, over the real key tap and the
// dock's keyboard handling (the settings window that hosts the page comes separately): keys typed with xdotool
// are recorded, the recorded shortcut acts once the window is gone, and a chord the window manager holds reads
// "In Use" while the window manager keeps it.

#include "settingswindow/pages/KeyboardShortcutsSettingsPage.h"

#include "dock/bar/DockNavController.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "platform/KeyTap.h"
#include "platform/Platform.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/controls/KeyboardShortcutRecorder.h"
#include "settingswindow/controls/KeyboardShortcutStatusBadge.h"
#include "settingswindow/controls/ResettableKeyboardShortcutRecorder.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "tunewell/SettingsScrollablePage.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::waitUntil;
namespace Modifier = platform::KeyTapModifier;

// Joins a real router and dock navigation to the page through the registry's change hook. A test
// opens the page, sends keys and clicks to the X server, and waits for the result, since input
// arrives asynchronously.
class ShortcutsPageX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would go on to use a platform that may not have been set up.
        if (HasFatalFailure()) return;
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
        // The hook is global and stays set for a moment after TearDown has destroyed the router;
        // the QPointer turns null then and the call does nothing.
        setShortcutsDidChange([router = QPointer<KeyboardInputRouter>(m_router.get())] {
            if (router) router->refreshKeyDownTap();
        });
        m_navigation = std::make_unique<DockNavController>(*m_platform, *m_router);
    }
    void TearDown() override {
        // Reverse order of construction: the window with its page goes first, then the navigation,
        // which was built on the router, then the router, all before the base class takes the
        // platform down.
        m_window.reset();
        m_navigation.reset();
        m_router.reset();
        setShortcutsDidChange({});
        X11PlatformTest::TearDown();
    }

    KeyboardShortcutsSettingsPage& openPage() {
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("Shortcuts"));
        auto* layout = new QVBoxLayout(m_window.get());
        m_page = new KeyboardShortcutsSettingsPage(&m_platform->keyTap());
        // Adding the page to the layout makes the window its parent, so the window deletes it and
        // m_page is only a borrowed pointer.
        layout->addWidget(m_page);
        m_window->resize(760, 900);
        m_window->show();
        // Clicks go to the screen and not to the widget, so the window must really be exposed
        // before a test uses it.
        EXPECT_TRUE(waitUntil([&] { return m_window->isVisible() && m_window->windowHandle()->isExposed(); }));
        return *m_page;
    }
    ResettableKeyboardShortcutRecorder& recorderOf(const char* id) {
        // Scrolls the row into view first, because clickOn() can only hit a field that is on the
        // screen.
        m_page->page().scrollToSearchTarget(QString::fromLatin1(id));
        auto* recorder = m_page->row(QString::fromLatin1(id))->findChild<ResettableKeyboardShortcutRecorder*>();
        EXPECT_TRUE(recorder) << id;
        return *recorder;
    }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    bool clickOn(const QWidget& widget) const {
        // The point is in screen coordinates: an 80 by 20 widget with its top left corner at (100,
        // 200) has its centre at (39, 9), so the pointer moves to (139, 209).
        const QPoint centre = widget.mapToGlobal(widget.rect().center());
        return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    }
    // Ctrl+Alt+K as a hand types it: the modifiers go down first, and the dock takes key presses once they are held.
    bool typeControlAltK() const {
        if (!xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("alt")})) return false;
        // Both outcomes are kept instead of returning early, so that the keyup below runs even
        // when the wait or the key press fails. Otherwise Ctrl and Alt would stay down on the
        // server and spoil the input that follows.
        const bool held = waitUntil([&] { return m_router->isKeyDownTapActive(); });
        const bool typed = xdotool({QStringLiteral("key"), QStringLiteral("k")});
        return xdotool({QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("ctrl")}) && held && typed;
    }
    // The raw output of the command, or empty when it fails; it is meant for comparing before and
    // after, not for reading as a number.
    QByteArray activeWindow() const {
        return session().run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).value_or(QByteArray());
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<DockNavController> m_navigation;
    std::unique_ptr<QWidget> m_window;
    KeyboardShortcutsSettingsPage* m_page = nullptr;
};

TEST_F(ShortcutsPageX11Test, a_shortcut_recorded_on_toggle_dock_hidden_acts_once_the_window_closes_even_mid_recording) {
    openPage();
    KeyboardShortcutRecorder& field = *recorderOf("interactions.toggleDockHidden").shortcutRecorder();
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("toggleDockHidden")), std::nullopt)
        << "no default on x11";
    ASSERT_TRUE(clickOn(field));
    ASSERT_TRUE(waitUntil([&] { return field.isRecording(); }));
    // Here the chord goes out in one command, since the field is recording it. typeControlAltK()
    // is for running the shortcut, where the router's tap has to be active before K arrives.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    // The modifier called option here is the one the field shows as Alt.
    const KeyboardShortcut recorded{40, Modifier::control | Modifier::option};
    ASSERT_TRUE(waitUntil([&] {
        return KeyboardShortcutRegistry::shortcut(QStringLiteral("toggleDockHidden")) == recorded;
    })) << field.text().toStdString();
    EXPECT_EQ(field.text(), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_FALSE(m_navigation->isDockManuallyHidden()) << "recording it did not run it";

    // Closing only hides the window, so the page and the field stay valid and can be shown again
    // below.
    m_window->close();
    ASSERT_TRUE(typeControlAltK());
    EXPECT_TRUE(waitUntil([&] { return m_navigation->isDockManuallyHidden(); }));

    // Recording again, and the window closes before a key comes: the shortcuts must not stay paused.
    m_window->show();
    ASSERT_TRUE(waitUntil([&] { return m_window->windowHandle()->isExposed(); }));
    ASSERT_TRUE(clickOn(field));
    ASSERT_TRUE(waitUntil([&] { return field.isRecording(); }));
    m_window->close();
    // The pause ends once the dock's key taps have caught up with the keys the window had.
    EXPECT_TRUE(waitUntil([] { return !KeyboardShortcutRegistry::isRecording(); }));
    // The shortcut toggles: the first chord hid the dock, so this one must bring it back, which
    // also proves that it ran a second time.
    ASSERT_TRUE(typeControlAltK());
    EXPECT_TRUE(waitUntil([&] { return !m_navigation->isDockManuallyHidden(); }));
}

// Keys pressed alone into the recorder are never recorded: Escape and Tab end recording and change nothing, and
// either delete key clears the shortcut, which then reads "Disabled".
TEST_F(ShortcutsPageX11Test, escape_and_tab_end_recording_unchanged_and_either_delete_key_clears_the_shortcut) {
    openPage();
    ResettableKeyboardShortcutRecorder& row = recorderOf("interactions.toggleDockHidden");
    KeyboardShortcutRecorder& field = *row.shortcutRecorder();
    const QString name = QStringLiteral("toggleDockHidden");
    const KeyboardShortcut recorded{40, Modifier::control | Modifier::option};
    // Stops at the first step that fails. It waits for the field to leave recording as well as for
    // the stored value, so the next click starts a new recording and does not land in the old one.
    const auto record = [&] {
        return clickOn(field) && waitUntil([&] { return field.isRecording(); }) &&
               xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}) &&
               waitUntil([&] { return KeyboardShortcutRegistry::shortcut(name) == recorded && !field.isRecording(); });
    };
    ASSERT_TRUE(record());

    for (const char* key : {"Escape", "Tab"}) {
        ASSERT_TRUE(clickOn(field));
        ASSERT_TRUE(waitUntil([&] { return field.isRecording(); })) << key;
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(key)}));
        // The field's own state and the registry's recording state are separate, and the
        // registry's can end later. Waiting for both keeps one round from running into the next.
        EXPECT_TRUE(waitUntil([&] { return !field.isRecording(); })) << key << " did not end recording";
        EXPECT_TRUE(waitUntil([] { return !KeyboardShortcutRegistry::isRecording(); })) << key;
        EXPECT_EQ(KeyboardShortcutRegistry::shortcut(name), recorded) << key;
        EXPECT_EQ(field.text(), QStringLiteral("Ctrl+Alt+K")) << key;
    }
    // Holds for the last key of the loop, so Tab has to stay at the end of that list.
    EXPECT_FALSE(field.hasFocus()) << "Tab moves on to the next control";

    for (const char* key : {"Delete", "BackSpace"}) {
        ASSERT_TRUE(clickOn(field));
        ASSERT_TRUE(waitUntil([&] { return field.isRecording(); })) << key;
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(key)}));
        // An empty optional means no shortcut at all, which differs from the stored chord the
        // Escape and Tab rounds had to keep.
        EXPECT_TRUE(waitUntil([&] { return !KeyboardShortcutRegistry::shortcut(name) && !field.isRecording(); }))
            << key << " left " << field.text().toStdString();
        EXPECT_TRUE(waitUntil([&] {
            return row.badge().isVisible() && row.badge().title() == QStringLiteral("Disabled");
        })) << key;
        EXPECT_EQ(field.text(), QStringLiteral("Record Shortcut")) << key;
        // Puts the shortcut back so that the next delete key has something to clear; without it
        // the BackSpace round would start with the shortcut already gone.
        ASSERT_TRUE(record()) << "recorded again after " << key;
    }
}

TEST_F(ShortcutsPageX11Test, the_switcher_chord_the_window_manager_holds_reads_in_use_and_its_alt_tab_still_works) {
    // Two client windows, so that Alt+Tab has another window to move to.
    const auto first = session().startClientWindow(QStringLiteral("xterm"),
                                                   {QStringLiteral("-geometry"), QStringLiteral("30x5+10+10")});
    const auto second = session().startClientWindow(QStringLiteral("xterm"),
                                                    {QStringLiteral("-geometry"), QStringLiteral("30x5+300+10")});
    ASSERT_NE(second.window, 0u) << session().errorMessage().toStdString();
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
    // What the switcher asks of the desktop while it is on: Alt+Tab, taken while the key-down tap runs.
    int switcher = 0;
    m_router->setInterceptedKeys(&switcher, {platform::KeyChord{48, Modifier::option}});
    // The hold goes in before the refresh, so that the router already counts it when it looks at
    // its tap again.
    m_router->keyDownHolds().insert(&switcher);
    m_router->refreshKeyDownTap();
    openPage();
    ResettableKeyboardShortcutRecorder& row = recorderOf("interactions.altTabWindowSwitcherShortcut");
    // The window manager already holds Alt+Tab, so the dock cannot take it as well, and the badge
    // has to report that on the switcher's row.
    EXPECT_TRUE(waitUntil([&] { return row.badge().isVisible() && row.badge().title() == QStringLiteral("In Use"); }))
        << row.badge().title().toStdString();

    // With --sync the command returns once the window is active, which makes the window read on
    // the next line a steady starting point.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(first.window)}));
    const QByteArray before = activeWindow();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}));
    // Any change of active window will do, since the test is about the window manager still
    // receiving the chord and not about which window it picks.
    EXPECT_TRUE(waitUntil([&] { return activeWindow() != before; })) << "openbox's Alt+Tab moved nothing";
    // Both registrations use the address of a local variable, while the router lives on until
    // TearDown, so they are withdrawn before the function ends.
    m_router->keyDownHolds().remove(&switcher);
    m_router->setInterceptedKeys(&switcher, {});
    for (const auto& client : {first, second}) {
        client.process->kill();
        // Waits up to five seconds for each killed process to end, so the clients are gone before
        // the session is taken down.
        client.process->waitForFinished(5000);
    }
}

} // namespace
} // namespace quayline
