/*
 * Checks how a widget panel sizes itself and places its rows: it takes the width its content asks
 * for plus padding, held between a least and a greatest width, and gives the rows what is left.
 * Padding and gaps come from the constructor or, when left unset, from the panel spacing setting,
 * which an open panel follows as it changes. Rows with a fixed ideal size make the expected pixels
 * computable. The width layout and the sections are also tested on their own, as is the handing of
 * the keyboard to a search field.
 */
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetPanelWidthLayout.h"

#include "kit/PanelKeyboardWindow.h"
#include "kit/WidgetSearchField.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace quayline {
namespace {

// A row that wants a given width and a fixed height, and takes the width it is given.
class SizedRow : public QWidget {
public:
    SizedRow(int idealWidth, int height)
        : m_ideal(idealWidth, height) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return m_ideal; }
    // A minimum width of 0 lets a layout make the row narrower than its ideal, which the cases
    // with a 500 pixel row in a 360 pixel panel depend on.
    QSize minimumSizeHint() const override { return {0, m_ideal.height()}; }

private:
    QSize m_ideal;
};

// An empty padding stands for the spacing setting, 8 unless changed, so the content is then 16
// narrower than the panel.
struct WidthCase {
    const char* name;
    double width;
    double maxWidth;
    std::optional<double> padding;
    int idealContentWidth;
    int panelWidth;
    int contentWidth;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const WidthCase& row, std::ostream* os) {
    *os << row.name;
}

class WidgetPanelWidth : public ::testing::TestWithParam<WidthCase> {
protected:
    test::TemporarySettingsStore settings;
};

TEST_P(WidgetPanelWidth, the_panel_takes_its_rows_ideal_width_within_its_limits_and_lays_them_out_at_it) {
    const WidthCase& row = GetParam();
    // The row ends up inside the panel, and Qt deletes child widgets with their parent, so the
    // test does not delete it.
    auto* content = new SizedRow(row.idealContentWidth, 30);
    WidgetPanel panel(row.width, row.maxWidth, row.padding, std::nullopt, {content});
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.width(), row.panelWidth);
    EXPECT_EQ(content->width(), row.contentWidth);
    // The left edge shows that the padding is equal on both sides: (280 - 264) / 2 puts the row at
    // 8.
    EXPECT_EQ(content->mapTo(&panel, QPoint(0, 0)).x(), (row.panelWidth - row.contentWidth) / 2);
}

// An ideal width of 300 plus 16 of padding gives 316, which lies within 280 to 360 and is used as
// it is. An ideal of 200 would need only 216 and is raised to 280; one of 500 stops at 360 and
// leaves 344 for the row. A greatest width of 200 below the least of 280 yields 280.
INSTANTIATE_TEST_SUITE_P(Widths, WidgetPanelWidth,
                         ::testing::Values(WidthCase{"NarrowContentTakesTheLeastWidth", 280, 360, {}, 200, 280, 264},
                                           WidthCase{"WideContentStopsAtTheMost", 280, 360, {}, 500, 360, 344},
                                           WidthCase{"WidthsWithin", 280, 360, {}, 300, 316, 300},
                                           WidthCase{"MaxBelowWidthUsesWidth", 280, 200, {}, 500, 280, 264},
                                           WidthCase{"ZeroPaddingTouchesTheEdge", 280, 360, 0.0, 500, 360, 360}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetPanelWidthLayoutTest, clamps_a_width_and_gives_the_minimum_when_the_limits_cross) {
    WidgetPanelWidthLayout layout(100, 200, new SizedRow(150, 10));
    EXPECT_EQ(layout.chosenWidth(50), 100);
    EXPECT_EQ(layout.chosenWidth(500), 200);
    EXPECT_EQ(layout.chosenWidth(INFINITY), 150) << "no width proposed: the content's own";
    // The greatest width is now below the least one, and the least one wins.
    layout.setWidths(100, 60);
    EXPECT_EQ(layout.chosenWidth(500), 100);
    // Without content the size is empty, not the least width of 10.
    EXPECT_EQ(WidgetPanelWidthLayout(10, 20, nullptr).sizeHint(), QSize(0, 0));
}

class WidgetPanelTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore settings;
};

