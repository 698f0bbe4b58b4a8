#pragma once

#include "widgets/clocks/PixelGlyph.h"

#include <vector>

namespace quayline {

// Lines of glyphs composed into one dot grid: one blank column between glyphs, one blank row between lines,
// each line centred (left-biased) in the widest and its shorter glyphs standing on its bottom.
struct PixelMatrix {
    using Line = std::vector<PixelGlyph>;

    int columns = 0;
    int rowCount = 0;
    std::vector<std::vector<bool>> bits;

    PixelMatrix() = default;
    explicit PixelMatrix(const std::vector<Line>& lines);

    static int lineWidth(const Line& line);
    // The rows as "0"/"1" strings, for reading in tests and logs.
    QStringList rows() const;

    bool operator==(const PixelMatrix&) const = default;
};

} // namespace quayline
