// The Control Center on a real bottom dock under Xvfb with openbox and two xterms, one of them titled: it opens from
// a click on the profile button and from the drawer shortcut (Alt+C, as recorded) sent with xdotool, and typing a
// window's title in it finds that window.

#include "dock/bar/DockBarSection.h"
#include "dock/bar/DockView.h"
#include "dock/bar/InitializerShortcutDefinition.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/icon/TooltipOverlay.h"
#include "dock/windows/DockContainerView.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelBackgroundAttachment.h"
#include "panelhost/PanelCoordinator.h"
#include "kit/CapsuleButton.h"
#include "panels/control/ControlPanelDrawer.h"
#include "platform/Platform.h"
#include "platform/x11/X11KeyTap.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockNodeSearch.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PanelDockTest.h"
#include "support/X11ServerProbe.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/VolumeController.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

// Serves both as the second xterm's title and as the text typed into the search, so the two can't
// drift apart. The other xterm's title, "plain-term", doesn't contain it, which lets listsNeedle
// insist on a single result.
const QString needleTitle = QStringLiteral("QuaylineNeedle");

// Owns the services that the dock and the drawer borrow through raw pointers, plus the two xterms.
// The helpers read state afresh on each call, so they can be polled inside waitUntil while the
// window manager and the X server catch up.
class ControlPanelDrawerX11Test : public test::X11PanelDockTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a platform that may not exist.
        if (HasFatalFailure()) return;
        // The settings and the shortcut are stored before the services and the dock are built, so
        // both start out with them.
        SettingsStore::write(SettingsKeys::enableMagnification(), false);
        SettingsStore::write(SettingsKeys::showProfileButton(), true);
        // X11 gives the drawer no key of its own: this user recorded Alt+C.
        KeyboardShortcutRegistry::setShortcut(InitializerShortcuts::openControlPanelDrawerName(),
                                              KeyboardShortcut{8, platform::KeyTapModifier::option});
        makeDockServices();
        m_service = std::make_unique<QuaylineService>(*m_platform);
        m_service->configurePaneforge();
        // A borrowed pointer: m_service keeps ownership, so the dock has to be gone before
        // m_service is reset.
        m_windowService = m_service.get();
        m_audio = std::make_unique<AudioDeviceManager>(*m_platform);
        m_volume = std::make_unique<VolumeController>(*m_platform);
        ControlPanelDrawer::registerWith(*m_panels, {m_platform.get(), m_audio.get(), m_volume.get()});

        // The titled xterm is started second on purpose: the search test relies on the newest
        // window being the active one. A window id of 0 means the client did not come up.
        m_plain = session().startClientWindow("xterm", {"-title", "plain-term"});
        ASSERT_NE(m_plain.window, 0u) << session().errorMessage().toStdString();
        m_needle = session().startClientWindow("xterm", {"-title", needleTitle});
        ASSERT_NE(m_needle.window, 0u) << session().errorMessage().toStdString();
        openDock();
        // A visible window is not enough, because buttonCentre stays null until the dock has
        // registered a non-empty frame for the button, and the tests aim their clicks there.
        ASSERT_TRUE(waitUntil([&] { return m_window->isVisible() && !buttonCentre().isNull(); }))
            << "the profile button on the dock";
    }
    // Undoes SetUp in reverse dependency order: first the dock, which uses the services, then the
    // services, which were built on the platform, and finally the base part.
    void TearDown() override {
        tearDownDock();
        m_service.reset();
        m_volume.reset();
        m_audio.reset();
        // googletest calls TearDown even after SetUp failed fatally, so either process may still
        // be unset here.
        for (const auto& term : {m_plain, m_needle})
            if (term.process) term.process->kill();
        X11PlatformTest::TearDown();
    }

    DockFrameRegistry& registry() const { return *m_container->dockView().services().frameRegistry; }
    // Gives the button's centre in screen coordinates, as xdotool needs them. A null point stands
    // for "no frame yet", which is what SetUp polls for.
    QPoint buttonCentre() const {
        const std::optional<QRectF> frame = registry().frame(QStringLiteral("profileButton"));
        return frame && !frame->isEmpty() ? m_window->mapToGlobal(frame->center().toPoint()) : QPoint();
    }
    bool xdotool(const QStringList& arguments) const { return session().run("xdotool", arguments).has_value(); }
    // Both a test and an accessor: it gives the drawer only if the coordinator displays the
    // profile button's panel, that panel really is a ControlPanelDrawer, and it is visible. Once
    // hiding starts, earlier results should be guarded by calling this again.
    ControlPanelDrawer* shownDrawer() const {
        if (m_panels->currentlyDisplayedID() != QStringLiteral("profileButton") || !m_panels->currentPanel())
            return nullptr;
        auto* drawer = qobject_cast<ControlPanelDrawer*>(m_panels->currentPanel());
        return drawer && drawer->isVisible() ? drawer : nullptr;
    }
    // The shortcut as a person types it: the key-down tap comes on (and grabs its chords) once Alt is held.
    bool pressShortcut() const {
        // The cast to a reference throws std::bad_cast if the platform's tap is of another type,
        // instead of yielding null. The C key is held back until the grabs are in place, as
        // otherwise the chord could go past the tap.
        auto& keyTap = dynamic_cast<platform::x11::X11KeyTap&>(m_platform->keyTap());
        const bool typed = xdotool({"keydown", "alt"}) &&
                           waitUntil([&] { return m_router->isKeyDownTapActive() && keyTap.hasGrabs(); }) &&
                           xdotool({"key", "c"});
        // The key release stands on the left of && so that it runs even when typing failed. With
        // the operands swapped, a failure would leave Alt held down for the rest of the test.
        return xdotool({"keyup", "alt"}) && typed;
    }
    // Picks the hex id out of a line such as "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x1c00003";
    // toUInt with base 16 accepts the 0x prefix. If xprop fails or prints no id the result is 0,
    // which equals neither xterm's window.
    quint32 activeWindow() const {
        const auto out = session().run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
        const auto match =
            QRegularExpression(QStringLiteral("# (0x[0-9a-f]+)")).match(out ? QString::fromUtf8(*out) : QString());
        return match.hasMatch() ? match.captured(1).toUInt(nullptr, 16) : 0;
    }
    // Demands exactly one result, and checks the variant's kind before std::get, which would throw
    // on another alternative. Comparing window ids proves it is this xterm and not merely
    // something with a matching title.
    bool listsNeedle(const ControlPanelDrawer& drawer) const {
        const auto& results = drawer.searchResults()->value;
        return results.size() == 1 && std::holds_alternative<WindowPreview>(results[0].source) &&
               std::get<WindowPreview>(results[0].source).windowId == qint64(m_needle.window);
    }
    // Asks the X server whether the panel's window is viewable, which can lag behind what Qt's
    // isVisible says.
    bool panelMapped(const test::X11ServerProbe& probe) const { return probe.isViewable(quint32(m_panels->winId())); }
    // An ASSERT in a helper returns from the helper alone: a drawer that stays open is recorded as
    // a failure, but the calling test goes on.
    void closeDrawer() {
        m_panels->hide(false, false);
        m_panels->finishHide();
        ASSERT_TRUE(waitUntil([&] { return !shownDrawer(); }));
    }

    // Exists from the fixture's construction, so it is in place before SetUp writes its settings,
    // and as the first member declared here it is destroyed after the ones below.
    test::TemporarySettingsStore m_store;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<AudioDeviceManager> m_audio;
    std::unique_ptr<VolumeController> m_volume;
    test::XvfbSession::StartedClient m_plain;
    test::XvfbSession::StartedClient m_needle;
};

