/*
 * Sets streams to a gain by writing their own volume property and gives the old volume back when
 * the last engine lets go. The constructor takes a hold on each settable stream in the shared
 * table, create then writes the gain, and setGain rewrites it until stop. Because holds are
 * counted in that table, a replacement must be created before its predecessor is stopped.
 */
#include "widgets/media/AppVolumeGainEngine.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

const platform::AudioPropertyAddress volumeAddress{platform::audio::processVolume, platform::audio::globalScope,
                                                   platform::audio::mainElement};

float clampedGain(float gain) {
    // std::clamp would pass NaN through, and NaN never equals the gain in force; it counts as 100
    // % instead.
    if (std::isnan(gain)) return 1;
    return std::clamp(gain, 0.0f, platform::audio::maximumProcessVolume);
}

} // namespace

QString AppVolumeGainEngine::signature(const std::vector<platform::AudioObjectID>& audioObjects,
                                       const QString& outputDeviceUID) {
    QStringList objects;
    for (const platform::AudioObjectID object : audioObjects)
        objects << QString::number(object);
    // Streams 41 and 57 on device "dev" give "41,57@dev".
    return objects.join(QLatin1Char(',')) + QLatin1Char('@') + outputDeviceUID;
}

std::unique_ptr<AppVolumeGainEngine> AppVolumeGainEngine::create(platform::AudioHardware& hardware,
                                                                 std::shared_ptr<EarlierVolumes> earlier,
                                                                 std::vector<platform::AudioObjectID> audioObjects,
                                                                 QString outputDeviceUID, float gain) {
    if (audioObjects.empty() || !earlier) return nullptr;
    std::unique_ptr<AppVolumeGainEngine> engine(new AppVolumeGainEngine(
        hardware, std::move(earlier), std::move(audioObjects), std::move(outputDeviceUID), gain));
    // With no stream held there is nothing to undo, so the engine is marked stopped before it is
    // destroyed.
    if (engine->m_held.empty()) {
        engine->m_stopped = true;
        return nullptr;
    }
    engine->writeGain();
    return engine;
}

AppVolumeGainEngine::AppVolumeGainEngine(platform::AudioHardware& hardware, std::shared_ptr<EarlierVolumes> earlier,
                                         std::vector<platform::AudioObjectID> audioObjects, QString outputDeviceUID,
                                         float gain)
    : m_hardware(hardware)
    , m_earlier(std::move(earlier))
    , m_audioObjects(std::move(audioObjects))
    , m_outputDeviceUID(std::move(outputDeviceUID))
    , m_gain(clampedGain(gain)) {
    for (const platform::AudioObjectID object : m_audioObjects) {
        if (!m_hardware.isPropertySettable(object, volumeAddress).value_or(false)) continue;
        const std::optional<float> current = m_hardware.readFloat(object, volumeAddress);
        if (!current) continue;
        auto [held, isNew] = m_earlier->streams.try_emplace(object);
        // Only the first engine records the volume. A second one would read the first one's gain,
        // say 0.5, and later restore that instead of the original 0.8.
        if (isNew) held->second.volume = *current;
        ++held->second.engines;
        m_held.push_back(object);
    }
}

AppVolumeGainEngine::~AppVolumeGainEngine() {
    stop();
}

void AppVolumeGainEngine::writeGain() {
    // A failed read compares unequal to the gain too, so the write is still tried.
    for (const platform::AudioObjectID object : m_held)
        if (m_hardware.readFloat(object, volumeAddress) != m_gain) m_hardware.writeFloat(object, volumeAddress, m_gain);
}

void AppVolumeGainEngine::setGain(float gain) {
    if (m_stopped) return;
    const float clamped = clampedGain(gain);
    if (clamped == m_gain) return;
    m_gain = clamped;
    writeGain();
}

void AppVolumeGainEngine::stop() {
    if (m_stopped) return;
    // Set before the loop so that a second call, such as the destructor's, cannot lower the counts
    // twice.
    m_stopped = true;
    for (const platform::AudioObjectID object : m_held) {
        const auto held = m_earlier->streams.find(object);
        if (held == m_earlier->streams.end()) continue;
        if (--held->second.engines > 0) continue;
        // Copied out first, as erasing the record invalidates the iterator.
        const float earlier = held->second.volume;
        m_earlier->streams.erase(held);
        // A stream that has ended since has nothing to give back.
        if (m_hardware.hasProperty(object, volumeAddress)) m_hardware.writeFloat(object, volumeAddress, earlier);
    }
}

} // namespace quayline
