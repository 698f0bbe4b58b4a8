/*
 * Checks how a widget preview is sized, scaled and painted by building real renderers against a
 * simulated desktop and reading back their geometry and pixels. Parameterised rows cover the
 * arithmetic: slot count and extent give a size, the size divided by the scale gives the design
 * slot, and the face inside it must land at the scaled size. The remaining tests paint previews
 * into transparent images, or ask the marketplace detail sheet which preview it was given. Tests
 * of a plug-in install it, share the fixture's marketplace and load it before they build a
 * preview, and clear the shared pointer at the end.
 */
#include "settingswindow/WidgetPreviewRenderer.h"

#include "MarketplaceBundles.h"
#include "dock/cells/WidgetStackView.h"
#include "model/WidgetInstance.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Starts from a fully transparent image, so an alpha of 0 afterwards means that nothing painted
// that pixel.
QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The flags name only DrawChildren. Without DrawWindowBackground, Qt does not fill the
    // widget's background first, which would make every alpha check below meaningless.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts exact matches only, so antialiased edge pixels, which blend two colours, are left out.
int pixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) ++count;
    return count;
}

// One row of the size arithmetic. The widths follow span × extent plus 4 points between slots: 2 ×
// 24 + 4 = 52, and 3 × 48 + 2 × 4 = 152. The scale is extent / 48 but no more than 1, so 24 gives
// 0.5 while 64 stays at 1.
struct GeometryCase {
    const char* name;
    QString typeId;
    int span;
    double extent;
    QSize size;   // of the preview
    double scale; // of the face's layout into the preview
    double inset; // points the face keeps off the design slot
    friend void PrintTo(const GeometryCase& row, std::ostream* out) { *out << row.name; }
};

class WidgetPreviewGeometryTest : public test::MarketplaceFixture,
                                  public ::testing::WithParamInterface<GeometryCase> {};

// First row traced: 52 × 24 at scale 0.5 gives a design slot of 104 × 48. An inset of 3 leaves a
// face of 98 × 42, which lands in the preview at 49 × 21.
TEST_P(WidgetPreviewGeometryTest, the_preview_is_the_slot_run_wide_and_lays_the_face_out_at_48_points_at_least) {
    const GeometryCase& row = GetParam();
    WidgetPreviewRenderer preview(WidgetInstance::make(row.typeId), row.span, row.extent, true,
                                  {&desktop.platform(), nullptr, nullptr, {}});
    EXPECT_EQ(preview.size(), row.size);
    EXPECT_DOUBLE_EQ(preview.cornerRadius(), 0.18 * row.extent);
    WidgetStackView& tile = preview.tile();
    // Stops the test here when there is no face, because the lines below dereference the node.
    ASSERT_TRUE(tile.contentNode());
    // Laid out in the preview's frame divided by the scale, then scaled by it about the centre.
    const QSizeF slot = QSizeF(row.size) / row.scale;
    EXPECT_EQ(tile.designSlotSize(), slot);
    EXPECT_DOUBLE_EQ(tile.content().inset, row.inset);
    EXPECT_EQ(tile.contentNode()->frame(),
              QRectF(QPointF(row.inset, row.inset), slot - QSizeF(2 * row.inset, 2 * row.inset)));
    // frame() above is in design points; rootFrame() has the scale applied, hence the factor in
    // the two expectations that follow.
    const QRectF landed = tile.contentNode()->rootFrame();
    EXPECT_NEAR(landed.width(), (slot.width() - 2 * row.inset) * row.scale, 0.01);
    EXPECT_NEAR(landed.height(), (slot.height() - 2 * row.inset) * row.scale, 0.01);
}

