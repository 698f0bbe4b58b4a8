// The file widgets' shared pieces: relative ages, image reduction, the empty face's text and the debounced folder
// watch on virtual time.

#include "core/DirectoryMonitor.h"
#include "widgets/files/FilesDirectoryWatcher.h"
#include "widgets/files/FilesEmptyState.h"
#include "widgets/files/FilesToolkit.h"

#include "core/Thumbnails.h"
#include "platform/RegularFile.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/BlankPng.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// One row of the age table. A negative secondsAgo puts the date after the reference, so -3600
// stands for a file dated an hour ahead, which reads as "Just now" rather than as a negative age.
struct AgeCase {
    // Becomes the suffix of the generated test's name, so it has to be unique within its table and
    // made of letters and digits.
    const char* name;
    qint64 secondsAgo;
    const char* expected;
};

class RelativeDateTextTest : public ::testing::TestWithParam<AgeCase> {};

TEST_P(RelativeDateTextTest, names_the_age_shortly) {
    // The reference is passed in rather than taken from the clock, and is in UTC, so the calendar
    // arithmetic gives the same answer on any day and in any time zone.
    const QDateTime reference(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(relativeDateText(reference.addSecs(-GetParam().secondsAgo), reference), GetParam().expected);
}

// 59 and 60 seconds sit on either side of the first step. Months are counted by the calendar, not
// as 30 days: 150 days before 15 June 2026 is 16 January, four whole months with the fifth a day
// short, hence "4 mo. ago". Three times 366 days reaches back to 13 June 2023, just past three
// whole years.
INSTANTIATE_TEST_SUITE_P(
    Ages, RelativeDateTextTest,
    ::testing::Values(AgeCase{"FiftyNineSeconds", 59, "Just now"}, AgeCase{"InTheFuture", -3600, "Just now"},
                      AgeCase{"OneMinute", 60, "1 min. ago"}, AgeCase{"ThreeHours", 3 * 3600, "3 hr. ago"},
                      AgeCase{"Yesterday", 86400, "yesterday"}, AgeCase{"ThreeDays", 3 * 86400, "3 days ago"},
                      AgeCase{"EightDays", 8 * 86400, "last week"}, AgeCase{"ThreeWeeks", 21 * 86400, "3 wk. ago"},
                      AgeCase{"FiveMonths", 150 * 86400, "4 mo. ago"},
                      AgeCase{"ThreeYears", 3 * 366 * 86400, "3 yr. ago"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReductionCase {
    const char* name;
    QSize size;
    // The limit for the longer side; zero or less means no limit.
    int maximum;
    QSize expected;
};

class DownsampledImageTest : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(DownsampledImageTest, keeps_the_aspect_and_never_a_zero_side) {
    QImage image(GetParam().size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    EXPECT_EQ(downsampledImage(image, GetParam().maximum).size(), GetParam().expected);
}

// 200 by 100 at a limit of 100 is scaled by a half to 100 by 50. 1000 by 1 at the same limit is
// scaled by a tenth, which would leave a height of 0.1, so the height is held at one pixel. A
// limit equal to the longer side changes nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, DownsampledImageTest,
                         ::testing::Values(ReductionCase{"ZeroKeeps", {200, 100}, 0, {200, 100}},
                                           ReductionCase{"NegativeKeeps", {200, 100}, -5, {200, 100}},
                                           ReductionCase{"EqualKeeps", {200, 100}, 200, {200, 100}},
                                           ReductionCase{"Halved", {200, 100}, 100, {100, 50}},
                                           ReductionCase{"ThinStaysOnePixel", {1000, 1}, 100, {100, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One slot and the text the empty face picks for it. The long text is given in each row, and
// hasShort tells whether a short one stands beside it.
struct EmptyCase {
    const char* name;
    QSizeF size;
    bool vertical;
    bool hasShort;
    const char* expected; // null: no text
};

class FilesEmptyStateTest : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(FilesEmptyStateTest, chooses_the_text_by_the_slot) {
    const EmptyCase& row = GetParam();
    const FilesEmptyState state{QStringLiteral("clock"),
                                QStringLiteral("long"),
                                row.hasShort ? std::optional<QString>(QStringLiteral("short")) : std::nullopt,
                                {row.size, row.vertical}};
    const std::optional<QString> shown = state.shownText();
    // The message after the last check reads the text only if that check fails, which is when
    // there is one to read.
    if (row.expected)
        EXPECT_EQ(shown, QString::fromLatin1(row.expected));
    else
        EXPECT_FALSE(shown.has_value()) << shown->toStdString();
}

// The two 40 by 100 rows differ only in hasShort: a tall vertical slot takes the short text, and
// without one shows nothing rather than fall back on the long text. The horizontal slot of 80 by
// 100 is taller than wide too, yet keeps the long text.
INSTANTIATE_TEST_SUITE_P(Slots, FilesEmptyStateTest,
                         ::testing::Values(EmptyCase{"Square", {40, 40}, false, true, "long"},
                                           EmptyCase{"TallVerticalShort", {40, 100}, true, true, "short"},
                                           EmptyCase{"TallVerticalNoShort", {40, 100}, true, false, nullptr},
                                           EmptyCase{"TallHorizontalWide", {80, 100}, false, true, "long"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The square slot has room for a long text, as the 40 by 40 row above shows, so it is the absent
// message that leaves the symbol alone.
TEST(FilesEmptyStateLoading, shows_the_symbol_alone_without_a_message) {
    const FilesEmptyState state{QStringLiteral("clock"), std::nullopt, std::nullopt, {{60, 60}, false}};
    EXPECT_FALSE(state.shownText().has_value());
}

class FilesDirectoryWatcherTest : public ::testing::Test {
protected:
    // From here timers run only when a test calls advance, so the pauses can be checked to the
    // millisecond.
    void SetUp() override { desktop.scheduler().takeControl(); }
    bool touch(const QString& folder, const QString& name) {
        QFile file(folder + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly);
    }
    // Lets the kernel's event reach the main thread, without moving virtual time.
    void deliver(int& seen) {
        // The count is taken after the file was touched, yet misses nothing: the event is handed
        // over only while the wait below runs the event loop.
        const int before = seen;
        test::waitUntil([&] { return seen > before; }, 2000ms);
    }

    // Outlives the watchers, which are locals of the tests and hold its scheduler.
    platform::sim::SimDesktop desktop;
    QTemporaryDir first;
    QTemporaryDir second;
};

TEST_F(FilesDirectoryWatcherTest, a_burst_of_changes_gives_one_callback_after_the_pause) {
    FilesDirectoryWatcher watcher(desktop.scheduler());
    int callbacks = 0;
    watcher.watch(first.path(), [&] { ++callbacks; });
    // Counting the raw events beside it tells when each has arrived.
    int events = 0;
    // A second, undebounced stream on the same folder. Without it a count of zero callbacks could
    // merely mean that the kernel's event had not come yet.
    std::unique_ptr<DirectoryChangeStream> raw = DirectoryMonitor::watch(first.path());
    QObject::connect(raw.get(), &DirectoryChangeStream::changed, [&] { ++events; });
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(touch(first.path(), QStringLiteral("f%1").arg(i)));
        deliver(events);
        // Shorter than the pause, so each new file arrives while the previous one's pause is still
        // running and starts it again.
        desktop.advance(100ms);
    }
    EXPECT_EQ(callbacks, 0) << "every change postpones the callback";
    // The loop's last step already spent 100 ms after the tenth change, so this reaches 399 ms and
    // the next step 401: the pause ends between the two.
    desktop.advance(299ms);
    EXPECT_EQ(callbacks, 0);
    desktop.advance(2ms);
    EXPECT_EQ(callbacks, 1);
    desktop.advance(2s);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(FilesDirectoryWatcherTest, a_new_watch_ends_the_old_one_and_a_missing_folder_stays_silent) {
    FilesDirectoryWatcher watcher(desktop.scheduler());
    int firstCalls = 0;
    int secondCalls = 0;
    watcher.watch(first.path(), [&] { ++firstCalls; });
    watcher.watch(second.path(), [&] { ++secondCalls; });
    int events = 0;
    std::unique_ptr<DirectoryChangeStream> raw = DirectoryMonitor::watch(first.path());
    QObject::connect(raw.get(), &DirectoryChangeStream::changed, [&] { ++events; });
    ASSERT_TRUE(touch(first.path(), QStringLiteral("a")));
    deliver(events);
    // Well past the pause, so a callback still pending for the first folder would have come by
    // now.
    desktop.advance(1s);
    EXPECT_EQ(firstCalls, 0);

    FilesDirectoryWatcher missing(desktop.scheduler());
    int missingCalls = 0;
    missing.watch(first.path() + QStringLiteral("/nowhere"), [&] { ++missingCalls; });
    desktop.advance(1s);
    EXPECT_EQ(missingCalls, 0);
}

// Asks for the thumbnails all at once and gives their answers in order, once every one is in.
std::vector<std::optional<QImage>> thumbnails(const QString& path, const std::vector<double>& sizes) {
    // Sized beforehand so that each answer goes to the place of its request, in whatever order
    // they arrive.
    std::vector<std::optional<QImage>> answers(sizes.size());
    size_t answered = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        loadFileThumbnail(QUrl::fromLocalFile(path), sizes[i], 1,
                          [&answers, &answered, i](std::optional<QImage> image) {
                              answers[i] = std::move(image);
                              ++answered;
                          });
    // An EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(test::waitUntil([&] { return answered == sizes.size(); }, std::chrono::seconds(120)));
    return answers;
}

TEST(FileThumbnailTest, a_picture_of_more_pixels_than_any_is_decoded_at_gives_none) {
    QTemporaryDir folder;
    const QString huge = folder.filePath(QStringLiteral("huge.png"));
    // A pixel wider and taller than the largest square decoded: a larger one takes minutes to write on a busy disk.
    const int side = int(std::sqrt(double(platform::largestPicturePixels))) + 1;
    // The side is the root of the limit cut to a whole number, plus one, so its square always
    // exceeds the limit: for a limit of 90 pixels it would be 10, giving 100.
    ASSERT_TRUE(test::writeBlankPng(huge, side));
    const auto answers = thumbnails(huge, {128});
    // The request is still answered, with an empty value; without an answer the wait in the helper
    // would fail.
    EXPECT_FALSE(answers[0].has_value());
    EXPECT_EQ(decodeDownsampledImage(huge, 128), std::nullopt);
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(imageThumbnail(&file, 192), std::nullopt) << "nor a copy of it on the clipboard";
}

TEST(FileThumbnailTest, a_file_is_decoded_once_for_every_widget_that_shows_it_at_a_size) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(20, 120, 200));
    ASSERT_TRUE(photo.save(path, "PNG"));
    // The three equal requests go out before any answer is awaited, which is what lets them share
    // one decoding.
    const auto first = thumbnails(path, {100, 100, 100, 50});
    ASSERT_TRUE(first[0] && first[1] && first[2] && first[3]);
    // 640 by 480 scaled to a width of 100 gives a height of 480 * 100 / 640 = 75.
    EXPECT_EQ(first[0]->size(), QSize(100, 75));
    // Copies of a QImage share their cache key, while a second decoding would get a new one even
    // with equal pixels.
    EXPECT_EQ(first[1]->cacheKey(), first[0]->cacheKey()) << "asked while it was decoded: the same picture";
    EXPECT_EQ(first[2]->cacheKey(), first[0]->cacheKey());
    EXPECT_EQ(first[3]->width(), 50) << "another size is another picture";
    EXPECT_EQ(thumbnails(path, {100})[0]->cacheKey(), first[0]->cacheKey()) << "asked again later";

    // A changed file is a new picture.
    photo.fill(QColor(200, 20, 20));
    ASSERT_TRUE(photo.save(path, "PNG"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    // Moves the modification time clearly ahead, since both saves may fall within one step of the
    // file system's clock and the path stays the same.
    ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    saved.close();
    const auto changed = thumbnails(path, {100})[0];
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->cacheKey(), first[0]->cacheKey());
    // The middle of the 100 by 75 picture; the first photo had a red of 20 there, so this shows
    // the new contents were decoded.
    EXPECT_EQ(changed->pixelColor(50, 37).red(), 200);
}

} // namespace
} // namespace quayline
