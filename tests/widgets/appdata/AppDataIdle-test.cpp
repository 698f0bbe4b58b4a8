// The mail, Notes (Latest Note), quick contacts and quick toggles faces shown with nothing changing wake the main
// thread only for their own ticks: the toggles read their switches from memory every ten seconds, Mail looks every
// two minutes, Notes every five.

#include "widgets/appdata/AppleNotesWidget.h"
#include "widgets/appdata/MailWidget.h"
#include "widgets/appdata/QuickContacts.h"
#include "widgets/appdata/QuickContactsWidget.h"
#include "widgets/appdata/QuickToggleSystem.h"
#include "widgets/appdata/QuickTogglesWidget.h"
#include "widgets/appdata/UtilityAppReading.h"

#include "platform/sim/SimContacts.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimQuickToggleSwitches.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QUuid>
#include <QWindow>

#include <string>

namespace quayline {
namespace {

// The program's real timers, with every run of scheduled work counted and its delay noted.
class CountingScheduler : public platform::Scheduler {
public:
    Token scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) override {
        return m_timers.scheduleAfter(delay, counted(delay, std::move(work)));
    }
    Token scheduleRepeating(std::chrono::nanoseconds period, std::function<void()> work) override {
        return m_timers.scheduleRepeating(period, counted(period, std::move(work)));
    }
    void cancel(Token token) override { m_timers.cancel(token); }

    int runs = 0;
    std::string firedDelays;

private:
    std::function<void()> counted(std::chrono::nanoseconds delay, std::function<void()> work) {
        return [this, delay, work = std::move(work)] {
            ++runs;
            firedDelays += std::to_string(delay.count() / 1000000) + "ms ";
            work();
        };
    }
    platform::x11::TimerScheduler m_timers;
};

TEST(AppDataIdle, shown_faces_with_nothing_changing_wake_only_for_their_ticks) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    const platform::x11::SystemClock clock;
    CountingScheduler scheduler;
    UtilityAppReading::install(&desktop.platform());
    QuickContacts::install(&desktop.platform());
    auto& book = static_cast<platform::sim::SimContacts&>(desktop.platform().contacts());
    platform::Contacts::Contact ada;
    ada.id = QStringLiteral("b/ada");
    ada.fullName = QStringLiteral("Ada Lovelace");
    book.addContact(ada);
    QuickToggleSystem::install(std::make_unique<platform::sim::SimQuickToggleSwitches>(desktop.workspace()),
                               &scheduler);

    QWindow window;
    window.resize(80, 40);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    BuiltInWidgetContext context;
    context.size = {80, 40};
    context.instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    context.services.clock = &clock;
    context.services.scheduler = &scheduler;
    QuickContacts::storedIds(context.instanceId)->setValue({QStringLiteral("b/ada")});
    std::vector<std::unique_ptr<BuiltInWidgetFace>> faces;
    faces.push_back(MailWidget().dockView(context));
    faces.push_back(AppleNotesWidget().dockView(context));
    faces.push_back(QuickContactsWidget().dockView(context));
    faces.push_back(QuickTogglesWidget().dockView(context));
    for (const std::unique_ptr<BuiltInWidgetFace>& face : faces)
        face->visibility().attach(&window);

    ASSERT_TRUE(test::waitForQuietSecond());
    const int runsBefore = scheduler.runs;
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(10));
    const int ticks = scheduler.runs - runsBefore;
    EXPECT_EQ(wakeUps.count, ticks) << wakeUps.receivers.join(", ").toStdString() << " delays: " << scheduler.firedDelays;
    // The toggles' ten-second tick (aligned on their clock, so once or twice in ten seconds), Mail's and Notes' at
    // most once each.
    EXPECT_LE(ticks, 4) << scheduler.firedDelays;

    faces.clear();
    platform::Contacts::fetchPool().waitForDone();
    QuickToggleSystem::install(nullptr, nullptr);
    QuickContacts::install(nullptr);
    UtilityAppReading::install(nullptr);
    WidgetStateStoreBase::removeOrphanedKeys({});
}

} // namespace
} // namespace quayline
