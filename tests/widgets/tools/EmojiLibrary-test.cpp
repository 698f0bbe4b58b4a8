// The emoji library's sections, the widget's own recents and the desktop chooser's, and how they merge.

#include "widgets/tools/EmojiLibrary.h"
#include "widgets/tools/ToolWidgetsPlatform.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/sim/SimPasteboard.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Covers the emoji sections and the two sources of recents: the widget's own list, kept in a
// static store, and the desktop chooser's list, read from simulated settings. Recording a pick
// writes to the store and the simulated clipboard, while reading the desktop's list goes through
// the installed settings facility. The fixture connects both before a test and disconnects them
// afterwards. Expected values are built from code points, so a variation selector or skin tone is
// visible in the test.
const QString gtk4 = QStringLiteral("org.gtk.gtk4.Settings.EmojiChooser");
const QString gtk3 = QStringLiteral("org.gtk.Settings.EmojiChooser");

// One chooser entry as GSettings gives it: ((code points, name, keywords), modifier).
QVariant chooserEntry(QVariantList codePoints, qlonglong modifier = 0) {
    // A modifier of 0 stands for no skin tone. The code points stay a nested list, as one entry
    // can hold several.
    return QVariantList{QVariantList{QVariant(codePoints), QStringLiteral("name"), QVariantList{}}, modifier};
}

QString e(char32_t codePoint) {
    // Code points above U+FFFF take two QChars in a QString, so one emoji is a string and not a
    // character.
    return QString::fromUcs4(&codePoint, 1);
}

class EmojiLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        settingsFacility = std::make_shared<platform::sim::SimDesktopSettings>();
        ToolWidgetsPlatform::install(&desktop.platform(), settingsFacility);
    }
    void TearDown() override {
        WidgetStateStoreBase::removeOrphanedKeys({});
        // The platform was installed as a raw pointer into `desktop`, so it is taken out before
        // that member is destroyed.
        ToolWidgetsPlatform::install(nullptr, nullptr);
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    // Shared with the installed platform; the test keeps its own handle to add or replace schemas
    // while the code under test is using it.
    std::shared_ptr<platform::sim::SimDesktopSettings> settingsFacility;
};

TEST_F(EmojiLibraryTest, the_nine_sections_hold_222_emoji_with_selectors_where_listed) {
    const auto sections = EmojiLibrary::sections();
    ASSERT_EQ(sections.size(), 9u);
    int total = 0;
    int selectors = 0;
    for (const auto& section : sections) {
        total += int(section.emoji.size());
        for (const QString& emoji : section.emoji)
            selectors += emoji.endsWith(QChar(0xFE0F));
    }
    EXPECT_EQ(total, 222);
    // Counts emoji that end in U+FE0F, the selector asking for the colour form. Losing one would
    // leave the total at 222 and still change what is copied.
    EXPECT_EQ(selectors, 34);
    EXPECT_EQ(sections[0].id, QStringLiteral("smileys"));
    EXPECT_EQ(sections[0].emoji.first(), e(0x1F600));
    EXPECT_EQ(sections[6].title, QStringLiteral("Travel"));
    EXPECT_EQ(sections[6].emoji.size(), 20);
    EXPECT_EQ(sections[2].emoji.first(), e(0x2764) + QChar(0xFE0F));
}

TEST_F(EmojiLibraryTest, a_pick_is_copied_and_moves_to_the_front_once) {
    const QString grin = e(0x1F600), cool = e(0x1F60E), fire = e(0x1F525);
    EmojiRecents::store()->setValue({cool, grin, fire});
    EmojiRecents::record(grin);
    // Grin moves from second to first place and the others keep their order; it is not added a
    // second time.
    EXPECT_EQ(EmojiRecents::store()->value(), QStringList({grin, cool, fire}));
    EXPECT_EQ(desktop.pasteboard().text(), grin);
    int changes = 0;
    QObject::connect(EmojiRecents::store().get(), &WidgetStateStoreBase::valueChanged, [&] { ++changes; });
    EmojiRecents::record(grin);
    EXPECT_EQ(changes, 0) << "already first: nothing changes";
    const QString heart = e(0x2764) + QChar(0xFE0F);
    EmojiRecents::record(heart);
    EXPECT_EQ(desktop.pasteboard().text(), heart) << "with its selector";
}