// The last row asks for five slots and expects the size of three, so the span is capped instead of
// widening the preview. Row names become test names and must stay unique, with letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetPreviewGeometryTest,
    ::testing::Values(GeometryCase{"clock_two_slots_at_24", QStringLiteral("clock"), 2, 24, {52, 24}, 0.5, 3},
                      GeometryCase{"clock_one_slot_at_64", QStringLiteral("clock"), 1, 64, {64, 64}, 1, 3},
                      GeometryCase{"weather_three_slots_at_48", QStringLiteral("weather"), 3, 48, {152, 48}, 1, 0},
                      GeometryCase{"span_above_three_is_three", QStringLiteral("clock"), 5, 48, {152, 48}, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

class WidgetPreviewRendererTest : public test::MarketplaceFixture {};

TEST_F(WidgetPreviewRendererTest, a_loaded_plug_in_draws_its_own_face_edge_to_edge) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    // The renderer gets no marketplace as an argument, so the plug-in has to be reachable through
    // the shared pointer before the preview is built.
    WidgetMarketplace::setShared(&marketplace);
    marketplace.loadAll();
    ASSERT_TRUE(marketplace.provider(test::exampleId));

    WidgetPreviewRenderer preview(WidgetInstance::make(test::exampleId), 2, 48, false,
                                  {&desktop.platform(), nullptr, nullptr, {}});
    EXPECT_EQ(preview.size(), QSize(100, 48));
    EXPECT_EQ(preview.tile().content().kind, WidgetStackContent::Kind::marketplace);
    EXPECT_DOUBLE_EQ(preview.tile().content().inset, 0);
    // The example fills its face with one blue; only its rounded corners and its text are not.
    const int blue = pixelsOf(rendered(preview), qRgb(0x1e, 0x90, 0xff));
    // At least 70 percent of the face: 100 × 48 × 7 / 10 = 3360 of 4800 pixels. An inset or a
    // scaled-down face would lose blue at the edges.
    EXPECT_GT(blue, 100 * 48 * 7 / 10);
    // The shared pointer refers to the fixture's own marketplace, so it must not stay set for the
    // next test.
    WidgetMarketplace::setShared(nullptr);
}

TEST_F(WidgetPreviewRendererTest, the_content_scale_shrinks_the_face_about_its_centre_in_an_unchanged_frame) {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("clock"));
    instance.contentScale = 0.8;
    WidgetPreviewRenderer preview(instance, 1, 48, true, {&desktop.platform(), nullptr, nullptr, {}});
    EXPECT_EQ(preview.size(), QSize(48, 48));
    ASSERT_TRUE(preview.tile().contentNode());
    const QRectF landed = preview.tile().contentNode()->rootFrame();
    // The clock's 48-point slot less 3 points on either side is 42, and 0.8 of that is 33.6. The
    // centre stays at 24, half the preview, so the content scale moves no edge more than its
    // opposite.
    EXPECT_NEAR(landed.width(), 42 * 0.8, 0.01);
    EXPECT_NEAR(landed.center().x(), 24, 0.01);
    EXPECT_NEAR(landed.center().y(), 24, 0.01);
}

TEST_F(WidgetPreviewRendererTest, the_card_is_drawn_only_when_asked_and_the_corners_stay_round_either_way) {
    // A type nothing draws shows its symbol face, inset 3 points like every face that does not fill its slot.
    const WidgetInstance instance = WidgetInstance::make(QStringLiteral("com.example.nothing"));
    WidgetPreviewRenderer withCard(instance, 1, 48, true, {&desktop.platform(), nullptr, nullptr, {}});
    WidgetPreviewRenderer withoutCard(instance, 1, 48, false, {&desktop.platform(), nullptr, nullptr, {}});
    // Column 24, row 1 lies in the 3-point inset above the face, where only the card can paint.
    // The corner pixel lies outside the rounding of 0.18 × 48 = 8.64 points, and (5, 24) is
    // already inside the face.
    const QImage card = rendered(withCard);
    const QImage bare = rendered(withoutCard);
    EXPECT_GT(qAlpha(card.pixel(24, 1)), 0) << "the card under the face's inset";
    EXPECT_EQ(qAlpha(bare.pixel(24, 1)), 0);
    EXPECT_EQ(qAlpha(card.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bare.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(bare.pixel(5, 24)), 0) << "the symbol face";
}

TEST_F(WidgetPreviewRendererTest, the_detail_sheet_gets_the_live_widget_from_the_renderer) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    WidgetMarketplace::setShared(&marketplace);
    marketplace.loadAll();
    MarketplaceWidgetEntry entry;
    entry.id = test::exampleId;
    entry.name = QStringLiteral("Hello");
    MarketplaceWidgetDetailView view(entry, {true, false, false, false, false}, {}, marketplace, 44,
                                     WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}}));
    auto* live = dynamic_cast<WidgetPreviewRenderer*>(view.preview());
    ASSERT_TRUE(live);
    // The plug-in declares its largest span; the expected width uses the same limit of one to
    // three slots as the geometry rows.
    const int span = std::clamp(marketplace.maxSlotSpan(test::exampleId), 1, 3);
    EXPECT_EQ(live->size(), QSize(int(WidgetPreviewRenderer::runWidth(span, 44)), 44));
    EXPECT_TRUE(live->showsCard());
    EXPECT_EQ(live->tile().content().kind, WidgetStackContent::Kind::marketplace);
    WidgetMarketplace::setShared(nullptr);
}

TEST_F(WidgetPreviewRendererTest, the_preview_takes_no_pointer_input) {
    WidgetPreviewRenderer preview(WidgetInstance::make(QStringLiteral("clock")), 1, 48, true,
                                  {&desktop.platform(), nullptr, nullptr, {}});
    // With this attribute Qt delivers mouse events to whatever lies beneath, so the live widget in
    // a preview cannot be operated by a click.
    EXPECT_TRUE(preview.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace quayline
