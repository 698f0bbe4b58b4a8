/*
 * Runs the control panel's sound section against simulated audio hardware, so that picks, mute
 * clicks and slider moves can be checked by reading device properties back. A fixture sets up two
 * outputs, and show() builds the section in a window over a shared device manager and a fresh
 * volume controller. Data flows both ways: the section writes to the hardware, and hardware
 * changes come back to the widgets after the desktop settles or a wait. Height changes are
 * collected through the callback given to the section. A separate parameterized test covers the
 * corner radius, which depends on a setting alone.
 */
#include "panels/control/ControlPanelSystemSection.h"

#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/WidgetSlider.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsDisclosure.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/VolumeController.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace quayline;
using platform::fourCharCode;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t speakers = 10;
constexpr std::uint32_t dac = 11;
constexpr std::uint32_t microphone = 12;
// The volume address is used with a device id, the two default-device addresses with the system
// object, whose value is the id of the chosen device.
const platform::AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};
const platform::AudioPropertyAddress defaultOutput{audio::defaultOutputDevice, audio::globalScope, 0};
const platform::AudioPropertyAddress defaultInput{audio::defaultInputDevice, audio::globalScope, 0};

std::vector<QString> titles(const std::vector<DrawerActionRow*>& rows) {
    std::vector<QString> found;
    for (const DrawerActionRow* row : rows)
        found.push_back(row->title());
    return found;
}

std::vector<bool> checks(const std::vector<DrawerActionRow*>& rows) {
    std::vector<bool> found;
    for (const DrawerActionRow* row : rows)
        found.push_back(ControlPanelSystemSection::isChecked(*row));
    return found;
}

class ControlPanelSystemSectionTest : public ::testing::Test {
protected:
    // Starts with the DAC as default output and no input device. The two volumes differ, 0.5 and
    // 0.3, so a slider showing the wrong device's level would be noticed.
    ControlPanelSystemSectionTest() {
        m_hardware.addDevice(speakers, "speakers", "Speakers");
        // The last two flags mark the device as output and input: true, false here, and false,
        // true for the microphone.
        m_hardware.setDeviceKind(speakers, fourCharCode("bltn"), true, false);
        m_hardware.setProperty(speakers, mainVolume, 0.5f);
        m_hardware.setProperty(speakers, {audio::mute, audio::outputScope, 0}, std::uint32_t(0));
        m_hardware.addDevice(dac, "dac", "USB DAC");
        m_hardware.setDeviceKind(dac, fourCharCode("usb "), true, false);
        m_hardware.setProperty(dac, mainVolume, 0.3f);
        m_hardware.setProperty(audio::systemObject, defaultOutput, std::uint32_t(dac));
        m_desktop.settle();
    }

    // Call it before show(), so that the section is built with the input device present.
    void addMicrophone(const QString& name) {
        m_hardware.addDevice(microphone, "microphone", name);
        m_hardware.setDeviceKind(microphone, fourCharCode("usb "), false, true);
    }

    // The section in a window that takes its height, as the panel does.
    ControlPanelSystemSection& show() {
        // The old window goes first because its section holds a reference to the volume controller
        // that the next line replaces. References returned by an earlier show() are dead from here
        // on.
        m_window.reset();
        m_volume = std::make_unique<VolumeController>(m_desktop.platform());
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // Ties the window to the layout's size hint, so it grows and shrinks as a list opens and
        // closes.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_section = new ControlPanelSystemSection(m_manager, m_hardware, *m_volume,
                                                  [this](double extra) { m_reported.push_back(extra); });
        m_section->setFixedWidth(300);
        // Adding the section to the layout makes it a child of the window, which then deletes it.
        // That is why m_section is a plain pointer.
        layout->addWidget(m_section);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_section;
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Needs m_desktop to be constructed already, so it must stay below it. The cast gives access
    // to the simulation's own calls, such as addDevice() and writeCount().
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    AudioDeviceManager m_manager{m_desktop.platform()};
    std::unique_ptr<VolumeController> m_volume;
    // Declared after the manager and the volume controller, so it is destroyed before them, along
    // with the section that refers to both.
    std::unique_ptr<QWidget> m_window;
    ControlPanelSystemSection* m_section = nullptr;
    std::vector<double> m_reported;
};

