/*
 * Tells whether a hover label in a screenshot shows a given text, without recognising letters.
 * hoverInk finds the label by comparing two pictures, inkOf reduces it to a white-on-black mask
 * cropped to its strokes, and inkShows compares that with masks of rendered candidate texts. Both
 * sides pass through inkOf, so colours and position drop out and the shapes are left.
 */
#include "support/HoverInk.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace quayline::test {

namespace {

QRgb commonestInkBackground(const QImage& image) {
    // Takes the colour with the most pixels as background, so the strokes must cover less than it
    // does. Alpha is forced to opaque so that pixels differing only there count as one colour.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return commonest;
}

} // namespace

QFont hoverFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QImage inkOf(const QImage& image) {
    const QRgb background = commonestInkBackground(image);
    const auto distance = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
               std::abs(qBlue(pixel) - qBlue(background));
    };
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, distance(image.pixel(x, y)));
    // Distances run from 0 to 765 (black on white). Below 60 the picture counts as blank, which
    // also covers an empty image, where strongest stays 0.
    if (strongest < 60) return {};
    QRect bounds;
    QImage mask(image.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixel(x, y)) * 2 > strongest) {
                mask.setPixel(x, y, qRgb(255, 255, 255));
                bounds |= QRect(x, y, 1, 1);
            }
    return bounds.isEmpty() ? QImage() : mask.copy(bounds);
}

QImage inkOfText(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
    painter.end();
    return inkOf(image);
}

// Shared ink divided by all ink, with both masks laid at the top left corner. Two masks of 100
// pixels sharing 80 give 80 / 120, about 0.67.
double inkAgreement(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return 0;
    int both = 0;
    int either = 0;
    for (int y = 0; y < std::max(a.height(), b.height()); ++y)
        for (int x = 0; x < std::max(a.width(), b.width()); ++x) {
            const bool inA = a.valid(x, y) && qGray(a.pixel(x, y)) > 128;
            const bool inB = b.valid(x, y) && qGray(b.pixel(x, y)) > 128;
            both += inA && inB;
            either += inA || inB;
        }
    return either ? double(both) / either : 0;
}

QImage hoverInk(const QImage& resting, const QImage& now, const QRect& band) {
    if (now.size() != resting.size()) return {};
    // The first rows that changed from the top: below them a hovered tile may grow into the band as well.
    QRect pill;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        QRect row;
        for (int x = band.left(); x <= band.right(); ++x)
            if (now.pixel(x, y) != resting.pixel(x, y)) row |= QRect(x, y, 1, 1);
        if (row.isEmpty() && !pill.isEmpty()) break;
        pill |= row;
    }
    // The pill's padding: 10 at the sides, 6 above and below.
    if (pill.width() < 30 || pill.height() < 16) return {};
    // Trims less than the padding, so the edge goes and the text stays; the smallest accepted
    // pill, 30 by 16, leaves 18 by 10.
    return inkOf(now.copy(pill.adjusted(6, 3, -6, -3)));
}

bool inkShows(const QImage& ink, const QString& text, const QStringList& others) {
    const double score = inkAgreement(ink, inkOfText(text));
    for (const QString& other : others)
        if (inkAgreement(ink, inkOfText(other)) >= score) return false;
    return score >= 0.6;
}

} // namespace quayline::test
