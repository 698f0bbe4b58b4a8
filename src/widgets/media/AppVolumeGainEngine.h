#pragma once

#include "platform/AudioHardware.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace quayline {

// Holds one application's streams at a gain other than 100 %: the gain is each stream's own volume on the
// sound server (a linear factor 0...2), which mixes it into the output itself, so there is nothing to capture,
// smooth or limit here. Every stream's volume from before the first engine changed it is kept in a table that
// all engines of one mixer share; stopping the last engine that holds a stream gives the stream that volume
// back. A newer engine for the same streams therefore takes over without the old level coming back in between.
// Main thread.
class AppVolumeGainEngine {
public:
    // The streams' volumes from before any engine changed them, and how many engines hold each.
    struct EarlierVolumes {
        struct Held {
            float volume = 1;
            int engines = 0;
        };
        std::map<platform::AudioObjectID, Held> streams;
    };

    // None when there are no streams or none of them has a volume that can be set.
    static std::unique_ptr<AppVolumeGainEngine> create(platform::AudioHardware& hardware,
                                                       std::shared_ptr<EarlierVolumes> earlier,
                                                       std::vector<platform::AudioObjectID> audioObjects,
                                                       QString outputDeviceUID, float gain);
    // Stops it when it is still running.
    ~AppVolumeGainEngine();
    AppVolumeGainEngine(const AppVolumeGainEngine&) = delete;
    AppVolumeGainEngine& operator=(const AppVolumeGainEngine&) = delete;

    const std::vector<platform::AudioObjectID>& audioObjects() const { return m_audioObjects; }
    const QString& outputDeviceUID() const { return m_outputDeviceUID; }
    // The objects in list order, "," between them, then "@" and the device's UID.
    static QString signature(const std::vector<platform::AudioObjectID>& audioObjects, const QString& outputDeviceUID);
    QString signature() const { return signature(m_audioObjects, m_outputDeviceUID); }

    float gain() const { return m_gain; }
    // Clamped to 0...2; written to every held stream when it differs.
    void setGain(float gain);

    bool isStopped() const { return m_stopped; }
    // Gives the held streams their earlier volume back (those another engine still holds keep theirs). Once.
    void stop();

private:
    AppVolumeGainEngine(platform::AudioHardware& hardware, std::shared_ptr<EarlierVolumes> earlier,
                        std::vector<platform::AudioObjectID> audioObjects, QString outputDeviceUID, float gain);
    void writeGain();

    platform::AudioHardware& m_hardware;
    std::shared_ptr<EarlierVolumes> m_earlier;
    std::vector<platform::AudioObjectID> m_audioObjects;
    // The streams it took a hold on (the others had no volume to set when it was made).
    std::vector<platform::AudioObjectID> m_held;
    QString m_outputDeviceUID;
    float m_gain = 1;
    bool m_stopped = false;
};

} // namespace quayline
