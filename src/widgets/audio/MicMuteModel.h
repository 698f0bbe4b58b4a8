#pragma once

#include "platform/AudioHardware.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Permissions;
class Platform;
} // namespace platform

namespace quayline {

class AudioHALListener;
class MicLevelMeter;

// What the microphone faces and panel draw, copied from the model at every paint.
struct MicMuteSnapshot {
    bool hasDevice = false;
    QString deviceName;
    bool isMuted = false;
    bool canToggle = false;
    std::optional<double> inputVolume;
    bool canSetVolume = false;
    std::optional<double> level;
    int permission = 0;

    bool operator==(const MicMuteSnapshot&) const = default;
};

// The default input device, shared by every "micMute" widget: its name, mute and volume, muting by the mute
// switch where the device has a settable one, else by setting the volume to 0 and putting back the volume saved
// for the device (by UID, under builtInWidget.micMute.savedInputVolumes, so it survives a restart). It listens to
// the hardware while some view is attached and meters the input while some view holds a lease. Main thread.
class MicMuteModel : public QObject {
    Q_OBJECT
public:
    static constexpr double fallbackUnmuteVolume = 0.75;

    explicit MicMuteModel(const platform::Platform& platform, QObject* parent = nullptr);
    ~MicMuteModel() override;

    // The model under "micMute" among the live widget models, over the installed platform; none before install().
    static MicMuteModel* shared();
    // Null drops the shared model while the platform still exists.
    static void install(const platform::Platform* platform);

    MicMuteSnapshot snapshot() const { return m_snapshot; }
    platform::AudioObjectID device() const { return m_device; }
    const QString& deviceUID() const { return m_deviceUID; }
    int attachments() const { return m_attachments; }
    int meterClients() const { return m_meterClients; }
    int listenerCount() const;
    const std::map<QString, double>& savedVolumes() const { return m_savedVolumes->value(); }

    void attach();
    void detach();
    void refreshDevice();
    void refreshState();
    void toggle();
    void setVolume(double volume);
    void acquireMeter();
    void releaseMeter();
    void requestAccess();
    // Reads the microphone permission again.
    void refreshPermission() { readPermission(); }

Q_SIGNALS:
    // Something a snapshot holds changed.
    void changed();

private:
    template <class T> void set(T MicMuteSnapshot::*field, T value);
    void startMeter();
    void removeDeviceListeners();
    bool hasSettableMute() const;
    void readPermission();

    platform::AudioHardware& m_hardware;
    platform::Permissions& m_permissions;
    std::unique_ptr<MicLevelMeter> m_meter;
    std::shared_ptr<WidgetStateStore<std::map<QString, double>>> m_savedVolumes;
    MicMuteSnapshot m_snapshot;
    platform::AudioObjectID m_device = platform::audio::unknownObject;
    QString m_deviceUID;
    int m_attachments = 0;
    int m_meterClients = 0;
    std::unique_ptr<AudioHALListener> m_systemListener;
    std::vector<std::unique_ptr<AudioHALListener>> m_deviceListeners;
};

} // namespace quayline
