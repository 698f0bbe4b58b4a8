/*
 * Runs the same sound section against a private PulseAudio server, to check that picks, volume and
 * mute reach a real backend and that outside changes come back. SetUp() points the platform at
 * that server, then waits until the device manager knows both sinks, the source and the default.
 * The test changes things from both ends, through the widgets and through pactl, and reads the
 * result on the other side. Since the server answers in its own time, those cross-checks mostly
 * poll.
 */
#include "panels/control/ControlPanelSystemSection.h"

#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/WidgetSlider.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/VolumeController.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

namespace {

using namespace quayline;
namespace audio = platform::audio;

// The section over a real sound server: two null sinks (the second headphones) and a source.
class ControlPanelSystemSectionSoundServer : public test::X11PlatformTest {
protected:
    // The single quotes keep two properties together in one module argument. The headphone form
    // factor is what the test's icon check relies on; the first sink has only a description.
    ControlPanelSystemSectionSoundServer()
        : m_server({"module-null-sink sink_name=test_speakers sink_properties=device.description=Speakers",
                    "module-null-sink sink_name=test_headphones "
                    "sink_properties='device.description=Headphones device.form_factor=headphone'",
                    "module-null-source source_name=test_microphone"}) {}

    void SetUp() override {
        // Skipping leaves SetUp() and the test body does not run, but TearDown() still does, where
        // resetting the empty pointers has no effect.
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        // Must be set before the base SetUp() creates the platform, so that its audio backend
        // connects to the private server. It is optional because the address is filled in only
        // once the server is known to run.
        m_address.emplace("PULSE_SERVER", m_server.address());
        // Chosen before the platform starts, and away from the first sink, so the test can later
        // pick the speakers and see a real change.
        m_server.pactl({"set-default-sink", "test_headphones"});
        ASSERT_EQ(m_server.pactl({"get-default-sink"}), QStringLiteral("test_headphones"));
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_manager = std::make_unique<AudioDeviceManager>(*m_platform);
        // The backend learns the server's devices one by one.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto output = m_manager->defaultOutputDevice();
            return m_manager->devices(audio::outputScope).size() == 2 && !m_manager->devices(audio::inputScope).empty() &&
                   output && output->name == QStringLiteral("Headphones");
        }));
        m_volume = std::make_unique<VolumeController>(*m_platform);
    }

    void TearDown() override {
        // The section refers to the manager and the volume controller, and all three use the
        // platform, so they go in this order before the base class takes it down.
        m_section.reset();
        m_volume.reset();
        m_manager.reset();
        X11PlatformTest::TearDown();
    }

    ControlPanelSystemSection& show() {
        m_section = std::make_unique<ControlPanelSystemSection>(*m_manager, m_platform->audioHardware(), *m_volume,
                                                                [](double) {});
        // No layout surrounds the section here, so it gets a width and its own preferred height by
        // hand.
        m_section->resize(320, m_section->sizeHint().height());
        m_section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_section.get()));
        return *m_section;
    }

    // Declared first and so destroyed last, after the members that may still be talking to it.
    test::PrivateSoundServer m_server;
    std::optional<test::ScopedEnvironmentVariable> m_address;
    test::TemporarySettingsStore m_store;
    std::unique_ptr<AudioDeviceManager> m_manager;
    std::unique_ptr<VolumeController> m_volume;
    std::unique_ptr<ControlPanelSystemSection> m_section;
};

TEST_F(ControlPanelSystemSectionSoundServer, picks_the_default_sink_and_works_its_volume_and_mute) {
    ControlPanelSystemSection& section = show();
    ASSERT_EQ(section.outputRows().size(), 2u);
    EXPECT_EQ(section.outputRows()[0]->title(), QStringLiteral("Speakers"));
    EXPECT_EQ(section.outputRows()[1]->title(), QStringLiteral("Headphones"));
    EXPECT_EQ(section.outputRows()[1]->iconName(), QStringLiteral("headphones"));
    EXPECT_FALSE(ControlPanelSystemSection::isChecked(*section.outputRows()[0]));
    EXPECT_TRUE(ControlPanelSystemSection::isChecked(*section.outputRows()[1]));
    ASSERT_NE(section.inputDisclosure(), nullptr);

    section.showAudioDevices().setValue(true);
    section.outputRows()[0]->trigger();
    // The check mark moves at once, while the server's default changes a little later and is
    // polled for.
    EXPECT_TRUE(ControlPanelSystemSection::isChecked(*section.outputRows()[0]));
    ASSERT_TRUE(test::waitUntil([&] { return m_server.pactl({"get-default-sink"}) == "test_speakers"; }));
    // The controller follows the new default output.
    ASSERT_TRUE(test::waitUntil([&] { return m_volume->currentDeviceID() ==
                                                                              section.currentAudioDevice()->id; }));

    // Used only after the controller has switched devices; an earlier press could have changed the
    // headphones' volume.
    WidgetSlider* slider = section.volumeSlider();
    const QPoint farLeft(0, slider->height() / 2);
    QWidget* target = slider->childAt(farLeft);
    ASSERT_TRUE(target);
    QTest::mousePress(target, Qt::LeftButton, {}, farLeft);
    QTest::mouseRelease(target, Qt::LeftButton, {}, farLeft);
    // The word boundary keeps "50%" and "100%" from matching, since there is none between two
    // digits.
    const QRegularExpression silent(QStringLiteral("\\b0%"));
    EXPECT_TRUE(test::waitUntil([&] {
        return m_server.pactl({"get-sink-volume", "test_speakers"}).contains(silent);
    })) << m_server.pactl({"get-sink-volume", "test_speakers"}).toStdString();
    // Zero volume shows the crossed-out speaker although mute was never pressed.
    EXPECT_EQ(section.muteSymbolName(), QStringLiteral("speaker.slash.fill"));

    m_server.pactl({"set-sink-volume", "test_speakers", "50%"});
    ASSERT_TRUE(test::waitUntil([&] { return section.muteSymbolName() == QStringLiteral("speaker.wave.2.fill"); }));
    // A small tolerance allows for rounding between the server's volume steps and the slider's
    // fraction.
    EXPECT_NEAR(slider->value(), 0.5, 0.01);
    m_server.pactl({"set-sink-mute", "test_speakers", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return section.muteSymbolName() == QStringLiteral("speaker.slash.fill"); }));
    EXPECT_TRUE(m_volume->isMuted());
}

} // namespace
