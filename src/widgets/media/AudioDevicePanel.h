#pragma once

#include "widgets/media/AudioDevice.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace platform {
class AudioHardware;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class DrawerActionRow;

// The audio-device widget's panel: the output devices and, when there are any, the input devices, each list with
// a check on its default device. A click makes that device the default and moves the check at once; the panel
// stays open. The lists are read each time the panel is shown, not followed while it is open.
class AudioDevicePanel : public QWidget {
    Q_OBJECT
public:
    AudioDevicePanel(AudioDeviceServiceProtocol& audioService, platform::AudioHardware& hardware,
                     std::function<void()> onDismiss, QWidget* parent = nullptr);
    ~AudioDevicePanel() override;

    const std::vector<AudioDevice>& outputDevices() const { return m_outputDevices; }
    const std::optional<AudioDevice>& currentOutputDevice() const { return m_currentOutputDevice; }
    const std::vector<AudioDevice>& inputDevices() const { return m_inputDevices; }
    const std::optional<AudioDevice>& currentInputDevice() const { return m_currentInputDevice; }

    // Reads the lists and defaults again, as coming on screen does.
    void reload();
    // As a click on that device's row does.
    void chooseOutput(const AudioDevice& device);
    void chooseInput(const AudioDevice& device);

    // The rows as shown, output first.
    const std::vector<DrawerActionRow*>& outputRows() const { return m_outputRows; }
    const std::vector<DrawerActionRow*>& inputRows() const { return m_inputRows; }
    bool showsInputSection() const { return m_inputSection != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* section(const QString& header, const std::vector<AudioDevice>& devices,
                     const std::optional<AudioDevice>& current, bool isInput, std::vector<DrawerActionRow*>& rows);

    AudioDeviceServiceProtocol& m_audioService;
    platform::AudioHardware& m_hardware;
    std::function<void()> m_onDismiss; // the panel closes through its host only
    std::vector<AudioDevice> m_outputDevices;
    std::optional<AudioDevice> m_currentOutputDevice;
    std::vector<AudioDevice> m_inputDevices;
    std::optional<AudioDevice> m_currentInputDevice;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_inputSection = nullptr;
    std::vector<DrawerActionRow*> m_outputRows;
    std::vector<DrawerActionRow*> m_inputRows;
};

} // namespace quayline
