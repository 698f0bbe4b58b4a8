/*
 * Drives a DrawerAppsSettingsSection directly, without showing it, and checks what it leaves in
 * the settings store, in its own list and in its detail pane. The fixture pairs a temporary store
 * with a section whose folder chooser answers from a member the test sets. A test seeds the drawer
 * list through the store or the section's add methods, performs an operation and reads the stored
 * names back. Selection goes by item id while deletions and moves go by row index, so the order of
 * the seeded items matters.
 */
#include "settingswindow/pages/DrawerAppsSettingsSection.h"

#include "model/DrawerAppKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

const DockItem editor = DockItem::app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
const DockItem mail = DockItem::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"));
const DockItem music = DockItem::app(QStringLiteral("org.example.Music"), QStringLiteral("Music"));
const DockItem projects = DockItem::folder(QStringLiteral("/home/user/Projects"), QStringLiteral("Projects"));

QStringList namesOf(const std::vector<DockItem>& items) {
    QStringList names;
    for (const DockItem& item : items)
        names << item.displayName();
    return names;
}

// Compares display names, not ids, so two folder entries with different paths can both read as
// "Projects".
QStringList stored() {
    return namesOf(SettingsStore::read(SettingsKeys::drawerApps()));
}

class DrawerAppsSectionTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambda reads m_folderAnswer when it is called, so a test can change the answer
        // between two addFolder calls on the same section. An empty answer stands for a cancelled
        // chooser.
        m_section = std::make_unique<DrawerAppsSettingsSection>(DrawerAppsSettingsSection::Services{
            nullptr, {}, [this]() -> std::optional<DockItem> { return m_folderAnswer; }});
    }
    void pin(std::vector<DockItem> items) {
        SettingsStore::write(SettingsKeys::drawerApps(), std::move(items));
        // Runs whatever the write has queued before the test goes on to select, delete or move
        // rows.
        QCoreApplication::processEvents();
    }
    bool showsPlaceholder() const {
        // A widget released with deleteLater stays a child until its DeferredDelete event is
        // delivered, and processEvents alone does not deliver it here. Without this line
        // findChildren could still find labels of the earlier detail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the detail shown before
        for (const QLabel* label : m_section->detail()->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Select an app to view details")) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the section goes first, while the answer its
    // lambda reads and the store still exist.
    test::TemporarySettingsStore m_store;
    std::optional<DockItem> m_folderAnswer;
    std::unique_ptr<DrawerAppsSettingsSection> m_section;
};

TEST_F(DrawerAppsSectionTest, adds_each_item_once_and_a_folder_by_its_path) {
    m_section->addItem(editor);
    m_section->addItem(editor);
    m_folderAnswer = projects;
    m_section->addFolder();
    m_section->addFolder();
    m_folderAnswer = DockItem::folder(QStringLiteral("/home/user/Projects/"), QStringLiteral("Projects"));
    m_section->addFolder(); // another path to the same folder is another entry
    m_folderAnswer.reset();
    m_section->addFolder(); // cancelled
    // Editor twice gives one row, the same folder path twice gives one, the path with a trailing
    // slash one more and the cancelled chooser none: three rows.
    EXPECT_EQ(stored(), (QStringList{"Editor", "Projects", "Projects"}));
    EXPECT_EQ(m_section->list()->items().size(), 3);
}

TEST_F(DrawerAppsSectionTest, deleting_the_selected_row_shows_the_placeholder_and_another_keeps_the_detail) {
    pin({editor, mail, music});
    m_section->select(mail.id());
    EXPECT_FALSE(showsPlaceholder());
    // Row 0 is Editor. Mail slides from row 1 to row 0 and must stay selected, which a selection
    // held by index would get wrong.
    m_section->deleteItems({0});
    EXPECT_EQ(stored(), (QStringList{"Mail", "Music"}));
    EXPECT_EQ(m_section->selectedAppId(), mail.id());
    EXPECT_EQ(m_section->selectedItem(), mail);

    // The same index now names Mail, the selected row, so this time the selection has to go.
    m_section->deleteItems({0});
    EXPECT_EQ(m_section->selectedAppId(), std::nullopt);
    EXPECT_TRUE(showsPlaceholder());
}

TEST_F(DrawerAppsSectionTest, the_trash_button_always_clears_the_selection) {
    pin({editor, mail});
    m_section->select(mail.id());
    // Editor is not the selected item, yet the selection is cleared all the same. deleteItems
    // keeps it in the matching case.
    m_section->removeItem(editor);
    EXPECT_EQ(stored(), QStringList{"Mail"});
    EXPECT_EQ(m_section->selectedAppId(), std::nullopt);
    EXPECT_TRUE(showsPlaceholder());

    // The detail's own button, which goes with the detail it stands in.
    m_section->select(mail.id());
    QPushButton* trash = nullptr;
    for (QPushButton* button : m_section->detail()->findChildren<QPushButton*>())
        if (button->accessibleName() == QStringLiteral("Remove")) trash = button;
    ASSERT_NE(trash, nullptr);
    trash->click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(showsPlaceholder());
}

struct MoveCase {
    const char* name;
    // Row indexes as they are before the move; the destination is counted in that same list, so
    // with four rows it runs from 0 to 4.
    std::set<int> offsets;
    int destination;
    QStringList result;
};

class DrawerAppsMoveTest : public DrawerAppsSectionTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(DrawerAppsMoveTest, moves_as_a_list_move_counting_the_destination_before_it) {
    pin({editor, mail, music, projects});
    m_section->moveItems(GetParam().offsets, GetParam().destination);
    EXPECT_EQ(stored(), GetParam().result);
    EXPECT_EQ(m_section->list()->items().size(), 4);
}

// For two_apart_forward, rows 0 and 2 leave Mail and Projects; destination 4 less the two rows
// taken from before it is 2, so Editor and Music land at the end in their old order. For
// just_after_itself, 2 less 1 is 1, where Mail already was.
INSTANTIATE_TEST_SUITE_P(Moves, DrawerAppsMoveTest,
                         testing::Values(MoveCase{"first_to_end", {0}, 4, {"Mail", "Music", "Projects", "Editor"}},
                                         MoveCase{"last_to_front", {3}, 0, {"Projects", "Editor", "Mail", "Music"}},
                                         MoveCase{"onto_itself", {1}, 1, {"Editor", "Mail", "Music", "Projects"}},
                                         MoveCase{"just_after_itself", {1}, 2, {"Editor", "Mail", "Music", "Projects"}},
                                         MoveCase{
                                             "two_apart_forward", {0, 2}, 4, {"Mail", "Projects", "Editor", "Music"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawerAppsSectionTest, shows_the_bundle_id_only_for_apps_and_the_sort_order_leaves_the_list_alone) {
    pin({music, projects, editor});
    m_section->select(editor.id());
    auto infoRows = m_section->detail()->findChildren<tunewell::SettingsInfoRow*>();
    ASSERT_EQ(infoRows.size(), 1);
    EXPECT_EQ(infoRows[0]->value(), QStringLiteral("org.example.Editor"));
    m_section->select(projects.id());
    // Clears out the detail of Editor, whose info row would otherwise still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_section->detail()->findChildren<tunewell::SettingsInfoRow*>().isEmpty());

    m_section->sortOrderPicker()->choose(QVariant::fromValue(int(DrawerAppSortOrder::manual)));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::drawerAppSortOrder()), DrawerAppSortOrder::manual);
    // The pinned order is not alphabetical, so a list that had been sorted would fail here.
    EXPECT_EQ(m_section->list()->items(), (QStringList{music.id(), projects.id(), editor.id()}));
    EXPECT_EQ(m_section->sortOrderPicker()->optionTexts(), (QStringList{"A to Z", "Dock Profile Order"}));
}

TEST_F(DrawerAppsSectionTest, an_empty_list_says_the_drawer_falls_back_to_the_dock_profiles) {
    const auto states = m_section->list()->findChildren<tunewell::SettingsEmptyState*>();
    ASSERT_EQ(states.size(), 1);
    bool subtitle = false;
    for (const QLabel* label : states[0]->findChildren<QLabel*>())
        subtitle |= label->text() == QStringLiteral("The panel falls back to your dock profile apps");
    EXPECT_TRUE(subtitle);
    EXPECT_TRUE(showsPlaceholder());
}

} // namespace
} // namespace quayline
