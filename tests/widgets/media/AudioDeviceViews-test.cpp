/*
 * Runs the audio tile and the device panel against simulated audio hardware. Both read devices
 * through the manager and are also handed the hardware itself; a test changes a default there and
 * looks at what the tile shows, or picks a panel row and looks at what was stored. The tile has to
 * be attached to an exposed window before it reads anything, which is what showFace arranges. The
 * tile's shape and layout sums are checked separately, without any devices.
 */
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/AudioDevicePanel.h"
#include "widgets/media/AudioDeviceWidgetContent.h"

#include "kit/DrawerActionRow.h"
#include "kit/DrawerSelectionCheckmark.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QWindow>

namespace {

using namespace quayline;
using platform::fourCharCode;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t speakers = 10;
constexpr std::uint32_t headset = 11;
constexpr std::uint32_t twin = 12; // another device called "Speakers"
constexpr std::uint32_t microphone = 13;

class AudioDeviceViewsTest : public ::testing::Test {
protected:
    // Two output devices share the name "Speakers" but not the id, so code that compared names
    // would mark both of them as the default.
    AudioDeviceViewsTest() {
        m_hardware.addDevice(speakers, "builtin", "Speakers");
        m_hardware.setDeviceKind(speakers, fourCharCode("bltn"), true, false);
        m_hardware.addDevice(headset, "bt", "Headset");
        m_hardware.setDeviceKind(headset, fourCharCode("blue"), true, true);
        m_hardware.addDevice(twin, "usb", "Speakers");
        m_hardware.setDeviceKind(twin, fourCharCode("usb "), true, false);
        m_hardware.addDevice(microphone, "mic", "Microphone");
        m_hardware.setDeviceKind(microphone, fourCharCode("usb "), false, true);
        setDefault(audio::defaultOutputDevice, speakers);
        setDefault(audio::defaultInputDevice, microphone);
        // Runs whatever the setup has queued, so that no earlier change reaches a tile or panel
        // created later by a test.
        QCoreApplication::processEvents();
    }

    void setDefault(std::uint32_t selector, std::uint32_t id) {
        m_hardware.setProperty(audio::systemObject, {selector, audio::globalScope, 0}, id);
    }
    // Reads the default back from the hardware rather than from the panel, so it shows whether a
    // choice was really written. A property that can't be read counts as 0, the id for no default.
    std::uint32_t storedDefault(std::uint32_t selector) const {
        return m_hardware.readUInt32(audio::systemObject, {selector, audio::globalScope, 0}).value_or(0);
    }
    // Brings the tile into the state in which it reads and listens. The window has to be exposed
    // before it can count as visible, hence the two waits in this order. A failed assertion leaves
    // this helper but not the calling test.
    void showFace(AudioDeviceWidgetContent& face) {
        m_window.resize(40, 40);
        m_window.show();
        ASSERT_TRUE(test::waitUntil([&] { return m_window.isExposed(); }));
        face.visibility().attach(&m_window);
        ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }));
    }
    // Returns the ids of the rows that carry a checkmark. Row i is taken to show devices[i], so
    // both lists must come from the same panel and direction. The cast gives null for a row whose
    // trailing widget is something else, and that row is passed over.
    static std::vector<std::uint32_t> checked(const std::vector<DrawerActionRow*>& rows,
                                              const std::vector<AudioDevice>& devices) {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (qobject_cast<DrawerSelectionCheckmark*>(rows[i]->trailing())) ids.push_back(devices[i].id);
        return ids;
    }

    // Declared first so that the temporary settings are in place before the desktop, manager and
    // window are built, and go away after them.
    test::TemporarySettingsStore m_settings;
    platform::sim::SimDesktop m_desktop;
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    AudioDeviceManager m_manager{m_desktop.platform()};
    QWindow m_window;
};

struct TileShape {
    const char* name;
    QSizeF size;
    bool isVertical;
    bool wide;
};

class AudioDeviceTileShape : public ::testing::TestWithParam<TileShape> {};

