// The built `quayline` program's panels as a new user sees them: started with empty preference folders (a test writes
// only the items it pins), on a private X display with openbox, and read from the screen. A right click on the Trash
// or on a pinned item opens a panel whose every row shows its label and symbol; the Control Center drawer stands on a
// backdrop of its own that, blended by a compositor, lets little of a white or a black window through, its text
// readable over both. Under kwin and mutter, which paint
// override-redirect windows in an order of their own, the folder panel, the preview panel and the window switcher
// show their content unveiled by their backdrops; under icewm, which composites nothing, the panels are cut to their
// rounded cards.

#include "QuaylineProgramRun.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramDock.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace quayline::test {
namespace {

using namespace std::chrono_literals;

const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);

// Colours no theme draws, so that where they show on the screen says which tile is there.
const QColor folderIconColour(255, 255, 0);
const QColor fileIconColour(0, 255, 255);
const QColor linkIconColour(255, 0, 255);
const QColor terminalIconColour(255, 0, 0);
const QColor terminalPaper(255, 0, 255);
const QColor otherPaper(0, 160, 255);

constexpr quint32 tabKeysym = 0xff09;
constexpr quint32 cKeysym = 0x63;
constexpr quint16 controlModifier = 0x4;
constexpr quint16 altModifier = 0x8; // Mod1
// The drawer's "Open Settings" button, the first of its quick actions at its foot, from its bottom left corner.
const QPoint openSettingsInDrawer(62, -34);

// A row that draws nothing shows at most a pill this wide where the pointer is.
constexpr int pillWidth = 16;
// Past a panel's rounded corners, short of its rows' symbols.
constexpr int cornerInset = 14;
// Inside a panel card's top and bottom edges, short of its first and last rows.
constexpr int edgeInset = 4;

int luma(QRgb pixel) {
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// The colour most of `area` is drawn in: a panel's material.
QRgb commonest(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) std::tie(best, most) = std::tuple(it.key(), it.value());
    return best;
}

// Text and symbols: pixels whose lightness stands well apart from the material's.
constexpr int inkContrast = 90;
bool isInk(QRgb pixel, QRgb material) {
    return std::abs(luma(pixel) - luma(material)) >= inkContrast;
}

// The horizontal bands of `area` that hold ink (lines of ink a few lines apart belong to one band), each with the
// horizontal extent of its ink.
struct InkBand {
    int top;
    int bottom;
    int left;
    int right;
};
QList<InkBand> inkBands(const QImage& image, const QRect& area) {
    const QRgb material = commonest(image, area);
    QList<InkBand> bands;
    int lastInked = -100;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int left = -1;
        int right = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y), material)) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) continue;
        if (y - lastInked > 3 || bands.isEmpty()) {
            bands << InkBand{y, y, left, right};
        } else {
            InkBand& band = bands.last();
            band.bottom = y;
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
        }
        lastInked = y;
    }
    return bands;
}

