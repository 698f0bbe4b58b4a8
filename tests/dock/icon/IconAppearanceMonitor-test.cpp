/*
 * Runs IconAppearanceMonitor against a simulated desktop and watches what follows a change of icon
 * theme or colour scheme: the shared profile manager's custom icon version rises by one, and a
 * theme change also leaves DockIconPixmapCache empty. The tests change the simulated appearance,
 * let the desktop settle, and then compare the version with one read earlier. The fixture installs
 * its own manager as the shared one, and the tests change Qt's process-wide icon theme, so the
 * destructor clears the first and restores the second.
 */
#include "dock/icon/IconAppearanceMonitor.h"

#include "dock/icon/DockIconPixmapCache.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class IconAppearanceMonitorTest : public ::testing::Test {
protected:
    IconAppearanceMonitorTest() { DockProfileManager::setShared(&profiles); }
    ~IconAppearanceMonitorTest() override {
        // The shared pointer refers to a member of this fixture, so it is cleared in the
        // destructor body, which runs before the members are destroyed.
        DockProfileManager::setShared(nullptr);
        QIcon::setThemeName(themeBefore);
    }
    static void cacheOnePicture() {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        DockIconPixmapCache::pixmap(std::make_shared<const IconImage>(IconImage{image, QSizeF(8, 8)}), 48, 1, 1);
    }

    // Members are destroyed in reverse order, so the monitor goes before the profiles and the
    // desktop, and the temporary settings outlive them all.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
    IconAppearanceMonitor monitor{desktop.platform()};
    QString themeBefore = QIcon::themeName();
    platform::sim::SimAppearance& appearance =
        static_cast<platform::sim::SimAppearance&>(desktop.platform().appearance());
};

TEST_F(IconAppearanceMonitorTest, a_new_icon_theme_empties_the_cache_and_raises_the_icon_version_once) {
    appearance.setIconThemeName(QStringLiteral("hicolor"));
    monitor.start();
    // The repeated start is deliberate: a later change may raise the version by one and not by
    // two, so starting twice must not double the reaction.
    monitor.start();
    ASSERT_TRUE(desktop.settle());
    const int version = profiles.customIconVersion();
    EXPECT_EQ(profiles.customIconVersion(), version) << "the first reading is only the reference";

    cacheOnePicture();
    ASSERT_GT(DockIconPixmapCache::count(), 0);
    // A pinned folder's picture, shared by the cells that show it until what it was drawn from changes.
    const auto folderPicture = [&] {
        return DockItemIconPresentation::forItem(desktop.platform(), DockItem::folder(QStringLiteral("/tmp"), "tmp"),
                                                 {}, 4, 48)
            .image;
    };
    const SharedIconImage before = folderPicture();
    // Equal pictures from unchanged inputs give the later inequality its meaning, since sharing
    // works until the theme changes.
    ASSERT_EQ(folderPicture(), before);
    appearance.setIconThemeName(QStringLiteral("Adwaita"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(profiles.customIconVersion(), version + 1);
    EXPECT_EQ(DockIconPixmapCache::count(), 0);
    EXPECT_NE(folderPicture(), before) << "the rebuilt cell draws from the new theme";
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));

    // The colour scheme counts too; the same reading again does nothing.
    appearance.setSystemColorScheme(platform::ColorScheme::dark);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(profiles.customIconVersion(), version + 2);
    appearance.setIconThemeName(QStringLiteral("Adwaita"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(profiles.customIconVersion(), version + 2);
}

TEST_F(IconAppearanceMonitorTest, a_stopped_monitor_sees_nothing_and_a_restart_takes_a_new_reference) {
    monitor.start();
    monitor.stop();
    const int version = profiles.customIconVersion();
    appearance.setIconThemeName(QStringLiteral("Adwaita"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(profiles.customIconVersion(), version);
    // The theme changed while the monitor was stopped, and the restart takes it as the new
    // reference, so the missed change is not reported late.
    monitor.start();
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(profiles.customIconVersion(), version);
}

} // namespace
} // namespace quayline
