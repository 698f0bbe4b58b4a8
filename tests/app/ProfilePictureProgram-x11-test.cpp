// The dock profile's pictures in the built `quayline` program: a custom icon chosen for the profile in the Apps &
// Profiles page, through the row the settings search lights and its open panel, shows on the running dock's
// profile button.

#include "SettingsWindowRun.h"

#include <QTemporaryDir>

namespace quayline::test {
namespace {

class ProfilePictureRun : public SettingsWindowRun {
protected:
    // The first run of at least 20 columns along `y` in `shot`, walking left from `x`, that stands apart from the
    // background where the walk starts (a button's face with its label); its middle, empty when none.
    static std::optional<QPoint> controlLeftOf(const QImage& shot, int x, int y, int reach) {
        if (!shot.rect().contains(x, y)) return std::nullopt;
        const int background = qGray(shot.pixel(x, y));
        int runStart = -1;
        for (int at = x; at >= std::max(0, x - reach); --at) {
            const bool apart = std::abs(qGray(shot.pixel(at, y)) - background) > 6;
            if (apart && runStart < 0) runStart = at;
            if (!apart && runStart >= 0) {
                if (runStart - at >= 20) return QPoint((runStart + at + 1) / 2, y);
                runStart = -1;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ProfilePictureRun, a_custom_icon_chosen_for_the_profile_shows_on_the_docks_profile_button) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor mark(230, 0, 200);
    const QString picture = solidIconFile(scratch.path(), QStringLiteral("mark"), mark);
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<WindowGeometry> dock = dockWindow(session());
    ASSERT_TRUE(dock);
    ASSERT_FALSE(dockAtRest().isNull()) << "the dock did not come to rest";
    EXPECT_TRUE(colourBounds(dockPixels(), dockPixels().rect(), mark, 30).isEmpty()) << "the colour shows already";

    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside));
    const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
        inside, QStringLiteral("custom profile icon"), [&] { return litBand(shot()).height() >= 30; }, row));
    ASSERT_TRUE(waitUntil([&] { return litBand(shot()).isEmpty(); }, helperStartTimeout)) << "the row stayed lit";

    // "Choose…" stands at the row's trailing end, the first control met walking in from its edge.
    const std::optional<QPoint> choose =
        settledLook([&] { return controlLeftOf(shot(), row.right() - 4, row.center().y(), 200); });
    ASSERT_TRUE(choose.has_value()) << "no button at the row's end";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + *choose));
    const QString panelTitle = QStringLiteral(
        "Select an image to use as a custom icon. The image will be copied into the app's local storage.");
    ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(panelTitle, picture));

    // The profile keeps a copy of its own, and the dock's profile button draws it.
    EXPECT_TRUE(waitUntil(
        [&] { return storedPreference(configHome(), QStringLiteral("dockProfiles")).contains(u"customIconPath"); },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("dockProfiles")).toStdString();
    EXPECT_FALSE(storedPreference(configHome(), QStringLiteral("dockProfiles")).contains(picture));
    EXPECT_TRUE(iconOnDock(session(), mark, dock).has_value()) << "the profile's picture does not show on the dock";
}

} // namespace
} // namespace quayline::test
