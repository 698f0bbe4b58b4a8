// The Apps & Profiles page of the built `quayline` program, driven as a user does: a row found through the search,
// its "Add Apps..." picker searched and ticked, and the running dock checked from outside (its pixels on the screen).

#include "SettingsWindowRun.h"
#include "support/ProgramDock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace quayline::test {
namespace {

class AppsProfilesRun : public SettingsWindowRun {
protected:
    // An xterm window of that class and title, ended with the test.
    void startWindow(const QString& windowClass, const QString& title) {
        XvfbSession::StartedClient client = session().startClientWindow(
            QStringLiteral("xterm"),
            {QStringLiteral("-class"), windowClass, QStringLiteral("-T"), title, QStringLiteral("-geometry"),
             QStringLiteral("30x6+%1+40").arg(10 + 260 * int(m_clients.size()))});
        ASSERT_NE(client.window, 0u) << session().errorMessage().toStdString();
        m_clients.push_back(client.process);
    }
    void TearDown() override {
        SettingsWindowRun::TearDown();
        for (QProcess* client : m_clients) {
            if (!client) continue;
            client->kill();
            client->waitForFinished(5000);
        }
    }

    // Opens the window from the tray on Apps & Profiles and lights the row of the search's one hit; `inside` is the
    // window's whole inside (a row near the page's end comes to rest at its foot, above the dock's shaped bar),
    // `row` the lit band in it, looked at once its light has gone.
    void lightRowOnThisPage(const QString& query, QRect& inside, QRect& row, quint32* settingsWindow = nullptr) {
        ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, settingsWindow));
        const QRect shown = inside;
        const auto shot = [this, shown] { return grabFramebuffer(session()).copy(shown); };
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
            inside, query, [&] { return litBand(shot()).height() >= 30; }, row));
        ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout)) << "the row stayed lit";
    }
    // "Add Apps..." at the trailing end of an app list's row opens the picker titled `title`.
    void openAddApps(const QRect& inside, const QRect& row, const QString& title, quint32& sheet) {
        std::optional<quint32> found;
        ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 64, row.center().y())));
        ASSERT_TRUE(waitUntil([&] { return (found = windowTitled(title)).has_value(); }, helperStartTimeout))
            << "no picker titled " << title.toStdString();
        sheet = *found;
    }

    // The separate places on the dock's bar where `colour` shows: its pixels' columns grouped into runs, each run's
    // bounding box (icons stand at least a few pixels apart). Only the bar's drawn part counts: around it the
    // settings window shows through the dock's window.
    QList<QRect> placesOnDock(const QColor& colour) const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        const std::optional<QRect> bar = dock ? drawnPart(session(), QString::number(dock->window)) : std::nullopt;
        if (!bar) return {};
        const QImage screen = grabRootWindow(session());
        QList<QRect> places;
        for (int x = bar->left(); x <= bar->right(); ++x) {
            const QRect column = colourBounds(screen, QRect(x, bar->top(), 1, bar->height()), colour, 30);
            if (column.isEmpty()) continue;
            if (!places.isEmpty() && places.back().right() >= x - 3)
                places.back() |= column;
            else
                places << column;
        }
        // A run a few pixels wide is an edge of something else, not an icon.
        places.removeIf([](const QRect& place) { return place.width() < 8 || place.height() < 8; });
        return places;
    }
    // The places once two looks in a row agree (the bar lays itself out again as apps come and go).
    QList<QRect> settledPlacesOnDock(const QColor& colour,
                                     const std::function<bool(const QList<QRect>&)>& wanted) const {
        QList<QRect> last, now;
        waitUntil(
            [&] {
                now = placesOnDock(colour);
                const bool steady = now == last && wanted(now);
                last = now;
                return steady;
            },
            helperStartTimeout);
        return now;
    }

    // The buttons drawn in a line under `row` (the lit Pinned Items row): runs of their fill and text, apart by the
    // page's plain background, from the trailing end leftwards; on the screen.
    QList<QRect> buttonsUnder(const QRect& inside, const QRect& row) const {
        const QImage shot = grabFramebuffer(session()).copy(inside);
        const auto runsAt = [&](int y) {
            // The line's leading end is plain page: the buttons stand at its trailing end.
            const int page = qGray(shot.pixel(row.left() + 2, y));
            QList<QRect> found;
            int right = -1, plain = 0;
            for (int x = row.right() - 4; x >= row.left(); --x) {
                const bool other = std::abs(qGray(shot.pixel(x, y)) - page) >= 4;
                if (other) {
                    if (right < 0) right = x;
                    plain = 0;
                } else if (right >= 0 && ++plain >= 5) {
                    const int left = x + plain;
                    if (right - left >= 60)
                        found << QRect(inside.left() + left, inside.top() + y, right - left + 1, 12);
                    right = -1;
                }
            }
            return found;
        };
        // A button's fill holds over a dozen lines, a line of text's ink does not: the instruction above the
        // buttons is passed over. They are measured a few lines under their rounded top edge.
        const auto sameRuns = [](const QList<QRect>& a, const QList<QRect>& b) {
            if (a.size() != b.size()) return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (std::abs(a[i].left() - b[i].left()) > 2 || std::abs(a[i].right() - b[i].right()) > 2) return false;
            return true;
        };
        for (int y = row.bottom() + 6; y < std::min(shot.height() - 20, row.bottom() + 140); ++y) {
            const QList<QRect> runs = runsAt(y + 6);
            if (runs.size() >= 2 && sameRuns(runs, runsAt(y + 12)) && sameRuns(runs, runsAt(y + 2))) return runs;
        }
        return {};
    }
    // The button that stands in `area` (on the screen) lowest down: the widest run of a fill apart from the line's
    // leading end that holds, left and right ends alike, over a dozen lines (text is shorter); its centre.
    std::optional<QPoint> buttonIn(const QRect& area) const {
        const QImage screen = grabFramebuffer(session());
        const auto widestRunAt = [&](int y) {
            const int plainGrey = qGray(screen.pixel(area.left(), y));
            QRect best, run;
            int plain = 0;
            for (int x = area.left(); x <= area.right() + 5; ++x) {
                const bool other = x <= area.right() && std::abs(qGray(screen.pixel(x, y)) - plainGrey) >= 4;
                if (other) {
                    run = run.isNull() ? QRect(x, y, 1, 1) : run.united(QRect(x, y, 1, 1));
                    plain = 0;
                } else if (!run.isNull() && ++plain >= 5) {
                    if (run.width() > best.width()) best = run;
                    run = QRect();
                }
            }
            return best;
        };
        for (int y = area.bottom() - 12; y >= area.top(); --y) {
            const QRect top = widestRunAt(y), bottom = widestRunAt(y + 12);
            if (top.width() >= 50 && std::abs(top.left() - bottom.left()) <= 2 &&
                std::abs(top.right() - bottom.right()) <= 2)
                return QPoint(top.center().x(), y + 6);
        }
        return std::nullopt;
    }
    // Where a group member's row shows its icon in `area`: the lines on which `colour` spans at least 12 pixels, as
    // the 22-point icon of a row does (the members drawn small in the group's own thumbnail span fewer), the tallest
    // block of them, as tall as a row's icon (the inspector's larger thumbnail draws its members 16 pixels high).
    // Empty while no such row shows.
    QRect memberIconIn(const QImage& screen, const QRect& area, const QColor& colour) const {
        QRect best, block;
        for (int y = area.top(); y <= area.bottom() + 1; ++y) {
            const QRect line =
                y <= area.bottom() ? colourBounds(screen, QRect(area.left(), y, area.width(), 1), colour, 30) : QRect();
            if (line.width() >= 12 && line.width() <= 40) {
                block |= line;
                continue;
            }
            if (block.height() > best.height()) best = block;
            block = QRect();
        }
        return best.height() >= 19 ? best : QRect();
    }
    // The member rows' icons of the three colours once two looks agree; empty when one of them does not show.
    QList<QRect> settledMemberIcons(const QRect& area, const QList<QColor>& colours) const {
        return settledLook([&] { return memberIcons(grabFramebuffer(session()), area, colours); });
    }
    // The same once the page holds still, whether they show or not: a page that shows them moved out of `area` is
    // told at once, not after a wait for rows that never come.
    QList<QRect> memberIconsAtRest(const QRect& area, const QList<QColor>& colours) const {
        QImage screen, last;
        waitUntil(
            [&] {
                screen = grabFramebuffer(session());
                const QImage now = screen.copy(area);
                const bool still = atRest(now, last);
                last = now;
                return still;
            },
            helperStartTimeout);
        return memberIcons(screen, area, colours);
    }
    QList<QRect> memberIcons(const QImage& screen, const QRect& area, const QList<QColor>& colours) const {
        QList<QRect> icons;
        for (const QColor& colour : colours) {
            const QRect icon = memberIconIn(screen, area, colour);
            if (icon.isEmpty()) return {};
            icons << icon;
        }
        return icons;
    }
    // The settings window's inside down to the dock's bar: the dock's window reaches over the settings window's foot,
    // but only its drawn bar hides what lies under it.
    std::optional<QRect> insideAboveTheBar(quint32 window) const {
        std::optional<QRect> inside;
        waitUntil(
            [&] {
                const std::optional<QRect> area = clientAreaOf(session(), window);
                const std::optional<WindowGeometry> dock = dockWindow(session());
                const std::optional<QRect> bar =
                    dock ? drawnPart(session(), QString::number(dock->window)) : std::nullopt;
                if (area && bar) inside = area->intersected(QRect(0, 0, area->right() + 1, bar->top()));
                return inside.has_value();
            },
            helperStartTimeout);
        return inside;
    }
    // The order of the apps in the stored group, by where their ids stand in the stored profiles.
    QStringList storedGroupOrder(const QStringList& ids) const {
        const QString profiles = storedPreference(configHome(), QStringLiteral("dockProfiles"));
        QStringList present;
        for (const QString& id : ids)
            if (profiles.contains(id)) present << id;
        std::sort(present.begin(), present.end(),
                  [&](const QString& a, const QString& b) { return profiles.indexOf(a) < profiles.indexOf(b); });
        return present;
    }

    std::vector<QProcess*> m_clients; // the session owns them
};

