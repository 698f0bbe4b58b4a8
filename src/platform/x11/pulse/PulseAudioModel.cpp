/*
 * Keeps a copy of the sound server's sinks, sources, playing streams and default names, and
 * answers property reads from it under m_mutex. A threaded main loop connects, subscribes and
 * feeds server answers into the copy through changeModel(), which reports the properties that
 * differ. Writes change the copy first and then send the request, so a read straight afterwards
 * sees the new value. Two locks are in play: the main loop's is taken before m_mutex, never while
 * m_mutex is held. A lost connection empties the copy and schedules another attempt.
 */
#include "platform/x11/pulse/PulseAudioModel.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform::x11 {

namespace {

// The wait after a refused or lost connection; the first attempt goes through the same timer with
// no delay.
constexpr int reconnectDelayMilliseconds = 5000;

// Sinks and sources are numbered separately by the server, so the low bit keeps equal indexes
// apart: sink 5 becomes 12, source 5 becomes 13. Ids 0 and 1 are left free.
AudioObjectID deviceId(std::uint32_t index, bool isInput) {
    return 2 + 2 * index + (isInput ? 1 : 0);
}

AudioObjectID processId(std::uint32_t index) {
    return pulseProcessObjectBase + index;
}

// Tells streams from devices by range alone, which holds as long as device ids stay below the
// base.
bool isProcessObject(AudioObjectID object) {
    return object >= pulseProcessObjectBase;
}

// A plain share of the server's 100% volume: half of PA_VOLUME_NORM gives 0.5. A device boosted
// above 100% reads as 1.0.
float volumeFraction(pa_volume_t volume) {
    return std::clamp(float(double(volume) / PA_VOLUME_NORM), 0.0f, 1.0f);
}

pa_volume_t paVolume(float fraction) {
    return pa_volume_t(std::lround(double(std::clamp(fraction, 0.0f, 1.0f)) * PA_VOLUME_NORM));
}

PulseAudioModel& from(void* self) {
    return *static_cast<PulseAudioModel*>(self);
}

QByteArray propertyText(const pa_proplist* properties, const char* key) {
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? QByteArray(value) : QByteArray();
}

} // namespace

PulseAudioModel::PulseAudioModel(AudioModelChanged changed)
    : m_changed(std::move(changed)) {
    m_mainloop = pa_threaded_mainloop_new();
    // Without a main loop the object stays usable but empty: reads find no devices, and writes
    // return false.
    if (!m_mainloop) return;
    if (pa_threaded_mainloop_start(m_mainloop) < 0) {
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        return;
    }
    // Connecting happens on the main loop's thread, so that a slow server never holds up this one.
    pa_threaded_mainloop_lock(m_mainloop);
    // The loop's thread is already running, so adding a timer to it needs the lock.
    scheduleReconnect(0);
    pa_threaded_mainloop_unlock(m_mainloop);
}

PulseAudioModel::~PulseAudioModel() {
    if (!m_mainloop) return;
    pa_threaded_mainloop_lock(m_mainloop);
    // The wait below releases the lock, and a timer left in place could then replace the context
    // being drained.
    if (m_reconnectEvent) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_mainloop);
        api->time_free(m_reconnectEvent);
        m_reconnectEvent = nullptr;
    }
    // Writes sent last (the volumes a mixer gives back at quit) reach the server before the connection
    // closes; a server that does not answer holds this up for a second at most.
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) {
        if (pa_operation* drain = pa_context_drain(m_context, nullptr, nullptr)) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (pa_operation_get_state(drain) == PA_OPERATION_RUNNING &&
                   std::chrono::steady_clock::now() < deadline) {
                // The loop's thread needs the lock to send the writes and receive the reply;
                // holding it through the sleep would keep the operation running until the
                // deadline.
                pa_threaded_mainloop_unlock(m_mainloop);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                pa_threaded_mainloop_lock(m_mainloop);
            }
            pa_operation_unref(drain);
        }
    }
    disposeContext();
    pa_threaded_mainloop_unlock(m_mainloop);
    // Joins the loop's thread, hence after the unlock; the loop can be freed only when that thread
    // is gone.
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
}

bool PulseAudioModel::isConnected() const {
    std::lock_guard lock(m_mutex);
    return m_connected;
}

