/*
 * Checks the thumbnail cache alone and then the view that draws from it, with a fake lookup in
 * place of the real preview maker. The fake records its calls and answers from the event loop, so
 * tests can count lookups and must wait for results. Files are made in temporary directories
 * because cache keys depend on real paths and modification times. In the view tests the icon is
 * red and the made previews are blue, so one centre pixel tells which of them is showing.
 */
#include "panels/shelf/FileThumbnailCache.h"
#include "panels/shelf/FileThumbnailView.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

// A lookup that answers later on the main thread, with an image of the asked size in pixels or none.
struct FakeLookup {
    struct Call {
        QUrl url;
        QSizeF size;
        double scale = 0;
    };
    std::vector<Call> calls;
    // Read when a lookup is called, so changing it later does not affect an answer already on its
    // way.
    bool fails = false;
    QColor colour = Qt::blue;

    // The returned function keeps a pointer to this object, which therefore has to outlive any
    // cache using it.
    FileThumbnailCache::Lookup lookup() {
        return [this](const QUrl& url, QSizeF size, double scale, ThumbnailCompletion done) {
            calls.push_back({url, size, scale});
            std::optional<QImage> image;
            if (!fails) {
                // The image is the asked size times the scale: 32 x 32 at scale 2 gives 64 x 64
                // pixels of four bytes.
                image = QImage((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
                image->fill(colour);
            }
            // The image is fixed now but delivered by a zero timer, after the caller has returned
            // to the event loop.
            QTimer::singleShot(0, [image, done = std::move(done)] { done(image, image ? QString() : "none"); });
            return ThumbnailRequest();
        };
    }
};

// Creates an empty file, closed again when the QFile goes out of scope. Its content does not
// matter, since the fake lookup reads none.
QString makeFile(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
}

// Asks the cache and waits for its answer, which never comes inside the call.
std::optional<QImage> ask(FileThumbnailCache& cache, const QUrl& url, double size) {
    bool answered = false, answeredInCall = false;
    std::optional<QImage> result;
    cache.thumbnail(url, size, [&](const std::optional<QImage>& image) {
        answered = true;
        result = image;
    });
    // Saved before the event loop runs again, so it is true only if the callback ran inside the
    // call.
    answeredInCall = answered;
    EXPECT_FALSE(answeredInCall);
    EXPECT_TRUE(test::waitUntil([&] { return answered; }));
    return result;
}

// --- the cache ---

TEST(FileThumbnailCacheTest, keys_a_file_by_its_path_and_seconds_since_2001) {
    QTemporaryDir dir;
    const QString path = makeFile(dir, "photo.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // The time is given in milliseconds: 787654321500 makes 787654321.5 seconds in the key.
    ASSERT_TRUE(file.setFileTime(reference.addMSecs(787654321500), QFileDevice::FileModificationTime));
    EXPECT_EQ(FileThumbnailCache::cacheKey(QUrl::fromLocalFile(path)), path + "|787654321.5");
    ASSERT_TRUE(file.setFileTime(reference.addSecs(42), QFileDevice::FileModificationTime));
    // Whole seconds keep one decimal, so 42 is written as 42.0.
    EXPECT_EQ(FileThumbnailCache::cacheKey(QUrl::fromLocalFile(path)), path + "|42.0");
    // A missing file still has a key, with 0.0 as its time.
    EXPECT_EQ(FileThumbnailCache::cacheKey(QUrl::fromLocalFile(dir.filePath("gone"))), dir.filePath("gone") + "|0.0");
}

TEST(FileThumbnailCacheTest, makes_a_preview_at_the_rounded_up_size_once_and_answers_later_from_the_cache) {
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(makeFile(dir, "a.png"));
    FakeLookup fake;
    FileThumbnailCache cache(fake.lookup(), [] { return 2.0; });

    // 31.2 is rounded up to 32 points, which at scale 2 makes 64 pixels a side and costs 64 x 64 x
    // 4 = 16384 bytes.
    const auto made = ask(cache, url, 31.2);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].size, QSizeF(32, 32));
    EXPECT_EQ(fake.calls[0].scale, 2.0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), QSize(64, 64));
    EXPECT_EQ(cache.totalCost(), 64 * 64 * 4);

