#include "platform/x11/BackgroundSoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::x11 {

namespace {

constexpr float rate = float(BackgroundSoundGenerator::sampleRate);
constexpr float twoPi = 2 * std::numbers::pi_v<float>;

// Per-sample factor of a decay that falls to 1/1000 in `seconds`.
float decayOver(float seconds) {
    return std::pow(0.001f, 1.0f / std::max(seconds * rate, 1.0f));
}

// One-pole low-pass coefficient for a cut-off frequency.
float lowPassCoefficient(float hertz) {
    return 1 - std::exp(-twoPi * hertz / rate);
}

// Vowel formants (F1, F2) in hertz, for the babble's voices.
constexpr std::array<std::array<float, 2>, 6> vowels{{{730, 1090}, {530, 1840}, {270, 2290}, {570, 840},
                                                      {300, 870}, {660, 1720}}};

} // namespace

void BackgroundSoundGenerator::BandPass::set(float centre, float q) {
    const float w0 = twoPi * std::clamp(centre, 20.0f, rate * 0.45f) / rate;
    const float alpha = std::sin(w0) / (2 * q);
    const float a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w0) / a0;
    a2 = (1 - alpha) / a0;
}

float BackgroundSoundGenerator::BandPass::operator()(float x) {
    const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

BackgroundSoundGenerator::BackgroundSoundGenerator(std::uint32_t seed)
    : m_random(seed ? seed : 1)
    , m_seed(m_random) {
    reset();
}

void BackgroundSoundGenerator::setVolume(double volume) {
    m_volume.store(std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0, std::memory_order_relaxed);
}

float BackgroundSoundGenerator::uniform() {
    // xorshift32: cheap, and good enough for noise.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return float(m_random >> 8) * (1.0f / 16777216.0f);
}

float BackgroundSoundGenerator::white() {
    return uniform() * 2 - 1;
}

float BackgroundSoundGenerator::pink(float w) {
    // A sum of first-order filters whose poles are spread over the band: -3 dB per octave.
    auto& b = m_pink;
    b[0] = 0.99886f * b[0] + w * 0.0555179f;
    b[1] = 0.99332f * b[1] + w * 0.0750759f;
    b[2] = 0.96900f * b[2] + w * 0.1538520f;
    b[3] = 0.86650f * b[3] + w * 0.3104856f;
    b[4] = 0.55000f * b[4] + w * 0.5329522f;
    b[5] = -0.7616f * b[5] - w * 0.0168980f;
    const float out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f;
    b[6] = w * 0.115926f;
    return out * 0.11f;
}

float BackgroundSoundGenerator::brown(float w) {
    // Integrated white noise, leaking back to zero: -6 dB per octave.
    m_brown = (m_brown + 0.02f * w) / 1.02f;
    return m_brown * 3.5f;
}

void BackgroundSoundGenerator::reset() {
    m_pink.fill(0);
    m_brown = 0;
    m_previousWhite = 0;
    m_time = 0;
    m_waveLevel = 0;
    m_waveTarget = 0.5f;
    m_waveSamplesLeft = 0;
    m_lowPass = m_lowPass2 = 0;
    m_body = {};
    m_hiss = {};
    m_events.fill({});
    m_voices.fill({});
    m_chirpSamplesLeft = m_chirpsLeft = 0;
    m_retune = 0;
    switch (m_playing) {
    case Sound::rain:
        m_hiss.set(5000, 0.7f);
        break;
    case Sound::stream:
        m_body.set(900, 1.2f);
        break;
    case Sound::babble:
        for (std::size_t i = 0; i < m_voices.size(); ++i)
            m_voices[i].pitch = (100 + 35 * float(i) + 20 * uniform()) / rate;
        break;
    default:
        break;
    }
}

void BackgroundSoundGenerator::startEvent(float amplitude, float seconds, float frequency, float glide, float centre,
                                          float q) {
    Event& event = m_events[m_nextEvent];
    m_nextEvent = (m_nextEvent + 1) % m_events.size();
    event.amplitude = amplitude;
    event.decay = decayOver(seconds);
    event.phase = 0;
    event.frequency = frequency / rate;
    event.glide = glide / (rate * rate);
    event.colour = {};
    if (frequency == 0) event.colour.set(centre, q);
}

float BackgroundSoundGenerator::nextEvents() {
    float sum = 0;
    for (Event& event : m_events) {
        if (event.amplitude == 0) continue;
        float source;
        if (event.frequency > 0) {
            source = std::sin(twoPi * event.phase);
            event.phase += event.frequency;
            if (event.phase >= 1) event.phase -= 1;
            event.frequency = std::clamp(event.frequency + event.glide, 0.0f, 0.45f);
        } else {
            source = event.colour(white());
        }
        sum += event.amplitude * source;
        event.amplitude *= event.decay;
        if (event.amplitude < 1e-4f) event.amplitude = 0;
    }
    return sum;
}

float BackgroundSoundGenerator::next(Sound sound) {
    const float w = white();
    switch (sound) {
    case Sound::balanced:
        return pink(w) * 1.2f;
    case Sound::bright: {
        // Most of each sample's difference from the last: rising towards the top of the band.
        const float out = (w - 0.8f * m_previousWhite) * 0.22f;
        m_previousWhite = w;
        return out;
    }
    case Sound::dark:
        return brown(w) * 1.1f;
    case Sound::ocean: {
        // One wave every 6 to 12 s: the swell rises, breaks into surf (the filter opens) and draws back.
        if (--m_waveSamplesLeft <= 0) {
            m_waveSamplesLeft = int((6 + 6 * uniform()) * rate / 2);
            m_waveTarget = m_waveTarget > 0.3f ? 0.05f + 0.1f * uniform() : 0.6f + 0.4f * uniform();
        }
        m_waveLevel += (m_waveTarget - m_waveLevel) * (m_waveTarget > m_waveLevel ? 0.6f : 0.35f) / rate;
        const float surf = pink(w);
        m_lowPass += (surf - m_lowPass) * lowPassCoefficient(200 + 3000 * m_waveLevel * m_waveLevel);
        return 0.35f * brown(white()) + m_waveLevel * 1.6f * m_lowPass;
    }
    case Sound::rain: {
        // A steady hiss and, some seventy times a second, a drop: a short tone that falls away in milliseconds.
        if (uniform() < 70 / rate)
            startEvent(0.05f + 0.2f * uniform(), 0.004f + 0.012f * uniform(), 1500 + 4000 * uniform(),
                       -3000 * uniform(), 0, 0);
        return 0.45f * m_hiss(pink(w)) + 0.12f * pink(white()) + nextEvents();
    }
    case Sound::stream: {
        // Water over stones: a band of noise whose centre wanders, and bubbles whose pitch rises as they burst.
        if (--m_retune <= 0) {
            m_retune = 64;
            const float t = float(m_time);
            m_body.set(800 + 250 * std::sin(t * 1.3f) + 180 * std::sin(t * 3.7f + 1) + 150 * white(), 1.4f);
        }
        if (uniform() < 18 / rate)
            startEvent(0.04f + 0.1f * uniform(), 0.015f + 0.03f * uniform(), 350 + 700 * uniform(),
                       20000 + 30000 * uniform(), 0, 0);
        m_lowPass += (pink(w) - m_lowPass) * lowPassCoefficient(2500);
        return 1.4f * m_body(w) + 0.25f * m_lowPass + nextEvents();
    }
    case Sound::night: {
        // A low breeze and crickets: trains of three to five chirps near 4.5 kHz, a little apart.
        if (--m_chirpSamplesLeft <= 0) {
            if (m_chirpsLeft > 0) {
                --m_chirpsLeft;
                startEvent(0.1f, 0.06f, 4300 + 200 * uniform(), 0, 0, 0);
                m_chirpSamplesLeft = int(0.035f * rate);
            } else {
                m_chirpsLeft = 3 + int(3 * uniform());
                m_chirpSamplesLeft = int((0.4f + 1.0f * uniform()) * rate);
            }
        }
        const float breeze = 0.3f + 0.15f * std::sin(float(m_time) * 0.4f);
        return breeze * brown(w) + nextEvents();
    }
    case Sound::fire: {
        // The fire's low roar, and crackles: sharp bursts of bright noise, now and then a deeper pop.
        if (uniform() < 20 / rate)
            startEvent(0.8f + 1.6f * uniform(), 0.002f + 0.004f * uniform(), 0, 0, 2500 + 4000 * uniform(), 1.5f);
        if (uniform() < 1.5f / rate) startEvent(1.5f, 0.03f, 0, 0, 500 + 500 * uniform(), 2);
        m_lowPass += (w - m_lowPass) * lowPassCoefficient(300);
        const float flicker = 0.7f + 0.3f * std::sin(float(m_time) * 2.1f) * std::sin(float(m_time) * 0.7f);
        return 0.55f * flicker * brown(white()) + 0.6f * m_lowPass + nextEvents();
    }
    case Sound::babble: {
        // Voices across a room: each a pulse train at its own pitch through a vowel's two formants, in syllables
        // of a tenth to a third of a second with pauses between words.
        float sum = 0;
        for (Voice& voice : m_voices) {
            if (--voice.samplesLeft <= 0) {
                voice.samplesLeft = int((0.1f + 0.22f * uniform()) * rate);
                voice.target = uniform() < 0.25f ? 0 : 0.4f + 0.6f * uniform();
                const auto& vowel = vowels[std::size_t(uniform() * float(vowels.size())) % vowels.size()];
                voice.first.set(vowel[0] * (0.9f + 0.2f * uniform()), 6);
                voice.second.set(vowel[1] * (0.9f + 0.2f * uniform()), 8);
            }
            voice.envelope += (voice.target - voice.envelope) * 0.0015f;
            voice.phase += voice.pitch * (1 + 0.03f * std::sin(float(m_time) * 5));
            if (voice.phase >= 1) voice.phase -= 1;
            const float pulse = (voice.phase < 0.1f ? 1.0f : -0.11f) + 0.3f * white();
            sum += voice.envelope * (voice.first(pulse) + 0.6f * voice.second(pulse));
        }
        m_lowPass += (sum - m_lowPass) * lowPassCoefficient(3000);
        return 0.9f * m_lowPass + 0.05f * pink(w);
    }
    }
    return 0;
}

void BackgroundSoundGenerator::render(float* samples, std::size_t frames) {
    const Sound wanted = sound();
    if (wanted != m_playing) {
        m_playing = wanted;
        m_random = m_seed;
        reset();
        m_fade = 0;
    }
    const float volume = float(m_volume.load(std::memory_order_relaxed));
    const float target = volume * volume;
    const float start = m_gain < 0 ? target : m_gain;
    const float step = frames ? (target - start) / float(frames) : 0;
    const float fadeStep = 1 / (0.3f * rate);
    float gain = start;
    for (std::size_t i = 0; i < frames; ++i) {
        gain += step;
        m_fade = std::min(1.0f, m_fade + fadeStep);
        samples[i] = std::clamp(next(m_playing) * gain * m_fade, -1.0f, 1.0f);
        m_time += 1.0 / rate;
    }
    m_gain = target;
}

} // namespace platform::x11
