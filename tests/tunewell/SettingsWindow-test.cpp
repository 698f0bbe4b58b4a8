/*
 * Opens, moves, closes and reopens the settings window on simulated displays, and checks where it
 * lands, how large it is and how long its content lives. The manager reaches the displays, the
 * pointer and window activation through the kit, so the kit is installed before a window is shown
 * and uninstalled after the fixture's manager is gone. Displays and the pointer are given with the
 * origin at the bottom left, while window geometry has it at the top left; `centreOf` converts
 * between them. One window object serves all openings of a manager, but its content is built anew
 * for each opening after a close.
 */
#include "tunewell/SettingsWindow.h"

#include "platform/Geometry.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimFrontProcess.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsKit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::waitUntil;

// Two displays side by side (the second one's visible frame shortened by a panel), the pointer scripted, and a
// content builder that counts what it made.
class SettingsWindowTest : public ::testing::Test {
protected:
    // The second display's visible frame is 1050 of 1080 high from the bottom, so the panel takes
    // the top 30 pixels. The two displays differ in size and centre, which makes a window placed
    // on the wrong one easy to tell.
    SettingsWindowTest() {
        desktop.addDisplay({.name = QStringLiteral("Left"), .frame = {0, 0, 1440, 900}});
        desktop.addDisplay(
            {.name = QStringLiteral("Right"), .frame = {1440, 0, 1920, 1080}, .visibleFrame = {1440, 0, 1920, 1050}});
        SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                              .displays = &desktop.platform().displays(),
                              .frontProcess = &desktop.platform().frontProcess(),
                              .clock = &desktop.platform().clock()});
        // The builder runs on opening, not here, so `builds` stays 0 until the first show. The 800
        // by 600 size is the one a fresh opening gets, and 760 by 520 is the smallest allowed.
        manager = std::make_unique<SettingsWindowManager>(
            QStringLiteral("Quayline Settings"), true,
            [this] {
                auto* content = new QLabel(QStringLiteral("content %1").arg(++builds));
                contents.append(content);
                return content;
            },
            QSize(800, 600), QSize(760, 520));
    }
    ~SettingsWindowTest() override {
        // The manager and its window go while the kit still has its displays and scheduler;
        // `desktop`, which owns those, is destroyed last.
        manager.reset();
        SettingsKit::uninstall();
    }

    void pointAt(QPointF bottomLeftPoint) { desktop.displays().setPointerLocation(bottomLeftPoint); }
    // The centre of a display's visible frame, top-left origin.
    static QPointF centreOf(const QRectF& bottomLeftVisibleFrame) {
        // The flip uses 900, the first display's height. The second visible frame, 0 to 1050 from
        // the bottom, gets its top at 900 - 1050 = -150 and its centre at (2400, 375).
        return platform::toTopLeftOrigin(bottomLeftVisibleFrame, 900).center();
    }
    // Goes through QRectF because the centre of an integer QRect is rounded: for an 800-pixel
    // width it would be 399 from the left edge, not 400.
    static QPointF centreOf(const QWidget& window) { return QRectF(window.geometry()).center(); }
    // Contents that were closed may still wait for their deferred delete, so those are delivered
    // before counting the pointers that are not null.
    int liveContents() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(
            std::count_if(contents.cbegin(), contents.cend(), [](const QPointer<QWidget>& c) { return !c.isNull(); }));
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<SettingsWindowManager> manager;
    int builds = 0;
    QList<QPointer<QWidget>> contents;
};

TEST_F(SettingsWindowTest, nothing_exists_before_the_first_show_and_close_is_harmless) {
    EXPECT_EQ(manager->window(), nullptr);
    EXPECT_FALSE(manager->isVisible());
    manager->close();
    EXPECT_EQ(builds, 0);
}