TEST_F(EmojiLibraryTest, the_own_list_keeps_the_thirty_newest) {
    EmojiRecents::store()->setValue({});
    for (int i = 0; i < 31; ++i)
        EmojiRecents::record(e(0x1F600 + i));
    const QStringList own = EmojiRecents::store()->value();
    ASSERT_EQ(own.size(), 30);
    // The 31 picks run from U+1F600 to U+1F61E. The last is first in the list, and U+1F600, the
    // oldest, has dropped out.
    EXPECT_EQ(own.first(), e(0x1F600 + 30));
    EXPECT_EQ(own.last(), e(0x1F601));
}

TEST_F(EmojiLibraryTest, merging_puts_the_own_list_first_without_repeats_and_cuts_at_24) {
    const QString grin = e(0x1F600), fire = e(0x1F525), thumbs = e(0x1F44D), heart = e(0x2764) + QChar(0xFE0F);
    // Fire and grin are already in the own list, so the desktop's copies are skipped and thumbs
    // and heart follow in the desktop's order.
    EXPECT_EQ(EmojiRecents::merged({grin, fire}, {fire, thumbs, grin, heart}),
              QStringList({grin, fire, thumbs, heart}));
    QStringList own, system;
    for (int i = 0; i < 20; ++i) {
        own << e(0x1F600 + i);
        system << e(0x1F400 + i);
    }
    const QStringList merged = EmojiRecents::merged(own, system);
    ASSERT_EQ(merged.size(), 24);
    EXPECT_EQ(merged.mid(0, 20), own);
    // Twenty own entries leave room for four of the desktop's twenty.
    EXPECT_EQ(merged.mid(20), system.mid(0, 4));
}

TEST_F(EmojiLibraryTest, the_desktop_recents_come_from_gtk4_else_gtk3_and_odd_values_give_none) {
    EXPECT_TRUE(EmojiRecents::systemRecents().isEmpty()) << "no chooser schema installed";
    // The second entry has a 0 among its code points, a placeholder that the modifier 0x1F3FD
    // replaces. The first has neither, so it stays a single code point.
    settingsFacility->installSchema(
        gtk3,
        {{QStringLiteral("recent-emoji"), QVariantList{chooserEntry({0x1F44D}), chooserEntry({0x1F44B, 0}, 0x1F3FD)}}});
    EXPECT_EQ(EmojiRecents::systemRecents(), QStringList({e(0x1F44D), e(0x1F44B) + e(0x1F3FD)}))
        << "the skin tone goes where the entry keeps its place";
    // With both schemas present the GTK 4 list wins outright; the two are not joined.
    settingsFacility->installSchema(gtk4, {{QStringLiteral("recent-emoji"), QVariantList{chooserEntry({0x1F525})}}});
    EXPECT_EQ(EmojiRecents::systemRecents(), QStringList({e(0x1F525)}));
    // A value of the wrong type counts like a missing schema, so the GTK 3 list is used again.
    settingsFacility->installSchema(gtk4, {{QStringLiteral("recent-emoji"), QStringLiteral("not a list")}});
    EXPECT_EQ(EmojiRecents::systemRecents(), QStringList({e(0x1F44D), e(0x1F44B) + e(0x1F3FD)}));
    // GTK 4 still holds the odd value, so this list is read. A lone surrogate, a number past
    // U+10FFFF, an empty list and a plain string are skipped one by one, and the star after them
    // still gets through.
    settingsFacility->installSchema(gtk3,
                                    {{QStringLiteral("recent-emoji"),
                                      QVariantList{chooserEntry({0xD800}), chooserEntry({0x110000}), chooserEntry({}),
                                                   QStringLiteral("junk"), chooserEntry({0x2B50, 0xFE0F})}}});
    EXPECT_EQ(EmojiRecents::systemRecents(), QStringList({e(0x2B50) + QChar(0xFE0F)}))
        << "entries that are no text are skipped";
}

} // namespace
} // namespace quayline
