// The settings window of the built `quayline` program, started with empty preference folders on a private X display
// with openbox and trayer, opened and brought forward as a user does: the status item's menu, a reopen over the bus
// and the dock's gear. What it shows is read from the window manager's properties and the screen.

#include "QuaylineProgramRun.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProcessHandle.h"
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
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

namespace quayline::test {
namespace {

using namespace std::chrono_literals;

const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);

class SettingsWindowRun : public X11Test {
public:
    static void SetUpTestSuite() { startSession({.tray = true}); }

protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
    }

    // Starts the program, onboarding finished unless the test wrote preferences, and waits for its dock.
    void launch() {
        ASSERT_TRUE(writeFinishedOnboardingUnlessWritten(configHome()));
        m_quayline.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_quayline.setStandardOutputFile(QProcess::nullDevice());
        m_quayline.start(quaylineExecutable, {});
        ASSERT_TRUE(m_quayline.waitForStarted(int(helperStartTimeout.count())));
        ASSERT_TRUE(waitUntil([&] { return (m_dock = dockWindow(session())).has_value(); }, helperStartTimeout))
            << "no dock window";
    }

    void TearDown() override {
        // A copy started by a restart is ours to end too.
        for (const ProcessHandle& copy : m_restarted)
            copy.signal(SIGKILL);
        if (m_quayline.state() == QProcess::NotRunning) return;
        m_quayline.terminate();
        if (!m_quayline.waitForFinished(10000)) m_quayline.kill();
        m_quayline.waitForFinished(5000);
    }

