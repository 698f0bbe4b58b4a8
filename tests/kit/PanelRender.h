#pragma once

#include "platform/Appearance.h"
#include "support/AppearancePalettes.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace quayline::test {

// The application's light or dark palette: the kit's views draw in their palette's colours.
inline QPalette panelPalette(platform::ColorScheme scheme) {
    return appearancePalette(scheme == platform::ColorScheme::dark ? Appearance::dark : Appearance::light);
}

// Shows the widget in the scheme's palette, lets its layouts settle and draws it, children included, on the
// palette's window colour at one pixel per point. With QUAYLINE_RENDER_DIR set, the picture is also saved there
// as `name`-light.png or -dark.png.
inline QImage renderPanel(QWidget& widget, platform::ColorScheme scheme, const QString& name = {}) {
    widget.setPalette(panelPalette(scheme));
    // Keep the pointer off the widget: only the tests' own events hover it.
    QCursor::setPos(-1000, -1000);
    widget.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (const QString folder = qEnvironmentVariable("QUAYLINE_RENDER_DIR"); !folder.isEmpty() && !name.isEmpty())
        image.save(
            QDir(folder).filePath(name + (scheme == platform::ColorScheme::dark ? QStringLiteral("-dark.png")
                                                                                : QStringLiteral("-light.png"))));
    return image;
}

// Whether two colours are the same within `tolerance` per channel (0...255).
inline bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// `over` drawn at `alpha` onto `under`.
inline QColor blend(QColor under, QColor over, double alpha) {
    return QColor::fromRgbF(float(under.redF() + (over.redF() - under.redF()) * alpha),
                            float(under.greenF() + (over.greenF() - under.greenF()) * alpha),
                            float(under.blueF() + (over.blueF() - under.blueF()) * alpha));
}

// How many pixels of the image are near `colour`.
inline int pixelsNear(const QImage& image, QColor colour, int tolerance = 12) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance)) ++count;
    return count;
}

} // namespace quayline::test
