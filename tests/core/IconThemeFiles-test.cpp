/*
 * Checks IconThemeFiles against real folders of icon themes built in a temporary directory.
 * IconThemeFixture lays out indexes, zero-byte pictures and links, and hands their folders over as
 * the Sources that lookups work from. One table of lookups runs twice, with the folders listed and
 * with cache files written by gtk-update-icon-cache. Further tests shift modification times to
 * decide whether a cache is believed, damage a cache byte by byte, and put a pipe or a huge sparse
 * file where a picture or an index belongs.
 */
#include "core/IconThemeFiles.h"

#include "core/IconThemeCache.h"
#include "core/ThemeFileIcon.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

// Two folders of themes: "Mine" inherits "Parent"; hicolor, the base, comes last; a plain picture folder after
// them. The user's folder holds one more size of Mine's.
struct IconThemeFixture {
    QTemporaryDir root;

    IconThemeFixture() {
        // These ranges decide the lookups below. A folder without a Type counts as Threshold, with
        // a threshold of 2 by the icon theme standard, so 16x16/apps covers 14 to 18 pixels. Fixed
        // covers 64 alone, and scalable/apps covers 16 to 512.
        index("system/Mine", "Inherits=Parent\nDirectories=16x16/apps,48x48/apps,64x64/apps,scalable/apps\n"
                             "[16x16/apps]\nSize=16\n[48x48/apps]\nSize=48\n[64x64/apps]\nSize=64\nType=Fixed\n"
                             "[scalable/apps]\nSize=48\nMinSize=16\nMaxSize=512\nType=Scalable\n");
        // Size 32 at Scale 2 makes 32 * 2 = 64 pixels, which is why sides("inherited") expects 64.
        index("system/Parent", "Directories=32x32@2/apps\n[32x32@2/apps]\nSize=32\nScale=2\n");
        index("system/hicolor", "Directories=48x48/apps\n[48x48/apps]\nSize=48\n");
        touch("system/Mine/16x16/apps/editor.png");
        touch("system/Mine/48x48/apps/editor.png");
        // The user's folder has no index.theme: its 64x64/apps is known through the index in
        // system/Mine, so both folders have to be treated as one theme.
        touch("user/Mine/64x64/apps/editor.png");
        touch("system/Mine/48x48/apps/viewer.png");
        touch("system/Mine/scalable/apps/viewer.svg");
        touch("system/Mine/16x16/apps/tiny.png");
        touch("system/Mine/48x48/apps/both.xpm");
        touch("system/Mine/48x48/apps/both.png");
        touch("system/Parent/32x32@2/apps/inherited.png");
        touch("system/hicolor/48x48/apps/inherited.png");
        touch("system/hicolor/48x48/apps/base.png");
        touch("pixmaps/legacy.xpm");
        // Shares its name with a hicolor picture, so the BaseThemeLast case also shows that themes
        // go before picture folders.
        touch("pixmaps/base.png");
        // Links count as what they lead to: a picture file, or nothing.
        link("system/Mine/48x48/apps/linked.png", "../../../hicolor/48x48/apps/base.png");
        QDir().mkpath(path("system/Mine/48x48/apps/folder.png"));
        link("system/Mine/48x48/apps/toFolder.png", "folder.png");
        link("system/Mine/48x48/apps/dangling.png", "gone.png");
    }

    QString path(const QString& relative) const { return root.filePath(relative); }
    void index(const QString& theme, const QByteArray& body) {
        QDir().mkpath(path(theme));
        QFile file(path(theme + "/index.theme"));
        file.open(QIODevice::WriteOnly);
        file.write("[Icon Theme]\nName=X\n" + body);
    }
    // Leaves a file of zero bytes, which is enough for find(): it returns these paths with no
    // decodable picture behind them.
    void touch(const QString& relative) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly);
    }
    // The target is stored as written and resolves from the link's own folder: from
    // system/Mine/48x48/apps, ../../.. is system. The link's folder must exist already, since this
    // makes none.
    void link(const QString& relative, const QString& target) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(relative)).constData()), 0);
    }
    // Parent and hicolor are not named here: Parent has to come from the Inherits line in Mine's
    // index, and hicolor from the lookup itself.
    IconThemeFiles::Sources sources() const { return {{"Mine"}, {path("user"), path("system")}, {path("pixmaps")}}; }

    // The desktop's cache of names in each theme folder, as its tool writes them (the user's folder has no index).
    static constexpr const char* themeFolders[] = {"user/Mine", "system/Mine", "system/Parent", "system/hicolor"};
    void writeCaches() const {
        for (const char* folder : themeFolders) writeCache(folder);
    }
    void writeCache(const QString& folder) const {
        // Waits for the tool to end. If it cannot be started the status is negative, so the cached
        // cases fail instead of quietly testing the listing.
        const int status = QProcess::execute("gtk-update-icon-cache", {"--force", "--quiet", "--ignore-theme-index",
                                                                       path(folder)});
        ASSERT_EQ(status, 0) << "gtk-update-icon-cache " << folder.toStdString();
        ASSERT_TRUE(QFileInfo::exists(path(folder + "/icon-theme.cache")));
    }
    // Sets a file's modification time `seconds` from now.
    void age(const QString& relative, int seconds) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }
    // QFile cannot open a folder, so the time is set by path. Adding or removing an entry
    // afterwards brings the folder's time back to now, so this goes last.
    void ageFolder(const QString& relative, int seconds) const {
        const time_t when = time_t(QDateTime::currentSecsSinceEpoch() + seconds);
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(relative)).constData(), times, 0), 0);
    }
};

