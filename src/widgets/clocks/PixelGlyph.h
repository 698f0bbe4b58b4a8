#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quayline {

// One character of the pixel clock's dot font: its rows from the top, "1" a lit dot.
struct PixelGlyph {
    QStringList rows;

    int width() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    int height() const { return int(rows.size()); }

    // 0…9, built once.
    static const std::vector<PixelGlyph>& digits();
    static const PixelGlyph& colon();
    static const PixelGlyph& letterA();
    static const PixelGlyph& letterP();
    static const PixelGlyph& letterM();
    // The digit glyphs of a text's characters in order; characters that are no digit are skipped.
    static std::vector<PixelGlyph> glyphs(const QString& text);

    bool operator==(const PixelGlyph&) const = default;
};

} // namespace quayline
