/*
 * Draws the image into a 12 × 12 sample, sorts its coloured pixels into 24 hue bands and makes one
 * candidate colour from each band's weighted mean. Candidates are ranked by score, and one too
 * close in hue to a stronger one is dropped. Variations of the strongest fill the places left.
 * When no pixel is coloured enough for a band, the palette is greys built from the sample's mean
 * luminance. Hue, saturation and brightness all run from 0 to 1 here.
 */
#include "core/DominantColors.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quayline {

namespace {
constexpr int sampleSide = 12;
constexpr int bucketCount = 24;

struct Bucket {
    double red = 0;
    double green = 0;
    double blue = 0;
    double score = 0;
};

struct Candidate {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double score = 0;
};

struct Hsb {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

Hsb toHsb(double r, double g, double b) {
    Hsb result;
    result.brightness = std::max({r, g, b});
    const double delta = result.brightness - std::min({r, g, b});
    result.saturation = result.brightness > 0 ? delta / result.brightness : 0;
    // Greys have no hue: leaving here keeps it at 0 and avoids dividing by zero below.
    if (delta == 0) return result;
    if (result.brightness == r) {
        // fmod keeps the sign, so hues just below red come out negative and are wrapped. Red 1,
        // green 0, blue 0.5 gives -0.083, then 0.917.
        result.hue = std::fmod((g - b) / delta / 6, 1.0);
        if (result.hue < 0) result.hue += 1;
    } else if (result.brightness == g) {
        result.hue = ((b - r) / delta + 2) / 6;
    } else {
        result.hue = ((r - g) / delta + 4) / 6;
    }
    return result;
}

double clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

// A tiny negative hue can round to exactly 1 after the subtraction; it becomes 0, the same red.
double wrapHue(double hue) {
    const double wrapped = hue - std::floor(hue);
    return wrapped >= 1 ? 0 : wrapped;
}

// Hue is a circle, so the shorter way round counts: 0.98 and 0.03 are 0.05 apart, not 0.95.
double hueDistance(double a, double b) {
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

QColor colorOf(const Candidate& candidate) {
    return QColor::fromHsvF(float(wrapHue(candidate.hue)), float(candidate.saturation), float(candidate.brightness),
                            1.0f);
}
} // namespace

QList<QColor> dominantColors(const QImage& image, int maximumCount) {
    if (image.isNull() || maximumCount < 1) return {};

    // Red, green, blue, alpha in memory order, premultiplied.
    QImage sample(sampleSide, sampleSide, QImage::Format_RGBA8888_Premultiplied);
    if (sample.isNull()) return {};
    // A new QImage holds uninitialised pixels, and source-over drawing would blend transparent
    // parts of the image with them.
    sample.fill(Qt::transparent);
    {
        // The painter's scope ends before the pixels are read, so painting on the sample is
        // finished by then.
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QRectF(0, 0, sampleSide, sampleSide), image);
    }

    std::array<Bucket, bucketCount> buckets{};
    double luminanceTotal = 0;
    double alphaTotal = 0;
    for (int y = 0; y < sampleSide; ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < sampleSide; ++x) {
            const uchar* pixel = row + 4 * x;
            const double a = pixel[3] / 255.0;
            // Nearly transparent pixels count for nothing, and the division by alpha below never
            // meets zero.
            if (a <= 0.14) continue;
            // Undoes the premultiplication; the cap at 1 absorbs rounding.
            const double r = std::min(pixel[0] / 255.0 / a, 1.0);
            const double g = std::min(pixel[1] / 255.0 / a, 1.0);
            const double b = std::min(pixel[2] / 255.0 / a, 1.0);
            // Summed before the colour tests, so that grey and black pixels also count towards the
            // fallback's mean.
            luminanceTotal += (0.2126 * r + 0.7152 * g + 0.0722 * b) * a;
            alphaTotal += a;
            const Hsb hsb = toHsb(r, g, b);
            if (hsb.brightness == 0) continue;
            if (hsb.brightness > 0.1 && hsb.saturation > 0.08) {
                // A hue that rounds up to 1 would give index 24; it goes into the last band.
                const int index = std::min(bucketCount - 1, int(std::floor(bucketCount * hsb.hue)));
                // Full weight goes to an opaque, fully saturated pixel of brightness 0.66; at
                // brightness 1 the same pixel weighs 0.66.
                const double weight =
                    std::max(1 - std::abs(hsb.brightness - 0.66), 0.25) * a * (hsb.saturation - 0.08) / 0.92;
                Bucket& bucket = buckets[std::size_t(index)];
                bucket.red += r * weight;
                bucket.green += g * weight;
                bucket.blue += b * weight;
                bucket.score += weight;
            }
        }
    }

    std::vector<Candidate> candidates;
    for (const Bucket& bucket : buckets) {
        if (bucket.score <= 0) continue;
        const Hsb average = toHsb(bucket.red / bucket.score, bucket.green / bucket.score, bucket.blue / bucket.score);
        candidates.push_back({average.hue, clamp(1.18 * average.saturation, 0.22, 0.88),
                              clamp(1.06 * average.brightness, 0.5, 0.94), bucket.score});
    }

    QList<QColor> colors;
    if (candidates.empty()) {
        // With no visible pixel the mean is taken as 0.55, which gives the greys 0.605, 0.785,
        // 0.445 and 0.665.
        const double luminance = alphaTotal > 0 ? luminanceTotal / alphaTotal : 0.55;
        const double c = clamp(1.1 * luminance, 0.34, 0.88);
        for (const double level : {c, std::min(c + 0.18, 0.94), std::max(c - 0.16, 0.22), clamp(c + 0.06, 0.3, 0.86)}) {
            if (colors.size() == maximumCount) break;
            colors.append(QColor::fromRgbF(float(level), float(level), float(level), 1.0f));
        }
        return colors;
    }

    // Equal scores keep the lower hue band first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::vector<Candidate> kept;
    for (const Candidate& candidate : candidates) {
        // Stronger candidates come first, so the weaker of two close hues is the one dropped. A
        // band is about 0.042 wide, so neighbouring bands often merge here.
        const bool distinct = std::none_of(kept.begin(), kept.end(), [&](const Candidate& other) {
            return hueDistance(candidate.hue, other.hue) < 0.07;
        });
        if (!distinct) continue;
        kept.push_back(candidate);
        if (int(kept.size()) == maximumCount) break;
    }

    // There is at least one candidate here and the first is always kept, so front() exists.
    const Candidate first = kept.front();
    const Candidate variations[] = {
        {wrapHue(first.hue), clamp(0.7 * first.saturation, 0.14, 1), clamp(1.16 * first.brightness, 0.46, 0.97),
         first.score / 2},
        {wrapHue(first.hue), clamp(1.18 * first.saturation, 0.14, 1), clamp(0.78 * first.brightness, 0.46, 0.97),
         first.score / 2},
        {wrapHue(first.hue + 0.04), clamp(0.88 * first.saturation, 0.14, 1), clamp(1.05 * first.brightness, 0.46, 0.97),
         first.score / 2},
    };
    // These skip the hue test, which they would fail, being 0 or 0.04 from the first. An image of
    // one hue therefore gives at most four colours.
    for (const Candidate& variation : variations)
        if (int(kept.size()) < maximumCount) kept.push_back(variation);

    for (int i = 0; i < std::min<int>(maximumCount, int(kept.size())); ++i)
        colors.append(colorOf(kept[std::size_t(i)]));
    return colors;
}

} // namespace quayline