// An app added to Excluded Running Apps through its picker leaves the running apps of the dock: its running tile
// goes while its window stays open.
TEST_F(AppsProfilesRun, an_app_excluded_through_the_picker_leaves_the_running_apps_on_the_dock) {
    const QColor icon(230, 30, 30), other(30, 60, 230);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.QuokkaTerm"), QStringLiteral("Quokka Term"),
                                       QStringLiteral("QuokkaTerm"), icon));
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Aardvark"), QStringLiteral("Aardvark Notes"),
                                       QStringLiteral("AardvarkNotes"), other));
    ASSERT_NO_FATAL_FAILURE(startWindow(QStringLiteral("QuokkaTerm"), QStringLiteral("quokka")));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(settledPlacesOnDock(icon, [](const QList<QRect>& places) { return places.size() == 1; }).size(), 1)
        << "the running app has no tile on the dock";

    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(lightRowOnThisPage(QStringLiteral("excluded running apps"), inside, row));
    quint32 sheet = 0;
    ASSERT_NO_FATAL_FAILURE(openAddApps(inside, row, QStringLiteral("Exclude Running Apps"), sheet));
    ASSERT_NO_FATAL_FAILURE(tickAndAddInPicker(sheet, QStringLiteral("Quokka"), icon, other));
    EXPECT_TRUE(
        waitUntil([&] { return stored("hiddenRunningApps", "['org.example.QuokkaTerm']"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("hiddenRunningApps")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return placesOnDock(icon).isEmpty(); }, helperStartTimeout))
        << "the running tile stayed";
    EXPECT_EQ(m_clients.front()->state(), QProcess::Running) << "the app itself was ended";
}

