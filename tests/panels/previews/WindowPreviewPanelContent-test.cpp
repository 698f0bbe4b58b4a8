// The preview panel content's decisions: which state or layout it shows, its header, the selection it keeps in
// view and the cards it reports on screen; and the pieces it drives: the compact list, the key commands and the
// strip's scroll gestures.

#include "panels/previews/WindowPreviewPanelContent.h"

#include "dock/bar/ScrollWheelTracker.h"
#include "model/PreviewKeyBindingKeys.h"
#include "paneforge/Paneforge.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactList.h"
#include "panels/previews/PreviewCompactRow.h"
#include "panels/previews/PreviewListPresence.h"
#include "panels/previews/WindowPreviewCard.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Shown = WindowPreviewPanelContent::Shown;

// A base configuration that tests copy and then adjust in a field or two. Hidden buttons keep the
// card controls out of the layout.
PreviewConfiguration cards(PreviewContext context = PreviewContext::dockPreview) {
    PreviewConfiguration c;
    c.context = context;
    c.cardWidth = 300;
    c.embedControls = true;
    c.showsAppHeader = true;
    c.maxGridTracks = 3;
    c.buttonVisibility = PreviewElementVisibility::hidden;
    return c;
}

// The id string carries the window id, so window(101).id names the same card that windows(2)
// creates. Tests rely on this to hover or remove a card without keeping its preview.
WindowPreview window(qint64 id) {
    WindowPreview preview;
    preview.windowId = id;
    preview.id = QStringLiteral("org.example.term-%1").arg(id);
    preview.appName = QStringLiteral("Term");
    preview.title = QStringLiteral("Window %1").arg(id);
    return preview;
}

// Ids start at 100, so the card at index i has window id 100 + i: windows(3) gives 100, 101 and
// 102. A longer list contains every window of a shorter one, which makes growing and shrinking a
// list easy to express.
QList<WindowPreview> windows(int count) {
    QList<WindowPreview> previews;
    for (int i = 0; i < count; ++i)
        previews.append(window(100 + i));
    return previews;
}

// Collects what the content reports through its callbacks: selected windows, dismissals and cards
// that appeared. The callbacks capture the fixture, and the content objects are locals of the test
// bodies, so they are gone before these lists.
class PanelContentTest : public ::testing::Test {
protected:
    // At this speed list changes happen at once, so tests can look at cards directly after a
    // change. The transition tests write their own speed over it.
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }

    // A missing list means the previews have not arrived yet, which is different from an empty
    // list, where no windows exist.
    WindowPreviewPanelContent::Inputs inputs(std::optional<QList<WindowPreview>> previews,
                                             PreviewConfiguration configuration = cards()) {
        WindowPreviewPanelContent::Inputs in;
        in.appName = QStringLiteral("Term");
        in.screen = platform::DisplayInfo{
            .name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .visibleFrame = {0, 25, 1440, 875}};
        in.configuration = std::move(configuration);
        in.sourcePreviews = std::move(previews);
        in.onWindowSelected = [this](qint64 id) { selected.append(id); };
        in.onDismiss = [this] { ++dismissals; };
        in.onCardAppeared = [this](qint64 id) { appeared.append(id); };
        return in;
    }
    // Turns the header off in both the configuration and the host's flag and picks the grid
    // layout, with up to four tracks and a fixed width for the compact list.
    WindowPreviewPanelContent::Inputs switcher(QList<WindowPreview> previews, PreviewPanelScrollDirection direction) {
        PreviewConfiguration configuration = cards(PreviewContext::altTabWindowSwitcher);
        configuration.gridScrollDirection = direction;
        configuration.maxGridTracks = 4;
        configuration.showsAppHeader = false;
        WindowPreviewPanelContent::Inputs in = inputs(std::move(previews), configuration);
        in.layout = WindowPreviewPanelLayout::grid;
        in.showsHeader = false;
        in.compactWidth = 520;
        return in;
    }
    // Of the body shown now: a body taken away goes once the event loop turns.
    static QString stateText(const WindowPreviewPanelContent& content) {
        // The state widgets are found by object name, and an empty text means the body shows
        // neither of them.
        for (const char* name : {"window-preview-loading", "window-preview-empty"})
            if (auto* state = content.body()->findChild<QWidget*>(QLatin1String(name))) return state->accessibleName();
        return {};
    }
    // Widgets released with deleteLater are freed only when their deferred delete event is
    // delivered. Sending those events by hand lets a test check that an old widget is really gone
    // without running the event loop.
    static void freeTakenAway() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QMargins bodyPadding(const WindowPreviewPanelContent& content) {
        return content.body()->layout()->contentsMargins();
    }

    test::TemporarySettingsStore store;
    QList<qint64> selected;
    QList<qint64> appeared;
    int dismissals = 0;
};

