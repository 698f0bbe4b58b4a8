/*
 * Checks the compact preview list at three levels: the rules that derive row texts, sizes and
 * signatures, the list with its rows, and the list inside a scroll area. The rule tests pass a
 * configuration and previews straight to functions and compare the results. The widget tests share
 * a PreviewCardPanelState with the list: a test changes selection or hover there, or acts on a
 * row, then reads the rows and the values recorded by the panel's callbacks. The fixture's make()
 * must run before a test touches the panel or the list, and place() calls it for the scrolling
 * tests.
 */
#include "panels/previews/PreviewCompactList.h"

#include "kit/DrawerActionRow.h"
#include "kit/PreviewTrafficLightControls.h"
#include "panelhost/PanelEnvironment.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactRow.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using PreviewCompactRules::compactRowTexts;

PreviewConfiguration configuration(PreviewContext context = PreviewContext::dockPreview) {
    PreviewConfiguration c;
    c.context = context;
    c.buttonSize = 14;
    // With visibility set to hidden, buttons that appear in a dock preview row come from its being
    // selected or hovered.
    c.buttonVisibility = PreviewElementVisibility::hidden;
    // Close is listed twice; a row's controls are expected to show it once, in order of first
    // appearance, giving close then minimize.
    c.enabledActionOrder = {PreviewAction::close, PreviewAction::minimize, PreviewAction::close};
    c.showsMinimizedHiddenLabels = true;
    return c;
}

// The sign of the id matters: the tests use positive ids for real windows and negative ones, such
// as -40, for placeholder rows. The preview id is derived from the number, so window(3).id matches
// the row built from another window(3) call.
WindowPreview window(qint64 id, std::optional<QString> title = QStringLiteral("Notes"),
                     QString appName = QStringLiteral("Term")) {
    WindowPreview preview;
    preview.id = QStringLiteral("org.example.term-%1").arg(id);
    preview.windowId = id;
    preview.appName = std::move(appName);
    preview.title = std::move(title);
    return preview;
}

// Ids start at 1 while rows are indexed from 0, so row i holds window i + 1.
QList<WindowPreview> windows(int count) {
    QList<WindowPreview> list;
    for (int i = 1; i <= count; ++i)
        list.append(window(i, QStringLiteral("Window %1").arg(i)));
    return list;
}

