/*
 * Keeps the mixer's state (system volume, audio applications and stored volumes) and runs a gain
 * engine for each application whose volume is away from 100 %. Hardware listeners, present only
 * while a view is attached, lead to a debounced refresh that reads the output device first and the
 * applications second, then reconciles the engines. Engines are built through the scheduler and
 * checked again on arrival, since volume, streams or device may have changed meanwhile. Detaching
 * ends the listening but leaves the engines running, so volumes hold while no view is shown.
 */
#include "widgets/media/AppVolumeModel.h"

#include "core/AudioHardwareProperties.h"
#include "core/DebugLogger.h"
#include "platform/Platform.h"
#include "widgets/audio/LiveWidgetModels.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <set>

namespace quayline {

namespace {

namespace audio = platform::audio;

const QString modelId = QStringLiteral("appVolume");

// Returns a reference to the one stored pointer, so install can assign through it and shared can
// read it.
const platform::Platform*& installedPlatform() {
    static const platform::Platform* platform = nullptr;
    return platform;
}

platform::AudioPropertyAddress globalAddress(std::uint32_t selector) {
    return {selector, audio::globalScope, audio::mainElement};
}

const platform::AudioPropertyAddress muteAddress{audio::mute, audio::outputScope, audio::mainElement};

} // namespace

// Null until a platform is installed, so callers must be ready for no model.
AppVolumeModel* AppVolumeModel::shared() {
    const platform::Platform* platform = installedPlatform();
    if (!platform) return nullptr;
    return LiveWidgetModels::model<AppVolumeModel>(modelId,
                                                   [platform] { return std::make_unique<AppVolumeModel>(*platform); });
}

void AppVolumeModel::install(const platform::Platform* platform) {
    // The model refers to the platform, so it is removed before the pointer is cleared.
    if (!platform) LiveWidgetModels::remove(modelId);
    installedPlatform() = platform;
}

AppVolumeModel::AppVolumeModel(const platform::Platform& platform, std::optional<pid_t> ownPID, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_hardware(platform.audioHardware())
    , m_scheduler(platform.scheduler())
    , m_catalog(platform)
    , m_store(WidgetStateStore<std::map<QString, double>>::store(modelId, QStringLiteral("appVolumes"), {}))
    , m_ownPID(ownPID.value_or(pid_t(QCoreApplication::applicationPid())))
    , m_earlierVolumes(std::make_shared<AppVolumeGainEngine::EarlierVolumes>()) {
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        Q_EMIT storedVolumesChanged();
        Q_EMIT changed();
    });
    // An application's window may come after its stream: what the catalog knew of owners is stale then.
    connect(&platform.workspace(), &platform::Workspace::runningApplicationsChanged, this, [this] {
        // Done even with no view attached, as engines may still be refreshed then and would use
        // the stale owners.
        m_catalog.forgetOwners();
        if (m_attachments > 0) scheduleRefresh();
    });
    // Stops the engines at quit, while the application object still exists, so the streams get
    // their earlier volumes back.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AppVolumeModel::tearDownAllEngines);
}

AppVolumeModel::~AppVolumeModel() {
    // A refresh still waiting has nothing left to update.
    if (m_refreshTask) m_scheduler.cancel(*m_refreshTask);
    tearDownAllEngines();
}

void AppVolumeModel::setAllowsBoost(bool allowsBoost) {
    // This setter and those below return early on an equal value, so a refresh that finds nothing
    // new causes no repaint. Otherwise the specific signal goes out first, then the general one
    // that views follow.
    if (allowsBoost == m_allowsBoost) return;
    m_allowsBoost = allowsBoost;
    Q_EMIT allowsBoostChanged(allowsBoost);
    Q_EMIT changed();
}

void AppVolumeModel::setHasEngines(bool hasEngines) {
    if (hasEngines == m_hasEngines) return;
    m_hasEngines = hasEngines;
    Q_EMIT hasEnginesChanged(hasEngines);
    Q_EMIT changed();
}

void AppVolumeModel::setOutputDeviceName(std::optional<QString> name) {
    if (name == m_outputDeviceName) return;
    m_outputDeviceName = std::move(name);
    Q_EMIT outputDeviceNameChanged();
    Q_EMIT changed();
}

