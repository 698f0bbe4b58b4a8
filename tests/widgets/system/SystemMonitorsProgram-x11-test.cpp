// The quayline program with a processor or memory tile first on its bar, under Xvfb: the live figure is drawn
// (the memory ring in its pressure colour, the processor chart's line), a click starts the desktop's system monitor,
// and a dock that stays hidden never reads a counter.

#include "support/AccessibleTexts.h"
#include "support/FakeUPower.h"
#include "support/HoverInk.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QColor green(52, 199, 89);

class SystemMonitorsProgramX11Test : public test::ProgramDockTest {
protected:
    static QString stack(const QString& typeId, const QString& style) {
        const QString options =
            style.isEmpty() ? QString() : QStringLiteral(", \"options\": {\"style\": {\"string\": \"%1\"}}").arg(style);
        return QStringLiteral("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                              "\"widgetInstances\": [{\"id\": \"m1\", \"typeId\": \"%1\"%2}]}']")
            .arg(typeId, options);
    }
    // Starts the program with one single-slot stack of the widget first on its bar; the tile's square on the screen.
    QRect startWithTile(const QString& typeId, const QString& style = {}) {
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(QStringLiteral("'showProfileButton': False, ") + stack(typeId, style));
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        return QRect(bar->left(), bar->top(), bar->height(), bar->height());
    }
    // Pixels of a strong colour (any hue): grey cards, tracks and text have none.
    int saturatedPixels(const QRect& tile) const {
        const QImage screen = test::grabFramebuffer(session());
        int count = 0;
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 90;
            }
        return count;
    }
    // The kernel files the program holds open: the counters are kept open from their first read.
    QStringList openProcFiles() const {
        QStringList files;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(m_program.processId());
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
            if (const QString target = QFileInfo(fds + u'/' + fd).symLinkTarget(); target.startsWith("/proc/"))
                files << target;
        return files;
    }

    QString m_window;
};

TEST_F(SystemMonitorsProgramX11Test, the_memory_tile_draws_its_ring_in_the_pressure_colour) {
    const QRect tile = startWithTile(QStringLiteral("memory"));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_TRUE(test::waitUntil([&] {
        return test::colourCount(test::grabFramebuffer(session()), tile, green, 40) > 30;
    })) << "the used memory's ring";
    EXPECT_TRUE(openProcFiles().contains(QStringLiteral("/proc/meminfo")));
    EXPECT_FALSE(openProcFiles().contains(QStringLiteral("/proc/stat"))) << "only what is shown is read";
}

TEST_F(SystemMonitorsProgramX11Test, the_processor_chart_draws_its_history) {
    const QRect tile = startWithTile(QStringLiteral("cpu"), QStringLiteral("chart"));
    ASSERT_FALSE(tile.isEmpty());
    // Before the first usage the chart says it is collecting, in grey; then the accent line runs across it.
    EXPECT_TRUE(test::waitUntil([&] { return saturatedPixels(tile) > 20; })) << "the usage line";
    EXPECT_TRUE(openProcFiles().contains(QStringLiteral("/proc/stat")));
}

// An idle test machine moves too few bytes for the rate line to leave the chart's floor: the arrows are drawn and
// the interfaces' counters are read.
TEST_F(SystemMonitorsProgramX11Test, the_network_tile_reads_the_interface_counters) {
    const QRect tile = startWithTile(QStringLiteral("network"));
    ASSERT_FALSE(tile.isEmpty());
    // /proc/net is a link to the reading thread's own folder.
    ASSERT_TRUE(test::waitUntil([&] {
        return openProcFiles().filter(QRegularExpression(QStringLiteral("^/proc/\\d+/net/dev$"))).size() == 1;
    })) << openProcFiles().join(u' ').toStdString();
    // The face is drawn from the reading once it is in.
    EXPECT_TRUE(test::waitUntil([&] {
        return test::colourCount(test::grabFramebuffer(session()), tile, QColor(0, 122, 255), 100) > 3;
    })) << "the download arrow";
}

// The temperature tile reads the hwmon tree of a fixture /sys: a processor at 95 °C draws the red of a hot one, at
// 45 °C the green of a cool one, and neither colour is drawn before the figure is in.
struct HwmonCase {
    const char* name;
    const char* millidegrees;
    QColor shown;
    QColor notShown;
};