// The model.

std::optional<AudioObjectID> PulseAudioModel::deviceNamedLocked(const QString& name, bool isInput) const {
    // The server names its defaults by string, and an empty name means none is known.
    if (name.isEmpty()) return std::nullopt;
    for (const auto& [id, device] : m_devices)
        if (device.isInput == isInput && device.name == name) return id;
    return std::nullopt;
}

// The one place that decides which properties exist, what they hold and whether they can be set;
// reads, write checks and snapshots all go through it. An empty result means that the object lacks
// the property. The caller holds m_mutex.
std::optional<PulseAudioModel::Value> PulseAudioModel::valueLocked(AudioObjectID object,
                                                                   const AudioPropertyAddress& address) const {
    using namespace audio;
    if (object == systemObject) {
        if (address.scope != globalScope || address.element != mainElement) return std::nullopt;
        switch (address.selector) {
        case devices: {
            std::vector<std::uint32_t> ids;
            for (const auto& entry : m_devices)
                ids.push_back(entry.first);
            return Value{std::move(ids), false};
        }
        case defaultOutputDevice:
            // A default that matches no stored device, such as one not listed yet or a sink's
            // monitor, reads as unknownObject instead of as a missing property.
            return Value{deviceNamedLocked(m_defaultSinkName, false).value_or(unknownObject), true};
        case defaultInputDevice:
            return Value{deviceNamedLocked(m_defaultSourceName, true).value_or(unknownObject), true};
        case processObjectList: {
            std::vector<std::uint32_t> ids;
            for (const auto& entry : m_processes)
                ids.push_back(entry.first);
            return Value{std::move(ids), false};
        }
        default:
            return std::nullopt;
        }
    }
    if (isProcessObject(object)) {
        const auto process = m_processes.find(object);
        if (process == m_processes.end() || address.scope != globalScope || address.element != mainElement)
            return std::nullopt;
        const SinkInput& input = process->second;
        switch (address.selector) {
        case processPID:
            if (!input.pid) return std::nullopt;
            return Value{std::uint32_t(*input.pid), false};
        case processIsRunningOutput:
            // A corked stream is paused, so it counts as not running.
            return Value{std::uint32_t(input.corked ? 0 : 1), false};
        case processBundleID:
            if (input.applicationID.isEmpty()) return std::nullopt;
            return Value{input.applicationID, false};
        case processVolume:
            if (!pa_cvolume_valid(&input.volume)) return std::nullopt;
            // The loudest channel, as a linear gain, unlike the device volumes below: half of
            // PA_VOLUME_NORM is 0.125 here but 0.5 for a device. The cap keeps the value within
            // what writeProcessVolume() accepts.
            return Value{float(std::clamp(pa_sw_volume_to_linear(pa_cvolume_max(&input.volume)), 0.0,
                                          double(maximumProcessVolume))),
                         true};
        default:
            return std::nullopt;
        }
    }
    const auto found = m_devices.find(object);
    if (found == m_devices.end()) return std::nullopt;
    const Device& device = found->second;
    if (address.scope == globalScope && address.element == mainElement) {
        if (address.selector == deviceUID) return Value{device.name, false};
        if (address.selector == name) return Value{device.description, false};
        if (address.selector == transportType) return Value{device.transport, false};
        return std::nullopt;
    }
    // What follows belongs to the device's own direction; asking a sink in the input scope finds
    // nothing.
    if (address.scope != (device.isInput ? inputScope : outputScope)) return std::nullopt;
    // A device stands for its single stream, under its own id.
    if (address.selector == streams)
        return address.element == mainElement ? std::optional(Value{std::vector<std::uint32_t>{object}, false})
                                              : std::nullopt;
    // An invalid volume counts as no channels, which makes both volume properties absent.
    const int channels = pa_cvolume_valid(&device.volume) ? device.volume.channels : 0;
    switch (address.selector) {
    case virtualMainVolume:
        // Sources have no main volume here, only one for each channel.
        if (device.isInput || address.element != mainElement || channels == 0) return std::nullopt;
        return Value{volumeFraction(pa_cvolume_max(&device.volume)), true};
    case volumeScalar:
        // Channel elements count from 1, as element 0 is no channel: a stereo device has 1 and 2,
        // stored at indexes 0 and 1.
        if (address.element < 1 || address.element > std::uint32_t(channels)) return std::nullopt;
        return Value{volumeFraction(device.volume.values[address.element - 1]), true};
    case mute:
        if (address.element != mainElement) return std::nullopt;
        return Value{std::uint32_t(device.muted ? 1 : 0), true};
    default:
        return std::nullopt;
    }
}