// Ungrouped Windows: an app added through its picker shows each of its two windows as an icon of its own, and
// each carries its window's title (Show Window Titles is on for a new user); the switch turned off takes the titles
// away.
TEST_F(AppsProfilesRun, two_windows_of_an_ungrouped_app_get_two_icons_with_their_titles_on_them) {
    const QColor icon(30, 200, 60), other(30, 60, 230);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.TwinTerm"), QStringLiteral("Twin Term"),
                                       QStringLiteral("TwinTerm"), icon));
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Aardvark"), QStringLiteral("Aardvark Notes"),
                                       QStringLiteral("AardvarkNotes"), other));
    ASSERT_NO_FATAL_FAILURE(startWindow(QStringLiteral("TwinTerm"), QStringLiteral("first twin")));
    ASSERT_NO_FATAL_FAILURE(startWindow(QStringLiteral("TwinTerm"), QStringLiteral("second twin")));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(settledPlacesOnDock(icon, [](const QList<QRect>& places) { return places.size() == 1; }).size(), 1)
        << "two windows of one app make one tile before the app is ungrouped";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(lightRowOnThisPage(QStringLiteral("ungrouped windows"), inside, row, &settingsWindow));
    quint32 sheet = 0;
    ASSERT_NO_FATAL_FAILURE(openAddApps(inside, row, QStringLiteral("Ungroup Windows of Apps"), sheet));
    ASSERT_NO_FATAL_FAILURE(tickAndAddInPicker(sheet, QStringLiteral("Twin"), icon, other));
    EXPECT_TRUE(
        waitUntil([&] { return stored("ungroupedWindowApps", "['org.example.TwinTerm']"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("ungroupedWindowApps")).toStdString();

    // How high each icon's colour stands for its width: a title chip across the square icon's foot cuts it short.
    const auto standing = [](const QRect& place) { return double(place.height()) / double(place.width()); };
    const auto twoIcons = [](const QList<QRect>& places) { return places.size() == 2; };
    const QList<QRect> titled = settledPlacesOnDock(icon, twoIcons);
    ASSERT_EQ(titled.size(), 2) << "the two windows do not show as two icons";
    QList<double> withTitles;
    for (const QRect& place : titled) {
        withTitles << standing(place);
        EXPECT_LT(withTitles.back(), 0.85) << "no title chip on the icon at " << place.x();
    }

    // Show Window Titles, the section's next row, turned off: the icons show whole.
    QRect titlesRow;
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
        inside, QStringLiteral("show window titles"),
        [&] { return litBand(grabFramebuffer(session()).copy(inside)).height() >= 30; }, titlesRow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(titlesRow.right() - 26, titlesRow.center().y())));
    ASSERT_TRUE(waitUntil([&] { return stored("ungroupedWindowTitleLabels", "False"); }, helperStartTimeout));
    const auto chipsGone = [&](const QList<QRect>& places) {
        if (!twoIcons(places)) return false;
        for (int i = 0; i < 2; ++i)
            if (standing(places[i]) < withTitles[i] + 0.08) return false;
        return true;
    };
    const QList<QRect> plain = settledPlacesOnDock(icon, chipsGone);
    EXPECT_TRUE(chipsGone(plain)) << "the icons still carry their chips";
}

