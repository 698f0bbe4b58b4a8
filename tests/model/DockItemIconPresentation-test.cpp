/*
 * Builds icon presentations for dock items and running apps and checks what they would draw: a
 * symbol, a picture, a separator or a spacer, with the custom icon's path and scale. A shared
 * fixture starts each of its tests with an empty image cache and an empty icon table, and most
 * parameterized suites derive from it. Typical tests write a real PNG, may hand a profile to
 * CustomIconManager, then go through forItem or forApp and compare the resulting fields. The
 * remaining tests call the static helpers for representation filtering, padding and symbol
 * rendering directly.
 */
#include "model/DockItemIconPresentation.h"

#include "core/SymbolCatalog.h"
#include "model/CustomIconManager.h"
#include "model/DockProfile.h"
#include "model/ThemeIcon.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QTemporaryDir>

namespace quayline {
namespace {

using Content = DockItemIconPresentation::Content;
using Presentation = DockItemIconPresentation;

// The image cache and the app icon table are reached through static functions and so outlive a
// single test. A test that needs either one must use this fixture, or it sees what earlier tests
// left behind.
class DockItemIconPresentationTest : public ::testing::Test {
protected:
    // Clearing before the test body covers leftovers from tests outside this fixture. The tests
    // that compare imageCacheCount with exact numbers depend on starting from zero.
    DockItemIconPresentationTest() {
        Presentation::clearImageCache();
        CustomIconManager::reset();
    }
    // Clearing again afterwards matters because the table would otherwise keep paths into a
    // temporary directory that is deleted together with the fixture.
    ~DockItemIconPresentationTest() override {
        Presentation::clearImageCache();
        CustomIconManager::reset();
    }

    // Writes a 64 by 64 PNG of one flat colour and returns its path. Because the colour is
    // uniform, a test can tell which file was loaded from a single pixel. A failed save is
    // recorded as a test failure, but the path is still returned.
    QString picture(const QString& name, QColor colour = Qt::red) {
        QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(colour);
        const QString path = files.filePath(name);
        EXPECT_TRUE(pixels.save(path, "PNG"));
        return path;
    }
    // Makes the profiles choose `path` for the app, as the profile manager does from every profile.
    static void chooseForApp(const QString& bundleIdentifier, const QString& path) {
        DockProfile profile;
        // The icon travels as the pinned item's own custom path, and the table is built from this
        // single profile. An item with the same bundle identifier but no path of its own can then
        // find it.
        profile.configuration.pinnedItems.push_back(DockItem::app(bundleIdentifier, QStringLiteral("App"), path));
        CustomIconManager::rebuildAppIconTable({profile});
    }
    // The last argument has three states. Left out, the item's own icon applies; holding a path,
    // that path replaces it; holding an empty optional, the item is shown without a custom icon.
    Presentation forItem(const DockItem& item, const std::map<QString, double>& scales = {},
                         const Presentation::CallerCustomIconPath& path = std::nullopt) {
        // The 4 and 48 are the inset padding and the base size. ItemContent expects exactly these
        // two numbers back in the presentation, so change them in both places.
        return Presentation::forItem(desktop.platform(), item, scales, 4, 48, path);
    }

