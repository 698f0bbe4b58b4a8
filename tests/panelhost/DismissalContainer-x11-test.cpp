// A panel on a real X server under openbox: xdotool moves the real pointer, which the poll reads through the x11
// backend and compares with the panel window's frame and its anchor in one unit.

#include "panelhost/DismissalContainer.h"

#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelMouseTracker.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

// A 200 x 100 panel at (400, 300) of the screen (Qt's coordinates), its anchor 60 points below it.
class DismissalContainerX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
        const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        auto* content = new QWidget;
        content->setFixedSize(200, 100);
        DismissalContainer::Inputs inputs;
        inputs.anchorRect = QRectF(480, screenHeight - 460 - 40, 40, 40); // Qt's (480, 460, 40, 40)
        inputs.onDismiss = [this] {
            if (!dismissedAfter) dismissedAfter = sinceLeaving.elapsed();
            ++dismissals;
            m_panel->hide();
        };
        m_panel = std::make_unique<DismissalContainer>(*m_platform, std::move(inputs), content);
        m_panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
        m_panel->setGeometry(400, 300, 200, 100);
        pointerTo({500, 350});
        m_panel->show();
        ASSERT_TRUE(waitUntil([&] { return m_panel->windowHandle() && m_panel->windowHandle()->isExposed(); }));
    }
    void TearDown() override {
        m_panel.reset();
        X11PlatformTest::TearDown();
    }

    void pointerTo(QPoint global) {
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                                              QString::number(global.y())}));
    }
    void leaveTo(QPoint global) {
        sinceLeaving.start();
        pointerTo(global);
    }
    void runFor(std::chrono::milliseconds span) {
        QElapsedTimer timer;
        timer.start();
        waitUntil([&] { return timer.elapsed() >= span.count(); }, span + 1s);
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<DismissalContainer> m_panel;
    QElapsedTimer sinceLeaving;
    std::optional<qint64> dismissedAfter;
    int dismissals = 0;
};

TEST_F(DismissalContainerX11Test, the_panel_goes_a_dismiss_delay_after_the_pointer_left_and_its_poll_stops) {
    runFor(300ms);
    pointerTo({500, 480}); // over the anchor, below the panel
    runFor(600ms);
    EXPECT_EQ(dismissals, 0);
    leaveTo({50, 50});
    ASSERT_TRUE(waitUntil([&] { return dismissals > 0; }, 3s));
    EXPECT_GE(*dismissedAfter, 300);
    // Wall clock on a shared machine: only a gross overrun is a fault here; the sim test holds the exact bound.
    EXPECT_LT(*dismissedAfter, 3000) << "one delay and one poll, and the time xdotool takes";
    EXPECT_FALSE(m_panel->tracker()->isTracking());
    EXPECT_TRUE(test::waitForQuietSecond()) << "no timer is left once the panel is hidden";
    EXPECT_EQ(dismissals, 1);
}

TEST_F(DismissalContainerX11Test, a_pointer_back_in_time_or_over_an_open_menu_of_ours_keeps_the_panel) {
    runFor(300ms);
    leaveTo({50, 50});
    runFor(100ms);
    pointerTo({450, 320});
    runFor(800ms);
    EXPECT_EQ(dismissals, 0) << "back within the delay";

    QMenu menu;
    menu.addAction(QStringLiteral("Remove from Group"));
    PanelMenuTracking::hold(&menu);
    menu.popup(QPoint(700, 300));
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    pointerTo(menu.geometry().center());
    runFor(1s);
    EXPECT_EQ(dismissals, 0) << "over the panel's menu";
    menu.hide();
    leaveTo({50, 50});
    ASSERT_TRUE(waitUntil([&] { return dismissals > 0; }, 3s));
    EXPECT_GE(*dismissedAfter, 300);
}

} // namespace
} // namespace quayline