// New App Group on the pinned items: the group made of a ticked app shows on the dock; "Move here" in the group's
// own picker then takes an app pinned at the top level into the group, and its tile leaves the top level.
TEST_F(AppsProfilesRun, a_new_app_group_shows_on_the_dock_and_move_here_takes_a_pinned_app_into_it) {
    const QColor alpha(230, 30, 30), bravo(30, 60, 230);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Alpha"), QStringLiteral("Alpha Notes"),
                                       QStringLiteral("AlphaNotes"), alpha));
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Bravo"), QStringLiteral("Bravo Draw"),
                                       QStringLiteral("BravoDraw"), bravo));
    ASSERT_TRUE(writeDefaultProfile(
        configHome(),
        {QJsonObject{{"app", QJsonObject{{"bundleIdentifier", "org.example.Alpha"}, {"name", "Alpha"}}}}}));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QList<QRect> pinned =
        settledPlacesOnDock(alpha, [](const QList<QRect>& places) { return places.size() == 1; });
    ASSERT_EQ(pinned.size(), 1) << "the pinned app has no tile";
    const int tileHeight = pinned.front().height();

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(lightRowOnThisPage(QStringLiteral("pinned items"), inside, row, &settingsWindow));
    ASSERT_NO_FATAL_FAILURE(openPinnedItems(inside, row));
    // "New App Group…" and "Add Applications…", right-aligned under the instruction; clicked once they hold their
    // place, as the editor may still be opening and the page moving under it.
    const QList<QRect> buttons = settledLook([&] {
        const QList<QRect> found = buttonsUnder(inside, row);
        return found.size() >= 2 ? found : QList<QRect>();
    });
    // Kept for a look when they are not found.
    const QString kept = QDir::temp().filePath(QStringLiteral("quayline-pinned-items-without-buttons.png"));
    if (buttons.size() < 2) grabFramebuffer(session()).copy(inside).save(kept);
    ASSERT_GE(buttons.size(), 2) << "no buttons under the pinned items row at " << row.x() << "," << row.y() << " "
                                 << row.width() << "x" << row.height() << "; the page is kept in "
                                 << kept.toStdString();
    const QRect newGroup = buttons[1];
    std::optional<quint32> sheet;
    ASSERT_TRUE(clickAt(session(), newGroup.center()));
    ASSERT_TRUE(waitUntil([&] { return (sheet = windowTitled(QStringLiteral("New App Group"))).has_value(); },
                          helperStartTimeout))
        << "no New App Group picker";
    ASSERT_NO_FATAL_FAILURE(tickAndAddInPicker(*sheet, QStringLiteral("Bravo"), bravo, alpha));
    static const QRegularExpression group(QStringLiteral(R"re("appGroup".*org\.example\.Bravo)re"));
    ASSERT_TRUE(
        waitUntil([&] { return storedPreference(configHome(), QStringLiteral("dockProfiles")).contains(group); },
                  helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockProfiles")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return !placesOnDock(bravo).isEmpty(); }, helperStartTimeout))
        << "the group's icon does not show its app";

    // The new group is the selected item: its member's row shows in the inspector beside the list (the page wheeled
    // down until it shows above the bar), under "Group Contents" with "Add Apps..." at its trailing end.
    const std::optional<QRect> visible = insideAboveTheBar(settingsWindow);
    ASSERT_TRUE(visible);
    QList<QRect> member;
    for (int notch = 0; notch < 8; ++notch) {
        member = memberIconsAtRest(*visible, {bravo});
        if (member.size() == 1) break;
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(visible->right() - 12),
                             QString::number(visible->center().y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    }
    ASSERT_EQ(member.size(), 1) << "the new group is not selected";
    const QRect contentsRow(member[0].right() + 8, std::max(visible->top(), member[0].top() - 70),
                            visible->right() - member[0].right() - 20,
                            member[0].top() - 4 - std::max(visible->top(), member[0].top() - 70));
    const std::optional<QPoint> addApps = settledLook([&] { return buttonIn(contentsRow); });
    const QString keptGroup = QDir::temp().filePath(QStringLiteral("quayline-group-without-add-apps.png"));
    if (!addApps) grabFramebuffer(session()).save(keptGroup);
    ASSERT_TRUE(addApps.has_value()) << "no Add Apps button above the member's row; the screen is kept in "
                                     << keptGroup.toStdString();
    ASSERT_TRUE(clickAt(session(), *addApps));
    ASSERT_TRUE(waitUntil([&] { return (sheet = windowTitled(QStringLiteral("Add Apps to Group"))).has_value(); },
                          helperStartTimeout))
        << "no picker for the group";

    // The pinned app's row offers "Move here" at its trailing end, where other rows have their tick.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*sheet)}));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Alpha")}));
    static const QRegularExpression moved(QStringLiteral(R"re("appGroup".*org\.example\.Alpha)re"));
    const auto movedIn = [&] {
        const QString profiles = storedPreference(configHome(), QStringLiteral("dockProfiles"));
        return profiles.contains(moved) && profiles.count(QStringLiteral("org.example.Alpha")) == 1;
    };
    // Clicked once the search's list holds still.
    const QRect sheetArea = clientAreaOf(session(), *sheet).value_or(QRect());
    const QRect icon = settledLook([&] {
        const QRect found = colourBounds(grabFramebuffer(session()), sheetArea, alpha, 30);
        return found.width() >= 10 ? found : QRect();
    });
    ASSERT_FALSE(icon.isEmpty()) << "the pinned app is not listed";
    ASSERT_TRUE(clickAt(session(), QPoint(sheetArea.right() - 45, icon.center().y())));
    ASSERT_TRUE(waitUntil(movedIn, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockProfiles")).toStdString();

    // The sheet closed, the app's own tile is gone: it shows only small, inside the group's icon.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QList<QRect> places = placesOnDock(alpha);
            return std::all_of(places.begin(), places.end(),
                               [&](const QRect& place) { return place.height() < tileHeight * 3 / 4; });
        },
        helperStartTimeout))
        << "the app still has its own tile on the dock";
}

// A group's members listed in its inspector once the group is chosen: one dragged below another changes the
// stored order, and one removed through its row's "Remove" leaves the group, the others staying in it.
TEST_F(AppsProfilesRun, a_group_member_dragged_in_the_page_reorders_the_group_and_one_removed_leaves_it) {
    const QColor alpha(230, 30, 30), bravo(30, 60, 230), charlie(30, 170, 60);
    const QStringList ids{QStringLiteral("org.example.Alpha"), QStringLiteral("org.example.Bravo"),
                          QStringLiteral("org.example.Charlie")};
    ASSERT_NO_FATAL_FAILURE(installApp(ids[0], QStringLiteral("Alpha Notes"), QStringLiteral("AlphaNotes"), alpha));
    ASSERT_NO_FATAL_FAILURE(installApp(ids[1], QStringLiteral("Bravo Draw"), QStringLiteral("BravoDraw"), bravo));
    ASSERT_NO_FATAL_FAILURE(installApp(ids[2], QStringLiteral("Charlie Mail"), QStringLiteral("CharlieMail"), charlie));
    QJsonArray members;
    for (const QString& id : ids)
        members.append(QJsonObject{{"app", QJsonObject{{"bundleIdentifier", id}, {"name", id.section(u'.', 2)}}}});
    ASSERT_TRUE(writeDefaultProfile(
        configHome(), {QJsonObject{{"appGroup", QJsonObject{{"id", "G1"}, {"name", "Tools"}, {"items", members}}}}}));
    ASSERT_NO_FATAL_FAILURE(launch());

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(lightRowOnThisPage(QStringLiteral("pinned items"), inside, row, &settingsWindow));
    ASSERT_NO_FATAL_FAILURE(openPinnedItems(inside, row));
    const std::optional<QRect> visible = insideAboveTheBar(settingsWindow);
    ASSERT_TRUE(visible);
    // The group's row, the list's only one, told by its thumbnail's small red member; a click chooses it.
    const QRect below(visible->left(), inside.top() + row.bottom(), visible->width(),
                      visible->bottom() - inside.top() - row.bottom());
    const QRect thumbnail = settledLook([&] { return colourBounds(grabFramebuffer(session()), below, alpha, 30); });
    ASSERT_FALSE(thumbnail.isEmpty()) << "the group's row does not show";
    ASSERT_TRUE(clickAt(session(), thumbnail.center()));

    // The members' rows come in beside the list, in its inspector; the page is wheeled down until all three show
    // above the bar.
    QList<QRect> icons;
    for (int notch = 0; notch < 8 && icons.size() < 3; ++notch) {
        icons = memberIconsAtRest(*visible, {alpha, bravo, charlie});
        if (icons.size() == 3) break;
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(visible->right() - 12),
                             QString::number(visible->center().y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    }
    ASSERT_EQ(icons.size(), 3) << "the group's members are not listed";
    ASSERT_LT(icons[0].top(), icons[1].top());
    ASSERT_LT(icons[1].top(), icons[2].top());

    // Alpha pressed, dragged below the middle of Charlie's row and let go there: it goes last.
    const QPoint from = icons[0].center(), to = icons[2].center() + QPoint(0, icons[2].height() / 2 + 2);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    }
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    const QStringList reordered{ids[1], ids[2], ids[0]};
    ASSERT_TRUE(waitUntil([&] { return storedGroupOrder(ids) == reordered; }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockProfiles")).toStdString();
    icons = settledMemberIcons(*visible, {alpha, bravo, charlie});
    ASSERT_EQ(icons.size(), 3);
    EXPECT_GT(icons[0].top(), icons[2].top()) << "the rows do not show the new order";

    // Bravo's row: "Remove" from its menu takes it out of the group and off the dock.
    ASSERT_TRUE(xdotool(
        {QStringLiteral("mousemove"), QString::number(icons[1].center().x()), QString::number(icons[1].center().y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    const auto menuOpen = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (isPopupMenu(session(), window)) return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(menuOpen, helperStartTimeout)) << "no menu on the member's row";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    const QStringList left{ids[2], ids[0]};
    ASSERT_TRUE(waitUntil([&] { return storedGroupOrder(ids) == left; }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockProfiles")).toStdString();
    EXPECT_TRUE(storedPreference(configHome(), QStringLiteral("dockProfiles")).contains(QStringLiteral("appGroup")))
        << "the group went with the member";
    EXPECT_TRUE(waitUntil([&] { return memberIconIn(grabFramebuffer(session()), *visible, bravo).isEmpty(); },
                          helperStartTimeout))
        << "the removed member's row stayed";
}

// Two monitors side by side, each with a dock of its own.
class AppsProfilesOnTwoMonitorsRun : public AppsProfilesRun {
public:
    static void SetUpTestSuite() {
        startSession(
            {.width = 2560, .height = 800, .tray = true, .monitors = {{0, 0, 1280, 800}, {1280, 0, 1280, 800}}});
    }

protected:
    static constexpr QRect firstMonitor{0, 0, 1280, 800};
    static constexpr QRect secondMonitor{1280, 0, 1280, 800};

    // The drawn bar of the program's visible dock window inside `monitor` (xwininfo); none while no dock shows there.
    std::optional<QRect> barOn(const QRect& monitor) const {
        for (const quint32 window : windowsOfQuayline(session(), true)) {
            const auto type = session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                                      QStringLiteral("_NET_WM_WINDOW_TYPE")});
            if (!type || !type->contains("_NET_WM_WINDOW_TYPE_DOCK")) continue;
            const std::optional<WindowGeometry> geometry = geometryOf(session(), window);
            if (!geometry || !monitor.contains(geometry->frame)) continue;
            if (const auto bar = drawnPart(session(), QString::number(window))) return bar;
        }
        return std::nullopt;
    }
    std::optional<QRect> settledBarOn(const QRect& monitor) const {
        return settledLook([&] { return barOn(monitor); });
    }
    // Where `colour` shows on the bar of the dock inside `monitor`, in a root grab; empty while it does not.
    QRect onBarOf(const QRect& monitor, const QColor& colour) const {
        const std::optional<QRect> bar = barOn(monitor);
        return bar ? colourBounds(grabRootWindow(session()), *bar, colour, 30) : QRect();
    }
    static bool showsAnIcon(const QRect& place) { return place.width() >= 16 && place.height() >= 16; }

    // The lines of `area` in `screen` on which at least `least` pixels have `colour` (within 3 in each channel): the
    // bounding box of those lines' pixels of that colour; empty when none.
    static QRect bandOf(const QImage& screen, const QRect& area, const QColor& colour, int least) {
        QRect band;
        const QRect within = area & screen.rect();
        for (int y = within.top(); y <= within.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            int count = 0, left = within.right() + 1, right = -1;
            for (int x = within.left(); x <= within.right(); ++x)
                if (std::abs(qRed(line[x]) - colour.red()) <= 3 && std::abs(qGreen(line[x]) - colour.green()) <= 3 &&
                    std::abs(qBlue(line[x]) - colour.blue()) <= 3) {
                    ++count;
                    left = std::min(left, x);
                    right = x;
                }
            if (count >= least) band |= QRect(left, y, right - left + 1, 1);
        }
        return band;
    }
    // The plates of `colour` across `area` in `screen`, top to bottom: runs of lines on which at least `least` pixels
    // have it (within 3 in each channel).
    static QList<QRect> platesIn(const QImage& screen, const QRect& area, const QColor& colour, int least) {
        QList<QRect> plates;
        QRect run;
        for (int y = area.top(); y <= area.bottom() + 1; ++y) {
            const QRect line =
                y <= area.bottom() ? bandOf(screen, QRect(area.left(), y, area.width(), 1), colour, least) : QRect();
            if (!line.isEmpty()) {
                run |= line;
                continue;
            }
            if (!run.isEmpty()) plates << run;
            run = QRect();
        }
        return plates;
    }
    // The first entry of the menu that a click on the add control opens, clicked: the menu, taller than a tooltip,
    // opens under the pointer, its first entry a line high at its top.
    void chooseTheFirstEntryOfTheMenuOf(const QPoint& control) {
        std::optional<QRect> menu;
        const auto openMenu = [&] {
            menu.reset();
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window);
                    geometry && geometry->frame.height() >= 40 && isPopupMenu(session(), window))
                    menu = geometry->frame;
            return menu.has_value();
        };
        ASSERT_TRUE(clickAt(session(), control));
        ASSERT_TRUE(waitUntil(openMenu, helperStartTimeout)) << "no menu opened";
        ASSERT_TRUE(clickAt(session(), QPoint(menu->left() + menu->width() / 3, menu->top() + 10)));
        ASSERT_TRUE(waitUntil([&] { return !openMenu(); }, helperStartTimeout)) << "the menu stayed";
    }
    // The add tile of an empty stack's editor in `shot` (the window's inside), whose `column` is the editor's: its
    // Widgets card is the first plate of the cards' grey there as tall as a row of tiles, the tile's "+" the second
    // run of lines of dark ink in it, under the card's title.
    static QRect addTileIn(const QImage& shot, const QRect& column) {
        for (const QRect& card : platesIn(shot, column, QColor(219, 219, 219), 300)) {
            if (card.height() < 100) continue;
            QList<QRect> runs;
            for (int y = card.top(); y <= card.bottom(); ++y) {
                QRect ink;
                for (int x = card.left(); x <= card.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 100) ink |= QRect(x, y, 1, 1);
                if (ink.isEmpty()) continue;
                if (!runs.isEmpty() && runs.back().bottom() == y - 1)
                    runs.back() |= ink;
                else
                    runs << ink;
            }
            return runs.size() >= 2 && runs[1].height() >= 6 ? runs[1] : QRect();
        }
        return {};
    }
    // The stack library as the program last stored it.
    QString storedStacks() const { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")); }
    // "New Profile", the first entry of Add Profile under the page's profile list (the white box at the page's
    // leading half), given the second monitor in that dock's drawer; `id` is the new profile's. The window shows the
    // Apps & Profiles page (`inside` its whole inside) on the first monitor.
    void giveTheSecondMonitorANewProfile(const QRect& inside, QString& id) {
        const QRect profileList = settledLook([&] {
            const QRect leading(inside.left() + 220, inside.top() + 40, inside.width() / 2 - 220, inside.height() - 40);
            const QRect box = bandOf(grabFramebuffer(session()), leading, QColor(255, 255, 255), 150);
            return box.height() >= 100 ? box : QRect();
        });
        ASSERT_FALSE(profileList.isEmpty()) << "no profile list";
        ASSERT_NO_FATAL_FAILURE(
            chooseTheFirstEntryOfTheMenuOf(QPoint(profileList.center().x(), profileList.bottom() + 26)));
        static const QRegularExpression newProfile(
            QStringLiteral(R"re("id":\s*"([^"]+)",[^{}]*"name":\s*"New Profile")re"));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto found = newProfile.match(storedProfiles());
                if (found.hasMatch()) id = found.captured(1);
                return found.hasMatch();
            },
            helperStartTimeout))
            << storedProfiles().toStdString();

        // The second dock's profile tile: the first run of columns of its pale plate from the bar's leading end (a
        // weather tile further on has pixels of it too).
        const std::optional<QRect> bar = settledBarOn(secondMonitor);
        ASSERT_TRUE(bar);
        const QImage screen = grabRootWindow(session());
        QRect tile;
        for (int x = bar->left(); x <= bar->right(); ++x) {
            const QRect column = colourBounds(screen, QRect(x, bar->top(), 1, bar->height()), QColor(209, 215, 220), 6);
            if (column.height() >= 8)
                tile |= column;
            else if (!tile.isEmpty())
                break;
        }
        ASSERT_FALSE(tile.isEmpty()) << "no profile tile on the second dock";
        // A click on it opens that display's drawer, whose Dock Profiles card, the first plate of the cards' grey
        // taller than the search field above it, lists the other profiles once clicked; a click on one gives it the
        // display.
        const QList<quint32> before = windowsOfQuayline(session(), true);
        ASSERT_TRUE(clickAt(session(), tile.center()));
        std::optional<QRect> drawer;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const quint32 window : windowsOfQuayline(session(), true))
                    if (const auto geometry = geometryOf(session(), window);
                        !before.contains(window) && geometry && geometry->frame.height() >= 300)
                        drawer = geometry->frame;
                return drawer.has_value();
            },
            helperStartTimeout))
            << "no drawer opened";
        ASSERT_TRUE(secondMonitor.contains(*drawer)) << "the drawer is not on the second monitor";
        const QRect profilesCard = settledLook([&] {
            for (const QRect& card : platesIn(grabFramebuffer(session()), *drawer, QColor(201, 201, 201), 250))
                if (card.height() >= 44) return card;
            return QRect();
        });
        ASSERT_FALSE(profilesCard.isEmpty()) << "no Dock Profiles card";
        ASSERT_TRUE(clickAt(session(), profilesCard.center()));
        // The drawer grows upwards from the dock by the listed row, which takes the card's foot.
        const std::optional<QRect> grown = settledLook([&]() -> std::optional<QRect> {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window);
                    !before.contains(window) && geometry && geometry->frame.height() > drawer->height())
                    return geometry->frame;
            return std::nullopt;
        });
        ASSERT_TRUE(grown) << "the card did not list the other profile";
        ASSERT_EQ(grown->bottom(), drawer->bottom());
        ASSERT_TRUE(clickAt(session(), QPoint(profilesCard.center().x(), profilesCard.bottom() - 26)));
        ASSERT_TRUE(waitUntil(
            [&] { return storedPreference(configHome(), QStringLiteral("displayProfileMapping")).contains(id); },
            helperStartTimeout))
            << storedPreference(configHome(), QStringLiteral("displayProfileMapping")).toStdString();
    }
};