// Lists the present properties with their values, so that comparing two snapshots shows what
// appeared, vanished or changed. A property added to valueLocked() is reported as changed only if
// it is also named here.
PulseAudioModel::Snapshot PulseAudioModel::snapshotLocked() const {
    using namespace audio;
    Snapshot snapshot;
    auto add = [&](AudioObjectID object, AudioPropertyAddress address) {
        if (auto value = valueLocked(object, address))
            snapshot.emplace(std::tuple(object, address.selector, address.scope, address.element), std::move(*value));
    };
    for (std::uint32_t selector : {devices, defaultOutputDevice, defaultInputDevice, processObjectList})
        add(systemObject, {selector, globalScope, mainElement});
    for (const auto& entry : m_processes)
        for (std::uint32_t selector : {processPID, processIsRunningOutput, processBundleID, processVolume})
            add(entry.first, {selector, globalScope, mainElement});
    for (const auto& [id, device] : m_devices) {
        const std::uint32_t scope = device.isInput ? inputScope : outputScope;
        add(id, {deviceUID, globalScope, mainElement});
        add(id, {name, globalScope, mainElement});
        add(id, {transportType, globalScope, mainElement});
        add(id, {streams, scope, mainElement});
        add(id, {virtualMainVolume, scope, mainElement});
        // Counts the raw channels; valueLocked() still leaves them out if the volume as a whole is
        // invalid.
        for (std::uint32_t channel = 1; channel <= device.volume.channels; ++channel)
            add(id, {volumeScalar, scope, channel});
        add(id, {mute, scope, mainElement});
    }
    return snapshot;
}

template <class Update> void PulseAudioModel::changeModel(Update&& update) {
    std::vector<AudioModelChange> changes;
    {
        std::lock_guard lock(m_mutex);
        const Snapshot before = snapshotLocked();
        update();
        const Snapshot after = snapshotLocked();
        auto note = [&](const Snapshot::key_type& key) {
            changes.push_back({std::get<0>(key), {std::get<1>(key), std::get<2>(key), std::get<3>(key)}});
        };
        for (const auto& [key, value] : before) {
            const auto now = after.find(key);
            // Covers properties that vanished as well as those with a new value; the loop after it
            // adds the ones that are new.
            if (now == after.end() || !(now->second == value)) note(key);
        }
        for (const auto& entry : after)
            if (!before.contains(entry.first)) note(entry.first);
    }
    // Called after m_mutex is released, so a listener that reads the model does not meet this
    // call's own lock. A server answer that only confirms an earlier write changes nothing and
    // stays silent.
    if (!changes.empty()) m_changed(std::move(changes));
}

// Reads and writes, on the main thread.

bool PulseAudioModel::hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const {
    std::lock_guard lock(m_mutex);
    return valueLocked(object, address).has_value();
}

std::optional<bool> PulseAudioModel::isPropertySettable(AudioObjectID object,
                                                        const AudioPropertyAddress& address) const {
    std::lock_guard lock(m_mutex);
    const auto value = valueLocked(object, address);
    // An absent property gives no answer, which differs from a present one that is read-only.
    if (!value) return std::nullopt;
    return value->settable;
}

namespace {
// Gives the value only if it is held as exactly the type asked for; nothing is converted, so
// reading a volume as an integer finds nothing.
template <class T, class V> std::optional<T> as(const std::optional<V>& value) {
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&value->value)) return *typed;
    return std::nullopt;
}
} // namespace

std::optional<float> PulseAudioModel::readFloat(AudioObjectID object, const AudioPropertyAddress& address) const {
    std::lock_guard lock(m_mutex);
    return as<float>(valueLocked(object, address));
}

std::optional<std::uint32_t> PulseAudioModel::readUInt32(AudioObjectID object,
                                                         const AudioPropertyAddress& address) const {
    std::lock_guard lock(m_mutex);
    return as<std::uint32_t>(valueLocked(object, address));
}