    QString configHome() const { return m_folder.fileLocations().roots().configHome; }
    bool stored(const char* key, const char* value) const {
        return storedPreference(configHome(), QLatin1String(key)) == QLatin1String(value);
    }

    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    std::optional<quint32> activeWindow() const {
        const auto out = session().run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        if (!out) return std::nullopt;
        bool ok = false;
        const quint32 window = out->trimmed().toUInt(&ok);
        return ok ? std::optional<quint32>(window) : std::nullopt;
    }
    bool isIconic(quint32 window) const {
        const auto out = session().run(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")});
        return out && out->contains("Iconic");
    }

    // Our visible windows of the settings window's size: the dock, the tray icon and panels are all smaller.
    QList<WindowGeometry> settingsWindows() const {
        QList<WindowGeometry> found;
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), window);
                geometry && geometry->frame.width() >= 760 && geometry->frame.height() >= 520)
                found << *geometry;
        return found;
    }
    std::optional<WindowGeometry> theSettingsWindow() const {
        std::optional<WindowGeometry> found;
        waitUntil([&] {
            const QList<WindowGeometry> shown = settingsWindows();
            if (shown.size() == 1) found = shown.front();
            return found.has_value();
        }, helperStartTimeout);
        return found;
    }
    // The settings window is the active one (activation may name the window or its frame's client).
    bool settingsWindowIsActive(quint32 window) const {
        return waitUntil([&] { return activeWindow() == window; }, helperStartTimeout);
    }

    // "Settings..." of the status item's menu, as a user picks it: a click on the item, then the first entry.
    void chooseSettingsFromTheTray() { chooseFromTheTray(1); }
    // "Settings..." from the tray, then the window it opens, once it is active.
    void openTheWindowFromTheTray(std::optional<WindowGeometry>& window) {
        ASSERT_NO_FATAL_FAILURE(chooseSettingsFromTheTray());
        window = theSettingsWindow();
        ASSERT_TRUE(window.has_value());
        ASSERT_TRUE(settingsWindowIsActive(window->window));
    }
    // The status menu's entry at `position` (1: "Settings...", 3: "Restart"; the separator takes no place).
    void chooseFromTheTray(int position) {
        std::optional<TrayIcon> icon;
        ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon(session())).has_value(); }, helperStartTimeout))
            << "no status item";
        // The menu of four entries; the icon's tooltip, which shows once the pointer rests on it, is one line high.
        const auto menuOpen = [&] {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window); window != icon->window && geometry &&
                                                                         geometry->frame.height() >= 60 &&
                                                                         isPopupMenu(session(), window))
                    return true;
            return false;
        };
        // A click that comes before the icon takes clicks is lost: click again until the menu is there (a loaded
        // machine may take seconds to open it).
        ASSERT_TRUE(
            waitUntil([&] { return clickAt(session(), icon->centre) && waitUntil(menuOpen, 10s); }, helperStartTimeout))
            << "the status menu did not open";
        QStringList keys{QStringLiteral("key")};
        for (int step = 0; step < position; ++step)
            keys << QStringLiteral("Down");
        ASSERT_TRUE(xdotool(keys << QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil([&] { return !menuOpen(); }, helperStartTimeout));
    }

    // Ctrl+W as the user types it, into `window` once it is active. Never `key --window`: the window closes on the
    // press, xdotool then sends the release to no one, and the server holds W down for every later test.
    void typeCtrlWInto(quint32 window) const {
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(window)}));
        ASSERT_TRUE(settingsWindowIsActive(window));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")}));
    }

    // A band lit in the accent across the settings page in `shot` (the window's inside): the rows where at least
    // 400 pixels right of the sidebar (every other one counted) are tinted blue, as the accent's wash over a grey
    // row is; toggles and buttons in the accent are narrower. From the first to the last tinted pixel; empty when
    // none.
    static QRect litBand(const QImage& shot) {
        QRect band;
        for (int y = 0; y < shot.height(); ++y) {
            int tinted = 0;
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 220; x < shot.width(); x += 2)
                if (qBlue(line[x]) - qRed(line[x]) >= 6 && qBlue(line[x]) > qGreen(line[x])) ++tinted;
            if (tinted < 200) continue;
            int left = shot.width(), right = 220;
            for (int x = 220; x < shot.width(); x += 2)
                if (qBlue(line[x]) - qRed(line[x]) >= 6 && qBlue(line[x]) > qGreen(line[x])) {
                    left = std::min(left, x);
                    right = x;
                }
            band |= QRect(left, y, right - left + 1, 1);
        }
        return band;
    }

    // Types `query` into the search field, which heads the sidebar once the catalog is in, and clicks its one hit
    // until `chosen` holds:
    // the hits float 40 points below the window's top and 12 from its left, the row under its page's title.
    void chooseTheOnlyHit(const QRect& inside, const QString& query, const std::function<bool()>& chosen) {
        const QRect hits(inside.topLeft() + QPoint(12, 40), QSize(400, 70));
        const QImage before = grabFramebuffer(session()).copy(hits);
        const QPoint field = inside.topLeft() + QPoint(100, 22);
        ASSERT_TRUE(waitUntil(
            [&] {
                if (!clickAt(session(), field) ||
                    !xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}) ||
                    !xdotool({QStringLiteral("type"), query}))
                    return false;
                return waitUntil([&] { return grabFramebuffer(session()).copy(hits) != before; }, 2s);
            },
            helperStartTimeout))
            << "no hits under the search field";
        QImage listed;
        ASSERT_TRUE(waitUntil([&] {
            const QImage now = grabFramebuffer(session()).copy(hits);
            const bool steady = now == listed;
            listed = now;
            return steady;
        }, helperStartTimeout));
        // A click that comes with the pointer's arrival over the row may be taken for its hover alone: it is clicked
        // again until `chosen` shows.
        ASSERT_TRUE(
            waitUntil([&] { return clickAt(session(), hits.topLeft() + QPoint(200, 48)) && waitUntil(chosen, 5s); },
                      2 * helperStartTimeout))
            << "the hit was not chosen";
    }
    // Chooses the one hit of `query` to scroll its row into view (`chosen` tells that the choice took), lets the page
    // come to rest, and chooses it again to light the row where it rests.
    void chooseTheHitAgainOnceAtRest(const QRect& inside, const QString& query, const std::function<bool()>& chosen) {
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        ASSERT_NO_FATAL_FAILURE(chooseTheOnlyHit(inside, query, chosen));
        QElapsedTimer sinceChoice;
        sinceChoice.start();
        QImage settled;
        ASSERT_TRUE(waitUntil([&] {
            const QImage now = shot();
            // The same hit again is news only once the first request has lapsed and its light has gone.
            const bool steady = now == settled && litBand(now).isEmpty() && sinceChoice.elapsed() >= 1700;
            settled = now;
            return steady;
        }, helperStartTimeout)) << "the page did not come to rest";
        ASSERT_NO_FATAL_FAILURE(chooseTheOnlyHit(inside, query, [&] { return litBand(shot()).height() >= 30; }));
    }
    // As `chooseTheHitAgainOnceAtRest`; `row` is the lit band in `inside` once it holds still.
    void lightTheRowOf(const QRect& inside, const QString& query, const std::function<bool()>& chosen, QRect& row) {
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        ASSERT_NO_FATAL_FAILURE(chooseTheHitAgainOnceAtRest(inside, query, chosen));
        ASSERT_TRUE(waitUntil([&] {
            const QRect now = litBand(shot());
            const bool steady = now == row;
            row = now;
            return steady && row.height() >= 30;
        }, helperStartTimeout)) << "the row did not light";
    }
    // Opens Settings from the tray, searches `query` and lights its row: `inside` is the window's whole inside (the
    // row may come to rest at the page's foot, and the dock's shaped bar lies lower), `row` the lit band in it.
    void openSettingsAndLightTheRowOf(const QString& query, QRect& inside, QRect& row,
                                      quint32* settingsWindow = nullptr) {
        std::optional<WindowGeometry> window;
        ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
        if (settingsWindow) *settingsWindow = window->window;
        const std::optional<QRect> area = clientAreaOf(session(), window->window);
        ASSERT_TRUE(area.has_value());
        inside = *area;
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(inside, query, anotherPageShows(inside), row));
    }
    // Starts the program, opens the window from the tray and waits until it is active; `inside` is its inside
    // above the dock.
    void openFromTheTray(QRect& inside) {
        ASSERT_NO_FATAL_FAILURE(launch());
        std::optional<WindowGeometry> window;
        ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
        const std::optional<QRect> area = insideAboveTheDock(window->window);
        ASSERT_TRUE(area.has_value());
        inside = *area;
    }
    static int darkPixels(const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 90) ++dark;
        return dark;
    }
    // Once the window (its inside on the screen) shows the page it opens on from the tray, Apps & Profiles, empty
    // once drawn (no text, nothing lit): whether a page with content shows in its place.
    std::function<bool()> anotherPageShows(const QRect& inside) const {
        const QRect page(220, 40, inside.width() - 220, inside.height() - 40);
        const auto window = [this, inside] { return grabFramebuffer(session()).copy(inside); };
        const auto shot = [window, page] { return window().copy(page); };
        EXPECT_TRUE(
            waitUntil([&] { return darkPixels(shot()) < 1000 && litBand(window()).isEmpty(); }, helperStartTimeout))
            << "the window does not open on the empty page";
        const int emptyPage = darkPixels(shot());
        return [shot, emptyPage] { return darkPixels(shot()) > emptyPage + 1000; };
    }
    // The window's inside above the dock, which lies over the window's lower edge on this small screen.
    std::optional<QRect> insideAboveTheDock(quint32 window) const {
        const std::optional<QRect> area = clientAreaOf(session(), window);
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (!area || !dock) return std::nullopt;
        return area->intersected(QRect(0, 0, area->right() + 1, dock->frame.top()));
    }

    QImage dockPixels() const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        return dock ? grabRootWindow(session()).copy(dock->frame) : QImage();
    }
    // The dock's pill: what is not the black root behind the dock's clear window.
    static QRect pillOf(const QImage& dock) {
        QRect pill;
        for (int y = 0; y < dock.height(); ++y)
            for (int x = 0; x < dock.width(); ++x)
                if ((dock.pixel(x, y) & 0xffffff) != 0) pill |= QRect(x, y, 1, 1);
        return pill;
    }
    static int widthAtRow(const QImage& dock, int y) {
        int left = dock.width(), right = -1;
        for (int x = 0; x < dock.width(); ++x)
            if ((dock.pixel(x, y) & 0xffffff) != 0) {
                left = std::min(left, x);
                right = x;
            }
        return right - left + 1;
    }
    // The dock at rest: its pill's extent the same for three looks in a row (slid in, laid out, its magnification
    // at rest). Its pixels may never agree: widgets on it animate (a weather sky, a clock's seconds).
    QImage dockAtRest() const {
        QImage now;
        std::optional<QRect> last;
        int steady = 0;
        waitUntil(
            [&] {
                now = dockPixels();
                const QRect pill = pillOf(now);
                steady = !pill.isEmpty() && last == pill ? steady + 1 : 0;
                last = pill;
                return steady >= 2;
            },
            helperStartTimeout);
        return steady >= 2 ? now : QImage();
    }
    // Where the gear shows on a dock that showed `before`: left of all it showed then (a bottom dock grows both ways
    // from its centre), in the icons' middle half, where nothing behind the dock shows through.
    static QRect gearArea(const QImage& before) {
        const QRect pill = pillOf(before);
        const int left = std::max(0, pill.left() - pill.height());
        return QRect(left, pill.center().y() - pill.height() / 4, pill.left() - left, pill.height() / 2);
    }
    // The gear: the dark symbol in the gear's area, once that area has stayed put for two looks; in dock
    // coordinates.
    std::optional<QPoint> gearOnDock(const QImage& before) const {
        const QRect area = gearArea(before);
        QImage last;
        std::optional<QPoint> found;
        waitUntil(
            [&] {
                const QImage now = dockPixels();
                if (now.size() != before.size()) return false;
                const QImage seen = now.copy(area);
                const bool steady = seen == last;
                last = seen;
                if (!steady) return false;
                QRect symbol;
                for (int y = 0; y < seen.height(); ++y)
                    for (int x = 0; x < seen.width(); ++x)
                        if ((seen.pixel(x, y) & 0xffffff) != 0 && qGray(seen.pixel(x, y)) < 120)
                            symbol |= QRect(x, y, 1, 1);
                if (!symbol.isEmpty()) found = area.topLeft() + symbol.center();
                return found.has_value();
            },
            helperStartTimeout);
        return found;
    }

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    QProcess m_quayline;
    std::vector<ProcessHandle> m_restarted;
    std::optional<WindowGeometry> m_dock;
};

