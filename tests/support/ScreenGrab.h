#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace quayline::test {

class XvfbSession;

// The private server's whole screen as the server reports it now (in X's pixels, RGB32); null when the grab fails.
// Under a compositing manager translucent windows show wrongly in it.
QImage grabRootWindow(const XvfbSession& session);
// The screen as it shows, composited or not: Xvfb's own framebuffer (RGB32); null when it cannot be read.
QImage grabFramebuffer(const XvfbSession& session);

// How many pixels differ between two pictures; every pixel of the larger when their sizes differ.
int differingPixels(const QImage& a, const QImage& b);

// The pixels of `area` within `tolerance` of the colour in each channel: how many, and their bounding rectangle.
int colourCount(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 24);
QRect colourBounds(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 24);

} // namespace quayline::test
