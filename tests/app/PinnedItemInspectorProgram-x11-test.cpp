// The pinned item inspector of the built `quayline` program: an item chosen in the Apps & Profiles page's pinned
// items and removed with the inspector's button leaves the running dock (its pixels on the screen) and the stored
// profile.

#include "SettingsWindowRun.h"
#include "support/ProgramDock.h"

#include <QJsonObject>

namespace quayline::test {
namespace {

class PinnedItemInspectorRun : public SettingsWindowRun {
protected:
    // Where `colour` shows on the dock's drawn bar; empty while it does not.
    QRect onDock(const QColor& colour) const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        const std::optional<QRect> bar = dock ? drawnPart(session(), QString::number(dock->window)) : std::nullopt;
        return bar ? colourBounds(grabRootWindow(session()), *bar, colour, 30) : QRect();
    }
};

TEST_F(PinnedItemInspectorRun, an_item_removed_in_the_inspector_leaves_the_dock) {
    const QColor bravo(30, 60, 230), removeRed(184, 15, 23);
    ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.Bravo"), QStringLiteral("Bravo Draw"),
                                       QStringLiteral("BravoDraw"), bravo));
    ASSERT_TRUE(writeDefaultProfile(
        configHome(),
        {QJsonObject{{"app", QJsonObject{{"bundleIdentifier", "org.example.Bravo"}, {"name", "Bravo"}}}}}));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return onDock(bravo).height() >= 16; }, helperStartTimeout))
        << "the pinned app has no tile";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, &settingsWindow));
    ASSERT_NO_FATAL_FAILURE(lightAndOpenPinnedItems(inside, row));
    const std::optional<QRect> visible = insideAboveTheDock(settingsWindow);
    ASSERT_TRUE(visible);
    const QRect below(visible->left(), inside.top() + row.bottom(), visible->width(),
                      visible->bottom() - inside.top() - row.bottom());

    // The app's row in the list, told by its small icon; a click chooses it and the inspector comes in under the
    // list with the app's larger icon in its header.
    const QRect rowIcon = settledLook([&] { return colourBounds(grabFramebuffer(session()), below, bravo, 30); });
    ASSERT_FALSE(rowIcon.isEmpty()) << "the app's row does not show";
    ASSERT_TRUE(clickAt(session(), rowIcon.center()));
    const auto headerIcon = [&] {
        // The tallest block of the colour under the list: the header's icon, twice the row's.
        const QImage screen = grabFramebuffer(session());
        QRect best;
        for (int y = below.top(); y < below.bottom(); y += 4) {
            const QRect found = colourBounds(
                screen, QRect(below.left(), y, below.width(), std::min(48, below.bottom() - y)), bravo, 30);
            if (found.height() > best.height()) best = found;
        }
        return best.height() >= 30 ? best : QRect();
    };
    QRect header;
    for (int notch = 0; notch < 8 && header.isEmpty(); ++notch) {
        header = settledLook(headerIcon);
        if (!header.isEmpty()) break;
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(visible->right() - 12),
                             QString::number(visible->center().y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    }
    ASSERT_FALSE(header.isEmpty()) << "the inspector's header does not show";

    // Its red "Remove" stands at the header's trailing end.
    const QRect band(header.right() + 1, header.top() - 8, visible->right() - header.right(), header.height() + 16);
    const QRect remove = settledLook([&] {
        const QRect found = colourBounds(grabFramebuffer(session()), band, removeRed, 40);
        return found.width() >= 10 ? found : QRect();
    });
    ASSERT_FALSE(remove.isEmpty()) << "no Remove in the inspector's header";
    ASSERT_TRUE(clickAt(session(), remove.center()));
    EXPECT_TRUE(waitUntil([&] { return !storedProfiles().contains(QStringLiteral("org.example.Bravo")); },
                          helperStartTimeout))
        << storedProfiles().toStdString();
    EXPECT_TRUE(waitUntil([&] { return onDock(bravo).isEmpty(); }, helperStartTimeout))
        << "the removed app's tile stayed on the dock";
}

} // namespace
} // namespace quayline::test
