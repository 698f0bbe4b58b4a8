// The pinned item inspector of the built `quayline` program: an item chosen in the Apps & Profiles page's pinned
// items and removed with the inspector's button leaves the running dock (its pixels on the screen) and the stored
// profile; a stack's "Configure in Widgets…" opens the Stacks page on it; the profile header's switch. And what the
// settings runs take for a lit band, over pages drawn as the window draws them.

#include "SettingsWindowRun.h"
#include "support/ProgramDock.h"

#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <array>

namespace quayline::test {
namespace {

class PinnedItemInspectorRun : public SettingsWindowRun {
protected:
    // The stack list card's fill.
    static constexpr int listGrey = 217;
    // The sidebar's width in the window's inside.
    static constexpr int sidebarWidth = 196;
    // A chosen list row's tint: a grey faintly blue, well apart from the accent.
    static bool isChosenRowTint(QRgb pixel) {
        const int blueOverRed = qBlue(pixel) - qRed(pixel);
        return blueOverRed >= 12 && blueOverRed < 60 && qBlue(pixel) >= 180;
    }
    // The slate tile a stack's glyph stands on in lists, from its top to its bottom shade.
    static bool isGlyphTile(QRgb pixel) {
        const int blueOverRed = qBlue(pixel) - qRed(pixel);
        const int greenOverRed = qGreen(pixel) - qRed(pixel);
        return qRed(pixel) >= 100 && qRed(pixel) <= 160 && blueOverRed >= 16 && blueOverRed <= 25 &&
               greenOverRed >= 6 && greenOverRed <= 12;
    }
    // The blocks of accent-blue pixels (or those `matches` takes, in runs of `run` or more along a line) in `area`
    // of `shot`, top to bottom, each the rows holding some.
    static QList<QRect> accentBands(const QImage& shot, const QRect& area, bool (*matches)(QRgb) = isAccent,
                                    int run = 1) {
        QList<QRect> bands;
        QRect band;
        const QRect clipped = area & shot.rect();
        for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
            QRect line;
            int length = 0;
            for (int x = clipped.left(); x <= clipped.right(); ++x) {
                length = matches(shot.pixel(x, y)) ? length + 1 : 0;
                if (length >= run) line |= QRect(x - length + 1, y, length, 1);
            }
            if (!line.isEmpty()) {
                band |= line;
            } else if (!band.isEmpty()) {
                if (band.height() >= 8) bands.append(band);
                band = QRect();
            }
        }
        if (band.height() >= 8) bands.append(band);
        return bands;
    }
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

