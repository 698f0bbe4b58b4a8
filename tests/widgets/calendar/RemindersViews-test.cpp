/*
 * Checks the drawing and text side of the reminders widget against a fixed clock, with no store
 * behind it. Table-driven cases cover due labels, layout choice and word splitting, while the face
 * tests paint a RemindersView into an image and count pixels near a known colour. The panel tests
 * build a RemindersPanel from a State, replace that state in place, and collect what its callbacks
 * report in lists on the fixture. Texts that depend on the language are compared under a US
 * English default locale, which the English fixture sets before a test and puts back afterwards.
 */
#include "widgets/calendar/RemindersPanel.h"
#include "widgets/calendar/RemindersView.h"

#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyViews.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The clock and the due dates below share this zone, so a day offset moves by whole Berlin days
// whatever zone the machine runs in.
const QTimeZone zone{"Europe/Berlin"};
// Wednesday 3 June 2026, 10:00 in Berlin.
const QDateTime now{QDate(2026, 6, 3), QTime(10, 0), zone};

// Builds a reminder due dayOffset days from Wednesday 3 June, so -1 is Tuesday 2 June. Without a
// time the due moment is midnight and dueHasTime is false; that flag is what tells an all-day
// reminder from one really due at 00:00. The id doubles as the title, so an id handed to this
// helper is also the text that gets drawn.
CalendarFamilyReminder reminder(const char* id, int dayOffset, std::optional<QTime> time = std::nullopt,
                                QColor list = QColor(0, 0, 255), bool completed = false) {
    CalendarFamilyReminder made;
    made.id = QString::fromLatin1(id);
    made.title = made.id;
    made.due = QDateTime(now.date().addDays(dayOffset), time.value_or(QTime(0, 0)), zone);
    made.dueHasTime = time.has_value();
    made.listTitle = QStringLiteral("Home");
    made.listColor = list;
    made.isCompleted = completed;
    return made;
}

// Labels such as "Tomorrow" and the clock format depend on the default locale, which is global to
// the process. A test that compares such text derives from this fixture, so that it neither
// inherits nor leaves behind a different locale.
class English : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale is a copy of the current default, and members are constructed
    // before SetUp runs, so this holds the locale from before the change.
    QLocale m_previous;
};

// One reminder with its expected labels: shortText is what reminderDueLabel gives when its last
// argument is true, longText when it is false.
struct DueCase {
    const char* name;
    CalendarFamilyReminder reminder;
    bool overdue;
    QString shortText;
    QString longText;
};

class ReminderDue : public English, public ::testing::WithParamInterface<DueCase> {};

TEST_P(ReminderDue, overdue_and_due_texts) {
    const DueCase& c = GetParam();
    EXPECT_EQ(reminderIsOverdue(c.reminder, now), c.overdue);
    EXPECT_EQ(reminderDueLabel(c.reminder, now, true), c.shortText);
    EXPECT_EQ(reminderDueLabel(c.reminder, now, false), c.longText);
}

// Starts from an all-day reminder and clears the date, which leaves dueHasTime false as well. Both
// labels are expected to be empty and the reminder is not overdue.
CalendarFamilyReminder undated() {
    CalendarFamilyReminder made = reminder("undated", 0);
    made.due.reset();
    return made;
}

const QString nineShort = QLocale(QLocale::English, QLocale::UnitedStates).toString(QTime(9, 0), QLocale::ShortFormat);
// Formatted by QLocale instead of being written out, because the exact characters between the
// digits and AM or PM depend on the locale data of the Qt in use.
const QString elevenShort =
    QLocale(QLocale::English, QLocale::UnitedStates).toString(QTime(11, 0), QLocale::ShortFormat);

// The clock stands at 10:00, so 9:00 today has passed and 11:00 has not. An all-day reminder for
// today is not overdue although its stored midnight lies ten hours back; it becomes overdue from
// the next day. A completed one is not overdue even when its day has gone by, so its long text
// stays "Tue" instead of "Overdue".
INSTANTIATE_TEST_SUITE_P(
    Reminders, ReminderDue,
    ::testing::Values(DueCase{"passed_hour_today", reminder("r", 0, QTime(9, 0)), true, "9:00", "Overdue"},
                      DueCase{"later_today", reminder("r", 0, QTime(11, 0)), false, "11:00", elevenShort},
                      DueCase{"all_day_today", reminder("r", 0), false, "Today", "Today"},
                      DueCase{"all_day_yesterday", reminder("r", -1), true, "Tue", "Overdue"},
                      DueCase{"completed_yesterday", reminder("r", -1, std::nullopt, Qt::blue, true), false, "Tue",
                              "Tue"},
                      DueCase{"tomorrow", reminder("r", 1), false, "Tomorrow", "Tomorrow"},
                      DueCase{"no_due_date", undated(), false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    RemindersView::Layout layout;
    bool veryLong;
};

class RemindersLayoutChoice : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RemindersLayoutChoice, follows_the_length_along_the_dock) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(RemindersView::layout(c.size, c.isVertical), c.layout);
    EXPECT_EQ(RemindersView::isVeryLong(c.size, c.isVertical), c.veryLong);
}

