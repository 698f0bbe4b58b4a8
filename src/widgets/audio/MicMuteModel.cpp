/*
 * Keeps one snapshot of the default input device and emits changed() as its fields take new
 * values. While a view is attached, a new default input runs refreshDevice(), which rebinds the
 * device listeners, and a change on the device itself runs refreshState() alone. toggle() and
 * setVolume() write to the hardware and then read the result back. Metering is counted separately
 * in m_meterClients, and its levels are posted from the meter's queue to the model's thread. Each
 * attach() needs its detach(), and each acquireMeter() its releaseMeter().
 */
#include "widgets/audio/MicMuteModel.h"

#include "core/AudioHardwareProperties.h"
#include "platform/Platform.h"
#include "widgets/audio/LiveWidgetModels.h"
#include "widgets/audio/MicLevelMeter.h"
#include "widgets/audio/MicrophonePermission.h"

#include <QPointer>

#include <cmath>
#include <type_traits>

namespace quayline {

namespace {

namespace audio = platform::audio;

const QString modelId = QStringLiteral("micMute");
const platform::AudioPropertyAddress defaultInputAddress{audio::defaultInputDevice, audio::globalScope,
                                                         audio::mainElement};
const platform::AudioPropertyAddress muteAddress{audio::mute, audio::inputScope, audio::mainElement};
const platform::AudioPropertyAddress nameAddress{audio::name, audio::globalScope, audio::mainElement};

const platform::Platform*& installedPlatform() {
    static const platform::Platform* platform = nullptr;
    return platform;
}

bool sameValue(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return *a == *b; // NaN differs from everything
}

} // namespace

MicMuteModel* MicMuteModel::shared() {
    const platform::Platform* platform = installedPlatform();
    if (!platform) return nullptr;
    return LiveWidgetModels::model<MicMuteModel>(modelId,
                                                 [platform] { return std::make_unique<MicMuteModel>(*platform); });
}

void MicMuteModel::install(const platform::Platform* platform) {
    // The model goes first, as its destructor still has to stop the platform's input tap.
    if (!platform) LiveWidgetModels::remove(modelId);
    installedPlatform() = platform;
}

MicMuteModel::MicMuteModel(const platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_hardware(platform.audioHardware())
    , m_permissions(platform.permissions())
    , m_meter(std::make_unique<MicLevelMeter>(platform.audioInputTap(), platform.scheduler()))
    , m_savedVolumes(
          WidgetStateStore<std::map<QString, double>>::store(modelId, QStringLiteral("savedInputVolumes"), {})) {
    // Written directly instead of through set(), as nothing can be connected to changed() yet.
    m_snapshot.permission = MicrophonePermission::status(m_permissions);
}

MicMuteModel::~MicMuteModel() {
    // The meter's queue stops the tap before anything here goes; no level is posted after that.
    m_meter.reset();
}

// Emits once per field, not once per refresh, so a directly connected slot may see a snapshot that
// is only partly updated. An unchanged value emits nothing.
template <class T> void MicMuteModel::set(T MicMuteSnapshot::*field, T value) {
    T& current = m_snapshot.*field;
    if constexpr (std::is_same_v<T, std::optional<double>>) {
        if (sameValue(current, value)) return;
    } else {
        if (current == value) return;
    }
    current = std::move(value);
    Q_EMIT changed();
}

int MicMuteModel::listenerCount() const {
    return (m_systemListener ? 1 : 0) + int(m_deviceListeners.size());
}

void MicMuteModel::attach() {
    // Only the step from 0 to 1 installs the listener. The count is already raised when
    // refreshDevice() runs below, which is what makes it add the device listeners too.
    if (m_attachments++ > 0) return;
    QPointer<MicMuteModel> self(this);
    m_systemListener = AudioHALListener::create(m_hardware, audio::systemObject, defaultInputAddress, [self] {
        if (self) self->refreshDevice();
    });
    refreshDevice();
}

void MicMuteModel::detach() {
    // The floor keeps an unmatched detach() from leaving -1, after which the next attach() would
    // only reach 0 and get no device listeners.
    m_attachments = std::max(m_attachments - 1, 0);
    if (m_attachments > 0) return;
    m_systemListener.reset();
    removeDeviceListeners();
}

void MicMuteModel::removeDeviceListeners() {
    m_deviceListeners.clear();
}

void MicMuteModel::refreshDevice() {
    // The old listeners belong to the previous device, so they go before the new one is read.
    removeDeviceListeners();
    const std::optional<std::uint32_t> device = m_hardware.readUInt32(audio::systemObject, defaultInputAddress);
    if (!device || *device == audio::unknownObject) {
        // With no default input the fields are reset, and hasDevice being false makes toggle(),
        // setVolume() and refreshState() return early.
        m_device = audio::unknownObject;
        set(&MicMuteSnapshot::hasDevice, false);
        set(&MicMuteSnapshot::deviceName, QString());
        set(&MicMuteSnapshot::isMuted, false);
        set(&MicMuteSnapshot::canToggle, false);
        set(&MicMuteSnapshot::inputVolume, std::optional<double>());
        return;
    }
    m_device = *device;
    // The UID is the key into the saved volumes, so it must change together with m_device.
    m_deviceUID = audioStringProperty(m_hardware, m_device, audio::deviceUID).value_or(QString());
    set(&MicMuteSnapshot::deviceName, audioStringProperty(m_hardware, m_device, audio::name).value_or(QString()));
    set(&MicMuteSnapshot::hasDevice, true);
    // A toggle() without any attached view also comes through here, and it must not leave
    // listeners behind that no detach() would remove.
    if (m_attachments > 0) {
        std::vector<platform::AudioPropertyAddress> addresses =
            audioVolumeAddresses(m_hardware, {m_device, audio::inputScope});
        addresses.push_back(nameAddress);
        QPointer<MicMuteModel> self(this);
        for (const platform::AudioPropertyAddress& address : addresses) {
            if (auto listener = AudioHALListener::create(m_hardware, m_device, address, [self] {
                    if (self) self->refreshState();
                }))
                m_deviceListeners.push_back(std::move(listener));
        }
    }
    refreshState();
    // The default input changed: the stream must reopen on the new device.
    if (m_meterClients > 0) m_meter->restart();
}

// A mute property that can be read but not set counts as absent, so such a device is muted through
// its volume.
bool MicMuteModel::hasSettableMute() const {
    return m_hardware.hasProperty(m_device, muteAddress) &&
           m_hardware.isPropertySettable(m_device, muteAddress).value_or(false);
}

void MicMuteModel::refreshState() {
    if (!m_snapshot.hasDevice) return;
    // A failed read keeps the last known name.
    if (std::optional<QString> name = audioStringProperty(m_hardware, m_device, audio::name))
        set(&MicMuteSnapshot::deviceName, *name);
    const AudioDeviceScope input{m_device, audio::inputScope};
    const std::optional<double> volume = audioVolume(m_hardware, input);
    set(&MicMuteSnapshot::inputVolume, volume);
    const bool canSetVolume = isAudioVolumeSettable(m_hardware, input);
    set(&MicMuteSnapshot::canSetVolume, canSetVolume);
    // A settable mute switch alone decides the state, whatever the volume. Without one, a volume
    // below 0.005 counts as muted, and an unreadable volume counts as not muted.
    if (hasSettableMute()) {
        set(&MicMuteSnapshot::canToggle, true);
        set(&MicMuteSnapshot::isMuted, m_hardware.readUInt32(m_device, muteAddress).value_or(0) != 0);
        return;
    }
    set(&MicMuteSnapshot::canToggle, canSetVolume);
    set(&MicMuteSnapshot::isMuted, volume && *volume < 0.005);
}

void MicMuteModel::toggle() {
    // With no view attached there are no listeners, so the snapshot may be stale; the device and
    // its mute state are read first, since the direction of the toggle depends on them.
    if (m_attachments == 0) refreshDevice();
    if (!m_snapshot.hasDevice) return;
    const AudioDeviceScope input{m_device, audio::inputScope};
    if (hasSettableMute()) {
        m_hardware.writeUInt32(m_device, muteAddress, m_snapshot.isMuted ? 0 : 1);
    } else if (isAudioVolumeSettable(m_hardware, input)) {
        double target = 0;
        // Unmuting restores the volume saved for this device, or 0.75 if none was saved.
        if (m_snapshot.isMuted) {
            const auto& saved = m_savedVolumes->value();
            const auto found = saved.find(m_deviceUID);
            target = found != saved.end() ? found->second : fallbackUnmuteVolume;
        } else if (const std::optional<double> volume = audioVolume(m_hardware, input); volume && *volume > 0.01) {
            // Muting at 0.6 saves 0.6 and sets 0, and the next toggle restores 0.6. A volume of
            // 0.01 or less is not saved, so an earlier, audible value stays in place.
            std::map<QString, double> saved = m_savedVolumes->value();
            saved[m_deviceUID] = std::min(*volume, 1.0);
            m_savedVolumes->setValue(std::move(saved));
        }
        setAudioVolume(m_hardware, input, target);
    }
    // The snapshot takes what the device now reports, not what was asked for, so a write that had
    // no effect does not show as a change.
    refreshState();
}

void MicMuteModel::setVolume(double volume) {
    if (!m_snapshot.hasDevice || !m_snapshot.canSetVolume) return;
    setAudioVolume(m_hardware, {m_device, audio::inputScope}, volume);
    refreshState();
}

void MicMuteModel::readPermission() {
    set(&MicMuteSnapshot::permission, MicrophonePermission::status(m_permissions));
}

void MicMuteModel::acquireMeter() {
    // Only the first lease starts the meter; later ones share the running stream.
    if (++m_meterClients == 1) startMeter();
}

void MicMuteModel::startMeter() {
    readPermission();
    // Status 0 asks for access and comes back here with the answer, 3 starts the stream, and the
    // others leave the level empty.
    switch (m_snapshot.permission) {
    case 0: {
        QPointer<MicMuteModel> self(this);
        MicrophonePermission::request(m_permissions, [self](bool) {
            if (!self) return;
            self->readPermission();
            // The lease may have been returned while the request was open, so metering starts only
            // if one is still held.
            if (self->m_meterClients > 0) self->startMeter();
        });
        return;
    }
    // The level is 0 rather than empty from the start, so metering shows as active before the
    // first block arrives.
    case 3: {
        set(&MicMuteSnapshot::level, std::optional<double>(0.0));
        QPointer<MicMuteModel> self(this);
        m_meter->start([guard = this, self](double level) {
            // On the meter's queue; the model outlives it, as its destructor stops the meter first.
            QMetaObject::invokeMethod(
                guard,
                [self, level] {
                    // A level posted just before releaseMeter() can arrive after it; the count
                    // keeps it from filling the level that was just emptied.
                    if (self && self->m_meterClients > 0)
                        self->set(&MicMuteSnapshot::level, std::optional<double>(level));
                },
                Qt::QueuedConnection);
        });
        return;
    }
    default:
        set(&MicMuteSnapshot::level, std::optional<double>());
    }
}

void MicMuteModel::releaseMeter() {
    m_meterClients = std::max(m_meterClients - 1, 0);
    if (m_meterClients > 0) return;
    // The meter stops with the last lease, and the empty level then tells views that nothing is
    // measured.
    m_meter->stop();
    set(&MicMuteSnapshot::level, std::optional<double>());
}

void MicMuteModel::requestAccess() {
    readPermission();
    switch (m_snapshot.permission) {
    case 0: {
        QPointer<MicMuteModel> self(this);
        MicrophonePermission::request(m_permissions, [self](bool) {
            if (self) self->readPermission();
        });
        break;
    }
    // No request is made for these two; the privacy settings open instead, where the user can
    // change the decision.
    case 1:
    case 2:
        MicrophonePermission::openPrivacySettings(m_permissions);
        break;
    default:
        break;
    }
}

} // namespace quayline
