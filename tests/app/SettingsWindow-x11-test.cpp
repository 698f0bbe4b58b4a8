// The settings window of the built `quayline` program, started with empty preference folders on a private X display
// with openbox and trayer, opened and brought forward as a user does: the status item's menu, a reopen over the bus
// and the dock's gear. What it shows is read from the window manager's properties and the screen.

#include "SettingsWindowRun.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProcessHandle.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace quayline::test {
namespace {

using namespace std::chrono_literals;

// The middle of the first control met in `shot` along the column `x`, walking from row `from` by `step` (1 down, -1
// up) at most `reach` rows: the first run of at least 20 rows that all stand apart from the background where the
// walk starts (a button's face with its label, or a card row with its button centred in it). Empty when none.
std::optional<QPoint> controlAlongColumn(const QImage& shot, int x, int from, int step, int reach) {
    if (!shot.rect().contains(x, from)) return std::nullopt;
    const int background = qGray(shot.pixel(x, from));
    int runStart = -1;
    for (int i = 0, y = from; i <= reach && y >= 0 && y < shot.height(); ++i, y += step) {
        const bool apart = std::abs(qGray(shot.pixel(x, y)) - background) > 6;
        if (apart && runStart < 0) runStart = y;
        if (!apart && runStart >= 0) {
            if (std::abs(y - runStart) >= 20) return QPoint(x, (runStart + y - step) / 2);
            runStart = -1;
        }
    }
    return std::nullopt;
}

TEST_F(SettingsWindowRun, settings_from_the_tray_opens_one_window_centred_on_the_screen_and_active) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "False"); }, helperStartTimeout));
    EXPECT_TRUE(settingsWindows().isEmpty()) << "a first launch opens no window";
    // The dock's own windows carry the program's icon too, for task lists and pagers that show them.
    EXPECT_TRUE(xprop(m_dock->window, {"_NET_WM_ICON"}).contains(QLatin1String("Icon (32 x 32)")));

    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value()) << "no settings window";
    EXPECT_TRUE(settingsWindowIsActive(window->window));
    EXPECT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "True"); }, helperStartTimeout));
    // Centred in the screen's area below trayer's strut, decorations included, within a few pixels.
    const QRect frame = geometryOf(session(), window->window)->frame;
    EXPECT_NEAR(frame.center().x(), 640, 16) << frame.x();
    EXPECT_GT(frame.top(), 0);

    // Again while it is open: the same window, still one.
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    EXPECT_TRUE(settingsWindowIsActive(window->window));
    EXPECT_EQ(settingsWindows().size(), 1);

    // Closed by the window manager (openbox's Alt+F4): the user's close too.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
    EXPECT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "False"); }, helperStartTimeout));
}

// A new user's first launch, with nothing in the preference folders: one settings window opens, its permission
// sheet in front, and neither the docks nor the status item come up while onboarding runs.
TEST_F(SettingsWindowRun, a_first_launch_opens_one_settings_window_with_its_sheet_in_front_and_nothing_else) {
    ASSERT_TRUE(QDir(configHome()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    m_quayline.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_quayline.setStandardOutputFile(QProcess::nullDevice());
    m_quayline.start(quaylineExecutable, {});
    ASSERT_TRUE(m_quayline.waitForStarted(int(helperStartTimeout.count())));
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value()) << "no settings window";
    std::optional<quint32> sheet;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const quint32 shown : windowsOfQuayline(session(), true))
                if (windowNameOf(session(), shown) == QLatin1String("Permissions")) sheet = shown;
            return sheet.has_value();
        },
        helperStartTimeout))
        << "no permission sheet";
    EXPECT_TRUE(settingsWindowIsActive(*sheet)) << "the sheet is not in front";
    EXPECT_EQ(settingsWindows().size(), 1);

    // A dialog of the settings window, which the window manager keeps with it: it asks for no frame of the manager's
    // (none in the Motif hints that window managers read), so no minimize or maximize and no second title show beside
    // its own header (openbox frames any dialog with both, whatever else it asks), and it was placed over the window by
    // the program before it mapped, not left where the window manager would first put it.
    const QString properties =
        xprop(*sheet, {"WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS"});
    EXPECT_TRUE(properties.contains(QStringLiteral("window id # 0x%1").arg(window->window, 0, 16)))
        << "not transient for the settings window:\n"
        << properties.toStdString();
    EXPECT_TRUE(properties.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG"))) << properties.toStdString();
    const QRegularExpressionMatch motif =
        QRegularExpression(QStringLiteral("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = (0x[0-9a-f]+), (0x[0-9a-f]+), "
                                          "(0x[0-9a-f]+)"))
            .match(properties);
    ASSERT_TRUE(motif.hasMatch()) << properties.toStdString();
    constexpr uint decorationsGiven = 0x2;
    EXPECT_TRUE(motif.captured(1).toUInt(nullptr, 16) & decorationsGiven) << properties.toStdString();
    EXPECT_EQ(motif.captured(3).toUInt(nullptr, 16), 0u) << "decorations asked for: " << properties.toStdString();
    const QString extents = xprop(*sheet, {"_NET_FRAME_EXTENTS"});
    EXPECT_TRUE(extents.contains(QLatin1String("= 0, 0, 0, 0"))) << "framed by the manager: " << extents.toStdString();
    const QRegularExpressionMatch placed =
        QRegularExpression(QStringLiteral("(?:program|user) specified location: (-?\\d+), (-?\\d+)")).match(properties);
    const QRegularExpressionMatch sized =
        QRegularExpression(QStringLiteral("specified size: (\\d+) by (\\d+)")).match(properties);
    ASSERT_TRUE(placed.hasMatch() && sized.hasMatch()) << "mapped with no place of the program's:\n"
                                                       << properties.toStdString();
    const QRect asked(placed.captured(1).toInt(), placed.captured(2).toInt(), sized.captured(1).toInt(),
                      sized.captured(2).toInt());
    // Centred over the window, give or take its title bar, where the window has come to rest.
    const std::optional<QRect> over = clientAreaOf(session(), window->window);
    const std::optional<QRect> shownAt = clientAreaOf(session(), *sheet);
    ASSERT_TRUE(over && shownAt);
    EXPECT_LE((shownAt->center() - over->center()).manhattanLength(), 40)
        << "asked for " << asked.x() << "," << asked.y() << " " << asked.width() << "x" << asked.height()
        << ", shown at " << shownAt->x() << "," << shownAt->y() << " over the window at " << over->x() << ","
        << over->y() << " " << over->width() << "x" << over->height();

    // Both windows carry the program's own icon, drawn at each size a task list asks for.
    for (const quint32 shown : {window->window, *sheet}) {
        const QString icon = xprop(shown, {"_NET_WM_ICON"});
        for (const int side : {16, 32, 48, 128})
            EXPECT_TRUE(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(side)))
                << "no " << side << " px icon on window " << shown;
    }
    EXPECT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "True"); }, helperStartTimeout));
    EXPECT_FALSE(dockWindow(session())) << "a dock before onboarding";
    EXPECT_FALSE(trayIcon(session())) << "a status item before onboarding";
    EXPECT_TRUE(stored("hasCompletedOnboarding", "None"));
}

// A reopen asked over the bus, and a second launch of the program, which asks the running copy so and ends.
enum class ReopenWay { overTheBus, secondLaunch };

class SettingsWindowReopen : public SettingsWindowRun, public ::testing::WithParamInterface<ReopenWay> {};

