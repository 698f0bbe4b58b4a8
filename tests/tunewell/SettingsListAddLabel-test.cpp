#include "tunewell/SettingsListAddLabel.h"

#include "support/AppearancePalettes.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <vector>

namespace tunewell {
namespace {

using quayline::test::Appearance;

// The lengths of the runs of covered and uncovered pixels along row `y`, from x0 to x1.
std::vector<std::pair<bool, int>> runs(const QImage& image, int y, int x0, int x1) {
    std::vector<std::pair<bool, int>> found;
    for (int x = x0; x < x1; ++x) {
        const bool covered = qAlpha(image.pixel(x, y)) > 24;
        if (found.empty() || found.back().first != covered)
            found.push_back({covered, 1});
        else
            ++found.back().second;
    }
    return found;
}

class SettingsListAddLabelTest : public testing::TestWithParam<Appearance> {};

TEST_P(SettingsListAddLabelTest, draws_a_dashed_outline_without_fill_around_symbol_and_title) {
    SettingsListAddLabel label(QStringLiteral("Add Item"), QStringLiteral("plus"));
    label.setPalette(quayline::test::appearancePalette(GetParam()));
    label.resize(300, label.sizeHint().height());
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.save(QStringLiteral("settings-list-add-label-%1.png").arg(quayline::test::appearanceName(GetParam())));
    quayline::test::renderOnWindow(label).save(
        QStringLiteral("settings-list-add-label-%1-on-window.png").arg(quayline::test::appearanceName(GetParam())));

    // Along the straight top edge: 4-point dashes with 3-point gaps (antialiasing may shift a pixel).
    const auto top = runs(image, 0, 20, 280);
    ASSERT_GE(top.size(), 20u);
    for (std::size_t i = 1; i + 1 < top.size(); ++i) {
        const auto& [covered, length] = top[i];
        EXPECT_NEAR(length, covered ? 4 : 3, 1) << "run " << i;
    }
    // The rounded corners (radius 7) leave the very corner pixels clear.
    for (QPoint corner : {QPoint(0, 0), QPoint(1, 1), QPoint(299, 0), QPoint(0, label.height() - 1)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // No fill: the space between the outline and the title is clear; the symbol and title are drawn.
    EXPECT_EQ(qAlpha(image.pixel(10, label.height() / 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(290, label.height() / 2)), 0);
    int ink = 0;
    for (int x = 100; x < 200; ++x)
        ink += qAlpha(image.pixel(x, label.height() / 2)) > 0;
    EXPECT_GT(ink, 5);
    // 10 points above and below the 12.5-point line.
    QFont font = label.font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    EXPECT_EQ(label.sizeHint().height(), QFontMetrics(font).height() + 20);
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsListAddLabelTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(quayline::test::appearanceName(info.param)); });

TEST(SettingsListAddLabelShapeTest, takes_clicks_in_its_whole_rounded_shape_but_not_its_corners) {
    SettingsListAddLabel label(QStringLiteral("Add Item"), QStringLiteral("plus"));
    label.resize(300, 40);
    const QPainterPath shape = label.hitShape();
    EXPECT_TRUE(shape.contains(QPointF(150, 20)));
    EXPECT_TRUE(shape.contains(QPointF(8, 3))); // blank space inside the outline
    EXPECT_FALSE(shape.contains(QPointF(0.5, 0.5)));
}

TEST(SettingsListAddLabelShapeTest, a_name_without_a_symbol_leaves_only_the_title) {
    SettingsListAddLabel withSymbol(QStringLiteral("Add Item"), QStringLiteral("plus"));
    SettingsListAddLabel without(QStringLiteral("Add Item"), QStringLiteral("no.such.symbol"));
    EXPECT_LT(without.sizeHint().width(), withSymbol.sizeHint().width());
}

} // namespace
} // namespace tunewell
