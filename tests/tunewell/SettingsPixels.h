#pragma once

#include "support/AppearancePalettes.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include <gtest/gtest.h>

namespace tunewell::test {

// `above` laid over `below`.
inline QColor over(QColor below, QColor above) {
    const float a = above.alphaF();
    return QColor::fromRgbF(above.redF() * a + below.redF() * (1 - a), above.greenF() * a + below.greenF() * (1 - a),
                            above.blueF() * a + below.blueF() * (1 - a));
}

// The palette's primary colour at `opacity` over its window.
inline QColor primaryOnWindow(const QPalette& palette, double opacity) {
    QColor primary = palette.color(QPalette::WindowText);
    primary.setAlphaF(float(opacity));
    return over(palette.color(QPalette::Window), primary);
}

inline void expectNear(QColor actual, QColor expected, int tolerance = 2) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance)
        << actual.name().toStdString() << " vs " << expected.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance)
        << actual.name().toStdString() << " vs " << expected.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance)
        << actual.name().toStdString() << " vs " << expected.name().toStdString();
}

// What the window around `widget` shows of it once its pending repaints are done (not a fresh rendering: a view
// that forgot to repaint shows its last frame).
inline QImage shownOnScreen(QWidget& widget) {
    QCoreApplication::processEvents();
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The mean difference of two images of one size, per pixel and channel (0 to 255).
inline double meanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 255;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            sum += std::abs(qRed(l[x]) - qRed(r[x])) + std::abs(qGreen(l[x]) - qGreen(r[x])) +
                   std::abs(qBlue(l[x]) - qBlue(r[x]));
    }
    return sum / (3.0 * left.width() * left.height());
}

} // namespace tunewell::test