TEST_F(PanelContentTest, shows_loading_until_previews_come_and_no_windows_when_none_are_left) {
    WindowPreviewPanelContent content(inputs(std::nullopt));
    EXPECT_EQ(content.shown(), Shown::loading);
    EXPECT_EQ(stateText(content), QStringLiteral("Loading..."));
    // The order is left, top, right, bottom. The top is 4 because a header stands above the body;
    // without one it is 10, like the other sides.
    EXPECT_EQ(bodyPadding(content), QMargins(10, 4, 10, 10)) << "below the header";

    content.setSourcePreviews(QList<WindowPreview>{});
    EXPECT_EQ(content.shown(), Shown::empty);
    EXPECT_EQ(stateText(content), QStringLiteral("No windows"));

    content.setSourcePreviews(windows(2));
    EXPECT_EQ(content.shown(), Shown::strip);
    EXPECT_EQ(content.cards().size(), 2);
    // The source still holds both windows. The removed ids are filtered out on top of it, and the
    // empty state follows from what is left.
    content.setExternallyRemovedPreviewIds({window(100).id, window(101).id});
    EXPECT_EQ(content.shown(), Shown::empty) << "every card was dropped by the host";
    EXPECT_TRUE(content.cards().isEmpty());
}

TEST_F(PanelContentTest, in_the_grid_layout_the_states_have_no_padding_and_no_grid_container) {
    for (const std::optional<QList<WindowPreview>>& previews :
         {std::optional<QList<WindowPreview>>(), std::optional(QList<WindowPreview>{})}) {
        // Starts from an empty list and then sets the case's value, so the first round also covers
        // going back from empty to loading.
        WindowPreviewPanelContent content(switcher({}, PreviewPanelScrollDirection::vertical));
        content.setSourcePreviews(previews);
        EXPECT_EQ(content.shown(), previews ? Shown::empty : Shown::loading);
        EXPECT_EQ(bodyPadding(content), QMargins());
        EXPECT_EQ(content.scrollArea(), nullptr);
        EXPECT_EQ(content.header(), nullptr);
    }
}

struct CompactCase {
    const char* name;
    int threshold;
    int windows;
    bool compact;
};

