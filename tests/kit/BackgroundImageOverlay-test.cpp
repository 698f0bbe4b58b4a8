#include "kit/BackgroundImageOverlay.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// A 20 × 10 picture, red on the left half and blue on the right, drawn into a 200 × 100 frame.
class BackgroundImageOverlayTest : public ::testing::Test {
protected:
    BackgroundImageOverlayTest() {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QPainter(&picture).fillRect(0, 0, 10, 10, Qt::red);
        m_path = m_dir.filePath(QStringLiteral("picture.png"));
        EXPECT_TRUE(picture.save(m_path));
    }
    QImage draw(const std::optional<QPainterPath>& clip = std::nullopt) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_overlay.paint(painter, QRectF(0, 0, 200, 100), clip);
        return image;
    }
    static bool isBlank(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0) return false;
        return true;
    }

    QTemporaryDir m_dir;
    QString m_path;
    BackgroundImageOverlay m_overlay;
};

TEST_F(BackgroundImageOverlayTest, fills_its_frame_with_the_picture_and_scales_it_about_the_centre) {
    m_overlay.setPath(m_path);
    ASSERT_TRUE(m_overlay.hasImage());
    QImage image = draw();
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(85, 95), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(115, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(195, 95), qRgb(0, 0, 255));

    m_overlay.setScale(0.5);
    EXPECT_EQ(m_overlay.imageRect(QRectF(0, 0, 200, 100)), QRectF(50, 25, 100, 50));
    image = draw();
    EXPECT_EQ(qAlpha(image.pixel(45, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 20)), 0);
    EXPECT_EQ(image.pixel(55, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(145, 70), qRgb(0, 0, 255));

    m_overlay.setScale(1);
    m_overlay.setOpacity(0.5);
    image = draw();
    EXPECT_NEAR(qAlpha(image.pixel(50, 50)), 128, 2);
}

TEST_F(BackgroundImageOverlayTest, keeps_the_picture_aspect_ratio_while_covering_a_frame_of_another_shape) {
    m_overlay.setPath(m_path);
    // The 2:1 picture over a square frame: as tall as the frame, reaching past its left and right edges.
    const QRectF square(0, 0, 100, 100);
    EXPECT_EQ(m_overlay.imageRect(square), QRectF(-50, 0, 200, 100));
    m_overlay.setScale(0.5);
    EXPECT_EQ(m_overlay.imageRect(square), QRectF(0, 25, 100, 50));
    m_overlay.setScale(1);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        m_overlay.paint(painter, square);
    }
    // Red and blue meet in the middle: the picture is not squeezed.
    EXPECT_EQ(image.pixel(40, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(60, 50), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(97, 97), qRgb(0, 0, 255));
}

TEST_F(BackgroundImageOverlayTest, drawn_inside_an_outline_only_and_never_tiled_beyond_the_scaled_picture) {
    m_overlay.setPath(m_path);
    m_overlay.setScale(0.5);
    QPainterPath outline;
    outline.addRect(QRectF(0, 0, 120, 100)); // wider than the picture on the left, cutting it on the right
    const QImage image = draw(outline);
    EXPECT_EQ(qAlpha(image.pixel(20, 50)), 0) << "outside the scaled picture";
    EXPECT_EQ(image.pixel(60, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(110, 50), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(130, 50)), 0) << "outside the outline";
}

// Profiles are written by other processes: whatever scale they hold is drawn as it is (the picture is reduced to
// what covers the frame, so a scale of thousands makes no large picture), and only one that draws nothing sensible
// counts as 1.
TEST_F(BackgroundImageOverlayTest, keeps_a_stored_scale_and_takes_1_for_one_that_is_not_a_size) {
    m_overlay.setPath(m_path);
    const QRectF frame(0, 0, 200, 100);
    for (const auto& [stored, used] :
         std::initializer_list<std::pair<double, double>>{{2, 2},
                                                          {0.1, 0.1},
                                                          {30, 30},
                                                          {1000, 1000},
                                                          {std::numeric_limits<double>::infinity(), 1},
                                                          {std::numeric_limits<double>::quiet_NaN(), 1},
                                                          {0, 1},
                                                          {-4, 1}}) {
        m_overlay.setScale(stored);
        EXPECT_EQ(m_overlay.scale(), used) << stored;
        EXPECT_EQ(m_overlay.imageRect(frame).center(), frame.center()) << stored;
        EXPECT_DOUBLE_EQ(m_overlay.imageRect(frame).width(), 200 * used) << stored;
        // Centred whatever the scale: red left of the middle, blue right of it (blended where one picture pixel
        // spans the frame).
        const QImage image = draw();
        const int off = int(std::clamp(40 * used, 1.0, 80.0));
        const QColor left = image.pixelColor(100 - off, 50);
        const QColor right = image.pixelColor(100 + off, 50);
        EXPECT_EQ(left.alpha(), 255) << stored;
        EXPECT_GE(left.red(), left.blue()) << stored;
        EXPECT_GE(right.blue(), right.red()) << stored;
        if (used <= 3) {
            EXPECT_EQ(left, QColor(255, 0, 0)) << stored;
            EXPECT_EQ(right, QColor(0, 0, 255)) << stored;
        }
    }
}

TEST_F(BackgroundImageOverlayTest, without_a_readable_picture_it_draws_nothing) {
    m_overlay.setPath(m_path);
    ASSERT_TRUE(m_overlay.hasImage());
    QFile text(m_dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const std::optional<QString>& path :
         {std::optional<QString>(m_dir.filePath(QStringLiteral("missing.png"))), std::optional(text.fileName()),
          std::optional<QString>(QString()), std::optional<QString>()}) {
        m_overlay.setPath(path);
        EXPECT_FALSE(m_overlay.hasImage()) << path.value_or(QStringLiteral("none")).toStdString();
        EXPECT_TRUE(isBlank(draw()));
    }
    // Back to the picture: it is read again.
    m_overlay.setPath(m_path);
    EXPECT_TRUE(m_overlay.hasImage());
    EXPECT_FALSE(isBlank(draw()));
}

} // namespace
} // namespace quayline
