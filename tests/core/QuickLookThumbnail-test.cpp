/*
 * Checks that generateQuickLookThumbnail makes correctly sized thumbnails in the background and
 * delivers them through the event loop. The fixture writes real pictures to a temporary folder,
 * and its request helper turns the callback into a result by processing events until it arrives.
 * The cancel test avoids that helper, because it needs to act between the making of a thumbnail
 * and its delivery.
 */
#include "core/QuickLookThumbnail.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>

#include "support/WaitUntil.h"

using namespace quayline;

namespace {

class QuickLookThumbnailTest : public ::testing::Test {
protected:
    // The transformation is stored beside the pixels as an orientation, so a reader has to apply
    // it to get the upright picture.
    QString write(const QString& name, QSize size, QImageIOHandler::Transformations transformation = {}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(name);
        QImageWriter writer(path);
        writer.setTransformation(transformation);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }

    struct Outcome {
        bool done = false;
        std::optional<QImage> thumbnail;
        QString error;
    };
    std::shared_ptr<Outcome> request(const QString& path, QSizeF size, double scale) {
        // Shared with the callback, so a callback that arrives after the wait has given up still
        // writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        generateQuickLookThumbnail(QUrl::fromLocalFile(path), size, scale,
                                   [outcome](const std::optional<QImage>& thumbnail, const QString& error) {
                                       outcome->thumbnail = thumbnail;
                                       outcome->error = error;
                                       outcome->done = true;
                                   });
        EXPECT_TRUE(test::waitUntil([&] { return outcome->done; }));
        return outcome;
    }

    QTemporaryDir m_folder;
};

TEST_F(QuickLookThumbnailTest, fits_points_times_scale_upright_never_enlarged_and_errs_without_one) {
    // 64 by 32 points at scale 2 give a box of 128 by 64 pixels; the square picture is limited by
    // the height and becomes 64 by 64.
    auto photo = request(write("photo.png", {300, 300}), {64, 32}, 2);
    ASSERT_TRUE(photo->thumbnail);
    EXPECT_EQ(photo->thumbnail->size(), QSize(64, 64));

    // Upright, this picture is 100 by 200, so it fits the 50 by 50 box as 25 by 50. Without the
    // rotation it would be 50 by 25.
    auto sideways = request(write("sideways.jpg", {200, 100}, QImageIOHandler::TransformationRotate90), {50, 50}, 1);
    ASSERT_TRUE(sideways->thumbnail);
    EXPECT_EQ(sideways->thumbnail->size(), QSize(25, 50));

    auto small = request(write("small.png", {40, 20}), {100, 100}, 2);
    ASSERT_TRUE(small->thumbnail);
    EXPECT_EQ(small->thumbnail->size(), QSize(40, 20));

    // Two ways to fail: the first file does not exist, the second exists but holds no picture.
    for (const QString& name : {QStringLiteral("missing.pdf"), QStringLiteral("notes.txt")}) {
        if (name.endsWith(QLatin1String(".txt"))) {
            QFile text(m_folder.filePath(name));
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("not an image");
        }
        auto none = request(m_folder.filePath(name), {64, 64}, 1);
        EXPECT_FALSE(none->thumbnail) << name.toStdString();
        EXPECT_FALSE(none->error.isEmpty()) << name.toStdString();
    }
}

// Under an allocation limit far below the picture's full size only a decode at the thumbnail's size succeeds.
TEST_F(QuickLookThumbnailTest, a_huge_picture_is_decoded_at_the_size_that_fits) {
    // At 4 bytes a pixel the full picture needs 48,000,000 bytes, well over the 8 MB limit set
    // below; 256 by 192 needs under 200,000.
    const QString path = write("huge.jpg", {4000, 3000});
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(8);
    auto outcome = request(path, {128, 128}, 2);
    // The limit applies to the whole process, so it is restored before the assertions, which may
    // leave the test early.
    QImageReader::setAllocationLimit(limit);
    ASSERT_TRUE(outcome->thumbnail) << outcome->error.toStdString();
    EXPECT_EQ(outcome->thumbnail->size(), QSize(256, 192));
}

// Cancelled after the thumbnail was made and its delivery queued, as when the pointer leaves just then.
TEST_F(QuickLookThumbnailTest, a_request_cancelled_while_its_result_is_on_the_way_never_completes) {
    const QString path = write("photo.png", {300, 300});
    bool called = false;
    ThumbnailRequest pending = generateQuickLookThumbnail(QUrl::fromLocalFile(path), {32, 32}, 1,
                                                          [&](const auto&, const auto&) { called = true; });
    ASSERT_TRUE(pending.isValid());
    // Waiting for the pool processes no events on this thread, so the finished result is still
    // queued when the cancel comes.
    QThreadPool::globalInstance()->waitForDone();
    // Copies share one state: cancelling the copy must cancel the original too.
    ThumbnailRequest copy = pending;
    copy.cancel();
    EXPECT_TRUE(pending.isCancelled());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);

    // One left alone completes.
    EXPECT_TRUE(request(path, {32, 32}, 1)->thumbnail);
}

} // namespace
