#include "platform/x11/CanberraSystemSounds.h"
#include "platform/x11/TimerScheduler.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

using namespace quayline;

// The sound plays through the sound server module, opened by the first sound: the server hears a client of ours.
TEST(CanberraSystemSounds, the_first_sound_opens_the_module_and_reaches_the_server) {
    test::PrivateSoundServer server;
    if (!server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
    const test::ScopedEnvironmentVariable address("PULSE_SERVER", server.address());
    platform::x11::TimerScheduler scheduler;
    platform::x11::CanberraSystemSounds sounds(scheduler);
    EXPECT_FALSE(server.pactl({"list", "clients"}).contains("Quayline Pro"));
    sounds.playOrBeep(QStringLiteral("Glass"));
    EXPECT_TRUE(test::waitUntil([&] { return server.pactl({"list", "clients"}).contains("Quayline Pro"); }));
}

} // namespace
