#pragma once

#include "platform/BackgroundSounds.h"

namespace platform::x11 {

// The desktop has no background sounds of its own to drive: the settings object never opens.
class X11BackgroundSounds : public BackgroundSounds {
public:
    bool open() override { return false; }
    bool answers(Member) const override { return false; }
    std::optional<bool> enabled() const override { return std::nullopt; }
    std::optional<bool> available() const override { return std::nullopt; }
    std::optional<double> volume() const override { return std::nullopt; }
    std::optional<std::int64_t> selectedSoundGroup() const override { return std::nullopt; }
    void writeEnabled(bool) override {}
    void writeVolume(double) override {}
    bool hasSoundClass() const override { return false; }
    bool writeSelectedSound(std::uint32_t) override { return false; }
    std::optional<std::int32_t> observe(const std::string&, std::function<void()>) override { return std::nullopt; }
};

} // namespace platform::x11
