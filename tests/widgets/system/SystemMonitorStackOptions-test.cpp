// The Stacks page's options of the system monitors: Style "Chart" makes the memory face a chart, and "Connected
// Devices" in the battery tile's style picker makes it the device batteries face, which draws the accessory.

#include "settingswindow/WidgetStackInstanceOptions.h"

#include "platform/sim/SimAccessoryBatteries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPicker.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetStyleOptions.h"
#include "widgets/system/DeviceBatteriesWidget.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/SystemMetricFace.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

namespace quayline {
namespace {

// Runs the settings page's pickers against a real registry. A choice travels through the binding
// into the one `instance` member, and the contexts built from that member carry it to the widget's
// face, so no test sets an option by hand.
class SystemMonitorStackOptionsTest : public testing::Test {
protected:
    SystemMonitorStackOptionsTest() {
        // The single accessory, at 15 percent, is what the ring's colour and the hover text are
        // later checked against.
        accessories->setPowerDevices({{"Travel Mouse", "aa:bb:cc:dd:ee:01", std::nullopt, 15}});
        SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>(),
                                       accessories);
        registry.registerModule(memory);
        // Registered as a variant, the device face is reached from an instance of type "battery"
        // rather than through a type of its own.
        registry.registerVariants(QStringLiteral("battery"), {&devices});
    }
    ~SystemMonitorStackOptionsTest() override {
        // Lets outstanding work finish while the platform and the accessories are still installed.
        desktop.settle();
        SystemSamplerRegistry::install(nullptr, nullptr);
    }

    // The getter returns a copy, so an edit counts only when the setter stores the whole changed
    // instance back. Both lambdas capture the fixture, which outlives the options built in a test.
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }
    BuiltInWidgetContext contextOf(const BuiltInWidgetModule& module) const {
        BuiltInWidgetContext context;
        context.instanceId = instance.id;
        context.size = {44, 44};
        // Read from the instance on every call, so a context made before a choice does not show
        // it; ask for a new one afterwards.
        context.options = registry.optionValues(module, &instance);
        return context;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::shared_ptr<platform::sim::SimAccessoryBatteries> accessories =
        std::make_shared<platform::sim::SimAccessoryBatteries>();
    // The registry hands out pointers to these modules, so they are declared before it and
    // destroyed after it.
    const MemoryWidget memory;
    const DeviceBatteriesWidget devices;
    BuiltInWidgetRegistry registry;
    WidgetInstance instance;
};

TEST_F(SystemMonitorStackOptionsTest, style_chart_makes_the_memory_face_a_chart) {
    instance = WidgetInstance::make(QStringLiteral("memory"));
    const WidgetStackInstanceOptions options(binding(), registry, nullptr);
    ASSERT_NE(options.moduleOptions(), nullptr);
    // Gives null both for a missing control and for one of another type; the next check catches
    // either.
    auto* picker = dynamic_cast<tunewell::SettingsPicker*>(options.moduleOptions()->control(QStringLiteral("style")));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->optionTexts(), (QStringList{"Gauge", "Chart"}));
    // Builds a new face on each call, since the style comes from the context it is made with. The
    // temporary face lives until the end of the expectation that reads its view.
    auto face = [&] { return memory.dockView(contextOf(memory)); };
    EXPECT_EQ(static_cast<SystemMetricFace&>(*face()).view().style, SystemMetricStyle::gauge);
    picker->choose(QStringLiteral("chart"));
    EXPECT_EQ(instance.options.at(QStringLiteral("style")).stringValue(), QStringLiteral("chart"));
    EXPECT_EQ(static_cast<SystemMetricFace&>(*face()).view().style, SystemMetricStyle::chart);
}

TEST_F(SystemMonitorStackOptionsTest, connected_devices_in_the_battery_style_picker_shows_the_accessory) {
    instance = WidgetInstance::make(QStringLiteral("battery"));
    const WidgetStackInstanceOptions options(binding(), registry, nullptr);
    ASSERT_NE(options.styleOptions(), nullptr);
    ASSERT_NE(options.styleOptions()->picker(), nullptr);
    EXPECT_TRUE(options.styleOptions()->picker()->optionTexts().contains(QStringLiteral("Connected Devices")));
    // The choice is made by the module's id, not by the "Connected Devices" text the picker shows.
    options.styleOptions()->picker()->choose(devices.id());
    const BuiltInWidgetModule* chosen = registry.resolve(instance);
    // The same module object must come back, and the check is fatal because the pointer is used
    // below.
    ASSERT_EQ(chosen, &devices);

    const std::unique_ptr<BuiltInWidgetFace> face = chosen->dockView(contextOf(*chosen));
    QWindow window;
    window.resize(44, 44);
    window.show();
    // The face takes its visibility from a window, so it is attached to a shown one and waited for
    // before the desktop settles and the reading is drawn.
    face->visibility().attach(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face->visibility().isVisible(); }));
    desktop.settle();
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    face->paint(painter, QSizeF(44, 44));
    // Painting must be finished before the image's pixels are read.
    painter.end();
    int orange = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x) {
            const QColor c = image.pixelColor(x, y);
            const QColor o = SystemTints::orange();
            // Each pixel adds one when all three channels lie within 40 of the tint, which leaves
            // room for blended edges.
            orange += std::abs(c.red() - o.red()) < 40 && std::abs(c.green() - o.green()) < 40 &&
                      std::abs(c.blue() - o.blue()) < 40;
        }
    // More than 10 of the 44 × 44 = 1936 pixels is enough to tell a drawn arc from a blank face.
    EXPECT_GT(orange, 10) << "the mouse's ring at 15%";
    EXPECT_EQ(devices.tooltip(contextOf(*chosen)), QStringLiteral("Travel Mouse 15%"));
}

} // namespace
} // namespace quayline
