#include "app/DesktopTranslations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The catalogue is what changes the words: without it the same texts name the other system.
TEST(DesktopTranslationsTest, only_x11_gets_the_english_of_this_desktop) {
    const char* const finder = "Click a pinned folder to browse it in a panel instead of opening it in Finder";
    {
        const DesktopTranslations sim(platform::Backend::sim, QLocale(QLocale::English));
        EXPECT_TRUE(sim.loadedCatalogues().isEmpty());
        EXPECT_EQ(QCoreApplication::translate("Quayline", finder, "Settings search description"),
                  QLatin1String(finder));
    }
    const DesktopTranslations x11(platform::Backend::x11, QLocale(QLocale::English));
    // Looked up with any comment the code gives, and in each class's own context.
    EXPECT_EQ(
        QCoreApplication::translate("Quayline", finder, "Settings search description"),
        QStringLiteral("Click a pinned folder to browse it in a panel instead of opening it in the file manager"));
    EXPECT_EQ(
        QCoreApplication::translate("quayline::AppearanceFoldersSection", finder),
        QStringLiteral("Click a pinned folder to browse it in a panel instead of opening it in the file manager"));
    // The permissions section's rows name this desktop's things too.
    EXPECT_EQ(QCoreApplication::translate("Quayline",
                                          "Launch on Login and hiding the native Dock. These are settings you control.",
                                          "Permission overview detail"),
              QStringLiteral("Launch on Login. This is a setting you control."));
    // A text it does not hold stays the code's.
    EXPECT_EQ(QCoreApplication::translate("Quayline", "Trash"), QStringLiteral("Trash"));
}

} // namespace
} // namespace quayline