TEST_P(SettingsWindowReopen, brings_the_open_window_over_a_focused_terminal) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value());
    XvfbSession::StartedClient terminal = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("80x24+0+40")});
    ASSERT_NE(terminal.process, nullptr) << session().errorMessage().toStdString();
    // Its window was seen once; a search that a window going away meanwhile spoils finds none: it is looked up again.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (terminal.window == 0) terminal.window = session().visibleWindowOf(terminal.pid).value_or(0);
            return terminal.window != 0;
        },
        helperStartTimeout));
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(terminal.window)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == terminal.window; }, helperStartTimeout));

    if (GetParam() == ReopenWay::overTheBus) {
        ASSERT_TRUE(session().run(QStringLiteral("dbus-send"),
                                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                   QStringLiteral("--dest=com.vovudidazov.quayline"),
                                   QStringLiteral("/com/vovudidazov/quayline"),
                                   QStringLiteral("com.vovudidazov.quayline.Application.Activate")}));
    } else {
        QProcess second;
        second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        second.setStandardOutputFile(QProcess::nullDevice());
        second.start(quaylineExecutable, {});
        ASSERT_TRUE(second.waitForStarted(int(helperStartTimeout.count())));
        EXPECT_TRUE(second.waitForFinished(int(helperStartTimeout.count()))) << "the second launch stayed";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        if (second.state() != QProcess::NotRunning) second.kill();
        second.waitForFinished(5000);
        EXPECT_EQ(m_quayline.state(), QProcess::Running) << "the running copy was replaced";
    }
    EXPECT_TRUE(settingsWindowIsActive(window->window));
    EXPECT_EQ(settingsWindows().size(), 1);
    // The screen behind the dock stays clear for the tests after.
    terminal.process->kill();
    terminal.process->waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Ways, SettingsWindowReopen, ::testing::Values(ReopenWay::overTheBus, ReopenWay::secondLaunch),
                         [](const auto& info) {
                             return std::string(info.param == ReopenWay::overTheBus ? "OverTheBus" : "SecondLaunch");
                         });

TEST_F(SettingsWindowRun, a_search_typed_and_a_hit_clicked_open_its_page_with_the_row_lit_in_view) {
    QRect inside;
    ASSERT_NO_FATAL_FAILURE(openFromTheTray(inside));
    const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };

    // The hit's row: the Shortcuts page opens in place of Apps & Profiles and scrolls to the row, which lights from
    // the moment it is asked for (on a loaded machine the scroll may bring it in only as it fades). Once the page
    // rests, the same hit lights the row where it stands.
    std::function<bool()> switched;
    ASSERT_NO_FATAL_FAILURE(switched = anotherPageShows(inside));
    QImage litShot;
    ASSERT_NO_FATAL_FAILURE(
        chooseTheHitAgainOnceAtRest(inside, QStringLiteral("toggle dock hidden"), switched, &litShot));
    const QRect lit = litBand(litShot);
    // A whole row inside the page's viewport, under the title and above the window's bottom, its text showing
    // through the wash.
    EXPECT_GE(lit.top(), 40);
    EXPECT_LE(lit.bottom(), inside.height() - 1);
    EXPECT_LE(lit.height(), 120) << "more than one row lit";
    int text = 0;
    for (int y = lit.top(); y <= lit.bottom(); ++y)
        for (int x = lit.left(); x <= lit.right(); ++x)
            if (qGray(litShot.pixel(x, y)) < 90) ++text;
    EXPECT_GT(text, 100) << "the lit row shows no text";

    // Out again once its 1.2 s and the fade have passed, the row still in place.
    EXPECT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, 3s)) << "the row stayed lit";
    const QImage unlit = shot().copy(lit);
    int stillText = 0;
    for (int y = 0; y < unlit.height(); ++y)
        for (int x = 0; x < unlit.width(); ++x)
            if (qGray(unlit.pixel(x, y)) < 90) ++stillText;
    EXPECT_GT(stillText, 100) << "the page scrolled away from the row";
}

// The catalog's row of the Setup page: its hit opens the page, without its sheet once onboarding is done, and lights
// the tour's row below the header where the page scrolled it.
TEST_F(SettingsWindowRun, the_setup_tour_hit_opens_setup_with_the_tour_row_lit_and_no_sheet) {
    QRect inside;
    ASSERT_NO_FATAL_FAILURE(openFromTheTray(inside));
    std::function<bool()> switched;
    ASSERT_NO_FATAL_FAILURE(switched = anotherPageShows(inside));
    QRect row;
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(inside, QStringLiteral("watch the setup tour"), switched, row));
    EXPECT_GE(row.top(), 40);
    EXPECT_LE(row.height(), 120) << "more than one row lit";
    const QList<quint32> shown = windowsOfQuayline(session(), true);
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [&](quint32 id) {
        return windowNameOf(session(), id) == QLatin1String("Permissions");
    })) << "the preflight opened after onboarding";
}

TEST_F(SettingsWindowRun, ctrl_alt_k_recorded_on_toggle_dock_hidden_hides_the_docks_once_the_window_is_closed) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const QRect dockFrame = m_dock->frame;
    // The root window's picture, without the pointer, which may rest over the dock's window after the clicks.
    const auto dockShows = [&] {
        const QImage dock = grabRootWindow(session()).copy(dockFrame);
        for (int y = 0; y < dock.height(); y += 2)
            for (int x = 0; x < dock.width(); x += 2)
                if ((dock.pixel(x, y) & 0xffffff) != 0) return true;
        return false;
    };
    std::optional<WindowGeometry> window;
    ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
    const std::optional<QRect> inside = insideAboveTheDock(window->window);
    ASSERT_TRUE(inside.has_value());
    const QRect page(220, 40, inside->width() - 220, inside->height() - 40);
    // The empty Setup page, once drawn.
    QImage emptyPage;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage now = grabFramebuffer(session()).copy(*inside).copy(page);
            const bool steady = now == emptyPage;
            emptyPage = now;
            return steady && qGray(now.pixel(now.width() / 2, now.height() / 2)) > 150;
        },
        helperStartTimeout));
    QRect row;
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
        *inside, QStringLiteral("toggle dock hidden"),
        [&] { return grabFramebuffer(session()).copy(*inside).copy(page) != emptyPage; }, row));

    // Its "Record Shortcut" button, left of the status badge at the row's trailing end, then the chord as typed.
    const QPoint record = inside->topLeft() + QPoint(row.right() - 152, row.center().y());
    ASSERT_TRUE(clickAt(session(), record));
    const QString key = QStringLiteral("shortcut.toggleDockHidden");
    const auto recorded = [&] {
        const QString value = storedPreference(configHome(), key);
        return !value.isEmpty() && value != QLatin1String("None");
    };
    ASSERT_FALSE(recorded()) << "a new user has no key for it";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(waitUntil(recorded, helperStartTimeout)) << storedPreference(configHome(), key).toStdString();
    EXPECT_TRUE(dockShows()) << "recording took the key from the dock's own use";

    // Closed, the window gives the key back to the dock. The dock takes a chord's key once its modifiers are held,
    // as a hand holds them before the letter; xdotool's chord presses all three at once.
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(window->window));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    const auto pressTheChord = [&] {
        constexpr quint32 kKeysym = 0x6b;
        constexpr quint16 controlAndAlt = 0x4 | 0x8; // Control, Mod1
        const bool grabbed = holdModifierUntilGrabbed(session(), QStringLiteral("ctrl+alt"), kKeysym, controlAndAlt);
        const bool pressed = grabbed && xdotool({QStringLiteral("key"), QStringLiteral("k")});
        const bool released = xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt")});
        return grabbed && pressed && released;
    };
    ASSERT_TRUE(pressTheChord()) << "the dock did not take Ctrl+Alt+K back";
    EXPECT_TRUE(waitUntil([&] { return !dockShows(); }, helperStartTimeout)) << "the dock stayed";
    ASSERT_TRUE(pressTheChord());
    EXPECT_TRUE(waitUntil(dockShows, helperStartTimeout)) << "the dock did not come back";
}