class ItemPanels : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        ASSERT_TRUE(m_scratch.isValid());
    }
    void TearDown() override {
        for (XvfbSession::StartedClient& client : m_clients)
            if (client.process) {
                client.process->kill();
                client.process->waitForFinished(5000);
            }
        if (m_quayline && m_quayline->state() != QProcess::NotRunning) {
            m_quayline->kill();
            m_quayline->waitForFinished(5000);
        }
    }

    QString configHome() const { return m_folder.fileLocations().roots().configHome; }
    QString iconFile(const QString& name, const QColor& colour) const {
        return solidIconFile(m_scratch.path(), name, colour);
    }
    bool pin(const QJsonArray& items, const QString& more = {}) const {
        return writeDefaultProfile(configHome(), items, more);
    }

    void startDock() {
        ASSERT_TRUE(writeFinishedOnboardingUnlessWritten(configHome()));
        m_quayline = std::make_unique<QProcess>();
        m_quayline->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_quayline->setStandardOutputFile(QProcess::nullDevice());
        m_quayline->start(quaylineExecutable, {});
        ASSERT_TRUE(m_quayline->waitForStarted(int(helperStartTimeout.count())))
            << m_quayline->errorString().toStdString();
        ASSERT_TRUE(waitUntil([&] { return (m_dock = dockWindow(session())).has_value(); }, helperStartTimeout))
            << "no dock window";
    }
    // A window of one colour over the whole screen, below the dock.
    void cover(const QColor& colour) {
        XvfbSession::StartedClient client = session().startClientWindow(
            QStringLiteral("xterm"), {QStringLiteral("-bg"), colour.name(), QStringLiteral("-fg"), colour.name(),
                                      QStringLiteral("-geometry"), QStringLiteral("210x52+0+0")});
        ASSERT_NE(client.window, 0u) << session().errorMessage().toStdString();
        m_clients << client;
    }

    std::optional<QPoint> iconOnDock(const QColor& colour) {
        return test::iconOnDock(session(), colour, m_dock, grabFramebuffer);
    }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    bool clickAt(QPoint point, int button) const { return test::clickAt(session(), point, button); }

    // The program's visible windows besides the dock: its panels and their backdrops.
    QList<WindowGeometry> panels() const {
        QList<WindowGeometry> shown;
        for (const quint32 window : windowsOfQuayline(session(), true)) {
            if (m_dock && window == m_dock->window) continue;
            if (const auto geometry = geometryOf(session(), window); geometry && geometry->frame.width() >= 40)
                shown << *geometry;
        }
        return shown;
    }
    // A panel the program shows above this tile of the dock (the dock's own window reaches higher than its tiles).
    std::optional<WindowGeometry> panelAbove(QPoint tile) const {
        std::optional<WindowGeometry> found;
        waitUntil(
            [&] {
                for (const WindowGeometry& panel : panels())
                    if (panel.frame.height() >= 40 && panel.frame.bottom() < tile.y()) found = panel;
                return found.has_value();
            },
            4s);
        return found;
    }

    // A pinned folder's panel, opened by a right click on its tile, over a maximized window of this colour if one is
    // given. (Some managers maximize a window over the whole screen, and the dock steps aside for it.)
    std::optional<WindowGeometry> openFolderPanel(const std::optional<QColor>& beneath = std::nullopt) {
        if (!m_home.isValid() ||
            !pin({QJsonObject{{"folder", QJsonObject{{"path", m_home.path()},
                                                     {"name", "Home"},
                                                     {"customIconPath", iconFile("folder", folderIconColour)}}}}}))
            return std::nullopt;
        if (beneath) {
            const XvfbSession::StartedClient client = session().startClientWindow(
                QStringLiteral("xterm"), {QStringLiteral("-bg"), beneath->name(), QStringLiteral("-fg"),
                                          beneath->name(), QStringLiteral("-maximized")});
            if (!client.window) return std::nullopt;
            m_clients << client;
        }
        startDock();
        if (::testing::Test::HasFatalFailure()) return std::nullopt;
        const std::optional<QPoint> at = iconOnDock(folderIconColour);
        if (!at) return std::nullopt;
        if (!clickAt(*at, 3)) return std::nullopt;
        return panelAbove(*at);
    }
    // A terminal of a class of its own pinned through its desktop entry, running with its window in
    // `terminalPaper`, and a second terminal beside it.
    void pinARunningTerminal(const QString& more) {
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/org.example.PanelTerm.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Term\nExec=xterm -class PanelTerm\n"
                                   "StartupWMClass=PanelTerm\nIcon=%1\n")
                        .arg(iconFile(QStringLiteral("term"), terminalIconColour))
                        .toUtf8());
        entry.close();
        ASSERT_TRUE(
            pin({QJsonObject{{"app", QJsonObject{{"bundleIdentifier", "org.example.PanelTerm"}, {"name", "Term"}}}}},
                more));
        for (const auto& [paper, geometry] :
             {std::pair(otherPaper, "40x12+700+60"), std::pair(terminalPaper, "40x12+20+60")}) {
            const XvfbSession::StartedClient client = session().startClientWindow(
                QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("PanelTerm"), QStringLiteral("-bg"),
                                          paper.name(), QStringLiteral("-geometry"), QLatin1String(geometry)});
            ASSERT_NE(client.window, 0u) << session().errorMessage().toStdString();
            m_clients << client;
        }
    }
    // The terminal's capture on the panel in its own colour (a backdrop painted over the panel veils it), and a
    // line of text above it: the app's header. Returns a description of what the screen shows when it fails.
    static std::optional<std::string> captureReadsUnderItsHeader(const QImage& screen, const QRect& panel) {
        const QRect capture = colourBounds(screen, panel, terminalPaper, 12);
        const int exact = colourCount(screen, panel, terminalPaper, 12);
        if (exact < 400) return std::to_string(exact) + " pixels of the terminal's colour";
        const QRect header(panel.left() + cornerInset, panel.top() + 4, panel.width() - 2 * cornerInset,
                           capture.top() - panel.top() - 4);
        if (header.height() < 8) return "no room above the capture for a header";
        const QList<InkBand> bands = inkBands(screen, header);
        for (const InkBand& band : bands)
            if (band.right - band.left >= 40) return std::nullopt;
        return "no line of text above the capture (" + std::to_string(bands.size()) + " marks)";
    }
    // Resting on the terminal's icon opens its preview panel.
    void thePreviewPanelReads() {
        ASSERT_NO_FATAL_FAILURE(
            pinARunningTerminal(QStringLiteral("'enableWindowPreviews': True, 'hoverToActivate': True")));
        ASSERT_NO_FATAL_FAILURE(startDock());
        const std::optional<QPoint> at = iconOnDock(terminalIconColour);
        ASSERT_TRUE(at) << "the terminal's icon is not on the dock";
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at->x()), QString::number(at->y())}));
        std::optional<WindowGeometry> panel;
        std::optional<std::string> fault = "no panel";
        // The panel comes after the pointer has rested and shows the capture once it is in.
        EXPECT_TRUE(waitUntil(
            [&] {
                panel = panelAbove(*at);
                if (panel) fault = captureReadsUnderItsHeader(grabFramebuffer(session()), panel->frame);
                return !fault;
            },
            helperStartTimeout))
            << *fault;
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("800"), QStringLiteral("300")}));
    }
    // The window switcher, opened with Ctrl held: kwin keeps Alt+Tab for itself, and mutter now and then does
    // under load.
    void theSwitcherReads() {
        ASSERT_NO_FATAL_FAILURE(pinARunningTerminal(
            QStringLiteral("'enableAltTabWindowSwitcher': True, 'keyboardInitializerModifier': 'control'")));
        ASSERT_NO_FATAL_FAILURE(startDock());
        ASSERT_TRUE(iconOnDock(terminalIconColour)) << "the terminal's icon is not on the dock";
        const auto switcher = [&]() -> std::optional<WindowGeometry> {
            for (const WindowGeometry& panel : panels())
                if (panel.frame.width() >= 200 && panel.frame.height() >= 100 &&
                    panel.frame.bottom() < m_dock->frame.top())
                    return panel;
            return std::nullopt;
        };
        const auto release = qScopeGuard([&] { xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")}); });
        // The chord is grabbed once the modifier is down: Tab is pressed once the grab is there.
        std::optional<WindowGeometry> panel;
        ASSERT_TRUE(holdModifierUntilGrabbed(session(), QStringLiteral("ctrl"), tabKeysym, controlModifier))
            << "the dock did not grab Ctrl+Tab";
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        ASSERT_TRUE(waitUntil([&] { return (panel = switcher()).has_value(); })) << "the switcher did not open";
        // Read again on each look: the switcher may grow or move as its captures arrive.
        std::optional<std::string> fault;
        EXPECT_TRUE(waitUntil(
            [&] {
                panel = switcher();
                fault = panel ? captureReadsUnderItsHeader(grabFramebuffer(session()), panel->frame)
                              : std::optional<std::string>("the switcher closed");
                return !fault;
            },
            helperStartTimeout))
            << *fault;
    }

    // No compositing manager: the panel's window is cut to its rounded card, so at its corners the window beneath
    // shows, not black.
    void roundedCornersShowTheWindowBeneath() {
        const QColor beneath(0x33, 0x66, 0xcc);
        const std::optional<WindowGeometry> panel = openFolderPanel(beneath);
        ASSERT_TRUE(panel) << "no panel above the dock";
        const std::optional<WindowGeometry> window = geometryOf(session(), m_clients.last().window);
        ASSERT_TRUE(window);
        const QRect frame = panel->frame;
        const QList<QPoint> corners = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()};
        for (const QPoint& corner : corners)
            ASSERT_TRUE(window->frame.contains(corner))
                << "the window beneath does not reach the panel's corners: " << frame.x() << "," << frame.y() << " "
                << frame.width() << "x" << frame.height();
        QImage screen;
        EXPECT_TRUE(waitUntil([&] {
            screen = grabFramebuffer(session());
            for (const QPoint& corner : corners)
                if (colourCount(screen, QRect(corner, QSize(1, 1)), beneath, 8) != 1) return false;
            // The card itself is drawn between them.
            return colourCount(screen, QRect(frame.center(), QSize(1, 1)), beneath, 8) == 0;
        })) << "corner pixels: "
            << screen.pixelColor(frame.topLeft()).name().toStdString() << " "
            << screen.pixelColor(frame.bottomRight()).name().toStdString();
    }

    // Its rows of label and symbol stand out from its card.
    void rowsReadOnTheFolderPanel() {
        const std::optional<WindowGeometry> panel = openFolderPanel();
        ASSERT_TRUE(panel) << "no panel above the dock";
        const QRect rows = panel->frame.adjusted(cornerInset, 0, -cornerInset, 0);
        QList<InkBand> bands;
        EXPECT_TRUE(waitUntil([&] {
            bands = inkBands(grabFramebuffer(session()), rows);
            return bands.size() >= 3;
        })) << bands.size()
            << " rows with a label or a symbol";
    }

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    QTemporaryDir m_scratch;
    QTemporaryDir m_home;
    QList<XvfbSession::StartedClient> m_clients;
    std::unique_ptr<QProcess> m_quayline;
    std::optional<WindowGeometry> m_dock;
};