void PrintTo(const CompactCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case runs through both layouts, since the strip and the grid must agree on when the list
// turns compact.
class CompactThreshold : public PanelContentTest, public ::testing::WithParamInterface<CompactCase> {};

TEST_P(CompactThreshold, switches_to_the_compact_list_at_the_threshold) {
    const CompactCase& c = GetParam();
    PreviewConfiguration configuration = cards();
    configuration.compactThreshold = c.threshold;
    WindowPreviewPanelContent strip(inputs(windows(c.windows), configuration));
    EXPECT_EQ(strip.isCompact(), c.compact);
    EXPECT_EQ(strip.shown(), c.compact ? Shown::compactList : Shown::strip);
    EXPECT_EQ(strip.cards().isEmpty(), c.compact);
    ASSERT_TRUE(strip.header());
    // The header object is kept in compact mode and merely hidden. isVisibleTo gives the answer
    // although the panel itself was never shown; isVisible would be false in both cases.
    EXPECT_EQ(strip.header()->isVisibleTo(&strip), !c.compact) << "the header belongs to the strip column";

    WindowPreviewPanelContent::Inputs grid = switcher(windows(c.windows), PreviewPanelScrollDirection::vertical);
    grid.configuration.compactThreshold = c.threshold;
    WindowPreviewPanelContent content(grid);
    EXPECT_EQ(content.shown(), c.compact ? Shown::compactList : Shown::grid);
    ASSERT_TRUE(content.scrollArea()) << "the grid's own scroll container holds either";
    if (c.compact) {
        EXPECT_EQ(content.scrollArea()->width(), 520);
    }
}

// A threshold of 0 switches the compact list off however many windows there are. Otherwise
// reaching the threshold is enough: with 3, two windows stay cards and three become rows.
INSTANTIATE_TEST_SUITE_P(Cases, CompactThreshold,
                         ::testing::Values(CompactCase{"ZeroNeverCompacts", 0, 5, false},
                                           CompactCase{"OneCompactsAnyList", 1, 1, true},
                                           CompactCase{"BelowThree", 3, 2, false}, CompactCase{"AtThree", 3, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelContentTest, the_header_needs_both_the_setting_and_the_host_and_its_icon_defaults_to_22_points) {
    for (const bool setting : {false, true})
        for (const bool host : {false, true}) {
            PreviewConfiguration configuration = cards();
            configuration.showsAppHeader = setting;
            WindowPreviewPanelContent::Inputs in = inputs(windows(1), configuration);
            in.showsHeader = host;
            WindowPreviewPanelContent content(in);
            // Of the four combinations only true with true yields a header, and the body's top
            // padding has to follow the same condition.
            EXPECT_EQ(content.header() != nullptr, setting && host) << setting << host;
            EXPECT_EQ(bodyPadding(content).top(), setting && host ? 4 : 10);
        }

    auto icon = std::make_shared<IconImage>();
    icon->pixels = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon->pixels.fill(Qt::red);
    // A size of 0 stands for the default of 22, while 30 is used as given. The picture is 64
    // pixels wide in both rounds, so its own size does not decide the result.
    for (const auto& [setting, side] : {std::pair{0.0, 22}, std::pair{30.0, 30}}) {
        PreviewConfiguration configuration = cards();
        configuration.appHeaderIconSize = setting;
        WindowPreviewPanelContent::Inputs in = inputs(windows(1), configuration);
        in.appIcon = icon;
        WindowPreviewPanelContent content(in);
        auto* shown = content.findChild<QWidget*>(QStringLiteral("window-preview-header-icon"));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->size(), QSize(side, side));
    }
}

TEST_F(PanelContentTest, new_inputs_keep_the_header_and_the_cards_unless_what_they_show_changed) {
    WindowPreviewPanelContent::Inputs in = inputs(windows(2));
    WindowPreviewPanelContent content(in);
    // QPointer turns null when its widget is deleted, so these two tell a kept widget from a
    // replaced one even if the new one lands at the same address.
    const QPointer<QWidget> header = content.header();
    const QPointer<WindowPreviewCard> card = content.card(100);
    // Only the selection changes here, which must not rebuild anything. Window 101 is the second
    // card, hence index 1.
    in.selectedWindowId = 101;
    content.setInputs(in);
    EXPECT_EQ(content.header(), header.data());
    EXPECT_EQ(content.card(100), card.data());
    EXPECT_EQ(content.keyboardSelectedIndex(), 1);
    in.appName = QStringLiteral("Other");
    content.setInputs(in);
    // The replaced header is freed by a deferred delete, so those events must be delivered before
    // its pointer can be expected to be null.
    freeTakenAway();
    EXPECT_FALSE(header) << "a new name, a new header";
    EXPECT_EQ(content.card(100), card.data());
    in.configuration.cardWidth = 200;
    content.setInputs(in);
    freeTakenAway();
    EXPECT_FALSE(card) << "cards of another size";
    ASSERT_TRUE(content.card(100));
    // The card widget is 12 points wider than the configured card width of 200.
    EXPECT_EQ(content.card(100)->width(), 212);
}

TEST_F(PanelContentTest, a_header_click_on_a_windowless_apps_placeholder_selects_it) {
    // The negative window id marks a placeholder instead of a real window. It comes first in the
    // list, so the header click goes to it and not to window 100.
    WindowPreview placeholder = window(-401);
    WindowPreviewPanelContent content(inputs(QList<WindowPreview>{placeholder, window(100)}));
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_TRUE(content.header());
    QTest::mouseClick(content.header(), Qt::LeftButton, {}, content.header()->rect().center());
    EXPECT_EQ(selected, QList<qint64>{-401});
    EXPECT_EQ(dismissals, 0);
}

// The window package on a simulated desktop: a header click brings the first card's app forward.
TEST_F(PanelContentTest, a_header_click_activates_the_first_cards_app_and_closes_the_panel_unless_it_is_gone) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
    paneforge::Paneforge facade(desktop.platform());
    // The shared pointer refers to a local object, so it has to be cleared again before this test
    // returns.
    paneforge::Paneforge::setShared(&facade);
    QuaylineService service(desktop.platform());
    service.configurePaneforge();
    const platform::RunningApp term{
        .pid = 100, .bundleIdentifier = QStringLiteral("org.example.term"), .name = QStringLiteral("Term")};
    desktop.addApp(term);
    const platform::WindowId id =
        desktop.addWindow({.ownerPid = 100, .title = QStringLiteral("One"), .frame = {0, 0, 400, 300}});
    facade.trackApplication(term);
    // Lets virtual time pass after tracking starts, so the window is known before the header is
    // clicked.
    ASSERT_TRUE(desktop.advance(1s));
    // Counts activation requests for the app's process. The tests compare with the count taken
    // beforehand, because setting up may already have caused some.
    const auto activations = [&] {
        return desktop.workspace().requests().count({platform::sim::SimWorkspace::Request::activate, 100});
    };
    const auto before = activations();

    // Adding 1000 to the real id gives a window that was never created on the desktop.
    WindowPreviewPanelContent::Inputs in = inputs(QList<WindowPreview>{window(qint64(id) + 1000)});
    in.quaylineService = &service;
    {
        WindowPreviewPanelContent unknown(in);
        unknown.clickHeader();
        ASSERT_TRUE(desktop.advance(1s));
        EXPECT_EQ(activations(), before);
        EXPECT_EQ(dismissals, 0) << "a window the package does not know leaves the panel open";
    }
    // The known window comes first and a placeholder second, so the click follows the first card.
    in.sourcePreviews = QList<WindowPreview>{window(id), window(-100)};
    WindowPreviewPanelContent content(in);
    content.clickHeader();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(activations(), before + 1);
    EXPECT_EQ(dismissals, 1);
    // The activation went through the service, so the selection callback must stay silent.
    EXPECT_TRUE(selected.isEmpty());

    // Tracking stops and the desktop settles while the facade and the service still exist; the
    // shared pointer is cleared last, just before they are destroyed.
    facade.stopTracking();
    desktop.settle();
    paneforge::Paneforge::setShared(nullptr);
}

TEST_F(PanelContentTest, a_vertical_grid_scrolls_to_the_selected_cards_row_and_other_layouts_to_the_card) {
    WindowPreviewPanelContent::Inputs vertical = switcher(windows(9), PreviewPanelScrollDirection::vertical);
    vertical.selectedWindowId = 108;
    WindowPreviewPanelContent grid(vertical);
    // Nine windows fill three rows, and 108 is the last of them. Row names count from zero, so the
    // third row is "row-2".
    ASSERT_EQ(grid.measurement().rows.size(), 3);
    EXPECT_EQ(grid.selectionScrollTarget(), PreviewScrollTarget(QStringLiteral("window-preview-flow-row-2")));

    WindowPreviewPanelContent::Inputs horizontal = switcher(windows(9), PreviewPanelScrollDirection::horizontal);
    horizontal.selectedWindowId = 108;
    // A scroll target holds either a row name or a window id. The horizontal grid has no such rows
    // to aim at and uses the id.
    EXPECT_EQ(WindowPreviewPanelContent(horizontal).selectionScrollTarget(), PreviewScrollTarget(qint64(108)));

    // Nine windows exceed the threshold of 5, so the same vertical grid now holds the compact
    // list, and its target is the window and not a row of cards.
    vertical.configuration.compactThreshold = 5;
    EXPECT_EQ(WindowPreviewPanelContent(vertical).selectionScrollTarget(), PreviewScrollTarget(qint64(108)));

    vertical.selectedWindowId = 999;
    WindowPreviewPanelContent unknown(vertical);
    EXPECT_EQ(unknown.keyboardSelectedIndex(), std::nullopt) << "a window that is not in the list selects nothing";
    EXPECT_EQ(unknown.selectionScrollTarget(), std::nullopt);
}

TEST_F(PanelContentTest, moving_the_selection_onto_the_card_under_the_pointer_does_not_scroll) {
    WindowPreviewPanelContent::Inputs in = switcher(windows(12), PreviewPanelScrollDirection::vertical);
    // The low screen makes the three rows taller than the panel, since without overflow an
    // unwanted scroll could not be noticed.
    in.screen->visibleFrame = QRectF(0, 0, 1440, 500);
    in.selectedWindowId = 100;
    WindowPreviewPanelContent content(in);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_GT(content.measurement().rows.size(), 1);
    QScrollBar* bar = content.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows do not fit: the grid scrolls";
    EXPECT_EQ(bar->value(), 0);

    // Hovering must come before the selection. The content compares the newly selected window with
    // the hovered card at the moment the selection changes.
    content.cardPanel().setHoveredPreviewId(window(111).id);
    content.setSelectedWindowId(111);
    EXPECT_EQ(bar->value(), 0) << "the pointer chose it; the view stays under the pointer";
    EXPECT_EQ(content.lastScrollTarget(), PreviewScrollTarget(QStringLiteral("window-preview-flow-row-0")))
        << "only the opening scroll";

    // Window 110 is in the same last row as 111 but is not the hovered card, so this time the view
    // does scroll.
    content.setSelectedWindowId(110);
    EXPECT_EQ(content.lastScrollTarget(), PreviewScrollTarget(QStringLiteral("window-preview-flow-row-2")));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last row, centred as far as the view goes";
}

TEST_F(PanelContentTest, the_strip_keeps_the_selection_in_view_and_reports_only_the_cards_on_screen) {
    WindowPreviewPanelContent::Inputs in = inputs(windows(20));
    in.screen->visibleFrame = QRectF(0, 0, 1000, 875);
    // A single track puts all twenty cards in one row that is far wider than the screen.
    in.configuration.maxGridTracks = 1;
    PreviewPanelRows reported;
    in.onRowLayoutChange = [&](const PreviewPanelRows& rows) { reported = rows; };
    WindowPreviewPanelContent content(in);
    ASSERT_EQ(content.measurement().rows.size(), 1);
    // The content has not been shown yet, so this layout was reported during construction. The
    // callback therefore has to be part of the inputs, and the variable it writes must be declared
    // before the content.
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().size(), 20);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    QScrollBar* bar = content.scrollArea()->horizontalScrollBar();
    ASSERT_TRUE(test::waitUntil([&] { return !appeared.isEmpty(); }));
    EXPECT_EQ(appeared, (QList<qint64>{100, 101, 102})) << "the cards in the 964-point view, not the others";

    content.setSelectedWindowId(110);
    WindowPreviewCard* selectedCard = content.card(110);
    ASSERT_TRUE(selectedCard);
    // The scroll position plus half the viewport is the middle of the view in the coordinates of
    // the scrolled content, which are also those of the card. Halving whole numbers may lose a
    // point, hence the tolerance of 1.
    const int viewCentre = bar->value() + content.scrollArea()->viewport()->width() / 2;
    EXPECT_NEAR(viewCentre, selectedCard->geometry().center().x(), 1) << "the selected card is centred";
    ASSERT_TRUE(test::waitUntil([&] { return appeared.contains(110); }));
    // The last card was not in view at either position, so scrolling to the middle must not report
    // the whole strip.
    EXPECT_FALSE(appeared.contains(119));

    const int at = bar->value();
    content.setSelectedWindowId(std::nullopt);
    EXPECT_EQ(bar->value(), at) << "a selection that goes leaves the strip where it is";
}

