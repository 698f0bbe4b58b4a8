/*
 * Checks the quick actions strip and the paged list of the same actions, from pure capacity
 * arithmetic up to rendered pixels. Most tests build a list of numbered buttons, hand it to a
 * widget together with closures that count calls, trigger a cell or row, and read the fixture's
 * counters. Launches take a longer path: a button goes through the installed
 * ActionButtonPerformer, whose handler appends to `opened`. The widgets hold a pointer to the
 * fixture's tray and closures over the fixture, so they are locals of the test bodies and are gone
 * before it is.
 */
#include "panels/control/ControlPanelQuickActionsStrip.h"

#include "core/PlainToolTip.h"
#include "dock/cells/FileTrayState.h"
#include "kit/DrawerActionRow.h"
#include "kit/HoverNamePillSource.h"
#include "kit/PanelPagedRegion.h"
#include "panels/control/ControlPanelActionsBackRow.h"
#include "panels/control/ControlPanelActionsPage.h"

#include "dock/cells/FileTrayStorage.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonPerformer.h"
#include "panels/control/ActionIconButton.h"
#include "panels/control/ControlPanelButtonGrid.h"
#include "panels/control/ControlPanelMoreCell.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include "../../kit/PanelRender.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The first two fields are the arguments of `capacity`, the last two the answer expected for them.
struct CapacityCase {
    int buttons;
    double width;
    int capacity;
    bool overflows;
};

class StripCapacity : public ::testing::TestWithParam<CapacityCase> {};

// At 270 points six places fit in a row (6 × 44 = 264), so two rows hold 12. At 40 points not even
// one fits, yet the answer is 2: a row keeps at least one place.
TEST_P(StripCapacity, holds_two_rows_of_44_point_places) {
    const CapacityCase c = GetParam();
    EXPECT_EQ(ControlPanelQuickActionsStrip::capacity(c.buttons, c.width),
              (ControlPanelQuickActionsStrip::Capacity{c.capacity, c.overflows}));
}

// 12 and 13 buttons sit on either side of the limit. Capacity stays 12 when the strip overflows,
// because it counts places and not the buttons shown. With no buttons it is still 12, so it
// doesn't shrink to the button count.
INSTANTIATE_TEST_SUITE_P(Widths, StripCapacity,
                         ::testing::Values(CapacityCase{12, 270, 12, false}, CapacityCase{13, 270, 12, true},
                                           CapacityCase{3, 40, 2, true}, CapacityCase{0, 270, 12, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class QuickActionsStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary store is a member, so it already exists when SetUp runs and takes this
        // write.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        ActionButtonPerformer::install({.openItem = [this](const DockItem& item) { opened.push_back(item); }});
    }
    // The installed handler captures the fixture, and TearDown runs before the members are
    // destroyed, so the performer doesn't keep a closure over a dead object.
    void TearDown() override { ActionButtonPerformer::uninstall(); }

    // The items depend only on their index, so `buttons(1)[0]` equals the first item of a longer
    // list. The tests use that to get an expected title without keeping the list they passed in.
    static std::vector<ActionButtonItem> buttons(int count) {
        std::vector<ActionButtonItem> items;
        for (int i = 0; i < count; ++i) {
            ActionButtonItem item;
            item.id = QStringLiteral("b%1").arg(i);
            item.action = ActionButtonAction::launchItem(
                DockItem::app(QStringLiteral("com.example.%1").arg(i), QStringLiteral("App %1").arg(i)));
            item.sfSymbol = QStringLiteral("star");
            items.push_back(item);
        }
        return items;
    }
    // The width of 270 gives six columns: 6 × 36 + 5 × 8 = 256, plus 14 points of padding.
    ControlPanelQuickActionsStrip::Inputs inputs(std::vector<ActionButtonItem> items) {
        return {std::move(items), 270, &tray, nullptr, [this] { ++dismissals; }, [this] { ++showAll; }};
    }
    // Keeps the grid's order and skips cells of another type, such as the more cell, so an index
    // here is the index of the action.
    static std::vector<ActionIconButton*> actionButtons(const ControlPanelQuickActionsStrip& strip) {
        std::vector<ActionIconButton*> found;
        for (QWidget* cell : strip.grid()->cells())
            if (auto* button = qobject_cast<ActionIconButton*>(cell)) found.push_back(button);
        return found;
    }

    test::TemporarySettingsStore store;
    FileTrayState tray;
    std::vector<DockItem> opened;
    int dismissals = 0;
    int showAll = 0;
};

TEST_F(QuickActionsStripTest, everything_fits_without_a_more_cell) {
    ControlPanelQuickActionsStrip strip(inputs(buttons(12)));
    EXPECT_EQ(strip.visibleActions().size(), 12u);
    EXPECT_EQ(strip.moreCell(), nullptr);
    // Twelve buttons in two rows make six columns.
    EXPECT_EQ(strip.grid()->columns(), 6);
    // Each button names its action in its tooltip and the dock's name pill.
    ActionIconButton* first = actionButtons(strip)[0];
    EXPECT_EQ(first->toolTip(), plainToolTip(buttons(1)[0].displayTitle()));
    auto* pill = first->findChild<HoverNamePillSource*>();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->name(), buttons(1)[0].displayTitle());
    // Clicking launches the item and closes the drawer.
    actionButtons(strip)[4]->trigger();
    // The size is asserted before indexing; the fifth button must launch the item numbered 4 and
    // nothing else.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].bundleIdentifier, "com.example.4");
    EXPECT_EQ(dismissals, 1);
}

