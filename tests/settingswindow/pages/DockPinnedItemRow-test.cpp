/*
 * Checks the texts, badges and icon marks of the rows that stand for pinned dock items. A table of
 * cases builds a row straight from an item and an optional stack definition and compares title and
 * subtitle. The fixture tests instead open the real page, look rows up by their offset in the
 * pinned items list, change the settings store or the profile manager, and let desktop.settle()
 * deliver the change before reading again. Rows are looked up afresh after a settle, because an
 * update may put another widget at the same offset.
 */
#include "settingswindow/pages/DockPinnedItemRow.h"

#include "AppsProfilesPageTest.h"
#include "settings/store/DockStyleKeys.h"
#include "settingswindow/pages/DockAppGroupEditor.h"
#include "tunewell/SettingsItemList.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The id is fixed to "s1", the id the stack cases refer to, so a definition made here belongs to
// widgetStackReference("s1"). The name goes in untrimmed, and zero widgets leaves the instance
// list empty.
WidgetStackConfig pinnedRowStack(const char* name, WidgetStackConfig::SlotSize size, int widgets) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s1");
    stack.name = QString::fromUtf8(name);
    stack.slotSize = size;
    for (int n = 0; n < widgets; ++n)
        stack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    return stack;
}

// Members are numbered from 0, so groupOf(2) holds "App 0" and "App 1". The test of a group's
// member rows relies on a member's title matching its offset.
DockItem groupOf(int members) {
    std::vector<DockItem> apps;
    for (int n = 0; n < members; ++n)
        apps.push_back(DockItem::app(QStringLiteral("org.example.App%1").arg(n), QStringLiteral("App %1").arg(n)));
    return DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), apps);
}

// A subtitle of nullopt means the row has none, which is not the same as an empty string. The
// stack is the definition handed to the row; it is absent for items of other kinds and for a
// reference whose stack is not found.
struct RowTextCase {
    const char* name;
    DockItem item;
    std::optional<WidgetStackConfig> stack;
    QString title;
    std::optional<QString> subtitle;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowTextCase. The suite has no name generator and numbers its tests, so this text is what tells a
// failing case apart.
void PrintTo(const RowTextCase& row, std::ostream* out) {
    *out << row.name;
}

class DockPinnedItemRowTextTest : public ::testing::TestWithParam<RowTextCase> {};

TEST_P(DockPinnedItemRowTextTest, titles_and_subtitles_follow_the_items_kind) {
    const RowTextCase& row = GetParam();
    // The row stands alone, with no list or page to give it a badge or take its chevron away, so
    // the last two checks pin the defaults.
    DockPinnedItemRow shown({.item = row.item, .widgetStackDefinition = row.stack});
    EXPECT_EQ(shown.title(), row.title);
    EXPECT_EQ(shown.subtitle(), row.subtitle);
    EXPECT_EQ(shown.edgeBadge(), nullptr);
    EXPECT_TRUE(shown.showsChevron());
}

// One object serves as the case's definition and as the source of its expected title, so the two
// cannot drift apart. The name is nothing but whitespace and trims to an empty string.
const WidgetStackConfig blankStack = pinnedRowStack(" \n ", WidgetStackConfig::SlotSize::single, 1);

// The singular is used for exactly one: "1 App", but "0 Apps" and "3 Apps", and widgets follow the
// same rule. The slot sizes single, double_ and triple read as Small, Medium and Large. Groups
// separate their parts with a bullet and stacks with a middle dot, so the two characters must not
// be swapped. An edge has an empty title and carries its name in the subtitle.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DockPinnedItemRowTextTest,
    ::testing::Values(RowTextCase{"app", DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes")),
                                  std::nullopt, QStringLiteral("Notes"), QStringLiteral("App")},
                      RowTextCase{"folder", DockItem::folder(QStringLiteral("/srv"), QStringLiteral("Srv")),
                                  std::nullopt, QStringLiteral("Srv"), QStringLiteral("Folder")},
                      RowTextCase{"link", DockItem::url(QStringLiteral("https://a.example"), QStringLiteral("A")),
                                  std::nullopt, QStringLiteral("A"), QStringLiteral("URL")},
                      RowTextCase{"group of one", groupOf(1), std::nullopt, QStringLiteral("Tools"),
                                  QStringLiteral("App Group \u2022 1 App")},
                      RowTextCase{"group of none", groupOf(0), std::nullopt, QStringLiteral("Tools"),
                                  QStringLiteral("App Group \u2022 0 Apps")},
                      RowTextCase{"group of three", groupOf(3), std::nullopt, QStringLiteral("Tools"),
                                  QStringLiteral("App Group \u2022 3 Apps")},
                      RowTextCase{"separator", DockItem::separator(QStringLiteral("s")), std::nullopt,
                                  QStringLiteral("Separator"), std::nullopt},
                      RowTextCase{"spacer", DockItem::spacer(QStringLiteral("p")), std::nullopt,
                                  QStringLiteral("Spacer"), std::nullopt},
                      RowTextCase{"running apps", DockItem::runningAppsAnchor(), std::nullopt,
                                  QStringLiteral("Running Apps & Minimized Windows"), QStringLiteral("Running Apps")},
                      RowTextCase{"handoff", DockItem::handoffAnchor(), std::nullopt, QStringLiteral("Handoff Tile"),
                                  QStringLiteral("Handoff")},
                      RowTextCase{"edge", DockItem::zoneBoundary(DockZoneEdge::trailing), std::nullopt, QString(),
                                  QStringLiteral("Trailing Edge")},
                      RowTextCase{"stack trimmed", DockItem::widgetStackReference(QStringLiteral("s1")),
                                  pinnedRowStack("  Desk  ", WidgetStackConfig::SlotSize::double_, 3),
                                  QStringLiteral("Desk"), QStringLiteral("Medium \u00B7 3 widgets")},
                      RowTextCase{"stack of one", DockItem::widgetStackReference(QStringLiteral("s1")),
                                  pinnedRowStack("Desk", WidgetStackConfig::SlotSize::triple, 1),
                                  QStringLiteral("Desk"), QStringLiteral("Large \u00B7 1 widget")},
                      RowTextCase{"empty stack", DockItem::widgetStackReference(QStringLiteral("s1")),
                                  pinnedRowStack("Desk", WidgetStackConfig::SlotSize::single, 0),
                                  QStringLiteral("Desk"), QStringLiteral("Small \u00B7 0 widgets")},
                      RowTextCase{"stack with a blank name", DockItem::widgetStackReference(QStringLiteral("s1")),
                                  blankStack, blankStack.generatedTitle(), QStringLiteral("Small \u00B7 1 widget")},
                      RowTextCase{"stack gone", DockItem::widgetStackReference(QStringLiteral("gone")), std::nullopt,
                                  QStringLiteral("Widget Stack"), QStringLiteral("Widget Stack")}));