TEST_F(PanelContentTest, a_card_with_its_picture_or_a_placeholder_asks_for_no_capture) {
    QList<WindowPreview> previews = windows(2);
    previews[0].image = QImage(16, 10, QImage::Format_RGB32);
    // Three reasons meet in one list: 100 already has a picture, -300 is a placeholder and 101
    // lacks a picture, so only 101 is reported.
    previews.append(window(-300));
    WindowPreviewPanelContent content(inputs(previews));
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_TRUE(test::waitUntil([&] { return !appeared.isEmpty(); }));
    EXPECT_EQ(appeared, QList<qint64>{101}) << "one pass reports every card in view";
}

TEST_F(PanelContentTest, the_compact_list_shows_the_windows_as_rows_and_reports_each_as_its_own_row) {
    PreviewConfiguration configuration = cards();
    configuration.compactThreshold = 3;
    WindowPreviewPanelContent::Inputs in = inputs(windows(3), configuration);
    PreviewPanelRows reported;
    in.onRowLayoutChange = [&](const PreviewPanelRows& rows) { reported = rows; };
    WindowPreviewPanelContent content(in);
    PreviewCompactList* list = content.compactList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows().size(), 3);
    using Item = PreviewPanelRowLayoutItem;
    // Each window forms a row of its own with one item, so three windows give three rows and not
    // one row of three.
    EXPECT_EQ(reported, (PreviewPanelRows{{Item{100, 0}}, {Item{101, 0}}, {Item{102, 0}}}));

    // The first three windows are the same as before. The list object must survive the update and
    // gain one row, where a rebuilt list would fail the pointer comparison.
    content.setSourcePreviews(windows(4));
    EXPECT_EQ(content.compactList(), list) << "the list keeps its rows for the windows that stay";
    EXPECT_EQ(list->rows().size(), 4);
    EXPECT_EQ(reported.size(), 4);
    content.setSourcePreviews(windows(2));
    EXPECT_FALSE(content.compactList()) << "below the threshold: cards again";
    EXPECT_EQ(content.cards().size(), 2);
}

