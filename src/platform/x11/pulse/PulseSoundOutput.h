#pragma once

#include "platform/x11/pulse/PulseModuleInterface.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace platform::x11 {

// A playback stream on the sound server's default sink, mono 32-bit floats, asking for a quarter second ahead so
// the loop thread wakes a few times a second; the connection and thread exist only while it runs.
class PulseSoundOutput : public ModuleSoundOutput {
public:
    PulseSoundOutput() = default;
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    bool start(const char* name, int sampleRate, Render render) override;
    void stop() override;
    bool isRunning() const override { return m_mainloop != nullptr; }

private:
    static void onContextState(pa_context* context, void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    void openStream();

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    Render m_render;
    int m_sampleRate = 44100;
};

} // namespace platform::x11
