/*
 * Checks the note's text helpers on plain strings, then the view that decides how much of a note
 * fits a slot. Nothing here goes through a store: each view is built directly from a text, a size
 * and a direction. The view tests lean on the helpers' rules, since a blank note falls back to the
 * tile and the wider slots show the first line or the trimmed note.
 */
#include "widgets/wellness/QuickNoteViews.h"
#include "widgets/wellness/QuickNoteWidget.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

TEST(QuickNoteTest, the_first_line_is_the_first_one_not_blank_trimmed_of_spaces) {
    EXPECT_FALSE(QuickNoteWidget::firstNonEmptyLine(QString()));
    EXPECT_FALSE(QuickNoteWidget::firstNonEmptyLine(QStringLiteral(" \n\t\r\n \u2028 ")));
    EXPECT_EQ(QuickNoteWidget::firstNonEmptyLine(QStringLiteral("\n\n  Buy milk  \nCall Bob")),
              QStringLiteral("Buy milk"));
    EXPECT_EQ(QuickNoteWidget::firstNonEmptyLine(QStringLiteral("one\r\ntwo")), QStringLiteral("one"));
    // Next line, paragraph separator, vertical tab and form feed end up skipped like blank lines.
    // The literal is split because \x takes as many hex digits as follow, so an "a" right after
    // \x0c would become part of the escape.
    EXPECT_EQ(QuickNoteWidget::firstNonEmptyLine(QStringLiteral("\u0085\u2029\x0b\x0c"
                                                                "a b")),
              QStringLiteral("a b"));
    EXPECT_EQ(QuickNoteWidget::trimmedNote(QStringLiteral("\n\n  Buy milk  \nCall Bob\n ")),
              QStringLiteral("Buy milk  \nCall Bob"));
}

TEST(QuickNoteTest, counts_what_a_reader_sees_as_one_character_once) {
    EXPECT_EQ(QuickNoteWidget::characterCount(QString()), 0);
    EXPECT_EQ(QuickNoteWidget::characterCount(QStringLiteral("abc")), 3);
    // A family of four joined by zero-width joiners, and a flag of two regional letters.
    EXPECT_EQ(
        QuickNoteWidget::characterCount(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466")),
        1);
    // The two regional letters count as one, and "e" with its combining accent as one more,
    // although the string holds six UTF-16 units.
    EXPECT_EQ(QuickNoteWidget::characterCount(QStringLiteral("\U0001F1EB\U0001F1F7e\u0301")), 2);
}

struct ArrangementCase {
    QSizeF size;
    bool vertical;
    const char* text;
    QuickNoteView::Arrangement arrangement;
    int lines;
};

class QuickNoteArrangementTest : public ::testing::TestWithParam<ArrangementCase> {};

TEST_P(QuickNoteArrangementTest, follows_the_slot_and_whether_the_note_is_blank) {
    const ArrangementCase& c = GetParam();
    const QuickNoteView view{QString::fromUtf8(c.text), {c.size, c.vertical}};
    EXPECT_EQ(view.arrangement(), c.arrangement);
    // The line count is compared for the wide and tall arrangements alone; the 0 in the tile cases
    // is a filler.
    if (c.arrangement != QuickNoteView::Arrangement::tile) EXPECT_EQ(view.maxLines(), c.lines);
}

using A = QuickNoteView::Arrangement;
// A slot of 66 by 44 is still a tile, and so is a blank note at 120 by 44, where a written one
// gets three lines.
INSTANTIATE_TEST_SUITE_P(Slots, QuickNoteArrangementTest,
                         ::testing::Values(ArrangementCase{{44, 44}, false, "note", A::tile, 0},
                                           ArrangementCase{{66, 44}, false, "note", A::tile, 0},
                                           ArrangementCase{{120, 44}, false, " \n ", A::tile, 0},
                                           ArrangementCase{{110, 44}, false, "note", A::wide, 2},
                                           ArrangementCase{{120, 44}, false, "note", A::wide, 3},
                                           ArrangementCase{{40, 120}, true, "note", A::tall, 9},
                                           ArrangementCase{{40, 90}, true, "note", A::tall, 4}));

TEST(QuickNoteTest, a_wide_short_slot_shows_the_first_line_and_a_long_one_the_trimmed_note) {
    const QString note = QStringLiteral("\n\n  Buy milk  \nCall Bob");
    EXPECT_EQ((QuickNoteView{note, {{100, 44}, false}}).shownText(), QStringLiteral("Buy milk"));
    EXPECT_EQ((QuickNoteView{note, {{120, 44}, false}}).shownText(), QStringLiteral("Buy milk  \nCall Bob"));
    EXPECT_EQ((QuickNoteView{note, {{44, 44}, false}}).tile().symbol, QStringLiteral("note.text"));
    EXPECT_EQ((QuickNoteView{QStringLiteral(" "), {{44, 44}, false}}).tile().symbol,
              QStringLiteral("square.and.pencil"));
    EXPECT_FALSE((QuickNoteView{QStringLiteral(" "), {{44, 44}, false}}).tile().liveTint);
}

} // namespace
} // namespace quayline