void PrintTo(const HwmonCase& row, std::ostream* out) {
    *out << row.name;
}

class TemperatureProgramX11Test : public SystemMonitorsProgramX11Test,
                                  public ::testing::WithParamInterface<HwmonCase> {};

TEST_P(TemperatureProgramX11Test, the_temperature_tile_shows_the_processor_sensors_figure) {
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    const QString monitor = sys.filePath(QStringLiteral("class/hwmon/hwmon3"));
    ASSERT_TRUE(QDir().mkpath(monitor));
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(monitor + u'/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    ASSERT_TRUE(write(QStringLiteral("name"), "coretemp\n"));
    ASSERT_TRUE(write(QStringLiteral("temp1_label"), "Package id 0\n") &&
                write(QStringLiteral("temp1_input"), "30000\n"));
    for (const char* core : {"2", "3"}) {
        const QString stem = QStringLiteral("temp") + QLatin1String(core);
        ASSERT_TRUE(write(stem + QStringLiteral("_label"),
                          QByteArray("Core ") + QByteArray::number(QByteArray(core).toInt() - 2) + '\n'));
        ASSERT_TRUE(write(stem + QStringLiteral("_input"), QByteArray(GetParam().millidegrees) + '\n'));
        ASSERT_TRUE(write(stem + QStringLiteral("_max"), "100000\n") &&
                    write(stem + QStringLiteral("_crit"), "105000\n"));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLINE_SYS_ROOT"), sys.path());
    m_program.setProcessEnvironment(environment);

    const QRect tile = startWithTile(QStringLiteral("temperature"));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_TRUE(test::waitUntil([&] {
        return test::colourCount(test::grabFramebuffer(session()), tile, GetParam().shown, 40) > 30;
    })) << "the processor's figure in its colour";
    EXPECT_LT(test::colourCount(test::grabFramebuffer(session()), tile, GetParam().notShown, 40), 5);
}

INSTANTIATE_TEST_SUITE_P(Sensors, TemperatureProgramX11Test,
                         ::testing::Values(HwmonCase{"Hot", "95000", QColor(255, 59, 48), QColor(52, 199, 89)},
                                           HwmonCase{"Cool", "45000", QColor(52, 199, 89), QColor(255, 59, 48)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemMonitorsProgramX11Test, the_storage_tile_draws_the_startup_disk) {
    const QRect tile = startWithTile(QStringLiteral("storage"));
    ASSERT_FALSE(tile.isEmpty());
    // Purple, or orange or red on a nearly full disk.
    EXPECT_TRUE(test::waitUntil([&] {
        const QImage screen = test::grabFramebuffer(session());
        return test::colourCount(screen, tile, QColor(175, 82, 222), 40) +
                   test::colourCount(screen, tile, QColor(255, 149, 0), 40) +
                   test::colourCount(screen, tile, QColor(255, 59, 48), 40) >
               30;
    })) << "the startup disk's ring";
}

// The RAM bar is as long as the share of memory in use, which on an idle test machine is a pixel or two: the test
// holds a tenth of the memory itself for as long as it looks.
TEST_F(SystemMonitorsProgramX11Test, the_system_stats_tile_draws_the_memory_bar) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const std::size_t held = std::size_t(pages > 0 ? pages : 0) * std::size_t(sysconf(_SC_PAGESIZE)) / 10;
    void* memory = mmap(nullptr, held, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memset(memory, 1, held);
    const auto release = qScopeGuard([&] { munmap(memory, held); });
    const QRect tile = startWithTile(QStringLiteral("systemStats"));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_TRUE(test::waitUntil([&] {
        return test::colourCount(test::grabFramebuffer(session()), tile, green, 40) > 10;
    })) << "the RAM row's bar";
}

// System stats over a fixture /proc whose processors move on at a quarter busy and whose memory is 40 % used: once
// the samplers' passes are in, the tile's hover text gives those figures.
TEST_F(SystemMonitorsProgramX11Test, the_system_stats_hover_text_gives_the_samplers_figures) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    {
        QFile meminfo(proc.filePath(QStringLiteral("meminfo")));
        ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly));
        // Used: app (AnonPages + Shmem) + wired (SUnreclaim + KernelStack + PageTables), 4,000,000 of 10,000,000.
        meminfo.write("MemTotal:       10000000 kB\nMemFree:         2000000 kB\nBuffers:          100000 kB\n"
                      "Cached:          3000000 kB\nSwapTotal:             0 kB\nSwapFree:              0 kB\n"
                      "AnonPages:       3000000 kB\nShmem:            500000 kB\nKernelStack:      100000 kB\n"
                      "PageTables:       100000 kB\nSReclaimable:     200000 kB\nSUnreclaim:       300000 kB\n");
    }
    const QByteArray statPath = QFile::encodeName(proc.filePath(QStringLiteral("stat")));
    const int stat = ::open(statPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(stat, 0);
    // Each step adds 20 user, 5 system and 75 idle ticks to each of four processors. The numbers keep their width,
    // so every rewrite is one write of the same length over the file the program keeps open.
    const auto writeStat = [stat](long long step) {
        QByteArray text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
        for (int cpu = 0; cpu < 4; ++cpu)
            text += QStringLiteral("cpu%1 %2 0000000000 %3 %4 0 0 0 0 0 0\n")
                        .arg(cpu)
                        .arg(1000 + 20 * step, 10, 10, QLatin1Char('0'))
                        .arg(1000 + 5 * step, 10, 10, QLatin1Char('0'))
                        .arg(1000 + 75 * step, 10, 10, QLatin1Char('0'))
                        .toLatin1();
        text += "intr 0\n";
        return ::pwrite(stat, text.constData(), std::size_t(text.size()), 0) == text.size();
    };
    ASSERT_TRUE(writeStat(0));
    std::atomic<bool> stop = false;
    std::thread ticking([&] {
        for (long long step = 1; !stop; ++step) {
            writeStat(step);
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto end = qScopeGuard([&] {
        stop = true;
        ticking.join();
        ::close(stat);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLINE_PROC_ROOT"), proc.path());
    m_program.setProcessEnvironment(environment);

    session().run("xdotool", {"mousemove", "10", "10"});
    m_window = launch(QStringLiteral("'showProfileButton': False, ") + stack(QStringLiteral("systemStats"), {}));
    ASSERT_FALSE(m_window.isEmpty());
    std::optional<QRect> bar;
    QImage resting;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), m_window, bar, resting) && bar);
    const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
    const QRect band(0, std::max(0, bar->top() - 70), resting.width(), 70);
    const QString expected = QStringLiteral("CPU 25%, Memory 40%");
    const QStringList others{QStringLiteral("System Stats"), QStringLiteral("CPU 35%, Memory 40%"),
                             QStringLiteral("CPU 25%, Memory 50%")};
    // One reading is in once both bars are drawn: the RAM bar's green and the processor's bar in the accent colour
    // (the fixture's figures stay as they are from then on).
    const auto barPixels = [&](bool ram) {
        const QImage screen = test::grabFramebuffer(session());
        int count = 0;
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                const bool saturated =
                    std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 90;
                const bool isGreen = std::abs(c.red() - green.red()) + std::abs(c.green() - green.green()) +
                                         std::abs(c.blue() - green.blue()) <
                                     60;
                count += saturated && isGreen == ram;
            }
        return count;
    };
    ASSERT_TRUE(test::waitUntil([&] { return barPixels(true) > 5 && barPixels(false) > 5; })) << "both bars";
    // The hover asks for its text once, when it opens. Under load two alike looks can both fall between two frames
    // of its opening, where the text is drawn a pixel off: read until the pill shows the figures.
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    EXPECT_TRUE(test::waitUntil([&] {
        const QImage ink = test::hoverInk(resting, test::grabFramebuffer(session()), band);
        return !ink.isNull() && test::inkShows(ink, expected, others);
    })) << "the hover shows " << expected.toStdString();
}

// A busy child of the test is one of the user's own processes: after the sampler's two first readings it leads the
// list at about one processor's worth, its share drawn in red under its placeholder icon.
TEST_F(SystemMonitorsProgramX11Test, the_top_apps_tile_shows_a_busy_process_in_red) {
    const pid_t busy = fork();
    ASSERT_GE(busy, 0);
    if (busy == 0) {
        for (volatile unsigned long spin = 0;; ++spin) {
        }
    }
    const auto end = qScopeGuard([&] {
        kill(busy, SIGKILL);
        waitpid(busy, nullptr, 0);
    });
    const QRect tile = startWithTile(QStringLiteral("topApps"));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::colourCount(test::grabFramebuffer(session()), tile, QColor(255, 59, 48), 60) > 5; }, 15s))
        << "the busiest app's share";
}

