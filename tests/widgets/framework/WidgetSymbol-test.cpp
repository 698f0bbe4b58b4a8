/*
 * Renders catalogue symbols into images and inspects the pixels, first through a bare WidgetSymbol
 * and then through WidgetKitView, the widget that wraps one. The test supplies the palette, and
 * the result of paint() tells whether a symbol was drawn.
 */
#include "widgets/framework/WidgetKitView.h"
#include "widgets/framework/WidgetSymbol.h"

#include "KitViewPixels.h"

#include "core/SymbolCatalog.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

TEST(WidgetSymbolTest, draws_a_catalogue_symbol_in_the_primary_colour_in_its_square_and_nothing_for_an_unknown_name) {
    // Stops here if the catalogue lacks the symbol, since the drawing checks below would then fail
    // for a reason of their own.
    ASSERT_TRUE(SymbolCatalog::has(QStringLiteral("plus")));
    const WidgetSymbol plus{QStringLiteral("plus"), 20, QFont::Bold};
    QPalette palette = test::lightPalette();
    palette.setColor(QPalette::WindowText, Qt::red);
    bool drew = false;
    const QImage drawn = test::render(QSize(40, 40), [&](QPainter& painter, const QRectF& rect) {
        drew = plus.paint(painter, rect, palette);
    });
    EXPECT_TRUE(drew);
    // The square is centred: (40 - 20) / 2 = 10 on both axes.
    EXPECT_EQ(plus.frame(QRectF(0, 0, 40, 40)), QRectF(10, 10, 20, 20));
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // Transparent pixels are background. Anything else, however faint, must lie inside the
            // square, but only pixels that are mostly red count towards the total.
            if (pixel.alpha() == 0) continue;
            EXPECT_TRUE(QRect(10, 10, 20, 20).contains(x, y)) << "outside its square at " << x << "," << y;
            if (test::isMostly(pixel, Qt::red)) ++red;
        }
    EXPECT_GT(red, 20);

    const WidgetSymbol unknown{QStringLiteral("no.such.symbol"), 20, QFont::Normal};
    const QImage nothing = test::render(QSize(40, 40), [&](QPainter& painter, const QRectF& rect) {
        drew = unknown.paint(painter, rect, palette);
    });
    EXPECT_FALSE(drew);
    // The unknown symbol's image must equal one that nothing was painted on.
    EXPECT_EQ(nothing, test::render(QSize(40, 40), [](QPainter&, const QRectF&) {}));
}

TEST(WidgetKitViewTest, a_panel_view_draws_what_a_face_draws) {
    WidgetKitView<WidgetSymbol> view({QStringLiteral("plus"), 20, QFont::Normal});
    view.setPalette(test::lightPalette());
    view.resize(40, 40);
    // A window's grab lies on its palette's window colour.
    const QImage face = test::render(QSize(40, 40), [&](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, Qt::white);
        view.view().paint(painter, rect, test::lightPalette());
    });
    // The grab's image may come in another pixel format than the rendered one, so it is converted
    // before the two are compared.
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), face);
    view.setView({QStringLiteral("minus"), 20, QFont::Normal});
    EXPECT_EQ(view.view().name, QStringLiteral("minus"));
}

} // namespace
} // namespace quayline
