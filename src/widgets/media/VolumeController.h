#pragma once

#include "platform/AudioHardware.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class AudioHALListener;

// The system output volume and mute state of the current default output device, followed live: when the
// default output changes anywhere, the controller moves its listeners to the new device and reads it
// again. Views bind sliders to `volume` and write through setVolume; scroll gestures step the volume
// through handleScroll. One instance, owned by the service container and reached through shared().
// It reads the hardware from the first read of its state or change through it on, so that a dock whose views
// never show the volume never asks the sound server. Main thread.
class VolumeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(float volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    // True from an effective scroll step until 1.5 s after the last one (or endScroll).
    Q_PROPERTY(bool isScrollActive READ isScrollActive NOTIFY isScrollActiveChanged)
    Q_PROPERTY(std::uint32_t currentDeviceID READ currentDeviceID NOTIFY currentDeviceIDChanged)
public:
    static constexpr std::chrono::milliseconds scrollResetDelay{1500};

    explicit VolumeController(platform::Platform& platform);
    ~VolumeController() override;

    static VolumeController* shared();
    static void setShared(VolumeController* instance);

    float volume() const {
        follow();
        return m_volume;
    }
    bool isMuted() const {
        follow();
        return m_isMuted;
    }
    bool isScrollActive() const { return m_isScrollActive; }
    std::uint32_t currentDeviceID() const {
        follow();
        return m_currentDeviceID;
    }

    QString volumeSymbolName() const { return volumeSymbolName(volume(), isMuted()); }
    static QString volumeSymbolName(float volume, bool isMuted);

    // One scroll event's step; `delta` > 0 is louder. False when the step is too small to act on.
    bool handleScroll(bool precise, double delta);
    void endScroll();
    // Clamped to 0...1 (not a number gives 1); the observed value changes even when the device refuses.
    void setVolume(float level);
    void toggleMute();
    void refreshVolume();
    void refreshMute();
    void addVolumeListener();
    void addMuteListener();
    void removeDeviceListeners();

    // Whether a listener is installed now.
    bool hasVolumeListener() const { return m_volumeListener != nullptr; }
    bool hasMuteListener() const { return m_muteListener != nullptr; }

Q_SIGNALS:
    void volumeChanged(float volume);
    void isMutedChanged(bool isMuted);
    void isScrollActiveChanged(bool isScrollActive);
    void currentDeviceIDChanged(std::uint32_t currentDeviceID);

private:
    // Reads the default output and installs the listeners, the first time only.
    void follow() const;
    void startFollowing();
    void defaultOutputChanged();
    void readCurrentDevice();
    void storeVolume(float volume);
    void storeMuted(bool muted);
    void setScrollActive(bool active);
    void cancelScrollReset();

    platform::AudioHardware& m_hardware;
    platform::Scheduler& m_scheduler;
    float m_volume = 0;
    bool m_isMuted = false;
    bool m_isScrollActive = false;
    std::uint32_t m_currentDeviceID = 0;
    bool m_following = false;
    std::optional<platform::Scheduler::Token> m_scrollResetTask;
    std::unique_ptr<AudioHALListener> m_volumeListener;
    std::unique_ptr<AudioHALListener> m_muteListener;
    std::unique_ptr<AudioHALListener> m_deviceListener;
};

} // namespace quayline
