/*
 * Exercises the handling of custom icon files from import to the picture finally drawn for a dock
 * item. CustomIconManager keeps its image cache and its table of application icons in static
 * state, so the fixture resets it before and after each test. Source images go to a temporary
 * folder, the icons folder is the one the simulated desktop reports, and scales pass through a
 * temporary settings store. Most tests write an image, call the manager, and then check both the
 * result and what is left in the cache, on disk or in the settings.
 */
#include "model/CustomIconManager.h"

#include "model/DockItemIconImage.h"

#include "model/DockProfile.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace quayline {
namespace {

class CustomIconManagerTest : public testing::Test {
protected:
    CustomIconManagerTest() { CustomIconManager::reset(); }
    ~CustomIconManagerTest() override { CustomIconManager::reset(); }

    // Using the same name twice overwrites the file, which the cache test relies on. A failed save
    // is reported, but the path is returned all the same.
    QString writeImage(const QString& name, int width, int height, QColor color = Qt::red) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString iconsFolder() const { return CustomIconManager::iconsFolder(desktop.fileLocations()); }

    // Members are built before the fixture's constructor body and destroyed after its destructor
    // body, so both reset() calls run while the store, the desktop and the folder exist.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
};

struct ReductionCase {
    const char* name;
    int width;
    int height;
    QSize expectedPixels;
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class CustomIconReductionTest : public CustomIconManagerTest, public testing::WithParamInterface<ReductionCase> {};

TEST_P(CustomIconReductionTest, keeps_at_most_512_pixels_and_draws_at_128_points) {
    const ReductionCase& row = GetParam();
    const QString path = writeImage(QStringLiteral("icon.png"), row.width, row.height);
    const auto icon = CustomIconManager::image(path);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels.size(), row.expectedPixels);
    // The drawing size is the same for each case, the oblong ones included, so it says nothing
    // about the proportions of the pixels.
    EXPECT_EQ(icon->size, QSizeF(128, 128));
    EXPECT_TRUE(CustomIconManager::isCached(path));
}

// The longer side is limited to 512 and the proportions are kept: 1024x512 is halved to 512x256,
// and 200x800 is scaled by 0.64 to 128x512. An image of 300x300 is below the limit and is not
// enlarged.
INSTANTIATE_TEST_SUITE_P(Sizes, CustomIconReductionTest,
                         testing::Values(ReductionCase{"Wide", 1024, 512, QSize(512, 256)},
                                         ReductionCase{"Tall", 200, 800, QSize(128, 512)},
                                         ReductionCase{"Small", 300, 300, QSize(300, 300)},
                                         ReductionCase{"AtTheLimit", 512, 512, QSize(512, 512)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomIconManagerTest, a_lookup_reuses_the_cached_image_until_the_file_changes_or_goes) {
    const QString path = writeImage(QStringLiteral("icon.png"), 64, 64, Qt::red);
    const auto first = CustomIconManager::image(path);
    ASSERT_TRUE(first);
    // Copies of an image share their cache key as long as they share pixel data, so equal keys
    // show that the file was not decoded again.
    EXPECT_EQ(CustomIconManager::image(path)->pixels.cacheKey(), first->pixels.cacheKey());

    // Another size on disk: reloaded.
    writeImage(QStringLiteral("icon.png"), 32, 32, Qt::blue);
    const auto changed = CustomIconManager::image(path);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->pixels.size(), QSize(32, 32));

    QFile::remove(path);
    // The image was cached a moment ago, yet a lookup must not serve it once its file is gone.
    EXPECT_FALSE(CustomIconManager::image(path));
    EXPECT_FALSE(CustomIconManager::isCached(path));
}

TEST_F(CustomIconManagerTest, a_file_that_is_no_image_gives_nothing_and_leaves_no_cache_entry) {
    // The name ends in .png although the content is text, so the extension alone cannot make it
    // pass as an image.
    const QString path = files.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text");
    // Closing writes out the buffered text, so the lookup meets real content and not an empty
    // file.
    file.close();
    EXPECT_FALSE(CustomIconManager::image(path));
    EXPECT_FALSE(CustomIconManager::isCached(path));
    // This only asks whether the file is there, so it is true even for a file that cannot be
    // decoded.
    EXPECT_TRUE(CustomIconManager::iconFileExists(path));
    EXPECT_FALSE(CustomIconManager::iconFileExists(files.filePath(QStringLiteral("missing.png"))));
}

TEST_F(CustomIconManagerTest, import_copies_under_a_new_uuid_name_keeping_the_extension) {
    const auto png = CustomIconManager::importIcon(desktop.fileLocations(), writeImage(QStringLiteral("a.png"), 8, 8));
    ASSERT_TRUE(png);
    const QFileInfo copy(*png);
    EXPECT_EQ(copy.absolutePath(), iconsFolder());
    EXPECT_TRUE(copy.isFile());
    // Eight, three times four, and twelve upper-case hex digits, then the extension of the source.
    // A lower-case UUID would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"))
                    .match(copy.fileName())
                    .hasMatch())
        << copy.fileName().toStdString();

    const QString bare = files.filePath(QStringLiteral("bare"));
    // Copies the image written for the first import, so the content is valid and only the
    // extension is missing.
    QFile::copy(files.filePath(QStringLiteral("a.png")), bare);
    const auto noExtension = CustomIconManager::importIcon(desktop.fileLocations(), bare);
    ASSERT_TRUE(noExtension);
    // The dot is written even when no extension follows it, so the new name ends in a dot.
    EXPECT_TRUE(noExtension->endsWith(QLatin1Char('.')));

    EXPECT_FALSE(CustomIconManager::importIcon(desktop.fileLocations(), files.filePath(QStringLiteral("gone.png"))));
}

TEST_F(CustomIconManagerTest, delete_removes_only_files_of_our_own_in_the_icons_folder) {
    // Importing first ensures that the icons folder exists by the time the link and the copies are
    // placed in it.
    const auto own = CustomIconManager::importIcon(desktop.fileLocations(), writeImage(QStringLiteral("a.png"), 8, 8));
    ASSERT_TRUE(own);
    const QString outside = writeImage(QStringLiteral("outside.png"), 8, 8);
    // A name of our own form that is a link to a file elsewhere, and a file of another name.
    const QString link = iconsFolder() + QStringLiteral("/00000000-0000-4000-8000-000000000000.png");
    ASSERT_TRUE(QFile::link(outside, link));
    const QString foreign = iconsFolder() + QStringLiteral("/user-file.png");
    ASSERT_TRUE(QFile::copy(outside, foreign));
    // A path that starts with the folder's text but climbs out of it.
    const QString climbing = iconsFolder() + QStringLiteral("/../00000000-0000-4000-8000-000000000001.png");
    ASSERT_TRUE(QFile::copy(outside, climbing));

    SettingsStore::write(SettingsKeys::customIconScales(), {{outside, 1.2}, {*own, 0.8}});
    // Each path has a different reason to be spared: outside lies in another folder, link has a
    // fitting name but is no file of its own, foreign has a name of another form, and climbing
    // leaves the folder.
    for (const QString& path : {outside, link, foreign, climbing})
        CustomIconManager::deleteIcon(desktop.fileLocations(), path);
    CustomIconManager::deleteIcon(desktop.fileLocations(), *own);

    EXPECT_TRUE(QFileInfo::exists(outside));
    // exists() would follow the link and report on its target, while isSymLink() looks at the link
    // itself.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_TRUE(QFileInfo::exists(climbing));
    EXPECT_FALSE(QFileInfo::exists(*own));
    // Scales go wherever the file lies.
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::customIconScales()).empty());
}