TEST_F(SettingsWindowTest,
       opens_centred_in_the_visible_frame_of_the_display_under_the_pointer_and_asks_for_activation) {
    // x = 2000 lies between 1440 and 3360, so the pointer is on the right display.
    pointAt({2000, 500});
    manager->show();
    SettingsWindow* window = manager->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quayline Settings"));
    EXPECT_EQ(window->size(), QSize(800, 600));
    EXPECT_EQ(centreOf(*window), centreOf({1440, 0, 1920, 1050}));
    // The request may come in a later turn of the event loop, so it is waited for instead of being
    // checked right after the show.
    EXPECT_TRUE(waitUntil([&] {
        return desktop.frontProcess().windowActivations().contains(uint32_t(window->winId()));
    })) << "activated by its window id";
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(SettingsWindowTest, a_second_show_while_open_neither_rebuilds_nor_moves_but_brings_it_forward) {
    manager->show();
    SettingsWindow* window = manager->window();
    // The first activation has to be in the log before it is counted. If it arrived late, it could
    // pass for the one the second show asks for.
    ASSERT_TRUE(waitUntil([&] { return !desktop.frontProcess().windowActivations().isEmpty(); }));
    window->move(40, 50);
    const QPoint moved = window->pos();
    const qsizetype activations = desktop.frontProcess().windowActivations().size();
    // The pointer moves to the other display, so a show that placed the open window again would
    // visibly shift it.
    pointAt({2000, 500});
    manager->show();
    EXPECT_EQ(manager->window(), window);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(window->pos(), moved);
    EXPECT_GT(desktop.frontProcess().windowActivations().size(), activations);
}

// A window the user parked partly off a display stays where it is; one off every display comes where the user looks.
TEST_F(SettingsWindowTest, a_second_show_brings_only_a_window_off_every_display_onto_the_pointers_display) {
    manager->show();
    SettingsWindow* window = manager->window();
    // At 800 by 600 the window covers y from 500 to 1100, and the displays end at 900: the upper
    // part is still on screen, which is enough to leave it alone.
    window->move(1100, 500); // below the left display's bottom edge
    pointAt({2000, 500});
    manager->show();
    EXPECT_EQ(window->pos(), QPoint(1100, 500));
    // With its top at 1200 the window touches neither display, so the next show moves it without
    // rebuilding its content.
    window->move(1100, 1200); // below both
    manager->show();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(centreOf(*window), centreOf({1440, 0, 1920, 1050}));
}

TEST_F(SettingsWindowTest, the_window_on_a_display_that_goes_comes_centred_onto_the_remaining_one_at_its_size) {
    pointAt({2000, 500});
    manager->show();
    SettingsWindow* window = manager->window();
    // A size other than the initial 800 by 600 tells a window that kept its size from one that was
    // reset to the default.
    window->resize(900, 650);
    ASSERT_TRUE(desktop.displays().removeDisplay(QStringLiteral("Right")));
    EXPECT_TRUE(waitUntil([&] { return centreOf(*window) == centreOf({0, 0, 1440, 900}); }))
        << window->x() << "," << window->y();
    EXPECT_EQ(window->size(), QSize(900, 650));
    EXPECT_EQ(builds, 1);
}

TEST_F(SettingsWindowTest, a_reopen_after_a_close_rebuilds_at_the_window_size_on_the_pointers_display) {
    pointAt({700, 400});
    manager->show();
    SettingsWindow* window = manager->window();
    QPointer<QWidget> first = window->content();
    window->resize(1000, 700);
    // Closes the window itself, as its close button would, and not through the manager, which must
    // still notice and let the content go.
    window->close();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(window->content(), nullptr);
    EXPECT_EQ(liveContents(), 0) << "closing destroys the content";

    pointAt({2000, 500});
    manager->show();
    EXPECT_EQ(manager->window(), window) << "the same window object";
    EXPECT_EQ(builds, 2);
    EXPECT_NE(window->content(), nullptr);
    // The resize to 1000 by 700 belonged to the earlier opening; a reopened window starts from the
    // manager's size and looks up the pointer's display again.
    EXPECT_EQ(window->size(), QSize(800, 600));
    EXPECT_EQ(centreOf(*window), centreOf({1440, 0, 1920, 1050}));
}

TEST_F(SettingsWindowTest, a_hundred_open_and_close_cycles_leave_no_content_alive) {
    for (int i = 0; i < 100; ++i) {
        manager->show();
        // No events are processed between cycles, so a reopen has to cope with older contents
        // whose deletion may still be pending.
        manager->close();
    }
    EXPECT_EQ(builds, 100);
    EXPECT_EQ(liveContents(), 0);
    manager->show();
    EXPECT_EQ(liveContents(), 1);
}

// With no display there is nothing to place a window on, so the show stops before it makes the
// window, builds content or asks for activation.
TEST_F(SettingsWindowTest, without_any_display_show_does_nothing) {
    desktop.displays().removeDisplay(QStringLiteral("Left"));
    desktop.displays().removeDisplay(QStringLiteral("Right"));
    manager->show();
    EXPECT_EQ(manager->window(), nullptr);
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(desktop.frontProcess().windowActivations().isEmpty());
}

TEST_F(SettingsWindowTest, a_window_that_cannot_be_resized_keeps_its_size) {
    // 600 by 400 is below the 760 by 520 minimum, which therefore does not apply to a window that
    // cannot be resized. Equal minimum and maximum sizes are what hold it fixed.
    SettingsWindowManager fixed(
        QStringLiteral("Fixed"), false, [] { return new QWidget; }, QSize(600, 400), QSize(760, 520));
    fixed.show();
    ASSERT_NE(fixed.window(), nullptr);
    EXPECT_EQ(fixed.window()->minimumSize(), QSize(600, 400));
    EXPECT_EQ(fixed.window()->maximumSize(), QSize(600, 400));
}

// Two 800-pixel monitors side by side, the second's visible frame shortened by a panel along its top; the pointer on
// the second. A window larger than the monitor is made as large as its visible frame and placed inside it.
struct NarrowMonitorCase {
    const char* name;
    // The size handed to the manager, before the minimum and the monitor's visible frame have had
    // their say.
    QSize defaultSize;
    QSize expected;
};
class SettingsWindowOnNarrowMonitorsTest : public ::testing::TestWithParam<NarrowMonitorCase> {
protected:
    SettingsWindowOnNarrowMonitorsTest() {
        desktop.addDisplay({.name = QStringLiteral("Left"), .frame = {0, 0, 800, 900}});
        desktop.addDisplay(
            {.name = QStringLiteral("Right"), .frame = {800, 0, 800, 900}, .visibleFrame = {800, 0, 800, 870}});
        SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                              .displays = &desktop.platform().displays(),
                              .frontProcess = &desktop.platform().frontProcess(),
                              .clock = &desktop.platform().clock()});
        // x = 1200 falls between 800 and 1600, on the right monitor.
        desktop.displays().setPointerLocation({1200, 400});
    }
    ~SettingsWindowOnNarrowMonitorsTest() override { SettingsKit::uninstall(); }

    platform::sim::SimDesktop desktop;
};

