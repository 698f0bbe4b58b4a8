// A panel's material as the panel host paints it (translucent, nothing blurring behind it) over a white and a black
// window: the panel's text colour stands out from it in the light and the dark look alike.

#include "kit/DockBackgroundView.h"

#include "PanelRender.h"
#include "support/TemporarySettingsStore.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

using platform::ColorScheme;

// WCAG relative luminance: each sRGB channel is made linear before it is weighted, so white gives
// 1 and black 0. Alpha is left out, so the colour passed in must already be opaque.
double luminance(QColor colour) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Ordering the two luminances makes the result the same whichever colour comes first. It runs from
// 1 for equal colours to 21 for black and white: 1.05 / 0.05.
double contrast(QColor a, QColor b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

struct MaterialCase {
    ColorScheme scheme;
    QColor window;
};

class PanelMaterialContrast : public ::testing::TestWithParam<MaterialCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(PanelMaterialContrast, the_panels_text_reads_over_the_window_beneath) {
    const MaterialCase& c = GetParam();
    QImage screen(120, 80, QImage::Format_ARGB32_Premultiplied);
    screen.fill(c.window);
    {
        // The painter lives in its own block so that painting has ended before a pixel is read
        // back.
        QPainter painter(&screen);
        DockBackgroundView view(22, DockBackgroundConfiguration::current(), DockBackgroundSurface::panel);
        view.setEnvironmentColorScheme(c.scheme);
        view.setDrawingMode(DockBackgroundDrawingMode::translucent);
        view.paint(painter, QRectF(screen.rect()));
    }
    // The centre of the 120 by 80 image, clear of edges and corners, holds the panel already
    // blended over the window colour.
    const QColor panel = screen.pixelColor(60, 40);
    const QColor text = test::panelPalette(c.scheme).color(QPalette::WindowText);
    // 4.5 is the WCAG AA minimum for normal-sized text.
    EXPECT_GE(contrast(panel, text), 4.5)
        << "panel " << panel.name().toStdString() << " under text " << text.name().toStdString();
}

// White and black are the two extremes a translucent panel can be blended with.
INSTANTIATE_TEST_SUITE_P(Looks, PanelMaterialContrast,
                         ::testing::Values(MaterialCase{ColorScheme::light, Qt::white},
                                           MaterialCase{ColorScheme::light, Qt::black},
                                           MaterialCase{ColorScheme::dark, Qt::white},
                                           MaterialCase{ColorScheme::dark, Qt::black}));

} // namespace
} // namespace quayline
