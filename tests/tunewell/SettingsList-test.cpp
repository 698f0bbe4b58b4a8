/*
 * Exercises the list widgets: how a reorderable row swaps its trailing controls and picks its
 * fill, how the two-column panel sizes itself, and how list styling is applied. Row tests drive
 * hover with synthetic events and then read visibility or colour at once. Fill cases are checked
 * twice, through the reported colour and through a rendered pixel, so a right value that is never
 * painted still fails.
 */
#include "tunewell/SettingsList.h"

#include "SettingsPixels.h"
#include "tunewell/SettingsAppearance.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;

// Delivers enter and leave events directly, so no real pointer is needed. sendEvent returns after
// the row has handled the event, which lets callers check the new state on the next line.
void hover(QWidget& row, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&row, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&row, &leave);
    }
}

TEST(SettingsReorderableRowTest, hovering_a_deleting_row_swaps_the_chevron_for_the_delete_button_which_deletes_once) {
    int deletions = 0;
    SettingsReorderableRow row(
        8, false, true, true, true, [&deletions] { ++deletions; }, new QLabel(QStringLiteral("Safari")));
    row.resize(300, row.sizeHint().height());
    row.show();
    EXPECT_TRUE(row.chevron()->isVisible());
    EXPECT_FALSE(row.deleteButton()->isVisible());
    EXPECT_TRUE(row.dragHandle()->isVisible());

    hover(row, true);
    EXPECT_FALSE(row.chevron()->isVisible());
    // An assertion rather than an expectation, because the click below means nothing on a hidden
    // button.
    ASSERT_TRUE(row.deleteButton()->isVisible());
    QTest::mouseClick(row.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletions, 1);
    hover(row, false);
    EXPECT_TRUE(row.chevron()->isVisible());
    EXPECT_FALSE(row.deleteButton()->isVisible());
}

TEST(SettingsReorderableRowTest, a_row_without_a_delete_action_never_offers_one) {
    SettingsReorderableRow row(8, false, false, false, true, {}, new QLabel(QStringLiteral("Mail")));
    row.show();
    hover(row, true);
    EXPECT_FALSE(row.deleteButton()->isVisible());
    EXPECT_FALSE(row.chevron()->isVisible());
    EXPECT_FALSE(row.dragHandle()->isVisible());
    // The content follows the padding, 6 points from the top.
    EXPECT_EQ(row.content()->geometry().left(), 8);
}

struct FillCase {
    const char* name;
    Appearance appearance;
    bool drawsBackground;
    bool selected;
    bool hovered;
    bool accent; // else the primary colour
    // Zero marks a case that expects no fill at all; `accent` is then ignored.
    double opacity;
};

class SettingsReorderableRowFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(SettingsReorderableRowFillTest, fills_for_selection_before_hover_and_only_when_drawing_its_background) {
    const FillCase& c = GetParam();
    const QPalette palette = quayline::test::appearancePalette(c.appearance);
    SettingsReorderableRow row(8, c.selected, true, true, c.drawsBackground, {}, new QLabel(QStringLiteral("Notes")));
    row.setPalette(palette);
    row.resize(300, 32);
    hover(row, c.hovered);
    // Zero opacity must be tested first: the row is expected to report Qt::transparent itself, not
    // a palette colour with zero alpha, which could differ in its red, green and blue parts.
    const QColor expected = c.opacity == 0 ? QColor(Qt::transparent)
                            : c.accent     ? accentColor(palette, c.opacity)
                                           : primaryColor(palette, c.opacity);
    EXPECT_EQ(row.fill(), expected);
    // Samples mid-height near the right end of the 300 by 32 row, away from the text at the left.
    // The fill is translucent, so the expected pixel is the fill blended over the window colour.
    test::expectNear(quayline::test::renderOnWindow(row).pixelColor(280, 16),
                     test::over(palette.color(QPalette::Window), expected));
}

// The first case is both selected and hovered and expects the accent at 0.34, not the primary
// colour at 0.14, which proves that selection wins. The last sets both flags with the background
// off and expects nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReorderableRowFillTest,
    testing::Values(FillCase{"dark_selected_hovered", Appearance::dark, true, true, true, true, 0.34},
                    FillCase{"light_selected", Appearance::light, true, true, false, true, 0.22},
                    FillCase{"dark_hovered", Appearance::dark, true, false, true, false, 0.14},
                    FillCase{"light_hovered", Appearance::light, true, false, true, false, 0.09},
                    FillCase{"idle", Appearance::light, true, false, false, false, 0},
                    FillCase{"no_background_selected_hovered", Appearance::dark, false, true, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class Sized : public QWidget {
public:
    explicit Sized(int height)
        : m_height(height) {}
    QSize sizeHint() const override { return {100, m_height}; }

private:
    int m_height;
};

TEST(SettingsListDetailPanelTest, keeps_its_minimum_height_with_both_columns_at_the_top_and_grows_past_it) {
    auto* list = new Sized(40);
    auto* detail = new Sized(60);
    SettingsListDetailPanel panel(220, {.minimum = 300}, list, detail);
    panel.resize(700, panel.minimumSizeHint().height());
    panel.show();
    // The taller column is only 60, so the minimum of 300 decides the height.
    EXPECT_EQ(panel.height(), 300);
    EXPECT_EQ(list->geometry(), QRect(0, 0, 220, 40));
    // The detail column starts after the 220 wide list and a gap of 16, at x = 236, and takes the
    // remaining 700 - 236 = 464.
    EXPECT_EQ(detail->geometry().topLeft(), QPoint(220 + 16, 0));
    EXPECT_EQ(detail->width(), 700 - 236);

    auto* tall = new Sized(420);
    SettingsListDetailPanel grown(220, {.minimum = 300}, new Sized(40), tall);
    EXPECT_GE(grown.sizeHint().height(), 420);

    // A fixed height wins over content: the 400 high detail column does not push the panel past
    // 250.
    SettingsListDetailPanel fixed(220, {.fixed = 250}, new Sized(40), new Sized(400));
    EXPECT_EQ(fixed.minimumHeight(), 250);
    EXPECT_EQ(fixed.maximumHeight(), 250);
}

TEST(SettingsListStyleTest, a_selected_row_is_backed_by_the_accent_at_016_and_a_list_loses_its_frame) {
    const QPalette palette = quayline::test::appearancePalette(Appearance::light);
    EXPECT_EQ(settingsListRowBackground(palette, true), accentColor(palette, 0.16));
    EXPECT_EQ(settingsListRowBackground(palette, false).alpha(), 0);
    QListView list;
    settingsListStyle(&list, 6);
    EXPECT_EQ(list.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(list.contentsMargins(), QMargins(6, 6, 6, 6));
}

} // namespace
} // namespace tunewell
