/*
 * Checks that typing in a settings text row is reported key by key, that text set from code shows
 * without a report, and that the field keeps its maximum width.
 */
#include "tunewell/SettingsTextField.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsTextFieldTest, reports_every_keystroke_and_shows_the_bound_text_without_reporting_it) {
    SettingsTextField row(QStringLiteral("Label"), QStringLiteral("Name"));
    row.resize(800, 60);
    row.show();
    QSignalSpy edits(&row, &SettingsTextField::textEdited);
    EXPECT_EQ(row.field()->placeholderText(), QStringLiteral("Name"));
    QTest::keyClicks(row.field(), QStringLiteral("ab"));
    ASSERT_EQ(edits.count(), 2);
    // Each report carries the whole text so far, so the second one is "ab" and not "b".
    EXPECT_EQ(edits.at(1).at(0).toString(), QStringLiteral("ab"));
    row.setText(QStringLiteral("Desk"));
    EXPECT_EQ(row.text(), QStringLiteral("Desk"));
    EXPECT_EQ(edits.count(), 2);
    // However wide the card, the field stays narrow.
    EXPECT_LE(row.field()->width(), SettingsTextField::maximumFieldWidth);
}

} // namespace
} // namespace tunewell
