#include "kit/BackgroundImageOverlay.h"

#include "platform/BlockingCallPool.h"
#include "support/WaitUntil.h"

#include <png.h>

#include <QCoreApplication>
#include <QFile>

#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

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
    // Asks for the picture and waits until it has been read.
    void load(const std::optional<QString>& path) {
        m_overlay.setPath(path);
        EXPECT_TRUE(test::waitUntil([this] { return !m_overlay.isLoading(); }));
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
    load(m_path);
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
    load(m_path);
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
    load(m_path);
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
    load(m_path);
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
    load(m_path);
    ASSERT_TRUE(m_overlay.hasImage());
    QFile text(m_dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const std::optional<QString>& path :
         {std::optional<QString>(m_dir.filePath(QStringLiteral("missing.png"))), std::optional(text.fileName()),
          std::optional<QString>(QString()), std::optional<QString>()}) {
        load(path);
        EXPECT_FALSE(m_overlay.hasImage()) << path.value_or(QStringLiteral("none")).toStdString();
        EXPECT_TRUE(isBlank(draw()));
    }
    // Back to the picture: it is read again.
    load(m_path);
    EXPECT_TRUE(m_overlay.hasImage());
    EXPECT_FALSE(isBlank(draw()));
}

// Writes an opaque black RGBA PNG of `width` × `height` one row at a time, so the test itself never holds the picture; with
// `rows` false only the header goes out (a small file that claims the size).
bool writeLargePng(const QString& path, int width, int height, bool rows = true) {
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (rows) {
        std::vector<png_byte> row(std::size_t(width) * 4, 0);
        for (std::size_t alpha = 3; alpha < row.size(); alpha += 4) row[alpha] = 0xff;
        for (int y = 0; y < height; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

// The process's peak resident memory so far, in KiB.
qint64 peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

TEST_F(BackgroundImageOverlayTest, a_huge_picture_is_read_off_the_main_thread_at_its_drawn_size) {
    // 7500 × 7500 decodes to 215 MiB at its own size, under the image reader's limit, in a file of under a MiB.
    const QString huge = m_dir.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(writeLargePng(huge, 7500, 7500));
    ASSERT_LT(QFileInfo(huge).size(), BackgroundImageOverlay::maximumFileSize);
    const qint64 peakBefore = peakResidentKiB();
    m_overlay.setPath(huge);
    EXPECT_TRUE(m_overlay.isLoading()) << "the picture is not decoded on the thread that asked";
    EXPECT_FALSE(m_overlay.hasImage());
    int turns = 0;
    ASSERT_TRUE(test::waitUntil([&] {
        ++turns;
        return !m_overlay.isLoading();
    }, std::chrono::seconds(120)));
    EXPECT_GT(turns, 1) << "the event loop ran while it was read";
    ASSERT_TRUE(m_overlay.hasImage());
    EXPECT_FALSE(isBlank(draw()));
    const QRectF square = m_overlay.imageRect(QRectF(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(square.width(), square.height()) << "its shape kept";
    // At most the drawn size's 64 MiB, never the picture's own 215 MiB and a copy of it.
    EXPECT_LT(peakResidentKiB() - peakBefore, 120 * 1024);
}

TEST_F(BackgroundImageOverlayTest, a_header_claiming_too_many_pixels_is_refused_before_decoding) {
    const QString claiming = m_dir.filePath(QStringLiteral("claiming.png"));
    ASSERT_TRUE(writeLargePng(claiming, 60000, 60000, false));
    load(m_path);
    ASSERT_TRUE(m_overlay.hasImage());
    load(claiming);
    EXPECT_FALSE(m_overlay.hasImage());
    EXPECT_TRUE(isBlank(draw()));
}

TEST_F(BackgroundImageOverlayTest, a_huge_file_is_refused_without_being_read) {
    // 2 GB that take no disk, renamed in as the profile's picture.
    const QString huge = m_dir.filePath(QStringLiteral("huge.png"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(2) << 30));
    }
    load(m_path);
    ASSERT_TRUE(m_overlay.hasImage());
    const qint64 peakBefore = peakResidentKiB();
    load(huge);
    EXPECT_FALSE(m_overlay.hasImage());
    EXPECT_LT(peakResidentKiB() - peakBefore, 64 * 1024) << "the huge file was read";
}

TEST_F(BackgroundImageOverlayTest, a_read_that_comes_back_after_the_path_changed_or_the_overlay_went_is_dropped) {
    const QString other = m_dir.filePath(QStringLiteral("other.png"));
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(other));
    m_overlay.setPath(m_path);
    load(other);
    ASSERT_TRUE(m_overlay.hasImage());
    EXPECT_EQ(draw().pixelColor(10, 50), QColor(Qt::green)) << "the later path wins";
    {
        BackgroundImageOverlay gone;
        gone.setPath(m_path);
    }
    load(std::nullopt);
    // The forgotten overlay's read ends and is dropped on its way back.
    EXPECT_TRUE(test::waitUntil([] {
        const QList<QThreadPool*> pools = platform::BlockingCallPool::all();
        return std::all_of(pools.begin(), pools.end(), [](QThreadPool* pool) { return pool->activeThreadCount() == 0; });
    }));
    QCoreApplication::processEvents();
}

} // namespace
} // namespace quayline
