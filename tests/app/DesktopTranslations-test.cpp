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
    // The pinned items editor's instruction names no other system's dock.
    EXPECT_EQ(QCoreApplication::translate(
                  "Quayline", "Drag items to reorder. Use separators and spacers to create native Dock-style groups.",
                  "Pinned items editor instruction"),
              QStringLiteral("Drag items to reorder. Use separators and spacers to create groups."));
    // The monitors' panel row names this desktop's program.
    EXPECT_EQ(QCoreApplication::translate("SystemWidgetPanel", "Open Activity Monitor"),
              QStringLiteral("Open System Monitor"));
    // A text it does not hold stays the code's.
    EXPECT_EQ(QCoreApplication::translate("Quayline", "Trash"), QStringLiteral("Trash"));
}

// The memory breakdown names what Linux keeps: the kernel's own memory and the compressed swap cache.
TEST(DesktopTranslationsTest, the_memory_breakdown_names_this_systems_memory_on_x11) {
    const DesktopTranslations x11(platform::Backend::x11, QLocale(QLocale::English));
    EXPECT_EQ(QCoreApplication::translate("MemoryPanel", "Wired Memory"), QStringLiteral("Kernel Memory"));
    EXPECT_EQ(QCoreApplication::translate("MemoryPanel", "Compressed"), QStringLiteral("Compressed Swap"));
    EXPECT_EQ(QCoreApplication::translate("MemoryWidget", "Wired"), QStringLiteral("Kernel"));
    EXPECT_EQ(QCoreApplication::translate("MemoryWidget", "Compressed"), QStringLiteral("Compressed Swap"));
}

// The shelf's share zone only opens what is dropped with an app the user picks: no nearby sharing is named.
TEST(DesktopTranslationsTest, file_tray_texts_name_no_nearby_sharing_on_x11) {
    const DesktopTranslations x11(platform::Backend::x11, QLocale(QLocale::English));
    const char* const texts[] = {
        "Show the card backgrounds behind shelf sections \u2014 File Tray, folders, AirDrop, and Open Apps. Turn off "
        "for a cleaner, higher-contrast look.",
        "Show or hide the card backgrounds behind shelf sections \u2014 File Tray, folders, AirDrop, and Open Apps",
        "AirDrop",
        "AirDrop Section",
        "AirDrop All (%lld)",
        "Show an AirDrop drop zone section in the open shelf",
        "Send files through AirDrop or another transfer app",
    };
    for (const char* const english : texts) {
        const QString shown = QCoreApplication::translate("Quayline", english, "Settings control description");
        EXPECT_NE(shown, QString::fromUtf8(english)) << english;
        EXPECT_FALSE(shown.contains(QLatin1String("AirDrop"))) << english;
    }
}

} // namespace
} // namespace quayline
