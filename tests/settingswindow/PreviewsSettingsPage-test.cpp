#include "settingswindow/PreviewsSettingsPage.h"

#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/PreviewAppearanceLivePreview.h"
#include "settingswindow/PreviewSharedAppearanceSettings.h"
#include "settingswindow/pages/PreviewExcludedAppsSection.h"
#include "settingswindow/pages/SettingsAppListRows.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

class SharedStylePageTest : public testing::Test {
protected:
    SharedStylePageTest() {
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
    }
    ~SharedStylePageTest() override {
        page.reset();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
    }
    PreviewSharedAppearanceSettings& open() {
        page = std::make_unique<PreviewsSettingsPage>(PreviewsSettingsPage::Pane::shared, &desktop.platform());
        page->resize(700, 900);
        page->show();
        desktop.settle();
        return *page->findChild<PreviewSharedAppearanceSettings*>();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<PreviewsSettingsPage> page;
};

TEST_F(SharedStylePageTest, shows_the_shared_settings_then_the_excluded_apps_and_no_mock) {
    open();
    std::vector<QWidget*> sections;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (qobject_cast<PreviewSharedAppearanceSettings*>(child) || qobject_cast<PreviewExcludedAppsSection*>(child))
            sections.push_back(child);
    ASSERT_EQ(sections.size(), 2u);
    const auto top = [&](QWidget* w) { return w->mapTo(page.get(), QPoint(0, 0)).y(); };
    EXPECT_LT(top(page->findChild<PreviewSharedAppearanceSettings*>()),
              top(page->findChild<PreviewExcludedAppsSection*>()));
    EXPECT_EQ(page->findChild<PreviewAppearanceLivePreview*>(), nullptr);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&page->findChild<PreviewExcludedAppsSection*>()->apps().row()),
              QStringLiteral("previews.excludedApps"));
}

// One bound slider: what sliding it stores, and how a write from elsewhere shows.
struct SliderCase {
    const char* label;
    tunewell::SettingsCGFloatSlider& (PreviewSharedAppearanceSettings::*slider)() const;
    const SettingsKey<double>& (*key)();
    const char* id;
    double slidTo;
    double stored;
};

void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.label;
}

class SharedStyleSliderTest : public SharedStylePageTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SharedStyleSliderTest, stores_the_slid_value_follows_other_writes_and_resets_to_the_declared_default) {
    const SliderCase& c = GetParam();
    tunewell::SettingsCGFloatSlider& slider = (open().*c.slider)();
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&slider), QLatin1String(c.id));
    EXPECT_DOUBLE_EQ(slider.value(), c.key().defaultValue());
    slider.slideTo(c.slidTo);
    EXPECT_DOUBLE_EQ(SettingsStore::read(c.key()), c.stored);
    SettingsStore::write(c.key(), c.key().defaultValue());
    desktop.settle();
    EXPECT_DOUBLE_EQ(slider.value(), c.key().defaultValue());
    slider.slideTo(c.slidTo);
    ASSERT_NE(slider.resetButton(), nullptr);
    slider.resetButton()->click();
    EXPECT_DOUBLE_EQ(SettingsStore::read(c.key()), c.key().defaultValue());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SharedStyleSliderTest,
    testing::Values(SliderCase{"width_to_the_top", &PreviewSharedAppearanceSettings::cardWidth, &Keys::previewCardWidth,
                               "previews.previewWidth", 500, 500},
                    SliderCase{"width_rounds_to_its_step", &PreviewSharedAppearanceSettings::cardWidth,
                               &Keys::previewCardWidth, "previews.previewWidth", 233, 230},
                    SliderCase{"selection_opacity", &PreviewSharedAppearanceSettings::selectionOpacity,
                               &Keys::previewSelectionOpacity, "previews.selectionOpacity", 0.8, 0.8},
                    SliderCase{"cache_duration_reaches_zero", &PreviewSharedAppearanceSettings::cacheDuration,
                               &Keys::windowPreviewCacheDuration, "previews.thumbnailCacheDuration", 0, 0},
                    SliderCase{"image_scale", &PreviewSharedAppearanceSettings::imageScale,
                               &Keys::windowPreviewImageScale, "previews.imageResolutionScale", 3, 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SharedStylePageTest, toggles_and_the_quality_picker_write_their_keys_and_follow_them) {
    PreviewSharedAppearanceSettings& view = open();
    EXPECT_TRUE(view.showBackground().isChecked());
    view.showBackground().click();
    EXPECT_FALSE(SettingsStore::read(Keys::previewShowPanelBackground()));
    view.animations().click();
    EXPECT_FALSE(SettingsStore::read(Keys::previewAnimationsEnabled()));
    SettingsStore::write(Keys::previewAnimationsEnabled(), true);
    desktop.settle();
    EXPECT_TRUE(view.animations().isChecked());

    EXPECT_EQ(view.captureQuality().optionTexts(), QStringList({QStringLiteral("Improved performance (nominal)"),
                                                                QStringLiteral("Best quality (full resolution)")}));
    view.captureQuality().choose(int(WindowCaptureQuality::best));
    EXPECT_EQ(SettingsStore::read(Keys::windowImageCaptureQuality()), WindowCaptureQuality::best);
}

TEST_F(SharedStylePageTest, opening_the_page_leaves_the_window_package_as_it_is) {
    facade->setPreviewCacheDuration(77);
    facade->setPreviewResolutionScale(2);
    facade->setPreviewCaptureQuality(paneforge::WindowCaptureQuality::best);
    open();
    EXPECT_DOUBLE_EQ(facade->previewCacheDuration(), 77);
    EXPECT_EQ(facade->previewResolutionScale(), 2);
    EXPECT_EQ(facade->previewCaptureQuality(), paneforge::WindowCaptureQuality::best);
}

TEST_F(SharedStylePageTest, a_change_of_the_three_capture_settings_reaches_the_window_package) {
    PreviewSharedAppearanceSettings& view = open();
    view.cacheDuration().slideTo(0);
    EXPECT_DOUBLE_EQ(facade->previewCacheDuration(), 0);
    view.imageScale().slideTo(3);
    EXPECT_EQ(facade->previewResolutionScale(), 3);
    EXPECT_EQ(facade->previewCaptureQuality(), paneforge::WindowCaptureQuality::nominal);
    // Only the quality changes: the scale goes along unchanged.
    facade->setPreviewResolutionScale(1);
    view.captureQuality().choose(int(WindowCaptureQuality::best));
    EXPECT_EQ(facade->previewCaptureQuality(), paneforge::WindowCaptureQuality::best);
    EXPECT_EQ(facade->previewResolutionScale(), 3);
    // A change made elsewhere is the writer's to apply.
    SettingsStore::write(Keys::windowPreviewCacheDuration(), 60.0);
    desktop.settle();
    EXPECT_DOUBLE_EQ(facade->previewCacheDuration(), 0);
}

} // namespace
} // namespace quayline