struct LookupCase {
    const char* label;
    QString name;
    int pixels;
    QString expected; // relative to the fixture; empty: none
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.label;
}

// Each lookup with the theme folders listed, and with their caches of names read instead: the same answers.
class IconThemeFilesTest : public testing::TestWithParam<std::tuple<LookupCase, bool>> {};

TEST_P(IconThemeFilesTest, finds_the_closest_size_of_the_first_theme_that_has_the_name) {
    const IconThemeFixture fixture;
    const auto& [c, cached] = GetParam();
    if (cached) fixture.writeCaches();
    const IconThemeFiles files(fixture.sources());
    // An empty expectation has to stay empty: put through path(), it would name the temporary
    // folder.
    EXPECT_EQ(files.find(c.name, c.pixels), c.expected.isEmpty() ? QString() : fixture.path(c.expected));
}

// Combine pairs the 15 cases with false and true, which makes 30 tests. For editor at 17 the 16
// pixel folder answers, as it reaches 18. For viewer at 128 the 48 pixel png is too small, while
// scalable reaches 512. For tiny at 64 a small picture beats none.
INSTANTIATE_TEST_SUITE_P(
    Lookups, IconThemeFilesTest,
    testing::Combine(testing::Values(LookupCase{"ExactSizeInAnotherThemeFolder", "editor", 64, "user/Mine/64x64/apps/editor.png"},
                    LookupCase{"WithinTheThresholdOfASize", "editor", 17, "system/Mine/16x16/apps/editor.png"},
                    LookupCase{"ScalableCoversTheSize", "viewer", 128, "system/Mine/scalable/apps/viewer.svg"},
                    LookupCase{"SmallOnlyIsStillFound", "tiny", 64, "system/Mine/16x16/apps/tiny.png"},
                    LookupCase{"PngBeforeXpm", "both", 48, "system/Mine/48x48/apps/both.png"},
                    LookupCase{"ParentBeforeBase", "inherited", 64, "system/Parent/32x32@2/apps/inherited.png"},
                    LookupCase{"BaseThemeLast", "base", 64, "system/hicolor/48x48/apps/base.png"},
                    LookupCase{"PictureFolderAfterThemes", "legacy", 64, "pixmaps/legacy.xpm"},
                    LookupCase{"FileNameWithExtension", "legacy.xpm", 64, "pixmaps/legacy.xpm"},
                    LookupCase{"LinkToAPicture", "linked", 48, "system/Mine/48x48/apps/linked.png"},
                    LookupCase{"FolderWithAPictureName", "folder", 48, ""},
                    LookupCase{"LinkToAFolder", "toFolder", 48, ""},
                    LookupCase{"DanglingLink", "dangling", 48, ""},
                    LookupCase{"UnknownName", "missing", 64, ""}, LookupCase{"EmptyName", "", 64, ""}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<LookupCase, bool>>& info) {
        // Without the suffix the two runs of a case would share a name, which GoogleTest refuses.
        return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param) ? "_Cached" : "_Listed");
    });

