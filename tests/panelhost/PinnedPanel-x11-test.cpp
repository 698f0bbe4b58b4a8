// A pinned panel on a private X server with openbox and a panel's strut along the top: xdotool drags it by its grip
// past the top-left corner, the window follows the pointer while the button is held and lands inside the visible
// frame, inset by 8, once it is released; a right click on it opens its pin menu without a lock-screen entry.

#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "panelhost/PinnedPanelManager.h"
#include "panelhost/PinnedPanelWindow.h"
#include "platform/Platform.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <optional>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// Gives each test its own pin manager on a running X11 session. The floating panel exists as
// callbacks alone: a fixed frame and a counter of how often it is told to hide.
class PinnedPanelX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base SetUp leaves that function only, so it has to be checked
        // here before the platform is dereferenced.
        if (HasFatalFailure()) return;
        // The frame has a bottom-left origin: its top edge is at 300 + 200 = 500 and its mid x at
        // 650, and a new pin is placed from these two.
        m_pins = std::make_unique<PinnedPanelManager>(
            *m_platform, PinnedPanelManager::PanelHost{[] { return QRectF(500, 300, 300, 200); },
                                                       [] { return std::nullopt; }, [this] { ++m_panelHides; }});
    }
    void TearDown() override {
        // The manager was built on the platform, so it goes before the base class takes the
        // platform down. GoogleTest calls TearDown after a failed SetUp too; the pointer is then
        // null and the reset does nothing.
        m_pins.reset();
        X11PlatformTest::TearDown();
    }

    bool xdotool(const QStringList& arguments) {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    bool pointerTo(QPoint point) {
        return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }
    // The window's place on the screen as the server has it (top-left origin).
    std::optional<QRect> serverGeometry(quint32 window) {
        // Asks the server and not the widget, as Qt's own geometry can differ for a while from
        // what the window manager has done.
        const std::optional<QByteArray> out =
            session().run(QStringLiteral("xdotool"),
                          {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
        if (!out) return std::nullopt;
        QRect rect;
        for (const QByteArray& line : out->split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            // The output has one NAME=value pair per line. The empty piece after the last line
            // break has no equals sign and is skipped here, and names other than the four below
            // are ignored.
            if (pair.size() != 2) continue;
            const int value = pair[1].trimmed().toInt();
            // Moving an edge keeps the size, and setting the size keeps the top-left corner, so
            // the lines may come in whatever order.
            if (pair[0] == "X") rect.moveLeft(value);
            if (pair[0] == "Y") rect.moveTop(value);
            if (pair[0] == "WIDTH") rect.setWidth(value);
            if (pair[0] == "HEIGHT") rect.setHeight(value);
        }
        return rect;
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<PinnedPanelManager> m_pins;
    int m_panelHides = 0;
};

TEST_F(PinnedPanelX11Test, a_grip_drag_moves_the_pin_and_its_release_clamps_it_inside_the_visible_frame) {
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    const PinnablePanel agenda{QStringLiteral("agenda"), [] {
                                   auto* content = new QWidget;
                                   content->setFixedSize(220, 140);
                                   return content;
                               }};
    PanelPinContextMenuModifier::pinFromPanel(*m_pins, agenda, PanelPinDestination::screen);
    PinnedPanelWindow* window = m_pins->screenWindow(QStringLiteral("agenda"));
    ASSERT_TRUE(window);
    const auto id = quint32(window->winId());
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(id); }));
    EXPECT_EQ(m_panelHides, 1);

    // A panel's strut keeps the top of the screen out of the visible frame.
    ASSERT_TRUE(session().startClient(
        QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"),
                                   QStringLiteral("30"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")}))
        << session().errorMessage().toStdString();
    // The strut counts once the window manager has dealt with the new client, so the screen is
    // read after the visible frame has shrunk. An earlier reading would put the expected landing
    // place too high.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<platform::DisplayInfo> main = m_platform->displays().mainDisplay();
        return main && main->visibleFrame.height() < main->frame.height();
    }));
    const std::optional<platform::DisplayInfo> screen = m_platform->displays().mainDisplay();
    // Turns the bottom-left origin into the server's top-left one: on a screen 800 high with a
    // visible frame from 0 to 770 this gives 30.
    const double visibleTop = screen->frame.height() - (screen->visibleFrame.y() + screen->visibleFrame.height());

    std::optional<QRect> placed;
    // The size belongs to the condition, so a geometry from before the content's size was applied
    // is not taken as the start of the drag.
    ASSERT_TRUE(waitUntil([&] { return (placed = serverGeometry(id)) && placed->size() == QSize(220, 140); }));
    // Centred on the floating panel, top edges level: x 650 - 110, top 800 - 500.
    EXPECT_EQ(placed->topLeft(), QPoint(540, 300));

    // Half the width and 5 below the top edge, which is (650, 305) on the screen.
    const QPoint grip = placed->topLeft() + QPoint(110, 5);
    ASSERT_TRUE(pointerTo(grip));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // xdotool can return before the press has gone through the event loop, so the drag must be
    // seen to begin before the pointer moves on.
    ASSERT_TRUE(waitUntil([&] { return window->isDragging(); }));
    // The window follows while the button is held, also when the pointer jumps well outside it.
    ASSERT_TRUE(pointerTo(grip + QPoint(-300, 200)));
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<QRect> now = serverGeometry(id);
        return now && now->topLeft() == placed->topLeft() + QPoint(-300, 200);
    }));
    // Into the strut and past the left edge, released there.
    ASSERT_TRUE(pointerTo(QPoint(20, 2)));
    // No clamp acts while the button is held: the window moves by (-630, -303) from (540, 300) to
    // (-90, -3), off the screen on both axes.
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<QRect> now = serverGeometry(id);
        return now && now->topLeft() == placed->topLeft() + (QPoint(20, 2) - grip);
    }));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    // With a visible frame that starts at x 0 and 30 below the top, the corner lands at (8, 38).
    const QPoint clamped(int(screen->visibleFrame.x()) + 8, int(visibleTop) + 8);
    std::optional<QRect> landed;
    EXPECT_TRUE(waitUntil([&] { return (landed = serverGeometry(id)) && landed->topLeft() == clamped; }))
        << "at " << (landed ? landed->x() : -1) << "," << (landed ? landed->y() : -1) << " for " << clamped.x() << ","
        << clamped.y();
    EXPECT_FALSE(window->isDragging());
}

