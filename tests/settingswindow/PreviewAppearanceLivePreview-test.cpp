/*
 * Checks the live preview in the appearance settings: a real preview panel fed with one made-up
 * window, shown as the dock preview, the window switcher or the reride panel would draw it. Tests
 * build the view over a simulated desktop, change settings in the temporary store and let queued
 * events run, after which the view has put a new card in place of the old. Many look at the inputs
 * and the configuration handed to the panel and not at pixels. Others hold that the mock never
 * acts on a real window or app, and the last cover the small strip of action glyphs.
 */
#include "settingswindow/PreviewAppearanceLivePreview.h"

#include "model/PreviewConfiguration.h"
#include "model/ProfileKeys.h"
#include "services/window/WindowPreview.h"
#include "panels/previews/PreviewCardActions.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimWindowCapture.h"
#include "services/window/QuaylineService.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/PreviewAppearanceActionPreview.h"
#include "settingswindow/PreviewAppearanceSettings.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsSection.h"

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <type_traits>

namespace quayline {
namespace {

using Content = WindowPreviewPanelContent;
using Mock = PreviewAppearanceLivePreview;

// Stores a value other than the one the key holds now.
template <class T> void changeFromCurrent(const SettingsKey<T>& key) {
    // The new value must differ from the old, or the key tests could not tell a setting that is
    // ignored from one that was never changed.
    T value = SettingsStore::read(key);
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // A number above 1 goes down by one and any other goes up: 3 becomes 2, and 0.5 becomes
        // 1.5. A positive value stays positive either way.
        value = value > 1 ? value - 1 : value + 1;
    } else if constexpr (std::is_enum_v<T>) {
        const std::vector<T> cases = OptionEnumeration<T>::allCases();
        // Takes the first case, or the last when the first is already held. This is a change only
        // for an enumeration with at least two cases.
        value = cases.front() == value ? cases.back() : cases.front();
    } else {
        // Whatever is not a bool, a number or an enumeration is taken for a list of actions. A
        // list of just close becomes just minimize; any other list, the empty one included,
        // becomes just close.
        value = value.size() == 1 && value.front() == PreviewAction::close ? T{PreviewAction::minimize}
                                                                            : T{PreviewAction::close};
    }
    SettingsStore::write(key, value);
}

// The function hides the value type of the key, so that keys of different types fit into one
// table.
struct KeyRow {
    const char* name;
    std::function<void()> change;
};
// The key's name becomes text for the failure trace. The lambda reads the current value when it
// runs, not when the table is built, so it still makes a change after other rows have run.
#define KEY_ROW(key) KeyRow{#key, [] { changeFromCurrent(SettingsKeys::key()); }}

class LivePreviewFixture {
protected:
    explicit LivePreviewFixture(std::optional<double> screenWidth = 1440) {
        // With std::nullopt no display is added at all, which is the case of a desktop without a
        // screen.
        if (screenWidth) desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, *screenWidth, 900}});
    }
    std::unique_ptr<Mock> open(PreviewContext context, int width = 760) {
        auto view = std::make_unique<Mock>(context, service);
        view->resize(width, 600);
        view->show();
        // Runs the events that showing the view has posted, so that the first layout is done
        // before a test measures anything.
        QCoreApplication::processEvents();
        return view;
    }
    // Settings changes reach the view queued.
    static void settle() { QCoreApplication::processEvents(); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Built from the platform of the desktop, so it must be declared after it. The views hold on
    // to the service and are locals of the tests, so they are gone before both.
    QuaylineService service{desktop.platform()};
};

// Serves as the name of parameterised tests as well as in traces, so the raw values must be valid
// there.
std::string contextName(PreviewContext context) {
    return OptionEnumeration<PreviewContext>::rawValue(context).toStdString();
}

class MockCard : public LivePreviewFixture, public ::testing::TestWithParam<PreviewContext> {};