enum class Tile { trash, folder, file, link };

struct TileCase {
    const char* name;
    Tile tile;
    int rows; // at least
};

class RightClickOnATile : public ItemPanels, public ::testing::WithParamInterface<TileCase> {};

TEST_P(RightClickOnATile, opens_its_panel_whose_every_row_shows_its_label_and_symbol) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile(home.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    QDir().mkpath(home.filePath(QStringLiteral("Papers")));
    ASSERT_TRUE(pin({QJsonObject{{"folder", QJsonObject{{"path", home.filePath(QStringLiteral("Papers"))},
                                                        {"name", "Papers"},
                                                        {"customIconPath", iconFile("folder", folderIconColour)}}}},
                     QJsonObject{{"file", QJsonObject{{"path", home.filePath(QStringLiteral("notes.txt"))},
                                                      {"name", "notes.txt"},
                                                      {"customIconPath", iconFile("file", fileIconColour)}}}},
                     QJsonObject{{"url", QJsonObject{{"urlString", "https://example.org"},
                                                     {"name", "Example"},
                                                     {"customIconPath", iconFile("link", linkIconColour)}}}}}));
    ASSERT_NO_FATAL_FAILURE(startDock());
    std::optional<QPoint> at;
    switch (GetParam().tile) {
    case Tile::trash: {
        // The Trash closes the dock, a tile's step after the last pinned item.
        const std::optional<QPoint> file = iconOnDock(fileIconColour);
        const std::optional<QPoint> link = iconOnDock(linkIconColour);
        ASSERT_TRUE(file && link);
        at = *link + (*link - *file);
        break;
    }
    case Tile::folder:
        at = iconOnDock(folderIconColour);
        break;
    case Tile::file:
        at = iconOnDock(fileIconColour);
        break;
    case Tile::link:
        at = iconOnDock(linkIconColour);
        break;
    }
    ASSERT_TRUE(at) << "the tile is not on the dock";
    ASSERT_TRUE(clickAt(*at, 3));
    const std::optional<WindowGeometry> panel = panelAbove(*at);
    ASSERT_TRUE(panel) << "no panel above the dock";
    // The panel's window is square, its card rounded: without a compositor the corners show what the server
    // leaves there, so the rows are read between the corners, and inside the card's edges, whose lines would pass
    // for rows of a panel that draws none.
    const QRect rows = panel->frame.adjusted(cornerInset, edgeInset, -cornerInset, -edgeInset);
    QList<InkBand> bands;
    // The window maps before its first paint, and a row's symbol may come a moment after its label: wait until
    // every row leads with its symbol, then check the look that stays.
    const auto leadsWithSymbol = [&](const InkBand& band) { return band.left - rows.left() < rows.width() / 4; };
    EXPECT_TRUE(waitUntil([&] {
        bands = inkBands(grabFramebuffer(session()), rows);
        return bands.size() >= GetParam().rows && std::all_of(bands.begin(), bands.end(), leadsWithSymbol);
    })) << bands.size()
        << " rows with a label or a symbol";
    for (const InkBand& band : bands) {
        SCOPED_TRACE(testing::Message() << "the row at y " << band.top << "-" << band.bottom);
        EXPECT_GT(band.right - band.left, 3 * pillWidth) << "drawn narrower than a label";
        // The symbol leads the row, at its start.
        EXPECT_TRUE(leadsWithSymbol(band)) << "starts " << band.left - rows.left() << " px in";
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, RightClickOnATile,
                         ::testing::Values(TileCase{"Trash", Tile::trash, 1}, TileCase{"Folder", Tile::folder, 5},
                                           TileCase{"File", Tile::file, 6}, TileCase{"Link", Tile::link, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name pill is drawn by the dock above its icon: a pointer that jumps onto an icon (a warp, no motion in between)
// gets it at once, and a jump on to the next icon leaves no old name behind. Icons stay unmagnified, so that only the
// pill changes what shows above them.
TEST_F(ItemPanels, a_pointer_that_jumps_onto_an_icon_gets_its_name_at_once_and_the_next_jump_leaves_no_old_name) {
    ASSERT_TRUE(pin({QJsonObject{{"url", QJsonObject{{"urlString", "https://example.org"},
                                                     {"name", "Ab"},
                                                     {"customIconPath", iconFile("link", linkIconColour)}}}},
                     QJsonObject{{"url", QJsonObject{{"urlString", "https://example.net"},
                                                     {"name", "Cd"},
                                                     {"customIconPath", iconFile("file", fileIconColour)}}}}},
                    QStringLiteral("'enableMagnification': False")));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("100")}));
    ASSERT_NO_FATAL_FAILURE(startDock());
    // The bar lays itself out again as its items come in, a few pixels taller and wider: the look at rest is the
    // settled one, or the bar's own edge would pass for a name that stays up.
    std::optional<QRect> bar;
    QImage settled;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), QString::number(m_dock->window), bar, settled))
        << "the dock did not settle";
    const std::optional<QPoint> first = iconOnDock(linkIconColour);
    const std::optional<QPoint> second = iconOnDock(fileIconColour);
    ASSERT_TRUE(first && second) << "the icons are not on the dock";
    // Where each icon's short name shows: a band above the icon, narrower than the icon's step along the dock.
    const auto nameArea = [&](QPoint icon) {
        const int step = std::abs(second->x() - first->x());
        return QRect(icon.x() - step / 4, icon.y() - 3 * step / 2, step / 2, step);
    };
    const QImage resting = grabFramebuffer(session());
    const auto changed = [&](const QImage& now, QPoint icon) {
        const QRect area = nameArea(icon).intersected(now.rect());
        return test::differingPixels(now.copy(area), resting.copy(area)) > area.width() / 2;
    };
    const auto jumpTo = [&](QPoint icon) {
        return xdotool({QStringLiteral("mousemove"), QString::number(icon.x()), QString::number(icon.y())});
    };

    QElapsedTimer timer;
    ASSERT_TRUE(jumpTo(*first));
    timer.start();
    EXPECT_TRUE(waitUntil([&] { return changed(grabFramebuffer(session()), *first); }, 3s))
        << "no name over the icon after one jump";
    EXPECT_LT(timer.elapsed(), 1500);

    ASSERT_TRUE(jumpTo(*second));
    QImage shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            shown = grabFramebuffer(session());
            return changed(shown, *second) && !changed(shown, *first);
        },
        3s))
        << "the old name stays up: " << changed(shown, *first) << ", the new one shows: " << changed(shown, *second);
}