// A busy process with a long file name leads a two-widget stack's Top Apps face, so the tile's hover text is
// "<long name> is using N% CPU · 1 of 2": the name pill keeps one line, as high as the Trash's. The program reads a
// process folder that lists the busy process alone: on a loaded machine any other process could lead. Without a
// compositor the pill is a band of the dock window's shape above the bar's.
TEST_F(SystemMonitorsProgramX11Test, a_long_top_app_name_keeps_the_stacks_name_pill_on_one_line) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString busyPath =
        scratch.filePath(QStringLiteral("quarterly-ledger-reconciliation-for-every-branch-office"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/yes"), busyPath));
    QProcess busy;
    busy.setStandardOutputFile(QProcess::nullDevice());
    busy.start(busyPath, {});
    ASSERT_TRUE(busy.waitForStarted());
    const auto end = qScopeGuard([&] {
        busy.kill();
        busy.waitForFinished();
    });
    const QString proc = scratch.filePath(QStringLiteral("proc"));
    ASSERT_TRUE(QDir().mkpath(proc));
    for (const char* shared : {"stat", "meminfo", "loadavg", "self", "net", "pressure"})
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/") + QLatin1String(shared), proc + u'/' + QLatin1String(shared)));
    const QString pid = QString::number(busy.processId());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/") + pid, proc + u'/' + pid));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLINE_PROC_ROOT"), proc);
    m_program.setProcessEnvironment(environment);

    session().run("xdotool", {"mousemove", "10", "10"});
    m_window = launch(QStringLiteral(
        "'showProfileButton': False, 'enableMagnification': False, 'widgetStackLibrary': ['{\"id\": "
        "\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": [{\"id\": \"t1\", \"typeId\": "
        "\"topApps\"}, {\"id\": \"m1\", \"typeId\": \"memory\"}]}']"));
    ASSERT_FALSE(m_window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), m_window);
    ASSERT_TRUE(bar);
    const test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    // The topmost band of the shape while there is more than the bar's, relative to the window.
    const auto pill = [&]() -> QRect {
        auto rectangles = probe.shapeRectangles(m_window.toUInt(), test::X11ServerProbe::ShapeKind::bounding);
        if (!rectangles) return {};
        std::sort(rectangles->begin(), rectangles->end(), [](const QRect& a, const QRect& b) { return a.y() < b.y(); });
        QRect band;
        for (const QRect& r : *rectangles) {
            if (!band.isNull() && r.top() > band.bottom() + 1) return band;
            band |= r;
        }
        return {};
    };
    // The pill shown, once three looks in a row agree on it; empty when none showed in time.
    const auto settledPill = [&] {
        QRect last;
        QRect now;
        int steady = 0;
        test::waitUntil([&] {
            now = pill();
            steady = !now.isEmpty() && now == last ? steady + 1 : 0;
            last = now;
            return steady >= 2;
        });
        return now;
    };
    const auto pointAt = [&](QPoint point) {
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
    };
    const auto leave = [&] {
        pointAt({10, 10});
        return test::waitUntil([&] { return pill().isEmpty(); });
    };

    pointAt({bar->right() - bar->height() / 2, bar->center().y()});
    const QRect trash = settledPill();
    ASSERT_FALSE(trash.isEmpty()) << "no pill over the Trash";
    ASSERT_TRUE(leave()) << "the Trash's pill stays";
    // The hover asks for its text when it opens: hover again until the long name is in, which fills the widest
    // pill a name gets (at least 200 px).
    QRect counted;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            pointAt({bar->left() + bar->height() / 2, bar->center().y()});
            counted = settledPill();
            if (counted.width() >= 200) return true;
            leave();
            return false;
        },
        30s))
        << "the long name's pill; the last " << counted.width() << "x" << counted.height();
    // A pill grows in from 92 % of its size with a little overshoot; a second line would add half again.
    EXPECT_NEAR(counted.height(), trash.height(), 3) << "the pill is " << counted.width() << "x" << counted.height()
                                                     << ", the Trash's " << trash.width() << "x" << trash.height();
}