TEST_P(SettingsWindowOnNarrowMonitorsTest, is_sized_and_placed_inside_the_pointers_monitor) {
    SettingsWindowManager manager(
        QStringLiteral("Quayline Settings"), true, [] { return new QWidget; }, GetParam().defaultSize, QSize(760, 520));
    manager.show();
    SettingsWindow* window = manager.window();
    ASSERT_NE(window, nullptr);
    // The visible frame is 870 of 900 high from the bottom, so its top is at 900 - 870 = 30.
    const QRect visible(800, 30, 800, 870); // top-left origin
    EXPECT_EQ(window->size(), GetParam().expected);
    EXPECT_TRUE(visible.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y() << " "
                                                      << window->width() << " x " << window->height();
    // Integer centres are rounded, so a centred window can be a pixel off.
    EXPECT_LE(std::abs(window->geometry().center().x() - visible.center().x()), 1);
}

// 1040 is cut to the monitor's 800 while a height of 680 stays, and 1000 is cut to the visible
// 870. The last case fits the monitor but lies below the minimum, so 700 by 500 is raised to 760
// by 520.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsWindowOnNarrowMonitorsTest,
                         ::testing::Values(NarrowMonitorCase{"TooWide", {1040, 680}, {800, 680}},
                                           NarrowMonitorCase{"TooWideAndTall", {1040, 1000}, {800, 870}},
                                           NarrowMonitorCase{"Fits", {700, 500}, {760, 520}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClampCase {
    const char* name;
    QSize proposed;
    QSize expected;
};
class SettingsWindowClampTest : public ::testing::TestWithParam<ClampCase> {};

// The sides are treated separately: 500 by 900 becomes 760 by 900, the height untouched. Nothing
// here limits a size to a display; that is decided when the window is shown.
TEST_P(SettingsWindowClampTest, raises_each_side_to_the_minimum_and_bounds_nothing_above) {
    EXPECT_EQ(SettingsWindow::clampedSize(GetParam().proposed, QSize(760, 520)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsWindowClampTest,
                         ::testing::Values(ClampCase{"TooNarrow", {500, 900}, {760, 900}},
                                           ClampCase{"TooLow", {1000, 400}, {1000, 520}},
                                           ClampCase{"TooSmall", {10, 10}, {760, 520}},
                                           ClampCase{"Large", {4000, 3000}, {4000, 3000}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};
// Takes the displays and the manager from the window fixture and adds the chord as a parameter, so
// each case starts with a fresh manager.
class SettingsWindowKeyTest : public SettingsWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SettingsWindowKeyTest, ctrl_w_closes_with_or_without_alt_but_not_with_shift) {
    manager->show();
    SettingsWindow* window = manager->window();
    window->activateWindow();
    // The window must be active before the key is sent, or a chord that does nothing could pass
    // merely because it was not delivered as a shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_W, GetParam().modifiers);
    EXPECT_EQ(!window->isVisible(), GetParam().closes);
    // A close through the keyboard has to drop the content just as any other close does; a chord
    // that does not close must leave it in place.
    EXPECT_EQ(window->content() == nullptr, GetParam().closes);
}

// Shift is the modifier that rules the chord out and Alt is tolerated. W alone must stay free for
// typing into the content.
INSTANTIATE_TEST_SUITE_P(Chords, SettingsWindowKeyTest,
                         ::testing::Values(KeyCase{"CtrlW", Qt::ControlModifier, true},
                                           KeyCase{"CtrlAltW", Qt::ControlModifier | Qt::AltModifier, true},
                                           KeyCase{"CtrlShiftW", Qt::ControlModifier | Qt::ShiftModifier, false},
                                           KeyCase{"PlainW", Qt::NoModifier, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tunewell