TEST_F(ControlPanelSystemSectionTest, lists_outputs_in_the_systems_order_and_checks_the_one_picked) {
    ControlPanelSystemSection& section = show();
    EXPECT_EQ(titles(section.outputRows()), (std::vector<QString>{"Speakers", "USB DAC"}));
    EXPECT_EQ(section.outputRows()[0]->iconName(), QStringLiteral("laptopcomputer"));
    EXPECT_EQ(section.outputRows()[1]->iconName(), QStringLiteral("speaker.fill"));
    EXPECT_EQ(checks(section.outputRows()), (std::vector<bool>{false, true}));

    // Opened by hand so that the pick has an open list to close; otherwise the check for false
    // below would prove nothing.
    section.showAudioDevices().setValue(true);
    section.outputRows()[0]->trigger();
    EXPECT_EQ(m_hardware.readUInt32(audio::systemObject, defaultOutput), speakers);
    EXPECT_EQ(section.currentAudioDevice()->id, speakers);
    EXPECT_EQ(checks(section.outputRows()), (std::vector<bool>{true, false}));
    EXPECT_FALSE(section.showAudioDevices().value());

    // Picking the current device again sets it again and closes the list.
    section.showAudioDevices().setValue(true);
    // The device value would be the same with or without a second write, so the count is what
    // shows that the pick reached the hardware.
    const int writes = m_hardware.writeCount();
    section.outputRows()[0]->trigger();
    EXPECT_EQ(m_hardware.writeCount(), writes + 1);
    EXPECT_FALSE(section.showAudioDevices().value());
}

// The default output is made read-only, so the write fails and the hardware stays on the DAC. The
// check mark still moves to the speakers, because it follows the section's own choice and not a
// value read back.
TEST_F(ControlPanelSystemSectionTest, a_refused_pick_still_shows_as_current) {
    m_hardware.setProperty(audio::systemObject, defaultOutput, std::uint32_t(dac), /*settable*/ false);
    ControlPanelSystemSection& section = show();
    section.outputRows()[0]->trigger();
    EXPECT_EQ(m_hardware.readUInt32(audio::systemObject, defaultOutput), dac);
    EXPECT_EQ(checks(section.outputRows()), (std::vector<bool>{true, false}));
}

// The inner block keeps the first section's reference from being used after the second show() has
// destroyed it.
TEST_F(ControlPanelSystemSectionTest, the_input_list_shows_only_with_an_input_device) {
    {
        ControlPanelSystemSection& section = show();
        EXPECT_EQ(section.inputDisclosure(), nullptr);
        EXPECT_EQ(section.inputLabel(), nullptr);
    }
    // The markup in the name shows whether the label treats device names as plain text: the tags
    // must appear literally, as the last check expects.
    addMicrophone("<b>Desk</b> microphone");
    ControlPanelSystemSection& section = show();
    ASSERT_NE(section.inputDisclosure(), nullptr);
    EXPECT_EQ(section.inputLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(section.inputLabel()->text(), QStringLiteral("Input")); // no default input yet
    EXPECT_EQ(checks(section.inputRows()), (std::vector<bool>{false}));

    section.showInputDevices().setValue(true);
    section.inputRows()[0]->trigger();
    EXPECT_EQ(m_hardware.readUInt32(audio::systemObject, defaultInput), microphone);
    EXPECT_EQ(checks(section.inputRows()), (std::vector<bool>{true}));
    EXPECT_FALSE(section.showInputDevices().value());
    ASSERT_TRUE(test::waitUntil([&] { return section.inputLabel()->text().startsWith("<b>Desk"); }));
}

TEST_F(ControlPanelSystemSectionTest, tells_the_panel_how_much_taller_an_open_list_makes_it) {
    addMicrophone("Desk microphone");
    ControlPanelSystemSection& section = show();
    // The height reads 0 until the section has been laid out, and the comparisons below need the
    // real value.
    ASSERT_TRUE(test::waitUntil([&] { return section.collapsedHeight() > 0; }));
    const double collapsed = section.collapsedHeight();
    EXPECT_EQ(m_reported.back(), 0);
    tunewell::SettingsDisclosure* output = section.outputDisclosure();
    QWidget* header = output->header();
    const QPoint freeSpace(header->width() - 4, header->height() / 2);

    // Clicked through the window, as a pointer does: the mute button in the header keeps its click and the list
    // stays closed, while the microphone name leaves its click to the input card.
    const auto clickAt = [&](QWidget* view) {
        // Sent to the window handle so that Qt finds the child under the point and passes an
        // unaccepted click up to its parents. A click sent straight to a widget would skip that
        // search.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, view->mapTo(m_window.get(), view->rect().center()));
    };
    clickAt(section.muteButton());
    EXPECT_TRUE(m_volume->isMuted());
    EXPECT_FALSE(section.showAudioDevices().value());
    EXPECT_FALSE(output->isExpanded());
    clickAt(section.inputLabel());
    EXPECT_TRUE(section.showInputDevices().value());
    // The flag flips at once, but the extra height is reported only after a new layout, so each
    // height check waits.
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() > 0; }));
    clickAt(section.inputLabel());
    EXPECT_FALSE(section.showInputDevices().value());
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() == 0; }));

    QTest::mouseClick(header, Qt::LeftButton, {}, freeSpace);
    EXPECT_TRUE(section.showAudioDevices().value());
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() > 0; }));
    // The report is the growth over the collapsed height, not the full height: a section going
    // from 200 to 260 pixels reports 60.
    EXPECT_EQ(m_reported.back(), section.height() - collapsed);
    EXPECT_TRUE(section.outputRows()[0]->isVisible());

    QTest::mouseClick(header, Qt::LeftButton, {}, freeSpace);
    EXPECT_FALSE(section.showAudioDevices().value());
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() == 0; }));
    // Opening and closing must not shift the baseline, or later reports would be off by the
    // difference.
    EXPECT_EQ(section.collapsedHeight(), collapsed);

    // The section's own flag (a pick closes the list) reaches the card.
    section.showInputDevices().setValue(true);
    EXPECT_TRUE(section.inputDisclosure()->isExpanded());
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() > 0; }));
    section.inputRows()[0]->trigger();
    EXPECT_FALSE(section.inputDisclosure()->isExpanded());
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() == 0; }));
}

