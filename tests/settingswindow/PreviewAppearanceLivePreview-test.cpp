#include "settingswindow/PreviewAppearanceLivePreview.h"

#include "model/PreviewConfiguration.h"
#include "panels/previews/PreviewCardActions.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/sim/SimDesktop.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/PreviewAppearanceSettings.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <limits>

namespace quayline {
namespace {

using Content = WindowPreviewPanelContent;

class LivePreviewFixture {
protected:
    explicit LivePreviewFixture(std::optional<double> screenWidth = 1440) {
        if (screenWidth) desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, *screenWidth, 900}});
    }
    std::unique_ptr<PreviewAppearanceLivePreview> open(PreviewContext context, int width = 760) {
        auto view = std::make_unique<PreviewAppearanceLivePreview>(context, service);
        view->resize(width, 600);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
    // Settings changes reach the view queued.
    static void settle() { QCoreApplication::processEvents(); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QuaylineService service{desktop.platform()};
};

class StripSamples : public LivePreviewFixture, public ::testing::TestWithParam<PreviewContext> {};

TEST_P(StripSamples, two_strips_with_headers_at_the_available_width_one_with_fixed_stats) {
    const auto view = open(GetParam());
    const QList<Content*> samples = view->samples();
    ASSERT_EQ(samples.size(), 2);
    for (const Content* sample : samples) {
        const Content::Inputs& in = sample->inputs();
        EXPECT_EQ(in.layout, WindowPreviewPanelLayout::strip);
        EXPECT_TRUE(in.showsHeader);
        EXPECT_EQ(in.compactWidth, 420);
        EXPECT_EQ(in.maxViewportWidth, 760);
        EXPECT_FALSE(in.fitsCompactContentHeight);
        EXPECT_EQ(in.configuration, PreviewConfiguration::current(GetParam()));
        ASSERT_TRUE(in.screen);
        EXPECT_FALSE(in.appName.isEmpty());
        EXPECT_TRUE(in.appIcon);
        EXPECT_EQ(sample->shown(), Content::Shown::strip);
        EXPECT_FALSE(sample->cards().isEmpty());
    }
    EXPECT_EQ(samples[0]->inputs().prefetchedProcessStats, (ProcessStats{4, 432'013'312}));
    EXPECT_FALSE(samples[1]->inputs().prefetchedProcessStats);

    view->resize(520, 600);
    for (const Content* sample : view->samples())
        EXPECT_EQ(sample->inputs().maxViewportWidth, 520) << "the strips follow the width given to the view";
}

INSTANTIATE_TEST_SUITE_P(Contexts, StripSamples, ::testing::Values(PreviewContext::dockPreview, PreviewContext::reride),
                         [](const auto& info) {
                             return OptionEnumeration<PreviewContext>::rawValue(info.param).toStdString();
                         });

struct GridCase {
    const char* name;
    std::optional<double> screenWidth;
    double compactWidth;
};

class GridSample : public LivePreviewFixture, public ::testing::TestWithParam<GridCase> {
protected:
    GridSample()
        : LivePreviewFixture(GetParam().screenWidth) {}
};

TEST_P(GridSample, one_headerless_grid_of_every_sample_window_with_the_full_compact_list) {
    const auto view = open(PreviewContext::altTabWindowSwitcher);
    const QList<Content*> samples = view->samples();
    ASSERT_EQ(samples.size(), 1);
    const Content::Inputs& in = samples[0]->inputs();
    EXPECT_EQ(in.layout, WindowPreviewPanelLayout::grid);
    EXPECT_FALSE(in.showsHeader);
    EXPECT_DOUBLE_EQ(in.compactWidth, GetParam().compactWidth);
    EXPECT_EQ(in.maxViewportWidth, 760);
    EXPECT_TRUE(in.fitsCompactContentHeight);
    EXPECT_FALSE(in.prefetchedProcessStats);
    EXPECT_EQ(in.screen.has_value(), GetParam().screenWidth.has_value());
    EXPECT_EQ(in.configuration, PreviewConfiguration::current(PreviewContext::altTabWindowSwitcher));
    EXPECT_EQ(samples[0]->shown(), Content::Shown::grid);
    EXPECT_EQ(in.sourcePreviews->size(), 5) << "the windows of both sample apps";
}

INSTANTIATE_TEST_SUITE_P(Screens, GridSample,
                         ::testing::Values(GridCase{"wide_screen", 1440, 520}, GridCase{"narrow_screen", 500, 460},
                                           GridCase{"no_screen", std::nullopt, 520}),
                         [](const auto& info) { return std::string(info.param.name); });

class LivePreviewTest : public LivePreviewFixture, public ::testing::Test {};

TEST_F(LivePreviewTest, a_setting_of_its_context_redraws_the_samples_and_another_contexts_does_not) {
    const auto view = open(PreviewContext::reride);
    const QPointer<Content> before = view->samples().first();

    SettingsStore::write(SettingsKeys::previewCompactThreshold(), 2); // the dock's, not Reride's
    settle();
    EXPECT_TRUE(before) << "not drawn again";
    EXPECT_EQ(view->samples()[1]->shown(), Content::Shown::strip);

    SettingsStore::write(SettingsKeys::reridePreviewCompactThreshold(), 3);
    settle();
    QList<Content*> samples = view->samples();
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[0]->shown(), Content::Shown::compactList) << "three sample windows reach the threshold";
    EXPECT_EQ(samples[1]->shown(), Content::Shown::strip) << "two stay cards";

    SettingsStore::write(SettingsKeys::reridePreviewCompactThreshold(), 0);
    SettingsStore::write(SettingsKeys::previewCardWidth(), 200.0);
    settle();
    samples = view->samples();
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[0]->configuration().cardWidth, 200);
    ASSERT_FALSE(samples[0]->cards().isEmpty());
    const int narrow = samples[0]->body()->sizeHint().width();
    SettingsStore::write(SettingsKeys::previewCardWidth(), 320.0);
    settle();
    EXPECT_GT(view->samples()[0]->body()->sizeHint().width(), narrow) << "wider cards, wider strip";
}

