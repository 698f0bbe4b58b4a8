/*
 * Paints dock icons into small in-memory canvases and judges them by single pixels: custom icons
 * in two render modes, then separator and spacer dividers. The custom icon tests share a fixture
 * that writes a red picture to a temporary folder, builds a presentation pointing at it and paints
 * that over a grey background. The divider tests set up a presentation by hand and need no file.
 * Both groups run as a table of cases crossed with the two colour schemes. The last two tests
 * check reuse instead: the composed picture of a bar cell and the build count of a resolved icon.
 */
#include "dock/icon/DockItemIcon.h"

#include "model/CustomIconManager.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

namespace quayline {
namespace {

using Mode = DockItemIcon::CustomIconRenderMode;
using platform::ColorScheme;

// A solid red custom icon, drawn in a 48-point square on the background of a scheme, at 1 pixel a point.
class CustomIconDrawing : public ::testing::Test {
protected:
    // The manager is reached through static calls, so what it holds would outlive one test; it is
    // reset here and again in the destructor.
    CustomIconDrawing() {
        CustomIconManager::reset();
        QImage red(64, 64, QImage::Format_ARGB32_Premultiplied);
        // One flat colour means that scaling from 64 pixels down to 40 points cannot change the
        // inside, so a pixel that is not red tells of geometry alone.
        red.fill(Qt::red);
        path = files.filePath(QStringLiteral("red.png"));
        EXPECT_TRUE(red.save(path, "PNG"));
    }
    ~CustomIconDrawing() override { CustomIconManager::reset(); }

    QImage draw(double scale, Mode mode, ColorScheme scheme) {
        DockItemIconPresentation presentation = DockItemIconPresentation::forItem(
            desktop.platform(), DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path),
            {{path, scale}}, 4, 48);
        // If the presentation had not picked the custom icon, the pixel checks that follow would
        // judge some other picture.
        EXPECT_EQ(presentation.customIconPath, path);
        QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(background(scheme));
        QPainter painter(&canvas);
        DockItemIcon::paint(painter, QRectF(0, 0, 48, 48), presentation, mode, scheme);
        // Ended by hand, because the painter would otherwise still be active on the canvas when
        // the return value is made.
        painter.end();
        return canvas;
    }
    static QColor background(ColorScheme scheme) {
        return scheme == ColorScheme::dark ? QColor(30, 30, 30) : QColor(240, 240, 240);
    }
    // The limits tolerate a slightly blended red but reject both backgrounds: the light grey has
    // green 240, the dark one has red 30.
    static bool isRed(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 40 && c.blue() < 40;
    }

    QTemporaryDir files;
    QString path;
    platform::sim::SimDesktop desktop;
};

struct CustomCase {
    const char* name;
    // Factor on the 40-point inner side, about the centre (24, 24): 1.5 gives 60 points, from -6
    // to 54, and 0.5 gives 20 points, from 14 to 34.
    double scale;
    Mode mode;
    // Points of the 48-point square and whether the icon covers them.
    std::vector<std::pair<QPoint, bool>> pixels;
};

// GoogleTest finds this by argument lookup and shows the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const CustomCase& row, std::ostream* os) {
    *os << row.name;
}

class CustomIconPixels : public CustomIconDrawing,
                         public ::testing::WithParamInterface<std::tuple<CustomCase, ColorScheme>> {};

// With padding 4 the inner square is (4, 4, 40, 40): its rounded corner has radius 8.948; the outer
// square's radius is 10.74.
TEST_P(CustomIconPixels, are_padded_scaled_and_clipped_to_the_rounded_square) {
    const auto& [row, scheme] = GetParam();
    const QImage canvas = draw(row.scale, row.mode, scheme);
    for (const auto& [point, covered] : row.pixels) {
        SCOPED_TRACE(testing::Message() << "at " << point.x() << "," << point.y());
        EXPECT_EQ(isRed(canvas, point.x(), point.y()), covered);
        if (!covered) {
            // Not being red is too weak here: a faint blended edge would pass it. An uncovered
            // point must still be exactly the background.
            EXPECT_EQ(canvas.pixelColor(point), background(scheme));
        }
    }
}