TEST_F(QuickActionsStripTest, the_last_place_counts_the_hidden_actions_and_opens_the_page) {
    ControlPanelQuickActionsStrip strip(inputs(buttons(13)));
    // 13 buttons overflow the 12 places, and the more cell takes one of those, which leaves 11
    // actions visible and 13 − 11 = 2 hidden.
    EXPECT_EQ(strip.visibleActions().size(), 11u);
    auto* more = qobject_cast<ControlPanelMoreCell*>(strip.moreCell());
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->label(), "+2");
    EXPECT_EQ(more->toolTip(), "2 more actions");
    EXPECT_EQ(strip.grid()->cells().back(), more);
    // In the grid's last place, as wide as the buttons' cells.
    EXPECT_EQ(more->geometry(), strip.grid()->cellFrame(11).toRect());
    // The more cell reports through the show-all closure; it launches nothing itself.
    more->trigger();
    EXPECT_EQ(showAll, 1);
}

TEST_F(QuickActionsStripTest, the_file_tray_button_counts_the_trays_files_and_an_empty_symbol_shows_a_question_mark) {
    std::vector<ActionButtonItem> items = buttons(2);
    items[0].action = ActionButtonAction::fileTrayInfo();
    items[1].sfSymbol.clear();
    items[1].iconColor = CodableColor{1, 0, 0};
    items[1].iconScale = 1.5;
    FileItem file;
    file.id = QUuid::createUuid();
    file.originalURL = QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"));
    // The tray is filled before the strip exists, so the count of 1 below is read at construction
    // and not delivered by a change.
    tray.storage().setStoredFiles({file});
    ControlPanelQuickActionsStrip strip(inputs(items));
    std::vector<ActionIconButton*> shown = actionButtons(strip);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->inputs().infoCount, 1);
    // The count is optional, and a launch action has none, which differs from a count of zero.
    EXPECT_FALSE(shown[1]->inputs().infoCount.has_value());
    EXPECT_EQ(shown[1]->symbolName(), "questionmark");
    EXPECT_EQ(shown[1]->inputs().tint, QColor::fromRgbF(1, 0, 0));
    EXPECT_EQ(shown[1]->inputs().iconScale, 1.5);
    // A file added to the tray shows at once.
    FileItem second = file;
    // The copy keeps the first file's id, so the count of 2 is one of entries and not of distinct
    // ids.
    second.originalURL = QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"));
    tray.storage().setStoredFiles({file, second});
    // The buttons are looked up again, so the check holds whether the strip updates its buttons or
    // replaces them.
    EXPECT_EQ(actionButtons(strip)[0]->inputs().infoCount, 2);
}

TEST_F(QuickActionsStripTest, the_strip_draws_its_buttons_on_a_darkened_card) {
    ControlPanelQuickActionsStrip strip(inputs(buttons(13)));
    // The height comes from the size hint, which makes the height check below a check of the hint:
    // 72 + 8 + 14 = 94.
    strip.resize(270, strip.sizeHint().height());
    const QImage light = test::renderPanel(strip, platform::ColorScheme::light, QStringLiteral("quick-actions-strip"));
    const QImage dark = test::renderPanel(strip, platform::ColorScheme::dark, QStringLiteral("quick-actions-strip"));
    // Two rows of 36-point places, 8 apart, inside 7 points of padding.
    EXPECT_EQ(strip.height(), 2 * 36 + 8 + 14);
    const QColor window = test::panelPalette(platform::ColorScheme::light).color(QPalette::Window);
    // The point lies beyond the 7 points of padding, so it samples what the strip draws and must
    // differ from the plain window colour.
    EXPECT_FALSE(test::near(light.pixelColor(20, 20), window, 2));
    EXPECT_NE(light.pixelColor(20, 20), dark.pixelColor(20, 20));
}

