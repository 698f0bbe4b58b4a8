#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::x11 {

// Makes the nine background sounds from noise, with no sample files: balanced, bright and dark noise differ by
// spectral tilt (pink, blue-ish and brown); the nature sounds are shaped, modulated noise with short random
// events (waves, drops, bubbles, crickets, crackles, voices' formants). Mono samples from -1 to 1 at `sampleRate`.
// render() runs on one thread (the sound server's); the sound and volume may be set from any other.
class BackgroundSoundGenerator {
public:
    // The sound groups, as BackgroundSounds numbers them.
    enum class Sound : std::uint8_t { balanced = 1, bright, dark, ocean, rain, stream, night, fire, babble };
    static constexpr int sampleRate = 44100;

    explicit BackgroundSoundGenerator(std::uint32_t seed = 0x9e3779b9u);

    void setSound(Sound sound) { m_sound.store(std::uint8_t(sound), std::memory_order_relaxed); }
    Sound sound() const { return Sound(m_sound.load(std::memory_order_relaxed)); }
    // 0 to 1 (clamped); the gain is its square, so the slider's low half is the quiet range it is on a mixer.
    void setVolume(double volume);
    double volume() const { return m_volume.load(std::memory_order_relaxed); }

    // Fills `frames` samples; a change of sound fades the new one in, a change of volume glides over the block.
    void render(float* samples, std::size_t frames);

private:
    // A second-order band-pass (constant peak gain), set from its centre and Q.
    struct BandPass {
        float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void set(float centre, float q);
        float operator()(float x);
    };
    // A decaying event: a click, a drop, a crackle, a chirp or a bubble.
    struct Event {
        float amplitude = 0; // 0: idle
        float decay = 0;     // per sample
        float phase = 0;
        float frequency = 0; // cycles per sample; 0 for a noise burst
        float glide = 0;     // frequency change per sample
        BandPass colour;
    };
    // One voice of the babble: a formant pair that moves from vowel to vowel at a syllable's pace.
    struct Voice {
        BandPass first, second;
        float envelope = 0, target = 0;
        float pitch = 0, phase = 0; // the voice's own pitch (cycles per sample) and its pulse's phase
        int samplesLeft = 0;
    };

    float white();
    float uniform(); // 0 to 1
    float pink(float w);
    float brown(float w);
    void reset();
    float next(Sound sound);
    float nextEvents();
    void startEvent(float amplitude, float seconds, float frequency, float glide, float centre, float q);

    std::atomic<std::uint8_t> m_sound{1};
    std::atomic<double> m_volume{0.5};
    Sound m_playing = Sound::balanced;
    float m_gain = -1; // the gain reached at the end of the last block; -1 before the first
    float m_fade = 1;  // fade-in after a change of sound
    std::uint32_t m_random;
    std::uint32_t m_seed;
    // Noise colouring.
    std::array<float, 7> m_pink{};
    float m_brown = 0;
    float m_previousWhite = 0;
    // Slow modulation.
    double m_time = 0; // seconds since the sound began
    float m_waveLevel = 0, m_waveTarget = 0.5f;
    int m_waveSamplesLeft = 0;
    float m_lowPass = 0, m_lowPass2 = 0;
    BandPass m_body, m_hiss;
    std::array<Event, 24> m_events{};
    std::size_t m_nextEvent = 0;
    std::array<Voice, 4> m_voices{};
    int m_chirpSamplesLeft = 0, m_chirpsLeft = 0;
    int m_retune = 0; // samples until the moving filters are set again
};

} // namespace platform::x11