// openbox's own configuration binds Alt+Tab: with the switcher turned on, its row reads "In Use" (the badge's width
// is that of its words), and openbox's Alt+Tab still moves between windows.
TEST_F(SettingsWindowRun, with_the_switcher_on_under_openbox_its_row_reads_in_use_and_alt_tab_stays_openboxs) {
    ASSERT_TRUE(writePreferences(
        configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'enableAltTabWindowSwitcher': True}")));
    const XvfbSession::StartedClient terminal = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("40x8+0+40")});
    ASSERT_NE(terminal.window, 0u) << session().errorMessage().toStdString();
    const auto endTerminal = qScopeGuard([&] {
        terminal.process->kill();
        terminal.process->waitForFinished(5000);
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<WindowGeometry> window;
    ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
    const std::optional<QRect> inside = insideAboveTheDock(window->window);
    ASSERT_TRUE(inside.has_value());
    const auto shot = [&] { return grabFramebuffer(session()).copy(*inside); };
    const QRect page(220, 40, inside->width() - 220, inside->height() - 40);
    QImage emptyPage;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage now = shot().copy(page);
            const bool steady = now == emptyPage;
            emptyPage = now;
            return steady;
        },
        helperStartTimeout));
    QRect row;
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
        *inside, QStringLiteral("all-windows switcher"), [&] { return litBand(shot()).height() >= 30; }, row));
    // Once the light has gone: along the row's middle line, from its trailing end, the card, then the badge's
    // capsule up to where the card shows again for a few pixels.
    ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout));
    const auto badgeWidth = [&] {
        const QImage now = shot();
        const int y = row.center().y();
        const int from = std::max(row.left(), row.right() - 300);
        // The card: the commonest grey along the line.
        QHash<int, int> greys;
        for (int x = from; x <= row.right(); ++x)
            ++greys[qGray(now.pixel(x, y))];
        int card = 0;
        for (auto it = greys.begin(); it != greys.end(); ++it)
            if (it.value() > greys.value(card)) card = it.key();
        // Runs of other pixels at least four of the card's apart; the last one wider than the card's edge.
        int width = 0;
        for (int x = row.right(), right = -1, plain = 0; x >= from; --x) {
            const bool other = std::abs(qGray(now.pixel(x, y)) - card) >= 8;
            if (other) {
                if (right < 0) right = x;
                plain = 0;
            } else if (right >= 0 && ++plain >= 4) {
                if (right - (x + plain) + 1 >= 10) return right - (x + plain) + 1;
                right = -1;
            }
        }
        return width;
    };
    QFont caption = QApplication::font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    caption.setWeight(QFont::DemiBold);
    const auto capsule = [&](const char* title) {
        return QFontMetrics(caption).horizontalAdvance(QLatin1String(title)) + 16;
    };
    ASSERT_GT(std::abs(capsule("In Use") - capsule("Disabled")), 8);
    int width = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            width = badgeWidth();
            return std::abs(width - capsule("In Use")) <= 4;
        },
        helperStartTimeout))
        << "a badge " << width << " pixels wide, \"In Use\" takes " << capsule("In Use");

    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(terminal.window)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == terminal.window; }, helperStartTimeout));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() && activeWindow() != terminal.window; }, helperStartTimeout))
        << "openbox's Alt+Tab moved nothing";
}

TEST_F(SettingsWindowRun, the_dock_shows_its_gear_while_the_window_is_open_and_the_gear_brings_it_back) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "False"); }, helperStartTimeout));
    // The dock as it settles with no window open.
    const QImage before = dockAtRest();
    ASSERT_FALSE(before.isNull()) << "the dock did not come to rest";
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value());
    const std::optional<QPoint> gear = gearOnDock(before);
    ASSERT_TRUE(gear.has_value()) << "no gear showed on the dock";
    // The gear's cell and nothing else: our own process shows no running app for its window.
    EXPECT_LT(widthAtRow(dockPixels(), pillOf(before).center().y()) - pillOf(before).width(), 48);

    // Iconified by the window manager, the gear brings it back and active.
    ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QString::number(window->window)}));
    ASSERT_TRUE(waitUntil([&] { return isIconic(window->window); }, helperStartTimeout));
    const std::optional<QPoint> gearNow = gearOnDock(before);
    ASSERT_TRUE(gearNow.has_value()) << "an iconified window took the gear away";
    const QPoint gearOnScreen = dockWindow(session())->frame.topLeft() + *gearNow;
    // Hovered, the gear lights up (in its own area: widgets elsewhere on the dock change by themselves); then the
    // click.
    const QImage unlit = dockPixels().copy(gearArea(before));
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QString::number(gearOnScreen.x()), QString::number(gearOnScreen.y())}));
    EXPECT_TRUE(waitUntil([&] { return dockPixels().copy(gearArea(before)) != unlit; }, helperStartTimeout))
        << "the gear did not light up";

    ASSERT_TRUE(clickAt(session(), gearOnScreen));
    EXPECT_TRUE(waitUntil([&] { return !isIconic(window->window); }, helperStartTimeout)) << "still iconified";
    EXPECT_TRUE(settingsWindowIsActive(window->window));

    // Closed, the gear goes.
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(window->window));
    EXPECT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "False"); }, helperStartTimeout));
    const int row = pillOf(before).center().y();
    EXPECT_TRUE(waitUntil([&] { return widthAtRow(dockPixels(), row) == widthAtRow(before, row); }, helperStartTimeout))
        << "the gear stayed";
}

TEST_F(SettingsWindowRun, restart_starts_a_copy_that_waits_for_this_one_to_end) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const qint64 first = m_quayline.processId();
    ASSERT_NO_FATAL_FAILURE(chooseFromTheTray(2)); // "Restart"
    EXPECT_TRUE(m_quayline.waitForFinished(int(helperStartTimeout.count()))) << "the first copy did not quit";
    // The new copy names the one it waits for.
    const QByteArray expected = QByteArray("--wait-for-exit") + '\0' + QByteArray::number(first);
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                bool number = false;
                const pid_t pid = pid_t(entry.toInt(&number));
                if (!number) continue;
                QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
                if (!commandLine.open(QIODevice::ReadOnly)) continue;
                const QByteArray arguments = commandLine.readAll();
                if (arguments.startsWith(quaylineExecutable.toLocal8Bit() + '\0') && arguments.contains(expected)) {
                    m_restarted.emplace_back(pid);
                    return true;
                }
            }
            return false;
        },
        helperStartTimeout))
        << "no new copy waiting for " << first;
}

// A restarted copy keeps the first copy's standard error, which the first copy's reader may have closed by the time
// the new copy speaks: a copy whose standard error has no reader runs on. No system bus, so that it says so there.
TEST_F(SettingsWindowRun, a_copy_whose_standard_error_has_no_reader_runs_on) {
    const QString noBus = m_folder.fileLocations().roots().tmpRoot + QStringLiteral("/no-bus");
    const ScopedEnvironmentVariable noSystemBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(noBus));
    m_quayline.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) != 0) return;
        ::close(ends[0]);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    EXPECT_TRUE(theSettingsWindow().has_value());
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

struct SchemeCase {
    const char* name;
    const char* stored; // appColorScheme
    bool dark;
};

class SettingsWindowScheme : public SettingsWindowRun, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SettingsWindowScheme, the_window_draws_in_the_chosen_scheme) {
    ASSERT_TRUE(
        writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'appColorScheme': '%1'}")
                                           .arg(QLatin1String(GetParam().stored))));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value());
    // The mean grey of the window's inside, once drawn.
    const auto meanGrey = [&] {
        const QImage shot =
            grabRootWindow(session()).copy(geometryOf(session(), window->window)->frame.adjusted(8, 40, -8, -8));
        qint64 sum = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                sum += qGray(shot.pixel(x, y));
        return double(sum) / double((shot.height() / 4 + 1) * (shot.width() / 4 + 1));
    };
    double grey = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            grey = meanGrey();
            return GetParam().dark ? grey < 90 : grey > 170;
        },
        helperStartTimeout))
        << grey;
}