TEST_P(MockCard, is_the_contexts_panel_over_one_mock_window_in_a_section_titled_preview) {
    const PreviewContext context = GetParam();
    const auto view = open(context);
    const auto sections = view->findChildren<tunewell::SettingsSection*>();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0]->title(), "Preview");

    ASSERT_TRUE(view->panel());
    // A reference into the panel, good as long as this panel stands; a redraw would replace it.
    const Content::Inputs& in = view->panel()->inputs();
    EXPECT_FALSE(in.quaylineService) << "no window service: nothing reaches a real window";
    EXPECT_FALSE(in.keyboardInputRouter);
    EXPECT_FALSE(in.navController);
    ASSERT_TRUE(in.screen);
    // The panel may be no wider than the width the view worked out for it, so the mock scrolls or
    // fits inside the settings page.
    EXPECT_EQ(in.maxViewportWidth, view->panelWidth());
    ASSERT_TRUE(in.sourcePreviews);
    ASSERT_EQ(in.sourcePreviews->size(), 1);
    const WindowPreview& window = in.sourcePreviews->first();
    // Beyond the range of a 32-bit number, so it cannot equal a window id that fits into 32 bits.
    EXPECT_GT(window.windowId, qint64(std::numeric_limits<std::uint32_t>::max()));
    EXPECT_EQ(window.id, window.bundleId + "-" + QString::number(window.windowId));
    EXPECT_TRUE(window.isFocused);
    // With no owning process and no display on the window, there is nothing in it that leads to a
    // real app or screen.
    EXPECT_FALSE(window.ownerPID);
    EXPECT_FALSE(window.owningDisplayID);
    ASSERT_TRUE(window.image);
    EXPECT_EQ(window.image->size(), QSize(720, 450));
    EXPECT_TRUE(view->card()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Walks from the card up to the view, which itself is left out. It relies on the card being
    // somewhere below the view, since otherwise it would run past the topmost parent.
    for (const QWidget* decorated = view->card(); decorated != view.get(); decorated = decorated->parentWidget())
        EXPECT_FALSE(decorated->graphicsEffect()) << "shadows are a picture, not an effect";

    // What the three contexts share is checked above; the cases hold what sets each one apart,
    // including which of the two mock windows it shows.
    switch (context) {
    case PreviewContext::dockPreview:
        EXPECT_EQ(in.appName, "Preview App");
        EXPECT_EQ(in.appIcon, Mock::mockContentTypeIcon(Mock::MockIcon::applicationBundle));
        EXPECT_EQ(in.highlightColors.size(), 2);
        ASSERT_TRUE(in.runningApp);
        // The mock app carries the id of the process that runs the test, not of some other app.
        // The later test on real apps adds this same process to the desktop to prove that nothing
        // is done to it.
        EXPECT_EQ(in.runningApp->pid, pid_t(QCoreApplication::applicationPid()));
        EXPECT_EQ(in.prefetchedProcessStats, (ProcessStats{4.0, 432'013'312}));
        EXPECT_FALSE(in.selectedWindowId);
        EXPECT_TRUE(in.showsHeader);
        EXPECT_EQ(in.compactWidth, 420);
        EXPECT_EQ(in.layout, WindowPreviewPanelLayout::strip);
        EXPECT_FALSE(in.fitsCompactContentHeight);
        EXPECT_EQ(window.windowId, Mock::appMockWindowId);
        EXPECT_EQ(window.title, "Main Window");
        EXPECT_EQ(window.bundleId, "com.quayline.preview.mock");
        EXPECT_FALSE(window.lastInteractionTime);
        EXPECT_EQ(in.configuration, Mock::mockConfiguration(context));
        // The card's parent is also the parent of the widget around the panel, so no extra layer
        // lies between them. In the switcher the card sits inset instead.
        EXPECT_EQ(view->card()->parentWidget(), view->panel()->parentWidget()->parentWidget()) << "no shadow holder";
        break;
    case PreviewContext::reride:
        EXPECT_EQ(in.appName, "Browser");
        EXPECT_EQ(in.appIcon, Mock::mockContentTypeIcon(Mock::MockIcon::htmlDocument));
        // Reride shows a browser window under a header, but without the highlighted name, the
        // running app and the process stats of the dock mock.
        EXPECT_TRUE(in.highlightColors.isEmpty());
        EXPECT_FALSE(in.runningApp);
        EXPECT_FALSE(in.prefetchedProcessStats);
        EXPECT_TRUE(in.showsHeader);
        EXPECT_EQ(in.compactWidth, 420);
        EXPECT_EQ(in.layout, WindowPreviewPanelLayout::strip);
        EXPECT_EQ(window.windowId, Mock::browserMockWindowId);
        EXPECT_EQ(in.configuration, Mock::rerideMockConfiguration());
        break;
    case PreviewContext::altTabWindowSwitcher:
        EXPECT_TRUE(in.appName.isEmpty());
        EXPECT_FALSE(in.appIcon);
        EXPECT_TRUE(in.highlightColors.isEmpty());
        EXPECT_FALSE(in.runningApp);
        // The one window is also the selected one, so the switcher's selection look can be seen in
        // the mock.
        EXPECT_EQ(in.selectedWindowId, Mock::browserMockWindowId);
        EXPECT_FALSE(in.showsHeader);
        EXPECT_EQ(in.layout, WindowPreviewPanelLayout::grid);
        EXPECT_TRUE(in.fitsCompactContentHeight);
        EXPECT_EQ(in.configuration, Mock::switcherMockConfiguration());
        EXPECT_EQ(view->card()->geometry().topLeft(), QPoint(10, 10)) << "inset over its shadows";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, MockCard,
                         ::testing::Values(PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher,
                                           PreviewContext::reride),
                         [](const auto& info) { return contextName(info.param); });

// A row width of none leaves the view unshown, so nothing has been measured and a starting width
// must do.
struct WidthCase {
    const char* name;
    std::optional<int> rowWidth; // none: never shown
    double panelWidth;
};

class PanelWidth : public LivePreviewFixture, public ::testing::TestWithParam<WidthCase> {};

TEST_P(PanelWidth, follows_the_rows_width_less_24_and_never_below_100) {
    // Built here and not through open(), which would show the view and so spoil the case without a
    // measurement.
    Mock view(PreviewContext::dockPreview, service);
    if (GetParam().rowWidth) {
        view.resize(600, 400);
        view.show();
        QCoreApplication::processEvents();
        // The row is the view's width less the section's paddings.
        const int paddings = view.width() - view.card()->parentWidget()->width();
        view.resize(*GetParam().rowWidth + paddings, 400);
        QCoreApplication::processEvents();
        ASSERT_EQ(view.card()->parentWidget()->width(), *GetParam().rowWidth);
    }
    EXPECT_DOUBLE_EQ(view.panelWidth(), GetParam().panelWidth);
    // The width must also reach the panel on a resize, not just the view's own answer.
    EXPECT_EQ(view.panel()->inputs().maxViewportWidth, GetParam().panelWidth);
}

// A row of 700 gives 700 - 24 = 676. A row of 124 gives exactly 100, the edge of the lower limit,
// and one of 60 would give 36 and is raised to 100. Before any measurement the width is 436.
INSTANTIATE_TEST_SUITE_P(Rows, PanelWidth,
                         ::testing::Values(WidthCase{"before_the_first_measurement", std::nullopt, 436},
                                           WidthCase{"a_wide_row", 700, 676}, WidthCase{"a_row_of_124", 124, 100},
                                           WidthCase{"a_narrower_row", 60, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitcherScreenCase {
    const char* name;
    std::optional<double> screenWidth;
    double compactWidth;
};

class SwitcherCompactWidth : public LivePreviewFixture, public ::testing::TestWithParam<SwitcherScreenCase> {
protected:
    // GetParam() is static and the parameter is set before the fixture is made, so it can be used
    // here although the parameter base is constructed after LivePreviewFixture.
    SwitcherCompactWidth()
        : LivePreviewFixture(GetParam().screenWidth) {}
};

TEST_P(SwitcherCompactWidth, is_a_share_of_the_main_screen_at_most_520) {
    const auto view = open(PreviewContext::altTabWindowSwitcher);
    const Content::Inputs& in = view->panel()->inputs();
    EXPECT_DOUBLE_EQ(in.compactWidth, GetParam().compactWidth);
    // Without a display the screen input stays empty, and the panel must still get a usable width.
    EXPECT_EQ(in.screen.has_value(), GetParam().screenWidth.has_value());
}

// On the screen of 500 the width is 460, which is 92 percent. The same share of 1440 would be
// about 1325, so the limit of 520 takes over. With no screen at all the width is 520 as well.
INSTANTIATE_TEST_SUITE_P(Screens, SwitcherCompactWidth,
                         ::testing::Values(SwitcherScreenCase{"wide_screen", 1440, 520},
                                           SwitcherScreenCase{"narrow_screen", 500, 460},
                                           SwitcherScreenCase{"no_screen", std::nullopt, 520}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys under redraw must each cause exactly one new card in this context; keys under still must
// cause none.
struct KeyTable {
    PreviewContext context;
    std::vector<KeyRow> redraw;
    std::vector<KeyRow> still;
};

// The settings each mock follows, and settings it never follows: another surface's, the switcher's grid, the hover
// and the scroll actions, which the mock fixes.
KeyTable keyTable(PreviewContext context) {
    // These start the list of still keys for each context, whichever surface it shows, because the
    // mock sets hover, scroll and dimming itself.
    const std::vector<KeyRow> fixedForAll = {KEY_ROW(previewHoverAction), KEY_ROW(previewHoverActionDelay),
                                             KEY_ROW(previewScrollUpAction), KEY_ROW(previewFullSizeDimPanel)};
    // The card width, the selection opacity and the animations are shared by the three surfaces,
    // so each table starts with them.
    KeyTable table{context, {KEY_ROW(previewCardWidth), KEY_ROW(previewSelectionOpacity),
                             KEY_ROW(previewAnimationsEnabled)},
                   fixedForAll};
    // The target is taken by reference and the rows by value, so one helper can extend either list
    // of the table.
    auto add = [](std::vector<KeyRow>& to, std::vector<KeyRow> rows) { to.insert(to.end(), rows.begin(), rows.end()); };
    switch (context) {
    case PreviewContext::dockPreview:
        // The dock mock follows the keys without a surface prefix. Process stats and the number of
        // grid rows belong to this list alone.
        add(table.redraw,
            {KEY_ROW(previewButtonVisibility), KEY_ROW(previewEnabledActionOrder), KEY_ROW(previewMonochromeButtons),
             KEY_ROW(previewButtonPillStyle), KEY_ROW(previewButtonSize), KEY_ROW(previewShowTitle),
             KEY_ROW(previewTitlePillStyle), KEY_ROW(previewTitleVisibility), KEY_ROW(previewButtonPosition),
             KEY_ROW(previewTitlePosition), KEY_ROW(previewEmbedControls), KEY_ROW(previewDynamicImageSizing),
             KEY_ROW(previewCompactThreshold), KEY_ROW(previewCompactShowAppIcon), KEY_ROW(previewCompactTitleFormat),
             KEY_ROW(previewCompactItemSize), KEY_ROW(previewCompactIconSize), KEY_ROW(previewCompactTitleTextSize),
             KEY_ROW(previewCompactHideControls), KEY_ROW(previewShowAppName), KEY_ROW(previewShowProcessStats),
             KEY_ROW(previewMaxGridRows)});
        // Titles of the other two surfaces and the switcher's own settings must leave the dock
        // mock as it is.
        add(table.still, {KEY_ROW(windowSwitcherPreviewShowTitle), KEY_ROW(reridePreviewShowTitle),
                          KEY_ROW(windowSwitcherShowLastFocused), KEY_ROW(windowSwitcherMaxGridTracks)});
        break;
    case PreviewContext::altTabWindowSwitcher:
        // Nearly the same set under the switcher's own names, with its header, icon size, last
        // focused time and keeping open after an action on top.
        add(table.redraw,
            {KEY_ROW(windowSwitcherPreviewButtonVisibility), KEY_ROW(windowSwitcherPreviewEnabledActionOrder),
             KEY_ROW(windowSwitcherPreviewMonochromeButtons), KEY_ROW(windowSwitcherPreviewButtonPillStyle),
             KEY_ROW(windowSwitcherPreviewButtonSize), KEY_ROW(windowSwitcherPreviewShowTitle),
             KEY_ROW(windowSwitcherPreviewTitlePillStyle), KEY_ROW(windowSwitcherPreviewTitleVisibility),
             KEY_ROW(windowSwitcherPreviewButtonPosition), KEY_ROW(windowSwitcherPreviewTitlePosition),
             KEY_ROW(windowSwitcherPreviewEmbedControls), KEY_ROW(windowSwitcherPreviewDynamicImageSizing),
             KEY_ROW(windowSwitcherPreviewCompactThreshold), KEY_ROW(windowSwitcherPreviewCompactShowAppIcon),
             KEY_ROW(windowSwitcherPreviewCompactTitleFormat), KEY_ROW(windowSwitcherPreviewCompactItemSize),
             KEY_ROW(windowSwitcherPreviewCompactIconSize), KEY_ROW(windowSwitcherPreviewCompactTitleTextSize),
             KEY_ROW(windowSwitcherPreviewCompactHideControls), KEY_ROW(windowSwitcherShowAppHeader),
             KEY_ROW(windowSwitcherShowLastFocused), KEY_ROW(windowSwitcherAppIconSize),
             KEY_ROW(windowSwitcherKeepOpenAfterWindowAction)});
        // The first three are settings of the switcher itself that still have no effect here,
        // because the mock fixes its grid. The others belong to the dock preview.
        add(table.still, {KEY_ROW(windowSwitcherScrollDirection), KEY_ROW(windowSwitcherMaxGridTracks),
                          KEY_ROW(windowSwitcherIgnoreScreenLimit), KEY_ROW(previewShowProcessStats),
                          KEY_ROW(previewShowTitle), KEY_ROW(previewMaxGridRows)});
        break;
    case PreviewContext::reride:
        // Reride has its own copy of the button, title and compact keys, and its own header and
        // icon size.
        add(table.redraw,
            {KEY_ROW(reridePreviewButtonVisibility), KEY_ROW(reridePreviewEnabledActionOrder),
             KEY_ROW(reridePreviewMonochromeButtons), KEY_ROW(reridePreviewButtonPillStyle),
             KEY_ROW(reridePreviewButtonSize), KEY_ROW(reridePreviewShowTitle), KEY_ROW(reridePreviewTitlePillStyle),
             KEY_ROW(reridePreviewTitleVisibility), KEY_ROW(reridePreviewButtonPosition),
             KEY_ROW(reridePreviewTitlePosition), KEY_ROW(reridePreviewEmbedControls),
             KEY_ROW(reridePreviewDynamicImageSizing), KEY_ROW(reridePreviewCompactThreshold),
             KEY_ROW(reridePreviewCompactShowAppIcon), KEY_ROW(reridePreviewCompactTitleFormat),
             KEY_ROW(reridePreviewCompactItemSize), KEY_ROW(reridePreviewCompactIconSize),
             KEY_ROW(reridePreviewCompactTitleTextSize), KEY_ROW(reridePreviewCompactHideControls),
             KEY_ROW(rerideShowAppHeader), KEY_ROW(rerideAppIconSize)});
        // The plain previewShowTitle is here on purpose: reride must read its own title key and
        // not fall back on that of the dock preview.
        add(table.still, {KEY_ROW(previewShowProcessStats), KEY_ROW(windowSwitcherShowLastFocused),
                          KEY_ROW(windowSwitcherPreviewShowTitle), KEY_ROW(previewShowTitle)});
        break;
    }
    return table;
}

class MockKeys : public LivePreviewFixture, public ::testing::TestWithParam<PreviewContext> {};

TEST_P(MockKeys, each_key_of_the_surface_redraws_the_mock_at_once_and_the_others_never_do) {
    const KeyTable table = keyTable(GetParam());
    const auto view = open(GetParam());
    for (const KeyRow& row : table.redraw) {
        SCOPED_TRACE(row.name);
        // Counted anew for each row, since the view is kept and the changes add up from row to
        // row.
        const int before = view->redrawCount();
        // A QPointer turns null when the panel is deleted, so it can prove that the old card is
        // gone and not merely hidden.
        const QPointer<Content> shown = view->panel();
        row.change();
        settle();
        // Exactly one more: a setting that is missed and a setting that draws twice both fail.
        EXPECT_EQ(view->redrawCount(), before + 1);
        EXPECT_FALSE(shown) << "a new card in its place";
        // The expected configuration is worked out now from the store, so a new card built from
        // old values would fail here even though the count is right.
        EXPECT_EQ(view->panel()->configuration(), GetParam() == PreviewContext::altTabWindowSwitcher
                                                      ? Mock::switcherMockConfiguration()
                                                      : Mock::mockConfiguration(GetParam()));
    }
    // Runs on the same view after the redraws, so each key here is tried on a mock that has shown
    // it does follow settings.
    for (const KeyRow& row : table.still) {
        SCOPED_TRACE(row.name);
        const int before = view->redrawCount();
        row.change();
        settle();
        EXPECT_EQ(view->redrawCount(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, MockKeys,
                         ::testing::Values(PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher,
                                           PreviewContext::reride),
                         [](const auto& info) { return contextName(info.param); });

class LivePreviewTest : public LivePreviewFixture, public ::testing::Test {};

TEST_F(LivePreviewTest, the_switcher_mock_keeps_one_horizontal_row_whatever_the_switchers_grid) {
    // Three settings the real switcher would obey are stored before the view opens, so the very
    // first drawing has to resist them.
    SettingsStore::write(SettingsKeys::windowSwitcherMaxGridTracks(), 3);
    SettingsStore::write(SettingsKeys::windowSwitcherScrollDirection(), PreviewPanelScrollDirection::vertical);
    SettingsStore::write(SettingsKeys::windowSwitcherIgnoreScreenLimit(), true);
    const auto view = open(PreviewContext::altTabWindowSwitcher);
    const PreviewConfiguration& shown = view->panel()->configuration();
    EXPECT_EQ(shown.maxGridTracks, 1);
    EXPECT_EQ(shown.gridScrollDirection, PreviewPanelScrollDirection::horizontal);
    EXPECT_FALSE(shown.ignoresScreenLimit);
    EXPECT_EQ(PreviewConfiguration::current(PreviewContext::altTabWindowSwitcher).maxGridTracks, 3)
        << "the real switcher still reads them";
}

TEST_F(LivePreviewTest, only_the_dock_mock_shows_process_stats_and_no_mock_takes_the_users_hover_or_scroll) {
    // Each value is chosen to differ from what at least one mock must show. A mock that read the
    // user's setting would be caught: the delay is stored as 4.0, while the mock holds 1.5.
    SettingsStore::write(SettingsKeys::previewShowProcessStats(), true);
    SettingsStore::write(SettingsKeys::windowSwitcherShowLastFocused(), true);
    SettingsStore::write(SettingsKeys::previewHoverActionDelay(), 4.0);
    SettingsStore::write(SettingsKeys::previewHoverAction(), PreviewHoverAction::previewFullSize);
    SettingsStore::write(SettingsKeys::previewScrollUpAction(), PreviewScrollAction::maximize);
    SettingsStore::write(SettingsKeys::dockPreviewShowMinimizedHiddenLabels(), false);
    for (const PreviewContext context :
         {PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher, PreviewContext::reride}) {
        SCOPED_TRACE(contextName(context));
        const auto view = open(context);
        const PreviewConfiguration& shown = view->panel()->configuration();
        // The stored switch is on for all three, but the dock mock alone has a running app to show
        // stats for. The last focused time is likewise left to the switcher.
        EXPECT_EQ(shown.showsProcessStats, context == PreviewContext::dockPreview);
        EXPECT_EQ(shown.showsLastFocusedTime, context == PreviewContext::altTabWindowSwitcher);
        EXPECT_EQ(shown.hoverAction, PreviewHoverAction::none);
        EXPECT_EQ(shown.hoverActionDelay, 1.5);
        EXPECT_EQ(shown.scrollUpAction, PreviewScrollAction::none);
        EXPECT_FALSE(shown.fullSizeDimsPanel);
        EXPECT_TRUE(shown.showsMinimizedHiddenLabels);
        EXPECT_EQ(shown.appHeaderIconSize, context == PreviewContext::dockPreview ? 22 : shown.appHeaderIconSize);
    }
}

TEST_F(LivePreviewTest, the_dock_mocks_name_is_highlighted_in_the_accent_then_cyan) {
    {
        // This view lives in its own block, so it is destroyed before the accent changes and the
        // next one is built with the new colour from the start.
        const auto view = open(PreviewContext::dockPreview);
        QColor accent = view->palette().color(QPalette::Active, QPalette::Highlight);
        // The highlight of the palette may be translucent; the mock uses it opaque, so the
        // expected colour is made opaque too.
        accent.setAlphaF(1);
        ASSERT_EQ(view->panel()->inputs().highlightColors.size(), 2);
        EXPECT_EQ(view->panel()->inputs().highlightColors[0], accent) << "the desktop's accent while none is set";
        EXPECT_EQ(view->panel()->inputs().highlightColors[1], QColor(50, 173, 230));
    }
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0.5, 0});
    const auto view = open(PreviewContext::dockPreview);
    // value(0) gives a default colour when the list is empty, so a missing highlight fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(view->panel()->inputs().highlightColors.value(0), QColor::fromRgbF(1, 0.5f, 0, 1));
}

TEST_F(LivePreviewTest, the_app_mock_is_made_once_and_the_browser_mock_anew_at_each_call) {
    const QList<WindowPreview>& first = Mock::mockAppPreviews();
    // Comparing addresses proves that both calls return the same kept list and not two equal ones.
    EXPECT_EQ(&first, &Mock::mockAppPreviews());
    // The cache key of an image stands for its pixel data, so equal keys mean that the picture was
    // not painted a second time.
    EXPECT_EQ(first.first().image->cacheKey(), Mock::mockAppPreviews().first().image->cacheKey());

    // Taken before the mock is made, which fixes the direction of the small error in the age
    // checked below.
    const QDateTime before = QDateTime::currentDateTime();
    const QList<WindowPreview> browser = Mock::mockBrowserPreviews();
    ASSERT_EQ(browser.size(), 1);
    EXPECT_EQ(browser.first().bundleId, "com.quayline.preview.browser");
    EXPECT_EQ(browser.first().title, "Design Review");
    ASSERT_TRUE(browser.first().lastInteractionTime);
    // The window was last used 300 seconds before the mock's own clock reading, which comes
    // slightly after the one above. If 20 ms lie between them, the age is 299.98 seconds and is
    // cut to 299. A value of 300 needs both readings in the same millisecond.
    const qint64 age = browser.first().lastInteractionTime->secsTo(before);
    EXPECT_GE(age, 299);
    EXPECT_LE(age, 300);
    // Different keys here, because the browser window is painted again for each call along with
    // its fresh time.
    EXPECT_NE(browser.first().image->cacheKey(), Mock::mockBrowserPreviews().first().image->cacheKey());

    for (const Mock::MockIcon kind : {Mock::MockIcon::applicationBundle, Mock::MockIcon::htmlDocument}) {
        const SharedIconImage icon = Mock::mockContentTypeIcon(kind);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon, Mock::mockContentTypeIcon(kind)) << "kept";
        EXPECT_EQ(icon->size, QSizeF(128, 128));
    }
    ASSERT_TRUE(first.first().appIconPresentation);
    EXPECT_EQ(first.first().appIconPresentation->content, DockItemIconPresentation::Content::image);
    EXPECT_FALSE(first.first().appIconPresentation->hasConfiguredCustomIcon);
}

TEST_F(LivePreviewTest, the_mock_thumbnail_is_the_gradient_under_its_placed_shapes) {
    // Pure blue to pure green, so that each end of the gradient can be told by a single channel.
    const QImage thumbnail = Mock::mockWindowThumbnail(QColor(0, 0, 255), QColor(0, 255, 0));
    ASSERT_EQ(thumbnail.size(), QSize(720, 450));
    EXPECT_GT(thumbnail.pixelColor(2, 2).blue(), 240) << "the first colour at the top left";
    EXPECT_GT(thumbnail.pixelColor(717, 447).green(), 240) << "the second at the bottom right";
    // The dark bar (34, 310, 300 x 52) from the bottom-left corner: top edge at 450 - 362 = 88.
    const QColor bar = thumbnail.pixelColor(100, 110);
    // The bar spans 34 to 334 across and 88 to 140 down. The point (100, 110) is inside it and
    // (100, 80) lies 8 pixels above its top edge.
    const QColor above = thumbnail.pixelColor(100, 80);
    // Between blue and green one channel falls as the other rises, so their sum hardly changes
    // along the gradient. A lower sum therefore comes from the dark bar and not from the distance
    // between the two points.
    EXPECT_LT(bar.blue() + bar.green(), above.blue() + above.green());
}

TEST_F(LivePreviewTest, no_mock_calls_the_window_service_nor_reaches_an_app) {
    // A real app with the bundle identifier of the browser mock: an action that looked for its
    // target by bundle would find this one.
    desktop.addApp({.pid = 77, .bundleIdentifier = QStringLiteral("com.quayline.preview.browser")});
    // This process itself, under the app mock's bundle: a card action that reached it would act on the dock.
    const auto ownPid = pid_t(QCoreApplication::applicationPid());
    desktop.addApp({.pid = ownPid, .bundleIdentifier = QStringLiteral("com.quayline.preview.mock")});
    for (const PreviewContext context :
         {PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher, PreviewContext::reride}) {
        const auto view = open(context);
        // Used only until the card width is written at the end of the round, since that redraw
        // replaces the panel.
        Content& sample = *view->panel();
        EXPECT_EQ(sample.inputs().quaylineService, nullptr) << "the window service is never handed to the mock";
        for (const WindowPreview& preview : *sample.inputs().sourcePreviews) {
            for (PreviewAction action : {PreviewAction::close, PreviewAction::quit, PreviewAction::forceQuit,
                                         PreviewAction::minimize, PreviewAction::hide, PreviewAction::focus})
                sample.actions().performCardAction(action, preview);
            sample.actions().handleCardMiddleClick(preview);
        }
        sample.clickHeader();
        // The contexts have distinct values, so each round stores another width and the redraw is
        // a real one. The calls counted below thus cover drawing again as well as clicking.
        SettingsStore::write(SettingsKeys::previewCardWidth(), 180.0 + int(context) * 10);
        settle();
    }
    // Work that was put off by any of the three rounds gets its chance to run before the counts
    // are read.
    desktop.settle();
    // No capture was taken and no list of windows to capture was asked for, so the thumbnail is
    // wholly the painted one.
    EXPECT_EQ(desktop.windowCapture().windowCaptureCount(), 0);
    EXPECT_EQ(desktop.windowCapture().shareableContentRequestCount(), 0);
    EXPECT_TRUE(desktop.platform().workspace().runningApplication(77)) << "an app of the mock's bundle stays";
    EXPECT_TRUE(desktop.platform().workspace().runningApplication(ownPid)) << "our own process is never acted on";
    EXPECT_TRUE(desktop.workspace().requests().isEmpty()) << "no activate, hide, quit or reopen was asked for";
}

TEST_F(LivePreviewTest, the_block_holds_the_mock_panel_only_in_its_live_preview_mode) {
    PreviewAppearanceSettings live(service, PreviewContext::dockPreview,
                                   PreviewAppearanceSettings::ContentMode::livePreview);
    ASSERT_TRUE(live.livePreview());
    EXPECT_EQ(live.livePreview()->context(), PreviewContext::dockPreview);
    PreviewAppearanceSettings controls(service, PreviewContext::dockPreview,
                                       PreviewAppearanceSettings::ContentMode::settings);
    // In the settings mode there must be no view and, as the next line checks, no panel anywhere
    // among the children. The mock is not built and then hidden.
    EXPECT_FALSE(controls.livePreview());
    EXPECT_TRUE(controls.findChildren<Content*>().isEmpty());
}

// The size is what the strip should ask for by itself: the glyphs, the gaps between them and, in
// the pill style, the inset.
struct StripCase {
    const char* name;
    std::vector<PreviewAction> actions;
    bool pill;
    double buttonSize;
    QSize size;
};

class ActionStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(ActionStrip, lays_its_glyphs_six_apart_with_the_pill_inset_only_in_the_pill_style) {
    const StripCase& c = GetParam();
    PreviewAppearanceActionPreview strip(c.actions, false, c.pill, c.buttonSize);
    EXPECT_EQ(strip.sizeHint(), c.size);
    strip.resize(strip.sizeHint());
    const std::vector<QPointF> centres = strip.glyphCentres();
    // Stops the test on a mismatch, because the loop below relies on one centre for each action.
    ASSERT_EQ(centres.size(), c.actions.size());
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const double left = c.pill ? PreviewAppearanceActionPreview::pillInsetX : 0;
        // The centre is half a button past the left edge, and each further one is a button and a
        // gap of 6 on. Bare buttons of 16 have their centres at 8, 30 and 52.
        EXPECT_DOUBLE_EQ(centres[i].x(), left + c.buttonSize / 2 + double(i) * (c.buttonSize + 6));
        EXPECT_DOUBLE_EQ(centres[i].y(), c.size.height() / 2.0);
    }
    QImage picture(strip.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the alpha is tested.
    picture.fill(Qt::transparent);
    strip.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren); // without the window background
    // The point near the left edge at half the height falls into the inset of the pill, ahead of
    // the first glyph. Something must be painted there in the pill style and nothing in the bare
    // one.
    EXPECT_EQ(qAlpha(picture.pixel(1, picture.height() / 2)) > 0, c.pill) << "a backing only in the pill style";
}

// Three buttons of 16 with two gaps of 6 make 60. The pill adds 16 to the width and 8 to the
// height, which gives 76 by 24, and takes a single button of 24 to 40 by 32. A single bare button
// has no gap and stays 20 by 20.
INSTANTIATE_TEST_SUITE_P(
    Strips, ActionStrip,
    ::testing::Values(StripCase{"three_bare", {PreviewAction::close, PreviewAction::minimize, PreviewAction::focus},
                                false, 16, QSize(60, 16)},
                      StripCase{"three_in_a_pill",
                                {PreviewAction::close, PreviewAction::minimize, PreviewAction::focus},
                                true, 16, QSize(76, 24)},
                      StripCase{"one_large_in_a_pill", {PreviewAction::quit}, true, 24, QSize(40, 32)},
                      StripCase{"one_bare", {PreviewAction::hide}, false, 20, QSize(20, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