void AppVolumeModel::setSystemVolumeValue(double volume) {
    if (volume == m_systemVolume) return;
    m_systemVolume = volume;
    Q_EMIT systemVolumeChanged(volume);
    Q_EMIT changed();
}

void AppVolumeModel::setSystemMutedValue(bool muted) {
    if (muted == m_systemMuted) return;
    m_systemMuted = muted;
    Q_EMIT systemMutedChanged(muted);
    Q_EMIT changed();
}

void AppVolumeModel::setCanSetSystemVolumeValue(bool canSet) {
    if (canSet == m_canSetSystemVolume) return;
    m_canSetSystemVolume = canSet;
    Q_EMIT canSetSystemVolumeChanged(canSet);
    Q_EMIT changed();
}

int AppVolumeModel::listenerCount() const {
    return int(m_systemListeners.size() + m_deviceListeners.size() + m_processListeners.size());
}

// Listening, while views are attached.

void AppVolumeModel::attach() {
    // Only the step from 0 to 1 starts listening; further views share the same listeners.
    if (m_attachments++ > 0) return;
    QPointer<AppVolumeModel> model(this);
    for (const std::uint32_t selector : {audio::processObjectList, audio::defaultOutputDevice}) {
        if (auto listener = AudioHALListener::create(m_hardware, audio::systemObject, globalAddress(selector), [model] {
                if (model) model->scheduleRefresh();
            }))
            m_systemListeners.push_back(std::move(listener));
    }
    // The device comes first because applyEngine needs its UID and removes engines when there is
    // none.
    refreshOutputDevice();
    refreshEntries();
}

void AppVolumeModel::detach() {
    // Held at 0, so a surplus detach cannot make the next attach look like a second one.
    m_attachments = std::max(0, m_attachments - 1);
    if (m_attachments > 0) return;
    // The exchange empties the handle as well, so a cancelled task is not cancelled again later.
    if (m_refreshTask) m_scheduler.cancel(*std::exchange(m_refreshTask, std::nullopt));
    m_systemListeners.clear();
    m_deviceListeners.clear();
    m_processListeners.clear();
    // Forgetting the device makes the next refreshOutputDevice treat it as new, which is what
    // creates its listeners again on attaching.
    m_outputDevice = audio::unknownObject;
}

// Each call replaces the waiting task, so a burst of notifications ends in one refresh, a debounce
// interval after the last of them.
void AppVolumeModel::scheduleRefresh() {
    if (m_refreshTask) m_scheduler.cancel(*m_refreshTask);
    QPointer<AppVolumeModel> model(this);
    m_refreshTask = m_scheduler.scheduleAfter(refreshDebounce, [model] {
        if (!model) return;
        // The task is running now, so its handle is dropped before anything can try to cancel it.
        model->m_refreshTask.reset();
        model->refreshOutputDevice();
        model->refreshEntries();
    });
}

void AppVolumeModel::refreshOutputDevice() {
    const platform::AudioObjectID device =
        m_hardware.readUInt32(audio::systemObject, globalAddress(audio::defaultOutputDevice)).value_or(0);
    if (device != m_outputDevice) {
        m_outputDevice = device;
        // The old listeners belong to the previous device. New ones are made only while a view is
        // attached, one for each address that carries the volume.
        m_deviceListeners.clear();
        if (device != audio::unknownObject && m_attachments > 0) {
            QPointer<AppVolumeModel> model(this);
            for (const platform::AudioPropertyAddress& address :
                 audioVolumeAddresses(m_hardware, {device, audio::outputScope}))
                if (auto listener = AudioHALListener::create(m_hardware, device, address, [model] {
                        if (model) model->refreshSystemVolume();
                    }))
                    m_deviceListeners.push_back(std::move(listener));
        }
    }
    if (device == audio::unknownObject) {
        // Without a UID, the applyEngine calls that follow in refreshEntries remove the engines.
        m_outputDeviceUID.reset();
        setOutputDeviceName(std::nullopt);
    } else {
        m_outputDeviceUID = audioStringProperty(m_hardware, device, audio::deviceUID);
        setOutputDeviceName(audioStringProperty(m_hardware, device, audio::name));
    }
    refreshSystemVolume();
}