INSTANTIATE_TEST_SUITE_P(Schemes, SettingsWindowScheme,
                         ::testing::Values(SchemeCase{"Light", "light", false}, SchemeCase{"Dark", "dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The "Placement & Hiding" page's Menu Bar Icon switch, found by search and clicked where a user sees it: off takes
// the tray icon away, on brings it back, and the setting follows.
TEST_F(SettingsWindowRun, the_menu_bar_icon_switch_takes_the_tray_icon_away_and_brings_it_back) {
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    QRect row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("menu bar icon"), inside, row));
    // The switch stands at the row's trailing end, inside the card's padding.
    const QPoint toggle = inside.topLeft() + QPoint(row.right() - 26, row.center().y());

    ASSERT_TRUE(clickAt(session(), toggle));
    EXPECT_TRUE(waitUntil([&] { return !trayIcon(session()).has_value(); }, helperStartTimeout))
        << "the tray icon stayed";
    EXPECT_TRUE(waitUntil([&] { return stored("showMenuBarIcon", "False"); }, helperStartTimeout));

    ASSERT_TRUE(clickAt(session(), toggle));
    EXPECT_TRUE(waitUntil([&] { return trayIcon(session()).has_value(); }, helperStartTimeout))
        << "the tray icon did not come back";
    EXPECT_TRUE(waitUntil([&] { return stored("showMenuBarIcon", "True"); }, helperStartTimeout));
}

// The page's Dock Orientation, found by search and chosen as a user does: the dock is built again once, along the
// left edge.
TEST_F(SettingsWindowRun, dock_orientation_left_rebuilds_the_dock_once_along_the_left_edge) {
    ASSERT_TRUE(
        writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'debugModeEnabled': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    QRect row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("dock orientation"), inside, row));
    const auto rebuilds = [&] { return int(m_folder.debugLog().count("[Screen] rebuildWindows")); };
    const int before = rebuilds();

    // The pop-up of edges stands at the row's trailing end; it opens on the current one, Bottom, and Left is next.
    const QPoint picker = inside.topLeft() + QPoint(row.right() - 40, row.center().y());
    const auto popupOpen = [&] {
        for (const quint32 shown : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), shown);
                geometry && geometry->frame.height() >= 40 && isPopupMenu(session(), shown) &&
                geometry->frame.contains(picker.x(), geometry->frame.center().y()))
                return true;
        return false;
    };
    ASSERT_TRUE(clickAt(session(), picker));
    ASSERT_TRUE(waitUntil(popupOpen, helperStartTimeout)) << "the edges did not pop up";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));

    std::optional<WindowGeometry> dock;
    EXPECT_TRUE(waitUntil(
        [&] {
            dock = dockWindow(session());
            return dock && dock->frame.left() == 0 && dock->frame.height() > dock->frame.width();
        },
        helperStartTimeout))
        << "the dock did not move to the left edge";
    // The edge is stored as its JSON text.
    EXPECT_TRUE(waitUntil([&] { return stored("dockPosition", "\"left\""); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return rebuilds() >= before + 1; }, helperStartTimeout));
    EXPECT_EQ(rebuilds(), before + 1) << "rebuilt more than once";
}

// The Apps & Profiles page of the running program: its profile editor's Rename, above the Pinned Items row that the
// search lights, opens the rename sheet; the name typed there and saved is the stored profile's.
TEST_F(SettingsWindowRun, a_profile_renamed_through_its_sheet_is_stored_under_the_new_name) {
    QRect inside;
    ASSERT_NO_FATAL_FAILURE(openFromTheTray(inside));
    const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
    QRect row;
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
        inside, QStringLiteral("pinned items"), [&] { return litBand(shot()).height() >= 30; }, row));
    ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout)) << "the row stayed lit";

    const auto renameSheet = [&]() -> std::optional<quint32> {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (windowNameOf(session(), window) == QLatin1String("Rename Dock Profile")) return window;
        return std::nullopt;
    };
    ASSERT_FALSE(renameSheet());
    // The Rename button heads the editor near its trailing end, left of the profile's switch, on the header's card:
    // the first control above the row, looked for from the card's fill up, once the page holds still; clicked once.
    const auto renameAbove = [&](const QImage& page) -> std::optional<QPoint> {
        const int x = row.right() - 60;
        const int plain = qGray(page.pixel(x, row.top() - 1));
        int y = row.top() - 1;
        while (y > std::max(0, row.top() - 30) && std::abs(qGray(page.pixel(x, y)) - plain) <= 6)
            --y;
        return controlAlongColumn(page, x, y - 2, -1, 60);
    };
    const std::optional<QPoint> rename = settledLook([&] { return renameAbove(shot()); });
    ASSERT_TRUE(rename.has_value()) << "no Rename button above the row";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + *rename));
    std::optional<quint32> sheet;
    ASSERT_TRUE(waitUntil([&] { return (sheet = renameSheet()).has_value(); }, helperStartTimeout))
        << "no rename sheet";

    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*sheet)}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Deep Work")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] { return !renameSheet(); }, helperStartTimeout)) << "the sheet stayed";
    EXPECT_TRUE(
        waitUntil([&] { return storedPreference(configHome(), QStringLiteral("dockProfiles")).contains(u"Deep Work"); },
                  helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockProfiles")).toStdString();
}

// Add Applications on the Apps & Profiles page, for an installed app of a plain colour, "Zebra Notes": the picker sheet
// opened from the pinned items, the app chosen in it as a user would, and the running dock showing it afterwards.
class AddApplicationsRun : public SettingsWindowRun {
protected:
    static inline const QColor zebraIcon{0, 200, 0};
    static constexpr const char* zebraFile = "org.example.ZebraNotes.desktop";
    // Listed first while the sheet shows every app, and left out by the search for Zebra.
    static inline const QColor aardvarkIcon{200, 0, 200};

    void SetUp() override {
        SettingsWindowRun::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_scratch.isValid());
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + u'/' + QLatin1String(zebraFile));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Zebra Notes\nExec=xterm\nIcon=%1\n")
                        .arg(solidIconFile(m_scratch.path(), QStringLiteral("zebra"), zebraIcon))
                        .toUtf8());
        QFile other(applications + QStringLiteral("/org.example.AardvarkDraw.desktop"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Aardvark Draw\nExec=xterm\nIcon=%1\n")
                        .arg(solidIconFile(m_scratch.path(), QStringLiteral("aardvark"), aardvarkIcon))
                        .toUtf8());
    }

    // Starts the program, notes its bar, opens the window from the tray, lights "Pinned Items", opens the items
    // with Edit and "Add Applications…" under them: `sheet` is the picker's window.
    void openAddApplications(std::optional<quint32>& sheet) {
        ASSERT_NO_FATAL_FAILURE(launch());
        // The bar alone, before the settings window lies behind the dock.
        m_barBefore = pillOf(dockAtRest()).width();
        ASSERT_GT(m_barBefore, 0);
        m_dockBefore = dockWindow(session());
        ASSERT_TRUE(m_dockBefore.has_value());
        ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(m_window));
        const std::optional<QRect> area = insideAboveTheDock(m_window->window);
        ASSERT_TRUE(area.has_value());
        const QRect inside = *area;
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        QRect row;
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
            inside, QStringLiteral("pinned items"), [&] { return litBand(shot()).height() >= 30; }, row));
        ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout)) << "the row stayed lit";

        ASSERT_NO_FATAL_FAILURE(openPinnedItems(inside, row));
        // "Add Applications…" stands at the trailing end, the first control under the row and the instruction (whose
        // lines are too short to count) once the opened editor holds still (it grows and the page lays itself out
        // again); clicked once.
        const std::optional<QPoint> add =
            settledLook([&] { return controlAlongColumn(shot(), row.right() - 30, row.bottom() + 1, 1, 140); });
        ASSERT_TRUE(add.has_value()) << "no Add Applications button under the row";
        ASSERT_TRUE(clickAt(session(), inside.topLeft() + *add));
        ASSERT_TRUE(waitUntil([&] { return (sheet = windowTitled(QStringLiteral("Add Applications"))).has_value(); },
                              helperStartTimeout))
            << "no app picker";
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*sheet)}));
    }

    // "Zebra" typed into the sheet's search field until the app's row shows and holds still, unticked.
    void searchZebra(quint32 sheet) const { searchInPicker(sheet, QStringLiteral("Zebra"), zebraIcon, aardvarkIcon); }
    // The sheet has gone, the app is stored in the profile and its tile is on the dock, whose bar has grown once
    // the settings window is closed (the dock's window spans the screen's width).
    void expectZebraOnTheDock(quint32 sheet) {
        EXPECT_TRUE(waitUntil([&] { return !windowNameOf(session(), sheet).contains(u"Add Applications"); },
                              helperStartTimeout))
            << "the sheet stayed";
        EXPECT_TRUE(waitUntil(
            [&] {
                return storedPreference(configHome(), QStringLiteral("dockProfiles"))
                    .contains(u"org.example.ZebraNotes");
            },
            helperStartTimeout));
        std::optional<WindowGeometry> dock = m_dockBefore;
        EXPECT_TRUE(iconOnDock(session(), zebraIcon, dock).has_value()) << "no tile of the app on the dock";
        ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(m_window->window));
        ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
        EXPECT_TRUE(waitUntil([&] { return pillOf(dockAtRest()).width() > m_barBefore; }, helperStartTimeout))
            << "the dock did not grow from " << m_barBefore;
    }

    QTemporaryDir m_scratch;
    int m_barBefore = 0;
    std::optional<WindowGeometry> m_dockBefore;
    std::optional<WindowGeometry> m_window;
};

