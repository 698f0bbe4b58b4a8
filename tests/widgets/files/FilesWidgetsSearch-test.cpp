// The picture widgets' names and keywords reach the settings search: typing a widget's name finds it and its
// option rows on the Stacks page.

#include "widgets/files/RecentPhotosWidget.h"
#include "widgets/files/ScreenshotsWidget.h"
#include "widgets/files/WallpaperWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Registers the three picture widget modules in the process-wide registry and checks what the
// settings search gets from it. Each case feeds one typed text through two routes: the registry's
// list of search terms, and the keywords of the option rows that belong to the case's module. The
// registry is shared state, so the fixture clears it before filling it and again after the test,
// which keeps cases independent of their order.
struct SearchCase {
    const char* moduleId;
    const char* typed; // as the user types it
    int optionRows;    // rows of the module's options
};

class PictureWidgetsSearchTest : public ::testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override {
        BuiltInWidgetRegistry::clearShared();
        // Static, so the modules, which are handed over by reference, outlive each test body and
        // are built once per process.
        static const ScreenshotsWidget screenshots;
        static const RecentPhotosWidget photos;
        static const WallpaperWidget wallpaper;
        for (const BuiltInWidgetModule* module : {static_cast<const BuiltInWidgetModule*>(&screenshots),
                                                  static_cast<const BuiltInWidgetModule*>(&photos),
                                                  static_cast<const BuiltInWidgetModule*>(&wallpaper)})
            ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(*module));
    }
    void TearDown() override { BuiltInWidgetRegistry::clearShared(); }
};

TEST_P(PictureWidgetsSearchTest, the_widget_name_finds_its_row) {
    const QString typed = QString::fromLatin1(GetParam().typed);
    EXPECT_TRUE(BuiltInWidgetRegistry::shared().searchTerms().contains(typed));
    int rows = 0;
    for (const auto& row : BuiltInWidgetRegistry::shared().optionSearchRows()) {
        // The id built with an empty option name serves as the module's prefix, which filters out
        // the rows of the other two.
        if (!row.id.startsWith(BuiltInWidgetRegistry::optionSearchId(QString::fromLatin1(GetParam().moduleId), {})))
            continue;
        ++rows;
        EXPECT_TRUE(row.keywords.contains(typed)) << row.id.toStdString();
    }
    // With no matching row the keyword check above never runs; the count makes that a failure for
    // wallpaper (2) and the expected result for recentPhotos (0).
    EXPECT_EQ(rows, GetParam().optionRows);
}

INSTANTIATE_TEST_SUITE_P(Widgets, PictureWidgetsSearchTest,
                         ::testing::Values(SearchCase{"screenshots", "screenshots", 1},
                                           SearchCase{"recentPhotos", "recent photos", 0},
                                           SearchCase{"wallpaper", "wallpaper", 2}),
                         [](const auto& info) { return std::string(info.param.moduleId); });

} // namespace
} // namespace quayline