TEST_F(ItemPanels, without_a_compositor_a_panels_rounded_corners_show_the_window_beneath) {
    roundedCornersShowTheWindowBeneath();
}

// icewm runs without a compositor of its own.
class ItemPanelsUnderIcewm : public ItemPanels {
public:
    static void SetUpTestSuite() { startSession({.manager = XvfbSession::Options::Manager::icewm}); }
};

TEST_F(ItemPanelsUnderIcewm, a_panels_rounded_corners_show_the_window_beneath) {
    roundedCornersShowTheWindowBeneath();
}

// Compositing managers that paint override-redirect windows in an order of their own: the panel's rows still read
// on its card, not under a veil of its backdrop.
class ItemPanelsUnderMutter : public ItemPanels {
public:
    static void SetUpTestSuite() { startSession({.manager = XvfbSession::Options::Manager::mutter}); }
};

TEST_F(ItemPanelsUnderMutter, a_folders_panel_shows_its_rows_over_its_backdrop) {
    rowsReadOnTheFolderPanel();
}

TEST_F(ItemPanelsUnderMutter, the_preview_panel_shows_the_capture_in_its_colours_under_its_header) {
    thePreviewPanelReads();
}

TEST_F(ItemPanelsUnderMutter, the_window_switcher_shows_the_capture_in_its_colours_under_its_header) {
    theSwitcherReads();
}