// The pinned items editor of the Apps & Profiles page.
class PinnedItemRowsTest : public test::AppsProfilesPageTest {
protected:
    void open(const std::vector<DockItem>& items) { openWork(items, true); }
    tunewell::SettingsItemList& list() const { return page->profilesPanel().pinnedItemList(); }
    // Null when the list has no widget at this offset and also when the widget is of another type,
    // so the tests check it before use.
    DockPinnedItemRow* row(int offset) const { return qobject_cast<DockPinnedItemRow*>(list().rowContent(offset)); }
};

TEST_F(PinnedItemRowsTest, edge_items_carry_their_edges_badge_only_while_the_dock_separates_its_edges) {
    const DockItem lead = DockItem::app(QStringLiteral("org.example.Lead"), QStringLiteral("Lead"));
    const DockItem middle = DockItem::folder(QDir::tempPath(), QStringLiteral("Temporary"));
    const DockItem tail = DockItem::app(QStringLiteral("org.example.Tail"), QStringLiteral("Tail"));
    // Five items are stored and three are listed, as the boundaries merely divide the zones. Lead
    // comes before the leading boundary, Temporary between the two and Tail after the trailing
    // one, so offsets 0, 1 and 2 stand for the leading, center and trailing zones.
    open({lead, DockItem::zoneBoundary(DockZoneEdge::leading), middle, DockItem::zoneBoundary(DockZoneEdge::trailing),
          tail});
    ASSERT_EQ(list().items().size(), 3);
    for (int offset = 0; offset < 3; ++offset) {
        ASSERT_TRUE(row(offset));
        EXPECT_EQ(row(offset)->edgeBadge(), nullptr) << "the floating dock has no edges";
    }
    // The style changes while the editor is open, so rows already on show have to take up their
    // badges.
    SettingsStore::write(SettingsKeys::dockStyle(), DockStyle::taskbar);
    desktop.settle();
    ASSERT_TRUE(row(0) && row(0)->edgeBadge());
    EXPECT_EQ(row(0)->edgeBadge()->toolTip(), QStringLiteral("Leading Edge"));
    EXPECT_EQ(row(1)->edgeBadge(), nullptr);
    ASSERT_TRUE(row(2) && row(2)->edgeBadge());
    EXPECT_EQ(row(2)->edgeBadge()->toolTip(), QStringLiteral("Trailing Edge"));
}

