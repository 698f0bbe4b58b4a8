/*
 * Drives a settings section that edits the stored list of action button slots, and checks how a
 * list row describes one slot. The section tests start from three stored slots and judge the
 * section by what lands in the settings store, by the indexes its editor factory is called with
 * and by the placeholder label in its detail area. The row tests need neither store nor section,
 * as they pass built items to two static functions.
 */
#include "settingswindow/pages/ActionButtonSettingsSection.h"

#include "model/ActionButtonKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/ActionButtonListRow.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

ActionButtonItem slotOf(const char* id, ActionButtonAction action, const char* symbol = "gear") {
    ActionButtonItem item;
    item.id = QLatin1String(id);
    item.action = std::move(action);
    item.sfSymbol = QLatin1String(symbol);
    return item;
}

// Reads the ids back from the store, not from the section, so the order checked is the one that
// was saved.
QStringList storedIds() {
    QStringList ids;
    for (const ActionButtonItem& item : SettingsStore::read(SettingsKeys::actionButtonConfiguration()).buttons)
        ids << item.id;
    return ids;
}

class ActionButtonSectionTest : public testing::Test {
protected:
    void SetUp() override {
        ActionButtonConfiguration config;
        config.buttons = {slotOf("a", ActionButtonAction::openSettings()), slotOf("b", ActionButtonAction::quitApp()),
                          slotOf("c", ActionButtonAction::none(), "")};
        // A field beside the list, watched to see that adding a slot keeps the rest of the
        // configuration.
        config.slimLayout = true;
        SettingsStore::write(SettingsKeys::actionButtonConfiguration(), config);
        m_section = std::make_unique<ActionButtonSettingsSection>([this](int index) {
            m_editorsMade.push_back(index);
            auto* editor = new QLabel(QString::number(index));
            return editor;
        });
    }
    bool showsPlaceholder() const {
        // Widgets given to deleteLater stay children until their deletion event is delivered, and
        // no event loop runs here. Without this an old placeholder could still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QLabel* label : m_section->detail()->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Select a slot to edit")) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the section goes first, before the vector its
    // factory writes to and before the store.
    test::TemporarySettingsStore m_store;
    std::vector<int> m_editorsMade;
    std::unique_ptr<ActionButtonSettingsSection> m_section;
};

TEST_F(ActionButtonSectionTest, opens_the_first_slot_when_shown_and_a_chosen_slot_in_a_fresh_editor) {
    EXPECT_TRUE(showsPlaceholder());
    m_section->show();
    EXPECT_EQ(m_section->editingSlotId(), QStringLiteral("a"));
    EXPECT_EQ(m_editorsMade, std::vector<int>{0});
    m_section->edit(QStringLiteral("c"));
    // Slot c is third in the list, so the factory gets index 2 after the 0 from showing the
    // section.
    EXPECT_EQ(m_editorsMade, (std::vector<int>{0, 2}));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(m_section->note()), QStringLiteral("controlCenter.quickActions"));
}

TEST_F(ActionButtonSectionTest, adding_appends_an_empty_slot_and_keeps_the_selection_and_the_layout) {
    m_section->edit(QStringLiteral("b"));
    m_section->addSlot();
    const ActionButtonConfiguration config = SettingsStore::read(SettingsKeys::actionButtonConfiguration());
    ASSERT_EQ(config.buttons.size(), 4u);
    const ActionButtonItem& added = config.buttons.back();
    // A UUID written without braces has 36 characters: 32 hex digits and 4 hyphens.
    EXPECT_EQ(added.id.size(), 36);
    EXPECT_EQ(added.action.kind, ActionButtonAction::Kind::none);
    EXPECT_TRUE(added.sfSymbol.isEmpty());
    EXPECT_FALSE(added.isPriority);
    EXPECT_TRUE(added.showsInControlPanel);
    EXPECT_TRUE(added.confirmsDestructiveAction);
    EXPECT_FALSE(added.customTitle.has_value());
    EXPECT_TRUE(config.slimLayout);
    EXPECT_EQ(m_section->editingSlotId(), QStringLiteral("b"));
    // The one entry comes from opening b; adding a slot neither opens the new one nor rebuilds the
    // editor.
    EXPECT_EQ(m_editorsMade, std::vector<int>{1});
}

TEST_F(ActionButtonSectionTest, moving_keeps_the_editor_and_removing_the_edited_slot_shows_the_placeholder) {
    m_section->edit(QStringLiteral("b"));
    QWidget* editor = m_section->slotEditor();
    // Row 1 goes to the front, so a, b, c becomes b, a, c. The selection follows the slot's id,
    // and its index falls from 1 to 0 while the editor widget stays the same.
    m_section->moveSlots({1}, 0);
    EXPECT_EQ(storedIds(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(m_section->slotEditor(), editor);
    EXPECT_EQ(m_section->selectedSlotIndex(), 0);

    m_section->deleteSlots({2}); // another slot
    EXPECT_EQ(storedIds(), (QStringList{"b", "a"}));
    EXPECT_EQ(m_section->slotEditor(), editor);

    // After the move index 0 is b, the slot being edited, so its editor has to go as well.
    m_section->deleteSlots({0});
    EXPECT_EQ(storedIds(), QStringList{"a"});
    EXPECT_EQ(m_section->editingSlotId(), std::nullopt);
    EXPECT_TRUE(showsPlaceholder());
}

struct ListRowCase {
    const char* name;
    ActionButtonItem item;
    std::optional<QString> subtitle;
    QString symbol;
};

class ActionButtonListRowTest : public testing::TestWithParam<ListRowCase> {};

TEST_P(ActionButtonListRowTest, names_the_action_and_its_symbol) {
    EXPECT_EQ(ActionButtonListRow::subtitleOf(GetParam().item), GetParam().subtitle);
    EXPECT_EQ(ActionButtonListRow::symbolOf(GetParam().item), GetParam().symbol);
}

ActionButtonItem titled(ActionButtonItem item, const char* title) {
    item.customTitle = QLatin1String(title);
    return item;
}

// An empty slot shows the dashed square even though it has a star stored, while an action without
// a symbol gets the question mark. A renamed slot has its action's default title as subtitle, and
// a shortcut has one without being renamed.
INSTANTIATE_TEST_SUITE_P(Rows, ActionButtonListRowTest,
                         testing::Values(ListRowCase{"empty_slot", slotOf("e", ActionButtonAction::none(), "star"),
                                                     std::nullopt, "square.dashed"},
                                         ListRowCase{"no_symbol", slotOf("q", ActionButtonAction::quitApp(), ""),
                                                     std::nullopt, "questionmark"},
                                         ListRowCase{"renamed",
                                                     titled(slotOf("s", ActionButtonAction::openSettings()), "Prefs"),
                                                     ActionButtonAction::openSettings().defaultTitle(), "gear"},
                                         ListRowCase{"shortcut", slotOf("r", ActionButtonAction::runShortcut("Focus")),
                                                     QString("Run Shortcut"), "gear"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
