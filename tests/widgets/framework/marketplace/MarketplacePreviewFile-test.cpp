/*
 * Checks how a widget's preview picture is named, validated, scaled and cleaned up in the cache on
 * disk. The name and key tests work on plain values. The others share a fixture that points
 * XDG_CACHE_HOME into a temporary directory, so the preview folder starts out missing and
 * picture() creates it when a test stores a file. Validation, decoding and pruning then run on
 * those real files, and the tests look at the folder afterwards to see what was kept.
 */
#include "widgets/framework/marketplace/MarketplacePreviewFile.h"

#include "PreviewPictures.h"
#include "support/ScopedEnvironmentVariable.h"
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The id and the preview are all these tests need; the other fields keep their defaults.
MarketplaceWidgetEntry entryWithPreview(std::optional<QString> preview) {
    MarketplaceWidgetEntry entry;
    entry.id = QStringLiteral("com.example.clock");
    entry.preview = std::move(preview);
    return entry;
}

struct NameCase {
    const char* name;
    std::optional<QString> preview;
    // Empty when the preview must be refused.
    std::optional<QString> fileName;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PreviewFileNameTest, only_plain_names_under_previews_give_a_file) {
    EXPECT_EQ(MarketplaceWidgetArtwork::previewFileName(entryWithPreview(GetParam().preview)), GetParam().fileName);
}

