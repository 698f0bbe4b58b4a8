#pragma once

#include "platform/BackgroundSounds.h"
#include "platform/x11/BackgroundSoundGenerator.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform::x11 {

class ModuleSoundOutput;

// The desktop has no background sounds of its own, so the program plays them: a settings object of ours whose
// sounds are made by BackgroundSoundGenerator and played on the sound server's default sink while they are on.
// Off, there is no stream, no connection and no thread. It starts off, with the balanced noise at half volume,
// and stops with the program. Main thread.
class X11BackgroundSounds : public BackgroundSounds {
public:
    using OutputMaker = std::function<std::unique_ptr<ModuleSoundOutput>()>;

    // `makeOutput` gives the playback stream, made on the first "on"; by default the sound server module's.
    explicit X11BackgroundSounds(OutputMaker makeOutput = {});
    ~X11BackgroundSounds() override;

    bool open() override { return true; }
    bool answers(Member) const override { return true; }
    std::optional<bool> enabled() const override { return m_enabled; }
    std::optional<bool> available() const override { return true; }
    std::optional<double> volume() const override { return m_generator.volume(); }
    std::optional<std::int64_t> selectedSoundGroup() const override { return std::int64_t(m_generator.sound()); }
    void writeEnabled(bool on) override;
    void writeVolume(double value) override { m_generator.setVolume(value); }
    bool hasSoundClass() const override { return true; }
    bool writeSelectedSound(std::uint32_t group) override;
    // Nothing else changes these settings, so no notice ever comes; registrations are kept all the same.
    std::optional<std::int32_t> observe(const std::string& name, std::function<void()> handler) override;

    // Whether a stream is open on the sound server (or being opened).
    bool isPlaying() const;

private:
    BackgroundSoundGenerator m_generator;
    OutputMaker m_makeOutput;
    std::unique_ptr<ModuleSoundOutput> m_output; // after the generator: it stops before the generator goes
    bool m_enabled = false;
    std::vector<std::pair<std::string, std::function<void()>>> m_observers;
};

} // namespace platform::x11
