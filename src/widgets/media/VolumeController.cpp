/*
 * Mirrors the default output device's volume and mute state and writes changes back to it. The
 * first read or change calls follow(), which finds the device, reads it and installs three
 * listeners: one for a change of default device, two on the device itself. Listener notices,
 * setVolume(), toggleMute() and scroll steps all end in the store functions, which signal only
 * real changes. A device id of 0 stands for no output, and the last known values then stay.
 */
#include "widgets/media/VolumeController.h"

#include "core/AudioHardwareProperties.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <cmath>

namespace quayline {

namespace {

// Not owned; the destructor clears it, so that shared() does not return a destroyed controller.
VolumeController* sharedInstance = nullptr;
namespace audio = platform::audio;

const platform::AudioPropertyAddress defaultOutputAddress{audio::defaultOutputDevice, audio::globalScope,
                                                          audio::mainElement};
// Both are asked of the current device, unlike the address above, which is asked of the system
// object.
const platform::AudioPropertyAddress volumeAddress{audio::virtualMainVolume, audio::outputScope, audio::mainElement};
const platform::AudioPropertyAddress muteAddress{audio::mute, audio::outputScope, audio::mainElement};

} // namespace

VolumeController::VolumeController(platform::Platform& platform)
    : m_hardware(platform.audioHardware())
    , m_scheduler(platform.scheduler()) {}

VolumeController::~VolumeController() {
    // The pending task captures this and must not run after the controller is gone.
    cancelScrollReset();
    if (sharedInstance == this) sharedInstance = nullptr;
}

VolumeController* VolumeController::shared() {
    return sharedInstance;
}

void VolumeController::setShared(VolumeController* instance) {
    sharedInstance = instance;
}

void VolumeController::follow() const {
    // Reads are const; the first one fills in the state it reads.
    if (!m_following) const_cast<VolumeController*>(this)->startFollowing();
}

void VolumeController::startFollowing() {
    // Set before anything else, because the refresh and add functions below call follow()
    // themselves and would otherwise start this again without end.
    m_following = true;
    // The device id comes first, since the reads and the per-device listeners use it.
    readCurrentDevice();
    refreshVolume();
    refreshMute();
    m_deviceListener = AudioHALListener::create(m_hardware, audio::systemObject, defaultOutputAddress,
                                                [this] { defaultOutputChanged(); });
    addVolumeListener();
    addMuteListener();
}

QString VolumeController::volumeSymbolName(float volume, bool isMuted) {
    // Against the thresholds as floats, so that a level set to 0.005 (which as a float lies just below
    // the double 0.005) already shows a wave.
    if (isMuted || volume < 0.005f) return QStringLiteral("speaker.slash.fill");
    // Each bound belongs to the louder symbol: 0.33 shows one wave, 0.34 two and 0.67 three.
    if (volume < 0.34f) return QStringLiteral("speaker.wave.1.fill");
    if (volume < 0.67f) return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

void VolumeController::readCurrentDevice() {
    const std::uint32_t id = m_hardware.readUInt32(audio::systemObject, defaultOutputAddress).value_or(0);
    if (id == m_currentDeviceID) return;
    m_currentDeviceID = id;
    Q_EMIT currentDeviceIDChanged(id);
}

// Listeners are made anew on every notice, also when the id stayed: the device may have come back.
void VolumeController::defaultOutputChanged() {
    // The old listeners go before the id changes; if there is no new device, none take their
    // place.
    removeDeviceListeners();
    readCurrentDevice();
    refreshVolume();
    refreshMute();
    addVolumeListener();
    addMuteListener();
}

void VolumeController::refreshVolume() {
    follow();
    if (m_currentDeviceID == 0) return;
    // A failed read keeps the last known volume instead of showing 0.
    if (const auto volume = m_hardware.readFloat(m_currentDeviceID, volumeAddress)) storeVolume(*volume);
}

void VolumeController::refreshMute() {
    follow();
    if (m_currentDeviceID == 0) return;
    if (const auto muted = m_hardware.readUInt32(m_currentDeviceID, muteAddress)) storeMuted(*muted != 0);
}

void VolumeController::addVolumeListener() {
    follow();
    if (m_currentDeviceID == 0) return;
    // Assigning replaces any earlier listener, so calling this twice leaves one installed.
    m_volumeListener =
        AudioHALListener::create(m_hardware, m_currentDeviceID, volumeAddress, [this] { refreshVolume(); });
}

void VolumeController::addMuteListener() {
    follow();
    if (m_currentDeviceID == 0) return;
    m_muteListener = AudioHALListener::create(m_hardware, m_currentDeviceID, muteAddress, [this] { refreshMute(); });
}

void VolumeController::removeDeviceListeners() {
    m_volumeListener.reset();
    m_muteListener.reset();
}

void VolumeController::setVolume(float level) {
    follow();
    // Written as a negation so that a NaN, which compares false with everything, ends up as 1 too.
    if (!(level < 1)) level = 1;
    if (level < 0) level = 0;
    m_hardware.writeFloat(m_currentDeviceID, volumeAddress, level);
    // Stored at once instead of waiting for the listener. If the device then reports the same
    // value, storeVolume() sends no second signal.
    storeVolume(level);
}

void VolumeController::toggleMute() {
    follow();
    const bool muted = !m_isMuted;
    m_hardware.writeUInt32(m_currentDeviceID, muteAddress, muted ? 1 : 0);
    storeMuted(muted);
}

bool VolumeController::handleScroll(bool precise, double delta) {
    follow();
    const float sensitivity = float(SettingsStore::read(SettingsKeys::volumeScrollSensitivity()));
    // Precise deltas scale with distance, while others move a fixed 3 % whatever their size. At
    // sensitivity 1, a precise delta of 10 adds 0.05 and a wheel delta of 10 adds 0.03.
    const double base = precise ? delta * 0.005 : (delta > 0 ? 0.03 : -0.03);
    const double step = base * double(sensitivity);
    // The negated comparison also refuses a NaN step.
    if (!(std::abs(step) > 0.001)) return false;
    // Scrolling louder unmutes first, so that the new level is heard; scrolling quieter leaves the
    // mute on.
    if (m_isMuted && step > 0) toggleMute();
    setVolume(float(double(m_volume) + step));
    setScrollActive(true);
    // Each step replaces the pending reset, so the delay counts from the last one.
    cancelScrollReset();
    m_scrollResetTask = m_scheduler.scheduleAfter(scrollResetDelay, [this] {
        // This task has run, so its token is dropped before the signal; a later
        // cancelScrollReset() then has nothing to cancel.
        m_scrollResetTask.reset();
        setScrollActive(false);
    });
    return true;
}

void VolumeController::endScroll() {
    cancelScrollReset();
    setScrollActive(false);
}

void VolumeController::cancelScrollReset() {
    if (!m_scrollResetTask) return;
    m_scheduler.cancel(*m_scrollResetTask);
    m_scrollResetTask.reset();
}

void VolumeController::storeVolume(float volume) {
    if (volume == m_volume) return;
    // Stored before the signal, so that slots reading volume() get the new value.
    m_volume = volume;
    Q_EMIT volumeChanged(volume);
}

void VolumeController::storeMuted(bool muted) {
    if (muted == m_isMuted) return;
    m_isMuted = muted;
    Q_EMIT isMutedChanged(muted);
}

void VolumeController::setScrollActive(bool active) {
    if (active == m_isScrollActive) return;
    m_isScrollActive = active;
    Q_EMIT isScrollActiveChanged(active);
}

} // namespace quayline
