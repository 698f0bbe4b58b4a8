/*
 * Drives a real X11 session with xdotool and checks that one shortcut goes to its handler while
 * plain keys still land in the terminal in front. The terminal runs tee, so what reaches it can be
 * read back from a file. Input passes through the X server and other processes, so the test waits
 * for the active window, the grab and the finished line before it goes on.
 */
#include "dock/bar/KeyboardInputRouter.h"

#include "platform/Platform.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyTap.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quayline {
namespace {

using platform::KeyTapEvent;
using platform::KeyTapEventType;
namespace Modifier = platform::KeyTapModifier;

// The handler compares this code while xdotool names the key as f, so both must mean the same key
// in the session.
constexpr quint32 keyF = 3;

// The router on the real desktop, with a terminal in front whose input line lands in a file.
class KeyboardInputRouterX11Test : public test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        ASSERT_TRUE(m_folder.isValid() && m_files.isValid());
        m_platform = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
        ASSERT_TRUE(m_platform);
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
        m_typed = m_files.filePath(QStringLiteral("typed"));
        const auto term = session().startClientWindow(QStringLiteral("xterm"),
                                                      {QStringLiteral("-e"), QStringLiteral("tee"), m_typed});
        ASSERT_NE(term.window, 0u) << session().errorMessage().toStdString();
        // Keys from xdotool go to the focused window, so set-up ends only once the terminal is
        // reported as active; keys sent earlier could miss it.
        platform::x11::X11Connection x;
        ASSERT_TRUE(test::waitUntil(
            [&] { return x.cardinal(x.rootWindow(), x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW) == term.window; }));
    }
    void TearDown() override {
        // The router was built on *m_platform, so it goes first.
        m_router.reset();
        m_platform.reset();
    }
    QString typed() const {
        QFile file(m_typed);
        // tee may not have created the file yet; the empty result just makes a wait poll again.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }

    test::PrivatePreferencesFolder m_folder;
    QTemporaryDir m_files;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<KeyboardInputRouter> m_router;
    QString m_typed;
};

TEST_F(KeyboardInputRouterX11Test, navigation_shortcut_is_swallowed_while_other_keys_reach_the_front_window) {
    int shortcuts = 0;
    auto registration =
        m_router->registerHandler(KeyboardInputRouter::Priority::navigation, false, [&](const KeyTapEvent& event) {
            const bool matches = event.type == KeyTapEventType::keyDown && event.keyCode == keyF &&
                                 (event.modifierFlags & KeyboardInputRouter::gatingModifierMask) == Modifier::control;
            if (matches) ++shortcuts;
            return matches;
        });
    m_router->setInterceptedKeys(this, {platform::KeyChord{keyF, Modifier::control}});
    EXPECT_FALSE(m_router->isKeyDownTapActive()) << "no modifier held: plain typing is not watched";

    // Holding Control switches the key-down tap on, and with it the grab of the shortcut.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"keydown", "ctrl"}));
    auto& keyTap = dynamic_cast<platform::x11::X11KeyTap&>(m_platform->keyTap());
    // An f sent before the grab exists would reach the terminal as a control character and spoil
    // the typed line.
    ASSERT_TRUE(test::waitUntil([&] { return m_router->isKeyDownTapActive() && keyTap.hasGrabs(); }));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"key", "f"}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"keyup", "ctrl"}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"key", "x", "f", "Return"}));
    // The terminal hands its line to tee only at Return, so the newline marks the text as
    // complete.
    ASSERT_TRUE(test::waitUntil([&] { return typed().contains(u'\n'); }));
    EXPECT_EQ(typed(), QStringLiteral("xf\n")) << "ctrl+f went to the handler only";
    EXPECT_EQ(shortcuts, 1);
    EXPECT_TRUE(test::waitUntil([&] { return !m_router->isKeyDownTapActive(); })) << "off again once ctrl is up";
}

} // namespace
} // namespace quayline