// The accepted names are made of ASCII letters, digits and dashes between previews/ and a
// lower-case .png. In parent_folder the part before .png is a single dot, which is refused like
// the dot in a.b.
INSTANTIATE_TEST_SUITE_P(
    Names, PreviewFileNameTest,
    ::testing::Values(NameCase{"plain", QStringLiteral("previews/clock.png"), QStringLiteral("clock.png")},
                      NameCase{"letters_digits_dash", QStringLiteral("previews/World-Clock2.png"),
                               QStringLiteral("World-Clock2.png")},
                      NameCase{"one_character", QStringLiteral("previews/a.png"), QStringLiteral("a.png")},
                      NameCase{"none", std::nullopt, std::nullopt},
                      NameCase{"empty_name", QStringLiteral("previews/.png"), std::nullopt},
                      NameCase{"underscore", QStringLiteral("previews/my_widget.png"), std::nullopt},
                      NameCase{"dot", QStringLiteral("previews/a.b.png"), std::nullopt},
                      NameCase{"parent_folder", QStringLiteral("previews/..png"), std::nullopt},
                      NameCase{"slash", QStringLiteral("previews/x/y.png"), std::nullopt},
                      NameCase{"other_folder", QStringLiteral("bundles/x.png"), std::nullopt},
                      NameCase{"non_ascii_letter", QStringLiteral("previews/caf\u00e9.png"), std::nullopt},
                      NameCase{"other_suffix", QStringLiteral("previews/clock.jpg"), std::nullopt},
                      NameCase{"upper_case_suffix", QStringLiteral("previews/clock.PNG"), std::nullopt}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The width is cut, not rounded, and not brought into the range the decoder keeps to: 600.9 gives
// 600, 0.5 gives 0, and 2000 stays 2000 although the picture decoded for it is 1080 wide.
TEST(PreviewCacheKeyTest, keys_with_the_whole_part_of_the_width) {
    EXPECT_EQ(MarketplaceWidgetArtwork::cacheKey(QStringLiteral("clock.png"), 600), QStringLiteral("clock.png@600"));
    EXPECT_EQ(MarketplaceWidgetArtwork::cacheKey(QStringLiteral("clock.png"), 2000), QStringLiteral("clock.png@2000"));
    EXPECT_EQ(MarketplaceWidgetArtwork::cacheKey(QStringLiteral("clock.png"), 0.5), QStringLiteral("clock.png@0"));
    EXPECT_EQ(MarketplaceWidgetArtwork::cacheKey(QStringLiteral("clock.png"), 600.9), QStringLiteral("clock.png@600"));
}

class PreviewFolderTest : public ::testing::Test {
protected:
    // Worked out at every call, so it follows a change of the environment variable within a test.
    QString folder() const { return MarketplacePreviewFile::directory().value(); }
    // Stores a picture in the preview folder and returns its path. The folder is made here, since
    // asking for its path does not make it. With the default name the file ends in .png whatever
    // its kind, so a JPEG can pose as a PNG.
    QString picture(test::PreviewPicture kind, const QString& name = QStringLiteral("clock.png")) {
        QDir().mkpath(folder());
        const QString path = folder() + QLatin1Char('/') + name;
        EXPECT_TRUE(test::writePreviewPicture(kind, path));
        return path;
    }

    // Has to stay above cacheHome: members are built in order of declaration, and cacheHome's
    // initialiser asks root for a path.
    QTemporaryDir root;
    test::ScopedEnvironmentVariable cacheHome{"XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toUtf8()};
};

TEST_F(PreviewFolderTest, the_folder_is_the_products_own_under_the_cache_home) {
    EXPECT_EQ(folder(), root.filePath(QStringLiteral("cache/com.vovudidazov.quayline/MarketplacePreviews")));
    // Worked out anew at each use, and not made until something is stored.
    test::ScopedEnvironmentVariable elsewhere("XDG_CACHE_HOME", root.filePath(QStringLiteral("other")).toUtf8());
    EXPECT_EQ(folder(), root.filePath(QStringLiteral("other/com.vovudidazov.quayline/MarketplacePreviews")));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

struct ValidityCase {
    const char* name;
    test::PreviewPicture picture;
    bool valid;
};

void PrintTo(const ValidityCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from Test, which
// TestWithParam would do a second time.
class PreviewValidityTest : public PreviewFolderTest, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(PreviewValidityTest, only_one_1080_by_608_png_within_the_size_is_a_preview) {
    const QString path = picture(GetParam().picture);
    EXPECT_EQ(MarketplacePreviewFile::isValid(path), GetParam().valid);
    // Guards the test's own data: if the noisy picture came out below the limit, too_many_bytes
    // would no longer test the number of bytes.
    if (GetParam().picture == test::PreviewPicture::noisy) EXPECT_GT(QFileInfo(path).size(), 1'500'000);
}

INSTANTIATE_TEST_SUITE_P(Files, PreviewValidityTest,
                         ::testing::Values(ValidityCase{"good", test::PreviewPicture::good, true},
                                           ValidityCase{"too_many_bytes", test::PreviewPicture::noisy, false},
                                           ValidityCase{"wrong_size", test::PreviewPicture::wrongSize, false},
                                           ValidityCase{"jpeg_named_png", test::PreviewPicture::jpeg, false},
                                           ValidityCase{"two_frames", test::PreviewPicture::twoFrames, false},
                                           ValidityCase{"not_a_picture", test::PreviewPicture::notAPicture, false}),
                         [](const ::testing::TestParamInfo<ValidityCase>& info) {
                             return std::string(info.param.name);
                         });

// The limit itself is allowed: 1,500,000 bytes pass and 1,500,001 do not.
TEST_F(PreviewFolderTest, the_file_at_exactly_the_size_limit_passes_and_one_byte_more_does_not) {
    const QString path = picture(test::PreviewPicture::good);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Bytes after the end chunk, which readers ignore.
    file.write(QByteArray(int(1'500'000 - file.size()), '\0'));
    // QFile buffers what is written, so the file is closed before isValid() looks at it by its
    // path.
    file.close();
    EXPECT_TRUE(MarketplacePreviewFile::isValid(path));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x", 1);
    file.close();
    EXPECT_FALSE(MarketplacePreviewFile::isValid(path));
}

TEST_F(PreviewFolderTest, decodes_straight_to_the_width_within_1_and_1080) {
    const QString path = picture(test::PreviewPicture::good);
    const QImage card = MarketplacePreviewFile::downsampled(path, 600);
    // The height follows from the 1080 by 608 original: 600 * 608 / 1080 is 337.8, rounded to 338.
    EXPECT_EQ(card.size(), QSize(600, 338));
    EXPECT_EQ(card.devicePixelRatio(), 1);
    // Never scaled up: a width above 1080 gives the original width.
    EXPECT_EQ(MarketplacePreviewFile::downsampled(path, 2000).width(), 1080);
    // A width below 1 is raised to 1, and the height, 0.56 by proportion, comes out as 1 as well.
    EXPECT_EQ(MarketplacePreviewFile::downsampled(path, 0.5).size(), QSize(1, 1));
    // Decoding leaves a valid file in place; the next test covers the files it deletes.
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(PreviewFolderTest, a_file_that_is_no_longer_a_preview_is_deleted_when_decoded) {
    // One file is no picture at all, the other is one of the wrong size; both give a null image
    // and are removed. They share the name clock.png, so the second pass relies on the first file
    // being gone.
    for (const test::PreviewPicture kind : {test::PreviewPicture::notAPicture, test::PreviewPicture::wrongSize}) {
        const QString path = picture(kind);
        EXPECT_TRUE(MarketplacePreviewFile::downsampled(path, 600).isNull());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Whatever the catalogue does not name has to go: another preview, a hidden file and even a
// folder.
TEST_F(PreviewFolderTest, pruning_keeps_only_the_previews_the_catalogue_names) {
    picture(test::PreviewPicture::good, QStringLiteral("clock.png"));
    picture(test::PreviewPicture::good, QStringLiteral("gone.png"));
    picture(test::PreviewPicture::notAPicture, QStringLiteral(".hidden"));
    QDir().mkpath(folder() + QStringLiteral("/stray"));
    // Of these three entries just the first yields a file name. The second has no preview, and the
    // underscore makes the third one's name invalid, so neither keeps anything.
    MarketplaceWidgetArtwork::pruneCache({entryWithPreview(QStringLiteral("previews/clock.png")),
                                          entryWithPreview(std::nullopt),
                                          entryWithPreview(QStringLiteral("previews/bad_name.png"))});
    // Hidden is asked for explicitly, as a leftover .hidden would otherwise not be listed and the
    // check would pass wrongly.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("clock.png")});

    // An empty catalogue names no preview, so clock.png goes too.
    MarketplaceWidgetArtwork::pruneCache({});
    EXPECT_TRUE(QDir(folder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// picture() is not called here, so neither the preview folder nor the cache directory above it
// exists, and pruning must create neither.
TEST_F(PreviewFolderTest, pruning_without_a_folder_does_nothing) {
    MarketplaceWidgetArtwork::pruneCache({entryWithPreview(QStringLiteral("previews/clock.png"))});
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("cache"))));
}

} // namespace
} // namespace quayline
