/*
 * Drives a text list editor through its own buttons and fields and checks what reaches the list it
 * is bound to. The fixture holds that list: the binding reads `rows`, and its setter copies each
 * new list into both `rows` and `lastWrite`. Each test fills `rows` before it constructs the
 * editor, acts on the widgets, then compares the fixture's list with the rows on show.
 */
#include "widgets/framework/BuiltInWidgetTextListEditor.h"

#include "tunewell/SettingsListAddButton.h"
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

class BuiltInWidgetTextListEditorTest : public testing::Test {
protected:
    WidgetBinding<QStringList> binding() {
        return {[this] { return rows; },
                [this](const QStringList& changed) {
                    rows = changed;
                    lastWrite = changed;
                }};
    }

    QStringList rows;
    // Empty until the setter runs, which tells a written empty list apart from no write at all.
    std::optional<QStringList> lastWrite;
};

TEST_F(BuiltInWidgetTextListEditorTest, added_rows_stay_empty_and_equal_rows_are_both_kept) {
    rows = {QStringLiteral("Milk")};
    BuiltInWidgetTextListEditor editor(QStringLiteral("Items"), QStringLiteral("Item"), binding());
    editor.show();
    editor.addButton()->click();
    editor.addButton()->click();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Milk"), QString(), QString()}));
    ASSERT_EQ(editor.rowCount(), 3);
    EXPECT_EQ(editor.field(2)->placeholderText(), QStringLiteral("Item"));
    // Only the third row gets keys, so the second stays an empty string between two entries that
    // differ by one trailing blank.
    QTest::keyClicks(editor.field(2), QStringLiteral("Milk "));
    // Stored as typed, repeated and untrimmed.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Milk"), QString(), QStringLiteral("Milk ")}));
}

TEST_F(BuiltInWidgetTextListEditorTest, removing_the_only_row_writes_an_empty_list) {
    rows = {QStringLiteral("Only")};
    BuiltInWidgetTextListEditor editor(QStringLiteral("Items"), QString(), binding());
    editor.show();
    editor.removeButton(0)->click();
    ASSERT_TRUE(lastWrite);
    EXPECT_TRUE(lastWrite->isEmpty());
    EXPECT_EQ(editor.rowCount(), 0);
}

TEST_F(BuiltInWidgetTextListEditorTest, removing_a_middle_row_keeps_the_order_and_a_stale_edit_is_dropped) {
    rows = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    BuiltInWidgetTextListEditor editor(QStringLiteral("Items"), QString(), binding());
    editor.show();
    // Held weakly, so if removal deleted the field the assertion below would fail instead of the
    // test using a dangling pointer.
    QPointer<QLineEdit> last = editor.field(2);
    editor.removeButton(1)->click();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(editor.field(1)->text(), QStringLiteral("c"));
    // The list shrank behind the third row's field before it reported an edit.
    ASSERT_TRUE(last);
    // The signal is raised by hand for index 2 of a list that now has two entries; it must neither
    // append "late" nor overwrite "c".
    Q_EMIT last->textEdited(QStringLiteral("late"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

} // namespace
} // namespace quayline
