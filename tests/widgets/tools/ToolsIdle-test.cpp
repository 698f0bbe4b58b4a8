// The tool widgets' faces shown with nothing changing wake the main thread not once in ten seconds: the calculator,
// converter and colour picker faces only follow their stores, and the emoji face's tick is 300 seconds apart.

#include "widgets/tools/CalculatorWidget.h"
#include "widgets/tools/ColorPickerWidget.h"
#include "widgets/tools/ConverterWidget.h"
#include "widgets/tools/EmojiLibrary.h"
#include "widgets/tools/EmojiWidget.h"
#include "widgets/tools/ToolWidgetsPlatform.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QUuid>
#include <QWindow>

namespace quayline {
namespace {

TEST(ToolsIdle, shown_faces_with_nothing_changing_cause_no_wake_ups) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // The faces' ticks on real timers, as in the program.
    const platform::x11::SystemClock clock;
    platform::x11::TimerScheduler scheduler;
    ToolWidgetsPlatform::install(&desktop.platform(), std::make_shared<platform::sim::SimDesktopSettings>());
    EmojiRecents::store()->setValue({QStringLiteral("x")});

    QWindow window;
    window.resize(60, 60);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    BuiltInWidgetContext context;
    context.size = {60, 60};
    context.instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    context.services.clock = &clock;
    context.services.scheduler = &scheduler;
    std::vector<std::unique_ptr<BuiltInWidgetFace>> faces;
    faces.push_back(CalculatorWidget().dockView(context));
    faces.push_back(ConverterWidget().dockView(context));
    faces.push_back(ColorPickerWidget().dockView(context));
    faces.push_back(EmojiWidget().dockView(context));
    for (const std::unique_ptr<BuiltInWidgetFace>& face : faces)
        face->visibility().attach(&window);

    ASSERT_TRUE(test::waitForQuietSecond());
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(10));
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(", ").toStdString();
    faces.clear();
    WidgetStateStoreBase::removeOrphanedKeys({});
    ToolWidgetsPlatform::install(nullptr, nullptr);
}

} // namespace
} // namespace quayline
