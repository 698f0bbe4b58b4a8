/*
 * Exercises thumbnail making at three levels: the pixel limit, the direct calls that return an
 * optional image, and the asynchronous request that answers through a callback. Pictures are
 * written into a temporary folder, then read back and judged by their resulting size. The
 * asynchronous tests need the calling thread to process events, because a finished result is
 * queued for delivery there. One test replaces the desktop's thumbnail cache with a private one,
 * and another drops a request between its completion and its delivery.
 */
#include "core/QuickLookThumbnail.h"
#include "core/Thumbnails.h"
#include "core/QuickLookThumbnail.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

using namespace quayline;

namespace {

class ThumbnailsTest : public ::testing::Test {
protected:
    // Writes a plain picture whose format follows the name's extension, and returns its path. The
    // transformation is stored as orientation metadata, so the size given is that of the pixels as
    // stored, not as shown.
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

// Requests through the shared thread pool, awaited on the calling thread.
class QuickLookThumbnailTest : public ThumbnailsTest {
protected:
    struct Outcome {
        bool done = false;
        std::optional<QImage> thumbnail;
        QString error;
    };
    // Returns even when the wait times out, with done still false and no thumbnail, since the
    // failed expectation does not stop the test.
    std::shared_ptr<Outcome> request(const QString& path, QSizeF size, double scale) {
        // Shared with the callback, so a late answer after a timed-out wait still writes to live
        // memory.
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
};

TEST(Thumbnails, max_pixel_size_rounds_up_to_at_least_16) {
    // 10.2 would round up to 11, so the lower bound of 16 decides here.
    EXPECT_EQ(thumbnailMaxPixelSize(10.2), 16);
    EXPECT_EQ(thumbnailMaxPixelSize(100.1), 101);
    EXPECT_EQ(thumbnailMaxPixelSize(64), 64);
}

TEST_F(ThumbnailsTest, image_thumbnail_fits_the_size_and_is_turned_upright) {
    const auto wide = imageThumbnail(write("wide.png", {400, 200}), 100.1);
    ASSERT_TRUE(wide);
    // The limit becomes 101 pixels; half of that is 50.5, and the height comes out as 50.
    EXPECT_EQ(wide->size(), QSize(101, 50));

    const auto small = imageThumbnail(write("small.png", {40, 20}), 100);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(40, 20)) << "never enlarged";

    // A camera picture stored sideways with an orientation tag.
    const auto rotated = imageThumbnail(write("rotated.jpg", {200, 100}, QImageIOHandler::TransformationRotate90), 50);
    ASSERT_TRUE(rotated);
    // Stored as 200x100, upright it is 100x200. Fitting the longer side to 50 gives 25x50;
    // ignoring the tag would give 50x25.
    EXPECT_EQ(rotated->size(), QSize(25, 50));

