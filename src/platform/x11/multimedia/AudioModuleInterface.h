#pragma once

#include <QString>

#include <chrono>
#include <functional>

// What the audio module (recording on GStreamer, playback on Qt Multimedia) offers the program that opens it.
// Plain classes and C entry points, no Qt meta-objects: the module links neither the program's libraries nor they
// it, so Qt Multimedia and GStreamer are mapped only once a memo is recorded or played.
namespace platform::x11 {

// Called on the main thread when a recording ends: the path asked for, where the file is, whether it is whole.
using RecordingFinished = std::function<void(const QString& path, const QString& actualLocation, bool complete)>;

// What a recorder tells the program, on the main thread.
struct RecordingEvents {
    // The input's first sound reached the recording asked for at the path: the file holds what is heard from now.
    std::function<void(const QString& path)> capturing;
    RecordingFinished finished;
};

class ModuleAudioRecorder {
public:
    virtual ~ModuleAudioRecorder() = default;
    virtual bool record(const QString& path) = 0;
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
    virtual double currentTime() const = 0;
    virtual bool waitForFinished(std::chrono::milliseconds timeout) = 0;
};

class ModuleAudioPlayer {
public:
    virtual ~ModuleAudioPlayer() = default;
    virtual bool play(const QString& path) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

} // namespace platform::x11

// The module's entry points, looked up by these names; the caller owns what they return.
extern "C" {
using QuaylineMakeAudioRecorder = platform::x11::ModuleAudioRecorder* (*)(platform::x11::RecordingEvents events);
using QuaylineMakeAudioPlayer = platform::x11::ModuleAudioPlayer* (*)(std::function<void()> finished);
}
inline constexpr const char* quaylineMakeAudioRecorderName = "quaylineMakeAudioRecorder";
inline constexpr const char* quaylineMakeAudioPlayerName = "quaylineMakeAudioPlayer";