using L = RemindersView::Layout;
// The limits are ratios of length to thickness. 66 by 44 is exactly 1.5 and still compact, while
// 67 by 44 is just above it and wide. 111 by 44 is about 2.52 and counts as very long. The last
// two rows use the same 44 by 96 slot: on a vertical dock the length is 96 and the face is tall,
// on a horizontal dock it is 44 and the face stays compact.
INSTANTIATE_TEST_SUITE_P(Slots, RemindersLayoutChoice,
                         ::testing::Values(LayoutCase{"square", {44, 44}, false, L::compact, false},
                                           LayoutCase{"one_and_a_half", {66, 44}, false, L::compact, false},
                                           LayoutCase{"wide", {67, 44}, false, L::wide, false},
                                           LayoutCase{"very_wide", {111, 44}, false, L::wide, true},
                                           LayoutCase{"tall", {44, 96}, true, L::tall, false},
                                           LayoutCase{"tall_slot_horizontal_dock", {44, 96}, false, L::compact, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row count must be at least 1 even when the size is NaN or infinite, since converting such a
// value to an integer without a check is undefined in C++. The finite cases pin the ordinary
// range: a wide slot 44 points high holds three rows and one 20 points high holds one.
TEST(RemindersRows, a_slot_with_room_for_less_than_two_rows_and_one_of_no_size_show_one) {
    EXPECT_EQ(RemindersView::tallRowCount(40, 40), 1);
    EXPECT_EQ(RemindersView::tallRowCount(std::numeric_limits<double>::quiet_NaN(), 44), 1);
    EXPECT_EQ(RemindersView::wideRowCount(std::numeric_limits<double>::infinity(), 44, false), 1);
    EXPECT_GE(RemindersView::tallRowCount(200, 44), 2);
    EXPECT_EQ(RemindersView::wideRowCount(44, 44, false), 3);
    EXPECT_EQ(RemindersView::wideRowCount(20, 44, false), 1);
}

// Paints at two pixels per point, so a 44 point slot becomes an 88 by 88 image while the view
// keeps drawing in points. toSize rounds to whole points first, so slots of 59.8, 59.9 and 60
// points get the same 120 pixel canvas. Setting QUAYLINE_SAVE_SHOTS also writes the image to /tmp,
// named by style and size, to look at by eye.
QImage render(const RemindersView& view) {
    QImage image(view.size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    if (qEnvironmentVariableIsSet("QUAYLINE_SAVE_SHOTS"))
        image.save(QStringLiteral("/tmp/reminders-%1-%2x%3.png")
                       .arg(remindersStyleRaw(view.style))
                       .arg(view.size.width())
                       .arg(view.size.height()));
    return image;
}

// Pixels of a hue in a rectangle of points: red, green or blue leads the other two by more than 80.
int inked(const QImage& image, const QRectF& area, const QColor& colour) {
    int count = 0;
    // The factor of 2 matches the pixel ratio used by render. Rounding outwards takes in pixels
    // the area covers only partly, and the intersection keeps pixelColor inside the image.
    const QRect pixels = QRectF(area.topLeft() * 2, area.size() * 2).toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faint edge pixels are skipped, because the colour recovered from a premultiplied
            // pixel with little alpha is too coarse to compare.
            if (c.alpha() < 100) continue;
            // A pixel counts when each channel is less than 50 away from the wanted colour. For
            // the red (255, 59, 48), a pixel of (230, 80, 70) counts and one of (255, 120, 48)
            // does not, as its green is 61 off.
            if (std::abs(c.red() - colour.red()) < 50 && std::abs(c.green() - colour.green()) < 50 &&
                std::abs(c.blue() - colour.blue()) < 50)
                ++count;
        }
    return count;
}

// About (250, 148, 33) in bytes. Its green is 89 away from that of the red below, so a solid
// orange pixel is not counted as red, which lets the tests look for symbol and badge separately.
const QColor orange = QColor::fromRgbF(0.98f, 0.58f, 0.13f);
const QColor red(255, 59, 48);

// Holds the clock, the granted access and the trailing flags fixed, so that a test varies only
// size, direction, style and items.
RemindersView loaded(QSizeF size, bool isVertical, RemindersStyle style, QList<CalendarFamilyReminder> items) {
    return {size, isVertical, style, std::move(items), now, CalendarFamilyAccess::granted, true, false};
}

TEST_F(English, the_compact_count_face_shows_the_symbol_badge_and_the_unit_line_from_sixty_points) {
    const QList<CalendarFamilyReminder> items = {reminder("late", 0, QTime(9, 0)), reminder("today", 0),
                                                 reminder("done", 0, std::nullopt, Qt::blue, true)};
    const RemindersView view = loaded({44, 44}, false, RemindersStyle::today, items);
    // Of the three reminders the completed one is dropped, which leaves the 9:00 one and the
    // all-day one. Only the 9:00 one is overdue at 10:00, and it is what brings up the red badge.
    EXPECT_EQ(view.counted().size(), 2) << "the completed one counts nowhere";
    EXPECT_EQ(view.overdue().size(), 1);
    const QImage image = render(view);
    // The header row at the top of the block: the orange checklist, then the red badge.
    EXPECT_GT(inked(image, QRectF(0, 0, 20, 22), orange), 5);
    EXPECT_GT(inked(image, QRectF(14, 0, 30, 22), red), 10);
    // Nothing due: the green check, no badge.
    const QImage clear = render(loaded({44, 44}, false, RemindersStyle::today, {}));
    EXPECT_EQ(inked(clear, QRectF(0, 0, 44, 44), red), 0);
    EXPECT_GT(inked(clear, QRectF(0, 0, 20, 22), QColor(52, 199, 89)), 5);

    // The unit line below the count from m = 60 on: ink for its word, beyond what the larger slot adds.
    const auto ink = [&](double side) {
        // The sides compared below all round to the same canvas, so a difference in the count
        // comes from what the face draws and not from a larger image.
        const QImage big = render(loaded({side, side}, false, RemindersStyle::today, {reminder("today", 0)}));
        int count = 0;
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                count += big.pixelColor(x, y).alpha() > 100;
        return count;
    };
    // The two limits work as a pair. Crossing 60 must add more than 15 percent of ink, while the
    // equal step from 59.8 to 59.9 must add less than 10 percent, so the jump cannot be put down
    // to gradual growth with the slot.
    EXPECT_GT(ink(60), 1.15 * ink(59.9));
    EXPECT_LT(ink(59.9), 1.1 * ink(59.8));
}

TEST_F(English, the_tall_count_face_spreads_a_full_list_and_centres_a_short_one) {
    const double width = 44;
    const double height = 160;
    const int n = RemindersView::tallRowCount(height, width);
    // The second half of the test removes one reminder and still needs a row to measure, so a full
    // list has to hold at least two.
    ASSERT_GE(n, 2);
    QList<CalendarFamilyReminder> full;
    // Rings are told apart by colour alone. The colours repeat after four rows, and ringTop
    // reports the topmost match, so it finds the last ring only while n is at most 4.
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 200, 0), QColor(0, 0, 255), QColor(255, 0, 255)};
    for (int i = 0; i < n; ++i)
        full.append(reminder(QByteArray::number(i).constData(), i, std::nullopt, colours[i % 4]));
    // Scans one-point strips, 12 points wide, down the left edge and returns the first y in points
    // where the colour appears. It returns -1 when the colour is nowhere, which the assertion on
    // lastSpread then catches.
    const auto ringTop = [&](const QImage& image, const QColor& colour) {
        for (int y = 0; y < height; ++y)
            if (inked(image, QRectF(0, y, 12, 1), colour) > 0) return double(y);
        return -1.0;
    };
    const QImage spread = render(loaded({width, height}, true, RemindersStyle::agenda, full));
    const double lastSpread = ringTop(spread, colours[(n - 1) % 4]);
    ASSERT_GT(lastSpread, 0);
    // The last ring of a full list sits in the lower part of the tile, near the bottom padding.
    EXPECT_GT(lastSpread, height * 0.6);

    // One reminder below capacity is enough to switch from spreading to centring, and the first
    // ring, which keeps its colour, shows the shift.
    QList<CalendarFamilyReminder> shorter = full;
    shorter.removeLast();
    const QImage centred = render(loaded({width, height}, true, RemindersStyle::agenda, shorter));
    const double firstSpread = ringTop(spread, colours[0]);
    const double firstCentred = ringTop(centred, colours[0]);
    EXPECT_GT(firstCentred, firstSpread) << "the block is centred, below where the full list starts";
}

TEST_F(English, the_next_face_draws_the_ring_and_the_wide_form_of_its_due_text) {
    const CalendarFamilyReminder late = reminder("Call the plumber", 0, QTime(9, 0), QColor(0, 0, 255));
    for (const QSizeF size : {QSizeF(44, 44), QSizeF(120, 44), QSizeF(44, 120)}) {
        SCOPED_TRACE(size.width());
        // Derived from the size, so 44 by 120 is drawn as on a vertical dock and the square counts
        // as horizontal.
        const bool vertical = size.height() > size.width();
        const QImage image = render(loaded(size, vertical, RemindersStyle::next, {late}));
        EXPECT_GT(inked(image, QRectF(QPointF(0, 0), size), red), 3) << "the due line is red";
        if (size.width() != size.height())
            EXPECT_GT(inked(image, QRectF(QPointF(0, 0), size), QColor(0, 0, 255)), 5) << "the list's ring";
    }
    // Nothing left: the empty state, without the ring.
    const QImage none =
        render(loaded({120, 44}, false, RemindersStyle::next, {reminder("done", 0, std::nullopt, Qt::blue, true)}));
    // Blue is the colour of the completed reminder's own list, so a single blue pixel would mean
    // that the finished item had been drawn.
    EXPECT_EQ(inked(none, QRectF(0, 0, 120, 44), QColor(0, 0, 255)), 0);
}

struct TitleCase {
    const char* name;
    QString text;
    QStringList words;
    QString longest;
};

class WordSafeTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(WordSafeTitle, splits_at_any_white_space_and_finds_the_first_longest_word) {
    EXPECT_EQ(RemindersWordSafeTitle::words(GetParam().text), GetParam().words);
    EXPECT_EQ(RemindersWordSafeTitle::longestWord(GetParam().text), GetParam().longest);
}

// Length is counted in characters as a reader sees them. The accented word is two letters, each
// followed by a combining mark, so it has four code units but a length of 2, and "abc" with 3
// wins. Among equals the first stays, as with "milk" before "eggs". A text of blanks has no words,
// and its longest word is then the text itself.
INSTANTIATE_TEST_SUITE_P(
    Titles, WordSafeTitle,
    ::testing::Values(TitleCase{"four_words", "Buy milk and eggs", {"Buy", "milk", "and", "eggs"}, "milk"},
                      TitleCase{"line_breaks_and_tabs", "pay\nthe\tbill", {"pay", "the", "bill"}, "bill"},
                      TitleCase{"equal_lengths_first_wins", "WWWW iiii", {"WWWW", "iiii"}, "WWWW"},
                      TitleCase{"graphemes_not_bytes",
                                QString::fromUtf8("e\u0301e\u0301 abc"),
                                {QString::fromUtf8("e\u0301e\u0301"), "abc"},
                                "abc"},
                      TitleCase{"only_spaces", "   ", {}, "   "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordSafeTitle, wraps_when_the_longest_word_fits_and_else_stacks_the_first_words) {
    const QFont font = widgetFont(WidgetTextStyle::caption2, QFont::DemiBold);
    const RemindersWordSafeTitle shortWords{"Buy milk and eggs", font, 3};
    EXPECT_TRUE(shortWords.wraps(40));
    // The first word is wider than 40 points, so the title stacks one word to a line. It has four
    // words but a limit of three lines, hence a height of three line heights.
    const RemindersWordSafeTitle longWord{"Extraordinarily long words here", font, 3};
    EXPECT_FALSE(longWord.wraps(40));
    // One word a line, the first three only.
    EXPECT_NEAR(longWord.height(40), 3 * QFontMetricsF(font).height(), 0.5);
    // Equal counts: the first word decides even when the second is wider.
    EXPECT_TRUE((RemindersWordSafeTitle{"iiii WWWW", font, 3}.wraps(QFontMetricsF(font).horizontalAdvance("iiii"))));
}

// Gives the panel callbacks that write down what they were asked to do, so a test can check a
// click or a submit without a store.
class RemindersPanelTest : public English {
protected:
    RemindersPanel::State state(RemindersStyle style, QList<CalendarFamilyReminder> items) const {
        return {style, std::move(items), now, CalendarFamilyAccess::granted, true, false};
    }
    QStringList added;
    QStringList toggled;
    // The callbacks capture the fixture, so a panel must not outlive it; the tests keep their
    // panels as local variables.
    RemindersPanel::Actions actions() {
        return {[this](const CalendarFamilyReminder& r) { toggled.append(r.id); },
                [this](const QString& title) { added.append(title); }, [] {}};
    }
};

TEST_F(RemindersPanelTest, the_next_style_looks_like_upcoming_and_empty_lists_say_why) {
    using S = RemindersPanel::State;
    EXPECT_EQ(RemindersPanel::headerText(RemindersStyle::next), "Upcoming");
    EXPECT_EQ(RemindersPanel::headerText(RemindersStyle::today), "Due Today");
    EXPECT_EQ(RemindersPanel::emptyText(state(RemindersStyle::next, {})), "Nothing due this week.");
    EXPECT_EQ(RemindersPanel::emptyText(state(RemindersStyle::today, {})), "Nothing due today.");
    S loading = state(RemindersStyle::today, {});
    loading.hasLoaded = false;
    EXPECT_EQ(RemindersPanel::emptyText(loading), QString::fromUtf8("Loading reminders…"));
    // Copied from the loading state, so hasLoaded is still false here. The missing list must win
    // over the loading message, or the panel would appear to load forever.
    S missing = loading;
    missing.listMissing = true;
    EXPECT_EQ(RemindersPanel::emptyText(missing), "No Reminders list has that name. Check the widget's List option.");

    RemindersPanel panel(missing, actions());
    ASSERT_NE(panel.emptyLabel(), nullptr);
    EXPECT_EQ(panel.addField(), nullptr) << "no add field for a missing list";

    // A reminder is passed on purpose: without access the panel shows the access row in place of
    // list and add field, even if the state still carries items.
    S denied = state(RemindersStyle::today, {reminder("r", 0)});
    denied.access = CalendarFamilyAccess::denied;
    panel.setState(denied);
    EXPECT_NE(panel.accessRow(), nullptr);
    EXPECT_EQ(panel.list(), nullptr);
    EXPECT_EQ(panel.addField(), nullptr);
}

TEST_F(RemindersPanelTest, lists_by_due_date_keeps_checked_off_rows_and_adds_trimmed_titles) {
    // Completed ones stay listed; the week's list includes overdue, today and the seventh day, not the eighth.
    RemindersPanel panel(
        state(RemindersStyle::agenda, {reminder("in-seven", 7), reminder("late", -1), reminder("in-eight", 8),
                                       reminder("done", 0, std::nullopt, Qt::blue, true)}),
        actions());
    // Rows carry the reminder's id as their object name. The input is out of order, so the ids
    // check sorting and filtering together: 10 June is seven days ahead and stays, 11 June is
    // eight ahead and goes.
    QStringList ids;
    for (QWidget* row : panel.rows())
        ids.append(row->objectName());
    EXPECT_EQ(ids, (QStringList{"late", "done", "in-seven"}));
    EXPECT_EQ(panel.rows()[1]->findChild<QToolButton*>("check")->toolTip(), "Mark as not completed");
    EXPECT_TRUE(panel.rows()[1]->findChild<QLabel*>("title")->font().strikeOut());
    panel.rows()[0]->findChild<QToolButton*>("check")->click();
    EXPECT_EQ(toggled, QStringList{"late"});

    ASSERT_NE(panel.addField(), nullptr);
    // A title of blanks is neither added nor cleared, whereas an accepted one is trimmed at both
    // ends and empties the field.
    panel.addField()->setText("   ");
    panel.submit();
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(panel.addField()->text(), "   ") << "blanks stay in the field";
    panel.addField()->setText("  Water the plants \n");
    panel.submit();
    EXPECT_EQ(added, QStringList{"Water the plants"});
    EXPECT_TRUE(panel.addField()->text().isEmpty());
}

TEST_F(RemindersPanelTest, ten_rows_scroll_and_nine_do_not_and_the_field_waits_for_access) {
    QList<CalendarFamilyReminder> nine;
    for (int i = 0; i < 9; ++i)
        nine.append(reminder(QByteArray::number(i).constData(), 0));
    RemindersPanel panel(state(RemindersStyle::today, nine), actions());
    ASSERT_NE(panel.list(), nullptr);
    EXPECT_FALSE(panel.list()->scrolls());
    nine.append(reminder("tenth", 0));
    panel.setState(state(RemindersStyle::today, nine));
    EXPECT_TRUE(panel.list()->scrolls());
    EXPECT_TRUE(panel.addField()->isEnabled());
    // With access still undecided the add field is there but disabled, unlike the denied state, in
    // which it does not exist at all.
    RemindersPanel::State asking = state(RemindersStyle::today, {});
    asking.access = CalendarFamilyAccess::unknown;
    panel.setState(asking);
    EXPECT_FALSE(panel.addField()->isEnabled());
}

} // namespace
} // namespace quayline
