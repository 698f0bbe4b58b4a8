#pragma once

// The dock's hover text as a real program draws it, read back from the screen: the pill's ink is compared with the
// ink of a text drawn in the hover's font, so a test can tell which of a few texts the hover shows.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace quayline::test {

// The font the dock's hover text is drawn in.
QFont hoverFont();
// The pixels of `image` far from its commonest colour, as a one-bit mask cut to their bounds; null when none stand out.
QImage inkOf(const QImage& image);
// The ink of `text` drawn in `font`, dark on light, as inkOf gives it.
QImage inkOfText(const QString& text, const QFont& font = hoverFont());
// How well two inks agree, laid on each other at their top-left corners: shared pixels over all pixels of either
// (0 nothing alike, 1 the same).
double inkAgreement(const QImage& a, const QImage& b);
// The hover pill's text ink in `band` (the strip above the bar): the first rows from the top that changed in `now`
// since `resting` (the screen with the pointer away) make the pill. Null while there is no pill.
QImage hoverInk(const QImage& resting, const QImage& now, const QRect& band);
// Whether `ink` shows `text` rather than any of `others`: it agrees with that text's ink well, and better than with
// each of the others'.
bool inkShows(const QImage& ink, const QString& text, const QStringList& others = {});

} // namespace quayline::test