// The search narrows the list to the app, whose icon shows in its row; its row clicked ticks it, and the add button
// pins it.
TEST_F(AddApplicationsRun, an_app_added_through_add_applications_shows_on_the_dock) {
    std::optional<quint32> sheet;
    ASSERT_NO_FATAL_FAILURE(openAddApplications(sheet));
    ASSERT_NO_FATAL_FAILURE(searchZebra(*sheet));
    ASSERT_NO_FATAL_FAILURE(tickInPicker(*sheet, zebraIcon));
    ASSERT_NO_FATAL_FAILURE(addInPicker(*sheet));
    ASSERT_NO_FATAL_FAILURE(expectZebraOnTheDock(*sheet));
}

// The same with keys alone once the sheet is open: Down from the search into the rows, Space ticks the app's row,
// Shift+Tab back to the search and Return adds.
TEST_F(AddApplicationsRun, an_app_ticked_and_added_with_the_keyboard_alone_shows_on_the_dock) {
    std::optional<quint32> sheet;
    ASSERT_NO_FATAL_FAILURE(openAddApplications(sheet));
    ASSERT_NO_FATAL_FAILURE(searchZebra(*sheet));
    // The one row is the current one as the focus comes into the list.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("space")}));
    ASSERT_TRUE(waitUntil([&] { return pickerTickShows(*sheet, zebraIcon); }, helperStartTimeout))
        << "Space did not tick the row";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("Return")}));
    ASSERT_NO_FATAL_FAILURE(expectZebraOnTheDock(*sheet));
}

// "Use Finder..." opens a file panel in the user's applications folder, where the entry's name alone chooses it:
// the entry becomes the app's tile.
TEST_F(AddApplicationsRun, an_entry_chosen_through_use_finder_shows_on_the_dock) {
    std::optional<quint32> sheet;
    ASSERT_NO_FATAL_FAILURE(openAddApplications(sheet));
    // Once the list holds still, Tab goes from the search field to the rows and then to "Use Finder...".
    ASSERT_NO_FATAL_FAILURE(searchZebra(*sheet));
    ASSERT_TRUE(
        xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}));
    ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(QStringLiteral("Select Applications"), QLatin1String(zebraFile)));
    ASSERT_NO_FATAL_FAILURE(expectZebraOnTheDock(*sheet));
}

// The Appearance page of the running program: a row is found through the settings search, which scrolls to it and
// lights it, and its controls are used with the pointer and keys as a user does; the dock follows.
class AppearancePageRun : public SettingsWindowRun {
protected:
    // Opens the window from the status item and lights the row of the search's one hit; `inside` is the window's
    // inside above the dock, `row` the lit row in it.
    void lightAppearanceRow(const QString& query, QRect& inside, QRect& row) {
        std::optional<WindowGeometry> window;
        ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
        const std::optional<QRect> area = insideAboveTheDock(window->window);
        ASSERT_TRUE(area.has_value());
        inside = *area;
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        QImage drawn;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage now = shot();
                const bool steady = now == drawn;
                drawn = now;
                return steady;
            },
            helperStartTimeout))
            << "the window did not come to rest";
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
            inside, query, [&] { return litBand(shot()).height() >= 30; }, row));
        // Clicks wait for the light to go, so that the row reads as it stands.
        ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout));
    }
    // A point in the lit row, from its left and bottom edges.
    QPoint inRow(const QRect& inside, const QRect& row, double fromLeft, int aboveBottom) const {
        return inside.topLeft() + QPoint(row.left() + int(row.width() * fromLeft), row.bottom() - aboveBottom);
    }
    // The rows of the dock's window where pixels of `colour` (within a few steps) show.
    QRect pixelsOf(const QColor& colour) const {
        const QImage dock = dockPixels();
        QRect found;
        for (int y = 0; y < dock.height(); ++y)
            for (int x = 0; x < dock.width(); ++x) {
                const QColor seen = dock.pixelColor(x, y);
                if (std::abs(seen.red() - colour.red()) <= 12 && std::abs(seen.green() - colour.green()) <= 12 &&
                    std::abs(seen.blue() - colour.blue()) <= 12)
                    found |= QRect(x, y, 1, 1);
            }
        return found;
    }
};

TEST_F(AppearancePageRun, the_ideal_icon_size_slider_moved_to_its_end_thickens_the_dock) {
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_FALSE(dockAtRest().isNull()) << "the dock did not come to rest";
    const int thickness = dockWindow(session())->frame.height();
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(lightAppearanceRow(QStringLiteral("ideal icon size"), inside, row));
    // The slider runs along the card's lower edge: a click on its track takes the keys, End moves it to 128.
    ASSERT_TRUE(clickAt(session(), inRow(inside, row, 0.5, 14)));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("End")}));
    ASSERT_TRUE(waitUntil([&] { return stored("dockIconSize", "128.0"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockIconSize")).toStdString();
    int now = thickness;
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<WindowGeometry> dock = dockWindow(session());
            now = dock ? dock->frame.height() : 0;
            return now >= thickness + 60;
        },
        helperStartTimeout))
        << "the dock stayed " << now << " pixels thick, " << thickness << " at first";
}

TEST_F(AppearancePageRun, the_normal_magnification_card_makes_the_icon_under_the_pointer_grow) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor colour(0x20, 0xc0, 0x40);
    ASSERT_TRUE(writeDefaultProfile(
        configHome(),
        {QJsonObject{{"url", QJsonObject{{"urlString", "https://example.org"},
                                         {"name", "Example"},
                                         {"customIconPath", solidIconFile(scratch.path(), "link", colour)}}}}},
        QStringLiteral("'hasCompletedOnboarding': True, 'enableMagnification': False")));
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<WindowGeometry> dock;
    const std::optional<QPoint> icon = iconOnDock(session(), colour, dock);
    ASSERT_TRUE(icon.has_value()) << "the pinned icon does not show";
    const int atRest = pixelsOf(colour).height();
    ASSERT_GT(atRest, 10);

    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(lightAppearanceRow(QStringLiteral("wavy"), inside, row));
    // "None", "Normal", "Wavy", "Bounce" side by side along the card's lower part.
    ASSERT_TRUE(clickAt(session(), inRow(inside, row, 3.0 / 8, 30)));
    ASSERT_TRUE(waitUntil([&] { return stored("enableMagnification", "True"); }, helperStartTimeout))
        << "the Normal card was not chosen";
    EXPECT_TRUE(stored("magnificationStyle", "scale"));

    const QPoint over = *icon;
    int grown = atRest;
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!xdotool({QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y())}))
                return false;
            grown = pixelsOf(colour).height();
            return grown >= atRest * 1.3;
        },
        helperStartTimeout))
        << "the icon stayed " << grown << " pixels high, " << atRest << " at rest";
}