TEST_F(PinnedItemRowsTest, a_stacks_row_follows_the_library) {
    open({DockItem::widgetStackReference(QStringLiteral("s1"))});
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->title(), QStringLiteral("Widget Stack")) << "no such stack yet";
    manager.setWidgetStackLibrary({pinnedRowStack("Desk", WidgetStackConfig::SlotSize::double_, 2)});
    desktop.settle();
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->title(), QStringLiteral("Desk"));
    EXPECT_EQ(row(0)->subtitle(), QStringLiteral("Medium \u00B7 2 widgets"));
    // The id stays the same while name, size and count all differ, so the whole text has to be
    // read anew from the library.
    manager.setWidgetStackLibrary({pinnedRowStack("Shelf", WidgetStackConfig::SlotSize::triple, 1)});
    desktop.settle();
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->title(), QStringLiteral("Shelf"));
    EXPECT_EQ(row(0)->subtitle(), QStringLiteral("Large \u00B7 1 widget"));
}

TEST_F(PinnedItemRowsTest, a_custom_picture_marks_the_icon_also_when_registered_for_the_apps_bundle) {
    const QString own = picture("folder.png");
    const QString registered = picture("app.png");
    const DockItem folder = DockItem::folder(QDir::tempPath(), QStringLiteral("Temporary"), own);
    const DockItem appWithIcon =
        DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), registered);
    // A second profile holds the app with its picture: the pinned app here gets it through the bundle identifier.
    open({folder, DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes")),
          DockItem::app(QStringLiteral("org.example.Plain"), QStringLiteral("Plain")),
          DockItem::separator(QStringLiteral("s"))});
    // The picture is set on this profile's item alone. The pinned Notes app has none of its own,
    // so a mark on row 1 can come only from the lookup by its bundle identifier.
    DockProfile other;
    other.id = QStringLiteral("other");
    other.name = QStringLiteral("Other");
    other.configuration.pinnedItems = {appWithIcon};
    std::vector<DockProfile> profiles = manager.profiles();
    profiles.push_back(other);
    // The vector is a local copy, so the added profile counts for nothing until it is written; the
    // reload then makes the manager read the stored records.
    SettingsStore::write(SettingsKeys::dockProfiles(), profiles);
    manager.reloadStoredRecords();
    desktop.settle();
    ASSERT_EQ(list().items().size(), 4);
    EXPECT_TRUE(row(0) && row(0)->customIconMark());
    EXPECT_TRUE(row(1) && row(1)->customIconMark()) << "registered for the bundle identifier";
    // The counterchecks: neither the plain app nor the separator has a picture, on the item or
    // registered.
    EXPECT_TRUE(row(2) && !row(2)->customIconMark());
    EXPECT_TRUE(row(3) && !row(3)->customIconMark());
}

TEST_F(PinnedItemRowsTest, a_groups_members_are_pinned_item_rows_without_chevron_or_badge) {
    // Set first so that edge badges are possible at all. Under the floating style the members'
    // missing badges would prove nothing.
    SettingsStore::write(SettingsKeys::dockStyle(), DockStyle::taskbar);
    const DockItem group = groupOf(2);
    open({group, DockItem::zoneBoundary(DockZoneEdge::trailing),
          DockItem::app(QStringLiteral("t"), QStringLiteral("T"))});
    // The member list belongs to the editor of the selected group, so the group is selected and
    // the change delivered before the members are read.
    page->setSelectedItemId(group.id());
    desktop.settle();
    tunewell::SettingsItemList& members = page->profilesPanel().groupEditor().memberList();
    ASSERT_EQ(members.items().size(), 2);
    for (int offset = 0; offset < 2; ++offset) {
        const auto* member = qobject_cast<DockPinnedItemRow*>(members.rowContent(offset));
        ASSERT_TRUE(member);
        EXPECT_EQ(member->title(), QStringLiteral("App %1").arg(offset));
        EXPECT_EQ(member->subtitle(), QStringLiteral("App"));
        EXPECT_FALSE(member->showsChevron());
        EXPECT_EQ(member->edgeBadge(), nullptr);
    }
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->subtitle(), QStringLiteral("App Group \u2022 2 Apps"));
    EXPECT_TRUE(row(1) && row(1)->edgeBadge()) << "the top-level trailing app";
}

} // namespace
} // namespace quayline
