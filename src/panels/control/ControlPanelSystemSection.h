#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "widgets/media/AudioDevice.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace platform {
class AudioHardware;
}

namespace tunewell {
class SettingsDisclosure;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class BooleanBinding;
class DrawerActionRow;
class PanelSection;
class VolumeController;
class WidgetSlider;

// The Control Center's "System" section: the output volume (a mute button and a slider on the shared volume
// controller), a list of output devices to pick the default from, and, when the computer has any input device,
// a list of input devices. The devices are read once at creation; picking one makes it the system's default and
// closes its list. While a list is open the section tells its panel how much taller it is than closed.
class ControlPanelSystemSection : public QWidget {
    Q_OBJECT
public:
    static constexpr double symbolSide = 22;

    ControlPanelSystemSection(AudioDeviceServiceProtocol& audioService, platform::AudioHardware& hardware,
                              VolumeController& volumeController,
                              std::function<void(double)> onExpansionHeightChange, QWidget* parent = nullptr);
    ~ControlPanelSystemSection() override;

    // max(panelCornerRadius − 10, 6).
    static double disclosureCornerRadius();

    BooleanBinding& showAudioDevices() const { return *m_showAudioDevices; }
    BooleanBinding& showInputDevices() const { return *m_showInputDevices; }
    double collapsedHeight() const { return m_collapsedHeight; }
    const std::vector<AudioDevice>& audioDevices() const { return m_audioDevices; }
    const std::optional<AudioDevice>& currentAudioDevice() const { return m_currentAudioDevice; }
    const std::vector<AudioDevice>& inputDevices() const { return m_inputDevices; }
    const std::optional<AudioDevice>& currentInputDevice() const { return m_currentInputDevice; }

    PanelSection* section() const { return m_section; }
    tunewell::SettingsDisclosure* outputDisclosure() const { return m_outputDisclosure; }
    // Null when there is no input device.
    tunewell::SettingsDisclosure* inputDisclosure() const { return m_inputDisclosure; }
    QWidget* muteButton() const { return m_muteButton; }
    WidgetSlider* volumeSlider() const { return m_volumeSlider; }
    QLabel* inputLabel() const { return m_inputLabel; }
    const std::vector<DrawerActionRow*>& outputRows() const { return m_outputRows; }
    const std::vector<DrawerActionRow*>& inputRows() const { return m_inputRows; }
    // Whether the row shows the selection checkmark.
    static bool isChecked(const DrawerActionRow& row);
    // The symbol the mute button shows now.
    QString muteSymbolName() const;

    // As clicking a device row does.
    void pickOutputDevice(const AudioDevice& device);
    void pickInputDevice(const AudioDevice& device);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct DeviceList {
        std::vector<AudioDevice>* devices;
        std::optional<AudioDevice>* current;
        std::vector<DrawerActionRow*>* rows;
        QVBoxLayout* layout;
    };
    void buildRows(const DeviceList& list, const std::function<void(const AudioDevice&)>& pick);
    void reportHeight(int height);

    AudioDeviceServiceProtocol& m_audioService;
    platform::AudioHardware& m_hardware;
    std::function<void(double)> m_onExpansionHeightChange;
    VolumeController& m_volumeController;
    BooleanBinding* m_showAudioDevices;
    BooleanBinding* m_showInputDevices;
    double m_collapsedHeight = 0;
    std::vector<AudioDevice> m_audioDevices;
    std::optional<AudioDevice> m_currentAudioDevice;
    std::vector<AudioDevice> m_inputDevices;
    std::optional<AudioDevice> m_currentInputDevice;

    PanelSpacingMetrics m_spacingMetrics;
    PanelSection* m_section = nullptr;
    tunewell::SettingsDisclosure* m_outputDisclosure = nullptr;
    tunewell::SettingsDisclosure* m_inputDisclosure = nullptr;
    QWidget* m_muteButton = nullptr;
    WidgetSlider* m_volumeSlider = nullptr;
    QLabel* m_inputLabel = nullptr;
    QVBoxLayout* m_outputRowsLayout = nullptr;
    QVBoxLayout* m_inputRowsLayout = nullptr;
    std::vector<DrawerActionRow*> m_outputRows;
    std::vector<DrawerActionRow*> m_inputRows;
};

} // namespace quayline