TEST_F(PinnedPanelX11Test, the_pin_menu_offers_no_lock_screen_and_a_lock_screen_pin_does_nothing) {
    test::X11ServerProbe probe(session().display());
    const PinnablePanel files{QStringLiteral("files"), [] {
                                  auto* content = new QWidget;
                                  content->setFixedSize(200, 120);
                                  return content;
                              }};
    // Tried first on a fresh manager, so neither a destination nor a hide can stem from an earlier
    // pin.
    PanelPinContextMenuModifier::pinFromPanel(*m_pins, files, PanelPinDestination::lockScreen);
    EXPECT_FALSE(m_pins->destination(files.id));
    EXPECT_EQ(m_panelHides, 0) << "the floating panel stays";

    PanelPinContextMenuModifier::pinFromPanel(*m_pins, files, PanelPinDestination::screen);
    PinnedPanelWindow* window = m_pins->screenWindow(files.id);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(quint32(window->winId())); }));
    std::optional<QRect> placed;
    ASSERT_TRUE(waitUntil([&] { return (placed = serverGeometry(quint32(window->winId()))).has_value(); }));

    ASSERT_TRUE(pointerTo(placed->center()));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // No popup, or one that is not a QMenu, gives null and the wait goes on.
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && probe.isViewable(quint32(menu->winId()));
    }));
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->text());
    // The whole list is compared, so an extra entry or a separator, whose text is empty, would
    // fail as well.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Unpin from Screen")});
    EXPECT_TRUE(PanelMenuTracking::isActive()) << "a floating panel stays open while the menu shows";
    menu->close();
    // Nothing is waited for here, so the tracking has to end before close() returns.
    EXPECT_FALSE(PanelMenuTracking::isActive());
}

} // namespace
} // namespace quayline
