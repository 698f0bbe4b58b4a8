/*
 * Checks which option views are built for a widget instance, depending on whether it is a module,
 * a built-in tile or a loaded marketplace plug-in. The options read and write the instance through
 * a binding, while the preferred calendar app goes to the settings store. A simulated desktop with
 * one calendar application supplies the choices for that row. The calendar family's shared state
 * has to be installed before the options are built and removed before the desktop goes away.
 */
#include "settingswindow/WidgetStackInstanceOptions.h"

#include "MarketplaceBundles.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPicker.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/CalendarWidgetOptions.h"
#include "widgets/calendar/NextMeetingWidget.h"
#include "widgets/calendar/WeekCalendarWidget.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetStyleOptions.h"
#include "widgets/framework/marketplace/MarketplaceWidgetOptionsView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Expectations for one widget type. Module options and the style picker exclude each other, so a
// single flag describes both.
struct OptionsCase {
    const char* typeId;
    bool isModule;       // the module's declared options, else the built-in tile's style picker
    bool hasCalendarApp; // the "Calendar App" row
};

void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.typeId;
}

class WidgetStackInstanceOptionsTest : public testing::TestWithParam<OptionsCase> {
protected:
    WidgetStackInstanceOptionsTest() {
        // This is process-wide state that points at this fixture's platform. The destructor body
        // clears it, and that runs before the members, the desktop among them, are destroyed.
        CalendarFamilyShared::install(&desktop.platform());
        registry.registerModule(nextMeeting);
        registry.registerVariants(QStringLiteral("calendar"), {&week});
        // Installing the application and naming it as a handler for text/calendar are separate
        // steps. Together they make Planner appear in the picker next to the system default.
        desktop.fileViewer().installApplication(
            {"org.example.Planner", "/apps/org.example.Planner.desktop", "Planner"});
        desktop.fileViewer().setTypeHandlers("text/calendar", {"org.example.Planner"});
    }
    ~WidgetStackInstanceOptionsTest() override { CalendarFamilyShared::install(nullptr); }

    // Reads and writes go to the fixture's instance, so a test can look at that member after a
    // choice. Both functions capture this, so the binding must not outlive the fixture.
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // The widgets are declared before the registry and so are destroyed after it. One of them is
    // registered by address, which makes this order matter.
    const NextMeetingWidget nextMeeting;
    const WeekCalendarWidget week;
    BuiltInWidgetRegistry registry;
    WidgetInstance instance;
};

// The registry stays the same for every row and only the type id differs. The marketplace is null
// here, so no plug-in view can appear.
TEST_P(WidgetStackInstanceOptionsTest, shows_the_options_of_the_widgets_kind) {
    instance = WidgetInstance::make(QString::fromLatin1(GetParam().typeId));
    const WidgetStackInstanceOptions options(binding(), registry, nullptr);
    EXPECT_EQ(options.moduleOptions() != nullptr, GetParam().isModule);
    EXPECT_EQ(options.styleOptions() != nullptr, !GetParam().isModule);
    EXPECT_EQ(options.marketplaceOptions(), nullptr);
    // A mismatch has to end the test, because the code below decides by the pointer and not by the
    // row whether to use the calendar row.
    ASSERT_EQ(options.calendarApp() != nullptr, GetParam().hasCalendarApp);
    if (options.moduleOptions()) {
        ASSERT_NE(options.moduleOptions()->emptyState(), nullptr) << "a module without options says so";
        EXPECT_EQ(options.moduleOptions()->emptyState()->text(), QStringLiteral("No additional options"));
    }
    if (!options.calendarApp()) return;
    EXPECT_EQ(options.calendarApp()->picker().optionTexts(), QStringList({"System Default", "Planner"}));
    // The choice is written to the settings store and not into the instance, so it is a preference
    // shared by every widget that reads that key.
    options.calendarApp()->picker().choose(QString("org.example.Planner"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::preferredCalendarAppBundleId()), "org.example.Planner");
}

// The clock is the built-in tile without a calendar row, and nextMeeting the module without one,
// so the row depends on the type and not merely on being built in.
INSTANTIATE_TEST_SUITE_P(Types, WidgetStackInstanceOptionsTest,
                         testing::Values(OptionsCase{"calendar", false, true}, OptionsCase{"dailyAgenda", false, true},
                                         OptionsCase{"clock", false, false}, OptionsCase{"nextMeeting", true, false}),
                         [](const testing::TestParamInfo<OptionsCase>& info) {
                             // The type id doubles as the test name, so ids in this table must be
                             // unique and free of dots and dashes.
                             return std::string(info.param.typeId);
                         });

// A TEST_F on the parameterised fixture runs once and has no parameter, so neither this body nor
// the fixture's constructor may call GetParam().
TEST_F(WidgetStackInstanceOptionsTest, the_week_style_of_the_calendar_keeps_the_calendar_app_row) {
    instance = WidgetInstance::make(QStringLiteral("calendar"));
    WidgetStackInstanceOptions options(binding(), registry, nullptr);
    ASSERT_NE(options.styleOptions()->picker(), nullptr);
    // The pick travels through the binding: the instance gains a "variant" option holding the
    // style's id. The options view must then still show the calendar row beside the variant's own
    // options.
    options.styleOptions()->picker()->choose(week.id());
    EXPECT_EQ(instance.options.at(QStringLiteral("variant")).stringValue().value_or(QString()), week.id());
    EXPECT_NE(options.styleOptions()->variantOptions(), nullptr);
    EXPECT_NE(options.calendarApp(), nullptr);
}

class MarketplaceInstanceOptionsTest : public test::MarketplaceFixture {};

TEST_F(MarketplaceInstanceOptionsTest, a_loaded_plug_in_shows_its_own_settings_in_place_of_the_built_in_ones) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    marketplace.loadAll();
    ASSERT_TRUE(marketplace.provider(test::exampleId));
    WidgetInstance instance = WidgetInstance::make(test::exampleId);
    // An empty registry: nothing is registered in it, so the settings expected below come from the
    // plug-in alone.
    const BuiltInWidgetRegistry registry;
    // The marketplace is passed as an argument here, so this test needs no shared pointer. The
    // lambdas refer to the local instance, which is declared first and outlives the options.
    const WidgetStackInstanceOptions options(
        {[&] { return instance; }, [&](const WidgetInstance& changed) { instance = changed; }}, registry, &marketplace);
    EXPECT_NE(options.marketplaceOptions(), nullptr);
    EXPECT_EQ(options.moduleOptions(), nullptr);
    EXPECT_EQ(options.styleOptions(), nullptr);
    EXPECT_EQ(options.calendarApp(), nullptr);
}

} // namespace
} // namespace quayline
