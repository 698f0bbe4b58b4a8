#pragma once

#include "platform/AudioHardware.h"
#include "platform/Scheduler.h"
#include "widgets/framework/WidgetStateStore.h"
#include "widgets/media/AppVolumeActions.h"
#include "widgets/media/AppVolumeCatalog.h"
#include "widgets/media/AppVolumeEntry.h"
#include "widgets/media/AppVolumeGainEngine.h"
#include "widgets/media/AppVolumeSnapshot.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace platform {
class Platform;
}

namespace quayline {

class AudioHALListener;

// The one state of the per-app volume mixer, shared by every "appVolume" widget: the applications that own
// audio (from the catalog), the default output device with its volume and mute, and the per-app volumes the
// user chose, stored under builtInWidget.appVolume.appVolumes (only those away from 100 %). It keeps one gain
// engine per application whose volume is not 100 %, builds it on a later turn of the event loop and installs
// it only when nothing moved on meanwhile. Its listeners on the audio hardware exist while a view of the
// widget is attached; installed engines keep their gains while none is. At quit, and when it goes, every
// engine is stopped, so the streams play at their earlier volume again. Main thread.
class AppVolumeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double systemVolume READ systemVolume NOTIFY systemVolumeChanged)
    Q_PROPERTY(bool systemMuted READ systemMuted NOTIFY systemMutedChanged)
    Q_PROPERTY(bool canSetSystemVolume READ canSetSystemVolume NOTIFY canSetSystemVolumeChanged)
    Q_PROPERTY(bool hasEngines READ hasEngines NOTIFY hasEnginesChanged)
    Q_PROPERTY(bool allowsBoost READ allowsBoost WRITE setAllowsBoost NOTIFY allowsBoostChanged)
public:
    static constexpr double unityTolerance = AppVolumeSnapshot::unityTolerance;
    static constexpr std::chrono::milliseconds refreshDebounce{250};

    // `ownPID` defaults to this process's.
    explicit AppVolumeModel(const platform::Platform& platform, std::optional<pid_t> ownPID = std::nullopt,
                            QObject* parent = nullptr);
    ~AppVolumeModel() override;

    // The model kept under "appVolume" among the live widget models, made on first use over the installed
    // platform; none before install().
    static AppVolumeModel* shared();
    // From the service container; null stops and drops the shared model while the platform still exists.
    static void install(const platform::Platform* platform);

    const std::vector<AppVolumeEntry>& entries() const { return m_entries; }
    const std::optional<QString>& outputDeviceName() const { return m_outputDeviceName; }
    double systemVolume() const { return m_systemVolume; }
    bool systemMuted() const { return m_systemMuted; }
    bool canSetSystemVolume() const { return m_canSetSystemVolume; }
    bool hasEngines() const { return m_hasEngines; }
    bool allowsBoost() const { return m_allowsBoost; }
    void setAllowsBoost(bool allowsBoost);
    double maximumVolume() const { return m_allowsBoost ? 2.0 : 1.0; }

    platform::AudioObjectID outputDevice() const { return m_outputDevice; }
    const std::optional<QString>& outputDeviceUID() const { return m_outputDeviceUID; }
    int attachments() const { return m_attachments; }
    // Listeners on the system, the output device and the streams, together.
    int listenerCount() const;
    const std::map<QString, double>& storedVolumes() const { return m_store->value(); }
    const std::map<QString, std::unique_ptr<AppVolumeGainEngine>>& engines() const { return m_engines; }
    const std::map<QString, QString>& buildsInFlight() const { return m_buildsInFlight; }

    void attach();
    void detach();
    void scheduleRefresh();
    void refreshOutputDevice();
    void refreshEntries();
    void refreshSystemVolume();

    void setSystemVolume(double volume);
    void toggleSystemMute();
    // 1 for a bypassed app; else what is stored for its key (1 when nothing is), at most the maximum.
    double volume(const AppVolumeEntry& entry) const;
    void setVolume(double volume, const AppVolumeEntry& entry);
    void toggleMute(const AppVolumeEntry& entry);
    void resetAll();

    AppVolumeSnapshot snapshot(bool onlyPlaying) const;
    AppVolumeActions actions();

    void applyEngine(const AppVolumeEntry& entry);
    void reconcileEngines();
    void removeEngine(const QString& key);
    void tearDownAllEngines();

Q_SIGNALS:
    void entriesChanged();
    void outputDeviceNameChanged();
    void systemVolumeChanged(double systemVolume);
    void systemMutedChanged(bool systemMuted);
    void canSetSystemVolumeChanged(bool canSetSystemVolume);
    void hasEnginesChanged(bool hasEngines);
    void allowsBoostChanged(bool allowsBoost);
    void storedVolumesChanged();
    // After any of the above: what a snapshot holds may have changed.
    void changed();

private:
    void finishBuild(std::unique_ptr<AppVolumeGainEngine> engine, const QString& key, int token);
    void synchroniseProcessListeners();
    void setHasEngines(bool hasEngines);
    void setOutputDeviceName(std::optional<QString> name);
    void setSystemVolumeValue(double volume);
    void setSystemMutedValue(bool muted);
    void setCanSetSystemVolumeValue(bool canSet);
    const AppVolumeEntry* entryWithKey(const QString& key) const;

    const platform::Platform& m_platform;
    platform::AudioHardware& m_hardware;
    platform::Scheduler& m_scheduler;
    AppVolumeCatalog m_catalog;
    std::shared_ptr<WidgetStateStore<std::map<QString, double>>> m_store;
    pid_t m_ownPID;

    std::vector<AppVolumeEntry> m_entries;
    std::optional<QString> m_outputDeviceName;
    double m_systemVolume = 0;
    bool m_systemMuted = false;
    bool m_canSetSystemVolume = false;
    bool m_hasEngines = false;
    bool m_allowsBoost = false;

    std::map<QString, double> m_lastAudibleVolume;
    std::shared_ptr<AppVolumeGainEngine::EarlierVolumes> m_earlierVolumes;
    std::map<QString, std::unique_ptr<AppVolumeGainEngine>> m_engines;
    std::map<QString, int> m_buildTokens;
    std::map<QString, QString> m_buildsInFlight;

    platform::AudioObjectID m_outputDevice = platform::audio::unknownObject;
    std::optional<QString> m_outputDeviceUID;
    int m_attachments = 0;
    std::vector<std::unique_ptr<AudioHALListener>> m_systemListeners;
    std::vector<std::unique_ptr<AudioHALListener>> m_deviceListeners;
    std::map<platform::AudioObjectID, std::unique_ptr<AudioHALListener>> m_processListeners;
    std::optional<platform::Scheduler::Token> m_refreshTask;
};

} // namespace quayline
