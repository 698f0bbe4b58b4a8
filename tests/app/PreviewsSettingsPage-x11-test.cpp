// The preview panels' and shelf's settings pages of the built `quayline` program on a private X display: a control
// found by search and changed as a user does, then its effect on the dock's real panels.

#include "SettingsWindowRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

namespace quayline::test {
namespace {

class PreviewsPageRun : public SettingsWindowRun {
protected:
    // A terminal whose windows the dock previews, pinned, with previews opening under a resting pointer.
    void startWithAPreviewedTerminal() {
        ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.CardTerm"), QStringLiteral("Term"),
                                           QStringLiteral("CardTerm"), termIcon));
        const QJsonObject pinned{{"app", QJsonObject{{"bundleIdentifier", "org.example.CardTerm"}, {"name", "Term"}}}};
        ASSERT_TRUE(writeDefaultProfile(configHome(), {pinned},
                                        QStringLiteral("'hasCompletedOnboarding': True, 'enableWindowPreviews': True, "
                                                       "'hoverToActivate': True")));
        m_term = session().startClientWindow(QStringLiteral("xterm"),
                                             {QStringLiteral("-class"), QStringLiteral("CardTerm"),
                                              QStringLiteral("-bg"), termBackground.name(), QStringLiteral("-geometry"),
                                              QStringLiteral("30x8+10+40")});
        ASSERT_NE(m_term.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(launch());
    }
    void TearDown() override {
        SettingsWindowRun::TearDown();
        if (!m_term.process) return;
        m_term.process->kill();
        m_term.process->waitForFinished(5000);
    }
    // Our window above the dock, other than the settings window, that shows the terminal's pixels.
    std::optional<QRect> previewPanel(quint32 settingsWindow) const {
        for (const quint32 shown : windowsOfQuayline(session(), true)) {
            if (shown == settingsWindow || (m_dock && shown == m_dock->window)) continue;
            const auto geometry = geometryOf(session(), shown);
            if (geometry && m_dock && geometry->frame.height() >= 60 && geometry->frame.top() < m_dock->frame.top() &&
                colourCount(grabRootWindow(session()), geometry->frame, termBackground, 40) >= 400)
                return geometry->frame;
        }
        return std::nullopt;
    }
    // Rests the pointer on the terminal's icon and returns the frame of the panel that opens, once it holds still;
    // then takes the pointer off the dock and waits for the panel to go.
    std::optional<QRect> hoverPreviewFrame(quint32 settingsWindow) {
        const std::optional<QPoint> icon = iconOnDock(session(), termIcon, m_dock);
        if (!icon) return std::nullopt;
        if (!xdotool({QStringLiteral("mousemove"), QString::number(icon->x()), QString::number(icon->y())}))
            return std::nullopt;
        const std::optional<QRect> frame = settledLook([&] { return previewPanel(settingsWindow); });
        if (frame) m_lastPanel = grabRootWindow(session()).copy(*frame);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
        waitUntil([&] { return !previewPanel(settingsWindow); }, helperStartTimeout);
        return frame;
    }

    // Dark pixels (the title's text) in the trailing third of the band above the card's thumbnail, the terminal's
    // background; -1 when no thumbnail shows.
    int titleInkOf(const QImage& panel) const {
        int thumbnailTop = -1;
        for (int y = 0; y < panel.height() && thumbnailTop < 0; ++y) {
            int magenta = 0;
            for (int x = 0; x < panel.width(); ++x)
                if (colourDistance(panel.pixelColor(x, y), termBackground) <= 40) ++magenta;
            if (magenta >= panel.width() / 3) thumbnailTop = y;
        }
        if (thumbnailTop < 0) return -1;
        int ink = 0;
        for (int y = std::max(0, thumbnailTop - 40); y < thumbnailTop - 2; ++y)
            for (int x = panel.width() * 2 / 3; x < panel.width(); ++x)
                if (qGray(panel.pixel(x, y)) < 110) ++ink;
        return ink;
    }
    static int colourDistance(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }

    const QColor termIcon{255, 0, 0};
    const QColor termBackground{255, 0, 255};
    XvfbSession::StartedClient m_term;
    QImage m_lastPanel;
};

TEST_F(PreviewsPageRun, preview_width_slid_to_its_end_on_shared_style_widens_the_real_preview_cards) {
    ASSERT_NO_FATAL_FAILURE(startWithAPreviewedTerminal());
    const std::optional<QRect> before = hoverPreviewFrame(0);
    ASSERT_TRUE(before) << "no preview opened under the resting pointer";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("width limit"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    // The slider runs along the card's lower edge: a click on its track takes the keys, End moves it to 500.
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.left() + row.width() / 2, row.bottom() - 14)));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("End")}));
    ASSERT_TRUE(waitUntil([&] { return stored("previewCardWidth", "500.0"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("previewCardWidth")).toStdString();

    const std::optional<QRect> after = hoverPreviewFrame(settingsWindow);
    ASSERT_TRUE(after) << "no preview opened after the change";
    EXPECT_GE(after->width(), before->width() + 120)
        << "the panel was " << before->width() << " wide and is " << after->width();
}

TEST_F(PreviewsPageRun, show_title_off_on_window_previews_takes_the_title_off_the_real_cards_and_on_restores_it) {
    ASSERT_NO_FATAL_FAILURE(startWithAPreviewedTerminal());
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show title"), inside, row, &settingsWindow));
    ASSERT_TRUE(hoverPreviewFrame(settingsWindow)) << "no preview opened under the resting pointer";
    const int titled = titleInkOf(m_lastPanel);
    ASSERT_GE(titled, 20) << "no title on the card";

    const QPoint toggle = inside.topLeft() + QPoint(row.right() - 26, row.center().y());
    ASSERT_TRUE(clickAt(session(), toggle));
    ASSERT_TRUE(waitUntil([&] { return stored("previewShowTitle", "False"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("previewShowTitle")).toStdString();
    ASSERT_TRUE(hoverPreviewFrame(settingsWindow)) << "no preview opened with the title off";
    const int untitled = titleInkOf(m_lastPanel);
    EXPECT_GE(untitled, 0);
    EXPECT_LE(untitled, titled / 5) << "the title still shows: " << titled << " dark pixels with it, " << untitled
                                    << " now";

    ASSERT_TRUE(clickAt(session(), toggle));
    ASSERT_TRUE(waitUntil([&] { return stored("previewShowTitle", "True"); }, helperStartTimeout));
    ASSERT_TRUE(hoverPreviewFrame(settingsWindow)) << "no preview opened with the title on again";
    EXPECT_GE(titleInkOf(m_lastPanel), titled / 2);
}

// A window action found by search opens the action picker's popover over Window Previews with its row lit; a click
// on the row adds the action at the end of the dock previews' buttons.
TEST_F(SettingsWindowRun, a_window_action_found_by_search_is_switched_on_in_the_action_popover) {
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, &settingsWindow));
    // The popover: our window of its size, beside the settings window and the dock, on the screen.
    std::optional<QRect> popover;
    const auto popoverShows = [&] {
        popover.reset();
        for (const quint32 shown : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), shown);
                shown != settingsWindow && geometry && geometry->frame.width() >= 350 &&
                geometry->frame.width() < 500 && geometry->frame.height() >= 380 &&
                QRect(0, 0, 1280, 800).contains(geometry->frame))
                popover = geometry->frame;
        return popover.has_value();
    };
    ASSERT_NO_FATAL_FAILURE(chooseTheOnlyHit(inside, QStringLiteral("bottom right quarter"), popoverShows));
    // The page scrolls to the button after a pause, carrying the popover along: it has come to rest once it has
    // stood in one place for well over that pause.
    std::optional<QRect> frame;
    QElapsedTimer still;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!popoverShows()) return false;
            if (frame != popover) {
                frame = popover;
                still.start();
            }
            return still.elapsed() >= 1500;
        },
        helperStartTimeout))
        << "the popover did not come to rest";
    ASSERT_FALSE(storedPreference(configHome(), QStringLiteral("previewEnabledActionOrder"))
                     .contains(QLatin1String("fillBottomRightQuarter")));
    // The row found is brought to the list's foot.
    ASSERT_TRUE(clickAt(session(), QPoint(frame->left() + 120, frame->bottom() - 27)));
    EXPECT_TRUE(waitUntil(
        [&] {
            return storedPreference(configHome(), QStringLiteral("previewEnabledActionOrder"))
                .endsWith(QLatin1String("'\"fillBottomRightQuarter\"']"));
        },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("previewEnabledActionOrder")).toStdString();
}