TEST_F(CustomIconManagerTest, the_app_table_takes_the_first_top_level_app_icon_and_evicts_dropped_paths) {
    const QString first = writeImage(QStringLiteral("first.png"), 8, 8);
    const QString second = writeImage(QStringLiteral("second.png"), 8, 8);
    const QString member = writeImage(QStringLiteral("member.png"), 8, 8);
    DockProfile work;
    work.id = QStringLiteral("work");
    // Only the second item counts. The first has no icon, the third has no application id, and the
    // chat application sits inside a group. The second profile gives mail another icon, but the
    // first profile in the list wins.
    work.configuration.pinnedItems = {
        DockItem::app(QStringLiteral("org.example.mail"), QStringLiteral("Mail")),
        DockItem::app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"), first),
        DockItem::app(QString(), QStringLiteral("Nameless"), second),
        DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Group"),
                           {DockItem::app(QStringLiteral("org.example.chat"), QStringLiteral("Chat"), member)})};
    // Copied from work only to start from a filled profile; the id and the pinned items are then
    // replaced.
    DockProfile home = work;
    home.id = QStringLiteral("home");
    home.configuration.pinnedItems = {
        DockItem::app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"), second)};

    EXPECT_TRUE(CustomIconManager::rebuildAppIconTable({work, home}));
    const std::map<QString, QString> expected{{QStringLiteral("org.example.mail"), first}};
    EXPECT_EQ(CustomIconManager::appIconTable(), expected);
    // With no path given, the table alone decides.
    EXPECT_EQ(CustomIconManager::resolvedIconPath(QStringLiteral("org.example.mail"), std::nullopt), first);
    // A given path whose file is missing falls back to the table.
    ASSERT_TRUE(CustomIconManager::imageForApp(QStringLiteral("org.example.mail"), files.filePath("none.png")));
    EXPECT_TRUE(CustomIconManager::isCached(first));

    // The result tells whether the table changed. The same profiles give the same table, so this
    // is false and the cached image stays.
    EXPECT_FALSE(CustomIconManager::rebuildAppIconTable({work, home}));
    EXPECT_TRUE(CustomIconManager::isCached(first));
    // Without work, mail now maps to the second icon. No table entry uses the first path any
    // longer, so its cached image is evicted.
    EXPECT_TRUE(CustomIconManager::rebuildAppIconTable({home}));
    EXPECT_FALSE(CustomIconManager::isCached(first));
    EXPECT_EQ(CustomIconManager::appIconTable().at(QStringLiteral("org.example.mail")), second);
}

