/*
 * Exercises marketplace previews end to end: a loopback https server delivers pictures to the
 * shared loader, which checks them, stores the file, and keeps scaled images in a memory cache
 * that the artwork view also draws from. Tests judge the outcome by the returned image, the
 * server's request count, the debug log and the files left on disk. Loader, memory cache, trusted
 * certificates and logger are shared by the whole process, so the fixture sets them up before each
 * test and resets them afterwards. One further test runs in a child process, because it has to
 * destroy the application object.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"

#include "PreviewPictures.h"
#include "core/DebugLogger.h"
#include "core/HttpsFetcher.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/LoopbackHttpsServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/framework/WidgetTintedFace.h"
#include "widgets/framework/marketplace/MarketplacePreviewCache.h"
#include "widgets/framework/marketplace/MarketplacePreviewFile.h"
#include "widgets/framework/marketplace/MarketplacePreviewLoader.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The server's path has a leading slash, while the entry's `preview` is relative to the base URL.
// The two must name the same file, or the request counts stay at 0.
const QString clockPath = QStringLiteral("/previews/clock.png");

// Passing `std::nullopt` gives an entry with no preview at all, which the view treats differently
// from a preview that fails to load.
MarketplaceWidgetEntry clockEntry(std::optional<QString> preview = QStringLiteral("previews/clock.png")) {
    MarketplaceWidgetEntry entry;
    entry.id = QStringLiteral("com.example.clock");
    entry.name = QStringLiteral("World Clock");
    entry.iconSymbol = QStringLiteral("clock");
    entry.preview = std::move(preview);
    return entry;
}

TEST(MarketplacePreviewCacheTest, holds_at_most_48_mebibytes_at_4_bytes_a_pixel) {
    MarketplacePreviewCache::clear();
    // One picture takes 1080 × 608 × 4 = 2,626,560 bytes, so 19 take 49,904,640 and 20 would take
    // 52,531,200. The inserted copies share their pixels, yet each key counts in full.
    const QImage full(1080, 608, QImage::Format_ARGB32_Premultiplied);
    // 19 full-size pictures fit in 50,331,648 bytes; the 20th pushes one out.
    for (int index = 0; index < 20; ++index)
        MarketplacePreviewCache::insert(QString::number(index), full);
    EXPECT_EQ(MarketplacePreviewCache::count(), 19);
    const QImage card(600, 338, QImage::Format_ARGB32_Premultiplied);
    // The 19 pictures leave 427,008 bytes free and this one needs 600 × 338 × 4 = 811,200, so room
    // has to be made. The new picture must not be the one that goes.
    MarketplacePreviewCache::insert(QStringLiteral("card"), card);
    const std::optional<QImage> kept = MarketplacePreviewCache::image(QStringLiteral("card"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), card.size());
    MarketplacePreviewCache::clear();
    EXPECT_EQ(MarketplacePreviewCache::count(), 0);
}

// Previews served from a loopback https server into a cache folder of the test's own.
class MarketplaceArtworkTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but `TearDown` still runs.
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("run"))));
        HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
        MarketplacePreviewLoader::shared().setBaseUrl(server.baseUrl());
        MarketplacePreviewCache::clear();
        // Debug mode is on before the logger is installed and starts observing, as the tests read
        // their evidence from its lines.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
    }
    // Runs before the fixture's members are destroyed, so the logger is gone while the scheduler
    // and clock it was given by `desktop` still exist.
    void TearDown() override {
        DebugLogger::uninstall();
        MarketplacePreviewCache::clear();
        MarketplacePreviewLoader::shared().setBaseUrl(QUrl());
        HttpsFetcher::clearTrustedCertificatesForTesting();
    }

    // Asked for anew on each call. `value()` throws if there is no folder to name.
    QString folder() const { return MarketplacePreviewFile::directory().value(); }
    QString stored(const QString& name = QStringLiteral("clock.png")) const {
        return folder() + QLatin1Char('/') + name;
    }
    // A failed assertion ends only this helper, not the calling test. Calls share one picture
    // file, each writing over the last.
    void serve(test::PreviewPicture kind, const QString& path = clockPath) {
        const QString made = pictures.filePath(QStringLiteral("picture"));
        ASSERT_TRUE(test::writePreviewPicture(kind, made));
        server.serveFile(path, made);
    }
    // A null image is a valid answer meaning no picture, so the optional tells it apart from no
    // answer yet. A timeout also returns a null image, but fails the test through the expectation.
    QImage load(const MarketplaceWidgetEntry& entry, qreal width) {
        QObject receiver;
        std::optional<QImage> answer;
        MarketplacePreviewLoader::shared().load(entry, width, &receiver, [&](QImage image) { answer = image; });
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 30s));
        return answer.value_or(QImage());
    }
    // The marketplace's lines, from the message on.
    QStringList log() {
        const QString tag = QStringLiteral("[Marketplace] ");
        QStringList lines = test::debugLogLines(desktop, tag);
        // Cuts off everything up to and including the tag, so a line ending in "[Marketplace]
        // Preview rejected - clock.png" becomes "Preview rejected - clock.png".
        for (QString& line : lines)
            line = line.mid(line.indexOf(tag) + tag.size());
        return lines;
    }
    // Nothing but checked previews in the folder, and no download left behind in the temporary folder.
    QStringList leftovers() const {
        QStringList found = QDir(root.filePath(QStringLiteral("run")))
                                .entryList(QStringList{QStringLiteral("MarketplacePreview-*")}, QDir::Files);
        // A refused picture must not reach its final name either, so the stored file counts as a
        // leftover too. Tests of refused downloads expect an empty list.
        if (QFileInfo::exists(stored())) found << stored();
        return found;
    }

    test::TemporarySettingsStore settings;
    test::LoopbackHttpsServer server;
    QTemporaryDir root;
    QTemporaryDir pictures;
    // Both variables use `root` in their initialisers, so it must be declared above them. Members
    // are destroyed in reverse order, which ends the overrides before the folder is removed.
    // `desktop` comes last and is built with both in place.
    test::ScopedEnvironmentVariable cacheHome{"XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toUtf8()};
    test::ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", root.filePath(QStringLiteral("run")).toUtf8()};
    platform::sim::SimDesktop desktop;
};

TEST_F(MarketplaceArtworkTest, a_good_preview_is_fetched_once_and_kept_per_width) {
    serve(test::PreviewPicture::good);
    // The height follows the 1080 by 608 shape: 600 × 608 / 1080 is 337.8, rounded to 338. The
    // image is kept for the `cacheKey` comparison below, which holds only if the later load hands
    // out the same pixel data instead of decoding the file again.
    const QImage card = load(clockEntry(), 600);
    EXPECT_EQ(card.size(), QSize(600, 338));
    EXPECT_EQ(server.requestCount(clockPath), 1);
    EXPECT_TRUE(MarketplacePreviewFile::isValid(stored()));

    // The detail view's width shares the file and keeps an entry of its own.
    EXPECT_EQ(load(clockEntry(), 1080).width(), 1080);
    EXPECT_EQ(server.requestCount(clockPath), 1);
    EXPECT_EQ(MarketplacePreviewCache::count(), 2);
    EXPECT_TRUE(MarketplacePreviewCache::image(QStringLiteral("clock.png@600")));
    EXPECT_TRUE(MarketplacePreviewCache::image(QStringLiteral("clock.png@1080")));
    // A second card of the widget takes the same entry.
    EXPECT_EQ(load(clockEntry(), 600).cacheKey(), card.cacheKey());
    // Two widths still make one file: the scaled versions exist in memory only.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("clock.png")});
}

TEST_F(MarketplaceArtworkTest, a_missing_preview_is_logged_as_rejected_and_tried_again_next_time) {
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    // Nothing is served at this path. Two requests for two loads show that a refusal is not
    // remembered.
    EXPECT_EQ(server.requestCount(clockPath), 2);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Preview rejected - clock.png"),
                                  QStringLiteral("Preview rejected - clock.png")}));
    EXPECT_EQ(leftovers(), QStringList());
}

struct RefusedCase {
    const char* name;
    test::PreviewPicture picture;
    QString logged;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter from `WithParamInterface` because the fixture already derives from
// `::testing::Test`; `TestWithParam` would bring in that base a second time.
class RefusedPreviewTest : public MarketplaceArtworkTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPreviewTest, is_not_stored) {
    serve(GetParam().picture);
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    // The request did go out, so the refusal comes from judging what arrived.
    EXPECT_EQ(server.requestCount(clockPath), 1);
    const QStringList lines = log();
    // Has to be an assertion that stops the test, since `first()` on an empty list is undefined.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(GetParam().logged)) << lines.first().toStdString();
    EXPECT_EQ(leftovers(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, RefusedPreviewTest,
    ::testing::Values(
        // Stopped by the byte limit while it arrives.
        RefusedCase{"too_many_bytes", test::PreviewPicture::noisy, QStringLiteral("Preview rejected - clock.png")},
        RefusedCase{"wrong_size", test::PreviewPicture::wrongSize, QStringLiteral("Preview rejected - clock.png")},
        RefusedCase{"jpeg_named_png", test::PreviewPicture::jpeg, QStringLiteral("Preview rejected - clock.png")},
        RefusedCase{"two_frames", test::PreviewPicture::twoFrames, QStringLiteral("Preview rejected - clock.png")}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(MarketplaceArtworkTest, an_endless_download_is_stopped_at_the_limit) {
    // 64 MiB is 67,108,864 bytes. Stopping at the limit is logged as a rejection, not as a failed
    // download.
    server.serveZeros(clockPath, qint64(64) * 1024 * 1024, false);
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Preview rejected - clock.png"));
    EXPECT_EQ(leftovers(), QStringList());
}

// Qt's TLS backends leave as the application object announces its end: a download connection still open then is
// closed on the network thread, which brings the TLS plugin back up half-way through the teardown and leaves it
// behind. A child process of the test's own downloads a preview that is stopped half-way, ends as a test does (server
// gone, folders removed), then ends its application.
TEST(MarketplacePreviewLoaderEndTest, the_loader_goes_before_the_application_announces_its_end) {
    // The threadsafe style starts the test binary afresh for the child instead of only forking,
    // which would carry over just the calling thread of a process that also has a network thread.
    // The child exits with 0 only if the preview was refused, the loader was gone in time and Qt
    // gave no warning.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::optional<QImage> answer;
            {
                test::LoopbackHttpsServer server;
                QTemporaryDir root;
                const QString picture = root.filePath(QStringLiteral("picture"));
                test::ScopedEnvironmentVariable cacheHome("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toUtf8());
                test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", root.path().toUtf8());
                if (server.isRunning() && test::writePreviewPicture(test::PreviewPicture::noisy, picture)) {
                    // A plain `if` guards these steps: when the setup fails, `answer` stays empty,
                    // `refused` is false and the child exits with 1. Server, folder and variables
                    // end with the enclosing block, before the application is deleted.
                    server.serveFile(clockPath, picture);
                    HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
                    MarketplacePreviewLoader::shared().setBaseUrl(server.baseUrl());
                    QObject receiver;
                    MarketplacePreviewLoader::shared().load(clockEntry(), 600, &receiver,
                                                            [&](QImage image) { answer = image; });
                    // The result needs no check, as a timeout also leaves `answer` empty and so
                    // fails the child.
                    test::waitUntil([&] { return answer.has_value(); }, 30s);
                }
            }
            const bool refused = answer && answer->isNull();
            const QPointer<MarketplacePreviewLoader> loader(&MarketplacePreviewLoader::shared());
            bool outlived = false;
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [&] { outlived = !loader.isNull(); });
            static QStringList warnings;
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // The handler must convert to a plain function pointer and so cannot capture; that
                // is why `warnings` is static. Everything above debug and info level counts
                // against the run.
                if (type != QtDebugMsg && type != QtInfoMsg) warnings << text;
            });
            delete QCoreApplication::instance();
            qInstallMessageHandler(nullptr);
            std::fprintf(stderr, "refused %d, loader outlived %d, warnings: %s\n", refused, outlived,
                         qPrintable(warnings.join(QStringLiteral("; "))));
            std::fflush(stderr);
            std::_Exit(refused && !outlived && warnings.isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MarketplaceArtworkTest, a_preview_folder_that_cannot_be_made_is_logged_and_keeps_nothing) {
    const QString blocker = root.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Overrides the fixture's cache folder for this test. The path is an ordinary file, so no
    // folder can be created below it.
    test::ScopedEnvironmentVariable cacheIsAFile("XDG_CACHE_HOME", blocker.toUtf8());
    serve(test::PreviewPicture::good);
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 1);
    // A storage problem is logged as a failed download, unlike a picture that is refused. Only the
    // start is compared, because a reason follows the colon.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Preview download failed - clock.png: ")));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(MarketplaceArtworkTest, without_a_server_nothing_is_sent) {
    MarketplacePreviewLoader::shared().setBaseUrl(QUrl());
    // The picture is available on the running server, so a count of 0 can only mean that no
    // request was made.
    serve(test::PreviewPicture::good);
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    EXPECT_EQ(server.requestCount(clockPath), 0);
    EXPECT_EQ(log().size(), 1);
}

TEST_F(MarketplaceArtworkTest, a_damaged_cached_file_is_deleted_and_the_next_load_fetches_it_again) {
    // `SetUp` creates only the runtime folder, so the preview folder must exist before a file can
    // be planted in it.
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(test::writePreviewPicture(test::PreviewPicture::notAPicture, stored()));
    serve(test::PreviewPicture::good);
    EXPECT_TRUE(load(clockEntry(), 600).isNull());
    EXPECT_FALSE(QFileInfo::exists(stored()));
    // The first load finds the damaged file, deletes it and answers null without asking the
    // server. Only the second load, with no file left, sends a request.
    EXPECT_EQ(server.requestCount(clockPath), 0);
    EXPECT_EQ(load(clockEntry(), 600).width(), 600);
    EXPECT_EQ(server.requestCount(clockPath), 1);
}

TEST_F(MarketplaceArtworkTest, an_entry_without_a_plain_preview_name_sends_nothing) {
    const QString path = QStringLiteral("/previews/my_widget.png");
    serve(test::PreviewPicture::good, path);
    MarketplaceWidgetArtwork artwork(clockEntry(QStringLiteral("previews/my_widget.png")), 10, 600);
    artwork.show();
    // Asks the loader directly as well, so the count below covers both the view and a plain load.
    EXPECT_TRUE(load(clockEntry(QStringLiteral("previews/my_widget.png")), 600).isNull());
    EXPECT_EQ(server.requestCount(path), 0);
    EXPECT_TRUE(artwork.picture().isNull());
    EXPECT_TRUE(artwork.face()->isVisible());
    // The face is built from the entry alone, with its id and `iconSymbol`, so it needs no
    // download.
    EXPECT_EQ(artwork.face()->id(), QStringLiteral("com.example.clock"));
    EXPECT_EQ(artwork.face()->symbol(), QStringLiteral("clock"));
}

TEST_F(MarketplaceArtworkTest, the_view_shows_the_face_until_the_picture_fades_in) {
    serve(test::PreviewPicture::good);
    MarketplaceWidgetArtwork artwork(clockEntry(), 10, 600);
    // About 300 by 169, which the pixel positions checked at the end rely on.
    artwork.resize(300, artwork.heightForWidth(300));
    EXPECT_EQ(artwork.heightForWidth(1080), 608);
    // No real opacity is -1, so a value of 0 later proves that the signal came and that the fade
    // had not yet begun.
    qreal opacityOnArrival = -1;
    QObject::connect(&artwork, &MarketplaceWidgetArtwork::pictureChanged,
                     [&] { opacityOnArrival = artwork.pictureOpacity(); });
    artwork.show();
    EXPECT_TRUE(artwork.face()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !artwork.picture().isNull(); }, 30s));
    EXPECT_EQ(artwork.picture().width(), 600);
    // The face goes as soon as the picture arrives, not when the fade ends.
    EXPECT_FALSE(artwork.face()->isVisible());
    EXPECT_EQ(opacityOnArrival, 0);
    EXPECT_TRUE(test::waitUntil([&] { return artwork.pictureOpacity() == 1; }));
    // The picture fills the frame, whose corners are cut round.
    const QImage shown = artwork.grab().toImage();
    // The corner pixel lies outside the rounding and must not have the picture's colour. The
    // middle of the frame and a point 2 pixels below its top edge must have it, so the picture
    // leaves no band at the top.
    EXPECT_NE(QColor(shown.pixel(0, 0)).rgb(), QColor(40, 120, 200).rgb());
    EXPECT_EQ(QColor(shown.pixel(150, 80)).rgb(), QColor(40, 120, 200).rgb());
    EXPECT_EQ(QColor(shown.pixel(150, 2)).rgb(), QColor(40, 120, 200).rgb());
}

TEST_F(MarketplaceArtworkTest, a_cached_picture_shows_in_the_first_frame_and_at_speed_four_nothing_fades) {
    serve(test::PreviewPicture::good);
    ASSERT_FALSE(load(clockEntry(), 600).isNull());
    // The constructor takes the picture from the memory cache left by the load above; no event
    // loop runs before the checks.
    MarketplaceWidgetArtwork cached(clockEntry(), 10, 600);
    EXPECT_FALSE(cached.picture().isNull());
    // The view was never shown, so `isVisible()` would be false for any child. `isVisibleTo` tells
    // whether the face would appear along with the view.
    EXPECT_FALSE(cached.face()->isVisibleTo(&cached));
    EXPECT_EQ(cached.pictureOpacity(), 1);

    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    // Width 1080 has no memory entry yet, so the picture arrives later even though its file is
    // already on disk. That gives the missing fade something to show up in.
    MarketplaceWidgetArtwork detail(clockEntry(), 14, 1080);
    EXPECT_TRUE(detail.picture().isNull());
    qreal opacityOnArrival = -1;
    QObject::connect(&detail, &MarketplaceWidgetArtwork::pictureChanged,
                     [&] { opacityOnArrival = detail.pictureOpacity(); });
    detail.show();
    ASSERT_TRUE(test::waitUntil([&] { return !detail.picture().isNull(); }, 30s));
    EXPECT_EQ(opacityOnArrival, 1);
}

TEST_F(MarketplaceArtworkTest, a_changed_preview_reloads_and_one_that_cannot_load_keeps_the_picture) {
    serve(test::PreviewPicture::good);
    serve(test::PreviewPicture::good, QStringLiteral("/previews/other.png"));
    MarketplaceWidgetArtwork artwork(clockEntry(), 10, 600);
    artwork.show();
    ASSERT_TRUE(test::waitUntil([&] { return !artwork.picture().isNull(); }, 30s));

    // Created after the first picture has arrived, so it counts only the changes that follow.
    QSignalSpy changes(&artwork, &MarketplaceWidgetArtwork::pictureChanged);
    artwork.setWidget(clockEntry(QStringLiteral("previews/other.png")));
    ASSERT_TRUE(test::waitUntil([&] { return changes.count() == 1; }, 30s));
    EXPECT_EQ(server.requestCount(QStringLiteral("/previews/other.png")), 1);

    // A name that gives no file, and a picture the server does not have, leave the picture.
    artwork.setWidget(clockEntry(QStringLiteral("previews/a.b.png")));
    // Lets any queued answer reach the view; without it the check could pass merely because
    // nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(artwork.picture().isNull());
    artwork.setWidget(clockEntry(QStringLiteral("previews/missing.png")));
    ASSERT_TRUE(test::waitUntil([&] { return log().contains(QStringLiteral("Preview rejected - missing.png")); }, 30s));
    // The log line can come before the answer reaches the view, so pending events run once more
    // before the picture is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(artwork.picture().isNull());
    // Still the one change from other.png: neither failed preview raised the signal.
    EXPECT_EQ(changes.count(), 1);

    // An entry with no preview clears the picture at once, with no events processed, whereas a
    // preview that fails to load keeps the old one.
    artwork.setWidget(clockEntry(std::nullopt));
    EXPECT_TRUE(artwork.picture().isNull());
    EXPECT_TRUE(artwork.face()->isVisible());
}

} // namespace
} // namespace quayline