TEST_F(AppearancePageRun, the_solid_background_card_paints_the_dock_in_the_solid_colour) {
    ASSERT_TRUE(
        writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'solidBackgroundColor': "
                                                      "'{\"blue\":0.1,\"green\":0.1,\"red\":0.85}'}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    // The bar's pill before the window opens over the screen behind the dock's clear window.
    const QImage atRest = dockAtRest();
    ASSERT_FALSE(atRest.isNull()) << "the dock did not come to rest";
    const QRect pill = pillOf(atRest);
    const auto reddish = [&] {
        const QImage dock = dockPixels();
        int red = 0;
        for (int y = pill.top(); y <= pill.bottom(); y += 2)
            for (int x = pill.left(); x <= pill.right(); x += 2) {
                const QColor seen = dock.pixelColor(x, y);
                if (seen.red() >= 150 && seen.red() - seen.green() >= 80 && seen.red() - seen.blue() >= 80) ++red;
            }
        return red * 4.0 / double(pill.width() * pill.height());
    };
    ASSERT_LT(reddish(), 0.05) << "the solid colour shows before it is chosen";

    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(lightAppearanceRow(QStringLiteral("background style"), inside, row));
    // Without the desktop's glass the cards are "Frosted", "Solid" and "Clear": Solid in the middle.
    ASSERT_TRUE(clickAt(session(), inRow(inside, row, 0.5, 30)));
    ASSERT_TRUE(waitUntil([&] { return stored("dockBackgroundStyle", "solidColor"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockBackgroundStyle")).toStdString();
    double share = 0;
    EXPECT_TRUE(waitUntil([&] { return (share = reddish()) >= 0.3; }, helperStartTimeout))
        << "only " << share << " of the dock is in the solid colour";
}

// The Interactions page's Activate on Hover, found by search and switched on where a user sees it: a pointer
// resting on a running app's icon then opens its preview panel, without a click.
TEST_F(SettingsWindowRun, activate_on_hover_switched_on_opens_a_running_apps_previews_under_the_resting_pointer) {
    const QColor termIcon(255, 0, 0);
    const QColor termBackground(255, 0, 255);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.HoverTerm"), QStringLiteral("Term"),
                                       QStringLiteral("HoverTerm"), termIcon));
    const QJsonObject pinned{{"app", QJsonObject{{"bundleIdentifier", "org.example.HoverTerm"}, {"name", "Term"}}}};
    // Previews are on, their opening on hover is not.
    ASSERT_TRUE(writeDefaultProfile(configHome(), {pinned},
                                    QStringLiteral("'hasCompletedOnboarding': True, 'enableWindowPreviews': True")));
    XvfbSession::StartedClient term = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("HoverTerm"), QStringLiteral("-bg"),
                                  termBackground.name(), QStringLiteral("-geometry"), QStringLiteral("30x8+10+40")});
    ASSERT_NE(term.window, 0u) << session().errorMessage().toStdString();
    const auto endTerm = qScopeGuard([&] {
        if (!term.process) return;
        term.process->kill();
        term.process->waitForFinished(5000);
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    QRect row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("activate on hover"), inside, row, &settingsWindow));
    const QPoint toggle = inside.topLeft() + QPoint(row.right() - 26, row.center().y());
    ASSERT_TRUE(clickAt(session(), toggle));
    EXPECT_TRUE(waitUntil([&] { return stored("hoverToActivate", "True"); }, helperStartTimeout));

    const std::optional<QPoint> icon = iconOnDock(session(), termIcon, m_dock);
    ASSERT_TRUE(icon) << "the terminal's icon is not on the dock";
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(icon->x()), QString::number(icon->y())}));
    // A window of ours above the dock, other than the settings window, that shows the terminal's pixels.
    const auto previewShown = [&] {
        for (const quint32 shown : windowsOfQuayline(session(), true)) {
            if (shown == settingsWindow || (m_dock && shown == m_dock->window)) continue;
            const auto geometry = geometryOf(session(), shown);
            if (geometry && m_dock && geometry->frame.height() >= 60 && geometry->frame.top() < m_dock->frame.top() &&
                colourCount(grabRootWindow(session()), geometry->frame, termBackground, 40) >= 400)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(previewShown, helperStartTimeout)) << "no preview opened under the resting pointer";
}

// "Never Resize These Apps" of the running program, found by search: "Add Apps..." opens the searchable picker,
// a search narrows it to one installed app, and that app ticked and added lands in the stored set.
TEST_F(SettingsWindowRun, never_resize_add_apps_picks_a_searched_app_into_the_stored_set) {
    const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + QStringLiteral("/org.example.Zorblax.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Zorblax Viewer\nExec=true\n");
    entry.close();
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                              "'avoidDockOverlap': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    QRect row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("never resize"), inside, row));

    // "Add Apps..." stands at the row's trailing end ("Clear All" shows only once the list holds an app).
    const QString title = QStringLiteral("Exclude Apps From Overlap Avoidance");
    std::optional<quint32> picker;
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 64, row.center().y())));
    ASSERT_TRUE(waitUntil([&] { return (picker = windowTitled(title)).has_value(); }, helperStartTimeout))
        << "no picker opened";
    const QRect opened = pickerArea(*picker);
    ASSERT_GE(opened.width(), 460);
    ASSERT_GE(opened.height(), 460);

    // The search field has the focus: typed, the list narrows to the one app. Its rows are 40 points high from
    // 84 points below the sheet's top; below the first, the list then shows nothing but its background. The sheet
    // is measured afresh for each look, as it may still be moving into place.
    const auto firstRow = [&] {
        const QRect sheet = pickerArea(*picker);
        return QRect(sheet.left() + 10, sheet.top() + 84, sheet.width() - 20, 40);
    };
    const auto oneRowListed = [&] {
        const QRect sheet = pickerArea(*picker), first = firstRow();
        const QRect belowFirst(first.left(), first.bottom() + 1, first.width(), sheet.height() - 84 - 40 - 100);
        const QImage shot = grabFramebuffer(session());
        const QImage below = shot.copy(belowFirst);
        for (int y = 0; y < below.height(); y += 2)
            for (int x = 0; x < below.width(); x += 2)
                if (below.pixel(x, y) != below.pixel(0, 0)) return false;
        return darkPixels(shot.copy(first)) > 20;
    };
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("zorblax")}));
    ASSERT_TRUE(waitUntil(oneRowListed, helperStartTimeout)) << "the search did not narrow the list to one app";

    // Ticked, the row's circle fills with the accent.
    const auto ticked = [&] {
        const QRect first = firstRow();
        const QImage shot = grabFramebuffer(session()).copy(QRect(first.right() - 30, first.top(), 30, first.height()));
        int accent = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qBlue(shot.pixel(x, y)) - qRed(shot.pixel(x, y)) >= 60) ++accent;
        return accent >= 40;
    };
    ASSERT_TRUE(clickAt(session(), firstRow().center()));
    ASSERT_TRUE(waitUntil(ticked, helperStartTimeout)) << "the row did not tick";
    // "Add App" at the footer's trailing end.
    ASSERT_NO_FATAL_FAILURE(addInPicker(*picker));
    EXPECT_FALSE(windowTitled(title).has_value()) << "the picker stayed";
    EXPECT_TRUE(waitUntil([&] { return stored("overlapAvoidanceExcludedApps", "['org.example.Zorblax']"); },
                          helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("overlapAvoidanceExcludedApps")).toStdString();
}