std::optional<QString> PulseAudioModel::readString(AudioObjectID object, const AudioPropertyAddress& address) const {
    std::lock_guard lock(m_mutex);
    return as<QString>(valueLocked(object, address));
}

std::optional<std::vector<std::uint32_t>> PulseAudioModel::readObjectList(AudioObjectID object,
                                                                          const AudioPropertyAddress& address) const {
    std::lock_guard lock(m_mutex);
    return as<std::vector<std::uint32_t>>(valueLocked(object, address));
}

// Issues a request if the connection is ready. Callers must have released m_mutex: callbacks take
// it while the loop's lock is held, and the opposite order here could deadlock. It must not run on
// the loop's own thread either, which cannot take this lock. True means that the request was
// issued, not that the server carried it out.
template <class Request> bool PulseAudioModel::send(Request&& request) {
    if (!m_mainloop) return false;
    pa_threaded_mainloop_lock(m_mainloop);
    bool sent = false;
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) {
        if (pa_operation* operation = request(m_context)) {
            // This gives up only our reference; the request itself goes on.
            pa_operation_unref(operation);
            sent = true;
        }
    }
    pa_threaded_mainloop_unlock(m_mainloop);
    return sent;
}

bool PulseAudioModel::writeProcessVolume(AudioObjectID object, float value) {
    SinkInput input;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_processes.find(object);
        if (!m_connected || found == m_processes.end() || !pa_cvolume_valid(&found->second.volume)) return false;
        // A copy, so that the new volume can be worked out without holding m_mutex.
        input = found->second;
    }
    // NaN passes through a clamp unchanged, so it is turned into unity gain first; other values
    // are limited to the allowed range.
    const pa_volume_t target = pa_sw_volume_from_linear(
        std::isnan(value) ? 1.0 : std::clamp(double(value), 0.0, double(audio::maximumProcessVolume)));
    pa_cvolume volume = input.volume;
    // Scaling brings the loudest channel to the target and keeps the proportions: channels at 80%
    // and 40% scaled to 40% become 40% and 20%. With all of them at zero there is no proportion to
    // keep, so they are set alike.
    if (pa_cvolume_max(&volume) > PA_VOLUME_MUTED)
        pa_cvolume_scale(&volume, target);
    else
        pa_cvolume_set(&volume, volume.channels, target);
    changeModel([&] {
        // Looked up again because the stream may have ended since the copy was made.
        if (const auto found = m_processes.find(object); found != m_processes.end()) found->second.volume = volume;
    });
    return send([&](pa_context* context) {
        return pa_context_set_sink_input_volume(context, input.index, &volume, nullptr, nullptr);
    });
}

bool PulseAudioModel::writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) {
    using namespace audio;
    if (isProcessObject(object)) {
        if (address != AudioPropertyAddress{processVolume, globalScope, mainElement}) return false;
        return writeProcessVolume(object, value);
    }
    Device device;
    {
        std::lock_guard lock(m_mutex);
        const auto current = valueLocked(object, address);
        // Requiring a float lets only the two volume properties through. It also rules out the
        // system object, so the lookup in m_devices below finds its entry.
        if (!m_connected || !current || !std::holds_alternative<float>(current->value)) return false;
        device = m_devices.at(object);
    }
    const pa_volume_t target = paVolume(value);
    pa_cvolume volume = device.volume;
    if (address.selector == virtualMainVolume) {
        // Keeps the balance between the channels, as the server's own main volume does.
        if (pa_cvolume_max(&volume) > PA_VOLUME_MUTED)
            pa_cvolume_scale(&volume, target);
        else
            pa_cvolume_set(&volume, volume.channels, target);
    } else {
        // The element is within 1 to the channel count, as valueLocked() found a value for it.
        volume.values[address.element - 1] = target;
    }
    changeModel([&] {
        if (const auto found = m_devices.find(object); found != m_devices.end()) found->second.volume = volume;
    });
    return send([&](pa_context* context) {
        return device.isInput ? pa_context_set_source_volume_by_index(context, device.index, &volume, nullptr, nullptr)
                              : pa_context_set_sink_volume_by_index(context, device.index, &volume, nullptr, nullptr);
    });
}