    EXPECT_TRUE(ask(cache, url, 31.2));
    EXPECT_EQ(fake.calls.size(), 1u) << "the second view is served from the cache";
    EXPECT_TRUE(cache.cached(FileThumbnailCache::cacheKey(url)));

    // A changed file is another key; its old preview stays until evicted.
    const QString oldKey = FileThumbnailCache::cacheKey(url);
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A day ahead, so the time surely differs from the one the file got when it was created.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(1), QFileDevice::FileModificationTime));
    EXPECT_TRUE(ask(cache, url, 31.2));
    EXPECT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_TRUE(cache.cached(oldKey));
}

TEST(FileThumbnailCacheTest, a_file_without_a_preview_or_a_web_link_gets_none_and_is_asked_again) {
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(makeFile(dir, "notes.bin"));
    FakeLookup fake;
    fake.fails = true;
    FileThumbnailCache cache(fake.lookup(), [] { return 1.0; });
    EXPECT_FALSE(ask(cache, url, 64));
    // A failed lookup leaves nothing in the cache, so the second request has to reach the lookup
    // again.
    EXPECT_FALSE(ask(cache, url, 64));
    EXPECT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_FALSE(ask(cache, QUrl("https://example.org/a.png"), 64));
    // The count stays at two: the web link is answered without a lookup.
    EXPECT_EQ(fake.calls.size(), 2u);
}

TEST(FileThumbnailCacheTest, keeps_at_most_256_previews_and_32_mib_dropping_the_least_recently_used) {
    QTemporaryDir dir;
    FakeLookup fake;
    FileThumbnailCache cache(fake.lookup(), [] { return 1.0; });
    std::vector<QUrl> small;
    for (int i = 0; i < 260; ++i) {
        small.push_back(QUrl::fromLocalFile(makeFile(dir, QStringLiteral("s%1").arg(i))));
        ASSERT_TRUE(ask(cache, small.back(), 8));
        if (i == 0) continue;
        // The first one is used again and again, so it is never the least recent.
        ASSERT_TRUE(cache.cached(FileThumbnailCache::cacheKey(small.front())));
    }
    EXPECT_EQ(cache.count(), 256);
    EXPECT_TRUE(cache.cached(FileThumbnailCache::cacheKey(small[0])));
    EXPECT_FALSE(cache.cached(FileThumbnailCache::cacheKey(small[1])));
    EXPECT_TRUE(cache.cached(FileThumbnailCache::cacheKey(small[259])));

    // 2048 × 2048 pixels are 16 MiB: two fit beside the small ones only once these have made room.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ask(cache, QUrl::fromLocalFile(makeFile(dir, QStringLiteral("big%1").arg(i))), 2048));
    // The small previews cost 256 bytes each. Two big ones fill 32 MiB exactly, so the small ones
    // have to go first, and the third big one then pushes out big0.
    EXPECT_LE(cache.totalCost(), FileThumbnailCache::costLimit);
    EXPECT_FALSE(cache.cached(FileThumbnailCache::cacheKey(QUrl::fromLocalFile(dir.filePath("big0")))));
    EXPECT_TRUE(cache.cached(FileThumbnailCache::cacheKey(QUrl::fromLocalFile(dir.filePath("big2")))));
}

// --- the view ---

class FileThumbnailViewTest : public ::testing::Test {
protected:
    FileThumbnailViewTest() {
        QPixmap red(32, 32);
        red.fill(Qt::red);
        icon = QIcon(red);
        url = QUrl::fromLocalFile(makeFile(dir, "photo.png"));
    }

    std::unique_ptr<FileThumbnailView> makeView(FileThumbnailView::Inputs inputs) {
        auto view = std::make_unique<FileThumbnailView>(desktop.platform(), std::move(inputs), &cache);
        view->resize(40, 40);
        return view;
    }
    FileThumbnailView::Inputs inputs(double delay, bool shows = true) {
        return {url, icon, 32, shows, delay, std::nullopt};
    }
    // The view is 40 x 40, so (20, 20) lies in the middle of the 32-point icon or preview.
    static QColor centre(QWidget& view) { return view.grab().toImage().pixelColor(20, 20); }