class ItemPanelsUnderKwin : public ItemPanels {
public:
    static void SetUpTestSuite() { startSession({.manager = XvfbSession::Options::Manager::kwin}); }
};

TEST_F(ItemPanelsUnderKwin, a_folders_panel_shows_its_rows_over_its_backdrop) {
    rowsReadOnTheFolderPanel();
}

TEST_F(ItemPanelsUnderKwin, the_preview_panel_shows_the_capture_in_its_colours_under_its_header) {
    thePreviewPanelReads();
}

TEST_F(ItemPanelsUnderKwin, the_window_switcher_shows_the_capture_in_its_colours_under_its_header) {
    theSwitcherReads();
}

// The Control Center drawer, opened with the Alt+C this user recorded (X11 gives the drawer no key of its own).
class ControlCenterRun : public ItemPanels {
protected:
    // The biggest of the program's windows besides the dock: the drawer or its backdrop, which share a frame.
    std::optional<WindowGeometry> drawer() const {
        std::optional<WindowGeometry> biggest;
        for (const WindowGeometry& panel : panels())
            if (panel.frame.width() >= 320 && (!biggest || panel.frame.width() * panel.frame.height() >
                                                               biggest->frame.width() * biggest->frame.height()))
                biggest = panel;
        return biggest;
    }
    // Starts the dock and opens the drawer: `shown` is its frame.
    void startAndOpenTheDrawer(std::optional<WindowGeometry>& shown) {
        ASSERT_TRUE(writePreferences(configHome(),
                                     QStringLiteral("{'hasCompletedOnboarding': True, 'shortcut.openControlPanelDrawer': "
                                                    "'{\"keyCode\": 8, \"modifiers\": 524288}'}")));
        ASSERT_NO_FATAL_FAILURE(startDock());
        ASSERT_NO_FATAL_FAILURE(openTheDrawer(shown));
    }
    void openTheDrawer(std::optional<WindowGeometry>& shown) {
        // The shortcut's chords are taken once Alt is held: C is pressed once the grab is there.
        const bool grabbed = holdModifierUntilGrabbed(session(), QStringLiteral("alt"), cKeysym, altModifier);
        const bool opened = grabbed && xdotool({QStringLiteral("key"), QStringLiteral("c")}) &&
                            waitUntil([&] { return (shown = drawer()).has_value(); });
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("alt")}));
        ASSERT_TRUE(grabbed) << "the dock did not grab Alt+C";
        ASSERT_TRUE(opened) << "the shortcut did not open the drawer";
    }
};