// Two writes are possible: the default device, on the system object, and mute, on a device. Other
// combinations return false without changing the model.
bool PulseAudioModel::writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) {
    using namespace audio;
    if (object == systemObject) {
        const bool isInput = address.selector == defaultInputDevice;
        if ((address.selector != defaultOutputDevice && !isInput) || address.scope != globalScope ||
            address.element != mainElement)
            return false;
        QString name;
        {
            std::lock_guard lock(m_mutex);
            const auto found = m_devices.find(value);
            // The new default has to be a known device of the right direction; unknownObject or a
            // source given as output is refused.
            if (!m_connected || found == m_devices.end() || found->second.isInput != isInput) return false;
            name = found->second.name;
        }
        // Defaults are kept by name, as the server reports them, so the id is turned into a name
        // before storing.
        changeModel([&] { (isInput ? m_defaultSourceName : m_defaultSinkName) = name; });
        const QByteArray utf8 = name.toUtf8();
        return send([&](pa_context* context) {
            return isInput ? pa_context_set_default_source(context, utf8.constData(), nullptr, nullptr)
                           : pa_context_set_default_sink(context, utf8.constData(), nullptr, nullptr);
        });
    }
    Device device;
    {
        std::lock_guard lock(m_mutex);
        const auto current = valueLocked(object, address);
        // Streams have no mute property, so they fail here and the lookup below is made for
        // devices only.
        if (!m_connected || address.selector != mute || !current) return false;
        device = m_devices.at(object);
    }
    const bool muted = value != 0;
    changeModel([&] {
        if (const auto found = m_devices.find(object); found != m_devices.end()) found->second.muted = muted;
    });
    return send([&](pa_context* context) {
        return device.isInput ? pa_context_set_source_mute_by_index(context, device.index, muted, nullptr, nullptr)
                              : pa_context_set_sink_mute_by_index(context, device.index, muted, nullptr, nullptr);
    });
}

// The connection, on the main loop's thread with its lock held.

void PulseAudioModel::scheduleReconnect(int delayMilliseconds) {
    // At most one attempt is pending, so several failures in a row do not add timers.
    if (m_reconnectEvent) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_mainloop);
    // The timer takes an absolute time, hence the current time plus the delay: 5000 ms is added as
    // 5,000,000 microseconds.
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(delayMilliseconds) * PA_USEC_PER_MSEC);
    m_reconnectEvent = api->time_new(
        api, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
            api->time_free(event);
            // Cleared before connecting, as a failure in connectToServer() schedules the next
            // attempt and would be ignored while an event seems pending.
            from(self).m_reconnectEvent = nullptr;
            // The failed context is let go from the timer and not from its own state callback,
            // which was still running on it when the attempt was scheduled.
            from(self).disposeContext();
            from(self).connectToServer();
        },
        this);
}

void PulseAudioModel::disposeContext() {
    if (!m_context) return;
    // Callbacks go first: disconnecting ends the context, and onContextState() would take that for
    // a lost connection, empty the model and schedule another attempt.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

// Starts one attempt and returns; the outcome arrives in onContextState(). The previous context
// must already be disposed of, since m_context is overwritten. Failures seen at once schedule a
// retry directly.
void PulseAudioModel::connectToServer() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Quayline Pro");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "com.vovudidazov.quayline");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_mainloop), "Quayline Pro", properties);
    // The context has its own copy of the properties.
    pa_proplist_free(properties);
    if (!m_context) {
        scheduleReconnect(reconnectDelayMilliseconds);
        return;
    }
    pa_context_set_state_callback(m_context, &PulseAudioModel::onContextState, this);
    // Never start a sound server of our own.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disposeContext();
        scheduleReconnect(reconnectDelayMilliseconds);
    }
}