// The battery tile in its connected devices style reads UPower's accessories on a private bus that stands for the
// system bus: a mouse at 15 % draws its orange ring.
TEST_F(SystemMonitorsProgramX11Test, the_connected_devices_style_shows_an_accessorys_level) {
    QDBusConnection connection =
        QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("device-batteries-upower"));
    const auto disconnect =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("device-batteries-upower")); });
    test::FakeUPower upower;
    upower.addDevice(
        QStringLiteral("/org/freedesktop/UPower/devices/mouse_dev_AA_BB_CC_DD_EE_01"),
        test::FakeUPower::accessory(QStringLiteral("Travel Mouse"), 15, QStringLiteral("aa:bb:cc:dd:ee:01")));
    ASSERT_TRUE(upower.publish(connection));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    m_program.setProcessEnvironment(environment);
    session().run("xdotool", {"mousemove", "10", "10"});
    m_window =
        launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": \"default-now-playing\", "
                              "\"slotSize\": \"single\", \"widgetInstances\": [{\"id\": \"b1\", \"typeId\": "
                              "\"battery\", \"options\": {\"variant\": {\"string\": \"deviceBatteries\"}}}]}']"));
    ASSERT_FALSE(m_window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), m_window, bar, screen) && bar);
    const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::colourCount(test::grabFramebuffer(session()), tile, QColor(255, 149, 0), 40) > 30; }, 15s))
        << "the mouse's ring";
}

