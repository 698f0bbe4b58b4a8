// A right click on a running xterm's icon of a real bottom dock under Xvfb with openbox: the app's panel maps as an
// override-redirect pop-up beside the icon, inside the visible frame and above the dock window, and goes a dismiss
// delay after the pointer left it, unless the pointer came back in time.

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockView.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppActionsPanel.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockNodeSearch.h"
#include "support/DockWindowFixture.h"
#include "support/PanelPlacementExpectation.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PanelDockTest.h"
#include "support/X11ServerProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

const QString termId = QStringLiteral("org.example.QuaylineTerm");
// The longest the control offers (a stored value beyond it reads as it), so that the pointer's return is in
// time also on a loaded machine.
constexpr double dismissDelay = 1.0;

class RightClickPanelX11Test : public test::X11PanelDockTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(applications);
        QFile entry(applications + u'/' + termId + QStringLiteral(".desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Quayline Term\nExec=xterm -class QuaylineTerm\n"
                    "StartupWMClass=QuaylineTerm\n");
        entry.close();
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        // The icon stays at its registered frame under the pointer.
        SettingsStore::write(SettingsKeys::enableMagnification(), false);
        SettingsStore::write(SettingsKeys::panelDismissDelay(), dismissDelay);
        makeDockServices();
        DockProfileManager& profiles = m_services->profiles();
        profiles.replacePinnedItems(profiles.activeProfileId(), {DockItem::app(termId, "Quayline Term")});
        AppActionsPanel::registerWith(*m_panels, *m_platform);

        m_term = session().startClientWindow("xterm", {"-class", "QuaylineTerm", "-title", "quayline-term"});
        ASSERT_NE(m_term.window, 0u) << session().errorMessage().toStdString();
        openDock();
        m_screen = m_platform->displays().displays().value(0);
        ASSERT_TRUE(waitUntil([&] {
            return termCell() && termCell()->isRunning() && m_window->isVisible() && !iconCentre().isNull();
        })) << "the running xterm's icon on the dock";
    }
    void TearDown() override {
        tearDownDock();
        if (m_term.process) m_term.process->kill();
        X11PlatformTest::TearDown();
    }

    AppStateIconView* termCell() const {
        std::vector<AppStateIconView*> cells;
        test::collectNodes<AppStateIconView>(m_container->dockView().contentNode(), cells);
        for (AppStateIconView* cell : cells)
            if (cell->inputs().state.bundleIdentifier == termId) return cell;
        return nullptr;
    }
    DockFrameRegistry& registry() const { return *m_container->dockView().services().frameRegistry; }
    QString frameKey() const { return termCell() ? termCell()->icon()->inputs().id : QString(); }
    QPoint iconCentre() const {
        const std::optional<QRectF> frame = registry().frame(frameKey());
        return frame ? m_window->mapToGlobal(frame->center().toPoint()) : QPoint();
    }
    bool pointerTo(QPoint at) const {
        return session().run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())}).has_value();
    }
    // Moves to where the icon is now, waits until it has seen the pointer arrive, and right-clicks.
    bool rightClickIcon() const {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!pointerTo(iconCentre())) continue;
            if (!waitUntil([&] { return termCell() && termCell()->icon()->hoverState().isHovered(); }, 2s)) continue;
            return session().run("xdotool", {"click", "3"}).has_value();
        }
        return false;
    }

    // Where the host's placement rule puts the panel for the icon's registered frame, and where it is shown.
    test::PanelPlacementExpectation placement() const { return {*m_platform, *m_panels, m_screen}; }
    QString panelId() const { return frameKey() + QStringLiteral("-actions"); }
    bool panelShows() const { return m_panels->currentlyDisplayedID() == panelId(); }

    test::TemporarySettingsStore m_store;
    platform::DisplayInfo m_screen;
    test::XvfbSession::StartedClient m_term;
};

TEST_F(RightClickPanelX11Test,
       the_panel_maps_as_a_pop_up_at_the_placement_frame_above_the_dock_and_goes_a_dismiss_delay_after_the_pointer) {
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    ASSERT_TRUE(rightClickIcon());
    const auto panelWindow = quint32(m_panels->winId());
    ASSERT_TRUE(waitUntil([&] { return panelShows() && probe.isViewable(panelWindow); }, 10s))
        << "the right click maps the app's panel";
    EXPECT_TRUE(qobject_cast<AppActionsPanel*>(m_panels->currentPanel()));
    EXPECT_TRUE(probe.isOverrideRedirect(panelWindow));
    const auto type = session().run(
        "xprop", {"-id", QStringLiteral("0x%1").arg(panelWindow, 0, 16), QStringLiteral("_NET_WM_WINDOW_TYPE")});
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->contains("_NET_WM_WINDOW_TYPE_POPUP_MENU")) << type->toStdString();

    // Once the content has its size the window rests at the placement frame.
    std::optional<QRectF> expected;
    std::optional<QRectF> shown;
    EXPECT_TRUE(waitUntil([&] {
        expected = placement().expectedFrame(registry().screenFrame(frameKey()));
        shown = placement().serverFrame(probe);
        return expected && shown && !m_panels->isFrameAnimating() &&
               test::PanelPlacementExpectation::within1px(*expected, *shown);
    }, 10s)) << "expected " << test::PanelPlacementExpectation::describe(expected) << ", shown "
             << test::PanelPlacementExpectation::describe(shown);
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->width(), 1);
    EXPECT_TRUE(m_screen.visibleFrame.adjusted(-1, -1, 1, 1).contains(*shown)) << "inside the visible frame";
    const quint32 dockTop = probe.topLevelOf(quint32(m_window->winId()));
    EXPECT_TRUE(waitUntil([&] {
        const QList<quint32> stack = probe.stackingOrder();
        return stack.indexOf(dockTop) >= 0 && stack.indexOf(panelWindow) > stack.indexOf(dockTop);
    })) << "the panel lies above the dock window";

    // The pointer rests in the panel; it leaves and comes back well within the delay: the panel stays.
    const QPoint inside = m_panels->geometry().center();
    const QPoint away(20, 20);
    ASSERT_TRUE(pointerTo(inside));
    ASSERT_TRUE(waitUntil([&] { return m_panels->mouseIsWithinPanel(); }));
    ASSERT_TRUE(pointerTo(away));
    ASSERT_TRUE(waitUntil([&] { return !m_panels->mouseIsWithinPanel(); })) << "the host sees the pointer leave";
    ASSERT_TRUE(pointerTo(inside));
    ASSERT_TRUE(waitUntil([&] { return m_panels->mouseIsWithinPanel(); }));
    QElapsedTimer back;
    back.start();
    waitUntil([&] { return back.elapsed() >= qint64(dismissDelay * 1000) + 500; }, 10s);
    EXPECT_TRUE(panelShows()) << "the pointer came back in time";
    EXPECT_TRUE(probe.isViewable(panelWindow));

    // It leaves for good: the panel goes, not before the delay, and its window unmaps.
    QElapsedTimer leaving;
    leaving.start();
    ASSERT_TRUE(pointerTo(away));
    ASSERT_TRUE(waitUntil([&] { return !panelShows(); }, 15s));
    EXPECT_GE(leaving.elapsed(), qint64(dismissDelay * 1000)) << "not before the dismiss delay";
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(panelWindow); }, 10s)) << "the panel unmaps";
}

} // namespace
} // namespace quayline
