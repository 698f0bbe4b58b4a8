#include "services/search/IconThemeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Two folders of themes: "Mine" inherits "Parent"; hicolor, the base, comes last; a plain picture folder after
// them. The user's folder holds one more size of Mine's.
struct IconThemeFixture {
    QTemporaryDir root;

    IconThemeFixture() {
        index("system/Mine", "Inherits=Parent\nDirectories=16x16/apps,48x48/apps,64x64/apps,scalable/apps\n"
                             "[16x16/apps]\nSize=16\n[48x48/apps]\nSize=48\n[64x64/apps]\nSize=64\nType=Fixed\n"
                             "[scalable/apps]\nSize=48\nMinSize=16\nMaxSize=512\nType=Scalable\n");
        index("system/Parent", "Directories=32x32@2/apps\n[32x32@2/apps]\nSize=32\nScale=2\n");
        index("system/hicolor", "Directories=48x48/apps\n[48x48/apps]\nSize=48\n");
        touch("system/Mine/16x16/apps/editor.png");
        touch("system/Mine/48x48/apps/editor.png");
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
        touch("pixmaps/base.png");
    }

    QString path(const QString& relative) const { return root.filePath(relative); }
    void index(const QString& theme, const QByteArray& body) {
        QDir().mkpath(path(theme));
        QFile file(path(theme + "/index.theme"));
        file.open(QIODevice::WriteOnly);
        file.write("[Icon Theme]\nName=X\n" + body);
    }
    void touch(const QString& relative) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly);
    }
    IconThemeFiles::Sources sources() const { return {{"Mine"}, {path("user"), path("system")}, {path("pixmaps")}}; }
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

class IconThemeFilesTest : public testing::TestWithParam<LookupCase> {};

TEST_P(IconThemeFilesTest, finds_the_closest_size_of_the_first_theme_that_has_the_name) {
    const IconThemeFixture fixture;
    const IconThemeFiles files(fixture.sources());
    const LookupCase& c = GetParam();
    EXPECT_EQ(files.find(c.name, c.pixels), c.expected.isEmpty() ? QString() : fixture.path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, IconThemeFilesTest,
    testing::Values(LookupCase{"ExactSizeInAnotherThemeFolder", "editor", 64, "user/Mine/64x64/apps/editor.png"},
                    LookupCase{"WithinTheThresholdOfASize", "editor", 17, "system/Mine/16x16/apps/editor.png"},
                    LookupCase{"ScalableCoversTheSize", "viewer", 128, "system/Mine/scalable/apps/viewer.svg"},
                    LookupCase{"SmallOnlyIsStillFound", "tiny", 64, "system/Mine/16x16/apps/tiny.png"},
                    LookupCase{"PngBeforeXpm", "both", 48, "system/Mine/48x48/apps/both.png"},
                    LookupCase{"ParentBeforeBase", "inherited", 64, "system/Parent/32x32@2/apps/inherited.png"},
                    LookupCase{"BaseThemeLast", "base", 64, "system/hicolor/48x48/apps/base.png"},
                    LookupCase{"PictureFolderAfterThemes", "legacy", 64, "pixmaps/legacy.xpm"},
                    LookupCase{"FileNameWithExtension", "legacy.xpm", 64, "pixmaps/legacy.xpm"},
                    LookupCase{"UnknownName", "missing", 64, ""}, LookupCase{"EmptyName", "", 64, ""}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

TEST(IconThemeFiles, takes_an_absolute_path_as_it_is_when_the_file_is_there) {
    const IconThemeFixture fixture;
    const IconThemeFiles files(fixture.sources());
    EXPECT_EQ(files.find(fixture.path("pixmaps/base.png"), 64), fixture.path("pixmaps/base.png"));
    EXPECT_EQ(files.find(fixture.path("pixmaps/gone.png"), 64), QString());
}

} // namespace
} // namespace quayline