// The panels a click on a tile opens, read as a screen reader reads them (the accessibility bus is made on the
// test's session bus before the program starts, so the program publishes its windows there).
class SystemPanelsProgramX11Test : public SystemMonitorsProgramX11Test {
protected:
    // Opens the tile's panel (by a long press: a click may open a program instead) and gives its texts once `shown`
    // holds for them; empty when no panel opens or its texts never satisfy `shown`.
    QStringList openPanel(const QRect& tile, const std::function<bool(const QStringList&)>& shown) {
        const QSet<QString> before = visibleWindows();
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        session().run("xdotool", {"mousedown", "1"});
        const QString panel = waitForNewWindow(before);
        session().run("xdotool", {"mouseup", "1"});
        if (panel.isEmpty()) return {};
        QStringList said;
        test::waitUntil(
            [&] {
                said = m_texts.shownTextsOfWindow(m_program.processId(), QString(), 2s);
                return shown(said);
            },
            15s);
        return said;
    }

    test::AccessibleTexts m_texts;
};

// The panel lists the startup disk the tile shows (with the free space the tile tells), never "No volumes".
TEST_F(SystemPanelsProgramX11Test, the_storage_panel_lists_the_startup_disk_its_tile_shows) {
    ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    const QRect tile = startWithTile(QStringLiteral("storage"));
    ASSERT_FALSE(tile.isEmpty());
    const QStringList said = openPanel(tile, [](const QStringList& texts) {
        return texts.contains(QStringLiteral("Volumes")) &&
               texts.filter(QRegularExpression(QStringLiteral(" available$"))).size() >= 1;
    });
    ASSERT_FALSE(said.isEmpty()) << "no panel";
    EXPECT_TRUE(said.contains(QStringLiteral("/"))) << said.join(u'|').toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("No volumes"))) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Show Startup Disk in the File Manager")))
        << said.join(u'|').toStdString();
}

