// The quayline program with a processor or memory tile first on its bar, under Xvfb: the live figure is drawn
// (the memory ring in its pressure colour, the processor chart's line), a click starts the desktop's system monitor,
// and a dock that stays hidden never reads a counter.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>

#include <chrono>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <thread>
#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QColor green(52, 199, 89);

class SystemMonitorsProgramX11Test : public test::ProgramDockTest {
protected:
    static QString stack(const QString& typeId, const QString& style) {
        const QString options = style.isEmpty() ? QString()
                                                : QStringLiteral(", \"options\": {\"style\": {\"string\": \"%1\"}}").arg(style);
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
    EXPECT_TRUE(test::waitUntil([&] { return test::colourCount(test::grabFramebuffer(session()), tile, green, 40) > 30; }))
        << "the used memory's ring";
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
    EXPECT_GT(test::colourCount(test::grabFramebuffer(session()), tile, QColor(0, 122, 255), 100), 3)
        << "the download arrow";
    // /proc/net is a link to the reading thread's own folder.
    EXPECT_TRUE(test::waitUntil([&] {
        return openProcFiles().filter(QRegularExpression(QStringLiteral("^/proc/\\d+/net/dev$"))).size() == 1;
    })) << openProcFiles().join(u' ').toStdString();
}

TEST_F(SystemMonitorsProgramX11Test, the_storage_tile_draws_the_startup_disk) {
    const QRect tile = startWithTile(QStringLiteral("storage"));
    ASSERT_FALSE(tile.isEmpty());
    // Purple, or orange or red on a nearly full disk.
    EXPECT_TRUE(test::waitUntil([&] {
        const QImage screen = test::grabFramebuffer(session());
        return test::colourCount(screen, tile, QColor(175, 82, 222), 40) + test::colourCount(screen, tile, QColor(255, 149, 0), 40) +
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
    EXPECT_TRUE(test::waitUntil([&] { return test::colourCount(test::grabFramebuffer(session()), tile, green, 40) > 10; }))
        << "the RAM row's bar";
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
    EXPECT_TRUE(test::waitUntil([&] {
        const std::optional<QByteArray> found =
            session().run("xdotool", {"search", "--onlyvisible", "--name", "fixture-system-monitor"});
        return found && !found->trimmed().isEmpty();
    }, 15s)) << "the monitor's xterm maps";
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
    // Settled: two quiet seconds in a row.
    long long last = wakeUps();
    int quiet = 0;
    ASSERT_TRUE(test::waitUntil([&] {
        std::this_thread::sleep_for(1s);
        const long long now = wakeUps();
        quiet = now - last < 3 ? quiet + 1 : 0;
        last = now;
        return quiet >= 2;
    }, 45s));
    const long long before = wakeUps();
    const auto start = std::chrono::steady_clock::now();
    test::waitUntil([&] { return std::chrono::steady_clock::now() - start >= 10s; }, 11s);
    EXPECT_LT(wakeUps() - before, 30);
    EXPECT_FALSE(openProcFiles().contains(QStringLiteral("/proc/stat"))) << "no counter was read";
}

} // namespace
} // namespace quayline
