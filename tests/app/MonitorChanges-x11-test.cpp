// The built `quayline` program's settings window on a desktop of two monitors, 1600 x 900 and 800 x 600 to its right,
// under several window managers: opened on the small one it lies whole on it, frame and all; when that monitor goes
// (with the screen shrinking to the first, as a laptop's does, or not) the window comes whole onto the remaining one,
// and a second launch brings a window left off every monitor onto the pointer's, and leaves one that partly shows.

#include "SettingsWindowRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <iostream>
#include <string>

namespace quayline::test {
namespace {

using Manager = XvfbSession::Options::Manager;

const QRect firstMonitor(0, 0, 1600, 900);
const QRect smallMonitor(1600, 0, 800, 600);

struct MonitorCase {
    const char* name;
    Manager manager;
    bool managerCompositor = true;
    bool rootShrinks = false;
};

std::string monitorCaseName(const ::testing::TestParamInfo<MonitorCase>& info) {
    return info.param.name;
}

std::string describe(const QString& text) {
    return text.toStdString();
}

std::string describe(const std::optional<QRect>& rect) {
    if (!rect) return "none";
    return std::to_string(rect->x()) + "," + std::to_string(rect->y()) + " " + std::to_string(rect->width()) + "x" +
           std::to_string(rect->height());
}

// A session of its own for each case: a monitor taken away stays away.
class SettingsWindowOnTwoMonitors : public SettingsWindowRun, public ::testing::WithParamInterface<MonitorCase> {
public:
    static void SetUpTestSuite() {}

protected:
    void SetUp() override {
        endSession();
        startSession({.width = 2400,
                      .height = 900,
                      .manager = GetParam().manager,
                      .managerCompositor = GetParam().managerCompositor,
                      .monitors = {firstMonitor, smallMonitor},
                      .monitorsAfterManager = true});
        SettingsWindowRun::SetUp();
    }
    void TearDown() override {
        SettingsWindowRun::TearDown();
        endSession();
    }

    // The manager's frame around the window: left, right, top, bottom; none before it tells.
    std::optional<QMargins> frameExtents(quint32 window) const {
        const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                               .match(xprop(window, {"_NET_FRAME_EXTENTS"}));
        if (!match.hasMatch()) return std::nullopt;
        return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                        match.captured(4).toInt());
    }
    QString extentsText(quint32 window) const { return xprop(window, {"_NET_FRAME_EXTENTS"}).trimmed(); }
    // The window with the manager's frame around it.
    std::optional<QRect> outerFrame(quint32 window) const {
        const std::optional<QRect> inside = clientAreaOf(session(), window);
        if (!inside) return std::nullopt;
        return inside->marginsAdded(frameExtents(window).value_or(QMargins()));
    }
    // Waits until the window's frame lies whole in `monitor`, and says where it was last.
    bool comesWholeInto(quint32 window, const QRect& monitor, std::optional<QRect>& last) const {
        return waitUntil(
            [&] {
                last = outerFrame(window);
                return last && monitor.contains(*last);
            },
            helperStartTimeout);
    }

