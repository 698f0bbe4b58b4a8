#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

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

} // namespace
} // namespace platform
