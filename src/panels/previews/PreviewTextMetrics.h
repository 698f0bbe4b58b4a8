#pragma once

#include <QFont>

namespace quayline {

// Line heights the preview cards reserve room with, measured on the application's font so that a bar or a
// card is as tall as the text it will hold.
struct PreviewTextMetrics {
    // Ascender plus descender plus leading, rounded up.
    static double lineHeight(const QFont& font);
    // The application font at the regular (13) and the small (11) text size.
    static double regularLineHeight(QFont::Weight weight = QFont::Normal);
    static double smallLineHeight(QFont::Weight weight = QFont::Normal);
    // A semibold regular line, 1 point, and a small line: the app name over a window title.
    static double titleBlockHeight();
};

} // namespace quayline
