/*
 * Holds the dot font as rows of "0" and "1" and maps text to its glyphs. Each table is built on
 * first use and then handed out by reference, so callers share one copy.
 */
#include "widgets/clocks/PixelGlyph.h"

namespace quayline {

namespace {

PixelGlyph glyph(std::initializer_list<const char*> rows) {
    PixelGlyph result;
    for (const char* row : rows)
        result.rows << QString::fromLatin1(row);
    return result;
}

} // namespace

// The position is the digit's value, which glyphs() relies on when it indexes the table. All ten
// are 5 wide and 7 high, so changing digits keep the line's width.
const std::vector<PixelGlyph>& PixelGlyph::digits() {
    static const std::vector<PixelGlyph> font = {
        glyph({"01110", "10001", "10001", "10001", "10001", "10001", "01110"}),
        glyph({"00100", "01100", "00100", "00100", "00100", "00100", "01110"}),
        glyph({"01110", "10001", "00001", "00010", "00100", "01000", "11111"}),
        glyph({"11111", "00010", "00100", "00010", "00001", "10001", "01110"}),
        glyph({"00010", "00110", "01010", "10010", "11111", "00010", "00010"}),
        glyph({"11111", "10000", "11110", "00001", "00001", "10001", "01110"}),
        glyph({"00110", "01000", "10000", "11110", "10001", "10001", "01110"}),
        glyph({"11111", "00001", "00010", "00100", "01000", "01000", "01000"}),
        glyph({"01110", "10001", "10001", "01110", "10001", "10001", "01110"}),
        glyph({"01110", "10001", "10001", "01111", "00001", "00010", "01100"}),
    };
    return font;
}

// One column wide but 7 rows high like the digits, so it shares their line without a vertical
// offset.
const PixelGlyph& PixelGlyph::colon() {
    static const PixelGlyph g = glyph({"0", "0", "1", "0", "1", "0", "0"});
    return g;
}

// The letters have 5 rows, not 7, and are meant for a line of their own.
const PixelGlyph& PixelGlyph::letterA() {
    static const PixelGlyph g = glyph({"010", "101", "111", "101", "101"});
    return g;
}

const PixelGlyph& PixelGlyph::letterP() {
    static const PixelGlyph g = glyph({"110", "101", "110", "100", "100"});
    return g;
}

const PixelGlyph& PixelGlyph::letterM() {
    static const PixelGlyph g = glyph({"10001", "11011", "10101", "10001", "10001"});
    return g;
}

// The range test also guards the index: '7' gives 7, while a space or a sign would fall outside
// the table. Text without digits gives an empty list.
std::vector<PixelGlyph> PixelGlyph::glyphs(const QString& text) {
    std::vector<PixelGlyph> result;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') result.push_back(digits()[c.unicode() - u'0']);
    return result;
}

} // namespace quayline
