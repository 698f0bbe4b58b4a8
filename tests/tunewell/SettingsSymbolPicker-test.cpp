/*
 * Tests the symbol picker from its pure list functions up to its painted pixels. The static
 * functions are checked first: which names are offered, in what order, and which of them a search
 * keeps. The widget tests then share a fixture that shows a picker on a simulated desktop, clicks
 * or hovers cells of its grid, and reads back the selection, the pasteboard, the haptics and the
 * status text. Animations run on simulated time, so a test takes a grab, advances the desktop by
 * some milliseconds and compares pixels with an earlier grab.
 */
#include "tunewell/SettingsSymbolPicker.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsMotion.h"

#include "SettingsControlsSim.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;
using quayline::SymbolCatalog;

TEST(SettingsSymbolPickerListTest, offers_no_script_or_right_to_left_variant_and_sorts_plainly) {
    // The near misses matter most in this list. "arabic.area" holds ".ar" but does not end with
    // it, "text.rtl.badge" has its ".rtl" in the middle, and "zh" has no dot before it, so all
    // three stay while "character.zh" and "text.rtl" go.
    const QStringList names{
        QStringLiteral("star.fill"),    QStringLiteral("character.ar"),   QStringLiteral("character.hi"),
        QStringLiteral("character.ja"), QStringLiteral("character.ko"),   QStringLiteral("character.th"),
        QStringLiteral("character.zh"), QStringLiteral("text.rtl"),       QStringLiteral("character.he"),
        QStringLiteral("character.km"), QStringLiteral("character.my"),   QStringLiteral("character.bn"),
        QStringLiteral("Star"),         QStringLiteral("star"),           QStringLiteral("character"),
        QStringLiteral("arabic.area"),  QStringLiteral("text.rtl.badge"), QStringLiteral("zh")};
    // Only a suffix after a dot counts; upper case sorts first, by code unit.
    EXPECT_EQ(SettingsSymbolPicker::offeredSymbols(names),
              (QStringList{QStringLiteral("Star"), QStringLiteral("arabic.area"), QStringLiteral("character"),
                           QStringLiteral("star"), QStringLiteral("star.fill"), QStringLiteral("text.rtl.badge"),
                           QStringLiteral("zh")}));
}

// One search: the name becomes the suffix of the generated test, so it must be unique and made of
// letters, digits and underscores.
struct SearchCase {
    const char* name;
    const char* text;
    QStringList expected;
};

class SettingsSymbolPickerSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SettingsSymbolPickerSearchTest, keeps_the_names_that_hold_the_lower_cased_text_as_it_stands) {
    const QStringList names{QStringLiteral("star"), QStringLiteral("star.fill"), QStringLiteral("Star.circle"),
                            QStringLiteral("person 2"), QStringLiteral("globe")};
    // The search text is passed with its case and blanks untouched, so lowering it is the work of
    // filtered() itself and not of its caller.
    EXPECT_EQ(SettingsSymbolPicker::filtered(names, QLatin1String(GetParam().text)), GetParam().expected);
}

