#pragma once

#include "platform/x11/pulse/PulseModuleInterface.h"

#include <pulse/def.h>
#include <pulse/volume.h>

#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <variant>

struct pa_context;
struct pa_sink_info;
struct pa_sink_input_info;
struct pa_source_info;
struct pa_server_info;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace platform::x11 {

// The audio hardware through the PulseAudio client API (which PipeWire serves too). A threaded main
// loop keeps a model of the sinks and sources up to date from the server's change events; reads come
// from that model and never wait for the server, writes change the model at once and are sent
// without waiting for the answer. Without a server (or when it goes away) there are no devices, and
// the connection is tried again every few seconds.
//
// Sink and source indices are separate number spaces, so a device's id carries its direction:
// 2 + 2 × index for a sink (output), 3 + 2 × index for a source (input). Ids change when a device
// comes back; its stable key is the device name, read as the device's UID. Monitor sources are not
// devices. A sink has one stream, in the output scope; a source one in the input scope. The transport
// comes from the device's properties (pulseTransportCode).
//
// Sink inputs (the streams applications play) are the process objects, with ids of their own:
// pulseProcessObjectBase + index. A stream's process is its "application.process.id", its identifier
// "application.id", it runs output while not corked, and its volume is the software volume of its
// loudest channel as a linear factor (set through pa_sw_volume_from_linear, balance kept).
class PulseAudioModel : public ModuleAudioModel {
public:
    explicit PulseAudioModel(AudioModelChanged changed);
    ~PulseAudioModel() override;

    bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<bool> isPropertySettable(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<float> readFloat(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<std::uint32_t> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<QString> readString(AudioObjectID object, const AudioPropertyAddress& address) const override;
    std::optional<std::vector<std::uint32_t>> readObjectList(AudioObjectID object,
                                                             const AudioPropertyAddress& address) const override;
    bool writeFloat(AudioObjectID object, const AudioPropertyAddress& address, float value) override;
    bool writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, std::uint32_t value) override;

    // Whether the server has answered and the model holds its devices.
    bool isConnected() const override;

private:
    struct Device {
        std::uint32_t index = 0;
        bool isInput = false;
        QString name;
        QString description;
        std::uint32_t transport = 0; // four-character code, 0 when unknown
        pa_cvolume volume{};
        bool muted = false;
    };
    struct SinkInput {
        std::uint32_t index = 0;
        std::optional<std::int32_t> pid;
        QString applicationID;
        bool corked = false;
        pa_cvolume volume{};
    };
    struct Value {
        std::variant<float, std::uint32_t, QString, std::vector<std::uint32_t>> value;
        bool settable = false;
        bool operator==(const Value& other) const { return value == other.value && settable == other.settable; }
    };
    using Snapshot = std::map<std::tuple<AudioObjectID, std::uint32_t, std::uint32_t, std::uint32_t>, Value>;

    // Model, under m_mutex.
    std::optional<Value> valueLocked(AudioObjectID object, const AudioPropertyAddress& address) const;
    Snapshot snapshotLocked() const;
    std::optional<AudioObjectID> deviceNamedLocked(const QString& name, bool isInput) const;
    // Applies `update` to the model and tells the main thread what changed.
    template <class Update> void changeModel(Update&& update);

    // Main-loop thread, with the main loop's lock held.
    void connectToServer();
    void scheduleReconnect(int delayMilliseconds);
    void disposeContext();
    static void onContextState(pa_context* context, void* self);
    static void onSubscription(pa_context* context, pa_subscription_event_type_t eventType, std::uint32_t index,
                               void* self);
    // A sink's or a source's facts, which the server gives in two structs of the same shape.
    template <typename Info>
    static Device deviceOf(const Info& info, bool isInput);
    static void onSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void onSourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void onSinkInputInfo(pa_context* context, const pa_sink_input_info* info, int eol, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    void requestEverything();
    void storeDevice(Device device);
    bool writeProcessVolume(AudioObjectID object, float value);

    // Sends one request to the server; false when not connected.
    template <class Request> bool send(Request&& request);

    AudioModelChanged m_changed;
    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;           // main-loop lock
    pa_time_event* m_reconnectEvent = nullptr; // main-loop lock

    mutable std::mutex m_mutex;
    bool m_connected = false;
    std::map<AudioObjectID, Device> m_devices;
    std::map<AudioObjectID, SinkInput> m_processes;
    QString m_defaultSinkName;
    QString m_defaultSourceName;
    // Devices seen during a full listing, to drop the ones that are gone at its end; main-loop thread.
    std::set<AudioObjectID> m_listedSinks;
    std::set<AudioObjectID> m_listedSources;
    std::set<AudioObjectID> m_listedProcesses;
};

} // namespace platform::x11