// "Exclude From Previews" on Shared Style, found by search: "Add Apps...", then the picker's "Use Finder...", whose
// file panel opens in the user's applications folder, where the entry's name alone chooses it.
TEST_F(SettingsWindowRun, an_entry_chosen_through_use_finder_joins_the_apps_kept_out_of_previews) {
    const QColor zorblax(230, 30, 30), aardvark(30, 60, 230);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Zorblax"), QStringLiteral("Zorblax Viewer"),
                                       QStringLiteral("Zorblax"), zorblax));
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Aardvark"), QStringLiteral("Aardvark Notes"),
                                       QStringLiteral("AardvarkNotes"), aardvark));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("exclude apps from previews"), inside, row));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));

    // "Add Apps..." stands at the row's trailing end while the list is empty.
    const QString title = QStringLiteral("Exclude Apps From Previews");
    std::optional<quint32> picker;
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 64, row.center().y())));
    ASSERT_TRUE(waitUntil([&] { return (picker = windowTitled(title)).has_value(); }, helperStartTimeout))
        << "no picker opened";
    // Once the search lists the entry alone, Tab goes from the search field to the rows and then to "Use
    // Finder...". Until then the sheet may still show every app, or its searching state, where the rows take no
    // Tab and the second one lands on Cancel.
    ASSERT_NO_FATAL_FAILURE(searchInPicker(*picker, QStringLiteral("zorblax"), zorblax, aardvark));
    ASSERT_TRUE(
        xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}));
    ASSERT_TRUE(waitUntil([&] { return windowTitled(QStringLiteral("Select Applications")).has_value(); },
                          helperStartTimeout))
        << "no open panel";
    EXPECT_FALSE(windowTitled(title).has_value()) << "the picker stayed under the panel";
    ASSERT_NO_FATAL_FAILURE(
        chooseInFilePanel(QStringLiteral("Select Applications"), QStringLiteral("org.example.Zorblax.desktop")));
    EXPECT_TRUE(waitUntil([&] { return stored("previewExcludedApps", "['org.example.Zorblax']"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("previewExcludedApps")).toStdString();
}

// The Stacks page's list of the running program: a docked stack's row, its "Remove", and the alert's Cancel, then
// its Delete; the stack then leaves the dock.
TEST_F(SettingsWindowRun, a_docked_stack_deleted_on_stacks_leaves_the_dock_and_cancel_keeps_it) {
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'enableMagnification': False}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = pillOf(dockAtRest()).width();
    ASSERT_GT(before, 0);
    QRect inside, row;
    quint32 settingsWindow = 0;
    // The page's first row, "Show Widgets", lit; the list of stacks comes under it, a column too narrow to light.
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    // The alert: a window of ours much smaller than the settings window and not a menu.
    const auto alertShown = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true)) {
            if (window == settingsWindow) continue;
            const auto geometry = geometryOf(session(), window);
            if (geometry && geometry->frame.width() >= 150 && geometry->frame.width() <= 600 &&
                geometry->frame.height() >= 90 && geometry->frame.height() <= 400 &&
                (!m_dock || window != m_dock->window))
                return true;
        }
        return false;
    };
    // The row's menu; the status item's icon, of the same type, is far smaller.
    const auto menuOpen = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), window);
                isPopupMenu(session(), window) && geometry && geometry->frame.width() >= 60)
                return true;
        return false;
    };
    // The list's first row, a stack of the dock's, under the section's title; its menu's one entry is "Remove".
    const QPoint firstRow = inside.topLeft() + QPoint(row.left() + 90, row.bottom() + 72);
    const auto askToRemove = [&] {
        ASSERT_TRUE(
            xdotool({QStringLiteral("mousemove"), QString::number(firstRow.x()), QString::number(firstRow.y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
        ASSERT_TRUE(waitUntil(menuOpen, helperStartTimeout)) << "no row menu";
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return !menuOpen() && alertShown(); }, helperStartTimeout)) << "no alert";
    };
    ASSERT_NO_FATAL_FAILURE(askToRemove());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitUntil([&] { return !alertShown(); }, helperStartTimeout));
    EXPECT_FALSE(storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).contains(u"default"))
        << "Cancel stored a library";

    ASSERT_NO_FATAL_FAILURE(askToRemove());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil(
        [&] {
            const QString library = storedPreference(configHome(), QStringLiteral("widgetStackLibrary"));
            return library.contains(u"default-weather") && !library.contains(u"default-now-playing");
        },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    int now = before;
    EXPECT_TRUE(waitUntil([&] { return (now = pillOf(dockAtRest()).width()) < before - 20; }, helperStartTimeout))
        << "the dock stayed " << now << " wide, " << before << " before";
}

