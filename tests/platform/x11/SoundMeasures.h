#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace quayline::test {

inline double rms(const std::vector<float>& samples, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return samples.size() > from ? std::sqrt(sum / double(samples.size() - from)) : 0;
}

// How much of the energy sits high in the band: the power of the sample-to-sample difference over the power of the
// samples. White noise gives 2, pink about 0.1, brown far less; a rising tilt gives more than 2.
inline double brightness(const std::vector<float>& samples, std::size_t from = 0) {
    double signal = 0, difference = 0;
    for (std::size_t i = from + 1; i < samples.size(); ++i) {
        signal += double(samples[i]) * samples[i];
        const double d = double(samples[i]) - samples[i - 1];
        difference += d * d;
    }
    return signal > 0 ? difference / signal : 0;
}

} // namespace quayline::test