struct TextCase {
    const char* name;
    WindowPreview preview;
    PreviewCompactTitleFormat format;
    bool labels;
    CompactRowTexts texts;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the object's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// The positive id keeps this a real window, so its second line comes from the minimized state and
// not from the placeholder rule.
WindowPreview minimized(std::optional<QString> title) {
    WindowPreview preview = window(5, std::move(title));
    preview.inactiveState = WindowPreviewInactiveState::minimized;
    return preview;
}

class CompactRowTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(CompactRowTextCases, give_the_rows_two_lines) {
    PreviewConfiguration c = configuration();
    c.compactTitleFormat = GetParam().format;
    // configuration() turns the labels on, so the cases without labels depend on this override.
    c.showsMinimizedHiddenLabels = GetParam().labels;
    EXPECT_EQ(compactRowTexts(GetParam().preview, c), GetParam().texts);
}

using Format = PreviewCompactTitleFormat;
const QString term = QStringLiteral("Term");
const QString notes = QStringLiteral("Notes");
const QString min = QStringLiteral("Minimized");

// A placeholder puts the app name on the first line even with titleOnly, and an empty app name
// falls back to "Application". When the app name leads and titles are wanted, the title moves to
// the second line and the state is joined to it, as in "Notes · Minimized". An empty title becomes
// "Untitled Window". Without labels the second line is absent (nullopt), not an empty string. The
// case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Previews, CompactRowTextCases,
    ::testing::Values(
        TextCase{"placeholder",
                 window(-40, std::nullopt),
                 Format::titleOnly,
                 true,
                 {term, QStringLiteral("No Open Windows")}},
        TextCase{"placeholder_without_app_name",
                 window(-40, QString(), QString()),
                 Format::appNameOnly,
                 true,
                 {QStringLiteral("Application"), QStringLiteral("No Open Windows")}},
        TextCase{"minimized_title_only", minimized(notes), Format::titleOnly, true, {notes, min}},
        TextCase{"minimized_app_name_and_title",
                 minimized(notes),
                 Format::appNameAndTitle,
                 true,
                 {term, QStringLiteral("Notes · Minimized")}},
        TextCase{"minimized_app_name_only", minimized(notes), Format::appNameOnly, true, {term, min}},
        TextCase{"untitled_app_name_and_title",
                 window(5, QString()),
                 Format::appNameAndTitle,
                 true,
                 {term, QStringLiteral("Untitled Window")}},
        TextCase{"labels_off_title_only", minimized(notes), Format::titleOnly, false, {notes, std::nullopt}},
        TextCase{"labels_off_app_name_only", minimized(notes), Format::appNameOnly, false, {term, std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// Until an icon size is set, the large item size gives 26. An explicit size replaces that but is
// held within 16 to 64, so 80 yields 64 and 8 yields 16.
TEST(CompactRowMetrics, icon_size_and_padding_follow_the_item_size_and_the_clamped_icon_setting) {
    PreviewConfiguration c = configuration();
    c.compactItemSize = PreviewCompactItemSize::large;
    EXPECT_EQ(PreviewCompactRules::iconSize(c), 26);
    EXPECT_EQ(PreviewCompactRules::verticalPadding(c.compactItemSize), 10);
    c.compactIconSize = 80;
    EXPECT_EQ(PreviewCompactRules::iconSize(c), 64);
    c.compactIconSize = 8;
    EXPECT_EQ(PreviewCompactRules::iconSize(c), 16);
}

TEST(CompactRowMetrics, the_content_height_adds_each_rows_height_with_or_without_its_second_line) {
    PreviewConfiguration c = configuration();
    const QList<WindowPreview> previews{window(1), minimized(notes), window(-3, std::nullopt)};
    const double icon = PreviewCompactRules::iconSize(c);
    const double one = rowHeight(false, c.compactTitleTextSize, c.compactItemSize, icon);
    const double two = rowHeight(true, c.compactTitleTextSize, c.compactItemSize, icon);
    // The titled window has one line, while the minimized window and the placeholder have two. The
    // sum is exact, so the height includes no extra spacing between rows, and an empty list is 0
    // high.
    EXPECT_DOUBLE_EQ(PreviewCompactRules::compactContentHeight(previews, c), one + two + two);
    EXPECT_EQ(PreviewCompactRules::compactContentHeight({}, c), 0);
}

// A compact list over the panel's shared card state, shown offscreen.
class CompactList : public ::testing::Test {
protected:
    // The callbacks are installed before the list exists, so nothing it reports is missed. The
    // panel and the layout callback in the inputs are overwritten here; a test can only choose the
    // other fields. The resize gives the list the full height its rows ask for.
    void make(PreviewConfiguration c, QList<WindowPreview> previews, PreviewCompactList::Inputs inputs = {}) {
        panel = std::make_shared<PreviewCardPanelState>(std::move(c));
        panel->onWindowSelected = [this](qint64 id) { selected.append(id); };
        panel->onMiddleClick = [this](const WindowPreview& p) { middleClicked.append(p.windowId); };
        panel->onCardAction = [this](PreviewAction action, const WindowPreview& p) {
            actions.append({action, p.windowId});
        };
        panel->onWindowHovered = [this](qint64 id) { hovered.append(id); };
        inputs.panel = panel;
        inputs.onRowLayoutChange = [this](const QList<qint64>& ids) { layouts.append(ids); };
        list = std::make_unique<PreviewCompactList>(std::move(inputs));
        list->setPreviews(previews);
        list->resize(320, list->sizeHint().height());
    }
    PreviewCompactRow* row(int i) const { return list->rows().at(i); }
    // Counts accumulate over a row's lifetime, so expectations after several steps include the
    // earlier builds.
    QList<int> builds() const {
        QList<int> counts;
        for (PreviewCompactRow* r : list->rows())
            counts.append(r->buildCount());
        return counts;
    }
    QList<bool> withControls() const {
        QList<bool> shown;
        for (PreviewCompactRow* r : list->rows())
            shown.append(r->controls() != nullptr);
        return shown;
    }

    // Declared first, so the store exists before the panel and the list are made and is destroyed
    // after them.
    test::TemporarySettingsStore store;
    std::shared_ptr<PreviewCardPanelState> panel;
    std::unique_ptr<PreviewCompactList> list;
    QList<qint64> selected, middleClicked, hovered;
    QList<std::pair<PreviewAction, qint64>> actions;
    QList<QList<qint64>> layouts;
};

TEST_F(CompactList, every_rebuild_reports_one_single_window_row_per_preview) {
    make(configuration(), windows(10));
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts.front(), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(list->rows().size(), 10);
}

TEST_F(CompactList, the_selected_and_the_hovered_rows_show_their_buttons_whatever_the_button_visibility) {
    make(configuration(), windows(3));
    EXPECT_EQ(withControls(), (QList<bool>{false, false, false}));
    // Selection goes by row index and hover by preview id: index 0 marks the first row and window
    // 3 the last, leaving the middle row bare.
    panel->setKeyboardSelectedIndex(0);
    panel->setHoveredPreviewId(window(3).id);
    EXPECT_EQ(withControls(), (QList<bool>{true, false, true}));
    auto* buttons = qobject_cast<PreviewTrafficLightControls*>(row(0)->controls());
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->actions(), (std::vector<PreviewAction>{PreviewAction::close, PreviewAction::minimize}));
    EXPECT_FALSE(buttons->isDimmed());
    // An index past the list selects nothing.
    panel->setKeyboardSelectedIndex(7);
    EXPECT_EQ(withControls(), (QList<bool>{false, false, true}));
}

TEST_F(CompactList, hiding_controls_takes_the_buttons_off_every_row) {
    PreviewConfiguration c = configuration();
    c.compactHidesControls = true;
    make(c, windows(2));
    panel->setKeyboardSelectedIndex(0);
    panel->setHoveredPreviewId(window(2).id);
    EXPECT_EQ(withControls(), (QList<bool>{false, false}));
}

TEST_F(CompactList, in_the_switcher_a_hovered_row_shows_buttons_only_while_it_is_the_selected_window) {
    make(configuration(PreviewContext::altTabWindowSwitcher), windows(3), {.selectedWindowId = 1});
    panel->setKeyboardSelectedIndex(0);
    panel->setHoveredPreviewId(window(2).id);
    EXPECT_EQ(withControls(), (QList<bool>{true, false, false}));
    // Hover alone was not enough for window 2 while window 1 was selected. Once the selected id is
    // 2, its row gains buttons, and row 0 keeps its own because the keyboard index is still 0.
    list->setSelectedWindowId(2);
    EXPECT_EQ(withControls(), (QList<bool>{true, true, false}));
}

TEST_F(CompactList, a_placeholder_row_offers_quit_alone) {
    make(configuration(), {window(-40, std::nullopt)});
    panel->setKeyboardSelectedIndex(0);
    auto* buttons = qobject_cast<PreviewTrafficLightControls*>(row(0)->controls());
    ASSERT_NE(buttons, nullptr);
    // Quit is not among the configured actions, so a placeholder replaces that list instead of
    // filtering it.
    EXPECT_EQ(buttons->actions(), std::vector<PreviewAction>{PreviewAction::quit});
}

TEST_F(CompactList, only_rows_whose_signature_changed_are_rebuilt) {
    make(configuration(), windows(4));
    EXPECT_EQ(builds(), (QList<int>{1, 1, 1, 1}));
    panel->setHoveredPreviewId(window(1).id);
    panel->setHoveredPreviewId(window(2).id);
    // Row 0 is built at the start, on gaining the hover and on losing it, which makes 3; row 1 is
    // built at the start and on gaining it, which makes 2. The selection moves below add up the
    // same way for rows 2 and 3.
    EXPECT_EQ(builds(), (QList<int>{3, 2, 1, 1}));
    panel->setKeyboardSelectedIndex(2);
    panel->setKeyboardSelectedIndex(3);
    EXPECT_EQ(builds(), (QList<int>{3, 2, 3, 2}));
    // A newer picture of the same windows changes no row; a window that goes leaves the others' content.
    QList<WindowPreview> previews = windows(4);
    previews[0].image = QImage(4, 4, QImage::Format_ARGB32);
    list->setPreviews(previews);
    previews.removeAt(1);
    list->setPreviews(previews);
    // Windows 1 and 3 keep their 3 builds, although window 3 moved up to row 1, so content follows
    // the window and not the position. Window 4 goes from 2 to 3 because the selected index 3 is
    // now past the end of three rows and it loses the selection.
    EXPECT_EQ(builds(), (QList<int>{3, 3, 3}));
    EXPECT_EQ(row(1)->preview().windowId, 3);
}

TEST(CompactRowSignature, a_change_of_monochrome_buttons_changes_every_rows_signature) {
    CompactRowContext context{.configuration = configuration()};
    CompactRowContext mono = context;
    mono.configuration.monochromeButtons = true;
    const QList<WindowPreview> previews = windows(3);
    for (int i = 0; i < 3; ++i) {
        // Equal inputs must give equal signatures, otherwise the inequality below would prove
        // nothing about the monochrome setting.
        EXPECT_EQ(PreviewCompactRules::signature(previews[i], i, 3, context),
                  PreviewCompactRules::signature(previews[i], i, 3, context));
        EXPECT_NE(PreviewCompactRules::signature(previews[i], i, 3, context),
                  PreviewCompactRules::signature(previews[i], i, 3, mono));
    }
}

TEST_F(CompactList, rows_choose_their_window_run_buttons_and_middle_clicks_and_track_the_hover) {
    make(configuration(), windows(2));
    list->show();
    // The list must really be on screen, because isVisible() below is true only when the ancestors
    // are shown too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    row(1)->content()->trigger();
    EXPECT_EQ(selected, QList<qint64>{2});
    QTest::mouseClick(row(0), Qt::MiddleButton, {}, QPoint(4, 4));
    EXPECT_EQ(middleClicked, QList<qint64>{1});

    row(0)->hoverMoved();
    // Gaining the hover replaces the row's content, so it is fetched again here. Qt leaves a child
    // added to an already visible parent hidden until it is shown explicitly.
    EXPECT_TRUE(row(0)->content()->isVisible()); // built anew while shown
    EXPECT_EQ(panel->hoveredPreviewId(), window(1).id);
    EXPECT_EQ(panel->keyHoveredPreviewId()->value, window(1).id);
    ASSERT_FALSE(hovered.isEmpty());
    EXPECT_EQ(hovered.last(), 1);
    auto* buttons = qobject_cast<PreviewTrafficLightControls*>(row(0)->controls());
    ASSERT_NE(buttons, nullptr);
    buttons->button(PreviewAction::minimize)->click();
    EXPECT_EQ(actions, (QList<std::pair<PreviewAction, qint64>>{{PreviewAction::minimize, 1}}));
    // The end of another row's hover leaves this one alone.
    row(1)->hoverMoved();
    // Row 1 already holds the hover when row 0 reports its end, so the late report must not clear
    // it. Only the end of row 1's own hover empties both hover values.
    row(0)->hoverEnded();
    EXPECT_EQ(panel->hoveredPreviewId(), window(2).id);
    row(1)->hoverEnded();
    EXPECT_FALSE(panel->hoveredPreviewId().has_value());
    EXPECT_FALSE(panel->keyHoveredPreviewId()->value.has_value());
}

TEST_F(CompactList, titles_are_plain_text) {
    make(configuration(), {window(1, QStringLiteral("<b>draft</b>"))});
    const QList<QLabel*> labels = row(0)->content()->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front()->text(), QStringLiteral("<b>draft</b>"));
    // A QLabel guesses the format by default and would render this title as bold text, hiding the
    // tags.
    EXPECT_EQ(labels.front()->textFormat(), Qt::PlainText);
}

// The list in a panel's scroll view, 100 points high.
class ScrollingCompactList : public CompactList {
protected:
    // The scroll area takes ownership of the list, hence release(). Afterwards the fixture's list
    // pointer is null, so row(), builds() and withControls() cannot be used and tests go through
    // shown(). The proxy call needs area.widget(), so it has to follow setWidget().
    void place(bool scrollsToSelection) {
        PreviewConfiguration c = configuration();
        make(c, windows(30), {.scrollsToSelection = scrollsToSelection});
        area.setFixedSize(320, 100);
        area.setWidgetResizable(true);
        area.setWidget(list.release());
        PanelEnvironment::setPanelScrollProxy(*area.widget(), &area);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
    // Valid only after place(), which makes the list the area's widget.
    PreviewCompactList& shown() { return *static_cast<PreviewCompactList*>(area.widget()); }

    QScrollArea area;
};

TEST_F(ScrollingCompactList, moving_the_selection_centres_its_row) {
    place(true);
    panel->setKeyboardSelectedIndex(20);
    PreviewCompactRow* selectedRow = shown().rows().at(20);
    // The row's middle is brought to the viewport's middle: a row at y 800, 40 high, in a viewport
    // 100 high would give 800 + 20 - 50 = 770. Index 20 of 30 has rows enough on both sides that
    // the scroll range does not cut this short.
    const int expected = selectedRow->y() + selectedRow->height() / 2 - area.viewport()->height() / 2;
    // Polled, so the scroll bar may reach the position some time after the selection changes.
    EXPECT_TRUE(test::waitUntil([&] { return area.verticalScrollBar()->value() == expected; }));
}

TEST_F(ScrollingCompactList, a_list_inside_a_container_that_scrolls_itself_does_not_scroll) {
    place(false);
    panel->setKeyboardSelectedIndex(20);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace quayline