    test::TemporarySettingsStore settings;
    SimDesktop desktop;
    QTemporaryDir dir;
    QUrl url;
    QIcon icon;
    // Declared before the cache, whose lookup points to it.
    FakeLookup fake;
    FileThumbnailCache cache{fake.lookup(), [] { return 1.0; }};
};

TEST_F(FileThumbnailViewTest, a_preview_at_hand_shows_on_the_first_frame_unless_previews_are_off_and_nothing_is_asked) {
    QImage blue(32, 32, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows);
        FileThumbnailView::Inputs in = inputs(0, shows);
        in.thumbnail = blue;
        auto view = makeView(in);
        view->show();
        EXPECT_EQ(view->thumbnailOpacity(), shows ? 1.0 : 0.0);
        EXPECT_EQ(centre(*view), shows ? QColor(Qt::blue) : QColor(Qt::red));
        // Gives a delayed lookup the time to start, so that the empty call list afterwards means
        // something.
        desktop.advance(1s);
    }
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(FileThumbnailViewTest, asks_once_the_delay_has_passed_and_fades_the_preview_in_over_the_icon) {
    auto view = makeView(inputs(0.35));
    view->show();
    EXPECT_EQ(centre(*view), QColor(Qt::red));
    // One millisecond short of the 0.35 second delay; the next step reaches it exactly.
    desktop.advance(349ms);
    EXPECT_TRUE(fake.calls.empty());
    desktop.advance(1ms);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].url, url);
    ASSERT_TRUE(test::waitUntil([&] { return view->thumbnail().has_value(); }));
    ASSERT_TRUE(test::waitUntil([&] { return view->thumbnailOpacity() == 1.0; }));
    EXPECT_EQ(centre(*view), QColor(Qt::blue));
}

TEST_F(FileThumbnailViewTest, asks_at_the_pixel_ratio_of_the_screen_it_is_on) {
    // The cache's own scale is deliberately one the screen should not have, so a call made with it
    // would show that the view's ratio was not passed on.
    FileThumbnailCache mainScreenAt3(fake.lookup(), [] { return 3.0; });
    FileThumbnailView view(desktop.platform(), inputs(0), &mainScreenAt3);
    view.resize(40, 40);
    view.show();
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].scale, view.devicePixelRatioF());
    EXPECT_NE(fake.calls[0].scale, 3.0);
}

TEST_F(FileThumbnailViewTest, at_full_animation_speed_the_preview_replaces_the_icon_at_once) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    auto view = makeView(inputs(0));
    view->show();
    ASSERT_EQ(fake.calls.size(), 1u) << "no delay: asked at once";
    ASSERT_TRUE(test::waitUntil([&] { return view->thumbnail().has_value(); }));
    // Read as soon as the preview is there, with no time allowed for a fade.
    EXPECT_EQ(view->thumbnailOpacity(), 1.0);
}

TEST_F(FileThumbnailViewTest, a_view_that_goes_within_its_delay_asks_nothing_and_an_old_file_answer_is_dropped) {
    auto hidden = makeView(inputs(0.35));
    hidden->show();
    desktop.advance(200ms);
    // Hiding and destroying are two ways to go; both must cancel the pending request 150 ms before
    // it is due.
    hidden->hide();
    auto removed = makeView(inputs(0.35));
    removed->show();
    desktop.advance(200ms);
    removed.reset();
    desktop.advance(1s);
    EXPECT_TRUE(fake.calls.empty());

    auto moved = makeView(inputs(0));
    moved->show();
    ASSERT_EQ(fake.calls.size(), 1u);
    const QUrl other = QUrl::fromLocalFile(makeFile(dir, "other.png"));
    // The first answer already carries its blue image, and only the second lookup will fail. Any
    // blue seen at the end could therefore only come from the old file.
    fake.fails = true;
    moved->setURL(other);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[1].url, other);
    desktop.settle();
    // Delivers the answers waiting on zero timers; without it the checks below would pass before
    // the old one arrived.
    QCoreApplication::processEvents();
    EXPECT_FALSE(moved->thumbnail()) << "the first file's preview is not the second's";
    EXPECT_EQ(centre(*moved), QColor(Qt::red));
}

} // namespace
} // namespace quayline