TEST_F(SettingsWindowRun, settings_from_the_tray_opens_one_window_centred_on_the_screen_and_active) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return stored("settingsWindowVisible", "False"); }, helperStartTimeout));
    EXPECT_TRUE(settingsWindows().isEmpty()) << "a first launch opens no window";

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
    const XvfbSession::StartedClient terminal = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("80x24+0+40")});
    ASSERT_NE(terminal.window, 0u) << session().errorMessage().toStdString();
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

    // The hit's row: the Shortcuts page opens in place of the empty one and scrolls to the row, which lights from
    // the moment it is asked for (on a loaded machine the scroll may bring it in only as it fades). Once the page
    // rests, the same hit lights the row where it stands.
    std::function<bool()> switched;
    ASSERT_NO_FATAL_FAILURE(switched = anotherPageShows(inside));
    ASSERT_NO_FATAL_FAILURE(chooseTheHitAgainOnceAtRest(inside, QStringLiteral("toggle dock hidden"), switched));
    QRect lit;
    QImage litShot;
    ASSERT_TRUE(waitUntil([&] {
        litShot = shot();
        lit = litBand(litShot);
        return lit.height() >= 30;
    }, helperStartTimeout)) << "no row lit on the page";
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
    const auto dockShows = [&] {
        const QImage dock = grabFramebuffer(session()).copy(dockFrame);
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
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = grabFramebuffer(session()).copy(*inside).copy(page);
        const bool steady = now == emptyPage;
        emptyPage = now;
        return steady && qGray(now.pixel(now.width() / 2, now.height() / 2)) > 150;
    }, helperStartTimeout));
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

    // Closed, the window gives the key back to the dock.
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(window->window));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(waitUntil([&] { return !dockShows(); }, helperStartTimeout)) << "the dock stayed";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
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
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = shot().copy(page);
        const bool steady = now == emptyPage;
        emptyPage = now;
        return steady;
    }, helperStartTimeout));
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
    EXPECT_TRUE(waitUntil([&] {
        width = badgeWidth();
        return std::abs(width - capsule("In Use")) <= 4;
    }, helperStartTimeout)) << "a badge "
        << width << " pixels wide, \"In Use\" takes " << capsule("In Use");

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
    EXPECT_TRUE(waitUntil([&] { return widthAtRow(dockPixels(), row) == widthAtRow(before, row); },
                          helperStartTimeout))
        << "the gear stayed";
}