TEST_F(ControlPanelSystemSectionTest, the_slider_and_the_mute_button_work_the_volume_controller) {
    ControlPanelSystemSection& section = show();
    // The level is stored as a float, and 0.3f widened to double is not equal to 0.3, so the
    // expected value goes through the same conversion.
    EXPECT_EQ(section.volumeSlider()->value(), double(0.3f));
    EXPECT_EQ(section.muteSymbolName(), QStringLiteral("speaker.wave.1.fill"));

    WidgetSlider* slider = section.volumeSlider();
    const QPoint farRight(slider->width() - 1, slider->height() / 2);
    QWidget* target = slider->childAt(farRight);
    ASSERT_TRUE(target);
    // A press at the far right edge is enough to set the full level of 1.0; no drag is needed.
    QTest::mousePress(target, Qt::LeftButton, {}, farRight);
    QTest::mouseRelease(target, Qt::LeftButton, {}, farRight);
    EXPECT_EQ(std::get<float>(*m_hardware.value(dac, mainVolume)), 1.0f);
    EXPECT_EQ(section.muteSymbolName(), QStringLiteral("speaker.wave.3.fill"));

    QTest::mouseClick(section.muteButton(), Qt::LeftButton);
    EXPECT_TRUE(m_volume->isMuted());
    EXPECT_EQ(section.muteSymbolName(), QStringLiteral("speaker.slash.fill"));

    // A change from elsewhere moves the slider without writing back.
    const int writes = m_hardware.writeCount();
    m_hardware.setProperty(dac, mainVolume, 0.6f);
    m_desktop.settle();
    EXPECT_EQ(slider->value(), double(0.6f));
    EXPECT_EQ(m_hardware.writeCount(), writes);
}

struct RadiusCase {
    double panelCornerRadius;
    double disclosureRadius;
    // GoogleTest finds this by argument type and uses it to name the case in failure messages.
    friend void PrintTo(const RadiusCase& c, std::ostream* out) { *out << "panel " << c.panelCornerRadius; }
};

class ControlPanelSystemSectionRadius : public ::testing::TestWithParam<RadiusCase> {};

// The radius is the panel's minus 10, with a floor of 6. So 22 gives 12 and 30 gives 20, 16 lands
// exactly on 6, and 14 would give 4 but is raised to 6.
TEST_P(ControlPanelSystemSectionRadius, is_ten_less_than_the_panels_but_at_least_six) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::panelCornerRadius(), GetParam().panelCornerRadius);
    EXPECT_EQ(ControlPanelSystemSection::disclosureCornerRadius(), GetParam().disclosureRadius);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlPanelSystemSectionRadius,
                         ::testing::Values(RadiusCase{22, 12}, RadiusCase{14, 6}, RadiusCase{16, 6},
                                           RadiusCase{30, 20}));

} // namespace