TEST_F(ControlPanelDrawerX11Test, opens_from_the_profile_button_and_from_the_shortcut) {
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(buttonCentre().x()), QString::number(buttonCentre().y())}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return shownDrawer() && panelMapped(probe); }, 10s))
        << "a click opens the drawer: " << m_panels->currentlyDisplayedID().value_or("none").toStdString() << " "
        << (m_panels->currentPanel() ? m_panels->currentPanel()->metaObject()->className() : "no panel") << " at "
        << buttonCentre().x() << "," << buttonCentre().y();
    EXPECT_GE(shownDrawer()->width(), 320);
    // Its rows stand on the panel material, a window right below the drawer's, not on whatever lies beneath.
    ASSERT_TRUE(m_panels->backgroundAttachment()) << "the drawer has no backdrop";
    const quint32 backing = quint32(m_panels->backgroundAttachment()->backgroundWindow()->winId());
    // The order runs from bottom to top, so the drawer must sit at the index after the backdrop:
    // with the backdrop at 3, the drawer is expected at 4. The bounds are tested before indexing,
    // since indexOf gives -1 for an absent window and the backdrop could be topmost.
    EXPECT_TRUE(waitUntil([&] {
        const QList<quint32> order = probe.stackingOrder();
        const qsizetype at = order.indexOf(backing);
        return probe.isViewable(backing) && at >= 0 && at + 1 < order.size() &&
               order[at + 1] == quint32(m_panels->winId());
    })) << "the backdrop is not mapped right below the drawer";
    // The shortcut toggles the drawer, so it has to be closed here for the next press to open it.
    closeDrawer();

    // Away from the dock, the shortcut opens it on the display under the pointer; pressed again, it closes it.
    ASSERT_TRUE(xdotool({"mousemove", "20", "20"}));
    ASSERT_TRUE(waitUntil([&] { return m_nav->canOpenControlPanelDrawer(); }));
    ASSERT_TRUE(pressShortcut());
    ASSERT_TRUE(waitUntil([&] { return shownDrawer() && panelMapped(probe); }, 10s)) << "Alt+C opens the drawer";
    ASSERT_TRUE(pressShortcut());
    EXPECT_TRUE(waitUntil([&] { return !shownDrawer(); }, 10s)) << "Alt+C again closes it";
}