// Windows that come and go after the panel opened: their cards and rows grow in from 0.96 and fade, on the list
// change spring; without animations, or at a global speed of 3.99 or more, at once. The first list comes without.
struct ListChangeCase {
    const char* name;
    bool animationsEnabled;
    double speed;
    // The spring's expected response, 0.2 divided by the speed: 0.2 at speed 1 and 0.1 at speed 2.
    // No value means that no spring may run at all.
    std::optional<double> response;
};

void PrintTo(const ListChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ListChangeTransitions : public PanelContentTest,
                              public ::testing::WithParamInterface<std::tuple<bool, ListChangeCase>> {
protected:
    // Lets one test body serve both kinds of item. It returns null for any other widget, and also
    // when given null, since qobject_cast passes null through.
    static PreviewListPresence* presenceOf(QWidget* item) {
        if (auto* card = qobject_cast<WindowPreviewCard*>(item)) return &card->presence();
        if (auto* row = qobject_cast<PreviewCompactRow*>(item)) return &row->presence();
        return nullptr;
    }
};

TEST_P(ListChangeTransitions, enter_and_leave_on_the_list_change_spring) {
    const auto& [compact, timing] = GetParam();
    // Replaces the speed of 4.0 from SetUp, which would make every case change at once.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), timing.speed);
    PreviewConfiguration configuration = cards();
    configuration.animationsEnabled = timing.animationsEnabled;
    // A threshold of 2 keeps the list compact for all the sizes used here, and 0 keeps it on
    // cards.
    configuration.compactThreshold = compact ? 2 : 0;
    WindowPreviewPanelContent content(inputs(windows(3), configuration));
    content.show();
    // Looks the item up anew on each call, so it returns null as soon as the content no longer
    // lists the window, even while the old widget is still fading.
    const auto item = [&](qint64 id) -> QWidget* {
        if (compact) return content.compactList() ? content.compactList()->rowForWindow(id) : nullptr;
        return content.card(id);
    };
    ASSERT_TRUE(item(100) && item(102));
    EXPECT_TRUE(presenceOf(item(100))->isAtRest()) << "the first list comes with the panel";
    EXPECT_FALSE(presenceOf(item(100))->lastResponse());

    // Where the compact rows stand once their layout has run.
    const auto rowTop = [&](QWidget* row) {
        // A Qt layout positions its items lazily. Activating it first makes the row's y current;
        // otherwise the comparisons could read an old position.
        if (content.compactList()) content.compactList()->layout()->activate();
        return row->y();
    };
    const int firstTop = compact ? rowTop(item(100)) : 0, secondTop = compact ? rowTop(item(101)) : 0;
    if (compact) ASSERT_LT(firstTop, secondTop);

    // Windows 101, 102 and 103 remain, so a single update makes 100 leave and 103 enter while two
    // items stay.
    QList<WindowPreview> next = windows(4);
    next.removeFirst();
    const QPointer<QWidget> leaving = item(100);
    content.setSourcePreviews(next);
    QWidget* entered = item(103);
    ASSERT_TRUE(entered);
    EXPECT_FALSE(item(100)) << "gone from the list at once";
    // The widget must still exist although the lookup no longer finds it, because it is needed for
    // the fade.
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(presenceOf(leaving)->isLeaving());
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a leaving item takes no pointer";
    EXPECT_TRUE(presenceOf(item(101))->isAtRest()) << "an item that stays does not move in again";
    const std::optional<double> response = presenceOf(entered)->lastResponse();
    EXPECT_EQ(response.has_value(), timing.response.has_value());
    if (response && timing.response) EXPECT_NEAR(*response, *timing.response, 1e-9);
    // Without a spring the new item stands at its final value immediately and the old one is
    // hidden. The old widget still exists at this point, as it is freed by a deferred delete.
    if (!timing.response) {
        EXPECT_TRUE(presenceOf(entered)->isAtRest());
        EXPECT_DOUBLE_EQ(presenceOf(entered)->value(), 1.0);
        EXPECT_TRUE(leaving->isHidden()) << "dropped at once";
    } else if (compact) {
        // The leaving row keeps its place in the layout during the fade, so row 101 may move up
        // only after that row is gone.
        EXPECT_EQ(rowTop(item(101)), secondTop) << "the row below does not move up over a row still fading";
    }
    // The deferred deletes are delivered inside the condition, so each poll can observe that the
    // old widget has been freed.
    EXPECT_TRUE(test::waitUntil([&] {
        freeTakenAway();
        return !leaving && presenceOf(entered)->isAtRest();
    })) << "the leaving item is freed once faded out and the new one stands";
    if (compact) EXPECT_EQ(rowTop(item(101)), firstTop) << "and takes its place once it went";
    EXPECT_DOUBLE_EQ(presenceOf(entered)->value(), 1.0);
    EXPECT_DOUBLE_EQ(presenceOf(entered)->scale(), 1.0);
}

// Combines both kinds of item with four timings into eight tests, with names such as
// "compact_row_spring" and "card_animations_off".
INSTANTIATE_TEST_SUITE_P(
    CardsAndRows, ListChangeTransitions,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(ListChangeCase{"spring", true, 1.0, 0.2},
                                         ListChangeCase{"twice_as_fast", true, 2.0, 0.1},
                                         ListChangeCase{"speed_4_at_once", true, 4.0, std::nullopt},
                                         ListChangeCase{"animations_off", false, 1.0, std::nullopt})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "compact_row_" : "card_") + std::get<1>(info.param).name;
    });

