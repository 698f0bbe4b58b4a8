// The Trash page and the File Tray page's shelf sections of the built `quayline` program on a private X display: a
// control found by search and changed as a user does, then its effect on the running dock.

#include "SettingsWindowRun.h"

namespace quayline::test {
namespace {

class TrashPageRun : public SettingsWindowRun {
protected:
    // The centre of the Trash, the bar's last tile (a square at the pill's trailing end), on the screen.
    std::optional<QPoint> trashOnScreen() const {
        const QImage atRest = dockAtRest();
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (atRest.isNull() || !dock) return std::nullopt;
        const QRect pill = pillOf(atRest);
        return dock->frame.topLeft() + QPoint(pill.right() - pill.height() / 2, pill.center().y());
    }
    // A popup menu window of ours above the dock (the Trash's actions menu).
    bool menuAboveTheDock() const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        for (const quint32 window : windowsOfQuayline(session(), true)) {
            const auto geometry = geometryOf(session(), window);
            if (dock && window != dock->window && geometry && isPopupMenu(session(), window) &&
                geometry->frame.bottom() <= dock->frame.bottom() && geometry->frame.height() >= 40)
                return true;
        }
        return false;
    }
};

// "Click Opens Trash Menu" switched on from the Trash page: a plain click on the dock's Trash then opens its actions
// menu (with it off, a click opens the Trash folder in the file manager, which this session has none of).
TEST_F(TrashPageRun, click_opens_trash_menu_switched_on_makes_a_click_on_the_trash_open_its_menu) {
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'enableMagnification': False}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("click opens trash menu"), inside, row, &settingsWindow));
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 26, row.center().y())));
    ASSERT_TRUE(waitUntil([&] { return stored("trashClickShowsMenu", "True"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("trashClickShowsMenu")).toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));

    const std::optional<QPoint> trash = trashOnScreen();
    ASSERT_TRUE(trash) << "the dock did not come to rest";
    ASSERT_FALSE(menuAboveTheDock());
    ASSERT_TRUE(clickAt(session(), *trash));
    EXPECT_TRUE(waitUntil([&] { return menuAboveTheDock(); }, helperStartTimeout)) << "no menu over the Trash";
}

// The File Tray page's shelf sections with a terminal running: the shelf's Open Apps page shows its icon.
class ShelfPagesRun : public SettingsWindowRun {
protected:
    void startWithARunningTerminal() {
        ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.ShelfTerm"), QStringLiteral("Term"),
                                           QStringLiteral("ShelfTerm"), termIcon));
        ASSERT_TRUE(writePreferences(configHome(),
                                     QStringLiteral("{'hasCompletedOnboarding': True, 'enableMagnification': False}")));
        m_term = session().startClientWindow(QStringLiteral("xterm"),
                                             {QStringLiteral("-class"), QStringLiteral("ShelfTerm"),
                                              QStringLiteral("-geometry"), QStringLiteral("30x8+10+40")});
        ASSERT_NE(m_term.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(iconOnDock(session(), termIcon, m_dock)) << "the terminal is not on the dock";
    }
    void TearDown() override {
        SettingsWindowRun::TearDown();
        if (!m_term.process) return;
        m_term.process->kill();
        m_term.process->waitForFinished(5000);
    }
    // The terminal's icon pixels on the dock's window, the shelf included, once the dock and its pages hold still
    // (a page's icons fade in after the shelf has opened): the same count for two looks in a row.
    int termPixels() const {
        int last = -1, now = -1;
        const bool steady = waitUntil(
            [&] {
                const QImage atRest = dockAtRest();
                now = atRest.isNull() ? -1 : colourCount(atRest, atRest.rect(), termIcon, 40);
                const bool same = now >= 0 && now == last;
                last = now;
                return same;
            },
            helperStartTimeout);
        return steady ? now : -1;
    }
    // One turn of the wheel over the dock's middle opens the shelf; the count once it has stopped growing.
    int termPixelsWithTheShelfOpen() {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (!dock) return -1;
        const int closed = pillOf(dockPixels()).height();
        const QPoint centre = dock->frame.topLeft() + pillOf(dockPixels()).center();
        if (!xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())}) ||
            !xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                      QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("4")}))
            return -1;
        if (!waitUntil([&] { return pillOf(dockPixels()).height() >= closed + 48; }, helperStartTimeout)) return -1;
        return termPixels();
    }
    // The pointer off the dock and the wheel turned back close the shelf.
    void closeTheShelf() {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        ASSERT_TRUE(dock);
        const QRect open = pillOf(dockPixels()).translated(dock->frame.topLeft());
        ASSERT_TRUE(xdotool(
            {QStringLiteral("mousemove"), QString::number(open.center().x()), QString::number(open.bottom() - 10)}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                             QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("5")}));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")}));
    }

    const QColor termIcon{255, 0, 0};
    XvfbSession::StartedClient m_term;
};

// The File Tray page switched off in Shelf Pages: the shelf no longer opens on the file tray but on Open Apps, its
// one page left, which shows the running terminal beside the dock's own icon of it.
TEST_F(ShelfPagesRun, the_file_tray_page_switched_off_leaves_the_shelf_on_open_apps) {
    ASSERT_NO_FATAL_FAILURE(startWithARunningTerminal());
    const int closed = termPixels();
    ASSERT_GT(closed, 50) << "no terminal icon on the dock";
    const int onTheTray = termPixelsWithTheShelfOpen();
    ASSERT_GE(onTheTray, 0) << "the shelf did not open";
    EXPECT_LT(onTheTray, closed + closed / 2) << "the shelf opened on Open Apps already";
    ASSERT_NO_FATAL_FAILURE(closeTheShelf());

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("file tray page"), inside, row, &settingsWindow));
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 26, row.center().y())));
    ASSERT_TRUE(waitUntil(
        [&] {
            return storedPreference(configHome(), QStringLiteral("shelfPageList")).contains(QLatin1String("false"));
        },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("shelfPageList")).toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));

    int onOpenApps = termPixelsWithTheShelfOpen();
    // The page's icons may still come in.
    EXPECT_TRUE(waitUntil(
        [&] {
            if (onOpenApps >= closed + closed / 2) return true;
            onOpenApps = termPixels();
            return false;
        },
        helperStartTimeout))
        << "terminal pixels: " << closed << " on the dock, " << onTheTray << " over the file tray, " << onOpenApps
        << " with the file tray page off";
}

} // namespace
} // namespace quayline::test
