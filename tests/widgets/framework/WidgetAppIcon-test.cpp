/*
 * Checks the icon drawn for an application id, both for an application that is missing and for one
 * installed in a simulated desktop. Icons are read in the background, so the first request may
 * give the generic icon and the test polls until the real one appears. The fixture clears the
 * shared icon cache before and after each test, so no result carries over to the next.
 */
#include "widgets/framework/WidgetAppIcon.h"
#include "widgets/framework/WidgetKitView.h"

#include "KitViewPixels.h"
#include "support/WaitUntil.h"

#include "model/DesktopEntryIcons.h"
#include "model/ThemeIcon.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThreadPool>

namespace quayline {
namespace {

class WidgetAppIconTest : public ::testing::Test {
protected:
    WidgetAppIconTest() { DesktopEntryIcons::clear(); }
    ~WidgetAppIconTest() override {
        // Work left in the global pool must end before the cache is cleared, or it could fill it
        // again, and before `desktop` is destroyed, which happens after this body.
        QThreadPool::globalInstance()->waitForDone();
        DesktopEntryIcons::clear();
    }

    // An installed application whose icon is a red picture.
    void installRedApp(const QString& id) {
        const QString data = desktop.platform().fileLocations().roots().dataHome;
        QDir().mkpath(data + QStringLiteral("/applications"));
        QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::red);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(pixels.save(data + QStringLiteral("/red.png"), "PNG"));
        QFile entry(data + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // The icon is given as an absolute path, so no icon theme is involved.
        entry.write("[Desktop Entry]\nType=Application\nName=Red\nExec=true\nIcon=" + data.toUtf8() + "/red.png\n");
    }
    QImage drawn(const WidgetAppIcon& icon) {
        return test::render(QSize(40, 20), [&](QPainter& painter, const QRectF& rect) { icon.paint(painter, rect); });
    }

    platform::sim::SimDesktop desktop;
};

TEST_F(WidgetAppIconTest, an_application_that_is_not_installed_shows_the_generic_icon) {
    const WidgetAppIcon icon{QStringLiteral("org.example.Missing"), &desktop.platform()};
    EXPECT_EQ(icon.image().pixels, ThemeIcon::generic(GenericIcon::application).pixels);
    // An icon with neither id nor platform falls back to the same picture.
    EXPECT_EQ(WidgetAppIcon{}.image().pixels, ThemeIcon::generic(GenericIcon::application).pixels);
}

TEST_F(WidgetAppIconTest, an_installed_application_shows_its_own_icon_stretched_over_the_frame) {
    installRedApp(QStringLiteral("org.example.Red"));
    const WidgetAppIcon icon{QStringLiteral("org.example.Red"), &desktop.platform()};
    icon.image(); // starts the entry's read; the generic icon stands in until it is in
    ASSERT_TRUE(test::waitUntil([&] { return test::isMostly(drawn(icon).pixelColor(20, 10), Qt::red); }));
    const QImage picture = drawn(icon);
    // The picture is square and the frame 40 × 20. Fitted, it would cover only x from 10 to 30 and
    // leave this pixel and the one at 38 transparent.
    EXPECT_TRUE(test::isMostly(picture.pixelColor(1, 1), Qt::red)) << "stretched, not fitted";
    EXPECT_TRUE(test::isMostly(picture.pixelColor(38, 18), Qt::red));

    // A panel's icon is the same drawing.
    WidgetKitView<WidgetAppIcon> view(icon);
    view.resize(40, 20);
    EXPECT_TRUE(test::isMostly(view.grab().toImage().pixelColor(20, 10), Qt::red));
    // Clicks pass through the icon to the widget beneath it.
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace quayline