    // A second launch, which asks the running copy to reopen and ends.
    void launchAgain() {
        QProcess second;
        second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        second.setStandardOutputFile(QProcess::nullDevice());
        second.start(quaylineExecutable, {});
        ASSERT_TRUE(second.waitForStarted(int(helperStartTimeout.count())));
        const bool ended = second.waitForFinished(int(helperStartTimeout.count()));
        if (!ended) second.kill();
        second.waitForFinished(5000);
        ASSERT_TRUE(ended) << "the second launch stayed";
    }
    bool pointerTo(QPoint point) const {
        return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }
    // The program started, then the window opened by a second launch with the pointer on the small monitor.
    void openOnTheSmallMonitor(quint32& window) {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(pointerTo(smallMonitor.center()));
        ASSERT_NO_FATAL_FAILURE(launchAgain());
        const std::optional<WindowGeometry> opened = theSettingsWindow();
        ASSERT_TRUE(opened.has_value()) << "no settings window";
        window = opened->window;
    }
};

// Opened on the 800 x 600 monitor, the window and the frame the manager adds lie whole on it.
class SettingsWindowOnTheSmallMonitor : public SettingsWindowOnTwoMonitors {};

TEST_P(SettingsWindowOnTheSmallMonitor, opens_whole_on_it_frame_and_all) {
    quint32 window = 0;
    ASSERT_NO_FATAL_FAILURE(openOnTheSmallMonitor(window));
    std::optional<QRect> frame;
    EXPECT_TRUE(comesWholeInto(window, smallMonitor, frame))
        << "the frame stands at " << describe(frame) << ", the window at " << describe(clientAreaOf(session(), window))
        << " with extents " << describe(extentsText(window));
    EXPECT_TRUE(frameExtents(window).has_value()) << "the manager drew no frame";
    std::cout << "[ figures  ] " << GetParam().name << ": frame " << describe(frame) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Managers, SettingsWindowOnTheSmallMonitor,
                         ::testing::Values(MonitorCase{"xfwm4", Manager::xfwm4, false},
                                           MonitorCase{"xfwm4_with_its_compositor", Manager::xfwm4, true},
                                           MonitorCase{"icewm", Manager::icewm}),
                         monitorCaseName);

// The window open on the small monitor when it goes: it comes whole onto the first. Moved off it by hand after, a
// second launch with the pointer on the first brings it there, unless the manager kept part of it showing.
class SettingsWindowWhenItsMonitorGoes : public SettingsWindowOnTwoMonitors {};

TEST_P(SettingsWindowWhenItsMonitorGoes, comes_whole_onto_the_remaining_monitor_and_a_reopen_brings_it_back) {
    quint32 window = 0;
    ASSERT_NO_FATAL_FAILURE(openOnTheSmallMonitor(window));
    std::optional<QRect> frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            frame = outerFrame(window);
            return frame && smallMonitor.contains(frame->center());
        },
        helperStartTimeout))
        << "not opened on the small monitor: " << describe(frame);
    const std::optional<QSize> root = GetParam().rootShrinks ? std::optional(firstMonitor.size()) : std::nullopt;
    ASSERT_TRUE(session().removeMonitor(1, root)) << session().errorMessage().toStdString();
    EXPECT_TRUE(comesWholeInto(window, firstMonitor, frame))
        << "the frame stays at " << describe(frame) << " once the monitor has gone";
    std::cout << "[ figures  ] " << GetParam().name << ": frame " << describe(frame) << " once the monitor went"
              << std::endl;

    // Left where no monitor shows it, as a manager may leave it: a reopen brings it where the user looks.
    ASSERT_TRUE(xdotool(
        {QStringLiteral("windowmove"), QString::number(window), QStringLiteral("1900"), QStringLiteral("200")}));
    const bool movedOff = waitUntil(
        [&] {
            frame = outerFrame(window);
            return frame && !firstMonitor.contains(frame->center());
        },
        std::chrono::seconds(5));
    if (!movedOff)
        std::cout << "[ note     ] the manager kept the window on the monitor: " << describe(frame) << std::endl;
    // A window that still partly shows (openbox keeps a strip of it on the monitor) is where the user parked it.
    const std::optional<QRect> parked = frame;
    const bool partlyShown = parked && parked->intersects(firstMonitor);
    ASSERT_TRUE(pointerTo(QPoint(400, 300)));
    ASSERT_NO_FATAL_FAILURE(launchAgain());
    EXPECT_TRUE(settingsWindowIsActive(window));
    if (partlyShown)
        EXPECT_EQ(outerFrame(window), parked) << "a reopen moved the window that still partly showed";
    else
        EXPECT_TRUE(comesWholeInto(window, firstMonitor, frame)) << "after a reopen the frame stays at " << describe(frame);
}

INSTANTIATE_TEST_SUITE_P(Managers, SettingsWindowWhenItsMonitorGoes,
                         ::testing::Values(MonitorCase{"openbox", Manager::openbox},
                                           MonitorCase{"openbox_root_shrinks", Manager::openbox, true, true},
                                           MonitorCase{"mutter", Manager::mutter},
                                           MonitorCase{"mutter_root_shrinks", Manager::mutter, true, true}),
                         monitorCaseName);

} // namespace
} // namespace quayline::test
