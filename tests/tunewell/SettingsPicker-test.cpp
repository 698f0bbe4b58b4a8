/*
 * Tests the pickers, the text beside a row's trailing control and the secure text field. For both
 * pickers a value set from code moves the selection silently, while a choice emits `chosen` with
 * the option's tag, so a bound value can be written back without a loop of signals. The layout
 * tests show real widgets and compare their sizes with font metrics instead of fixed pixel counts.
 */
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsPickerTest, an_absent_or_empty_footnote_shows_none_and_leaves_no_gap) {
    SettingsPicker absent(QStringLiteral("Style"), std::nullopt, std::nullopt);
    // A present but empty footnote must act like an absent one: no label, and no spacing left
    // behind, which the equal heights below prove.
    SettingsPicker empty(QStringLiteral("Style"), std::nullopt, QString());
    SettingsPicker noted(QStringLiteral("Style"), std::nullopt, QStringLiteral("Applies to new windows"));
    EXPECT_EQ(absent.footnote(), nullptr);
    EXPECT_EQ(empty.footnote(), nullptr);
    EXPECT_EQ(empty.sizeHint().height(), absent.sizeHint().height());
    ASSERT_NE(noted.footnote(), nullptr);
    EXPECT_EQ(noted.footnote()->text(), QStringLiteral("Applies to new windows"));
    EXPECT_GT(noted.sizeHint().height(), absent.sizeHint().height());
}

TEST(SettingsPickerTest, a_choice_writes_its_tag_and_the_bound_value_moves_the_shown_one_silently) {
    SettingsPicker picker(QStringLiteral("Style"), QStringLiteral("How it looks"), std::nullopt);
    picker.addOption(QStringLiteral("Light"), 1);
    picker.addOption(QStringLiteral("Dark"), 2);
    QSignalSpy chosen(&picker, &SettingsPicker::chosen);
    // The spy is already listening, so a signal sent by this call would be counted.
    picker.setSelection(2);
    EXPECT_EQ(picker.selection(), QVariant(2));
    EXPECT_EQ(chosen.count(), 0);
    picker.choose(1);
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the tag 1 given to addOption, not the title "Light".
    EXPECT_EQ(chosen.first().first(), QVariant(1));

    SettingsSegmentedPicker segmented(QStringLiteral("Position"));
    // Tags are QVariants, so strings serve here as integers do above.
    segmented.addOption(QStringLiteral("Left"), QStringLiteral("left"));
    segmented.addOption(QStringLiteral("Right"), QStringLiteral("right"));
    QSignalSpy segments(&segmented, &SettingsSegmentedPicker::chosen);
    segmented.setSelection(QStringLiteral("right"));
    EXPECT_EQ(segmented.selection(), QVariant(QStringLiteral("right")));
    EXPECT_EQ(segments.count(), 0);
    segmented.choose(QStringLiteral("left"));
    ASSERT_EQ(segments.count(), 1);
    EXPECT_EQ(segments.first().first(), QVariant(QStringLiteral("left")));
}

// A row's description wraps only where the row leaves it no room: beside the trailing control it takes the rest of
// the row, not the narrow width a wrapping label guesses for itself.
TEST(SettingsTitleLineTest, a_description_takes_the_width_the_trailing_control_leaves) {
    const QString description = QStringLiteral("Which physical side of the initializer modifier triggers shortcuts.");
    SettingsPicker picker(QStringLiteral("Modifier Key Side"), description, std::nullopt);
    // The option gives the picker's trailing control a real title to show, which takes its share
    // of the row.
    picker.addOption(QStringLiteral("Both Sides"), 0);
    SettingsToggle toggle(QStringLiteral("Enable Keyboard Shortcuts"), description);
    for (QWidget* row : {static_cast<QWidget*>(&picker), static_cast<QWidget*>(&toggle)}) {
        // heightForWidth returns -1 for a widget whose height does not depend on its width, and
        // the size hint is used then.
        row->resize(760, row->heightForWidth(760) > 0 ? row->heightForWidth(760) : row->sizeHint().height());
        row->show();
        // Label geometry is read below, so the row has to be on screen and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(row));
        const auto* text = row->findChild<QLabel*>(QStringLiteral("settingsDescription"));
        ASSERT_NE(text, nullptr);
        // The label must be at least as wide as the whole sentence set on one line; a narrower one
        // would have to wrap.
        EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance(description))
            << text->width() << " of a row of " << row->width();
        // Two wrapped lines would take at least twice the line spacing, so staying under that
        // means a single line.
        EXPECT_LT(text->height(), 2 * QFontMetrics(text->font()).lineSpacing()) << "on one line";
    }
}

TEST(SettingsTextFieldTest, the_secure_field_masks_and_writes_every_keystroke) {
    SettingsSecureField field(QStringLiteral("Token"), QStringLiteral("Paste a token"));
    field.resize(600, field.sizeHint().height());
    field.show();
    QSignalSpy edits(&field, &SettingsTextField::textEdited);
    // Three separate key presses, so three signals: edits are reported as they are typed, not when
    // editing ends.
    QTest::keyClicks(field.field(), QStringLiteral("abc"));
    EXPECT_EQ(edits.count(), 3);
    EXPECT_EQ(field.field()->echoMode(), QLineEdit::Password);
    // The row is 600 wide, yet the field must not grow past its maximum.
    EXPECT_LE(field.field()->width(), SettingsTextField::maximumFieldWidth);
}

} // namespace
} // namespace tunewell