// The shelf's page of the running program: the dock's pill, as drawn, grows out of its seam while the shelf is open.
class FileTrayPageRun : public SettingsWindowRun {
protected:
    int pillHeight() const { return pillOf(dockPixels()).height(); }
    // One turn of the wheel over the dock's middle, its notches as close together as a hand makes them.
    bool wheelOverTheDock(const char* button) {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (!dock) return false;
        const QPoint centre = dock->frame.topLeft() + pillOf(dockPixels()).center();
        return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())}) &&
               xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                        QStringLiteral("--delay"), QStringLiteral("20"), QString::fromLatin1(button)});
    }
    // Opens Settings, chooses the hit of `query` to bring its row into view, lets the page come to rest and chooses
    // it again to light the row where it rests: `row` is the lit band in `inside`. A note's row is one line high,
    // lower than a card's.
    void lightTheNoteOf(const QString& query, QRect& inside, QRect& row, quint32& settingsWindow) {
        ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, &settingsWindow));
        ASSERT_NO_FATAL_FAILURE(lightTheRowOf(inside, query, anotherPageShows(inside), row, 12));
    }
    // The dashed outline of a list's add button in `shot`, under `row` and within 260 points of its leading edge:
    // between the first two lines there that hold at least 18 dashes, runs of 3 to 5 pixels apart from the line's
    // ground. Empty when there is none.
    static QRect dashedBoxBelow(const QImage& shot, const QRect& row) {
        const int left = std::max(0, row.left()), right = std::min(shot.width(), row.left() + 260);
        QList<QRect> lines;
        for (int y = row.bottom() + 1; y < shot.height() && lines.size() < 2; ++y) {
            int counts[256] = {};
            for (int x = left; x < right; ++x)
                ++counts[qGray(shot.pixel(x, y))];
            const int ground = int(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
            int dashes = 0, run = 0, first = -1, last = -1;
            for (int x = left; x <= right; ++x) {
                if (x < right && std::abs(qGray(shot.pixel(x, y)) - ground) >= 10) {
                    ++run;
                    continue;
                }
                if (run >= 3 && run <= 5) {
                    ++dashes;
                    if (first < 0) first = x - run;
                    last = x - 1;
                }
                run = 0;
            }
            if (dashes >= 18 && (lines.isEmpty() || y > lines.last().y() + 10))
                lines << QRect(first, y, last - first + 1, 1);
        }
        if (lines.size() < 2) return {};
        return lines.first() | lines.last();
    }
};