void AppVolumeModel::refreshEntries() {
    std::vector<AppVolumeEntry> entries = m_catalog.entries(m_ownPID);
    // Entry equality ignores the icon and identifier, so a difference in those alone keeps the old
    // list and emits nothing.
    if (entries != m_entries) {
        m_entries = std::move(entries);
        Q_EMIT entriesChanged();
        Q_EMIT changed();
    }
    synchroniseProcessListeners();
    // Runs even when the list is unchanged: the device may be another one, or an earlier build may
    // have failed.
    reconcileEngines();
}

void AppVolumeModel::synchroniseProcessListeners() {
    if (m_attachments <= 0) return;
    std::set<platform::AudioObjectID> wanted;
    for (const AppVolumeEntry& entry : m_entries)
        wanted.insert(entry.audioObjects.begin(), entry.audioObjects.end());
    // Compares the wanted streams with those listened to and touches only the difference: from
    // {41, 57} to {57, 60}, 41 is dropped, 57 stays and 60 is added. A listener that cannot be
    // created is left out of the map and so tried again next time.
    std::erase_if(m_processListeners, [&](const auto& listener) { return !wanted.contains(listener.first); });
    QPointer<AppVolumeModel> model(this);
    for (const platform::AudioObjectID object : wanted) {
        if (m_processListeners.contains(object)) continue;
        if (auto listener =
                AudioHALListener::create(m_hardware, object, globalAddress(audio::processIsRunningOutput), [model] {
                    if (model) model->scheduleRefresh();
                }))
            m_processListeners.emplace(object, std::move(listener));
    }
}

void AppVolumeModel::refreshSystemVolume() {
    if (m_outputDevice == audio::unknownObject) {
        // Volume and mute keep their last values; only the ability to set them is withdrawn.
        setCanSetSystemVolumeValue(false);
        return;
    }
    // A volume that cannot be read leaves the last one standing, whereas an absent or unreadable
    // mute counts as not muted.
    if (const std::optional<double> volume = audioVolume(m_hardware, {m_outputDevice, audio::outputScope}))
        setSystemVolumeValue(*volume);
    setSystemMutedValue(m_hardware.hasProperty(m_outputDevice, muteAddress) &&
                        m_hardware.readUInt32(m_outputDevice, muteAddress).value_or(0) != 0);
    setCanSetSystemVolumeValue(isAudioVolumeSettable(m_hardware, {m_outputDevice, audio::outputScope}));
}

// The system volume.

void AppVolumeModel::setSystemVolume(double volume) {
    if (m_outputDevice == audio::unknownObject) return;
    setAudioVolume(m_hardware, {m_outputDevice, audio::outputScope}, volume);
    // Raising the volume from the panel unmutes.
    if (volume > unityTolerance && m_hardware.isPropertySettable(m_outputDevice, muteAddress).value_or(false) &&
        m_hardware.readUInt32(m_outputDevice, muteAddress).value_or(0) != 0)
        m_hardware.writeUInt32(m_outputDevice, muteAddress, 0);
    // Reads the result back, so the views show what the hardware took rather than what was asked
    // for.
    refreshSystemVolume();
}

void AppVolumeModel::toggleSystemMute() {
    if (m_outputDevice == audio::unknownObject ||
        !m_hardware.isPropertySettable(m_outputDevice, muteAddress).value_or(false))
        return;
    const std::optional<std::uint32_t> muted = m_hardware.readUInt32(m_outputDevice, muteAddress);
    // An unreadable state counts as not muted, so the toggle then mutes.
    m_hardware.writeUInt32(m_outputDevice, muteAddress, !muted || *muted == 0 ? 1 : 0);
    refreshSystemVolume();
}

// Per-app volumes.

double AppVolumeModel::volume(const AppVolumeEntry& entry) const {
    if (entry.isBypassed) return 1;
    const auto& stored = m_store->value();
    const auto found = stored.find(entry.key);
    // The cap applies to the result only: with a maximum of 1, a stored 1.5 is returned as 1 but
    // stays stored as 1.5.
    return std::min(found == stored.end() ? 1.0 : found->second, maximumVolume());
}