// Thirty compact rows in a grid that shows about nine: only the rows near the view get their content, the others
// hold their place until the view comes near them.
TEST_F(PanelContentTest, compact_rows_are_built_only_near_the_view) {
    WindowPreviewPanelContent::Inputs in = switcher(windows(30), PreviewPanelScrollDirection::vertical);
    in.configuration.compactThreshold = 5;
    in.screen->visibleFrame = QRectF(0, 0, 1440, 300);
    in.selectedWindowId = 100;
    WindowPreviewPanelContent content(in);
    PreviewCompactList* list = content.compactList();
    ASSERT_TRUE(list);
    // Lists the rows that hold their content at present, whereas builtRows below counts those that
    // have been built at least once.
    const auto realized = [&] {
        QList<qint64> ids;
        for (PreviewCompactRow* row : list->rows())
            if (row->isRealized()) ids.append(row->preview().windowId);
        return ids;
    };
    const auto builtRows = [&] {
        int built = 0;
        for (PreviewCompactRow* row : list->rows())
            built += row->buildCount() > 0 ? 1 : 0;
        return built;
    };
    const int beforeShown = int(realized().size());
    EXPECT_GT(beforeShown, 0);
    EXPECT_LT(beforeShown, 30) << "before it shows, only what the panel can show at first";
    // Equal counts show that no row was built during setup only to lose its content again.
    EXPECT_EQ(builtRows(), beforeShown);
    EXPECT_TRUE(list->rows().at(1)->content());
    EXPECT_EQ(list->rows().at(29)->content(), nullptr);

    // Taken while most rows are still placeholders, to be compared with the height once all of
    // them have been built.
    const int listHeight = list->sizeHint().height();
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    EXPECT_FALSE(realized().contains(129));
    EXPECT_LT(realized().size(), 30);

    // Scrolling to the last row builds it, and building changes no row's height.
    content.setSelectedWindowId(129);
    ASSERT_TRUE(test::waitUntil([&] { return realized().contains(129); }));
    PreviewCompactRow* last = list->rowForWindow(129);
    ASSERT_TRUE(last->content());
    EXPECT_TRUE(last->signature().isKeyboardSelected);
    // Forces every remaining row to build. A row that grew or shrank by this would shift the ones
    // below it while scrolling.
    for (PreviewCompactRow* row : list->rows())
        row->realize();
    EXPECT_EQ(list->sizeHint().height(), listHeight) << "a placeholder is as tall as its row";
}

