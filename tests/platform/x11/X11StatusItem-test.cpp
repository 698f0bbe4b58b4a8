/*
 * Checks the tray item on a live X session by what reaches the screen, the window list and the
 * clicked signal, and not only by what the item says of itself. The first fixture starts its
 * session with a tray already there; the second brings trayer up and down in the middle of a test.
 * Both judge the drawing by counting symbol-coloured pixels in a screenshot. Docking and
 * repainting involve other processes, so the tests poll for a change with waitUntil where a single
 * look could come too early.
 */
#include "platform/x11/X11StatusItem.h"

#include "platform/x11/X11Connection.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>

using platform::x11::X11Connection;
using platform::x11::X11StatusItem;
using namespace std::chrono_literals;

namespace {

// Pixels of the symbol's colour in `area` of the screen, the top 40 rows by default, where trayer keeps its panel.
int symbolPixelsInTray(QRect area = {}) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // A null rectangle selects the default strip, so a caller with a computed area must rule out
    // an empty one first, as trayHoldsTheSymbol does with its width check.
    if (area.isNull()) area = QRect(0, 0, screen->geometry().width(), 40);
    const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // The three channel differences are summed, so slightly blended edge pixels still
            // count. With black ink, (20, 20, 19) adds up to 59 and counts, while (20, 20, 20)
            // makes 60 and does not.
            const QColor pixel = shot.pixelColor(x, y);
            if (qAbs(pixel.red() - ink.red()) + qAbs(pixel.green() - ink.green()) + qAbs(pixel.blue() - ink.blue()) <
                60)
                ++count;
        }
    return count;
}

class X11StatusItemTest : public quayline::test::X11Test {
public:
    // GoogleTest calls this once before the suite's first test, so the tests here share one
    // session and one tray. A test that installs an item has to remove it again, or its pixels
    // would raise the next baseline.
    static void SetUpTestSuite() { startSession({.tray = true}); }
};

TEST_F(X11StatusItemTest, with_a_tray_the_item_is_installed_and_shows_its_symbol_until_removed) {
    X11StatusItem item(std::make_shared<X11Connection>());
    ASSERT_TRUE(item.isAvailable());
    // The strip may hold ink-coloured pixels of its own, so this count is the baseline both for
    // the symbol's arrival and for its going.
    const int before = symbolPixelsInTray();
    ASSERT_TRUE(item.install());
    EXPECT_TRUE(item.isInstalled());
    EXPECT_TRUE(item.install()) << "installing twice keeps the first item";
    EXPECT_TRUE(quayline::test::waitUntil([&] { return symbolPixelsInTray() > before + 30; }, 10s))
        << "no symbol appeared in the tray";

    item.remove();
    EXPECT_FALSE(item.isInstalled());
    EXPECT_TRUE(quayline::test::waitUntil([&] { return symbolPixelsInTray() <= before; }, 10s))
        << "the symbol stayed in the tray";
    // A second removal must do no harm; getting past it is the whole check.
    item.remove();
}

TEST_F(X11StatusItemTest, each_of_two_quick_clicks_is_a_click) {
    X11StatusItem item(std::make_shared<X11Connection>());
    QSignalSpy clicks(&item, &X11StatusItem::clicked);
    ASSERT_TRUE(item.install());
    // The item's window is the only visible window of this process.
    std::optional<quint32> window;
    // The lambda stores each search result and tests it in one step, so `window` holds a value
    // once this assertion has passed and can be dereferenced below.
    ASSERT_TRUE(quayline::test::waitUntil(
        [&] { return (window = session().visibleWindowOf(QCoreApplication::applicationPid())).has_value(); }, 10s))
        << "the item did not show in the tray";
    // Well inside the double-click interval, so the second press comes as a double click.
    ASSERT_TRUE(
        session().run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(*window),
                       QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("--repeat"),
                       QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("1")}));
    EXPECT_TRUE(quayline::test::waitUntil([&] { return clicks.count() == 2; })) << clicks.count() << " clicks";
    item.remove();
}

TEST_F(X11StatusItemTest, the_symbol_is_drawn_at_every_tray_size) {
    const QIcon icon = X11StatusItem::symbolIcon();
    for (const int size : {16, 22, 32, 64}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.width(), size);
        int opaque = 0;
        // An outline grows with the side and not with the area, so the bound below does too: more
        // than 32 solid pixels at size 16, more than 128 at size 64. Pixels of about half opacity
        // or less are left out.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, size * 2) << size; // the outline and the bar
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 0) << "the rectangle is open inside, size " << size;
    }
}

// A session that starts with no tray: trayer comes later, and comes back after it ended.
class X11StatusItemLateTrayTest : public quayline::test::X11Test {
protected:
    // trayer's panel on the screen; empty while none shows.
    QRect trayPanel() const {
        const auto found =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--class"), QStringLiteral("^trayer$")});
        if (!found) return {};
        const auto info = session().run(QStringLiteral("xwininfo"),
                                        {QStringLiteral("-id"), QString::fromLatin1(found->split('\n').first())});
        if (!info) return {};
        const QString text = QString::fromLatin1(*info);
        // Picks the number after a label out of xwininfo's text; a label that is not found gives
        // 0. A minus sign is accepted because a window can begin left of the screen or above it.
        const auto value = [&](const char* label) {
            return QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"))
                .match(text)
                .captured(1)
                .toInt();
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    }
    // The panel grew round the symbol.
    bool trayHoldsTheSymbol() const {
        // With no panel the width is 0, and the check on it also keeps the null rectangle away
        // from symbolPixelsInTray, which would count over the whole top strip instead.
        const QRect panel = trayPanel();
        return panel.width() >= 16 && symbolPixelsInTray(panel) > 30;
    }
};

TEST_F(X11StatusItemLateTrayTest, an_item_installed_before_any_tray_goes_into_the_first_and_again_after_a_restart) {
    const auto connection = std::make_shared<X11Connection>();
    X11StatusItem item(connection);
    ASSERT_FALSE(item.isAvailable());
    EXPECT_TRUE(item.install()) << "a tray may still come";
    EXPECT_TRUE(item.isInstalled());
    EXPECT_FALSE(item.isInTray());

    // install is not called again from here on, so the item itself has to notice this tray and the
    // restarted one.
    ASSERT_TRUE(session().startTray()) << session().errorMessage().toStdString();
    EXPECT_TRUE(quayline::test::waitUntil([&] { return trayHoldsTheSymbol(); }, 10s))
        << "the tray that came later stays empty: " << trayPanel().width() << " px wide";
    EXPECT_TRUE(item.isInTray());

    ASSERT_TRUE(session().stopTray());
    ASSERT_TRUE(session().startTray()) << session().errorMessage().toStdString();
    EXPECT_TRUE(quayline::test::waitUntil([&] { return trayHoldsTheSymbol(); }, 10s))
        << "the restarted tray stays empty: " << trayPanel().width() << " px wide";

    // Removed while the tray runs, it goes; a tray that comes again later gets nothing.
    item.remove();
    EXPECT_TRUE(quayline::test::waitUntil([&] { return !trayHoldsTheSymbol(); }, 10s));
    ASSERT_TRUE(session().stopTray());
    ASSERT_TRUE(session().startTray()) << session().errorMessage().toStdString();
    connection->dispatchPendingEvents(); // the item has heard of the new tray
    EXPECT_FALSE(item.isInTray());
}

} // namespace
