// The preview panel content's decisions: which state or layout it shows, its header, the selection it keeps in
// view and the cards it reports on screen.

#include "panels/previews/WindowPreviewPanelContent.h"

#include "paneforge/Paneforge.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/WindowPreviewCard.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Shown = WindowPreviewPanelContent::Shown;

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

WindowPreview window(qint64 id) {
    WindowPreview preview;
    preview.windowId = id;
    preview.id = QStringLiteral("org.example.term-%1").arg(id);
    preview.appName = QStringLiteral("Term");
    preview.title = QStringLiteral("Window %1").arg(id);
    return preview;
}

QList<WindowPreview> windows(int count) {
    QList<WindowPreview> previews;
    for (int i = 0; i < count; ++i)
        previews.append(window(100 + i));
    return previews;
}

class PanelContentTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }

    WindowPreviewPanelContent::Inputs inputs(std::optional<QList<WindowPreview>> previews,
                                             PreviewConfiguration configuration = cards()) {
        WindowPreviewPanelContent::Inputs in;
        in.appName = QStringLiteral("Term");
        in.screen = platform::DisplayInfo{.name = QStringLiteral("Built-in"),
                                          .frame = {0, 0, 1440, 900},
                                          .visibleFrame = {0, 25, 1440, 875}};
        in.configuration = std::move(configuration);
        in.sourcePreviews = std::move(previews);
        in.onWindowSelected = [this](qint64 id) { selected.append(id); };
        in.onDismiss = [this] { ++dismissals; };
        in.onCardAppeared = [this](qint64 id) { appeared.append(id); };
        return in;
    }
    WindowPreviewPanelContent::Inputs switcher(QList<WindowPreview> previews,
                                               PreviewPanelScrollDirection direction) {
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
    static QString stateText(const WindowPreviewPanelContent& content) {
        for (const char* name : {"window-preview-loading", "window-preview-empty"})
            if (auto* state = content.findChild<QWidget*>(QLatin1String(name))) return state->accessibleName();
        return {};
    }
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
    EXPECT_EQ(bodyPadding(content), QMargins(10, 4, 10, 10)) << "below the header";

    content.setSourcePreviews(QList<WindowPreview>{});
    EXPECT_EQ(content.shown(), Shown::empty);
    EXPECT_EQ(stateText(content), QStringLiteral("No windows"));

    content.setSourcePreviews(windows(2));
    EXPECT_EQ(content.shown(), Shown::strip);
    EXPECT_EQ(content.cards().size(), 2);
    content.setExternallyRemovedPreviewIds({window(100).id, window(101).id});
    EXPECT_EQ(content.shown(), Shown::empty) << "every card was dropped by the host";
    EXPECT_TRUE(content.cards().isEmpty());
}