// "Excluded Running Apps" of the running program, found by search: the app the list holds has a row of its own under
// the list's, and its Remove brings the app's running window back onto the dock.
TEST_F(SettingsWindowRun, an_app_removed_from_the_excluded_running_apps_comes_back_on_the_dock) {
    const QColor hiddenIcon(250, 130, 0);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.HiddenTerm"), QStringLiteral("Hidden Term"),
                                       QStringLiteral("HiddenTerm"), hiddenIcon));
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                              "'hiddenRunningApps': ['org.example.HiddenTerm']}")));
    XvfbSession::StartedClient term = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("HiddenTerm"), QStringLiteral("-geometry"),
                                  QStringLiteral("30x8+10+40")});
    ASSERT_NE(term.window, 0u) << session().errorMessage().toStdString();
    const auto endTerm = qScopeGuard([&] {
        if (!term.process) return;
        term.process->kill();
        term.process->waitForFinished(5000);
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto onDock = [&] {
        const QImage dock = dockAtRest();
        return !dock.isNull() && colourCount(dock, dock.rect(), hiddenIcon, 30) >= 40;
    };
    EXPECT_FALSE(onDock()) << "the excluded app shows on the dock before it is removed";

    QRect inside;
    QRect row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("excluded running"), inside, row));
    const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
    ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout)) << "the row stayed lit";
    // The app's row lies just under the list's, its Remove at the trailing end in the row's middle: clicked once
    // the page holds still, and the list is stored without the app.
    const auto removed = [&] {
        const QString list = storedPreference(configHome(), QStringLiteral("hiddenRunningApps"));
        return list == QLatin1String("[]") || list == QLatin1String("None");
    };
    const std::optional<QPoint> remove =
        settledLook([&] { return controlAlongColumn(shot(), row.right() - 40, row.bottom() + 1, 1, 80); });
    ASSERT_TRUE(remove.has_value()) << "no app row under the list's";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + *remove));
    ASSERT_TRUE(waitUntil(removed, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("hiddenRunningApps")).toStdString();
    EXPECT_TRUE(iconOnDock(session(), hiddenIcon, m_dock).has_value()) << "the app's icon is not back on the dock";
}

// The lines of text in `image`: runs of rows with ink (pixels far from the image's most common grey), apart by at
// least one row without.
int textLines(const QImage& image) {
    QHash<int, int> greys;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++greys[qGray(image.pixel(x, y))];
    int background = 0;
    for (auto it = greys.cbegin(); it != greys.cend(); ++it)
        if (it.value() > greys.value(background)) background = it.key();
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < image.width(); ++x)
            ink += std::abs(qGray(image.pixel(x, y)) - background) > 70;
        if (ink >= 2 && !inLine) ++lines;
        inLine = ink >= 2;
    }
    return lines;
}

// The Stacks page, found by search: its editor shows the dock's clock stack with the clock's pane, and "Show Date"
// clicked where a user sees it stores the clock's setting in its stack and adds a line with the date to the tile.
TEST_F(SettingsWindowRun, show_date_in_the_stack_editors_clock_pane_adds_the_date_to_the_docks_clock_tile) {
    ASSERT_TRUE(writePreferences(
        configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, "
                                     "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": "
                                     "\"single\", \"widgetInstances\": [{\"id\": \"c1\", \"typeId\": \"clock\", "
                                     "\"contentScale\": 1.0}]}']}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    // The clock stack is the bar's first tile, a square at its leading end; its text inside the card's rounding.
    const auto clockLines = [&] {
        const QImage atRest = dockAtRest();
        const QRect pill = pillOf(atRest);
        return textLines(
            atRest.copy(QRect(pill.left(), pill.top(), pill.height(), pill.height()).adjusted(6, 6, -6, -6)));
    };
    const int before = clockLines();
    ASSERT_GE(before, 1) << "the tile shows no time";

    QRect inside;
    QRect row;
    quint32 settingsWindow = 0;
    // "Show Widgets" heads the page; the chosen stack's editor stands beside the list under it, its pane under the
    // stack's preview, tiles, name and profile switches.
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    ASSERT_NO_FATAL_FAILURE(pageDownToTheWidgetPane(inside, row));
    // In the pane: the widget's style, then the clock's switches: "24-Hour Format", "Show Date".
    QList<QPoint> switches;
    ASSERT_TRUE(waitUntil(
        [&] {
            switches = switchesBelow(grabFramebuffer(session()).copy(inside), row);
            return switches.size() >= 2;
        },
        helperStartTimeout))
        << "the clock's switches do not show";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + switches[1]));
    static const QRegularExpression showDate(QStringLiteral(R"re("showDate"\s*:\s*true)re"));
    EXPECT_TRUE(waitUntil(
        [&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).contains(showDate); },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).toStdString();

    // With the window closed the dock stands alone again (no settings gear, nothing behind it).
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    int after = 0;
    EXPECT_TRUE(waitUntil([&] { return (after = clockLines()) == before + 1; }, helperStartTimeout))
        << "lines of text on the tile: " << before << " before, " << after << " after";
}

// The strongly coloured pixels of `image` (the Trash's green bin stands out on the grey dock).
int colourfulPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.hsvSaturationF() > 0.4 && pixel.valueF() > 0.25;
        }
    return count;
}

// The Trash page's Content Scale, found by search and moved down from the keyboard: the Trash stack stores the
// smaller scale and the Trash tile at the dock's end draws its bin smaller.
TEST_F(SettingsWindowRun, the_trash_pages_content_scale_shrinks_the_docks_trash_tile) {
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    // The Trash is the bar's last tile, a square at its trailing end.
    const auto trashColour = [&] {
        const QImage atRest = dockAtRest();
        const QRect pill = pillOf(atRest);
        return colourfulPixels(
            atRest.copy(QRect(pill.right() - pill.height(), pill.top(), pill.height(), pill.height())));
    };
    const int before = trashColour();
    ASSERT_GT(before, 100) << "no Trash tile";

    QRect inside;
    QRect row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("trash size"), inside, row, &settingsWindow));
    // The slider runs along the card's lower edge: a click on its track takes the keys, Home moves it to 0.5.
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.center().x(), row.bottom() - 14)));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Home")}));
    static const QRegularExpression halfScale(QStringLiteral(R"re("contentScale"\s*:\s*0\.5\b)re"));
    EXPECT_TRUE(waitUntil(
        [&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).contains(halfScale); },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).toStdString();

    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    int after = before;
    // Half the size in each direction: about a quarter of the bin's pixels.
    EXPECT_TRUE(waitUntil([&] { return (after = trashColour()) < before / 2; }, helperStartTimeout))
        << "the bin's coloured pixels: " << before << " before, " << after << " after";
}

// The rows of `shot` below `from` where a run of pure white 140 to 165 pixels wide lies: the weather pane's
// 160-point search field (the pop-ups are narrower); the bounding rectangle of the first, empty when none.
QRect searchFieldBelow(const QImage& shot, int from) {
    QRect field;
    for (int y = from; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= shot.width(); ++x) {
            const QRgb pixel = x < shot.width() ? shot.pixel(x, y) : 0;
            if (qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250) {
                ++run;
                continue;
            }
            if (run >= 140 && run <= 165) field |= QRect(x - run, y, run, 1);
            run = 0;
        }
        // The first field only; its placeholder's rows hold shorter runs.
        if (!field.isEmpty() && field.bottom() < y - 20) break;
    }
    return field;
}

// The first band of rows from `from` down with dark text in columns `left` to `right` of `shot`; empty when none.
QRect firstTextBand(const QImage& shot, int from, int left, int right) {
    QRect band;
    for (int y = from; y < shot.height(); ++y) {
        int ink = 0;
        for (int x = left; x <= right; ++x)
            ink += qGray(shot.pixel(x, y)) < 110;
        if (ink >= 2)
            band |= QRect(left, y, right - left + 1, 1);
        else if (!band.isEmpty())
            break;
    }
    return band;
}

// The dock's stack holding one weather widget, whose options the Stacks page builds and the search offers.
const QString weatherStack =
    QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, "
                   "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                   "\"widgetInstances\": [{\"id\": \"w1\", \"typeId\": \"weather\", \"contentScale\": 1.0}]}']}");

// Ctrl+F wherever the focus is (the window opens with it in the sidebar, whose type-ahead takes letters): the letters
// typed after it go to the search field, whose hits show, and the sidebar stays on its page.
TEST_F(SettingsWindowRun, ctrl_f_puts_the_typed_letters_in_the_search_field_and_the_sidebar_stays_on_its_page) {
    ASSERT_TRUE(writePreferences(configHome(), weatherStack));
    QRect inside;
    ASSERT_NO_FATAL_FAILURE(openFromTheTray(inside));
    ASSERT_NO_FATAL_FAILURE(anotherPageShows(inside));
    // The page's title, right of the hits: another page would show another title. The page under it is no
    // reference: the view is made anew once the search catalogue is in, and its first frames lack the scroll bar.
    const QRect title = QRect(220, 0, 300, 36).translated(inside.topLeft());
    const QImage titleBefore = grabFramebuffer(session()).copy(title);
    const QRect hits(inside.topLeft() + QPoint(12, 40), QSize(400, 70));
    const QImage before = grabFramebuffer(session()).copy(hits);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("temperature")}));
    EXPECT_TRUE(waitUntil([&] { return grabFramebuffer(session()).copy(hits) != before; }, helperStartTimeout))
        << "no hits under the search field";
    EXPECT_LE(differingPixels(grabFramebuffer(session()).copy(title), titleBefore), 40)
        << "the letters moved the sidebar to another page";
}

