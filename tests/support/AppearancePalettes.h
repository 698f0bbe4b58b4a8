#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace quayline::test {

enum class Appearance { light, dark };

inline const char* appearanceName(Appearance appearance) {
    return appearance == Appearance::dark ? "dark" : "light";
}

// What the application's colour scheme gives every widget: a light or a dark palette with a blue accent.
inline QPalette appearancePalette(Appearance appearance) {
    const bool dark = appearance == Appearance::dark;
    QPalette palette(dark ? QColor(0x30, 0x30, 0x30) : QColor(0xf0, 0xf0, 0xf0),
                     dark ? QColor(0x24, 0x24, 0x24) : QColor(0xfa, 0xfa, 0xfa));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    palette.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    palette.setColor(QPalette::ButtonText, dark ? Qt::white : Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// The widget as it shows on its window's background, laid out at its current size.
inline QImage renderOnWindow(QWidget& widget) {
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace quayline::test
