#include "platform/x11/X11BackgroundSounds.h"

#include "platform/x11/PulseModule.h"

namespace platform::x11 {

X11BackgroundSounds::X11BackgroundSounds(OutputMaker makeOutput)
    : m_makeOutput(makeOutput ? std::move(makeOutput) : OutputMaker([] { return PulseModule::makeSoundOutput(); })) {}

X11BackgroundSounds::~X11BackgroundSounds() {
    if (m_output) m_output->stop();
}

void X11BackgroundSounds::writeEnabled(bool on) {
    m_enabled = on;
    if (!on) {
        // The stream, its connection and the loop thread all end: nothing wakes while the sounds are off.
        if (m_output) m_output->stop();
        return;
    }
    if (!m_output) m_output = m_makeOutput();
    if (!m_output || m_output->isRunning()) return;
    m_output->start("Quayline Pro", BackgroundSoundGenerator::sampleRate,
                    [generator = &m_generator](float* samples, std::size_t frames) {
                        generator->render(samples, frames);
                    });
}

bool X11BackgroundSounds::writeSelectedSound(std::uint32_t group) {
    if (group < 1 || group > 9) return false;
    m_generator.setSound(BackgroundSoundGenerator::Sound(group));
    return true;
}

std::optional<std::int32_t> X11BackgroundSounds::observe(const std::string& name, std::function<void()> handler) {
    m_observers.emplace_back(name, std::move(handler));
    return std::int32_t(m_observers.size());
}

bool X11BackgroundSounds::isPlaying() const {
    return m_output && m_output->isRunning();
}

} // namespace platform::x11
