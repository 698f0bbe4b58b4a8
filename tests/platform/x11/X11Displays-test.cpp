#include "platform/x11/X11Displays.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>

using platform::DisplayInfo;
using platform::x11::X11Displays;
using quayline::test::waitUntil;

namespace {

// An unusual size, so that a test that ended up on another display would notice.
class X11DisplaysTest : public quayline::test::X11Test {
public:
    static void SetUpTestSuite() { startSession({.width = 1024, .height = 640}); }
};

TEST_F(X11DisplaysTest, application_runs_on_the_private_display) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 640));

    QWidget window;
    const QString title = QStringLiteral("x11-fixture-%1").arg(QCoreApplication::applicationPid());
    window.setWindowTitle(title);
    window.resize(200, 100);
    window.show();
    EXPECT_TRUE(waitUntil([&] {
        return session()
            .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
            .has_value();
    })) << "the window is not mapped on "
        << session().display().toStdString();
}

TEST_F(X11DisplaysTest, reports_the_screen_bottom_left_origin_and_follows_the_work_area) {
    X11Displays displays;
    const auto all = displays.displays();
    ASSERT_EQ(all.size(), 1);
    const DisplayInfo screen = all.first();
    EXPECT_EQ(screen.frame, QRectF(0, 0, 1024, 640));
    EXPECT_EQ(screen.visibleFrame, QRectF(0, 0, 1024, 640));
    EXPECT_TRUE(screen.isMain);
    EXPECT_EQ(screen.vendorNumber, 0u) << "Xvfb has no EDID";
    EXPECT_EQ(displays.mainDisplay(), screen);
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("300")}));
    EXPECT_EQ(displays.displayUnderPointer(), screen);

    // A panel along the top edge takes 30 pixels: Qt's top-left available area starts at y = 30,
    // the bottom-left-origin visible frame still starts at y = 0 and ends 30 pixels short of the top.
    QSignalSpy changed(&displays, &platform::Displays::displaysChanged);
    ASSERT_TRUE(session().startClient(
        QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"),
                                   QStringLiteral("30"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")}))
        << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return displays.displays().value(0).visibleFrame.height() == 610; }));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 30, 1024, 610));
    EXPECT_EQ(displays.displays().value(0).visibleFrame, QRectF(0, 0, 1024, 610));
    EXPECT_EQ(displays.displays().value(0).frame, QRectF(0, 0, 1024, 640));
}

} // namespace
