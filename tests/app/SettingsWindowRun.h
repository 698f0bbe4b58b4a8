#pragma once

// The settings window of the built `quayline` program on a private X display with openbox and trayer: the program
// started as a returning user, the window opened from the status item, and its rows found through the search and
// lit as a user sees them. Suites that include this header define QUAYLINE_EXECUTABLE.

#include "QuaylineProgramRun.h"
#include "support/ProgramDock.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProcessHandle.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <signal.h>

namespace quayline::test {

using namespace std::chrono_literals;

inline const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);

inline QList<QPoint> switchesBelow(const QImage& shot, const QRect& row);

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
            << "no dock window"
            << (m_quayline.state() == QProcess::NotRunning
                    ? " (the program ended, status " + std::to_string(m_quayline.exitCode()) + ")"
                    : " (the program still runs)");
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
    // The stored dock profiles as Python prints them: a list of the profiles' JSON texts.
    QString storedProfiles() const { return storedPreference(configHome(), QStringLiteral("dockProfiles")); }
    bool stored(const char* key, const char* value) const {
        return storedPreference(configHome(), QLatin1String(key)) == QLatin1String(value);
    }

    // What `look` finds (a value that is empty while nothing shows) once two looks in a row agree: a page may still
    // scroll or lay itself out under the pointer. Empty when it did not settle in time.
    template <typename Look>
    static auto settledLook(Look look) -> decltype(look()) {
        decltype(look()) now{}, last{};
        const bool settled = waitUntil(
            [&] {
                now = look();
                const bool steady = !isEmptyLook(now) && now == last;
                last = now;
                return steady;
            },
            helperStartTimeout);
        return settled ? now : decltype(look()){};
    }
    template <typename T>
    static bool isEmptyLook(const std::optional<T>& value) { return !value; }
    template <typename T>
    static bool isEmptyLook(const T& value) { return value.isEmpty(); }

    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // The named properties of a window as xprop prints them; empty when it could not read them.
    QString xprop(quint32 window, std::initializer_list<const char*> properties) const {
        QStringList arguments{QStringLiteral("-id"), QString::number(window)};
        for (const char* property : properties)
            arguments << QLatin1String(property);
        return QString::fromUtf8(session().run(QStringLiteral("xprop"), arguments).value_or(QByteArray()));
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
        ASSERT_NO_FATAL_FAILURE(waitUntilPlaced(window->window));
    }
    // The window centres itself again once its decorations are known, which may come after it is mapped and active:
    // what is looked at and clicked in it is measured only once its frame stands as far from the work area's top as
    // from its bottom (the title bar is taller than the lower border, so before then it stands a few pixels high).
    void waitUntilPlaced(quint32 window) const {
        int above = 0, below = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::optional<QRect> client = clientAreaOf(session(), window);
                const auto extents =
                    session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                            QStringLiteral("_NET_FRAME_EXTENTS")});
                const auto work =
                    session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
                const QRegularExpression four(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
                const auto frame = four.match(extents ? QString::fromLatin1(*extents) : QString());
                const auto area = four.match(work ? QString::fromLatin1(*work) : QString());
                if (!client || !frame.hasMatch() || !area.hasMatch()) return false;
                above = client->top() - frame.captured(3).toInt() - area.captured(2).toInt();
                below = area.captured(2).toInt() + area.captured(4).toInt() - 1 - client->bottom() -
                        frame.captured(4).toInt();
                return std::abs(above - below) <= 2;
            },
            helperStartTimeout))
            << "the window was not centred: " << above << " pixels above its frame, " << below << " below";
    }
    // The status menu's entry at `position` among those the keys reach (1: "Settings...", 2: "Restart", 3: "Quit
    // Quayline Pro"): without an update feed "Check for Updates..." is greyed, and the keys pass over it and the
    // separator.
    void chooseFromTheTray(int position) {
        const std::optional<TrayIcon> icon = settledTrayIcon(session());
        ASSERT_TRUE(icon) << "no status item";
        // The menu of four entries; the icon's tooltip, which shows once the pointer rests on it, is one line high.
        const auto menuOpen = [&] {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window); window != icon->window && geometry &&
                                                                         geometry->frame.height() >= 60 &&
                                                                         isPopupMenu(session(), window))
                    return true;
            return false;
        };
        // One click, once the tray has placed the icon; a loaded machine may take seconds to open the menu.
        ASSERT_TRUE(clickAt(session(), icon->centre));
        ASSERT_TRUE(waitUntil(menuOpen, helperStartTimeout)) << "the status menu did not open";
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

    // The colours the stack editor's sample desktop runs through, top to bottom: a fixed blue gradient from
    // (0.3, 0.42, 0.6) to (0.58, 0.66, 0.74), and its mock dock bar (40, 40, 46 at 150/255 over it).
    using Colour = std::array<double, 3>;
    struct ColourLine {
        Colour from, to;
    };
    static const std::array<ColourLine, 2>& sampleDesktopLines() {
        static const std::array<ColourLine, 2> lines = [] {
            const ColourLine desktop{{76.5, 107.1, 153}, {147.9, 168.3, 188.7}};
            const double bar = 150.0 / 255;
            const auto underBar = [&](const Colour& colour) {
                return Colour{40 * bar + colour[0] * (1 - bar), 40 * bar + colour[1] * (1 - bar),
                              46 * bar + colour[2] * (1 - bar)};
            };
            return std::array<ColourLine, 2>{desktop, ColourLine{underBar(desktop.from), underBar(desktop.to)}};
        }();
        return lines;
    }
    // The sample desktop and its bar are blue but never lit: no accent wash has their colours.
    static bool isSampleDesktop(QRgb pixel) {
        return std::any_of(sampleDesktopLines().begin(), sampleDesktopLines().end(), [&](const ColourLine& line) {
            const double t = (qRed(pixel) - line.from[0]) / (line.to[0] - line.from[0]);
            if (t < -0.02 || t > 1.02) return false;
            return std::abs(qGreen(pixel) - (line.from[1] + t * (line.to[1] - line.from[1]))) <= 6 &&
                   std::abs(qBlue(pixel) - (line.from[2] + t * (line.to[2] - line.from[2]))) <= 6;
        });
    }
    // The page's background, which its edge fades lay over what scrolls under them.
    static constexpr int pageGrey = 239;
    // The sample desktop, or its bar, seen through a page's edge fade: the page's grey over one of their colours at
    // some opacity, so on the plane through that grey and the colours' line. The line runs nearly towards the grey,
    // so where along it a faint pixel lies is known only roughly; off the plane is what tells the accent's wash over
    // the section's greys (its last faint steps as it goes out may pass for the desktop).
    static bool isFadedSampleDesktop(QRgb pixel) {
        const auto dot = [](const Colour& a, const Colour& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        const Colour seen{double(qRed(pixel) - pageGrey), double(qGreen(pixel) - pageGrey),
                          double(qBlue(pixel) - pageGrey)};
        return std::any_of(sampleDesktopLines().begin(), sampleDesktopLines().end(), [&](const ColourLine& line) {
            // seen = shown * (from - grey) + along * (to - from), fitted by least squares.
            const Colour toLine{line.from[0] - pageGrey, line.from[1] - pageGrey, line.from[2] - pageGrey};
            const Colour alongLine{line.to[0] - line.from[0], line.to[1] - line.from[1], line.to[2] - line.from[2]};
            const double aa = dot(toLine, toLine), ab = dot(toLine, alongLine), bb = dot(alongLine, alongLine);
            const double determinant = aa * bb - ab * ab;
            const double shown = (dot(toLine, seen) * bb - ab * dot(alongLine, seen)) / determinant;
            const double along = (aa * dot(alongLine, seen) - ab * dot(toLine, seen)) / determinant;
            if (shown < 0.05 || shown > 1.05) return false;
            const double position = along / shown;
            if (position < -1 || position > 2) return false;
            for (std::size_t channel = 0; channel < 3; ++channel)
                if (std::abs(seen[channel] - shown * toLine[channel] - along * alongLine[channel]) > 2) return false;
            return true;
        });
    }
    static bool isLitPixel(QRgb pixel) { return qBlue(pixel) - qRed(pixel) >= 6 && qBlue(pixel) > qGreen(pixel); }
    // A band lit in the accent across the settings page in `shot` (the window's inside): the rows where at least
    // 400 pixels right of the sidebar (every other one counted) are tinted blue, as the accent's wash over a grey
    // row is; toggles and buttons in the accent are narrower. Rows of the sample desktop, also where it scrolls
    // under the page's edge fade, and the two next to it each way (its edges blend into the card and the bar), are
    // never lit. From the first to the last tinted pixel; empty when none.
    static QRect litBand(const QImage& shot) {
        std::vector<bool> desktop(std::size_t(std::max(0, shot.height())), false);
        for (int y = 0; y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            int sample = 0;
            for (int x = 220; x < shot.width(); x += 2)
                sample += isSampleDesktop(line[x]) || (isLitPixel(line[x]) && isFadedSampleDesktop(line[x]));
            desktop[std::size_t(y)] = sample >= 100;
        }
        const auto nearDesktop = [&](int y) {
            for (int near = std::max(0, y - 2); near <= std::min(shot.height() - 1, y + 2); ++near)
                if (desktop[std::size_t(near)]) return true;
            return false;
        };
        QRect band;
        for (int y = 0; y < shot.height(); ++y) {
            if (nearDesktop(y)) continue;
            int tinted = 0;
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 220; x < shot.width(); x += 2)
                if (isLitPixel(line[x])) ++tinted;
            if (tinted < 200) continue;
            int left = shot.width(), right = 220;
            for (int x = 220; x < shot.width(); x += 2)
                if (isLitPixel(line[x])) {
                    left = std::min(left, x);
                    right = x;
                }
            band |= QRect(left, y, right - left + 1, 1);
        }
        return band;
    }

    // Types `query` into the search field, which heads the sidebar once the catalog is in, and clicks its one hit
    // once, then waits for `chosen`:
    // the hits float 40 points below the window's top and 12 from its left, the row under its page's title.
    void chooseTheOnlyHit(const QRect& inside, const QString& query, const std::function<bool()>& chosen) {
        const QRect hits(inside.topLeft() + QPoint(12, 40), QSize(400, 70));
        // The field comes in above the sidebar when the catalog's rows have been built, without the page changing:
        // its plate stands apart from the sidebar's plain leading edge.
        ASSERT_TRUE(waitUntil([&] {
            const QImage screen = grabFramebuffer(session());
            const auto grey = [&](int x, int y) { return qGray(screen.pixel(inside.topLeft() + QPoint(x, y))); };
            const int plain = grey(5, 22);
            return std::abs(grey(180, 22) - plain) >= 4 && std::abs(grey(60, 12) - plain) >= 4;
        }, helperStartTimeout)) << "no search field above the sidebar";
        const QImage before = grabFramebuffer(session()).copy(hits);
        const QPoint field = inside.topLeft() + QPoint(100, 22);
        ASSERT_TRUE(clickAt(session(), field));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), query}));
        ASSERT_TRUE(waitUntil([&] { return grabFramebuffer(session()).copy(hits) != before; }, helperStartTimeout))
            << "no hits under the search field";
        // From the first letter until the search has run (130 ms after the last letter the program has taken) the
        // panel shows its empty state, and it fades in: the hits are listed once the panel holds still for longer
        // than a frame of the fade with a group's title at its leading edge, where the empty state shows nothing.
        QImage listed;
        QElapsedTimer still;
        ASSERT_TRUE(waitUntil([&] {
            const QImage now = grabFramebuffer(session()).copy(hits);
            if (now != listed) {
                listed = now;
                still.start();
                return false;
            }
            return still.elapsed() >= 150 && showsAGroupTitle(now);
        }, helperStartTimeout)) << "the hits were not listed";
        // The pointer comes to the row first and the row lights under it, as under a user's hand; then one click.
        const QPoint row = hits.topLeft() + QPoint(200, 48);
        const QImage unlit = listed;
        QImage last;
        const bool lit =
            xdotool({QStringLiteral("mousemove"), QString::number(row.x()), QString::number(row.y())}) &&
            waitUntil([&] {
                const QImage now = grabFramebuffer(session()).copy(hits);
                const bool steady = now != unlit && now == last;
                last = now;
                return steady;
            });
        const bool choseIt = lit && xdotool({QStringLiteral("click"), QStringLiteral("1")}) &&
                             waitUntil(chosen, helperStartTimeout);
        if (!choseIt) {
            const QString kept = QDir::temp().filePath(QStringLiteral("quayline-hit-not-chosen-%1.png")
                                                           .arg(QCoreApplication::applicationPid()));
            grabFramebuffer(session()).save(kept);
            listed.save(QString(kept).replace(QStringLiteral(".png"), QStringLiteral("-hits.png")));
            FAIL() << "the hit was not chosen (the screen kept in " << kept.toStdString() << ")";
        }
    }
    // The search panel's top in `hits` shows a group's title at its leading edge: ink well apart from the panel's
    // plain top padding, in light and dark alike. The empty state's magnifier stands in the middle.
    static bool showsAGroupTitle(const QImage& hits) {
        const int plain = qGray(hits.pixel(hits.width() / 2, 3));
        int ink = 0;
        for (int y = 6; y < std::min(30, hits.height()); ++y)
            for (int x = 8; x < std::min(150, hits.width()); ++x)
                ink += std::abs(qGray(hits.pixel(x, y)) - plain) >= 60;
        return ink >= 20;
    }
    // Two looks at a page that holds still: what may still move on the screen meanwhile (a tooltip, a clock's
    // seconds on a tile under the pointer) stays far below a page that scrolls or changes.
    static bool atRest(const QImage& now, const QImage& before) {
        return !before.isNull() && differingPixels(now, before) <= 400;
    }
    // Chooses the one hit of `query` to scroll its row into view (`chosen` tells that the choice took), lets the page
    // come to rest, and chooses it again to light the row where it rests (a band `lowest` rows high or more); `lit`
    // (when given) gets a look at it lit.
    void chooseTheHitAgainOnceAtRest(const QRect& inside, const QString& query, const std::function<bool()>& chosen,
                                     QImage* lit = nullptr, int lowest = 30) {
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        ASSERT_NO_FATAL_FAILURE(chooseTheOnlyHit(inside, query, chosen));
        QElapsedTimer sinceChoice;
        sinceChoice.start();
        QImage settled;
        int moved = 0;
        QRect band;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage now = shot();
                moved = settled.isNull() ? -1 : differingPixels(now, settled);
                band = litBand(now);
                // The same hit again is news only once the first request has lapsed and its light has gone.
                const bool steady = atRest(now, settled) && band.isEmpty() && sinceChoice.elapsed() >= 1700;
                settled = now;
                return steady;
            },
            helperStartTimeout))
            << "the page did not come to rest: " << moved << " pixels changed between the last "
            << "two looks, a band " << band.width() << "x" << band.height() << " lit at " << band.y();
        ASSERT_NO_FATAL_FAILURE(chooseTheOnlyHit(inside, query, [&] {
            const QImage now = shot();
            if (litBand(now).height() < lowest) return false;
            if (lit) *lit = now;
            return true;
        }));
    }
    // As `chooseTheHitAgainOnceAtRest`; `row` is the band lit in `inside`, taken once the light has gone and the
    // row's ink (its text, its controls' outlines, which show through the wash) stands where it stood lit, so that the
    // band is where the row rests. The light lasts about a second, which a loaded machine's looks may catch once; a
    // look as it fades in may show its rows a few short, so the tallest band seen counts.
    void lightTheRowOf(const QRect& inside, const QString& query, const std::function<bool()>& chosen, QRect& row,
                       int lowest = 30) {
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        QImage litLook;
        ASSERT_NO_FATAL_FAILURE(chooseTheHitAgainOnceAtRest(inside, query, chosen, &litLook, lowest));
        row = litBand(litLook);
        QImage unlitLook;
        ASSERT_TRUE(waitUntil([&] {
            const QImage now = shot();
            const QRect band = litBand(now);
            if (band.height() >= lowest && band.intersects(row)) row |= band;
            if (!band.isEmpty()) return false;
            unlitLook = now;
            return true;
        }, helperStartTimeout)) << "the row stayed lit";
        // A page that moved under the band shows other ink there; the wash shifts only the faint edges of letters.
        // The hits' panel (and its shadow: 438 points in, 200 down at most for one hit) may still be fading out over
        // the lit look, so what lies under it is not read.
        const QRect hitsPanel(0, 0, 440, 200);
        int ink = 0, moved = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x) {
                if (hitsPanel.contains(x, y)) continue;
                const bool litInk = qGray(litLook.pixel(x, y)) < 100, unlitInk = qGray(unlitLook.pixel(x, y)) < 100;
                ink += litInk;
                moved += litInk != unlitInk;
            }
        // A row whose ink lies under the panel (a title and a switch) tells nothing here; what is clicked in it then
        // tells whether it stood where it was lit.
        if (ink < 60) return;
        ASSERT_LE(moved, std::max(60, ink / 5))
            << "the page moved while the row was lit: " << moved << " of " << ink << " pixels of ink changed";
    }
    // The Stacks page, lit at its head (`row`, the "Show Widgets" band in `inside`), paged down once by a click in its
    // scroll bar's trough: the chosen widget's pane, under the stack's preview, tiles, name and profile switches,
    // comes up to the top. `row` becomes the editor's column (276 points right of the lit band's start) from the top
    // down to the profile switch that leads the page now, when one shows there: the pane follows under it.
    void pageDownToTheWidgetPane(const QRect& inside, QRect& row) {
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        const QImage before = shot();
        ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(inside.width() - 6, inside.height() - 40)));
        QImage last;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage now = shot();
                const bool steady = differingPixels(now, before) > 2000 && atRest(now, last);
                last = now;
                return steady;
            },
            helperStartTimeout))
            << "the page did not scroll";
        QRect column(QPoint(row.left() + 276, 0), QPoint(row.right(), 0));
        const QList<QPoint> switches = switchesBelow(last, column);
        if (!switches.isEmpty() && switches.front().y() < 120) column.moveTop(switches.front().y() + 20);
        row = column;
    }
    // "Add Stack" under the Stacks page's list of stacks, in `shot` (the window's inside) whose `row` is the lit
    // "Show Widgets" band above the list: the lowest dark ink in the list's column, the button's label (the rows'
    // titles stand above it, and the editor beside the list).
    static QRect addStackIn(const QImage& shot, const QRect& row) {
        QRect label, line;
        for (int y = row.bottom() + 20; y < std::min(shot.height(), row.bottom() + 300); ++y) {
            QRect ink;
            for (int x = row.left() + 16; x < row.left() + 256; ++x)
                if (qGray(shot.pixel(x, y)) < 100) ink |= QRect(x, y, 1, 1);
            if (!ink.isEmpty()) {
                line = line.isEmpty() || line.bottom() < y - 1 ? ink : (line | ink);
                label = line;
            }
        }
        return label.height() >= 6 ? label : QRect();
    }
    // Opens Settings from the tray: `inside` is the window's whole inside (a row may come to rest at the page's foot,
    // and the dock's shaped bar lies lower).
    void openSettingsWithItsWholeInside(QRect& inside, quint32* settingsWindow = nullptr) {
        std::optional<WindowGeometry> window;
        ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
        if (settingsWindow) *settingsWindow = window->window;
        const std::optional<QRect> area = clientAreaOf(session(), window->window);
        ASSERT_TRUE(area.has_value());
        inside = *area;
    }
    // Opens Settings from the tray, searches `query` and lights its row, on another page than the one it opens on:
    // `inside` as above, `row` the lit band in it.
    void openSettingsAndLightTheRowOf(const QString& query, QRect& inside, QRect& row,
                                      quint32* settingsWindow = nullptr) {
        ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, settingsWindow));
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
    // Once the page the window opens on from the tray, Apps & Profiles, has come to rest unlit: whether another
    // page shows in its place. Looked at below the hits that float over the page's top while a search is typed.
    std::function<bool()> anotherPageShows(const QRect& inside) const {
        const QRect page(220, 120, inside.width() - 220, inside.height() - 120);
        const auto window = [this, inside] { return grabFramebuffer(session()).copy(inside); };
        const auto shot = [window, page] { return window().copy(page); };
        QImage opened;
        EXPECT_TRUE(waitUntil([&] {
            const QImage now = shot();
            const bool steady = atRest(now, opened) && litBand(window()).isEmpty();
            opened = now;
            return steady;
        }, helperStartTimeout)) << "the page the window opens on does not come to rest";
        return [shot, opened] { return differingPixels(shot(), opened) > 3000; };
    }
    // The window's inside above the dock's bar, which lies over the window's lower edge on this small screen. The
    // bar is the drawn part of the dock's window: above it the window's headroom for magnification is shaped away,
    // and the settings window shows there as a user sees it.
    // A look that a window going away spoils (the status menu closing while the server is searched) is taken again.
    std::optional<QRect> insideAboveTheDock(quint32 window) const {
        std::optional<QRect> inside;
        waitUntil([&] {
            const std::optional<QRect> area = clientAreaOf(session(), window);
            const std::optional<WindowGeometry> dock = dockWindow(session());
            const std::optional<QRect> bar = dock ? drawnPart(session(), QString::number(dock->window)) : std::nullopt;
            if (area && bar && !bar->isEmpty())
                inside = area->intersected(QRect(0, 0, area->right() + 1, bar->top()));
            return inside.has_value();
        }, helperStartTimeout);
        return inside;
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

    // Edit at the trailing end of the lit Pinned Items `row` opens the items under it, headed by the buttons that add
    // to them.
    void openPinnedItems(const QRect& inside, const QRect& row) const {
        const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
        const QRect under(0, row.bottom() + 1, inside.width(), std::max(1, inside.height() - row.bottom() - 1));
        const QImage closed = shot().copy(under);
        ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 30, row.center().y())));
        ASSERT_TRUE(waitUntil([&] { return differingPixels(shot().copy(under), closed) > 2000; }, helperStartTimeout))
            << "the pinned items did not open";
    }
    // The Pinned Items row of the shown profile lit through the search on the page the window shows (`inside` its whole
    // inside), looked at once its light has gone, and its editor opened; `row` is the row's band in `inside`.
    void lightAndOpenPinnedItems(const QRect& inside, QRect& row) {
        const auto shot = [this, inside] { return grabFramebuffer(session()).copy(inside); };
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
            inside, QStringLiteral("pinned items"), [&] { return litBand(shot()).height() >= 30; }, row));
        ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout)) << "the row stayed lit";
        ASSERT_NO_FATAL_FAILURE(openPinnedItems(inside, row));
    }
    // The window of ours with this title, once mapped.
    std::optional<quint32> windowTitled(const QString& title) const {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (windowNameOf(session(), window) == title) return window;
        return std::nullopt;
    }
    // The file panel titled `title`, once it shows, brought forward and given `path` in its name field as a user
    // pastes it (over all the field held), then Return; `panel` is its window. What the panel does then (close, or
    // ask before replacing a file under its own title) is the caller's to wait for.
    // Pasted, not typed: the panel selects in its list each existing folder the field names along the way, and on a
    // loaded machine its completer's pop-ups can leave the field without focus for a moment; a folder selected then
    // stays selected, and Return opens that folder instead of taking the file. One paste names only the file.
    void enterPathInFilePanel(const QString& title, const QString& path, quint32* panel = nullptr) const {
        ASSERT_NO_FATAL_FAILURE(copyToClipboard(path));
        std::optional<quint32> window;
        ASSERT_TRUE(waitUntil([&] { return (window = windowTitled(title)).has_value(); }, helperStartTimeout))
            << "no panel \"" << title.toStdString() << "\"";
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*window)}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        if (panel) *panel = *window;
    }
    // `text` on the session's clipboard, served by xclip (which stays until the clipboard changes hands or the
    // display ends), once another client reads it back.
    void copyToClipboard(const QString& text) const {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("clipboard")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size());
        file.close();
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), session().display());
        copy.setProcessEnvironment(environment);
        copy.setProgram(QStringLiteral("xclip"));
        copy.setArguments({QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                           file.fileName()});
        copy.setStandardOutputFile(QProcess::nullDevice());
        copy.setStandardErrorFile(QProcess::nullDevice());
        ASSERT_TRUE(copy.startDetached());
        const auto held = [&] {
            return session().run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                           QStringLiteral("-o")}) == text.toUtf8();
        };
        ASSERT_TRUE(waitUntil(held, helperStartTimeout)) << "the clipboard did not take " << text.toStdString();
    }
    // The same, and the panel gone: it took `path`. A panel that refuses a path says why in an alert under its
    // own title, so a panel that stays may be that alert.
    void chooseInFilePanel(const QString& title, const QString& path) const {
        ASSERT_NO_FATAL_FAILURE(enterPathInFilePanel(title, path));
        ASSERT_TRUE(waitUntil([&] { return !windowTitled(title).has_value(); }, helperStartTimeout))
            << "the panel \"" << title.toStdString() << "\" stayed (or an alert of its own)";
    }
    // The app picker `sheet`, whose rows are told by their apps' icons of one colour each. Results come in as the
    // letters of a search do, each list moving the rows, and the sheet may still be settling: the sheet, a row and
    // its tick are measured afresh for every look, and a tick is told by its accent fill, whatever the row showed
    // before.
    QRect pickerArea(quint32 sheet) const { return clientAreaOf(session(), sheet).value_or(QRect()); }
    // Where the app's icon shows in the sheet.
    QRect pickerRowOf(quint32 sheet, const QColor& iconColour, const QImage& screen) const {
        return colourBounds(screen, pickerArea(sheet), iconColour, 30);
    }
    static bool listedInPicker(const QRect& icon) { return icon.width() >= 10 && icon.height() >= 10; }
    static bool isAccent(QRgb pixel) { return qBlue(pixel) > 150 && qBlue(pixel) - qRed(pixel) > 80; }
    // The accent's bounding box in `area` of `screen`; empty when none shows.
    static QRect accentIn(const QImage& screen, const QRect& area) {
        QRect found;
        const QRect clipped = area & screen.rect();
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                if (isAccent(screen.pixel(x, y))) found |= QRect(x, y, 1, 1);
        return found;
    }
    // The add-widget sheet that a click on a stack's add tile at `addTile` (on the screen) opens, "Show Desktop"
    // searched in it and its one card left clicked: the sheet closes.
    // With `byReturn` the search's Return picks it, else a click on its card.
    void addShowDesktopThroughTheSheet(const QPoint& addTile, bool byReturn = false) {
        const QList<quint32> before = windowsOfQuayline(session(), true);
        ASSERT_TRUE(clickAt(session(), addTile));
        std::optional<quint32> sheet;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const quint32 window : windowsOfQuayline(session(), true))
                    if (!before.contains(window) && clientAreaOf(session(), window).value_or(QRect()).height() >= 400)
                        sheet = window;
                return sheet.has_value();
            },
            helperStartTimeout))
            << "the add-widget sheet did not open";
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*sheet)}));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Show Desktop")}));
        if (byReturn) {
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
            EXPECT_TRUE(
                waitUntil([&] { return !windowsOfQuayline(session(), true).contains(*sheet); }, helperStartTimeout))
                << "Return picked nothing: the sheet stayed";
            return;
        }
        // The one card left: its face or its "Add", in the accent, under the search field. Until the search has
        // narrowed the cards, the accent of several spans the grid, and two looks alike under a busy machine prove
        // nothing: a card's accent is within half the grid's width and a third of its height.
        const QRect card = settledLook([&] {
            const QRect area = clientAreaOf(session(), *sheet).value_or(QRect()).adjusted(0, 120, 0, 0);
            const QRect accent = accentIn(grabFramebuffer(session()), area);
            return accent.width() <= area.width() / 2 && accent.height() <= area.height() / 3 ? accent : QRect();
        });
        ASSERT_FALSE(card.isEmpty()) << "no widget card in the sheet";
        ASSERT_TRUE(clickAt(session(), card.center()));
        EXPECT_TRUE(waitUntil([&] { return !windowsOfQuayline(session(), true).contains(*sheet); }, helperStartTimeout))
            << "the sheet stayed";
    }
    // Where a row's tick shows: near the sheet's trailing end, in the middle half of its icon's height. The accent
    // frame of the row that has the focus runs closer to the end and above and below the icon: it must not count.
    QRect pickerTickOf(quint32 sheet, const QRect& icon) const {
        const QRect area = pickerArea(sheet);
        return QRect(area.right() - 80, icon.top() + icon.height() / 4, 60, icon.height() / 2);
    }
    bool pickerTickShows(quint32 sheet, const QColor& iconColour) const {
        const QImage screen = grabFramebuffer(session());
        const QRect icon = pickerRowOf(sheet, iconColour, screen);
        if (!listedInPicker(icon)) return false;
        const QRect tick = pickerTickOf(sheet, icon) & screen.rect();
        int accent = 0;
        for (int y = tick.top(); y <= tick.bottom(); ++y)
            for (int x = tick.left(); x <= tick.right(); ++x)
                accent += isAccent(screen.pixel(x, y));
        // The filled circle; its outline alone, as hovered, stays well below.
        return accent > 80;
    }
    // `query` typed into the sheet's search field, which has the focus, until the app's row shows and holds still,
    // unticked. The sheet opens on every app, and the search's list comes a moment after the last letter (the lists
    // of the first letters may come before it, and on a slow machine hold still a while): where the query leaves out
    // the app of the colour `leftOut`, first on the whole list, the search has run once that app's row has gone and
    // the app's own row has taken its place at the top.
    void searchInPicker(quint32 sheet, const QString& query, const QColor& iconColour,
                        const std::optional<QColor>& leftOut = std::nullopt) const {
        std::optional<int> top;
        if (leftOut) {
            QRect first, previous;
            ASSERT_TRUE(waitUntil(
                [&] {
                    previous = std::exchange(first, pickerRowOf(sheet, *leftOut, grabFramebuffer(session())));
                    return listedInPicker(first) && first == previous;
                },
                helperStartTimeout))
                << "the app the query leaves out is not listed";
            top = first.top();
        }
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(sheet)}));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), query}));
        QRect icon, last;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage screen = grabFramebuffer(session());
                icon = pickerRowOf(sheet, iconColour, screen);
                const bool searched =
                    !leftOut || (!listedInPicker(pickerRowOf(sheet, *leftOut, screen)) && icon.top() == *top);
                const bool steady = listedInPicker(icon) && searched && icon == last;
                last = icon;
                return steady;
            },
            helperStartTimeout))
            << "the app is not listed alone";
        ASSERT_FALSE(pickerTickShows(sheet, iconColour)) << "the row was ticked before it was chosen";
    }
    // The app's row clicked once, the pointer first resting on the row (searchInPicker saw the list hold still), until
    // it shows its tick.
    void tickInPicker(quint32 sheet, const QColor& iconColour) const {
        const QRect icon = pickerRowOf(sheet, iconColour, grabFramebuffer(session()));
        ASSERT_TRUE(listedInPicker(icon)) << "the app is no longer listed";
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(icon.center().x()),
                             QString::number(icon.center().y())}));
        QImage resting;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage now = grabFramebuffer(session()).copy(pickerTickOf(sheet, icon));
                const bool steady = now == resting;
                resting = now;
                return steady;
            },
            helperStartTimeout));
        ASSERT_TRUE(clickAt(session(), icon.center()));
        ASSERT_TRUE(waitUntil([&] { return pickerTickShows(sheet, iconColour); }, helperStartTimeout))
            << "the row did not tick";
    }
    // The add button: the accent's fill at the footer's trailing end, in `screen`; empty while it does not show.
    QRect pickerAddButton(quint32 sheet, const QImage& screen) const {
        const QRect area = pickerArea(sheet);
        const QRect footer =
            QRect(area.left() + area.width() / 2, area.bottom() - 70, area.width() / 2, 70) & screen.rect();
        QRect add;
        for (int y = footer.top(); y <= footer.bottom(); ++y)
            for (int x = footer.left(); x <= footer.right(); ++x)
                if (isAccent(screen.pixel(x, y))) add |= QRect(x, y, 1, 1);
        return add;
    }
    // The add button clicked once two looks agree on it (a sheet still moving into place, or a footer not yet drawn,
    // would have the click miss), and the sheet closes.
    void addInPicker(quint32 sheet) const {
        const QRect add = settledLook([&] { return pickerAddButton(sheet, grabFramebuffer(session())); });
        ASSERT_FALSE(add.isEmpty()) << "no add button";
        ASSERT_TRUE(clickAt(session(), add.center()));
        EXPECT_TRUE(waitUntil([&] { return !windowsOfQuayline(session(), true).contains(sheet); }, helperStartTimeout))
            << "the sheet stayed";
    }
    // In the picker: `query` searched, the app's row ticked, and the add button clicked, which closes the sheet. The
    // query leaves out the app of the colour `leftOut`, first on the whole list: until the search's list comes, the
    // app's row is elsewhere, and a click there ticks nothing or another app.
    void tickAndAddInPicker(quint32 sheet, const QString& query, const QColor& iconColour,
                            const QColor& leftOut) const {
        ASSERT_NO_FATAL_FAILURE(searchInPicker(sheet, query, iconColour, leftOut));
        ASSERT_NO_FATAL_FAILURE(tickInPicker(sheet, iconColour));
        ASSERT_NO_FATAL_FAILURE(addInPicker(sheet));
    }

    // A desktop entry the picker and the dock find, whose windows carry the class `windowClass` and whose icon is one colour.
    void installApp(const QString& id, const QString& name, const QString& windowClass, const QColor& icon) {
        ASSERT_TRUE(m_icons.isValid());
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + u'/' + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=xterm -class %2\n"
                                   "StartupWMClass=%2\nIcon=%3\n")
                        .arg(name, windowClass, solidIconFile(m_icons.path(), id, icon))
                        .toUtf8());
    }

    PrivatePreferencesFolder m_folder;
    QTemporaryDir m_icons;
    PrivateSessionBus m_bus;
    QProcess m_quayline;
    std::vector<ProcessHandle> m_restarted;
    std::optional<WindowGeometry> m_dock;
};

// The centres of the kit's switches in `shot` below `row` (a card's lit band), top to bottom: each switch's white
// knob lies in the 32 points left of the card's trailing padding, a run of pure white about 15 pixels wide and high
// (a pop-up's face there is wider).
inline QList<QPoint> switchesBelow(const QImage& shot, const QRect& row) {
    const int left = row.right() - 42, right = row.right() - 10;
    QList<QPoint> found;
    int runStart = -1;
    for (int y = row.bottom() + 1; y < shot.height(); ++y) {
        int white = 0;
        for (int x = left; x <= right; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            white += qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250;
        }
        const bool knobRow = white >= 3 && white <= 17;
        if (knobRow && runStart < 0) runStart = y;
        if (!knobRow && runStart >= 0) {
            if (y - runStart >= 8 && y - runStart <= 18) found << QPoint((left + right) / 2, (runStart + y) / 2);
            runStart = -1;
        }
    }
    return found;
}

} // namespace quayline::test
