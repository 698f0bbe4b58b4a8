#include "platform/x11/X11StatusItem.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QSignalSpy>

using platform::x11::X11StatusItem;
using namespace std::chrono_literals;

namespace {

// Pixels of the symbol's colour in the tray, which trayer keeps along the top edge.
int symbolPixelsInTray() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot = screen->grabWindow(0, 0, 0, screen->geometry().width(), 40).toImage();
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (qAbs(pixel.red() - ink.red()) + qAbs(pixel.green() - ink.green()) + qAbs(pixel.blue() - ink.blue()) <
                60)
                ++count;
        }
    return count;
}

class X11StatusItemTest : public quayline::test::X11Test {
public:
    static void SetUpTestSuite() { startSession({.tray = true}); }
};

TEST_F(X11StatusItemTest, with_a_tray_the_item_is_installed_and_shows_its_symbol_until_removed) {
    X11StatusItem item;
    ASSERT_TRUE(item.isAvailable());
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
    item.remove();
}

TEST_F(X11StatusItemTest, each_of_two_quick_clicks_is_a_click) {
    X11StatusItem item;
    QSignalSpy clicks(&item, &X11StatusItem::clicked);
    ASSERT_TRUE(item.install());
    // The item's window is the only visible window of this process.
    std::optional<quint32> window;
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
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, size * 2) << size; // the outline and the bar
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 0) << "the rectangle is open inside, size " << size;
    }
}

} // namespace