TEST_F(SettingsWindowRun, restart_starts_a_copy_that_waits_for_this_one_to_end) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const qint64 first = m_quayline.processId();
    ASSERT_NO_FATAL_FAILURE(chooseFromTheTray(3));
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
    EXPECT_TRUE(waitUntil([&] {
        grey = meanGrey();
        return GetParam().dark ? grey < 90 : grey > 170;
    }, helperStartTimeout)) << grey;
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
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'debugModeEnabled': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    QRect row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("dock orientation"), inside, row));
    const QString log =
        m_folder.fileLocations().temporaryDirectory().value_or(QString()) + QStringLiteral("/VovudidaZov-Debug.log");
    const auto rebuilds = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("[Screen] rebuildWindows")) : 0;
    };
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
    ASSERT_TRUE(waitUntil([&] { return clickAt(session(), picker) && waitUntil(popupOpen, 5s); }, helperStartTimeout))
        << "the edges did not pop up";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));

    std::optional<WindowGeometry> dock;
    EXPECT_TRUE(waitUntil([&] {
        dock = dockWindow(session());
        return dock && dock->frame.left() == 0 && dock->frame.height() > dock->frame.width();
    }, helperStartTimeout)) << "the dock did not move to the left edge";
    // The edge is stored as its JSON text.
    EXPECT_TRUE(waitUntil([&] { return stored("dockPosition", "\"left\""); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return rebuilds() >= before + 1; }, helperStartTimeout));
    EXPECT_EQ(rebuilds(), before + 1) << "rebuilt more than once";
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
        ASSERT_TRUE(waitUntil([&] {
            const QImage now = shot();
            const bool steady = now == drawn;
            drawn = now;
            return steady;
        }, helperStartTimeout)) << "the window did not come to rest";
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(inside, query, [&] { return litBand(shot()).height() >= 30; }, row));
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
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        now = dock ? dock->frame.height() : 0;
        return now >= thickness + 60;
    }, helperStartTimeout)) << "the dock stayed " << now << " pixels thick, " << thickness << " at first";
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
    EXPECT_TRUE(waitUntil([&] {
        if (!xdotool({QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y())})) return false;
        grown = pixelsOf(colour).height();
        return grown >= atRest * 1.3;
    }, helperStartTimeout)) << "the icon stayed " << grown << " pixels high, " << atRest << " at rest";
}

TEST_F(AppearancePageRun, the_solid_background_card_paints_the_dock_in_the_solid_colour) {
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'solidBackgroundColor': "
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
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + QStringLiteral("/org.example.HoverTerm.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Term\nExec=xterm -class HoverTerm\n"
                               "StartupWMClass=HoverTerm\nIcon=%1\n")
                    .arg(solidIconFile(scratch.path(), QStringLiteral("term"), termIcon))
                    .toUtf8());
    entry.close();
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

} // namespace
} // namespace quayline::test