void PulseAudioModel::onContextState(pa_context* context, void* self) {
    PulseAudioModel& hardware = from(self);
    // Ignores a call for a context that is no longer the current one.
    if (context != hardware.m_context) return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        pa_context_set_subscribe_callback(context, &PulseAudioModel::onSubscription, self);
        const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                                 PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER);
        // Subscribed before the listings are requested, so a change made while they are under way
        // still brings an event.
        if (pa_operation* operation = pa_context_subscribe(context, mask, nullptr, nullptr))
            pa_operation_unref(operation);
        {
            std::lock_guard lock(hardware.m_mutex);
            hardware.m_connected = true;
        }
        hardware.requestEverything();
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Emptied in a single update, so listeners get one batch with everything that vanished,
        // and both defaults read as unknownObject. The sets of listed ids go too: a listing cut
        // off halfway would otherwise leave ids that spare vanished objects in the next one.
        hardware.changeModel([&] {
            hardware.m_connected = false;
            hardware.m_devices.clear();
            hardware.m_processes.clear();
            hardware.m_listedProcesses.clear();
            hardware.m_defaultSinkName.clear();
            hardware.m_defaultSourceName.clear();
            hardware.m_listedSinks.clear();
            hardware.m_listedSources.clear();
        });
        hardware.scheduleReconnect(reconnectDelayMilliseconds);
        break;
    default:
        break;
    }
}

// Asks for the whole state after connecting. Each listing answers once for each entry with eol 0,
// then once with a positive eol and no entry. Ids are gathered on the way, and at the end stored
// objects outside that set are dropped. A negative eol is an error and leaves the stored objects
// alone.
void PulseAudioModel::requestEverything() {
    const auto release = [](pa_operation* operation) {
        if (operation) pa_operation_unref(operation);
    };
    release(pa_context_get_server_info(m_context, &PulseAudioModel::onServerInfo, this));
    // The listings drop the devices they do not name; the by-index answers only add or update.
    release(pa_context_get_sink_info_list(
        m_context,
        [](pa_context*, const pa_sink_info* info, int eol, void* self) {
            PulseAudioModel& hardware = from(self);
            if (eol < 0) return;
            if (eol == 0) {
                hardware.m_listedSinks.insert(deviceId(info->index, false));
                // Stored as if it were a single answer, so both ways share one conversion.
                onSinkInfo(nullptr, info, 0, self);
                return;
            }
            hardware.changeModel([&] {
                std::erase_if(hardware.m_devices, [&](const auto& entry) {
                    // Sources share this map, so the direction is checked before a missing id
                    // counts as gone.
                    return !entry.second.isInput && !hardware.m_listedSinks.contains(entry.first);
                });
            });
            hardware.m_listedSinks.clear();
        },
        this));
    release(pa_context_get_source_info_list(
        m_context,
        [](pa_context*, const pa_source_info* info, int eol, void* self) {
            PulseAudioModel& hardware = from(self);
            if (eol < 0) return;
            if (eol == 0) {
                // Monitors are noted as well, without effect: onSourceInfo() does not store them.
                hardware.m_listedSources.insert(deviceId(info->index, true));
                onSourceInfo(nullptr, info, 0, self);
                return;
            }
            hardware.changeModel([&] {
                std::erase_if(hardware.m_devices, [&](const auto& entry) {
                    return entry.second.isInput && !hardware.m_listedSources.contains(entry.first);
                });
            });
            hardware.m_listedSources.clear();
        },
        this));
    release(pa_context_get_sink_input_info_list(
        m_context,
        [](pa_context*, const pa_sink_input_info* info, int eol, void* self) {
            PulseAudioModel& hardware = from(self);
            if (eol < 0) return;
            if (eol == 0) {
                hardware.m_listedProcesses.insert(processId(info->index));
                onSinkInputInfo(nullptr, info, 0, self);
                return;
            }
            hardware.changeModel([&] {
                std::erase_if(hardware.m_processes,
                              [&](const auto& entry) { return !hardware.m_listedProcesses.contains(entry.first); });
            });
            hardware.m_listedProcesses.clear();
        },
        this));
}