// The widgets' own options are search rows where their controls are built: "temperature" offers the weather
// widget's unit, and its hit opens the Stacks page with that control's row lit.
TEST_F(SettingsWindowRun, temperature_offers_the_weather_widgets_unit_whose_hit_lights_its_row_on_the_stacks_page) {
    ASSERT_TRUE(writePreferences(configHome(), weatherStack));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("temperature"), inside, row));
    EXPECT_GE(row.top(), 40);
    EXPECT_LE(row.height(), 120) << "more than one row lit";
}

// The Stacks page, found by search, with a weather widget set to a chosen place: a city typed into its pane's
// search field shows the places found under it, and the one clicked is stored in the widget's stack and named in
// the Location row, with the clear button at the field's end.
TEST_F(SettingsWindowRun, a_city_found_in_the_stack_editors_weather_pane_is_stored_in_the_weather_widget) {
    ASSERT_TRUE(writePreferences(
        configHome(),
        QStringLiteral(
            "{'hasCompletedOnboarding': True, 'showProfileButton': False, "
            "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
            "\"widgetInstances\": [{\"id\": \"w1\", \"typeId\": \"weather\", \"contentScale\": 1.0, "
            "\"builtInSettings\": {\"kind\": \"weather\", \"weather\": {\"useCurrentLocation\": false}}}]}']}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    QRect row;
    // "Show Widgets" heads the page; the chosen stack's editor stands beside the list under it, 276 points in, its
    // pane under the stack's preview, tiles, name and profile switches.
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row));
    const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
    const int editorLeft = row.left() + 276;
    ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout));
    ASSERT_NO_FATAL_FAILURE(pageDownToTheWidgetPane(inside, row));
    // In the editor: the widget's row, its style, the unit, the location switch (off), then Location.
    QRect field;
    ASSERT_TRUE(
        waitUntil([&] { return !(field = searchFieldBelow(shot(), row.bottom() + 1)).isEmpty(); }, helperStartTimeout))
        << "the search field does not show";
    // The first text on the cards' side below the Location row: the next row's title, until places are listed.
    const int listTop = field.bottom() + 12;
    const auto firstTextBelow = [&] { return firstTextBand(shot(), listTop, editorLeft + 10, editorLeft + 300); };
    const QRect nextTitle = firstTextBelow();
    ASSERT_FALSE(nextTitle.isEmpty());
    // The Location row's description, left of the field.
    const QRect description(editorLeft + 10, field.top(), 290, field.height() + 6);
    const QImage autoDetected = shot().copy(description);

    // Typed only once the field has the focus (its frame in the accent), so that no letter goes elsewhere.
    const auto fieldHasFocus = [&] {
        const QImage frame = shot().copy(field.adjusted(-3, -3, 3, 3));
        int accent = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                accent += qBlue(frame.pixel(x, y)) > qRed(frame.pixel(x, y)) + 40;
        return accent >= 50;
    };
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + field.center()));
    ASSERT_TRUE(waitUntil(fieldHasFocus, helperStartTimeout)) << "the search field takes no focus";
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Zurich")}));
    // Clicked once the list holds still: places come in as the letters do.
    QRect firstPlace, last;
    ASSERT_TRUE(waitUntil(
        [&] {
            firstPlace = firstTextBelow();
            const bool steady = !firstPlace.isEmpty() && firstPlace.top() < nextTitle.top() - 4 && firstPlace == last;
            last = firstPlace;
            return steady;
        },
        helperStartTimeout))
        << "no places listed under the field";

    static const QRegularExpression chosen(QStringLiteral(
        R"re("locationLat"\s*:\s*47\.3\d*\s*,\s*"locationLon"\s*:\s*8\.5\d*\s*,\s*"locationName"\s*:\s*"Zürich[^"]*")re"));
    const auto stored = [&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")); };
    EXPECT_TRUE(clickAt(session(), inside.topLeft() + QPoint(editorLeft + 40, firstPlace.center().y())));
    EXPECT_TRUE(waitUntil([&] { return stored().contains(chosen); }, helperStartTimeout)) << stored().toStdString();
    EXPECT_TRUE(stored().contains(QStringLiteral("\"useCurrentLocation\":false"))) << stored().toStdString();

    // The clear button's dark circle takes the field's old trailing end, the row names the place, the list goes
    // (the pointer, moved out of the way, is in the screen's pixels).
    const QPoint away = inside.topLeft() + QPoint(row.left() + 400, row.center().y());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())}));
    const auto clearButtonShows = [&] {
        const QImage trailingEnd = shot().copy(QRect(field.right() - 24, field.top(), 24, field.height()));
        int dark = 0;
        for (int y = 0; y < trailingEnd.height(); ++y)
            for (int x = 0; x < trailingEnd.width(); ++x)
                dark += qGray(trailingEnd.pixel(x, y)) < 140;
        return dark >= 20;
    };
    EXPECT_TRUE(waitUntil(clearButtonShows, helperStartTimeout)) << "no clear button";
    EXPECT_NE(shot().copy(description), autoDetected) << "the row does not name the place";
    EXPECT_TRUE(waitUntil([&] { return firstTextBelow().top() >= nextTitle.top() - 4; }, helperStartTimeout))
        << "the places are still listed";
}

// Two 800-pixel monitors side by side: the window, wider than either at its usual size, opens inside one of them
// whole, not across the two.
class SettingsWindowOnNarrowMonitors : public SettingsWindowRun {
public:
    static void SetUpTestSuite() {
        startSession({.width = 1600, .height = 900, .tray = true, .monitors = {{0, 0, 800, 900}, {800, 0, 800, 900}}});
    }
};

TEST_F(SettingsWindowOnNarrowMonitors, settings_from_the_tray_open_inside_one_monitor) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "False"); }, helperStartTimeout));
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value()) << "no settings window";
    std::optional<WindowGeometry> placed;
    EXPECT_TRUE(waitUntil([&] {
        placed = geometryOf(session(), window->window);
        return placed &&
               (QRect(0, 0, 800, 900).contains(placed->frame) || QRect(800, 0, 800, 900).contains(placed->frame));
    })) << (placed ? placed->frame.x() : -1)
        << "," << (placed ? placed->frame.y() : -1) << " " << (placed ? placed->frame.width() : -1) << " x "
        << (placed ? placed->frame.height() : -1) << " is inside neither monitor";
}

// A panel that comes up after the program, as a session's panel started late or restarted does: trayer starts once
// the dock shows.
class SettingsWindowRunWithALateTray : public SettingsWindowRun {
public:
    static void SetUpTestSuite() { startSession({}); }
};

TEST_F(SettingsWindowRunWithALateTray,
       a_tray_started_after_the_dock_holds_the_status_item_and_its_settings_opens_the_window) {
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                              "'debugModeEnabled': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    // Once the program has set its status item up, which it does after the docks' first frame.
    const auto statusItemStepDone = [&] { return m_folder.debugLog().contains("[Init] step 11"); };
    ASSERT_TRUE(waitUntil(statusItemStepDone, helperStartTimeout)) << "the program never came to its status item";
    ASSERT_TRUE(session().startTray()) << session().errorMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
    const std::optional<WindowGeometry> window = theSettingsWindow();
    ASSERT_TRUE(window.has_value()) << "no settings window";
    EXPECT_TRUE(settingsWindowIsActive(window->window));
    EXPECT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "True"); }, helperStartTimeout));
}

} // namespace
} // namespace quayline::test