TEST_F(PanelContentTest, in_the_grid_layout_the_states_have_no_padding_and_no_grid_container) {
    for (const std::optional<QList<WindowPreview>>& previews :
         {std::optional<QList<WindowPreview>>(), std::optional(QList<WindowPreview>{})}) {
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

class CompactThreshold : public PanelContentTest, public ::testing::WithParamInterface<CompactCase> {};

TEST_P(CompactThreshold, switches_to_the_compact_list_at_the_threshold) {
    const CompactCase& c = GetParam();
    PreviewConfiguration configuration = cards();
    configuration.compactThreshold = c.threshold;
    WindowPreviewPanelContent strip(inputs(windows(c.windows), configuration));
    EXPECT_EQ(strip.isCompact(), c.compact);
    EXPECT_EQ(strip.shown(), c.compact ? Shown::compactList : Shown::strip);
    EXPECT_EQ(strip.cards().isEmpty(), c.compact);

    WindowPreviewPanelContent::Inputs grid = switcher(windows(c.windows), PreviewPanelScrollDirection::vertical);
    grid.configuration.compactThreshold = c.threshold;
    WindowPreviewPanelContent content(grid);
    EXPECT_EQ(content.shown(), c.compact ? Shown::compactList : Shown::grid);
    ASSERT_TRUE(content.scrollArea()) << "the grid's own scroll container holds either";
    if (c.compact) {
        EXPECT_EQ(content.scrollArea()->width(), 520);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CompactThreshold,
                         ::testing::Values(CompactCase{"ZeroNeverCompacts", 0, 5, false},
                                           CompactCase{"OneCompactsAnyList", 1, 1, true},
                                           CompactCase{"BelowThree", 3, 2, false},
                                           CompactCase{"AtThree", 3, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelContentTest, the_header_needs_both_the_setting_and_the_host_and_its_icon_defaults_to_22_points) {
    for (const bool setting : {false, true})
        for (const bool host : {false, true}) {
            PreviewConfiguration configuration = cards();
            configuration.showsAppHeader = setting;
            WindowPreviewPanelContent::Inputs in = inputs(windows(1), configuration);
            in.showsHeader = host;
            WindowPreviewPanelContent content(in);
            EXPECT_EQ(content.header() != nullptr, setting && host) << setting << host;
            EXPECT_EQ(bodyPadding(content).top(), setting && host ? 4 : 10);
        }

    auto icon = std::make_shared<IconImage>();
    icon->pixels = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon->pixels.fill(Qt::red);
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
    const QPointer<QWidget> header = content.header();
    const QPointer<WindowPreviewCard> card = content.card(100);
    in.selectedWindowId = 101;
    content.setInputs(in);
    EXPECT_EQ(content.header(), header.data());
    EXPECT_EQ(content.card(100), card.data());
    EXPECT_EQ(content.keyboardSelectedIndex(), 1);
    in.appName = QStringLiteral("Other");
    content.setInputs(in);
    EXPECT_FALSE(header) << "a new name, a new header";
    EXPECT_EQ(content.card(100), card.data());
    in.configuration.cardWidth = 200;
    content.setInputs(in);
    EXPECT_FALSE(card) << "cards of another size";
    ASSERT_TRUE(content.card(100));
    EXPECT_EQ(content.card(100)->width(), 212);
}

TEST_F(PanelContentTest, a_header_click_on_a_windowless_apps_placeholder_selects_it) {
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
    paneforge::Paneforge::setShared(&facade);
    QuaylineService service(desktop.platform());
    service.configurePaneforge();
    const platform::RunningApp term{.pid = 100, .bundleIdentifier = QStringLiteral("org.example.term"),
                                    .name = QStringLiteral("Term")};
    desktop.addApp(term);
    const platform::WindowId id =
        desktop.addWindow({.ownerPid = 100, .title = QStringLiteral("One"), .frame = {0, 0, 400, 300}});
    facade.trackApplication(term);
    ASSERT_TRUE(desktop.advance(1s));
    const auto activations = [&] {
        return desktop.workspace().requests().count({platform::sim::SimWorkspace::Request::activate, 100});
    };
    const auto before = activations();

    WindowPreviewPanelContent::Inputs in = inputs(QList<WindowPreview>{window(qint64(id) + 1000)});
    in.quaylineService = &service;
    {
        WindowPreviewPanelContent unknown(in);
        unknown.clickHeader();
        ASSERT_TRUE(desktop.advance(1s));
        EXPECT_EQ(activations(), before);
        EXPECT_EQ(dismissals, 0) << "a window the package does not know leaves the panel open";
    }
    in.sourcePreviews = QList<WindowPreview>{window(id), window(-100)};
    WindowPreviewPanelContent content(in);
    content.clickHeader();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(activations(), before + 1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(selected.isEmpty());

    facade.stopTracking();
    desktop.settle();
    paneforge::Paneforge::setShared(nullptr);
}

TEST_F(PanelContentTest, a_vertical_grid_scrolls_to_the_selected_cards_row_and_other_layouts_to_the_card) {
    WindowPreviewPanelContent::Inputs vertical = switcher(windows(9), PreviewPanelScrollDirection::vertical);
    vertical.selectedWindowId = 108;
    WindowPreviewPanelContent grid(vertical);
    ASSERT_EQ(grid.measurement().rows.size(), 3);
    EXPECT_EQ(grid.selectionScrollTarget(), PreviewScrollTarget(QStringLiteral("window-preview-flow-row-2")));

    WindowPreviewPanelContent::Inputs horizontal = switcher(windows(9), PreviewPanelScrollDirection::horizontal);
    horizontal.selectedWindowId = 108;
    EXPECT_EQ(WindowPreviewPanelContent(horizontal).selectionScrollTarget(), PreviewScrollTarget(qint64(108)));

    vertical.configuration.compactThreshold = 5;
    EXPECT_EQ(WindowPreviewPanelContent(vertical).selectionScrollTarget(), PreviewScrollTarget(qint64(108)));

    vertical.selectedWindowId = 999;
    WindowPreviewPanelContent unknown(vertical);
    EXPECT_EQ(unknown.keyboardSelectedIndex(), std::nullopt) << "a window that is not in the list selects nothing";
    EXPECT_EQ(unknown.selectionScrollTarget(), std::nullopt);
}

TEST_F(PanelContentTest, moving_the_selection_onto_the_card_under_the_pointer_does_not_scroll) {
    WindowPreviewPanelContent::Inputs in = switcher(windows(12), PreviewPanelScrollDirection::vertical);
    in.screen->visibleFrame = QRectF(0, 0, 1440, 500);
    in.selectedWindowId = 100;
    WindowPreviewPanelContent content(in);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_GT(content.measurement().rows.size(), 1);
    QScrollBar* bar = content.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows do not fit: the grid scrolls";
    EXPECT_EQ(bar->value(), 0);

    content.cardPanel().setHoveredPreviewId(window(111).id);
    content.setSelectedWindowId(111);
    EXPECT_EQ(bar->value(), 0) << "the pointer chose it; the view stays under the pointer";
    EXPECT_EQ(content.lastScrollTarget(), PreviewScrollTarget(QStringLiteral("window-preview-flow-row-0")))
        << "only the opening scroll";

    content.setSelectedWindowId(110);
    EXPECT_EQ(content.lastScrollTarget(), PreviewScrollTarget(QStringLiteral("window-preview-flow-row-2")));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last row, centred as far as the view goes";
}

TEST_F(PanelContentTest, the_strip_keeps_the_selection_in_view_and_reports_only_the_cards_on_screen) {
    WindowPreviewPanelContent::Inputs in = inputs(windows(20));
    in.screen->visibleFrame = QRectF(0, 0, 1000, 875);
    in.configuration.maxGridTracks = 1;
    PreviewPanelRows reported;
    in.onRowLayoutChange = [&](const PreviewPanelRows& rows) { reported = rows; };
    WindowPreviewPanelContent content(in);
    ASSERT_EQ(content.measurement().rows.size(), 1);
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
    const int viewCentre = bar->value() + content.scrollArea()->viewport()->width() / 2;
    EXPECT_NEAR(viewCentre, selectedCard->geometry().center().x(), 1) << "the selected card is centred";
    ASSERT_TRUE(test::waitUntil([&] { return appeared.contains(110); }));
    EXPECT_FALSE(appeared.contains(119));

    const int at = bar->value();
    content.setSelectedWindowId(std::nullopt);
    EXPECT_EQ(bar->value(), at) << "a selection that goes leaves the strip where it is";
}

TEST_F(PanelContentTest, a_card_with_its_picture_or_a_placeholder_asks_for_no_capture) {
    QList<WindowPreview> previews = windows(2);
    previews[0].image = QImage(16, 10, QImage::Format_RGB32);
    previews.append(window(-300));
    WindowPreviewPanelContent content(inputs(previews));
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_TRUE(test::waitUntil([&] { return !appeared.isEmpty(); }));
    EXPECT_EQ(appeared, QList<qint64>{101}) << "one pass reports every card in view";
}

TEST_F(PanelContentTest, keys_are_registered_while_on_screen_and_again_when_the_windows_change) {
    platform::sim::SimDesktop desktop;
    KeyboardInputRouter router(desktop.platform());
    int registrations = 0;
    WindowPreviewPanelContent::extensions().registerKeyHandling = [&](WindowPreviewPanelContent&) {
        ++registrations;
        return router.registerHandler(KeyboardInputRouter::Priority::panel, false,
                                      [](const platform::KeyTapEvent&) { return false; });
    };
    WindowPreviewPanelContent::Inputs in = inputs(windows(2));
    in.keyboardInputRouter = &router;
    {
        WindowPreviewPanelContent content(in);
        EXPECT_EQ(registrations, 0) << "not before it shows";
        content.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
        EXPECT_EQ(registrations, 1);
        content.setSourcePreviews(windows(3));
        EXPECT_EQ(registrations, 2);
        content.setSourcePreviews(windows(3));
        EXPECT_EQ(registrations, 2) << "the same windows";
        ASSERT_TRUE(content.keyRegistration());
        content.hide();
        EXPECT_FALSE(content.keyRegistration());
    }
    WindowPreviewPanelContent::extensions().registerKeyHandling = nullptr;
}

} // namespace
} // namespace quayline