TEST_F(ControlPanelDrawerX11Test, the_pointer_over_a_power_button_shows_its_name_in_the_docks_pill) {
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(buttonCentre().x()), QString::number(buttonCentre().y())}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return shownDrawer() && panelMapped(probe); }, 10s)) << "a click opens the drawer";
    ControlPanelDrawer* drawer = shownDrawer();
    ASSERT_FALSE(drawer->powerButtons().empty()) << "the power row is among the default sections";
    ASSERT_TRUE(drawer->namePill());
    CapsuleButton* lock = drawer->powerButtons().front();
    const QPoint over = lock->mapToGlobal(lock->rect().center());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(over.x()), QString::number(over.y())}));
    // The request and its display are checked separately: the tooltip must carry the button's own
    // text, and the pill must also be visible with a non-empty area.
    EXPECT_TRUE(waitUntil([&] {
        const TooltipOverlay* pill = drawer->namePill();
        return pill->tooltip() && pill->tooltip()->name == lock->toolTip() && pill->isPillVisible() &&
               !pill->pillRect().isEmpty();
    })) << "no name pill over the button";
    ASSERT_TRUE(xdotool({"mousemove", "20", "20"}));
    // Moving away may also close the drawer, and that counts as success. Testing this first keeps
    // the pill from being read through the earlier pointer once the drawer is no longer shown.
    EXPECT_TRUE(waitUntil([&] { return !shownDrawer() || !drawer->namePill()->tooltip(); }))
        << "the pill's request stays after the pointer left";
}

TEST_F(ControlPanelDrawerX11Test, opened_by_the_shortcut_it_marks_the_button_and_escape_hides_it_through_the_host) {
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    DockBarSection* leading = m_container->dockView().leadingSection();
    ASSERT_TRUE(leading);
    DockProfileButton* button = test::findNode<DockProfileButton>(*leading);
    ASSERT_TRUE(button);
    ASSERT_TRUE(xdotool({"mousemove", "20", "20"}));
    ASSERT_TRUE(waitUntil([&] { return m_nav->canOpenControlPanelDrawer(); }));
    ASSERT_TRUE(pressShortcut());
    ASSERT_TRUE(waitUntil([&] { return shownDrawer() && panelMapped(probe); }, 10s)) << "Alt+C opens the drawer";
    // Checked without waiting: by the time the panel is mapped, the button must already know,
    // although no click on it opened the drawer.
    EXPECT_TRUE(button->isPanelOpen());

    // Hands the cancel command straight to the drawer, without sending a key through the X server.
    // The wait that follows covers both the coordinator's state and the real window being
    // unmapped.
    EXPECT_TRUE(shownDrawer()->handleSearchCommand(PanelSearchTextField::Command::cancelOperation));
    EXPECT_TRUE(waitUntil([&] { return !shownDrawer() && !panelMapped(probe); }, 10s)) << "Escape closes it";
    EXPECT_FALSE(button->isPanelOpen());
}

TEST_F(ControlPanelDrawerX11Test, typing_a_title_lists_its_window_and_return_activates_it_and_closes_the_drawer) {
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_needle.window; })) << "the newest xterm is in front";
    // Moves activation away from the titled xterm. It was in front from the start, so without this
    // step the last check would pass even if Return activated nothing.
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", QString::number(m_plain.window)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_plain.window; }));
    // Waits until the service itself can find the window, so that a missing result later points at
    // the drawer and not at a service still catching up.
    ASSERT_TRUE(waitUntil([&] {
        return !ControlPanelSearchResults::matchingWindows(needleTitle, m_service.get()).isEmpty();
    })) << "the window service knows the titled xterm";

    ASSERT_TRUE(xdotool({"mousemove", QString::number(buttonCentre().x()), QString::number(buttonCentre().y())}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return shownDrawer() && panelMapped(probe); }, 10s));
    ControlPanelDrawer* drawer = shownDrawer();
    // Typing must wait for this, because the keystrokes go to whichever window holds the keyboard,
    // and until now that was the plain xterm.
    ASSERT_TRUE(waitUntil([&] { return m_panels->holdsKeyboard(); }, 10s)) << "the search field takes the keyboard";
    ASSERT_TRUE(xdotool({"type", "--delay", "20", needleTitle}));
    // shownDrawer comes first so that the saved pointer is not read after the drawer has gone. The
    // whole title must have arrived as well, since a prefix could already list the window.
    ASSERT_TRUE(waitUntil([&] { return shownDrawer() && drawer->query() == needleTitle && listsNeedle(*drawer); }))
        << "typed: " << (shownDrawer() ? drawer->query().toStdString() : "(drawer gone)");
    EXPECT_EQ(drawer->currentPage(), ControlPanelDrawer::Page::searchResults);

    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(waitUntil([&] { return !shownDrawer(); }, 10s)) << "Return closes the drawer";
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == m_needle.window; })) << "and activates the window";
}

} // namespace
} // namespace quayline