    EXPECT_FALSE(imageThumbnail(m_folder.filePath("missing.png"), 100));
    QFile text(m_folder.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    EXPECT_FALSE(imageThumbnail(text.fileName(), 100));
}

// The desktop's thumbnail of a document that is no image, in a private cache: current, of another file, stale.
TEST_F(ThumbnailsTest, the_desktops_cached_thumbnail_counts_only_while_it_names_the_file_as_it_is) {
    QTemporaryDir cache;
    // Must be in place before the first lookup, so that the user's real cache is neither read nor
    // changed.
    test::ScopedEnvironmentVariable home("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QFile document(m_folder.filePath(QStringLiteral("report one.pdf")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("%PDF-1.4 not an image");
    document.close();
    const QString path = QFileInfo(document).absoluteFilePath();
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    // The space in the file name makes the encoded address differ from the plain path, so a lookup
    // hashing the wrong form would find nothing.
    ASSERT_TRUE(uri.contains("%20"));
    // The file name always comes from the document's own address, while the address and time
    // recorded inside vary. A mismatched entry is therefore still found and must be refused for
    // its contents. Each call with the same folder overwrites the previous entry.
    const auto storeThumbnail = [&](const char* folder, const QByteArray& named, qint64 mtime) {
        QDir().mkpath(cache.filePath(QStringLiteral("thumbnails/") + QLatin1String(folder)));
        QImage image(256, 128, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(named));
        image.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        const QString file =
            cache.filePath(QStringLiteral("thumbnails/") + QLatin1String(folder) + QLatin1Char('/') +
                           QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                           QStringLiteral(".png"));
        ASSERT_TRUE(image.save(file, "PNG"));
    };
    const qint64 mtime = QFileInfo(path).lastModified().toSecsSinceEpoch();

    storeThumbnail("large", uri, mtime);
    const auto current = cachedThumbnail(path, 100);
    ASSERT_TRUE(current);
    // The stored 256x128 picture is scaled down to a longer side of 100.
    EXPECT_EQ(current->size(), QSize(100, 50));
    std::optional<QImage> delivered;
    bool done = false;
    generateQuickLookThumbnail(QUrl::fromLocalFile(path), {64, 64}, 1, [&](const auto& result, const QString&) {
        delivered = result;
        done = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    ASSERT_TRUE(delivered) << "the desktop's thumbnail stands in for a type we cannot decode";
    EXPECT_EQ(delivered->size(), QSize(64, 32));

    // Ten seconds off in the recorded time is enough to make the entry stale.
    storeThumbnail("large", uri, mtime - 10);
    EXPECT_FALSE(cachedThumbnail(path, 100)) << "the file changed since";
    storeThumbnail("large", "file:///somewhere/else.pdf", mtime);
    EXPECT_FALSE(cachedThumbnail(path, 100)) << "it is another file's";
}

TEST_F(QuickLookThumbnailTest, fits_points_times_scale_upright_never_enlarged_and_errs_without_one) {
    auto photo = request(write("photo.png", {300, 300}), {64, 32}, 2);
    ASSERT_TRUE(photo->thumbnail);
    // 64x32 points at scale 2 is a box of 128x64 pixels, and a square fits it at 64x64.
    EXPECT_EQ(photo->thumbnail->size(), QSize(64, 64));

    auto sideways = request(write("sideways.jpg", {200, 100}, QImageIOHandler::TransformationRotate90), {50, 50}, 1);
    ASSERT_TRUE(sideways->thumbnail);
    EXPECT_EQ(sideways->thumbnail->size(), QSize(25, 50));

    auto small = request(write("small.png", {40, 20}), {100, 100}, 2);
    ASSERT_TRUE(small->thumbnail);
    // The box is 200x200 pixels, yet the picture keeps its own size.
    EXPECT_EQ(small->thumbnail->size(), QSize(40, 20));

    for (const QString& name : {QStringLiteral("missing.pdf"), QStringLiteral("notes.txt")}) {
        // Only the text file is created, so the loop covers both an absent file and one that
        // cannot be decoded. Leaving this block closes the file, which flushes its text before the
        // request.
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
    const QString path = write("huge.jpg", {4000, 3000});
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes and process-wide. At 4 bytes a pixel the full picture needs 48
    // million bytes, while 256x192 needs under 200,000.
    QImageReader::setAllocationLimit(8);
    auto outcome = request(path, {128, 128}, 2);
    // Restored before the assertion, which leaves the test on failure and would otherwise pass the
    // low limit on to later tests.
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
    // Waits for the worker without running the event loop, so the result is made but the callback
    // cannot have run yet.
    QThreadPool::globalInstance()->waitForDone();
    ThumbnailRequest copy = pending;
    // Cancelling through a copy must reach the original, as both stand for one request.
    copy.cancel();
    EXPECT_TRUE(pending.isCancelled());
    // Gives the queued delivery its chance to run; without this the callback would stay uncalled
    // even if cancelling did nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);

    // One left alone completes.
    EXPECT_TRUE(request(path, {32, 32}, 1)->thumbnail);
}

} // namespace