// The switcher keeps its panel open after an action: the middle click's quit takes the card or row away from
// within its own click, which must outlive the event.
class RemovedFromItsOwnClick : public PanelContentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RemovedFromItsOwnClick, a_middle_click_with_the_panel_kept_open_drops_the_card_at_once) {
    const bool compact = GetParam();
    WindowPreviewPanelContent::Inputs in = switcher(windows(3), PreviewPanelScrollDirection::vertical);
    in.configuration.keepsOpenAfterWindowAction = true;
    // Three windows just reach the threshold of 3, so the compact case starts with rows; 0 gives
    // cards.
    in.configuration.compactThreshold = compact ? 3 : 0;
    WindowPreviewPanelContent content(in);
    content.show();
    QWidget* target = compact ? static_cast<QWidget*>(content.compactList()->rowForWindow(100))
                              : static_cast<QWidget*>(content.card(100));
    ASSERT_TRUE(target);
    // The press is delivered synchronously, so the removal has already happened when this returns,
    // without the event loop having run.
    QTest::mousePress(target, Qt::MiddleButton, {}, target->rect().center());
    // The source list is untouched. The content remembers the dropped id itself and leaves it out
    // of the visible previews.
    EXPECT_TRUE(content.locallyRemovedPreviewIds().contains(window(100).id));
    EXPECT_EQ(content.visiblePreviews().size(), 2);
    // Frees the clicked widget now that its own event is over. From here on target must not be
    // used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(content.card(100));
}

INSTANTIATE_TEST_SUITE_P(CardsAndRows, RemovedFromItsOwnClick, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "compact_row" : "card"; });

TEST_F(PanelContentTest, the_grid_scrolls_its_compact_list_to_the_selected_row) {
    WindowPreviewPanelContent::Inputs in = switcher(windows(30), PreviewPanelScrollDirection::vertical);
    in.configuration.compactThreshold = 5;
    in.screen->visibleFrame = QRectF(0, 0, 1440, 300);
    in.selectedWindowId = 100;
    WindowPreviewPanelContent content(in);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    QScrollBar* bar = content.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "thirty rows do not fit in 216 points";
    EXPECT_EQ(content.scrollArea()->height(), int(std::ceil(content.maxPanelHeight())));

    content.setSelectedWindowId(129);
    EXPECT_EQ(content.lastScrollTarget(), PreviewScrollTarget(qint64(129)));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last row, centred as far as the view goes";
    // A row in the middle can really be centred, unlike the last one, where the end of the scroll
    // range gets in the way.
    content.setSelectedWindowId(115);
    PreviewCompactRow* row = content.compactList()->rowForWindow(115);
    ASSERT_TRUE(row);
    // Mapped to the scrolled widget and not to the viewport, so the row's position does not depend
    // on where the bar stands.
    const int rowCentre = row->mapTo(content.scrollArea()->widget(), row->rect().center()).y();
    EXPECT_NEAR(bar->value() + content.scrollArea()->viewport()->height() / 2, rowCentre, 1);
}

// A dock panel's keys and scroll gestures, with the router and the clock of a simulated desktop. Closing a card
// drops it from the panel at once, which shows where an action went.
class PanelCommandsTest : public PanelContentTest {
protected:
    static constexpr quint32 keyW = 13;