TEST(IconThemeFiles, a_cache_older_than_its_folders_is_passed_over_and_a_current_one_answers_without_a_listing) {
    IconThemeFixture fixture;
    fixture.writeCaches();
    fixture.age("system/Mine/icon-theme.cache", -120);
    // Added after the cache was written: only a listing finds it. The theme's own folder stays older than the cache,
    // so that only the folder the picture went into tells.
    fixture.touch("system/Mine/48x48/apps/added.png");
    // Now system/Mine is at -240 s, its cache at -120 s, and 48x48/apps, which just got a file, at
    // about 0. Comparing the cache with the theme's top folder alone would find it current and
    // miss added.png.
    fixture.ageFolder("system/Mine", -240);
    EXPECT_EQ(IconThemeFiles(fixture.sources()).find("added", 48), fixture.path("system/Mine/48x48/apps/added.png"));
    EXPECT_EQ(IconThemeFiles(fixture.sources()).sides("added"), (QList<int>{48}));

    // The same cache made current again answers alone: the folder is not listed.
    fixture.age("system/Mine/icon-theme.cache", 120);
    const IconThemeFiles files(fixture.sources());
    // The file is still on disk, so an empty answer proves that the cache was believed.
    EXPECT_EQ(files.find("added", 48), QString());
    EXPECT_EQ(files.find("editor", 48), fixture.path("system/Mine/48x48/apps/editor.png"));
    EXPECT_EQ(files.sides("editor"), (QList<int>{16, 48, 64}));
}

// A cache is another program's file: cut short or damaged anywhere, it answers nothing it cannot read, and
// a theme whose cache cannot be read at all is listed.
TEST(IconThemeFiles, a_damaged_cache_reads_nothing_past_its_end) {
    const IconThemeFixture fixture;
    fixture.writeCache("system/Mine");
    QFile file(fixture.path("system/Mine/icon-theme.cache"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QStringList names = {"editor", "viewer", "both", "tiny", "linked", "missing"};
    ASSERT_TRUE(IconThemeCache::fromBytes(whole));
    // The two are 16x16/apps and 48x48/apps; the 64 pixel editor lies in the user's folder,
    // outside this cache. If the undamaged bytes did not parse, the loops below would prove
    // nothing.
    EXPECT_EQ(IconThemeCache::fromBytes(whole)->lookup("editor").size(), 2);
    // Tries each shorter length from 0 up and, at the same position, a changed byte in a copy of
    // full length. Refused bytes and empty lookups are both accepted; results are not compared,
    // since what counts is that no call crashes or hangs.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const auto cut = IconThemeCache::fromBytes(whole.left(length));
        if (cut)
            for (const QString& name : names) cut->lookup(name);
        // In the leading byte of a stored number, 0x7f makes it enormous, and 0xff makes it
        // enormous or, read as signed, negative.
        for (const char flipped : {'\x00', '\xff', '\x7f'}) {
            QByteArray damaged = whole;
            damaged[length] = flipped;
            if (const auto cache = IconThemeCache::fromBytes(damaged))
                for (const QString& name : names) cache->lookup(name);
        }
    }

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a cache");
    file.close();
    // Puts the cache ahead of its folders in time, so that its contents and not its age get it
    // rejected. This follows close(), because writing sets the time to now.
    fixture.age("system/Mine/icon-theme.cache", 120);
    EXPECT_EQ(IconThemeFiles(fixture.sources()).find("editor", 48), fixture.path("system/Mine/48x48/apps/editor.png"));
}

TEST(IconThemeFiles, takes_an_absolute_path_as_it_is_when_the_file_is_there) {
    const IconThemeFixture fixture;
    const IconThemeFiles files(fixture.sources());
    EXPECT_EQ(files.find(fixture.path("pixmaps/base.png"), 64), fixture.path("pixmaps/base.png"));
    EXPECT_EQ(files.find(fixture.path("pixmaps/gone.png"), 64), QString());
}

TEST(IconThemeFiles, a_theme_that_is_not_there_leaves_the_base_theme_and_the_sizes_of_the_first_theme_with_the_name) {
    const IconThemeFixture fixture;
    IconThemeFiles::Sources sources = fixture.sources();
    // No folder holds this theme, so hicolor alone is left. Mine's files are still on disk, but
    // nothing leads to them, hence the empty answer for editor.
    sources.themes = {"Nowhere"};
    const IconThemeFiles files(sources);
    EXPECT_EQ(files.find("base", 48), fixture.path("system/hicolor/48x48/apps/base.png"));
    EXPECT_EQ(files.find("editor", 48), QString());
    const IconThemeFiles mine(fixture.sources());
    // Mine's sizes only, though the user's folder adds one; the scalable folder draws any size and lists none.
    EXPECT_EQ(mine.sides("editor"), (QList<int>{16, 48, 64}));
    EXPECT_EQ(mine.sides("viewer"), (QList<int>{48}));
    // Parent has the name first, so its 64 is the whole list and hicolor's 48 is not added.
    EXPECT_EQ(mine.sides("inherited"), (QList<int>{64}));
    EXPECT_TRUE(mine.sides("missing").isEmpty());
}

TEST(IconThemeFiles, reads_pictures_at_the_size_asked_and_never_larger) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage large(256, 128, QImage::Format_ARGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(folder.filePath("large.png")));
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(folder.filePath("small.png")));
    QFile svg(folder.filePath("shape.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16"/></svg>)");
    svg.close();
    EXPECT_EQ(IconThemeFiles::readPicture(folder.filePath("large.png"), 128).size(), QSize(128, 64));
    // A raster picture is shrunk in proportion, as 256x128 to 128x64 above, but not enlarged; the
    // SVG below, 16 wide by its own word, is drawn at 128.
    EXPECT_EQ(IconThemeFiles::readPicture(folder.filePath("small.png"), 128).size(), QSize(16, 16));
    EXPECT_EQ(IconThemeFiles::readPicture(folder.filePath("shape.svg"), 128).size(), QSize(128, 128));
    EXPECT_TRUE(IconThemeFiles::readPicture(folder.filePath("gone.png"), 128).isNull());
}