// Over a compositing manager the drawer's backdrop blends with the window beneath. Its tint is at least 88 % opaque
// and lets at most 12 % of that window through: the drawer over a white window and then over a black one differs by
// at most (1 - 0.88) x 255 in each channel, where the window itself goes from 255 to 0. Its text reads over both.
class ControlCenterOverWindows : public ControlCenterRun {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }

protected:
    struct Backdrop {
        QRgb material = 0;
        int own = 0;
        int ink = 0;
        int pixels = 0;
        bool covers() const { return own < pixels / 50 && ink >= 300; }
    };
    // The drawer's inside, past its rounded corners, over the window last mapped, as it shows once it has come to
    // rest standing on its backdrop (the drawer grows in, its backdrop follows its first frame, and the window
    // beneath maps before its first paint); as it last showed when it does not.
    Backdrop backdropAtRest(const WindowGeometry& shown, const QColor& beneath) {
        Backdrop seen;
        const std::optional<WindowGeometry> window = geometryOf(session(), m_clients.last().window);
        if (!window) return seen;
        const QRect inside = shown.frame.adjusted(24, 24, -24, -24) & window->frame;
        if (inside.height() < 100) return seen;
        QImage last;
        waitUntil([&] {
            const QImage now = grabFramebuffer(session()).copy(inside);
            const bool steady = now == last;
            last = now;
            seen = Backdrop{};
            seen.pixels = now.width() * now.height();
            seen.material = commonest(now, now.rect());
            seen.own = colourCount(now, now.rect(), beneath, 1);
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    seen.ink += isInk(now.pixel(x, y), seen.material);
            return steady && seen.covers();
        });
        return seen;
    }
};