TEST_F(LivePreviewTest, sample_cards_reach_no_window_and_no_app) {
    desktop.addApp({.pid = 77, .bundleIdentifier = QStringLiteral("quayline.sample.app")});
    const auto view = open(PreviewContext::altTabWindowSwitcher);
    Content& sample = *view->samples().first();
    EXPECT_FALSE(sample.inputs().quaylineService);
    EXPECT_FALSE(sample.inputs().keyboardInputRouter);
    for (const WindowPreview& preview : *sample.inputs().sourcePreviews) {
        EXPECT_GT(preview.windowId, qint64(std::numeric_limits<std::uint32_t>::max())) << "no window-server id";
        EXPECT_FALSE(preview.ownerPID);
        for (PreviewAction action : {PreviewAction::close, PreviewAction::quit, PreviewAction::forceQuit,
                                     PreviewAction::minimize, PreviewAction::hide, PreviewAction::focus})
            sample.actions().performCardAction(action, preview);
        sample.actions().handleCardMiddleClick(preview);
    }
    sample.clickHeader();
    desktop.settle();
    EXPECT_TRUE(desktop.platform().workspace().runningApplication(77)) << "even an app of the samples' bundle stays";
}

TEST_F(LivePreviewTest, the_block_holds_the_mock_panel_only_in_its_live_preview_mode) {
    PreviewAppearanceSettings live(service, PreviewContext::dockPreview,
                                   PreviewAppearanceSettings::ContentMode::livePreview);
    ASSERT_TRUE(live.livePreview());
    EXPECT_EQ(live.livePreview()->context(), PreviewContext::dockPreview);
    PreviewAppearanceSettings controls(service, PreviewContext::dockPreview,
                                       PreviewAppearanceSettings::ContentMode::settings);
    EXPECT_FALSE(controls.livePreview());
    EXPECT_TRUE(controls.findChildren<Content*>().isEmpty());
}

} // namespace
} // namespace quayline