TEST_F(CustomIconManagerTest, scales_are_clamped_and_one_is_stored_as_no_entry) {
    const QString path = QStringLiteral("/icons/a.png");
    // Sets a scale and reads the stored map back, so nullopt means that there is no entry, not
    // that the scale is zero. The path needs no file behind it.
    const auto scaleAfter = [&](double scale) -> std::optional<double> {
        CustomIconManager::setIconScale(path, scale);
        const auto scales = SettingsStore::read(SettingsKeys::customIconScales());
        const auto entry = scales.find(path);
        return entry == scales.end() ? std::nullopt : std::optional<double>(entry->second);
    };
    EXPECT_EQ(scaleAfter(2.0), 1.5);
    EXPECT_EQ(scaleAfter(0.2), 0.5);
    // Close enough to 1 to count as unscaled. The call before stored 0.5 for this path, so the old
    // entry has to be removed here, not just left unwritten.
    EXPECT_EQ(scaleAfter(1.0004), std::nullopt);
    EXPECT_EQ(scaleAfter(1.25), 1.25);
    // The entry of 1.25 is still stored at this point, so the removal has something to remove.
    CustomIconManager::removeIconScale(path);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::customIconScales()).empty());
}

TEST_F(CustomIconManagerTest, every_item_has_a_picture_and_a_custom_icon_comes_first) {
    const QString icon = writeImage(QStringLiteral("folder.png"), 16, 16, Qt::green);
    const auto& platform = desktop.platform();
    // The folder does not exist, so the green pixel can only come from the custom icon. Its 16x16
    // pixels are still drawn at 128 points.
    const IconImage custom =
        iconImage(platform, DockItem::folder(QStringLiteral("/nowhere"), QStringLiteral("F"), icon));
    EXPECT_EQ(custom.pixels.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(custom.size, QSizeF(128, 128));

    // Chosen so that the usual source of a picture is lacking: an unknown symbol, a missing
    // folder, an empty group and an application that is not installed. Each must still get some
    // picture.
    for (const DockItem& item : {DockItem::url(QStringLiteral("https://example.org"), QStringLiteral("Example"),
                                               QStringLiteral("no-such-symbol")),
                                 DockItem::folder(QStringLiteral("/nowhere"), QStringLiteral("Missing")),
                                 DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Group"), {}),
                                 DockItem::app(QStringLiteral("org.example.none"), QStringLiteral("None"))}) {
        const IconImage picture = iconImage(platform, item);
        EXPECT_FALSE(picture.isNull()) << item.id().toStdString();
        // For applications only the presence of a picture is required, not its size.
        if (item.kind != DockItem::Kind::app) EXPECT_EQ(picture.size, QSizeF(128, 128)) << item.id().toStdString();
    }
    // The separator is the exception: its image has an empty size, so callers must not count on a
    // drawable area for each item.
    EXPECT_TRUE(iconImage(platform, DockItem::separator(QStringLiteral("s"))).size.isEmpty());
}

} // namespace
} // namespace quayline