// The extent is the width of a horizontal tile and the height of a vertical one. The comparison is
// strict: at 60 × 40 the limit is 1.5 × 40 = 60, and an extent of exactly 60 is not wide.
TEST_P(AudioDeviceTileShape, is_wide_only_when_the_extent_is_more_than_one_and_a_half_short_sides) {
    EXPECT_EQ(AudioDeviceWidgetContent::isWide(GetParam().size, GetParam().isVertical), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(Slots, AudioDeviceTileShape,
                         ::testing::Values(TileShape{"horizontal_100x40", {100, 40}, false, true},
                                           TileShape{"horizontal_60x40", {60, 40}, false, false},
                                           TileShape{"vertical_40x100", {40, 100}, true, true},
                                           TileShape{"vertical_40x40", {40, 40}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the 100 × 40 slot the glyph, the gap and the label take 16.8 + 4 + 73.2 = 94 points, which
// leaves 6 free. In the vertical slot the label is bounded by the 40 point width instead, of which
// it gets 32.
TEST(AudioDeviceTileLayout, the_horizontal_wide_layout_leaves_the_label_its_share_of_the_slot) {
    const auto layout = AudioDeviceWidgetContent::wideLayout({100, 40}, false);
    EXPECT_NEAR(layout.glyphSize, 16.8, 1e-9);
    EXPECT_NEAR(layout.spacing, 4, 1e-9);
    EXPECT_NEAR(layout.textWidth, 73.2, 1e-9);
    const auto vertical = AudioDeviceWidgetContent::wideLayout({40, 100}, true);
    EXPECT_NEAR(vertical.textWidth, 32, 1e-9);
    EXPECT_NEAR(vertical.spacing, 3.2, 1e-9);
}

TEST_F(AudioDeviceViewsTest, the_tile_follows_the_default_output_only_while_it_can_be_seen) {
    AudioDeviceWidgetContent face({100, 40}, false, m_manager, m_hardware);
    // The speakers are already the default, but the tile is in no window yet, so it has read
    // nothing and shows its idle label.
    EXPECT_FALSE(face.currentDevice());
    EXPECT_EQ(face.tile().title, "Audio");
    EXPECT_EQ(face.tile().symbol, "speaker.fill");

    showFace(face);
    ASSERT_TRUE(face.currentDevice());
    EXPECT_EQ(face.currentDevice()->id, speakers);
    EXPECT_TRUE(face.isListening());

    setDefault(audio::defaultOutputDevice, headset);
    // The change reaches the tile through a hardware notice, so it is waited for instead of being
    // checked at once.
    ASSERT_TRUE(test::waitUntil([&] { return face.currentDevice() && face.currentDevice()->id == headset; }));
    EXPECT_EQ(face.tile().title, "Headset");
    EXPECT_EQ(face.tile().symbol, m_manager.defaultOutputDevice()->symbolName());

    m_window.hide();
    ASSERT_TRUE(test::waitUntil([&] { return !face.visibility().isVisible(); }));
    EXPECT_FALSE(face.isListening());
    setDefault(audio::defaultOutputDevice, speakers);
    // Gives a listener that was wrongly left in place the chance to run; without this the next
    // check could pass for the wrong reason.
    QCoreApplication::processEvents();
    EXPECT_EQ(face.currentDevice()->id, headset) << "no listener while out of sight";

    showFace(face);
    // No default changes after the tile is shown again, so the new value can only come from a
    // fresh read on becoming visible.
    EXPECT_EQ(face.currentDevice()->id, speakers) << "read again when it comes back";
}

TEST_F(AudioDeviceViewsTest, without_a_default_output_the_tile_shows_the_idle_label) {
    setDefault(audio::defaultOutputDevice, 0);
    AudioDeviceWidgetContent face({60, 40}, false, m_manager, m_hardware);
    showFace(face);
    EXPECT_FALSE(face.currentDevice());
    EXPECT_EQ(face.tile().title, "Audio");
    EXPECT_EQ(face.tile().symbol, "speaker.fill");
    // Nothing is compared here: the test passes if painting without a device gets through. The
    // tile was built at 60 × 40, which is not wide, so the larger size given to paint is what
    // brings in the wide layout.
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    face.paint(painter, {100, 40}); // the wide layout draws with no device too
}

TEST_F(AudioDeviceViewsTest, the_panel_lists_both_directions_and_checks_the_defaults_by_id) {
    AudioDevicePanel panel(m_manager, m_hardware, [] { ADD_FAILURE() << "the panel never dismisses itself"; });
    panel.show();
    // Outputs are the speakers, the headset and the second "Speakers"; inputs are the headset and
    // the microphone. The headset is counted in both.
    ASSERT_EQ(panel.outputDevices().size(), 3u);
    EXPECT_EQ(panel.inputDevices().size(), 2u);
    EXPECT_TRUE(panel.showsInputSection());
    EXPECT_EQ(checked(panel.outputRows(), panel.outputDevices()), std::vector<std::uint32_t>{speakers})
        << "the other device called Speakers is not checked";
    EXPECT_EQ(checked(panel.inputRows(), panel.inputDevices()), std::vector<std::uint32_t>{microphone});
    EXPECT_EQ(panel.outputRows()[0]->title(), "Speakers");
    EXPECT_EQ(panel.outputRows()[0]->iconName(), panel.outputDevices()[0].symbolName());
}

TEST_F(AudioDeviceViewsTest, clicking_a_row_makes_it_the_default_of_its_direction_only) {
    AudioDevicePanel panel(m_manager, m_hardware, [] { ADD_FAILURE() << "the panel never dismisses itself"; });
    panel.show();
    // Rows keep the order in which the devices were added, so index 2 is the device with id 12.
    panel.outputRows()[2]->trigger(); // the second "Speakers"
    ASSERT_TRUE(test::waitUntil([&] { return storedDefault(audio::defaultOutputDevice) == twin; }));
    EXPECT_EQ(checked(panel.outputRows(), panel.outputDevices()), std::vector<std::uint32_t>{twin});
    EXPECT_TRUE(panel.isVisible());

    panel.inputRows()[0]->trigger(); // the headset's microphone
    ASSERT_TRUE(test::waitUntil([&] { return storedDefault(audio::defaultInputDevice) == headset; }));
    // The headset can also play sound, so a choice that leaked into the other direction would show
    // up here as output 11 instead of 12.
    EXPECT_EQ(storedDefault(audio::defaultOutputDevice), twin);
    EXPECT_EQ(checked(panel.outputRows(), panel.outputDevices()), std::vector<std::uint32_t>{twin});
    EXPECT_EQ(checked(panel.inputRows(), panel.inputDevices()), std::vector<std::uint32_t>{headset});
}

TEST_F(AudioDeviceViewsTest, a_failed_write_keeps_the_choice_until_the_panel_reads_again) {
    // The final false makes the property refuse writes, so the choice below can't reach the
    // hardware.
    m_hardware.setProperty(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, 0}, speakers,
                           false);
    AudioDevicePanel panel(m_manager, m_hardware, [] {});
    panel.show();
    panel.chooseOutput(panel.outputDevices()[1]);
    EXPECT_EQ(storedDefault(audio::defaultOutputDevice), speakers);
    // The checkmark follows the user's choice and not the stored default, so panel and hardware
    // disagree until reload reads the default again.
    EXPECT_EQ(checked(panel.outputRows(), panel.outputDevices()), std::vector<std::uint32_t>{headset});
    panel.reload();
    EXPECT_EQ(checked(panel.outputRows(), panel.outputDevices()), std::vector<std::uint32_t>{speakers});
}

TEST_F(AudioDeviceViewsTest, without_input_devices_only_the_output_section_shows) {
    // The headset keeps its output and loses its input, while the microphone is left with no
    // streams at all. That empties the input list but still leaves three outputs.
    m_hardware.setDeviceKind(headset, fourCharCode("blue"), true, false);
    m_hardware.setDeviceKind(microphone, fourCharCode("usb "), false, false);
    setDefault(audio::defaultInputDevice, 0);
    QCoreApplication::processEvents();
    AudioDevicePanel panel(m_manager, m_hardware, [] {});
    panel.show();
    EXPECT_FALSE(panel.showsInputSection());
    EXPECT_EQ(panel.outputRows().size(), 3u);
}

} // namespace
