#include "core/Thumbnails.h"

#include <gtest/gtest.h>

#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/WaitUntil.h"

using namespace quayline;

namespace {

class ThumbnailsTest : public ::testing::Test {
protected:
    QString write(const QString& name, QSize size, QImageIOHandler::Transformations transformation = {}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(name);
        QImageWriter writer(path);
        writer.setTransformation(transformation);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }

    QTemporaryDir m_folder;
};

TEST(Thumbnails, max_pixel_size_rounds_up_to_at_least_16) {
    EXPECT_EQ(thumbnailMaxPixelSize(10.2), 16);
    EXPECT_EQ(thumbnailMaxPixelSize(100.1), 101);
    EXPECT_EQ(thumbnailMaxPixelSize(64), 64);
}

TEST_F(ThumbnailsTest, image_thumbnail_fits_the_size_and_is_turned_upright) {
    const auto wide = imageThumbnail(write("wide.png", {400, 200}), 100.1);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), QSize(101, 50));

    const auto small = imageThumbnail(write("small.png", {40, 20}), 100);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(40, 20)) << "never enlarged";

    // A camera picture stored sideways with an orientation tag.
    const auto rotated = imageThumbnail(write("rotated.jpg", {200, 100}, QImageIOHandler::TransformationRotate90), 50);
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated->size(), QSize(25, 50));

    EXPECT_FALSE(imageThumbnail(m_folder.filePath("missing.png"), 100));
    QFile text(m_folder.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    EXPECT_FALSE(imageThumbnail(text.fileName(), 100));
}

TEST_F(ThumbnailsTest, file_thumbnail_arrives_on_the_calling_thread) {
    const QString image = write("photo.png", {300, 300});
    std::optional<QImage> thumbnail;
    QString error = QStringLiteral("pending");
    generateQuickLookThumbnail(QUrl::fromLocalFile(image), {64, 32}, 2, [&](const auto& result, const QString& e) {
        thumbnail = result;
        error = e;
    });
    ASSERT_TRUE(test::waitUntil([&] { return error != QStringLiteral("pending"); }));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(64, 64));

    bool done = false;
    generateQuickLookThumbnail(QUrl::fromLocalFile(m_folder.filePath("missing.pdf")), {64, 64}, 1,
                               [&](const auto& result, const QString& e) {
                                   thumbnail = result;
                                   error = e;
                                   done = true;
                               });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_FALSE(thumbnail);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