// The corner points separate the two clips. Pixel (5, 5) has its centre at 5.5: from the inner
// corner's centre at 12.948 that is 10.5 away, more than 8.948, so it is cut; from the outer
// corner's centre at 10.74 it is 7.4 away, less than 10.74, so a thumbnail keeps it. A reduced
// icon lies clear of both clips, which is why its own corner at (33, 33) stays square.
INSTANTIATE_TEST_SUITE_P(
    Modes, CustomIconPixels,
    ::testing::Combine(
        ::testing::Values(
            CustomCase{"DockSlotAtScaleOne",
                       1.0,
                       Mode::dockSlot,
                       {{{24, 24}, true}, {{2, 24}, false}, {{5, 24}, true}, {{5, 5}, false}, {{9, 9}, true}}},
            CustomCase{"DockSlotEnlargedIsCutAtTheInnerSquare",
                       1.5,
                       Mode::dockSlot,
                       {{{2, 24}, false}, {{5, 24}, true}, {{5, 5}, false}, {{45, 45}, false}}},
            CustomCase{"DockSlotReducedFloatsInside",
                       0.5,
                       Mode::dockSlot,
                       {{{24, 24}, true}, {{10, 24}, false}, {{15, 24}, true}, {{33, 33}, true}, {{35, 35}, false}}},
            CustomCase{"ThumbnailEnlargedIsCutAtTheOuterSquare",
                       1.5,
                       Mode::thumbnail,
                       {{{1, 24}, true}, {{46, 24}, true}, {{1, 1}, false}, {{5, 5}, true}}},
            CustomCase{"ThumbnailAtScaleOneKeepsThePadding",
                       1.0,
                       Mode::thumbnail,
                       {{{2, 24}, false}, {{5, 24}, true}, {{5, 5}, true}, {{24, 24}, true}}}),
        ::testing::Values(ColorScheme::light, ColorScheme::dark)),
    [](const auto& info) {
        // The scheme suffix is needed because both schemes reuse the case name, and test names
        // within a suite must be unique.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == ColorScheme::dark ? "Dark" : "Light");
    });

struct DividerCase {
    const char* name;
    DockItemIconPresentation::Content content;
    double side;
    int thickness; // rows of the centre column that are drawn
};

class DividerPixels : public ::testing::TestWithParam<std::tuple<DividerCase, ColorScheme>> {};

TEST_P(DividerPixels, draw_in_the_secondary_colour_of_the_scheme) {
    const auto& [row, scheme] = GetParam();
    DockItemIconPresentation presentation;
    presentation.content = row.content;
    const int side = int(row.side);
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    DockItemIcon::paint(painter, QRectF(0, 0, row.side, row.side), presentation, Mode::dockSlot, scheme);
    painter.end();

    // The two kinds need different proof: a separator is measured down the centre column, a spacer
    // along its top edge.
    if (row.content == DockItemIconPresentation::Content::separator) {
        int drawn = 0;
        for (int y = 0; y < side; ++y)
            if (qAlpha(canvas.pixel(side / 2, y)) > 0) ++drawn;
        EXPECT_EQ(drawn, row.thickness);
        const QColor centre = canvas.pixelColor(side / 2, side / 2);
        // Light draws a dark grey, dark a light one.
        EXPECT_EQ(centre.lightness() > 128, scheme == ColorScheme::dark);
        EXPECT_EQ(qAlpha(canvas.pixel(1, side / 2)), 0); // 0.8 of the side, centred
    } else {
        // The dashed outline of a 0.6-side square: its top edge has gaps, the inside stays empty.
        const int top = int(std::ceil(0.2 * row.side));
        int drawn = 0;
        // For side 40, top is 8 and x runs from 10 to 29, which skips the corners. Of these 20
        // columns some must be drawn, but fewer than 20, or the edge would have no gaps.
        for (int x = top + 2; x < side - top - 2; ++x)
            if (qAlpha(canvas.pixel(x, top)) > 0) ++drawn;
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, side - 2 * top - 4);
        EXPECT_EQ(qAlpha(canvas.pixel(side / 2, side / 2)), 0);
    }
}

