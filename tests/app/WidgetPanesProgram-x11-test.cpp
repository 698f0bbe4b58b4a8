// The stack editor's widget panes in the built `quayline` program: a stack's pane found on the Stacks page through the
// search, its controls used where a user sees them, and the dock's tile checked from outside to follow.

#include "SettingsWindowRun.h"
#include "support/MprisTestPlayer.h"
#include "support/ProgramDock.h"

#include <QDBusConnection>
#include <QDBusObjectPath>

#include <memory>

namespace quayline::test {
namespace {

// The dock's first stack, "default-now-playing", holding one widget of `typeId`; no profile tile before it.
QString oneWidgetStack(const char* typeId) {
    return QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, 'widgetStackLibrary': "
                          "['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                          "[{\"id\": \"w1\", \"typeId\": \"%1\", \"contentScale\": 1.0}]}']}")
        .arg(QLatin1String(typeId));
}

class WidgetPanesRun : public SettingsWindowRun {
protected:
    // The centre of the bar's first tile, a square at its leading end, on the screen; none before the dock rests.
    std::optional<QPoint> firstTile() const {
        const QImage atRest = dockAtRest();
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (atRest.isNull() || !dock) return std::nullopt;
        const QRect pill = pillOf(atRest);
        return dock->frame.topLeft() + QPoint(pill.left() + pill.height() / 2, pill.center().y());
    }
    // Opens the window from the tray and lights the Stacks page's head: `inside` is the window's inside, `row` the
    // column of the stack's editor, under the lit band, once the light has gone.
    void lightTheStack(QRect& inside, QRect& row, quint32& settingsWindow) {
        ASSERT_NO_FATAL_FAILURE(
            openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
        const QRect shown = inside;
        ASSERT_TRUE(
            waitUntil([&] { return litBand(grabFramebuffer(session()).copy(shown)).isEmpty(); }, helperStartTimeout));
        // "Show Widgets" heads the page; the chosen stack's editor stands beside the list under it: from here on `row`
        // is that column above the widget's pane, whose cards end 4 points inside the lit band.
        ASSERT_NO_FATAL_FAILURE(pageDownToTheWidgetPane(inside, row));
        row.setRight(row.right() - 4);
    }
    void closeTheWindow(quint32 settingsWindow) {
        ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
        ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    }
    // The desktop's show-desktop mode, as the window manager announces it.
    bool showingDesktop() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SHOWING_DESKTOP")});
        return out && out->trimmed().endsWith("= 1");
    }
    // Whether the dock's bar shows on the screen: its window mapped and its drawn part (the window's shape, which
    // the bar's slide moves) on the screen. The pointer, drawn into the screen, may rest where the bar stood.
    bool dockShows() const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        const std::optional<QRect> bar = dock ? drawnPart(session(), QString::number(dock->window)) : std::nullopt;
        return bar && bar->width() > 0 && bar->height() > 0 && bar->intersects(grabRootWindow(session()).rect());
    }
};

// The show-desktop pane offers no switch to hide the dock: the window manager announces the shown desktop, and the
// dock steps aside for it all the same when the tile shows the desktop.
TEST_F(WidgetPanesRun, the_dock_goes_when_the_tile_shows_the_desktop) {
    ASSERT_TRUE(writePreferences(configHome(), oneWidgetStack("showDesktop")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::optional<QPoint> tile = firstTile();
    ASSERT_TRUE(tile.has_value()) << "the dock did not come to rest";
    ASSERT_TRUE(clickAt(session(), *tile));
    ASSERT_TRUE(waitUntil([&] { return showingDesktop(); }, helperStartTimeout)) << "the tile did not show the desktop";
    EXPECT_TRUE(waitUntil([&] { return !dockShows(); }, helperStartTimeout))
        << "the dock stayed while the desktop showed";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("super+d")}));
    ASSERT_TRUE(waitUntil([&] { return !showingDesktop(); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return dockShows(); }, helperStartTimeout))
        << "the dock did not come back with the windows";
}

class NowPlayingPaneRun : public WidgetPanesRun {
protected:
    void SetUp() override {
        WidgetPanesRun::SetUp();
        if (HasFatalFailure()) return;
        m_player = std::make_unique<MprisTestPlayer>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("pane-test-player")),
            QStringLiteral("panetest"), QVariantMap{{QStringLiteral("Identity"), QStringLiteral("Test Player")}},
            QVariantMap{{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                        {QStringLiteral("Rate"), 1.0},
                        {QStringLiteral("Position"), qlonglong(12'000'000)},
                        {QStringLiteral("Metadata"),
                         QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Song")},
                                     {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Ann")}},
                                     {QStringLiteral("mpris:length"), qlonglong(300'000'000)},
                                     {QStringLiteral("mpris:trackid"),
                                      QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/example/track/1")))}}}});
        ASSERT_TRUE(m_player->isRegistered());
    }
    void TearDown() override {
        WidgetPanesRun::TearDown();
        m_player.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("pane-test-player"));
    }

    // The panel the tile opens: a window of ours other than the dock, the status item and the settings window
    // (which is wider); its height.
    std::optional<int> panelHeight() const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (!dock) return std::nullopt;
        for (const quint32 shown : windowsOfQuayline(session(), true)) {
            if (shown == dock->window) continue;
            const auto geometry = geometryOf(session(), shown);
            if (geometry && geometry->frame.height() >= 60 && geometry->frame.width() < 760)
                return geometry->frame.height();
        }
        return std::nullopt;
    }
    // The panel the tile's right click opens (a plain click plays or pauses while media plays), its height once it
    // has stayed the same for two looks, and the panel closed again by a second right click.
    int openedPanelHeight(QPoint tile) {
        std::optional<int> height, last;
        const auto steadyHeight = [&] {
            height = panelHeight();
            const bool steady = height && height == last;
            last = height;
            return steady;
        };
        const bool opened = clickAt(session(), tile, 3) && waitUntil(steadyHeight, helperStartTimeout);
        EXPECT_TRUE(opened) << "the tile opened no panel";
        if (opened)
            EXPECT_TRUE(clickAt(session(), tile, 3) && waitUntil([&] { return !panelHeight(); }, helperStartTimeout))
                << "the panel stayed";
        return height.value_or(0);
    }

    std::unique_ptr<MprisTestPlayer> m_player;
};

// The pop-up faces of the kit's pickers in `shot` below `row`, above the line `above`: faces lighter than the card
// (white fading to light grey) at its trailing end, told by the narrow strip between their arrow and their right
// border; their centres, top to bottom.
QList<QPoint> popUpsBelow(const QImage& shot, const QRect& row, int above) {
    const int left = row.right() - 16, right = row.right() - 12;
    QList<QPoint> found;
    int runStart = -1;
    for (int y = row.bottom() + 1; y < std::min(above, shot.height()); ++y) {
        int white = 0;
        for (int x = left; x <= right; ++x)
            white += qGray(shot.pixel(x, y)) >= 230;
        const bool faceRow = white == right - left + 1;
        if (faceRow && runStart < 0) runStart = y;
        if (!faceRow && runStart >= 0) {
            if (y - runStart >= 12) found << QPoint(row.right() - 40, (runStart + y) / 2);
            runStart = -1;
        }
    }
    return found;
}

// The now-playing pane's Panel Mode set to Full: the panel the tile opens while a player plays takes the full
// layout, with its large artwork, where it opened compact before.
TEST_F(NowPlayingPaneRun, panel_mode_full_gives_the_tiles_panel_its_full_layout) {
    ASSERT_TRUE(writePreferences(configHome(), oneWidgetStack("nowPlaying")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::optional<QPoint> tile = firstTile();
    ASSERT_TRUE(tile.has_value()) << "the dock did not come to rest";
    const int compact = openedPanelHeight(*tile);
    ASSERT_GT(compact, 0);

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(lightTheStack(inside, row, settingsWindow));
    // Panel Mode heads the pane, the last pop-up above its first switch ("Show Volume When Idle"): found afresh for
    // each click, as the pane may still be opening and the page moving under it.
    const auto panelMode = [&]() -> std::optional<QPoint> {
        const QImage shot = grabFramebuffer(session()).copy(inside);
        const QList<QPoint> switches = switchesBelow(shot, row);
        if (switches.isEmpty()) return std::nullopt;
        const QList<QPoint> popUps = popUpsBelow(shot, row, switches.front().y());
        if (popUps.isEmpty()) return std::nullopt;
        return inside.topLeft() + popUps.back();
    };
    // Clicked once it holds its place: the page may still scroll the pane into view.
    std::optional<QPoint> picker, last;
    ASSERT_TRUE(waitUntil(
        [&] {
            picker = panelMode();
            const bool steady = picker && picker == last;
            last = picker;
            return steady;
        },
        helperStartTimeout))
        << "the pane's Panel Mode does not show";
    const auto popupOpen = [&] {
        for (const quint32 shown : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), shown);
                geometry && geometry->frame.height() >= 40 && isPopupMenu(session(), shown))
                return true;
        return false;
    };
    ASSERT_TRUE(clickAt(session(), *picker));
    ASSERT_TRUE(waitUntil(popupOpen, helperStartTimeout)) << "the modes did not pop up";
    // It opens on Compact; Full is next.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    static const QRegularExpression full(QStringLiteral(R"re("panelMode"\s*:\s*"full")re"));
    ASSERT_TRUE(
        waitUntil([&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).contains(full); },
                  helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).toStdString();
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));

    // The full layout's artwork is 200 points high, the compact one's 56.
    const int fullHeight = openedPanelHeight(*tile);
    EXPECT_GE(fullHeight, compact + 100) << "the panel is " << fullHeight << " high, " << compact << " compact";
}

} // namespace
} // namespace quayline::test