// Files another program put in the theme folders: none of them is read past its bound, none blocks.
enum class BadFile { fifo, linkToFifo, hugeSparsePicture, hugeSparseIndex };

void PrintTo(BadFile file, std::ostream* os) {
    *os << int(file);
}

class IconThemeBadFileDeathTest : public testing::TestWithParam<BadFile> {};

TEST_P(IconThemeBadFileDeathTest, is_passed_over_at_once) {
    const IconThemeFixture fixture;
    const QString picture = fixture.path("system/Mine/48x48/apps/bad.png");
    const auto huge = [](const QString& path) {
        // 64 GiB of nothing that takes no disk: read whole, it takes that much memory.
        QFile file(path);
        // The cast comes before the shift, because 64 << 30 is 2^36 and does not fit an int.
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30);
    };
    switch (GetParam()) {
    case BadFile::fifo:
        // Opening a pipe for reading waits until some process opens it for writing, and here none
        // does. Mode 0600 keeps a permission error from hiding that wait.
        ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
        break;
    case BadFile::linkToFifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(fixture.path("pipe")).constData(), 0600), 0);
        ASSERT_EQ(
            ::symlink(QFile::encodeName(fixture.path("pipe")).constData(), QFile::encodeName(picture).constData()), 0);
        break;
    case BadFile::hugeSparsePicture:
        ASSERT_TRUE(huge(picture));
        break;
    case BadFile::hugeSparseIndex:
        // Opening for writing empties Parent's real index first. With no usable folders in Parent,
        // inherited falls through to hicolor's 48 pixel picture. No bad.png is made in this case.
        ASSERT_TRUE(huge(fixture.path("system/Parent/index.theme")));
        break;
    }
    // The block runs in a child process, whose failed expectations the parent would not count, so
    // the outcome is folded into the exit code. Death by the alarm's signal is not an exit and
    // cannot match code 0.
    EXPECT_EXIT(
        {
            // A read that blocks ends the child with the alarm, which fails the expectation.
            ::alarm(20);
            const IconThemeFiles files(fixture.sources());
            const QString found = files.find("bad", 48);
            // Nor through an icon drawn from the theme's files, as the settings and panels draw theirs.
            const auto shared = std::make_shared<const IconThemeFiles>(fixture.sources());
            const bool drawn = !IconThemeFiles::readPicture(picture, 128).isNull() ||
                               !IconThemeFiles::readPicture(found, 128).isNull() ||
                               !ThemeFileIcon::icon(QStringLiteral("bad"), shared).pixmap(48, 48).isNull();
            // The good files around it are still found; a theme whose index is too large holds nothing.
            const bool others =
                files.find("editor", 48) == fixture.path("system/Mine/48x48/apps/editor.png") &&
                files.find("inherited", 64) == fixture.path(GetParam() == BadFile::hugeSparseIndex
                                                                ? "system/hicolor/48x48/apps/inherited.png"
                                                                : "system/Parent/32x32@2/apps/inherited.png");
            std::exit(!drawn && others ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

std::string badFileName(const testing::TestParamInfo<BadFile>& info) {
    switch (info.param) {
    case BadFile::fifo:
        return "Fifo";
    case BadFile::linkToFifo:
        return "LinkToFifo";
    case BadFile::hugeSparsePicture:
        return "HugeSparsePicture";
    case BadFile::hugeSparseIndex:
        return "HugeSparseIndex";
    }
    return {};
}

// A new BadFile value has to be added here, in badFileName() and in the switch that makes the
// file.
INSTANTIATE_TEST_SUITE_P(Files, IconThemeBadFileDeathTest,
                         testing::Values(BadFile::fifo, BadFile::linkToFifo, BadFile::hugeSparsePicture,
                                         BadFile::hugeSparseIndex),
                         badFileName);

} // namespace
} // namespace quayline