// An empty text is contained in each name and so keeps the whole list in its given order. "star "
// with its blank matches nothing, because neither "star" nor "star.fill" has a blank after the
// word.
INSTANTIATE_TEST_SUITE_P(
    Searches, SettingsSymbolPickerSearchTest,
    testing::Values(SearchCase{"empty_keeps_all",
                               "",
                               {QStringLiteral("star"), QStringLiteral("star.fill"), QStringLiteral("Star.circle"),
                                QStringLiteral("person 2"), QStringLiteral("globe")}},
                    // The names keep their case: "Star.circle" holds no "star".
                    SearchCase{"upper_case_finds_what_lower_case_finds",
                               "Star",
                               {QStringLiteral("star"), QStringLiteral("star.fill")}},
                    SearchCase{"lower_case", "star", {QStringLiteral("star"), QStringLiteral("star.fill")}},
                    SearchCase{"a_trailing_blank_counts", "star ", {}},
                    SearchCase{"blanks_inside_count", "person 2", {QStringLiteral("person 2")}},
                    SearchCase{"whole_text_not_words", "fill star", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows a picker with "globe" selected and records what its callback reports. The order of the
// members is part of the setup: the simulation and the list are constructed before the picker and
// destroyed after it, so the picker runs inside the simulation for its whole life and its callback
// has a live list to write to.
class SettingsSymbolPickerTest : public testing::Test {
protected:
    test::SettingsControlsSim sim;
    QStringList chosen;
    SettingsSymbolPicker picker{QStringLiteral("globe"), [this](const QString& name) { chosen << name; }};

    SettingsSymbolPickerTest() {
        picker.resize(360, 420);
        picker.show();
        // Lets the events posted by show() and resize() run, so that the cells have their places
        // before a test asks for a rectangle.
        QCoreApplication::processEvents();
    }
    // Clicks the middle of the named cell on the grid, in the grid's own coordinates. A fatal
    // assertion leaves just this function, not the test that called it, so after a missing cell
    // the caller goes on and its own checks fail too.
    void click(const QString& name) {
        const QRect cell = picker.cellRect(name);
        ASSERT_FALSE(cell.isEmpty()) << name.toStdString();
        QTest::mouseClick(&picker.grid(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(SettingsSymbolPickerTest, lists_the_catalogue_sorted_and_counts_what_the_search_keeps) {
    QStringList sorted = SymbolCatalog::names();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(picker.shownSymbols(), sorted);
    EXPECT_EQ(picker.statusText(), QStringLiteral("%1 symbols").arg(sorted.size()));
    // The keys go to the real search field in upper case, while the expected list is built from
    // the lower-case text. This ties the widget's live filter to the static function tested above.
    QTest::keyClicks(&picker.searchField(), QStringLiteral("CLOUD"));
    EXPECT_EQ(picker.shownSymbols(), SettingsSymbolPicker::filtered(sorted, QStringLiteral("cloud")));
    EXPECT_EQ(picker.statusText(), QStringLiteral("%1 symbols").arg(picker.shownSymbols().size()));
}

TEST_F(SettingsSymbolPickerTest, draws_only_the_cells_in_view) {
    // A precondition: if the whole grid fitted into the visible height, drawing all cells would be
    // correct and the test would prove nothing.
    ASSERT_GT(picker.grid().height(), SettingsSymbolPicker::maximumGridHeight);
    picker.grid().repaint();
    const int drawn = picker.drawnCellCount();
    EXPECT_GT(drawn, 0);
    // Half the list is a loose bound on purpose: it holds for different cell sizes and catalogue
    // lengths, yet fails if a repaint goes through all the symbols.
    EXPECT_LT(drawn, picker.shownSymbols().size() / 2);
}

// One click has five effects that must agree: the selection, one change signal, one callback, the
// name on the pasteboard and one generic haptic. The copied name is read at once, with no time
// advanced.
TEST_F(SettingsSymbolPickerTest, a_tap_selects_reports_copies_and_plays_the_haptic) {
    QSignalSpy changes(&picker, &SettingsSymbolPicker::selectedSymbolChanged);
    click(QStringLiteral("star.fill"));
    EXPECT_EQ(picker.selectedSymbol(), QStringLiteral("star.fill"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("star.fill")});
    EXPECT_EQ(sim.desktop.pasteboard().text(), QStringLiteral("star.fill"));
    EXPECT_EQ(sim.haptics().performed(), QList<platform::HapticPattern>{platform::HapticPattern::generic});
    EXPECT_EQ(picker.copiedSymbol(), QStringLiteral("star.fill"));
}

TEST_F(SettingsSymbolPickerTest, the_owners_own_set_is_silent_and_only_the_users_tap_reports) {
    // The spy and the callback list watch two separate routes out of the picker, and the setter
    // must stay quiet on both. Otherwise an owner that writes the value back on each report would
    // be told of its own change.
    QSignalSpy changes(&picker, &SettingsSymbolPicker::selectedSymbolChanged);
    picker.setSelectedSymbol(QStringLiteral("cloud"));
    EXPECT_EQ(picker.selectedSymbol(), QStringLiteral("cloud"));
    EXPECT_EQ(changes.count(), 0) << "the owner set it: nothing to tell";
    EXPECT_TRUE(chosen.isEmpty());
    click(QStringLiteral("star"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().front().toString(), QStringLiteral("star"));
}

TEST_F(SettingsSymbolPickerTest, copied_shows_until_one_and_a_half_seconds_after_the_last_other_name) {
    // In simulated time "star" is copied at 0 s and "globe" at 1 s. The end of the first falls at
    // 1.5 s and must compare names before it clears. The checks then stand at 2 s, 2.499 s and 2.5
    // s, the last being exactly 1.5 s after the second copy.
    click(QStringLiteral("star"));
    sim.desktop.advance(1s);
    click(QStringLiteral("globe"));
    // The first copy's end finds the second name and leaves it.
    sim.desktop.advance(1s);
    EXPECT_EQ(picker.copiedSymbol(), QStringLiteral("globe"));
    sim.desktop.advance(499ms);
    EXPECT_EQ(picker.copiedSymbol(), QStringLiteral("globe"));
    sim.desktop.advance(1ms);
    EXPECT_EQ(picker.copiedSymbol(), std::nullopt);
    // The mark itself springs out.
    QWidget* mark = nullptr;
    // The mark has no accessor, so it is found through its label; the parent of that label is the
    // widget that is shown and hidden.
    for (QLabel* label : picker.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Copied")) mark = label->parentWidget();
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isVisible()) << "on its way out";
    // copiedSymbol() is cleared as soon as the time is up, but the widget stays visible until its
    // exit motion has ended, so the two must be checked apart.
    sim.desktop.advance(500ms);
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(SettingsSymbolPickerTest, copying_the_same_name_again_does_not_extend_the_mark) {
    // The first copy at 0 s ends at 1.5 s. The second, at 1 s, has the same name, so the first
    // one's end cannot tell them apart and clears the mark half a second after the second click.
    click(QStringLiteral("star"));
    sim.desktop.advance(1s);
    click(QStringLiteral("star"));
    sim.desktop.advance(500ms);
    EXPECT_EQ(picker.copiedSymbol(), std::nullopt);
    // The second copy's end finds nothing to clear; a later copy shows the mark again.
    sim.desktop.advance(1s);
    click(QStringLiteral("star"));
    EXPECT_EQ(picker.copiedSymbol(), QStringLiteral("star"));
}

TEST_F(SettingsSymbolPickerTest, the_hovered_name_stands_in_for_the_count) {
    const QRect cell = picker.cellRect(QStringLiteral("globe"));
    // Two spots in the cell: a move to where an earlier test left the pointer would send no event.
    QTest::mouseMove(&picker.grid(), cell.center() + QPoint(1, 0));
    QTest::mouseMove(&picker.grid(), cell.center());
    EXPECT_EQ(picker.statusText(), QStringLiteral("globe"));
    // The leave event is sent by hand, so the test does not depend on where the real pointer goes.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&picker.grid(), &leave);
    EXPECT_EQ(picker.statusText(), QStringLiteral("%1 symbols").arg(picker.shownSymbols().size()));
}

TEST_F(SettingsSymbolPickerTest, a_hovered_cell_plate_springs_in_and_out) {
    const QRect cell = picker.cellRect(QStringLiteral("star"));
    // Samples 3 pixels in from the left edge at mid-height, where the plate shows beside the
    // symbol and not through it. Each call makes a fresh grab, so the colour belongs to the
    // current simulated time.
    const auto plate = [&] { return picker.grid().grab().toImage().pixelColor(cell.left() + 3, cell.center().y()); };
    const QColor clear = plate();
    QTest::mouseMove(&picker.grid(), cell.center() + QPoint(1, 0));
    QTest::mouseMove(&picker.grid(), cell.center());
    // A short step lands inside the motion: the colour must differ from both ends, which a plate
    // that switched at once would fail. The same 20 ms is used on the way out.
    sim.desktop.advance(20ms);
    const QColor rising = plate();
    sim.desktop.advance(1s);
    const QColor lit = plate();
    EXPECT_FALSE(test::near(lit, clear, 4)) << "the primary colour at 0.08";
    EXPECT_FALSE(test::near(rising, clear, 1)) << "on its way";
    EXPECT_FALSE(test::near(rising, lit, 1)) << "on its way";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&picker.grid(), &leave);
    sim.desktop.advance(20ms);
    EXPECT_FALSE(test::near(plate(), clear, 1)) << "fading";
    sim.desktop.advance(1s);
    EXPECT_TRUE(test::near(plate(), clear, 1)) << "gone";
    // At rest the cell keeps no motion and asks no frames.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The line above delivers pending deferred deletions. Without it a motion already given up but
    // not yet deleted would still be found among the grid's children.
    EXPECT_EQ(picker.grid().findChildren<SettingsMotion*>(QStringLiteral("cellHover")).size(), 0);
}

TEST_F(SettingsSymbolPickerTest, the_copied_mark_grows_from_its_centre_as_it_fades_in) {
    // Taken before the click, as the background that later grabs are compared with.
    const QImage before = picker.grab().toImage();
    click(QStringLiteral("star"));
    sim.desktop.advance(40ms);
    const QImage growing = picker.grab().toImage();
    sim.desktop.advance(500ms);
    const QImage shown = picker.grab().toImage();
    QWidget* mark = nullptr;
    for (QLabel* label : picker.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Copied")) mark = label->parentWidget();
    ASSERT_TRUE(mark);
    const QRect area(mark->mapTo(&picker, QPoint(0, 0)), mark->size());
    // The width of what the mark draws over the status row.
    const auto inkWidth = [&](const QImage& image) {
        // The bounds start crossed so that an image without ink gives no positive width. For an
        // area from 10 to 59 they start at 59 and 9, which gives 9 - 59 + 1 = -49; a single inked
        // column brings both to the same x and gives 1.
        int left = area.right();
        int right = area.left() - 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor a = image.pixelColor(x, y);
                const QColor b = before.pixelColor(x, y);
                // The three channel differences are added up and must exceed 40, so faint changes
                // do not count as ink.
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >
                    40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        return right - left + 1;
    };
    const int full = inkWidth(shown);
    // Guards the comparison below: with a tiny full width, being narrower than nine tenths of it
    // would say little.
    ASSERT_GT(full, 20) << "the symbol and the word";
    EXPECT_GT(inkWidth(growing), 0) << "on its way in";
    EXPECT_LT(inkWidth(growing), 0.9 * full) << "still smaller than it will be";
}

TEST_F(SettingsSymbolPickerTest, a_new_selection_turns_to_the_accent_on_its_spring_as_the_old_one_turns_back) {
    const QRect was = picker.cellRect(QStringLiteral("globe"));
    const QRect comes = picker.cellRect(QStringLiteral("star"));
    // Reads a corner of the cell, where the background shows and the symbol does not reach. The
    // old and the new cell are sampled at the same offset, so their colours can be compared
    // directly.
    const auto corner = [&](const QRect& cell) {
        return picker.grid().grab().toImage().pixelColor(cell.left() + 3, cell.top() + 3);
    };
    const QColor selected = corner(was);
    const QColor plain = corner(comes);
    // The checks below tell "turning" from "arrived" by these two colours, so the test stops here
    // if they are too close.
    ASSERT_FALSE(test::near(selected, plain, 4)) << "the accent at 0.15 against the clear grid";
    click(QStringLiteral("star"));
    // After 30 ms both cells must lie strictly between the two end colours, which shows that the
    // old one fades back while the new one comes up instead of being cleared at once.
    sim.desktop.advance(30ms);
    EXPECT_FALSE(test::near(corner(comes), plain, 1)) << "turning to the accent";
    EXPECT_FALSE(test::near(corner(comes), selected, 1)) << "turning to the accent, not there yet";
    EXPECT_FALSE(test::near(corner(was), selected, 1)) << "turning back";
    EXPECT_FALSE(test::near(corner(was), plain, 1)) << "turning back, not there yet";
    sim.desktop.advance(1s);
    EXPECT_TRUE(test::near(corner(comes), selected, 1));
    EXPECT_TRUE(test::near(corner(was), plain, 1));
    // At rest no cell keeps a selection motion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.grid().findChildren<SettingsMotion*>(QStringLiteral("cellSelected")).size(), 0);
}

TEST(SettingsSymbolPickerLookTest, draws_the_selected_cell_in_the_accent_in_light_and_dark) {
    for (const auto appearance : {quayline::test::Appearance::light, quayline::test::Appearance::dark}) {
        SCOPED_TRACE(quayline::test::appearanceName(appearance));
        SettingsSymbolPicker picker(QStringLiteral("globe"));
        const QPalette palette = quayline::test::appearancePalette(appearance);
        picker.setPalette(palette);
        picker.resize(360, 300);
        picker.show();
        // Narrows the grid to the one selected cell, so that its rectangle is in view whatever the
        // length of the catalogue.
        QTest::keyClicks(&picker.searchField(), QStringLiteral("globe"));
        QCoreApplication::processEvents();
        ASSERT_EQ(picker.shownSymbols(), QStringList{QStringLiteral("globe")});
        const QImage image = picker.grid().grab().toImage();
        const QRect cell = picker.cellRect(QStringLiteral("globe"));
        // The cell's corner area is the accent at 0.15 over the grid; the symbol is in the accent.
        const QColor accent = palette.color(QPalette::Highlight);
        const QColor corner = image.pixelColor(cell.left() + 3, cell.top() + 3);
        // Checks the order of the channels instead of an exact blend, which relies on an accent
        // with more blue than red.
        EXPECT_GT(corner.blue(), corner.red());
        // Counts pixels close to the full accent. The tinted background is too weak to match, so
        // the hits come from the symbol; a small minimum allows for edge pixels that are blended.
        int accentPixels = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (test::near(image.pixelColor(x, y), accent, 12)) ++accentPixels;
        EXPECT_GT(accentPixels, 8);
    }
}

} // namespace
} // namespace tunewell