// A New Profile given the second monitor in that dock's drawer: Add Item ▸ Application... with xterm, through the app
// picker, puts its icon on that monitor's bar alone, and Delete in the pinned items list takes it off again.
TEST_F(AppsProfilesOnTwoMonitorsRun,
       a_new_profile_on_the_second_monitor_gets_xterm_from_the_picker_and_loses_it_to_delete) {
    const QColor xterm(230, 140, 20), other(30, 60, 230);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.XTerm"), QStringLiteral("XTerm Session"),
                                       QStringLiteral("XTermPinned"), xterm));
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Aardvark"), QStringLiteral("Aardvark Notes"),
                                       QStringLiteral("AardvarkNotes"), other));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(settledBarOn(firstMonitor) && settledBarOn(secondMonitor)) << "no dock on each monitor";

    QRect inside;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, &settingsWindow));
    ASSERT_TRUE(firstMonitor.contains(inside)) << "the settings window is not on the first monitor";

    QString newProfileId;
    ASSERT_NO_FATAL_FAILURE(giveTheSecondMonitorANewProfile(inside, newProfileId));

    // Pinned Items ▸ Edit of the new profile, still the one shown. The list's white-grey card stands at the detail
    // pane's leading side, the item's column beside it; Add Item at the list's foot, the first band of its grey
    // across the list's column, opens the menu whose first entry, "Application...", opens the app picker.
    QRect row;
    ASSERT_NO_FATAL_FAILURE(lightAndOpenPinnedItems(inside, row));
    const QRect editor(inside.left() + row.left(), inside.top() + row.bottom() + 1, row.width(),
                       inside.height() - row.bottom() - 1);
    const QRect addItem = settledLook([&] {
        const QImage screen = grabFramebuffer(session());
        // The tallest plate of the card's colour: the dock lower down draws a lighter grey near it.
        QRect card;
        for (const QRect& plate : platesIn(screen, editor, QColor(239, 239, 239), 150))
            if (plate.height() > card.height()) card = plate;
        if (card.height() < 100) return QRect();
        const QRect column(card.left(), editor.top(), card.width(), editor.height());
        for (const QRect& band : platesIn(screen, column, QColor(217, 217, 217), card.width() * 2 / 3))
            if (band.height() >= 20) return band;
        return QRect();
    });
    ASSERT_FALSE(addItem.isEmpty()) << "no Add Item under the pinned items";
    ASSERT_NO_FATAL_FAILURE(chooseTheFirstEntryOfTheMenuOf(addItem.center()));
    std::optional<quint32> sheet;
    ASSERT_TRUE(waitUntil([&] { return (sheet = windowTitled(QStringLiteral("Add Applications"))).has_value(); },
                          helperStartTimeout))
        << "no Add Applications picker";
    // The machine's own xterm entries are listed too: the search names ours alone.
    ASSERT_NO_FATAL_FAILURE(tickAndAddInPicker(*sheet, QStringLiteral("Session"), xterm, other));
    const QRegularExpression pinnedInNew(
        QStringLiteral(R"re(org\.example\.XTerm[^']*"id":\s*"%1")re").arg(newProfileId));
    const auto pinnedThere = [&] { return storedProfiles().contains(pinnedInNew); };
    ASSERT_TRUE(waitUntil(pinnedThere, helperStartTimeout)) << storedProfiles().toStdString();

    // Its icon shows on the second monitor's bar alone.
    EXPECT_TRUE(waitUntil([&] { return showsAnIcon(onBarOf(secondMonitor, xterm)); }, helperStartTimeout))
        << "xterm's icon does not show on the second monitor's bar";
    EXPECT_FALSE(showsAnIcon(onBarOf(firstMonitor, xterm))) << "xterm's icon shows on the first monitor's bar";

    // Its row, last in the list above Add Item, chosen with a click; Delete takes it off the profile and the bar.
    // The list is as wide as its Add Item band: an inspector beside it may show the app's larger icon.
    const QRect list(addItem.left(), editor.top(), addItem.width(), addItem.top() - editor.top());
    const QRect rowIcon = settledLook([&] {
        const QRect icon = colourBounds(grabFramebuffer(session()), list, xterm, 30);
        return icon.height() >= 10 ? icon : QRect();
    });
    ASSERT_FALSE(rowIcon.isEmpty()) << "xterm has no row in the pinned items";
    ASSERT_TRUE(clickAt(session(), rowIcon.center()));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Delete")}));
    EXPECT_TRUE(
        waitUntil([&] { return !storedProfiles().contains(QStringLiteral("org.example.XTerm")); }, helperStartTimeout))
        << storedProfiles().toStdString();
    EXPECT_TRUE(waitUntil([&] { return onBarOf(secondMonitor, xterm).isEmpty(); }, helperStartTimeout))
        << "xterm's icon stayed on the second monitor's bar";
}

