/*
 * Turns lines of glyphs into one grid of lit and unlit dots. The constructor first measures the
 * lines with lineWidth to fix the column count, since centring and row length both depend on it,
 * then appends the rows top to bottom. rows() reads the finished grid back as text.
 */
#include "widgets/clocks/PixelMatrix.h"

#include <algorithm>

namespace quayline {

// Glyph widths plus one gap column between neighbours: widths 5 and 3 give 1 + 5 + 3 = 9.
int PixelMatrix::lineWidth(const Line& line) {
    if (line.empty()) return 0;
    int width = int(line.size()) - 1;
    for (const PixelGlyph& glyph : line)
        width += glyph.width();
    return width;
}

PixelMatrix::PixelMatrix(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        columns = std::max(columns, lineWidth(line));
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        if (index > 0) bits.emplace_back(columns, false);
        int height = 0;
        for (const PixelGlyph& glyph : line)
            height = std::max(height, glyph.height());
        const int lead = (columns - lineWidth(line)) / 2;
        for (int row = 0; row < height; ++row) {
            std::vector<bool> dots(columns, false);
            int x = lead;
            for (const PixelGlyph& glyph : line) {
                const int glyphRow = row - (height - glyph.height());
                for (int column = 0; column < glyph.width(); ++column) {
                    const bool lit = glyphRow >= 0 && glyphRow < glyph.height() &&
                                     column < glyph.rows[glyphRow].size() && glyph.rows[glyphRow][column] == u'1';
                    if (x + column < columns) dots[x + column] = lit;
                }
                x += glyph.width() + 1;
            }
            bits.push_back(std::move(dots));
        }
    }
    rowCount = int(bits.size());
}

QStringList PixelMatrix::rows() const {
    QStringList result;
    for (const std::vector<bool>& row : bits) {
        QString text;
        for (const bool lit : row)
            text += lit ? u'1' : u'0';
        result << text;
    }
    return result;
}

} // namespace quayline
