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

} // namespace
} // namespace quayline::test
