#include "platform/RegularFile.h"

#include "platform/ScaledPngReader.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    QString write(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir m_folder;
};

struct NotAFileCase {
    const char* name;
    std::function<QString(const QTemporaryDir&)> make; // the path to open
};

void PrintTo(const NotAFileCase& row, std::ostream* os) {
    *os << row.name;
}

class NotARegularFile : public RegularFileTest, public ::testing::WithParamInterface<NotAFileCase> {};

// Opening a FIFO without a writer would wait for good, a device would read without end: each is refused at once.
TEST_P(NotARegularFile, is_refused_without_blocking_by_every_reader) {
    const QString target = GetParam().make(m_folder);
    EXPECT_EQ(openRegularFile(target), nullptr);
    EXPECT_EQ(readRegularFile(target, 1024), std::nullopt);
    EXPECT_TRUE(readPictureFile(target, 128).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(
        NotAFileCase{"Fifo",
                     [](const QTemporaryDir& folder) {
                         const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
                         EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                         return fifo;
                     }},
        NotAFileCase{"LinkToFifo",
                     [](const QTemporaryDir& folder) {
                         const QString fifo = folder.filePath(QStringLiteral("pipe"));
                         EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                         const QString link = folder.filePath(QStringLiteral("icon.png"));
                         EXPECT_TRUE(QFile::link(fifo, link));
                         return link;
                     }},
        NotAFileCase{"Device", [](const QTemporaryDir&) { return QStringLiteral("/dev/zero"); }},
        NotAFileCase{"Folder", [](const QTemporaryDir& folder) { return folder.path(); }},
        NotAFileCase{"Missing", [](const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("none")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegularFileTest, a_regular_file_reads_through_a_link_and_within_its_limit_only) {
    const QString file = write("entry.desktop", "[Desktop Entry]\n");
    const QString link = path("link.desktop");
    ASSERT_TRUE(QFile::link(file, link));
    const std::unique_ptr<QFile> opened = openRegularFile(link);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->readAll(), QByteArray("[Desktop Entry]\n"));
    EXPECT_EQ(readRegularFile(file, 16), QByteArray("[Desktop Entry]\n"));
    EXPECT_EQ(readRegularFile(file, 15), std::nullopt);
}

// Files are read with limits far above their sizes (the icon theme caches': 64 MiB): the bytes held follow the file.
TEST_F(RegularFileTest, a_small_file_under_a_large_limit_holds_no_more_than_its_size) {
    const QString file = write("icon-theme.cache", QByteArray(2532, 'c'));
    const std::optional<QByteArray> bytes = readRegularFile(file, 64LL * 1024 * 1024);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 2532);
    EXPECT_LT(bytes->capacity(), 8 * 1024);
}

// A picture is decoded at the size it is drawn, never larger and never enlarged.
TEST_F(RegularFileTest, a_picture_is_read_at_no_more_than_the_side_it_is_drawn_at) {
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(path("wide.png"), "PNG"));
    const QImage read = readPictureFile(path("wide.png"), 256);
    EXPECT_EQ(read.size(), QSize(256, 128));
    EXPECT_EQ(read.pixelColor(128, 64), QColor(Qt::blue));
    EXPECT_EQ(readPictureFile(path("wide.png"), 4000).size(), QSize(2000, 1000));
    EXPECT_EQ(readPictureFile(path("wide.png"), 0).size(), QSize(2000, 1000));
}

struct PngCase {
    const char* name;
    QImage::Format format; // what the file is written from
    bool interlaced = false;
};

void PrintTo(const PngCase& row, std::ostream* os) {
    *os << row.name;
}

class LargePng : public RegularFileTest, public ::testing::WithParamInterface<PngCase> {};

// Every kind of PNG larger than it is drawn comes out at the drawn size with its colours where they were: an opaque
// left half and a clear right half (a grey picture has no clear part: its right half is white).
TEST_P(LargePng, is_read_at_the_drawn_size_with_its_colours_and_clear_parts) {
    QImage source(800, 400, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    const bool grey = GetParam().format == QImage::Format_Grayscale8 || GetParam().format == QImage::Format_Grayscale16;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x)
            source.setPixelColor(x, y, x < 400 ? QColor(grey ? Qt::black : Qt::red) : QColor(grey ? Qt::white : Qt::transparent));
    QImage written = source.convertToFormat(GetParam().format);
    if (GetParam().format == QImage::Format_Indexed8)
        written = source.convertToFormat(QImage::Format_Indexed8, {QColor(Qt::red).rgba(), qRgba(0, 0, 0, 0)});
    ASSERT_TRUE(written.save(path("large.png"), "PNG"));
    QString file = path("large.png");
    if (GetParam().interlaced) {
        file = path("interlaced.png");
        QProcess convert;
        convert.start(QStringLiteral("convert"), {path("large.png"), QStringLiteral("-interlace"), QStringLiteral("PNG"),
                                                  file});
        if (!convert.waitForFinished() || convert.exitCode() != 0) GTEST_SKIP() << "no ImageMagick to interlace";
    }

    const QImage read = readPictureFile(file, 100);
    ASSERT_EQ(read.size(), QSize(100, 50));
    const QColor left = read.pixelColor(20, 25);
    const QColor right = read.pixelColor(80, 25);
    EXPECT_EQ(left, QColor(grey ? Qt::black : Qt::red)) << left.name(QColor::HexArgb).toStdString();
    if (grey)
        EXPECT_EQ(right, QColor(Qt::white));
    else
        EXPECT_EQ(right.alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LargePng,
                         ::testing::Values(PngCase{"Rgba16", QImage::Format_RGBA64},
                                           PngCase{"Rgba8", QImage::Format_ARGB32},
                                           PngCase{"Grey8", QImage::Format_Grayscale8},
                                           PngCase{"Grey16", QImage::Format_Grayscale16},
                                           PngCase{"Palette", QImage::Format_Indexed8},
                                           PngCase{"Interlaced", QImage::Format_ARGB32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pixel that covers many of the file's is their average, its colour weighed by how opaque each one is.
TEST_F(RegularFileTest, a_large_png_is_averaged_with_its_transparency_weighed) {
    QImage source(400, 400, QImage::Format_ARGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            source.setPixelColor(x, y, x % 2 ? QColor(Qt::transparent) : QColor(0, 0, 255));
    ASSERT_TRUE(source.save(path("stripes.png"), "PNG"));
    const QColor seen = readPictureFile(path("stripes.png"), 100).pixelColor(50, 50);
    EXPECT_NEAR(seen.alpha(), 128, 2);
    EXPECT_EQ(seen.red(), 0);
    EXPECT_GE(seen.blue(), 250) << "a clear pixel adds no black";
}

// A file cut short or a header that lies gives no picture, and nothing else happens.
TEST_F(RegularFileTest, a_damaged_large_png_gives_no_picture) {
    QImage source(800, 800, QImage::Format_RGBA64);
    source.fill(Qt::green);
    ASSERT_TRUE(source.save(path("whole.png"), "PNG"));
    QFile whole(path("whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    EXPECT_TRUE(readPictureFile(write("cut.png", bytes.left(bytes.size() / 2)), 64).isNull());
    QByteArray wrongCheck = bytes;
    wrongCheck[bytes.size() / 2] = char(wrongCheck[bytes.size() / 2] ^ 0x5a);
    EXPECT_TRUE(readPictureFile(write("flipped.png", wrongCheck), 64).isNull());
}

// One bit a pixel compresses to almost nothing: a file of a few KiB can declare a picture whose rows take seconds
// to gather. Past 64 Mi pixels it is refused before a row is read.
TEST_F(RegularFileTest, a_small_png_declaring_too_many_pixels_gives_no_picture) {
    QImage source(9000, 9000, QImage::Format_Mono); // 81 M pixels
    source.fill(0);
    ASSERT_TRUE(source.save(path("vast.png"), "PNG"));
    ASSERT_LT(QFileInfo(path("vast.png")).size(), 512 * 1024);
    const std::unique_ptr<QFile> file = openRegularFile(path("vast.png"));
    ASSERT_NE(file, nullptr);
    const std::optional<QImage> read = readScaledPng(*file, QSize(64, 64));
    ASSERT_TRUE(read.has_value()) << "a PNG this reader takes, not one for another reader";
    EXPECT_TRUE(read->isNull());
    EXPECT_TRUE(readPictureFile(path("vast.png"), 64).isNull());
}

// Past the two decoding turns, large pictures wait in line as work, not as parked threads: the callers go on at
// once, no thread of the shared pool is taken, no more than two decode at a time, and every picture arrives whole.
TEST_F(RegularFileTest, large_decodes_past_the_two_turns_wait_without_holding_a_thread) {
    QImage source(2100, 2100, QImage::Format_ARGB32); // over 16 MiB decoded
    source.fill(Qt::red);
    ASSERT_TRUE(source.save(path("large.png"), "PNG"));
    constexpr int count = 6;
    QMutex mutex;
    QList<QSize> sizes;
    std::atomic<int> mostAtOnce = 0;
    for (int i = 0; i < count; ++i)
        readPictureFile(path("large.png"), 0, [&](QImage picture) {
            const int running = largePictureDecodesRunning();
            int seen = mostAtOnce.load();
            while (running > seen && !mostAtOnce.compare_exchange_weak(seen, running)) {
            }
            const QMutexLocker lock(&mutex);
            sizes << picture.size();
        });
    EXPECT_LE(largePictureDecodesRunning(), 2);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    ASSERT_TRUE(quayline::test::waitUntil([&] {
        const QMutexLocker lock(&mutex);
        return sizes.size() == count;
    }));
    EXPECT_EQ(sizes, QList<QSize>(count, QSize(2100, 2100)));
    EXPECT_LE(mostAtOnce.load(), 2);
    EXPECT_TRUE(quayline::test::waitUntil([] { return largePictureDecodesRunning() == 0; }));
    EXPECT_EQ(largePictureDecodesWaiting(), 0);

    // The reader that answers at once takes a turn too, and hands the same picture.
    EXPECT_EQ(readPictureFile(path("large.png"), 0).size(), QSize(2100, 2100));
    EXPECT_EQ(largePictureDecodesRunning(), 0);
}

} // namespace
} // namespace platform