    // The app's row in the list, told by its small icon; a click chooses it and the inspector shows beside the
    // list with the app's larger icon in its header.
    const QRect rowIcon = settledLook([&] { return colourBounds(grabFramebuffer(session()), below, bravo, 30); });
    ASSERT_FALSE(rowIcon.isEmpty()) << "the app's row does not show";
    ASSERT_TRUE(clickAt(session(), rowIcon.center()));
    const QRect beside(rowIcon.right() + 8, below.top(), below.right() - rowIcon.right() - 8, below.height());
    const auto headerIcon = [&] {
        // The tallest block of the colour right of the row's icon: the header's icon, twice the row's.
        const QImage screen = grabFramebuffer(session());
        QRect best;
        for (int y = beside.top(); y < beside.bottom(); y += 4) {
            const QRect found = colourBounds(
                screen, QRect(beside.left(), y, beside.width(), std::min(48, beside.bottom() - y)), bravo, 30);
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
    EXPECT_TRUE(
        waitUntil([&] { return !storedProfiles().contains(QStringLiteral("org.example.Bravo")); }, helperStartTimeout))
        << storedProfiles().toStdString();
    EXPECT_TRUE(waitUntil([&] { return onDock(bravo).isEmpty(); }, helperStartTimeout))
        << "the removed app's tile stayed on the dock";
}

// What the lit band of a settings page counts, over a page drawn as the window draws it: a card in the section grey
// across the page, the stack editor's sample desktop in it where a case puts it, the accent's wash where a case puts
// one, and the page's edge fades (10 points of its grey, solid at the viewport's edge) over all of it.
constexpr int viewportTop = 38;
constexpr int fadeLength = 10;

struct LitBandCase {
    const char* name;
    int desktopTop, desktopBottom; // the sample desktop's rows, which may run past the viewport; none when equal
    int washTop, washBottom;       // the wash's rows; none when equal
};

class LitBandOverAPage : public ::testing::TestWithParam<LitBandCase> {
protected:
    struct Look : SettingsWindowRun {
        using SettingsWindowRun::litBand;
        using SettingsWindowRun::pageGrey;
    };
    static QImage page(const LitBandCase& layout) {
        QImage shot(1040, 680, QImage::Format_RGB32);
        shot.fill(QColor(Look::pageGrey, Look::pageGrey, Look::pageGrey));
        QPainter painter(&shot);
        const QRect card(496, viewportTop, 513, shot.height() - viewportTop);
        // What scrolls shows only inside the viewport, under the page's title.
        painter.setClipRect(QRect(0, viewportTop, shot.width(), shot.height() - viewportTop));
        painter.fillRect(card, QColor(231, 231, 231));
        if (layout.desktopBottom > layout.desktopTop) {
            const QRect desktop(card.left(), layout.desktopTop, card.width(), layout.desktopBottom - layout.desktopTop);
            QLinearGradient gradient(desktop.topLeft(), desktop.bottomLeft());
            gradient.setColorAt(0, QColor::fromRgbF(0.3f, 0.42f, 0.6f));
            gradient.setColorAt(1, QColor::fromRgbF(0.58f, 0.66f, 0.74f));
            painter.fillRect(desktop, gradient);
        }
        if (layout.washBottom > layout.washTop) {
            QColor accent(48, 140, 198);
            accent.setAlphaF(0.25f);
            painter.fillRect(
                QRect(card.left() - 4, layout.washTop, card.width() + 8, layout.washBottom - layout.washTop), accent);
        }
        for (const bool top : {true, false}) {
            const QRect fade(212, top ? viewportTop : shot.height() - fadeLength, 804, fadeLength);
            QColor solid(Look::pageGrey, Look::pageGrey, Look::pageGrey);
            QColor clear = solid;
            clear.setAlpha(0);
            QLinearGradient gradient(fade.topLeft(), fade.bottomLeft());
            gradient.setColorAt(0, top ? solid : clear);
            gradient.setColorAt(1, top ? clear : solid);
            painter.fillRect(fade, gradient);
        }
        return shot;
    }
};

TEST_P(LitBandOverAPage, counts_the_accents_wash_and_never_the_sample_desktop) {
    const LitBandCase& layout = GetParam();
    const QRect band = Look::litBand(page(layout));
    if (layout.washBottom <= layout.washTop) {
        EXPECT_TRUE(band.isEmpty()) << "lit rows " << band.top() << " to " << band.bottom();
        return;
    }
    // The wash's own rows, less those its edges share with the fades and the desktop.
    EXPECT_GE(band.top(), std::max(layout.washTop, viewportTop) - 1);
    EXPECT_LE(band.bottom(), layout.washBottom);
    EXPECT_GE(band.height(), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LitBandOverAPage,
    ::testing::Values(
        // The Stacks page at rest on a stack's editor taller than the page: the desktop's foot under the top fade.
        LitBandCase{"desktop_foot_under_the_top_fade", viewportTop + 12 - 120, viewportTop + 12, 0, 0},
        LitBandCase{"desktop_wholly_under_the_top_fade", viewportTop + 8 - 120, viewportTop + 8, 0, 0},
        LitBandCase{"desktop_head_under_the_bottom_fade", 680 - 6, 680 + 114, 0, 0},
        LitBandCase{"wash_below_the_desktop_under_the_fade", viewportTop + 12 - 120, viewportTop + 12, 120, 400},
        LitBandCase{"wash_running_under_the_top_fade", 0, 0, 20, 300}),
    [](const ::testing::TestParamInfo<LitBandCase>& info) { return std::string(info.param.name); });

// The default profile's second stack, Weather, chosen in the pinned items; "Configure in Widgets…" in its inspector,
// beside the list, opens the Stacks page on that stack: its row chosen in the stack list (the second), its editor
// beside it.
TEST_F(PinnedItemInspectorRun, configure_in_widgets_opens_the_stacks_page_on_the_chosen_stack) {
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, &settingsWindow));
    ASSERT_NO_FATAL_FAILURE(lightAndOpenPinnedItems(inside, row));
    const auto steadyInside = [&] {
        QImage last;
        waitUntil(
            [&] {
                const QImage now = grabFramebuffer(session()).copy(inside);
                const bool same = now == last;
                last = now;
                return same;
            },
            helperStartTimeout);
        return last;
    };
    // The stacks' glyph tiles lead the pinned items: Now Playing's, then Weather's.
    const QImage opened = steadyInside();
    const QList<QRect> icons =
        accentBands(opened, QRect(row.left(), row.bottom() + 1, 60, opened.height() - row.bottom() - 1), isGlyphTile);
    ASSERT_GE(icons.size(), 2) << "the default stacks are not listed";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.left() + 200, icons[1].center().y())));
    // The inspector stands beside the list: its header's larger icon, right of the rows' icons, and under it the
    // button, the first block of lines across which one grey, a little off the card's own fill, runs on and on.
    const int besideList = icons[1].right() + 8;
    const auto configureButton = [&](const QImage& shot) {
        const QList<QRect> big =
            // Runs of the tile, so that the chosen row's small text, faintly slate at its edges, is left out.
            accentBands(shot, QRect(besideList, row.bottom() + 1, row.right() - besideList, shot.height()), isGlyphTile,
                        6);
        const auto header = std::find_if(big.begin(), big.end(), [](const QRect& r) { return r.height() >= 30; });
        if (header == big.end()) return QRect();
        const int card = qGray(shot.pixel(header->left() - 8, header->bottom()));
        QRect found;
        for (int y = header->bottom() + 8; y < shot.height() && found.height() < 40; ++y) {
            std::array<int, 256> levels{};
            for (int x = header->left() + 2; x < std::min(shot.width(), header->left() + 202); ++x) {
                const int grey = qGray(shot.pixel(x, y));
                if (std::abs(grey - card) >= 5 && std::abs(grey - card) <= 40) ++levels[grey];
            }
            if (*std::max_element(levels.begin(), levels.end()) >= 50)
                found |= QRect(header->left(), y, 150, 1);
            else if (!found.isEmpty())
                break;
        }
        return found.height() >= 16 ? found : QRect();
    };
    const QRect button = settledLook([&] { return configureButton(grabFramebuffer(session()).copy(inside)); });
    ASSERT_FALSE(button.isEmpty()) << "no Configure in Widgets in the chosen stack's inspector";
    // The sidebar's lit page before: Apps & Profiles.
    const QList<QRect> litBefore = accentBands(opened, QRect(4, 60, sidebarWidth, opened.height() - 60));
    ASSERT_EQ(litBefore.size(), 1);
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + button.center()));

    // The sidebar lights Stacks: six rows and the Widgets heading below Apps & Profiles (Marketplace, one row
    // further, would stand 30 pixels lower).
    const auto litPage = [&] {
        const QList<QRect> lit =
            accentBands(grabFramebuffer(session()).copy(inside), QRect(4, 60, sidebarWidth, inside.height() - 60));
        return lit.size() == 1 && lit.front() != litBefore.front() ? lit.front() : QRect();
    };
    const QRect lit = settledLook(litPage);
    ASSERT_FALSE(lit.isEmpty()) << "the sidebar did not change page";
    const int moved = lit.center().y() - litBefore.front().center().y();
    EXPECT_GE(moved, 195) << "another page than Stacks is lit";
    EXPECT_LE(moved, 225) << "another page than Stacks is lit";

    // The page scrolls to the stack's editor and lights it a while; at rest, it is wheeled back up to its head. A
    // band as tall as the editor's rows, not a few rows of a frame painted while the page was still changing: the
    // wait for it to go then looks at the page after its light.
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).height() >= 30; }, helperStartTimeout))
        << "the stack's editor did not light";
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const QPoint overList = inside.topLeft() + QPoint(sidebarWidth + 150, inside.height() / 2);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(overList.x()), QString::number(overList.y())}));
    for (int notch = 0; notch < 12; ++notch)
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("4")}));

    // The stack list beside the sidebar chooses Weather, the second row: its tint, under the unchosen Now Playing.
    const QImage page = steadyInside();
    QRect chosen;
    for (int y = 60; y < page.height(); ++y) {
        int tinted = 0;
        for (int x = sidebarWidth + 8; x < std::min(page.width(), sidebarWidth + 290); ++x)
            tinted += isChosenRowTint(page.pixel(x, y));
        if (tinted >= 150)
            chosen |= QRect(sidebarWidth + 8, y, 282, 1);
        else if (!chosen.isEmpty())
            break;
    }
    ASSERT_GE(chosen.height(), 20) << "no chosen row in the stack list";
    const QRect above = chosen.translated(0, -chosen.height());
    // A row of the list's card (its grey, not the page's lighter one over the list's heading) with a name in it.
    int ink = 0, tint = 0, card = 0;
    for (int y = above.top(); y <= above.bottom(); ++y)
        for (int x = above.left(); x <= above.right(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            ink += qGray(pixel) < 100;
            tint += isChosenRowTint(pixel);
            card += std::abs(qGray(pixel) - listGrey) <= 3;
        }
    EXPECT_GT(ink, 40) << "no stack row above the chosen one: the first stack is chosen";
    EXPECT_GT(card, above.width() * above.height() / 2) << "the chosen row heads the list";
    EXPECT_EQ(tint, 0);
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

// The switch at the profile header's trailing end, above the Pinned Items row, takes the profile out of the dock
// switcher and puts it back: the stored flag flips each time, and the switch is drawn off, then on again.
TEST_F(PinnedItemInspectorRun, the_header_switch_turns_the_profile_off_and_on_again) {
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside, &settingsWindow));
    ASSERT_NO_FATAL_FAILURE(lightAndOpenPinnedItems(inside, row));
    const QRect header(row.right() - 60, row.top() - 50, 62, 48);
    const auto switchOn = [&] {
        const QList<QRect> lit = accentBands(grabFramebuffer(session()).copy(inside), header);
        return lit.size() == 1 && lit.front().width() >= 12 ? lit.front() : QRect();
    };
    const QRect on = settledLook(switchOn);
    ASSERT_FALSE(on.isEmpty()) << "no switch, on, in the profile header";
    static const QRegularExpression disabled(QStringLiteral(R"re("isEnabled":\s*false)re"));
    ASSERT_FALSE(storedProfiles().contains(disabled)) << storedProfiles().toStdString();

    ASSERT_TRUE(clickAt(session(), inside.topLeft() + on.center()));
    EXPECT_TRUE(waitUntil([&] { return storedProfiles().contains(disabled); }, helperStartTimeout))
        << storedProfiles().toStdString();
    EXPECT_TRUE(waitUntil([&] { return switchOn().isEmpty(); }, helperStartTimeout)) << "the switch stayed on";

    ASSERT_TRUE(clickAt(session(), inside.topLeft() + on.center()));
    EXPECT_TRUE(waitUntil([&] { return !storedProfiles().contains(disabled); }, helperStartTimeout))
        << storedProfiles().toStdString();
    EXPECT_FALSE(settledLook(switchOn).isEmpty()) << "the switch did not come on again";
}

} // namespace
} // namespace quayline::test