TEST_F(FileTrayPageRun, enable_shelf_switched_off_keeps_the_shelf_closed_under_the_wheel) {
    // Without magnification only the shelf makes the pill under the pointer taller.
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'enableMagnification': False}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_FALSE(dockAtRest().isNull()) << "the dock did not come to rest";
    const int closed = pillHeight();
    QElapsedTimer opening;
    opening.start();
    ASSERT_TRUE(wheelOverTheDock("4"));
    ASSERT_TRUE(waitUntil([&] { return pillHeight() >= closed + 48; }, helperStartTimeout))
        << "the shelf did not open while it was on";
    const qint64 tookToOpen = opening.elapsed();
    // The open shelf, at rest; the name of the icon under the pointer may add a line above the icons meanwhile.
    int opened = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const int now = pillHeight();
            const bool steady = now == opened;
            opened = now;
            return steady;
        },
        helperStartTimeout));
    const int halfway = closed + (opened - closed) / 2;
    ASSERT_GE(halfway, closed + 40) << "the shelf opened only to " << opened;
    // Back towards the screen edge closes it.
    const std::optional<WindowGeometry> dock = dockWindow(session());
    ASSERT_TRUE(dock);
    const QRect open = pillOf(dockPixels()).translated(dock->frame.topLeft());
    ASSERT_TRUE(xdotool(
        {QStringLiteral("mousemove"), QString::number(open.center().x()), QString::number(open.bottom() - 10)}));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                         QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("5")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")}));
    ASSERT_TRUE(waitUntil([&] { return pillHeight() <= closed + 4; }, helperStartTimeout));

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("enable shelf"), inside, row, &settingsWindow));
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 26, row.center().y())));
    ASSERT_TRUE(waitUntil([&] { return stored("enableFileTray", "False"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("enableFileTray")).toStdString();
    // The window goes, so that only the black root shows behind the dock's clear window again.
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    ASSERT_TRUE(waitUntil([&] { return pillHeight() <= closed + 4; }, helperStartTimeout));

    // The same wheel now leaves the dock as it is, for several times as long as the shelf took to open before.
    ASSERT_TRUE(wheelOverTheDock("4"));
    QElapsedTimer watched;
    watched.start();
    int tallest = closed;
    while (watched.elapsed() < std::max<qint64>(2000, 4 * tookToOpen)) {
        tallest = std::max(tallest, pillHeight());
        if (tallest >= halfway) break;
    }
    EXPECT_LT(tallest, halfway) << "the shelf opened: the dock grew from " << closed << " to " << tallest
                                << " (open, it is " << opened << ")";
}

// A folder added on the File Tray page through "Pinned Folders": its "Add Folder" button opens the folder chooser,
// the folder's path typed there pins it; the open shelf then shows it as a section of its own, its one picture's
// preview among the shelf's icons.
TEST_F(FileTrayPageRun, a_folder_pinned_on_file_tray_shows_in_the_shelf) {
    const QColor picture(20, 200, 60);
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString folder = files.filePath(QStringLiteral("Shots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage shot(240, 240, QImage::Format_RGB32);
    shot.fill(picture);
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/green.png")));
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'enableMagnification': False}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_FALSE(dockAtRest().isNull()) << "the dock did not come to rest";

    QRect inside, row;
    quint32 settingsWindow = 0;
    // The section's note lit; the list of folders comes under it, its "Add Folder" button at the list's foot.
    ASSERT_NO_FATAL_FAILURE(lightTheNoteOf(QStringLiteral("pinned folders"), inside, row, settingsWindow));
    QRect add;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = grabFramebuffer(session()).copy(inside);
            add = litBand(shot).isEmpty() ? dashedBoxBelow(shot, row) : QRect();
            return add.height() >= 20;
        },
        helperStartTimeout))
        << "no add button under the section's note";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + add.center()));
    ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(QStringLiteral("Choose a folder to pin to the file tray"), folder + u'/'));
    ASSERT_TRUE(waitUntil(
        [&] {
            // The path as stored, its slashes escaped in the folder's JSON.
            return storedPreference(configHome(), QStringLiteral("fileTrayPinnedFolders"))
                .remove(u'\\')
                .contains(QStringLiteral("\"path\":\"") + folder + u'"');
        },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("fileTrayPinnedFolders")).toStdString();
    // The window goes, so that only the dock shows where the shelf opens.
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));

    const auto pictureOnDock = [&] {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        return dock ? colourCount(grabRootWindow(session()), dock->frame, picture, 30) : 0;
    };
    ASSERT_FALSE(dockAtRest().isNull()) << "the dock did not come to rest";
    ASSERT_EQ(pictureOnDock(), 0) << "the picture shows before the shelf opens";
    const int closed = pillHeight();
    ASSERT_TRUE(wheelOverTheDock("4"));
    ASSERT_TRUE(waitUntil([&] { return pillHeight() >= closed + 48; }, helperStartTimeout))
        << "the shelf did not open";
    EXPECT_TRUE(waitUntil([&] { return pictureOnDock() >= 100; }, helperStartTimeout))
        << "the pinned folder's picture does not show in the shelf (" << pictureOnDock() << " pixels)";
}

} // namespace
} // namespace quayline::test