void AppVolumeModel::setVolume(double volume, const AppVolumeEntry& given) {
    // Saving the volume rebuilds the views' snapshots, where `given` may live.
    const AppVolumeEntry entry = given;
    if (entry.isBypassed) return;
    const double value = std::isnan(volume) ? 1.0 : std::clamp(volume, 0.0, maximumVolume());
    std::map<QString, double> stored = m_store->value();
    // A volume at 100 % is removed rather than stored, and a missing key reads as 1.
    if (std::abs(value - 1) < unityTolerance)
        stored.erase(entry.key);
    else
        stored[entry.key] = value;
    // Stored before applyEngine runs, because that reads the gain back through volume().
    m_store->setValue(std::move(stored));
    applyEngine(entry);
}

void AppVolumeModel::toggleMute(const AppVolumeEntry& given) {
    const AppVolumeEntry entry = given;
    const double current = volume(entry);
    // At 0.6 the first toggle remembers 0.6 and sets 0; the next finds 0 and sets 0.6 again. With
    // nothing remembered it returns to 1, and setVolume still limits a remembered level to the
    // current maximum.
    if (current > 0.001) {
        m_lastAudibleVolume[entry.key] = current;
        setVolume(0, entry);
    } else {
        const auto remembered = m_lastAudibleVolume.find(entry.key);
        setVolume(remembered == m_lastAudibleVolume.end() ? 1.0 : remembered->second, entry);
    }
}

void AppVolumeModel::resetAll() {
    m_store->setValue({});
    tearDownAllEngines();
}

AppVolumeSnapshot AppVolumeModel::snapshot(bool onlyPlaying) const {
    AppVolumeSnapshot snapshot;
    snapshot.systemVolume = m_systemVolume;
    snapshot.systemMuted = m_systemMuted;
    snapshot.canSetSystemVolume = m_canSetSystemVolume;
    snapshot.outputName = m_outputDeviceName;
    snapshot.maximumVolume = maximumVolume();
    for (const AppVolumeEntry& entry : m_entries) {
        const double value = volume(entry);
        // A silent application stays listed while its volume is changed, so one paused at 60 % can
        // still be put back.
        if (onlyPlaying && !entry.isPlaying && std::abs(value - 1) < unityTolerance) continue;
        // The row carries its own copy of the entry, which the actions hand back to setVolume and
        // toggleMute.
        snapshot.rows.push_back({entry.key, entry.name, entry.icon, value, entry.isPlaying, entry.isBypassed, entry});
    }
    return snapshot;
}

// The callbacks hold the model weakly and do nothing once it has gone; rows without an entry are
// ignored too.
AppVolumeActions AppVolumeModel::actions() {
    QPointer<AppVolumeModel> model(this);
    AppVolumeActions actions;
    actions.setSystemVolume = [model](double volume) {
        if (model) model->setSystemVolume(volume);
    };
    actions.toggleSystemMute = [model] {
        if (model) model->toggleSystemMute();
    };
    actions.setVolume = [model](const AppVolumeRow& row, double volume) {
        if (model && row.entry) model->setVolume(volume, *row.entry);
    };
    actions.toggleMute = [model](const AppVolumeRow& row) {
        if (model && row.entry) model->toggleMute(*row.entry);
    };
    actions.resetAll = [model] {
        if (model) model->resetAll();
    };
    return actions;
}

// Engines.