// The profiles' Export... and Import... of the Add Profile menu, through the file panels: the export, read by python's
// json, holds the profiles; a profile deleted in the window comes back with the import.
TEST_F(AppsProfilesOnTwoMonitorsRun, exported_profiles_read_as_json_and_a_deleted_one_comes_back_with_the_import) {
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside));
    const QRect profileList = settledLook([&] {
        const QRect leading(inside.left() + 220, inside.top() + 40, inside.width() / 2 - 220, inside.height() - 40);
        const QRect box = bandOf(grabFramebuffer(session()), leading, QColor(255, 255, 255), 150);
        return box.height() >= 100 ? box : QRect();
    });
    ASSERT_FALSE(profileList.isEmpty()) << "no profile list";
    const QPoint addProfile(profileList.center().x(), profileList.bottom() + 26);
    ASSERT_NO_FATAL_FAILURE(chooseTheFirstEntryOfTheMenuOf(addProfile));
    ASSERT_TRUE(waitUntil([&] { return storedProfiles().contains(QStringLiteral("New Profile")); }, helperStartTimeout))
        << storedProfiles().toStdString();

    // The menu's entries by the keyboard: New Profile, (a separator,) Export..., Import....
    const auto chooseFromAddProfile = [&](int downs) {
        const auto menuOpen = [&] {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window);
                    geometry && geometry->frame.height() >= 40 && isPopupMenu(session(), window))
                    return true;
            return false;
        };
        ASSERT_TRUE(clickAt(session(), addProfile));
        ASSERT_TRUE(waitUntil(menuOpen, helperStartTimeout)) << "no menu opened";
        for (int down = 0; down < downs; ++down)
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return !menuOpen(); }, helperStartTimeout)) << "the menu stayed";
    };
    // The alert titled `title`, once it shows, answered with Return.
    const auto answerAlert = [&](const QString& title) {
        std::optional<quint32> window;
        ASSERT_TRUE(waitUntil([&] { return (window = windowTitled(title)).has_value(); }, helperStartTimeout))
            << "no window \"" << title.toStdString() << "\"";
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*window)}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return !windowTitled(title).has_value(); }, helperStartTimeout))
            << "\"" << title.toStdString() << "\" stayed";
    };

    const QString exported = m_folder.fileLocations().roots().dataHome + QStringLiteral("/Profiles.json");
    ASSERT_NO_FATAL_FAILURE(chooseFromAddProfile(2));
    ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(QStringLiteral("Export Dock Profiles"), exported));
    ASSERT_NO_FATAL_FAILURE(answerAlert(QStringLiteral("Export Successful")));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\nprint(sorted(p['name'] for p in json.load(open(sys.argv[1]))"
                                 "['profiles']))"),
                  exported});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("['Default', 'New Profile']"))
        << python.readAllStandardError().toStdString();

    // The new profile, selected, is the band of the selection's colour across the list: clicked, then Delete.
    const QRect selected = settledLook([&] {
        const QImage shot = grabFramebuffer(session());
        QRect band;
        for (int y = profileList.top() + 2; y < profileList.bottom() - 2; ++y) {
            int marked = 0;
            for (int x = profileList.left() + 4; x < profileList.right() - 4; ++x)
                marked += qGray(shot.pixel(x, y)) < 235 ? 1 : 0;
            if (marked >= (profileList.width() - 8) * 6 / 10)
                band |= QRect(profileList.left(), y, profileList.width(), 1);
        }
        return band.height() >= 8 ? band : QRect();
    });
    ASSERT_FALSE(selected.isEmpty()) << "no selected profile row";
    ASSERT_TRUE(clickAt(session(), QPoint(selected.left() + 40, selected.center().y())));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Delete")}));
    ASSERT_TRUE(
        waitUntil([&] { return !storedProfiles().contains(QStringLiteral("New Profile")); }, helperStartTimeout))
        << storedProfiles().toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseFromAddProfile(3));
    ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(QStringLiteral("Import Dock Profiles"), exported));
    ASSERT_NO_FATAL_FAILURE(answerAlert(QStringLiteral("Import Complete")));
    EXPECT_TRUE(waitUntil([&] { return storedProfiles().contains(QStringLiteral("New Profile")); }, helperStartTimeout))
        << storedProfiles().toStdString();
}

