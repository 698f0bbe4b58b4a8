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

// The window switcher's Pinned Apps of the running program, the switcher's own Alt+Tab free of the window manager's:
// two terminals of two apps, each drawn in a colour of its own.
class SwitcherPinnedAppsRun : public SettingsWindowRun {
public:
    static void SetUpTestSuite() {
        XvfbSession::Options options;
        options.tray = true;
        options.managerAltTab = false;
        startSession(options);
    }

protected:
    void TearDown() override {
        xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
        SettingsWindowRun::TearDown();
        for (XvfbSession::StartedClient& term : m_terms)
            if (term.process) {
                term.process->kill();
                term.process->waitForFinished(5000);
            }
    }
    quint32 startTerm(const QString& windowClass, const QColor& background, const QString& geometry) {
        m_terms.push_back(session().startClientWindow(QStringLiteral("xterm"),
                                                      {QStringLiteral("-class"), windowClass, QStringLiteral("-bg"),
                                                       background.name(), QStringLiteral("-geometry"), geometry}));
        return m_terms.back().window;
    }
    QByteArray debugLog() const { return m_folder.debugLog(); }
    // The switcher's panel: a window of ours of a panel's size other than the dock and the settings window.
    std::optional<QRect> switcherPanel() const {
        for (const quint32 window : windowsOfQuayline(session(), true)) {
            const auto geometry = geometryOf(session(), window);
            if (!geometry || (m_dock && window == m_dock->window) || geometry->frame.width() >= 760) continue;
            if (geometry->frame.width() >= 200 && geometry->frame.height() >= 100) return geometry->frame;
        }
        return std::nullopt;
    }
    // The horizontal centre of `colour`'s pixels in the panel, -1 while it shows none.
    static int centreOf(const QImage& screen, const QRect& panel, const QColor& colour) {
        const QRect found = colourBounds(screen, panel, colour, 40);
        return found.width() >= 10 ? found.center().x() : -1;
    }
    // The ink bands of `shot` from `from` down in columns `left` to `right`, each at least 3 rows apart.
    static QList<QRect> inkBandsBelow(const QImage& shot, int from, int left, int right) {
        QList<QRect> bands;
        int blank = 0;
        for (int y = from; y < shot.height(); ++y) {
            int ink = 0;
            for (int x = left; x <= right; ++x)
                ink += qGray(shot.pixel(x, y)) < 140;
            if (ink < 2) {
                ++blank;
                continue;
            }
            if (bands.isEmpty() || blank >= 3) bands << QRect(left, y, right - left + 1, 1);
            bands.back().setBottom(y);
            blank = 0;
        }
        return bands;
    }

    const QColor oneIcon{255, 0, 0};
    const QColor twoIcon{0, 160, 0};
    const QColor oneBackground{255, 0, 255};
    const QColor twoBackground{0, 255, 255};
    std::vector<XvfbSession::StartedClient> m_terms;
};

// The terminal in the back pinned through Pin App and the picker: the switcher's first card is then its window, where
// the front one led before.
TEST_F(SwitcherPinnedAppsRun, an_app_pinned_in_pinned_apps_leads_the_real_switcher) {
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.PinOne"), QStringLiteral("Zorro Term"),
                                       QStringLiteral("PinOne"), oneIcon));
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.PinTwo"), QStringLiteral("Aardvark Term"),
                                       QStringLiteral("PinTwo"), twoIcon));
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                              "'enableAltTabWindowSwitcher': True, "
                                                              "'debugModeEnabled': True}")));
    const quint32 one = startTerm(QStringLiteral("PinOne"), oneBackground, QStringLiteral("40x10+10+60"));
    const quint32 two = startTerm(QStringLiteral("PinTwo"), twoBackground, QStringLiteral("40x10+500+60"));
    ASSERT_TRUE(one && two) << session().errorMessage().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(two)}));
    ASSERT_NO_FATAL_FAILURE(launch());

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("always first"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    // Under the row, the empty list: its pin, its "No pinned apps", then "Pin App".
    const QImage page = grabFramebuffer(session()).copy(inside);
    const QList<QRect> bands = inkBandsBelow(page, row.bottom() + 6, row.left() + 24, row.right() - 24);
    ASSERT_GE(bands.size(), 3) << "the empty list is not under the row";
    const QString title = QStringLiteral("Pin Apps to the Front of the Switcher");
    std::optional<quint32> picker;
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + bands[2].center()));
    ASSERT_TRUE(waitUntil([&] { return (picker = windowTitled(title)).has_value(); }, helperStartTimeout))
        << "no picker opened";
    ASSERT_NO_FATAL_FAILURE(tickAndAddInPicker(*picker, QStringLiteral("zorro"), oneIcon, twoIcon));
    ASSERT_TRUE(waitUntil([&] { return stored("windowSwitcherPinnedBundleIds", "['org.example.PinOne']"); },
                          helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("windowSwitcherPinnedBundleIds")).toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));

    // Alt held down and Tab once: the panel's cards, side by side; the pinned app's window leads.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(two)}));
    ASSERT_TRUE(waitUntil([&] { return debugLog().contains("[Switcher] watching the keyboard"); }, helperStartTimeout));
    // Alt goes down once the program has said its key-down tap is on, which grabs Alt+Tab; then one Tab.
    const auto tapStates = [&] {
        QList<bool> states;
        for (const QByteArray& line : debugLog().split('\n'))
            if (line.contains("[KeyboardInputRouter] key-down tap - ")) states.append(line.endsWith(" - on"));
        return states;
    };
    const QList<bool> before = tapStates();
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("alt")}));
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<bool> states = tapStates();
            return ((!before.isEmpty() && before.back()) || states.size() > before.size()) && !states.isEmpty() &&
                   states.back();
        },
        helperStartTimeout))
        << "the program did not see Alt go down";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    std::optional<QRect> panel;
    int oneAt = -1, twoAt = -1;
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!(panel = switcherPanel())) return false;
            const QImage screen = grabFramebuffer(session());
            oneAt = centreOf(screen, *panel, oneBackground);
            twoAt = centreOf(screen, *panel, twoBackground);
            return oneAt >= 0 && twoAt >= 0;
        },
        helperStartTimeout))
        << "no panel with both windows";
    EXPECT_LT(oneAt, twoAt) << "the pinned terminal's card is not first";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
}

} // namespace
} // namespace quayline::test