const AppVolumeEntry* AppVolumeModel::entryWithKey(const QString& key) const {
    // The pointer leads into m_entries and is good only until refreshEntries replaces the list.
    for (const AppVolumeEntry& entry : m_entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

// Brings one application's engine in line with its stored volume. It removes the engine where none
// is needed, adjusts the gain where streams and device still match, and otherwise queues a build,
// leaving the old engine in place until finishBuild swaps it.
void AppVolumeModel::applyEngine(const AppVolumeEntry& entry) {
    const double gain = volume(entry);
    if (entry.isBypassed || std::abs(gain - 1) < unityTolerance || entry.audioObjects.empty() || !m_outputDeviceUID) {
        removeEngine(entry.key);
        return;
    }
    if (const auto installed = m_engines.find(entry.key); installed != m_engines.end() &&
                                                          installed->second->audioObjects() == entry.audioObjects &&
                                                          installed->second->outputDeviceUID() == *m_outputDeviceUID) {
        installed->second->setGain(float(gain));
        return;
    }
    const QString signature = AppVolumeGainEngine::signature(entry.audioObjects, *m_outputDeviceUID);
    // The same build is already queued. A volume changed since is not lost, as finishBuild reads
    // it anew.
    if (const auto building = m_buildsInFlight.find(entry.key);
        building != m_buildsInFlight.end() && building->second == signature)
        return;
    // A build for other streams or another device takes a higher token, which makes the earlier
    // one stale: with 4 queued and 5 issued, finishBuild drops 4.
    const int token = ++m_buildTokens[entry.key];
    m_buildsInFlight[entry.key] = signature;
    QPointer<AppVolumeModel> model(this);
    // Key, streams and UID are copied, since the entry and the device may be replaced before the
    // task runs.
    m_scheduler.scheduleAfter(std::chrono::nanoseconds(0), [model, key = entry.key, token, objects = entry.audioObjects,
                                                            uid = *m_outputDeviceUID, gain] {
        // A model that is gone has nothing to build for.
        if (!model) return;
        model->finishBuild(
            AppVolumeGainEngine::create(model->m_hardware, model->m_earlierVolumes, objects, uid, float(gain)), key,
            token);
    });
}

void AppVolumeModel::finishBuild(std::unique_ptr<AppVolumeGainEngine> engine, const QString& key, int token) {
    const auto current = m_buildTokens.find(key);
    if (current == m_buildTokens.end() || current->second != token) return; // stale: the engine stops as it goes
    // Cleared before the outcome is handled; otherwise applyEngine would take the build as still
    // queued and return without starting another.
    m_buildsInFlight.erase(key);
    if (!engine) {
        // Tried again at the next refresh.
        DebugLogger::log(QStringLiteral("[Media] app volume engine not built"), QStringLiteral("key=") + key);
        return;
    }
    const AppVolumeEntry* entry = entryWithKey(key);
    if (entry && std::abs(volume(*entry) - 1) >= unityTolerance && entry->audioObjects == engine->audioObjects() &&
        m_outputDeviceUID && *m_outputDeviceUID == engine->outputDeviceUID()) {
        // The slider may have moved while it was being built.
        engine->setGain(float(volume(*entry)));
        // The new engine already holds the streams, so a shared stream's count goes from 2 to 1
        // when the previous engine is reset, and its original volume is not written in between.
        std::unique_ptr<AppVolumeGainEngine> previous = std::exchange(m_engines[key], std::move(engine));
        setHasEngines(true);
        previous.reset();
        return;
    }
    // The result no longer fits the volume, streams or device. It is let go first, then
    // applyEngine decides afresh from the current entry.
    engine.reset();
    if (entry) {
        // A copy, because applyEngine can emit signals, and a handler that refreshes would replace
        // the list the pointer leads into.
        const AppVolumeEntry again = *entry;
        applyEngine(again);
    }
}

void AppVolumeModel::removeEngine(const QString& key) {
    if (const auto installed = m_engines.find(key); installed != m_engines.end()) {
        std::unique_ptr<AppVolumeGainEngine> engine = std::move(installed->second);
        // Taken out of the map before it is destroyed, so the map never shows an engine that is
        // stopping.
        m_engines.erase(installed);
        engine.reset();
    }
    setHasEngines(!m_engines.empty());
    m_buildsInFlight.erase(key);
    // Raised even when no engine was installed, so that a build still queued for this key is
    // dropped on arrival.
    ++m_buildTokens[key];
}

void AppVolumeModel::reconcileEngines() {
    // Keys are gathered first because removeEngine erases from the map being walked.
    std::vector<QString> gone;
    for (const auto& [key, engine] : m_engines)
        if (!entryWithKey(key)) gone.push_back(key);
    for (const QString& key : gone)
        removeEngine(key);
    // Iterates over a copy, as signals sent from applyEngine could lead to m_entries being
    // replaced during the loop.
    const std::vector<AppVolumeEntry> entries = m_entries;
    for (const AppVolumeEntry& entry : entries)
        applyEngine(entry);
}

void AppVolumeModel::tearDownAllEngines() {
    for (const auto& [key, engine] : m_engines)
        ++m_buildTokens[key];
    m_buildsInFlight.clear();
    // The engines are moved to a local map and stopped there, so m_engines is already empty while
    // the streams get their volumes back. Stored volumes are untouched, so a later refresh can
    // build the engines again.
    std::map<QString, std::unique_ptr<AppVolumeGainEngine>> engines = std::move(m_engines);
    m_engines.clear();
    engines.clear();
    setHasEngines(false);
}

} // namespace quayline
