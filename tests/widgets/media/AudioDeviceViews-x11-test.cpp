/*
 * Drives the tile and the panel against a private PulseAudio server on a real X11 display, to
 * cover the path that the simulated hardware replaces. Changes go both ways: pactl switches the
 * default and the tile has to notice, then a click in the panel has to show up in what pactl
 * reports. The fixture points the process at its own server before the platform starts, and waits
 * until the manager sees both sinks.
 */
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/AudioDevicePanel.h"
#include "widgets/media/AudioDeviceWidgetContent.h"

#include "kit/DrawerActionRow.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

using namespace quayline;
namespace audio = platform::audio;

// The tile and the panel over a real sound server with two null sinks.
class AudioDeviceViewsSoundServer : public test::X11PlatformTest {
protected:
    // The sink names are what pactl is given, while the descriptions are what the manager reports
    // as device names. The inner quotes keep the two properties of the second sink together as one
    // module argument.
    AudioDeviceViewsSoundServer()
        : m_server({"module-null-sink sink_name=test_speakers sink_properties=device.description=Speakers",
                    "module-null-sink sink_name=test_headphones "
                    "sink_properties='device.description=Headphones device.form_factor=headphone'"}) {}

    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        // The address has to be in the environment before the platform starts, since PulseAudio
        // clients read it when they connect. Set later, the tests could reach the user's own sound
        // server.
        m_address.emplace("PULSE_SERVER", m_server.address());
        m_server.pactl({"set-default-sink", "test_speakers"});
        ASSERT_EQ(m_server.pactl({"get-default-sink"}), QStringLiteral("test_speakers"));
        X11PlatformTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so it is asked
        // for here before the platform is dereferenced.
        if (HasFatalFailure()) return;
        m_manager = std::make_unique<AudioDeviceManager>(*m_platform);
        // The server's devices arrive asynchronously, so each test starts only once both sinks and
        // the right default are known.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto output = m_manager->defaultOutputDevice();
            return m_manager->devices(audio::outputScope).size() == 2 && output &&
                   output->name == QStringLiteral("Speakers");
        }));
    }

    void TearDown() override {
        // The manager was built on the platform, so it goes before the base class tears down.
        m_manager.reset();
        X11PlatformTest::TearDown();
    }

    test::PrivateSoundServer m_server;
    // Declared after the server and therefore destroyed before it, so the variable is restored
    // while the server still exists.
    std::optional<test::ScopedEnvironmentVariable> m_address;
    test::TemporarySettingsStore m_store;
    std::unique_ptr<AudioDeviceManager> m_manager;
};

TEST_F(AudioDeviceViewsSoundServer, the_tile_follows_pactl_set_default_sink) {
    QWidget window;
    window.resize(100, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    AudioDeviceWidgetContent face({100, 40}, false, *m_manager, m_platform->audioHardware());
    // windowHandle is null until the widget has a native window, so the tile is attached only
    // after showing it.
    face.visibility().attach(window.windowHandle());
    ASSERT_TRUE(test::waitUntil([&] { return face.currentDevice().has_value(); }));
    EXPECT_EQ(face.currentDevice()->name, QStringLiteral("Speakers"));

    m_server.pactl({"set-default-sink", "test_headphones"});
    ASSERT_TRUE(test::waitUntil(
        [&] { return face.currentDevice() && face.currentDevice()->name == QStringLiteral("Headphones"); }));
    EXPECT_EQ(face.tile().symbol, QStringLiteral("headphones"));
    EXPECT_EQ(face.tile().title, QStringLiteral("Headphones"));
}

TEST_F(AudioDeviceViewsSoundServer, choosing_a_device_in_the_panel_makes_it_the_servers_default) {
    AudioDevicePanel panel(*m_manager, m_platform->audioHardware(), [] {});
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_EQ(panel.outputRows().size(), 2u);
    DrawerActionRow* headphones = nullptr;
    // Finds the row by title, so the test doesn't depend on the order in which the server lists
    // its sinks.
    for (DrawerActionRow* row : panel.outputRows())
        if (row->title() == QStringLiteral("Headphones")) headphones = row;
    ASSERT_TRUE(headphones);
    QTest::mouseClick(headphones, Qt::LeftButton, {}, headphones->rect().center());
    ASSERT_TRUE(test::waitUntil(
        [&] { return m_server.pactl({"get-default-sink"}) == QStringLiteral("test_headphones"); }));
    EXPECT_EQ(panel.currentOutputDevice()->name, QStringLiteral("Headphones"));
}

} // namespace