TEST_F(QuickActionsStripTest, each_default_button_draws_its_symbol_in_either_look) {
    ControlPanelQuickActionsStrip strip(inputs(ActionButtonConfiguration::defaultConfiguration().buttons));
    strip.resize(270, strip.sizeHint().height());
    for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
        const QImage image = test::renderPanel(strip, scheme);
        for (ActionIconButton* button : actionButtons(strip)) {
            if (button->inputs().infoCount) continue; // a count, not a symbol, while hovered
            // Maps the button into the strip's coordinates, which are those of the rendered image.
            const QRect frame(button->mapTo(&strip, QPoint()), button->size());
            // The button's card, just inside its corner, against what is drawn over it.
            const QColor card = image.pixelColor(frame.topLeft() + QPoint(frame.width() / 2, 2));
            int inked = 0;
            for (int y = frame.top(); y <= frame.bottom(); ++y)
                for (int x = frame.left(); x <= frame.right(); ++x)
                    if (!test::near(image.pixelColor(x, y), card, 40)) ++inked;
            // A few stray pixels don't count as a symbol; at least 12 must stand clearly apart
            // from the card.
            EXPECT_GE(inked, 12) << button->symbolName().toStdString() << " draws nothing";
        }
    }
}

TEST_F(QuickActionsStripTest, actions_page_rows_per_page_keep_room_for_the_pager) {
    // No actions still give one line, so a caller can divide by the result. Six actions need three
    // lines, 3 × 38 = 114 points, and fit without a pager.
    EXPECT_EQ(ControlPanelActionsPage::rowsPerPage(0, 200, 38), 1);
    EXPECT_EQ(ControlPanelActionsPage::rowsPerPage(6, 200, 38), 3);
    // 20 lines do not fit 200 points: (200 − 26) / 38 = 4 lines a page.
    EXPECT_EQ(ControlPanelActionsPage::rowsPerPage(40, 200, 38), 4);
    // A line height of zero can't be divided by; all lines are then put on one page, and five
    // actions make three.
    EXPECT_EQ(ControlPanelActionsPage::rowsPerPage(5, 200, 0), 3);
}

TEST_F(QuickActionsStripTest, the_actions_page_pages_two_rows_a_line_under_a_back_row) {
    int page = 0;
    // The box is shared with the page, which writes its page count there. It starts at 0, so the
    // check below shows that it was filled in.
    auto pageCount = std::make_shared<MutableBox<int>>(0);
    int backs = 0;
    ControlPanelActionsPage actions({buttons(11),
                                     false,
                                     {[&] { return page; }, [&](int p) { page = p; }},
                                     pageCount,
                                     &tray,
                                     nullptr,
                                     [this] { ++dismissals; },
                                     [&] { ++backs; }});
    actions.resize(300, 4 * DrawerActionRow::standardHeight() + 120);
    // Showing the page and running the event loop lets the layout settle before rows and geometry
    // are read.
    actions.show();
    QApplication::processEvents();
    ASSERT_NE(actions.backRow(), nullptr);
    EXPECT_EQ(actions.backRow()->count(), 11);
    actions.backRow()->trigger();
    EXPECT_EQ(backs, 1);
    const int perPage = actions.rows() * 2;
    // Rounds up: with 4 lines a page, 8 actions fit, and (11 + 7) / 8 gives 2 pages.
    EXPECT_EQ(pageCount->value, (11 + perPage - 1) / perPage);
    std::vector<DrawerActionRow*> rows = actions.visibleRows();
    ASSERT_EQ(int(rows.size()), std::min(11, perPage));
    EXPECT_EQ(rows[0]->title(), buttons(1)[0].displayTitle());
    // Two to a line, each half the width.
    EXPECT_EQ(rows[0]->y(), rows[1]->y());
    EXPECT_LT(rows[0]->width(), actions.width() / 2 + 1);
    // Triggering a row both opens its item and dismisses, whereas the back row above ran only its
    // own closure.
    rows[1]->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(dismissals, 1);

    // With the second argument true the page has no back row, and it can be built with empty
    // closures and an empty page binding.
    ControlPanelActionsPage home({buttons(3), true, {}, pageCount, &tray, nullptr, {}, {}});
    EXPECT_EQ(home.backRow(), nullptr);
}

} // namespace
} // namespace quayline