// With no sensor the panel says what the tile says: no figure, no chart collecting, no thermal state.
TEST_F(SystemPanelsProgramX11Test, the_temperature_panel_without_a_sensor_says_what_its_tile_says) {
    ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLINE_SYS_ROOT"), sys.path());
    m_program.setProcessEnvironment(environment);
    const QRect tile = startWithTile(QStringLiteral("temperature"));
    ASSERT_FALSE(tile.isEmpty());
    const QStringList said = openPanel(
        tile, [](const QStringList& texts) { return texts.contains(QStringLiteral("No temperature sensor")); });
    ASSERT_FALSE(said.isEmpty()) << "no panel";
    EXPECT_TRUE(said.contains(QStringLiteral("This computer has no temperature sensor that can be read.")))
        << said.join(u'|').toStdString();
    for (const char* absent : {"Thermal State", "Nominal", "CPU Temperature", "Collecting\u2026"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(absent))) << absent << ": " << said.join(u'|').toStdString();
}

// Figures no machine has (2^64 kB of memory, all of it available) make no reading: the panel shows the tile's dash,
// never "0 bytes of 0 bytes" with a calm pressure.
TEST_F(SystemPanelsProgramX11Test, the_memory_panel_over_impossible_figures_says_what_its_tile_says) {
    ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    QFile meminfo(proc.filePath(QStringLiteral("meminfo")));
    ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly));
    meminfo.write("MemTotal:       18446744073709551616 kB\nMemAvailable:   18446744073709551616 kB\n");
    meminfo.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLINE_PROC_ROOT"), proc.path());
    m_program.setProcessEnvironment(environment);
    const QRect tile = startWithTile(QStringLiteral("memory"));
    ASSERT_FALSE(tile.isEmpty());
    const QStringList said =
        openPanel(tile, [](const QStringList& texts) { return texts.contains(QStringLiteral("Memory Pressure")); });
    ASSERT_FALSE(said.isEmpty()) << "no panel";
    const QString dash = QStringLiteral("\u2013");
    EXPECT_GE(said.count(dash), 7) << "the headline, five amounts and the pressure: " << said.join(u'|').toStdString();
    EXPECT_TRUE(said.filter(QStringLiteral("bytes")).isEmpty()) << said.join(u'|').toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Normal"))) << said.join(u'|').toStdString();
}

TEST_F(SystemMonitorsProgramX11Test, a_click_on_the_processor_tile_starts_the_system_monitor) {
    const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + QStringLiteral("/fixture-monitor.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Fixture Monitor\n"
                "Exec=xterm -title fixture-system-monitor\nCategories=System;Monitor;\n");
    entry.close();
    const QRect tile = startWithTile(QStringLiteral("cpu"));
    ASSERT_FALSE(tile.isEmpty());
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const std::optional<QByteArray> found =
                session().run("xdotool", {"search", "--onlyvisible", "--name", "fixture-system-monitor"});
            return found && !found->trimmed().isEmpty();
        },
        15s))
        << "the monitor's xterm maps";
}

TEST_F(SystemMonitorsProgramX11Test, a_hidden_dock_reads_nothing_and_sleeps) {
    session().run("xdotool", {"mousemove", "640", "100"});
    ASSERT_FALSE(launch(QStringLiteral("'enableAutoHide': True, ") + stack(QStringLiteral("cpu"), {})).isEmpty());
    const auto wakeUps = [&] {
        long long sum = 0;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_program.processId());
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks + u'/' + task + QStringLiteral("/status"));
            if (!status.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:")) sum += line.mid(24).trimmed().toLongLong();
        }
        return sum;
    };
    // Settled: two quiet seconds in a row, each second measured while the event loop keeps running.
    long long last = wakeUps();
    auto secondStart = std::chrono::steady_clock::now();
    int quiet = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            if (std::chrono::steady_clock::now() - secondStart < 1s) return false;
            const long long now = wakeUps();
            quiet = now - last < 3 ? quiet + 1 : 0;
            last = now;
            secondStart = std::chrono::steady_clock::now();
            return quiet >= 2;
        },
        45s));
    const long long before = wakeUps();
    const auto start = std::chrono::steady_clock::now();
    test::waitUntil([&] { return std::chrono::steady_clock::now() - start >= 10s; }, 11s);
    EXPECT_LT(wakeUps() - before, 30);
    EXPECT_FALSE(openProcFiles().contains(QStringLiteral("/proc/stat"))) << "no counter was read";
}

} // namespace
} // namespace quayline