    // Runs before SetUp but after the base fixture's members exist, so the temporary store is in
    // place. Only close is bound, on keyW.
    PanelCommandsTest() {
        SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
        SettingsStore::write(SettingsKeys::previewKeyboardActionBindings(),
                             std::vector<PreviewKeyboardActionBinding>{{0, PreviewAction::close, keyW, true}});
    }
    // Adds the router for the keys and the service to the usual inputs. The panel is kept open
    // after an action, so the test can still inspect which card went.
    WindowPreviewPanelContent::Inputs commandInputs(QList<WindowPreview> previews) {
        PreviewConfiguration configuration = cards();
        configuration.keepsOpenAfterWindowAction = true;
        WindowPreviewPanelContent::Inputs in = inputs(std::move(previews), configuration);
        in.keyboardInputRouter = &router;
        in.quaylineService = &service;
        return in;
    }
    platform::KeyTapDisposition press(quint32 keyCode) {
        desktop.settle();
        return desktop.keyTap().press(keyCode);
    }
    // Sends a whole swipe of begin, update and end straight to the given widget, with deltas 2,
    // deltaY and 0. An action may remove a card between these events, so the widget has to be one
    // that outlives the cards, such as the viewport.
    static void swipe(QWidget* over, int deltaY) {
        const QPointF at = QRectF(over->rect()).center();
        const QPointF global = over->mapToGlobal(at);
        for (const auto& [phase, delta] :
             {std::pair{Qt::ScrollBegin, 2}, std::pair{Qt::ScrollUpdate, deltaY}, std::pair{Qt::ScrollEnd, 0}}) {
            QWheelEvent event(at, global, QPoint(0, delta), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, phase,
                              false);
            QApplication::sendEvent(over, &event);
        }
    }
    // Asks by preview id, which works after the card's widget is gone.
    static bool removed(const WindowPreviewPanelContent& content, qint64 windowId) {
        return content.locallyRemovedPreviewIds().contains(window(windowId).id);
    }

    // The router and the service are both built from this desktop's platform, so it has to be
    // declared before them.
    platform::sim::SimDesktop desktop;
    KeyboardInputRouter router{desktop.platform()};
    QuaylineService service{desktop.platform()};
};

TEST_F(PanelCommandsTest, a_bound_key_acts_on_the_selected_card_while_on_screen_and_sees_new_windows) {
    WindowPreviewPanelContent::Inputs in = commandInputs(windows(2));
    // Two windows have the ids 100 and 101, so 102 is selected before it exists in the panel.
    in.selectedWindowId = 102;
    WindowPreviewPanelContent content(in);
    EXPECT_FALSE(content.keyRegistration()) << "not before it shows";
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_TRUE(content.keyRegistration());
    EXPECT_EQ(press(keyW), platform::KeyTapDisposition::pass) << "the selected window is not shown yet";

    content.setSourcePreviews(windows(3));
    // The registration made when the panel was shown now finds window 102, so the keys follow the
    // new list without a new show.
    EXPECT_EQ(press(keyW), platform::KeyTapDisposition::swallow);
    EXPECT_TRUE(removed(content, 102));
    EXPECT_EQ(content.cards().size(), 2);

    content.setSelectedWindowId(100);
    // Hiding gives the keys back. The press below passes even though 100 is selected and still has
    // a card.
    content.hide();
    EXPECT_FALSE(content.keyRegistration());
    EXPECT_EQ(press(keyW), platform::KeyTapDisposition::pass);
    EXPECT_FALSE(removed(content, 100));
}

TEST_F(PanelCommandsTest, a_swipe_over_a_strip_card_runs_the_scroll_action_and_the_compact_list_takes_none) {
    WindowPreviewPanelContent::Inputs in = commandInputs(windows(3));
    // Both directions close, so the outcome does not depend on the sign of the swipe.
    in.configuration.scrollUpAction = in.configuration.scrollDownAction = PreviewScrollAction::close;
    // With a threshold of 4, three windows form a strip, which takes scroll gestures, and the five
    // set later form a compact list, which does not.
    in.configuration.compactThreshold = 4;
    WindowPreviewPanelContent content(in);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_TRUE(content.scrollGestureTracker());
    // Sets the hovered card directly, as the swipe's wheel events do not tell the panel which card
    // the pointer is over.
    content.cardPanel().setHoveredPreviewId(window(101).id);
    ASSERT_TRUE(content.card(101));
    swipe(content.scrollArea()->viewport(), 80); // the card goes during the swipe
    EXPECT_TRUE(removed(content, 101));
    EXPECT_EQ(content.cards().size(), 2);

    // Five windows meet the threshold of 4, and so would the four that remain if the closed 101 is
    // left out.
    content.setSourcePreviews(windows(5));
    EXPECT_EQ(content.shown(), Shown::compactList);
    EXPECT_FALSE(content.scrollGestureTracker());
    content.setSourcePreviews(QList<WindowPreview>{});
    EXPECT_TRUE(content.scrollGestureTracker()) << "the empty state is the strip column too";

    in.configuration.scrollUpAction = in.configuration.scrollDownAction = PreviewScrollAction::none;
    content.setInputs(in);
    EXPECT_FALSE(content.scrollGestureTracker()) << "no action: the strip scrolls as usual";
}

} // namespace
} // namespace quayline
