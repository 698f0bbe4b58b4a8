#pragma once

#include "support/AppearancePalettes.h"

#include <QColor>
#include <QPalette>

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

} // namespace tunewell::test