// Turns a server event into a model update. The event carries only a kind and an index, so new and
// changed objects are fetched again and stored when the answer arrives. A removed object can no
// longer be asked for and is erased at once.
void PulseAudioModel::onSubscription(pa_context* context, pa_subscription_event_type_t eventType, std::uint32_t index,
                                     void* self) {
    PulseAudioModel& hardware = from(self);
    // One value packs the kind of object and what happened to it, and the masks take them apart.
    const int facility = eventType & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const bool removed = (eventType & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE;
    pa_operation* operation = nullptr;
    switch (facility) {
    case PA_SUBSCRIPTION_EVENT_SINK:
    case PA_SUBSCRIPTION_EVENT_SOURCE: {
        const bool isInput = facility == PA_SUBSCRIPTION_EVENT_SOURCE;
        if (removed) {
            // Erasing an id that was never stored, such as a monitor's, changes nothing and
            // reports nothing.
            hardware.changeModel([&] { hardware.m_devices.erase(deviceId(index, isInput)); });
            return;
        }
        operation = isInput ? pa_context_get_source_info_by_index(context, index, &onSourceInfo, self)
                            : pa_context_get_sink_info_by_index(context, index, &onSinkInfo, self);
        break;
    }
    case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
        if (removed) {
            hardware.changeModel([&] { hardware.m_processes.erase(processId(index)); });
            return;
        }
        operation = pa_context_get_sink_input_info(context, index, &onSinkInputInfo, self);
        break;
    case PA_SUBSCRIPTION_EVENT_SERVER:
        // A change of default device arrives as a server event, with the names to be fetched.
        operation = pa_context_get_server_info(context, &onServerInfo, self);
        break;
    default:
        break;
    }
    if (operation) pa_operation_unref(operation);
}

void PulseAudioModel::storeDevice(Device device) {
    // Worked out before the device is moved into the map. Storing under an existing id replaces
    // the entry, and only its changed properties are reported.
    const AudioObjectID id = deviceId(device.index, device.isInput);
    changeModel([&] { m_devices[id] = std::move(device); });
}

// Serves both sinks and sources, whose info structures name these fields alike. Everything is
// copied, since the server's structure lasts only for the callback; missing strings become empty
// ones.
template <typename Info>
PulseAudioModel::Device PulseAudioModel::deviceOf(const Info& info, bool isInput) {
    Device device;
    device.index = info.index;
    device.isInput = isInput;
    device.name = QString::fromUtf8(info.name ? info.name : "");
    device.description = QString::fromUtf8(info.description ? info.description : "");
    device.transport = pulseTransportCode(propertyText(info.proplist, PA_PROP_DEVICE_BUS),
                                          propertyText(info.proplist, PA_PROP_DEVICE_FORM_FACTOR));
    device.volume = info.volume;
    device.muted = info.mute != 0;
    return device;
}

void PulseAudioModel::onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    // The end marker and errors carry no entry to store.
    if (eol != 0 || !info) return;
    from(self).storeDevice(deviceOf(*info, false));
}

void PulseAudioModel::onSourceInfo(pa_context*, const pa_source_info* info, int eol, void* self) {
    if (eol != 0 || !info) return;
    if (info->monitor_of_sink != PA_INVALID_INDEX) return; // what a sink plays, not an input
    from(self).storeDevice(deviceOf(*info, true));
}

void PulseAudioModel::onSinkInputInfo(pa_context*, const pa_sink_input_info* info, int eol, void* self) {
    if (eol != 0 || !info) return;
    SinkInput input;
    input.index = info->index;
    bool isNumber = false;
    const int pid = QString::fromUtf8(propertyText(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)).toInt(&isNumber);
    // The property is text supplied by the client: "1234" is kept as 1234, while a missing,
    // non-numeric or zero value leaves the stream without a process id.
    if (isNumber && pid > 0) input.pid = pid;
    input.applicationID = QString::fromUtf8(propertyText(info->proplist, PA_PROP_APPLICATION_ID));
    input.corked = info->corked != 0;
    // A stream without a volume of its own (passthrough) reads as having none.
    if (info->has_volume) input.volume = info->volume;
    PulseAudioModel& hardware = from(self);
    hardware.changeModel([&] { hardware.m_processes[processId(input.index)] = std::move(input); });
}

// Stores both default names in one update. A name may arrive before its device is listed; it is
// matched on reading, so the default appears as soon as the device is stored.
void PulseAudioModel::onServerInfo(pa_context*, const pa_server_info* info, void* self) {
    if (!info) return;
    PulseAudioModel& hardware = from(self);
    const QString sink = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
    const QString source = QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
    hardware.changeModel([&] {
        hardware.m_defaultSinkName = sink;
        hardware.m_defaultSourceName = source;
    });
}

} // namespace platform::x11