TEST_F(ControlCenterOverWindows, its_backdrop_lets_at_most_twelve_percent_of_a_white_or_a_black_window_through) {
    ASSERT_NO_FATAL_FAILURE(cover(Qt::white));
    std::optional<WindowGeometry> shown;
    ASSERT_NO_FATAL_FAILURE(startAndOpenTheDrawer(shown));
    const Backdrop overWhite = backdropAtRest(*shown, Qt::white);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitUntil([&] { return !drawer().has_value(); })) << "Escape did not close the drawer";
    ASSERT_NO_FATAL_FAILURE(cover(Qt::black));
    ASSERT_NO_FATAL_FAILURE(openTheDrawer(shown));
    const Backdrop overBlack = backdropAtRest(*shown, Qt::black);

    for (const auto& [name, backdrop] : {std::pair("white", overWhite), std::pair("black", overBlack)})
        EXPECT_TRUE(backdrop.covers()) << "over the " << name << " window " << backdrop.own << " of "
                                       << backdrop.pixels << " pixels show it, " << backdrop.ink
                                       << " pixels of text stand out";
    constexpr double leastOpacity = 0.88;
    // One step of rounding in each blend.
    const int allowed = int((1 - leastOpacity) * 255) + 1;
    const auto apart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    EXPECT_LE(apart(overWhite.material, overBlack.material), allowed)
        << "the backdrop is " << QColor(overWhite.material).name().toStdString() << " over white and "
        << QColor(overBlack.material).name().toStdString() << " over black";
}