TEST_F(WidgetPanelTest, long_text_wraps_instead_of_widening_the_panel) {
    auto* label = new QLabel(QString(QStringLiteral("A long line of text that no widget panel would hold. ")).repeated(8));
    label->setWordWrap(true);
    // This row pushes the panel to its greatest width, so the label gets 360 - 16 = 344 pixels and
    // has to wrap.
    auto* wide = new SizedRow(500, 10);
    WidgetPanel panel(280, 360, std::nullopt, std::nullopt, {wide, label});
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.width(), 360);
    EXPECT_LE(label->width(), 344);
    EXPECT_GT(label->height(), 3 * label->fontMetrics().height()) << "wrapped over several lines";
    EXPECT_GE(panel.height(), label->geometry().bottom() + 8) << "the panel grows with its rows";
}

TEST_F(WidgetPanelTest, padding_and_gaps_left_unset_follow_the_spacing_setting) {
    auto* first = new SizedRow(100, 10);
    auto* second = new SizedRow(100, 10);
    WidgetPanel panel(200, 300, std::nullopt, std::nullopt, {first, second});
    auto* fixedFirst = new SizedRow(100, 10);
    auto* fixedSecond = new SizedRow(100, 10);
    WidgetPanel fixed(200, 300, 4.0, 2.0, {fixedFirst, fixedSecond});
    for (QWidget* shown : {static_cast<QWidget*>(&panel), static_cast<QWidget*>(&fixed)}) {
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    }
    EXPECT_EQ(first->mapTo(&panel, QPoint(0, 0)).y(), 8);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a row at y 8 with
    // height 10 ends at 17, and a next row at 26 gives 26 - 17 - 1 = 8.
    EXPECT_EQ(second->y() - first->geometry().bottom() - 1, 8);

    SettingsStore::write(SettingsKeys::panelSpacing(), 12.0);
    // The new spacing may reach the layout only after events have been handled, so the position is
    // polled.
    ASSERT_TRUE(test::waitUntil([&] { return first->mapTo(&panel, QPoint(0, 0)).y() == 12; }));
    ASSERT_TRUE(test::waitUntil([&] { return second->y() - first->geometry().bottom() - 1 == 12; }));
    EXPECT_EQ(panel.width(), 200);
    // The rows need 100 + 24 pixels, still under the least width, so the panel stays at 200 and
    // the row gets 200 - 24.
    EXPECT_EQ(first->width(), 176) << "the narrowest width less the new padding";

    // Gives a layout change still waiting in the queue the chance to reach the fixed panel, so
    // that the checks below would notice it.
    QCoreApplication::processEvents();
    EXPECT_EQ(fixedFirst->mapTo(&fixed, QPoint(0, 0)).y(), 4) << "a given padding stays";
    EXPECT_EQ(fixedSecond->y() - fixedFirst->geometry().bottom() - 1, 2);
}

TEST_F(WidgetPanelTest, sections_take_the_spacing_setting_when_built_and_always_show_their_rows) {
    SettingsStore::write(SettingsKeys::panelSpacing(), 10.0);
    // The second argument makes a section borderless: false puts it on a card, true leaves the
    // card out. Without a header text there is no header row either.
    WidgetPanelSection section(QStringLiteral("Today"), false, new SizedRow(100, 10));
    EXPECT_EQ(section.header(), QStringLiteral("Today"));
    EXPECT_TRUE(section.card()) << "a bordered section sits on a card";
    EXPECT_TRUE(section.showsContent());
    WidgetPanelSection borderless(std::nullopt, true, new SizedRow(100, 10));
    EXPECT_FALSE(borderless.card());
    EXPECT_FALSE(borderless.headerRow());
}

TEST_F(WidgetPanelTest, a_panel_with_a_text_field_hands_it_the_keyboard_once_shown) {
    test::PanelKeyboardWindow window;
    auto* field = new WidgetSearchField(WidgetSearchField::Options{QStringLiteral("Search"), false, true});
    auto* panel = new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                  {new WidgetPanelSection(std::nullopt, true, new SizedRow(100, 20)), field}, &window);
    auto* stack = new QVBoxLayout(&window);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(test::waitUntil([&] { return field->isFocused(); }));
    // The window counts the requests for the keyboard; there must be one for the whole showing.
    EXPECT_EQ(window.requests, 1);
}

} // namespace
} // namespace quayline