// A stack built on the Stacks page of Show Desktop through the add-widget sheet, switched on in its Show In for a New
// Profile given the second monitor: that bar grows by the stack's slot and draws the face there; the first monitor's
// bar stays as it was.
TEST_F(AppsProfilesOnTwoMonitorsRun, a_show_desktop_stack_shown_in_the_second_monitors_profile_draws_its_face_there) {
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(settledBarOn(firstMonitor) && settledBarOn(secondMonitor)) << "no dock on each monitor";

    QRect inside;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside));
    ASSERT_TRUE(firstMonitor.contains(inside)) << "the settings window is not on the first monitor";
    QString profileId;
    ASSERT_NO_FATAL_FAILURE(giveTheSecondMonitorANewProfile(inside, profileId));

    // Stacks ▸ Add Stack: a new empty stack, chosen, whose editor's add tile opens the add-widget sheet.
    QRect row;
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(inside, QStringLiteral("show widgets"), anotherPageShows(inside), row));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const QRect addStack = settledLook([&] { return addStackIn(grabFramebuffer(session()).copy(inside), row); });
    ASSERT_FALSE(addStack.isEmpty()) << "no Add Stack under the stacks";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + addStack.center()));
    static const QRegularExpression newStack(QStringLiteral(R"re("id":\s*"([^"]+)",\s*"name":\s*"New Stack")re"));
    QString stackId;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto found = newStack.match(storedStacks());
            if (found.hasMatch()) stackId = found.captured(1);
            return found.hasMatch();
        },
        helperStartTimeout))
        << storedStacks().toStdString();
    // The editor's column, 276 points right of the lit band's start.
    const QRect column(QPoint(row.left() + 276, row.bottom()), QPoint(row.right(), inside.height() - 1));
    const QRect addTile = settledLook([&] { return addTileIn(grabFramebuffer(session()).copy(inside), column); });
    ASSERT_FALSE(addTile.isEmpty()) << "no add tile in the new stack's editor";
    ASSERT_NO_FATAL_FAILURE(addShowDesktopThroughTheSheet(inside.topLeft() + addTile.center()));
    const QRegularExpression builtOfShowDesktop(
        QStringLiteral(R"re("id":\s*"%1",[^']*"showDesktop")re").arg(QRegularExpression::escape(stackId)));
    ASSERT_TRUE(waitUntil([&] { return storedStacks().contains(builtOfShowDesktop); }, helperStartTimeout))
        << storedStacks().toStdString();

    // The profiles' switches stand under the stack's tiles and name, Default's first and New Profile's next: the
    // page scrolled a notch at a time until both show, looked at once it holds still.
    const QRect switchColumn(column.topLeft(), QSize(column.width(), 1));
    QList<QPoint> switches;
    for (int notch = 0; notch < 8; ++notch) {
        QImage now, last;
        ASSERT_TRUE(waitUntil(
            [&] {
                now = grabFramebuffer(session()).copy(inside);
                const bool still = atRest(now, last);
                last = now;
                return still;
            },
            helperStartTimeout))
            << "the page did not come to rest";
        switches = switchesBelow(now, switchColumn);
        if (switches.size() >= 2) break;
        ASSERT_TRUE(xdotool(
            {QStringLiteral("mousemove"), QString::number(inside.right() - 12), QString::number(inside.center().y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    }
    ASSERT_GE(switches.size(), 2) << "no profile switches under the stack";
    const auto holdsTheStack = [&](const QString& profile) {
        return storedProfiles().contains(
            QRegularExpression(QStringLiteral(R"re(%1[^']*"id":\s*"%2")re")
                                   .arg(QRegularExpression::escape(stackId), QRegularExpression::escape(profile))));
    };
    ASSERT_FALSE(holdsTheStack(profileId)) << storedProfiles().toStdString();
    // Both bars as they are before, the first with the settings window behind it as it stays (the page holds still
    // as the switch flips).
    const std::optional<QRect> firstBefore = settledBarOn(firstMonitor), secondBefore = settledBarOn(secondMonitor);
    ASSERT_TRUE(firstBefore && secondBefore);
    const QImage barsBefore = grabRootWindow(session());
    const QImage firstBarBefore = barsBefore.copy(*firstBefore), secondBarBefore = barsBefore.copy(*secondBefore);
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + switches[1]));
    ASSERT_TRUE(waitUntil([&] { return holdsTheStack(profileId); }, helperStartTimeout))
        << storedProfiles().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));

    // The second bar grows by the slot, where the face is drawn.
    std::optional<QRect> grown;
    ASSERT_TRUE(waitUntil(
        [&] {
            grown = settledBarOn(secondMonitor);
            return grown && grown->width() > secondBefore->width() + 20;
        },
        helperStartTimeout))
        << "the second bar was " << secondBefore->width() << " pixels wide and is " << (grown ? grown->width() : -1);
    // The face, a still picture, is ink the bar did not have: the same tiles as before, and the slot's dark strokes
    // besides.
    const auto inkOf = [](const QImage& bar) {
        int ink = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                ink += qGray(bar.pixel(x, y)) < 140;
        return ink;
    };
    const int inkBefore = inkOf(secondBarBefore), inkAfter = inkOf(grabRootWindow(session()).copy(*grown));
    EXPECT_GT(inkAfter, inkBefore + 30) << "no face drawn in the stack's slot (" << inkBefore << " dark pixels before, "
                                        << inkAfter << " after)";
    // The first monitor's bar is as it was, where it was.
    int differing = -1;
    std::optional<QRect> firstAfter;
    EXPECT_TRUE(waitUntil(
        [&] {
            firstAfter = settledBarOn(firstMonitor);
            differing = differingPixels(grabRootWindow(session()).copy(*firstBefore), firstBarBefore);
            return firstAfter == firstBefore && differing <= 10;
        },
        helperStartTimeout))
        << "the first monitor's bar changed: " << differing << " pixels differ";
    EXPECT_FALSE(holdsTheStack(QStringLiteral("default"))) << "the first monitor's profile shows the stack too";
}

} // namespace
} // namespace quayline::test