// The drawer's "Open Settings" button rested on; another window raised: the program raises its panels over it again,
// and no tooltip window of ours lies under them.
TEST_F(ControlCenterRun, the_drawer_is_raised_again_over_another_window_with_no_tooltip_of_ours_under_it) {
    ASSERT_NO_FATAL_FAILURE(cover(Qt::white));
    std::optional<WindowGeometry> shown;
    ASSERT_NO_FATAL_FAILURE(startAndOpenTheDrawer(shown));
    // Rested on once the drawer is drawn and holds still, as a user's pointer comes to it.
    QImage last;
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = grabFramebuffer(session()).copy(shown->frame);
        const bool steady = now == last && commonest(now, now.rect()) != qRgb(255, 255, 255);
        last = now;
        return steady;
    })) << "the drawer does not come to rest";
    // And holds the keyboard: taking it a moment after it shows, it gets the window activation, which ends Qt's
    // wait for a tooltip begun by a pointer that came before.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QByteArray> focus = session().run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        if (!focus) return false;
        const quint32 holder = QString::fromUtf8(*focus).trimmed().toUInt(nullptr, 0);
        const QList<WindowGeometry> ours = panels();
        return std::any_of(ours.begin(), ours.end(), [&](const WindowGeometry& panel) { return panel.window == holder; });
    })) << "the drawer does not take the keyboard";
    const QPoint button = shown->frame.bottomLeft() + openSettingsInDrawer;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y())}));
    const auto isToolTip = [&](quint32 window) {
        const auto type = session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                                  QStringLiteral("_NET_WM_WINDOW_TYPE")});
        return type && type->contains("_NET_WM_WINDOW_TYPE_TOOLTIP");
    };
    // The button's name is the dock's pill, drawn inside the drawer's column: no window of its own that a raise
    // could bury. Any tooltip window of ours still stands over the drawer and its backdrop.
    const X11ServerProbe probe(session().display());
    const auto place = [&](quint32 window) { return probe.stackingOrder().indexOf(probe.topLevelOf(window)); };
    const auto tipsOverDrawer = [&] {
        qsizetype highest = -1;
        QList<quint32> tips;
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (isToolTip(window)) tips << window;
        for (const WindowGeometry& panel : panels())
            if (!tips.contains(panel.window)) highest = std::max(highest, place(panel.window));
        return highest >= 0 && std::all_of(tips.begin(), tips.end(), [&](quint32 tip) { return place(tip) > highest; });
    };
    EXPECT_TRUE(waitUntil(tipsOverDrawer)) << "a tooltip lies under the drawer";
    // Another window raised: the program raises its panels over it again, and nothing of ours lies under them.
    const quint32 other = m_clients.last().window;
    ASSERT_TRUE(xdotool({QStringLiteral("windowraise"), QString::number(other)}));
    EXPECT_TRUE(waitUntil([&] { return place(shown->window) > place(other) && tipsOverDrawer(); }))
        << "the drawer at " << place(shown->window) << ", the raised window at " << place(other);
}

} // namespace
} // namespace quayline::test