    // QTemporaryDir deletes the directory and the pictures in it when the fixture is destroyed, so
    // paths from picture() must not be used after the test.
    QTemporaryDir files;
    platform::sim::SimDesktop desktop;
};

struct SymbolCase {
    const char* name;
    DockItem item;
    Content content;
    const char* symbol;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SymbolCase& row, std::ostream* os) {
    *os << row.name;
}

class ItemContent : public DockItemIconPresentationTest, public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(ItemContent, each_kind_shows_its_symbol_or_content_with_the_callers_metrics) {
    const Presentation presentation = forItem(GetParam().item);
    EXPECT_EQ(presentation.content, GetParam().content);
    EXPECT_EQ(presentation.symbolName, QString::fromUtf8(GetParam().symbol));
    EXPECT_EQ(presentation.customIconInsetPadding, 4);
    EXPECT_EQ(presentation.customIconBaseSize, 48);
    // None of these rows carries a custom icon, so the configured flag stays false and the scale
    // is the neutral 1, not a missing value.
    EXPECT_FALSE(presentation.hasConfiguredCustomIcon);
    EXPECT_EQ(presentation.customIconScale, 1);
}

// A link shows "globe" until it is given an icon name, and then shows that name, here "book". A
// stack reference that leads to no stack falls back to "square.dashed". The zone boundary is the
// one row whose content is a picture. Row names become part of the test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemContent,
    ::testing::Values(
        SymbolCase{"RunningAppsAnchor", DockItem::runningAppsAnchor(), Content::symbol, "macwindow.on.rectangle"},
        SymbolCase{"HandoffAnchor", DockItem::handoffAnchor(), Content::symbol, "rectangle.on.rectangle.angled"},
        SymbolCase{"Separator", DockItem::separator(QStringLiteral("s")), Content::separator, ""},
        SymbolCase{"Spacer", DockItem::spacer(QStringLiteral("g")), Content::spacer, ""},
        SymbolCase{"MissingWidgetStack", DockItem::widgetStackReference(QStringLiteral("nowhere")), Content::symbol,
                   "square.dashed"},
        SymbolCase{"LinkWithoutIconName", DockItem::url(QStringLiteral("https://example.org"), QStringLiteral("E")),
                   Content::symbol, "globe"},
        SymbolCase{"LinkWithIconName",
                   DockItem::url(QStringLiteral("https://example.org"), QStringLiteral("E"), QStringLiteral("book")),
                   Content::symbol, "book"},
        SymbolCase{"ZoneBoundary", DockItem::zoneBoundary(DockZoneEdge::leading), Content::image, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockItemIconPresentationTest, a_zone_boundary_holds_an_empty_picture) {
    const Presentation presentation = forItem(DockItem::zoneBoundary(DockZoneEdge::trailing));
    // The picture exists but has an empty size, so code that draws image content can dereference
    // it without treating boundaries separately. The assertion stops the test here because the
    // next line dereferences the pointer.
    ASSERT_TRUE(presentation.image);
    EXPECT_TRUE(presentation.image->size.isEmpty());
}

struct ScaleCase {
    const char* name;
    // No value means that the scale map gets no entry for the icon at all, which is a different
    // case from a stored number.
    std::optional<double> stored;
    double used;
};

class CustomIconScale : public DockItemIconPresentationTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CustomIconScale, is_clamped_to_half_and_one_and_a_half) {
    const QString path = picture(QStringLiteral("c.png"));
    std::map<QString, double> scales;
    // Scales are keyed by the path of the icon file, not by the item, so two items that use the
    // same file share one scale.
    if (GetParam().stored) scales[path] = *GetParam().stored;
    const DockItem folder = DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path);
    const Presentation presentation = forItem(folder, scales);
    EXPECT_EQ(presentation.customIconPath, path);
    EXPECT_TRUE(presentation.hasConfiguredCustomIcon);
    EXPECT_DOUBLE_EQ(presentation.customIconScale, GetParam().used);
    // The free function has to give the same clamped number as the presentation, so that callers
    // using either one agree on the size.
    EXPECT_DOUBLE_EQ(customIconScale(folder, scales), GetParam().used);
}

// The limits are 0.5 and 1.5: a stored 3.0 is used as 1.5 and 0.1 as 0.5, while 0.8 lies between
// them and passes unchanged. Without an entry the scale is 1.0.
INSTANTIATE_TEST_SUITE_P(Scales, CustomIconScale,
                         ::testing::Values(ScaleCase{"TooLarge", 3.0, 1.5}, ScaleCase{"TooSmall", 0.1, 0.5},
                                           ScaleCase{"Missing", std::nullopt, 1.0}, ScaleCase{"InRange", 0.8, 0.8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockItemIconPresentationTest, an_app_item_without_its_own_icon_takes_the_one_the_profiles_chose) {
    const QString chosen = picture(QStringLiteral("chosen.png"), Qt::green);
    chooseForApp(QStringLiteral("org.example.App"), chosen);
    // This item has the bundle identifier but no icon path, so the path can only come from the
    // table that chooseForApp filled.
    const DockItem pinned = DockItem::app(QStringLiteral("org.example.App"), QStringLiteral("App"));
    EXPECT_EQ(resolvedCustomIconPath(pinned), chosen);
    // The scale is looked up under the resolved path, not under what the item itself stores. The
    // entry for the chosen file is therefore found, and its 3.0 is clamped to 1.5.
    const Presentation presentation = forItem(pinned, {{chosen, 3.0}});
    EXPECT_EQ(presentation.customIconPath, chosen);
    EXPECT_DOUBLE_EQ(presentation.customIconScale, 1.5);

    // An app without a bundle identifier, and the kinds without a custom icon, have no table entry.
    EXPECT_EQ(resolvedCustomIconPath(DockItem::app(QString(), QStringLiteral("App"))), std::nullopt);
    EXPECT_EQ(resolvedCustomIconPath(DockItem::separator(QStringLiteral("s"))), std::nullopt);
}

TEST_F(DockItemIconPresentationTest, the_callers_path_replaces_the_items_own_even_when_it_is_none) {
    const QString own = picture(QStringLiteral("own.png"), Qt::red);
    const QString other = picture(QStringLiteral("other.png"), Qt::blue);
    const DockItem file = DockItem::file(QStringLiteral("/data/a.txt"), QStringLiteral("a"), own);

    EXPECT_EQ(forItem(file).customIconPath, own);
    const Presentation given = forItem(file, {}, std::optional<QString>(other));
    EXPECT_EQ(given.customIconPath, other);
    // The item's own picture is red and the caller's is blue, so a blue pixel proves that the
    // pixels were replaced along with the reported path.
    EXPECT_EQ(given.image->pixels.pixelColor(10, 10), QColor(Qt::blue));
    // The empty inner optional counts as an answer from the caller, namely no icon. It must not be
    // collapsed into the omitted argument, which would bring back the item's own red picture.
    const Presentation none = forItem(file, {}, std::optional<QString>());
    EXPECT_EQ(none.customIconPath, std::nullopt);
    EXPECT_FALSE(none.hasConfiguredCustomIcon);
}

TEST_F(DockItemIconPresentationTest, a_deleted_custom_icon_falls_back_but_still_counts_as_configured_for_items) {
    const QString path = picture(QStringLiteral("gone.png"));
    // The file is written first and then removed, so the item holds a well-formed path that no
    // longer leads to a picture.
    ASSERT_TRUE(QFile::remove(path));
    const DockItem app = DockItem::app(QStringLiteral("org.example.App"), QStringLiteral("App"), path);

    const Presentation item = forItem(app);
    EXPECT_EQ(item.content, Content::image);
    // The two fields answer different questions here: customIconPath names an icon that could be
    // loaded, while hasConfiguredCustomIcon tells whether the item has one chosen, even if its
    // file is gone.
    EXPECT_EQ(item.customIconPath, std::nullopt);
    EXPECT_TRUE(item.hasConfiguredCustomIcon);
    EXPECT_EQ(item.image->pixels, ThemeIcon::generic(GenericIcon::application).pixels);

    // The same item through forApp reports no configured icon once the file is gone. Code that
    // shares logic between forItem and forApp has to keep this difference.
    const Presentation application = Presentation::forApp(desktop.platform(), std::nullopt, app, {}, 4, 48);
    EXPECT_EQ(application.customIconPath, std::nullopt);
    EXPECT_FALSE(application.hasConfiguredCustomIcon);

    // A link's symbol stays, configured too.
    const Presentation link =
        forItem(DockItem::url(QStringLiteral("https://example.org"), QStringLiteral("E"), std::nullopt, path));
    EXPECT_EQ(link.symbolName, QStringLiteral("globe"));
    EXPECT_TRUE(link.hasConfiguredCustomIcon);
}

TEST_F(DockItemIconPresentationTest, a_running_app_with_a_chosen_icon_and_no_item_shows_it) {
    const QString chosen = picture(QStringLiteral("chosen.png"), Qt::green);
    chooseForApp(QStringLiteral("org.example.App"), chosen);
    platform::RunningApp app;
    app.pid = 42;
    app.bundleIdentifier = QStringLiteral("org.example.App");
    app.name = QStringLiteral("App");
    // With no item given, the icon is found through the running app's bundle identifier in the
    // table. Its stored scale of 0.1 is raised to the lower limit of 0.5.
    const Presentation presentation =
        Presentation::forApp(desktop.platform(), app, std::nullopt, {{chosen, 0.1}}, 4, 48);
    EXPECT_EQ(presentation.customIconPath, chosen);
    EXPECT_DOUBLE_EQ(presentation.customIconScale, 0.5);
    EXPECT_TRUE(presentation.hasConfiguredCustomIcon);
}

TEST_F(DockItemIconPresentationTest, with_neither_app_nor_item_the_generic_icon_is_not_cached) {
    const Presentation presentation = Presentation::forApp(desktop.platform(), std::nullopt, std::nullopt, {}, 4, 48);
    EXPECT_EQ(presentation.content, Content::image);
    EXPECT_EQ(presentation.image->pixels, ThemeIcon::generic(GenericIcon::application).pixels);
    // The fixture emptied the cache before the test, so a count of zero shows that this fallback
    // was returned without being stored.
    EXPECT_EQ(Presentation::imageCacheCount(), 0);
}

TEST_F(DockItemIconPresentationTest, the_app_picture_cache_empties_itself_at_its_bound) {
    // Each number gives a different bundle identifier and name, and with them a separate cache
    // entry. The same number again is a hit.
    const auto app = [&](int i) {
        return DockItem::app(QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i));
    };
    // The presentations are discarded, as only the entries they leave in the cache matter. Numbers
    // 0 to 511 fill it exactly to the bound, which leaves 512 as the first app not seen yet. The
    // literals below must change together with appIconCacheLimit.
    for (int i = 0; i < Presentation::appIconCacheLimit; ++i)
        Presentation::forApp(desktop.platform(), std::nullopt, app(i), {}, 4, 48);
    EXPECT_EQ(Presentation::imageCacheCount(), 512);
    // A hit leaves it as it is; the next miss empties it and keeps only the new picture.
    Presentation::forApp(desktop.platform(), std::nullopt, app(3), {}, 4, 48);
    EXPECT_EQ(Presentation::imageCacheCount(), 512);
    Presentation::forApp(desktop.platform(), std::nullopt, app(512), {}, 4, 48);
    EXPECT_EQ(Presentation::imageCacheCount(), 1);
}

// Makes an icon with one square pixmap for each given side. QPixmap requires a QGuiApplication, so
// the test program must have created one before this runs.
QIcon iconWithSides(std::initializer_list<int> sides) {
    QIcon icon;
    for (const int side : sides) {
        QPixmap pixels(side, side);
        pixels.fill(Qt::gray);
        icon.addPixmap(pixels);
    }
    return icon;
}

// From sides 16, 32, 128 and 512 only 128 and 512 remain. When there are just 16 and 32, both
// stay, since dropping them would leave nothing to draw. An image without an icon yields an empty
// list.
TEST(DropSmallRepresentations, keeps_only_the_large_sizes_when_there_are_both) {
    IconImage mixed{QImage(8, 8, QImage::Format_ARGB32), QSizeF(128, 128), iconWithSides({16, 32, 128, 512})};
    EXPECT_EQ(Presentation::dropSmallRepresentations(mixed).representationSides(), QList<int>({128, 512}));
    IconImage small{QImage(8, 8, QImage::Format_ARGB32), QSizeF(128, 128), iconWithSides({16, 32})};
    EXPECT_EQ(Presentation::dropSmallRepresentations(small).representationSides(), QList<int>({16, 32}));
    IconImage none{QImage(8, 8, QImage::Format_ARGB32), QSizeF(128, 128)};
    EXPECT_TRUE(Presentation::dropSmallRepresentations(none).representationSides().isEmpty());
}

// The padding is the inset scaled by side / base, held between 0 and 30 percent of the side. A
// side of 96 with inset 4 and base 48 gives 8. An inset of 100 at side 48 stops at 14.4, and a
// negative one gives 0. A base of 0 must not break the division: side 10 ends at its cap of 3.
struct PaddingCase {
    const char* name;
    double side, inset, base, padding;
};

class CustomIconPadding : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(CustomIconPadding, scales_with_the_side_and_stops_at_thirty_percent) {
    EXPECT_NEAR(Presentation::customIconPadding(GetParam().side, GetParam().inset, GetParam().base), GetParam().padding,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomIconPadding,
                         ::testing::Values(PaddingCase{"AtTheBaseSize", 48, 4, 48, 4},
                                           PaddingCase{"TwiceTheBaseSize", 96, 4, 48, 8},
                                           PaddingCase{"VeryLargeInset", 48, 100, 48, 14.4},
                                           PaddingCase{"NegativeInset", 48, -4, 48, 0},
                                           PaddingCase{"ZeroBaseSize", 10, 1, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockItemIconPresentationTest, a_symbol_becomes_a_picture_of_128_points) {
    // Filled in by hand: makeImage needs no item or desktop for a symbol, just the content kind
    // and the symbol name.
    Presentation globe;
    globe.content = Content::symbol;
    globe.symbolName = QStringLiteral("globe");
    const SharedIconImage image = Presentation::makeImage(globe);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size, QSizeF(128, 128));
    EXPECT_FALSE(image->isNull());
}

// A symbol stands for no program: whatever the theme lacks, it never takes the generic application icon, which a
// theme may give to any program.
struct SymbolPictureCase {
    const char* name;
    const char* symbol;
};

void PrintTo(const SymbolPictureCase& row, std::ostream* os) {
    *os << row.symbol;
}

class SymbolPicture : public DockItemIconPresentationTest, public ::testing::WithParamInterface<SymbolPictureCase> {};

// Unknown and missing names must still give a visible picture of the standard size. The comparison
// uses pixels because a fallback inside the theme lookup would not show in any other field.
TEST_P(SymbolPicture, is_never_the_generic_application_icon) {
    const IconImage image = ThemeIcon::symbol(QString::fromLatin1(GetParam().symbol));
    EXPECT_EQ(image.size, QSizeF(ThemeIcon::side, ThemeIcon::side));
    EXPECT_FALSE(image.isNull());
    EXPECT_NE(image.pixels, ThemeIcon::generic(GenericIcon::application).pixels);
}

INSTANTIATE_TEST_SUITE_P(Symbols, SymbolPicture,
                         ::testing::Values(SymbolPictureCase{"Weather", "cloud.sun.fill"},
                                           SymbolPictureCase{"NowPlaying", "music.note"},
                                           SymbolPictureCase{"Cpu", "cpu"},
                                           SymbolPictureCase{"EmptyStack", "square.dashed"},
                                           SymbolPictureCase{"StackOfNoKnownWidget", "square.grid.2x2"},
                                           SymbolPictureCase{"NameNothingKnows", "org.example.no-such-symbol"},
                                           SymbolPictureCase{"NoName", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockItemIconPresentationTest, widget_families_are_told_apart_by_their_glyphs) {
    const QStringList families = {QStringLiteral("cpu"), QStringLiteral("memorychip"), QStringLiteral("square.dashed")};
    for (const QString& family : families)
        ASSERT_TRUE(SymbolCatalog::has(family)) << family.toStdString();
    EXPECT_NE(ThemeIcon::symbol(families[0]).pixels, ThemeIcon::symbol(families[1]).pixels);
    EXPECT_NE(ThemeIcon::symbol(families[1]).pixels, ThemeIcon::symbol(families[2]).pixels);
}

} // namespace
} // namespace quayline