// The row counts fit a line two high about the middle. At side 30 it spans 14 to 16 and fills two
// rows; at side 31 it spans 14.5 to 16.5 and touches three, and a partly covered row counts as
// drawn. The spacer's 0 is not read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DividerPixels,
    ::testing::Combine(
        ::testing::Values(DividerCase{"SeparatorAt30", DockItemIconPresentation::Content::separator, 30, 2},
                          DividerCase{"SeparatorAt31", DockItemIconPresentation::Content::separator, 31, 3},
                          DividerCase{"Spacer", DockItemIconPresentation::Content::spacer, 40, 0}),
        ::testing::Values(ColorScheme::light, ColorScheme::dark)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == ColorScheme::dark ? "Dark" : "Light");
    });

TEST_F(CustomIconDrawing, bar_cells_get_the_custom_icon_composed_once_as_a_dock_slot_draws_it) {
    const auto presentation = [&](double scale) {
        return DockItemIconPresentation::forItem(
            desktop.platform(), DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path),
            {{path, scale}}, 4, 48);
    };
    const SharedIconImage composed = DockItemIcon::barImage(presentation(1.0));
    ASSERT_TRUE(composed);
    // The lambda makes a fresh presentation on each call, so the match cannot come from reusing
    // one presentation object. A changed scale has to give a different picture.
    EXPECT_EQ(composed, DockItemIcon::barImage(presentation(1.0)));
    EXPECT_NE(composed, DockItemIcon::barImage(presentation(0.5)));
    // 128 points with padding 4 × 128 ÷ 48: the edge is clear, the middle red, the inner corner rounded.
    EXPECT_EQ(qAlpha(composed->pixels.pixel(5, 64)), 0);
    EXPECT_TRUE(isRed(composed->pixels, 64, 64));
    EXPECT_TRUE(isRed(composed->pixels, 12, 64));
    // The inner corner's radius grows to about 23.9 with its centre at 34.5, so the pixel centre
    // at 13.5 lies 29.7 away and is cut.
    EXPECT_EQ(qAlpha(composed->pixels.pixel(13, 13)), 0);

    // Without a custom icon the picture is the presentation's own.
    const DockItemIconPresentation plain = DockItemIconPresentation::forItem(
        desktop.platform(), DockItem::folder(QStringLiteral("/d"), QStringLiteral("D")), {}, 4, 48);
    EXPECT_EQ(DockItemIcon::barImage(plain), plain.image);
}

TEST_F(CustomIconDrawing, a_resolved_icon_builds_again_only_when_its_key_changes) {
    ResolvedDockItemIcon::Inputs inputs;
    inputs.item = DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path);
    ResolvedDockItemIcon icon(desktop.platform(), inputs);
    icon.presentation();
    // Asking twice with the same inputs is what shows that the first build is kept.
    icon.presentation();
    EXPECT_EQ(icon.buildCount(), 1);

    inputs.colorScheme = ColorScheme::dark;
    icon.setInputs(inputs);
    icon.presentation();
    icon.presentation();
    EXPECT_EQ(icon.buildCount(), 2);

    // The same item seen through a running application is another key.
    platform::RunningApp app;
    app.pid = 7;
    // The scheme stays dark from the step before, so the third build is due to the application and
    // the source alone.
    inputs.runningApp = app;
    inputs.source = ResolvedDockItemIcon::Source::runningApp;
    icon.setInputs(inputs);
    icon.presentation();
    EXPECT_EQ(icon.buildCount(), 3);
}

} // namespace
} // namespace quayline
