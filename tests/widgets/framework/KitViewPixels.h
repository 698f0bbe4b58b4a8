#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace quayline::test {

// A light palette: primary text black, so faint fills are grey over transparency.
inline QPalette lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    return palette;
}

// What `view` draws into a transparent image of `size`.
template <class Draw> QImage render(QSize size, Draw&& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

inline bool isMostly(const QColor& colour, const QColor& expected) {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
    return colour.alpha() > 200 && near(colour.red(), expected.red()) && near(colour.green(), expected.green()) &&
           near(colour.blue(), expected.blue());
}

} // namespace quayline::test
