// The wallpaper widget on sim time, offscreen: the folder option, the listing's order, the up-next rule; the face's
// content and glyph in each slot shape, drawn; a refresh that keeps and stores the up-next picture, a click that
// applies exactly it; the panel's states, mark, Next and Shuffle.

#include "widgets/files/FilesToolkit.h"
#include "widgets/files/WallpaperModel.h"
#include "widgets/files/WallpaperViews.h"
#include "widgets/files/WallpaperWidget.h"

#include "core/SymbolCatalog.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopPicture.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Checks the wallpaper widget from the rule that picks the next picture up to its live face and
// panel. Tables cover the rule and the slot shapes; the fixture supplies a simulated desktop
// picture, virtual time and real files in a temporary folder. The face refreshes its model, which
// stores the chosen next picture under the widget's instance id, and a click reads that choice and
// sets it on the desktop. Listing, thumbnails and changes finish later, so tests settle and poll
// until the state is there.
const QStringList abc{"/w/a.png", "/w/b.png", "/w/c.png"};

// keeping is the candidate chosen earlier, which stays if it is still valid. expected is empty
// only where there are no images at all.
struct NextCase {
    const char* name;
    QStringList images;
    std::optional<QString> current;
    bool shuffle;
    std::optional<QString> keeping;
    std::optional<QString> expected;
};

class WallpaperNextImageTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(WallpaperNextImageTest, follows_the_up_next_rule) {
    const NextCase& row = GetParam();
    // The random pick takes the last of the others.
    EXPECT_EQ(WallpaperModel::nextImage(row.images, row.current, row.shuffle, row.keeping, [](int n) { return n - 1; }),
              row.expected);
}

// A candidate is kept only while it is listed and is not the current picture, and this comes
// before shuffle. Otherwise the list goes on from the current one and wraps, or starts at the
// first if the current is not in it. Paths are compared cleaned, so "/w//./b.png" is b.png and
// c.png follows. A single picture that is already current is still returned, not nothing.
INSTANTIATE_TEST_SUITE_P(
    Rule, WallpaperNextImageTest,
    ::testing::Values(NextCase{"EmptyFolder", {}, std::nullopt, false, std::nullopt, std::nullopt},
                      NextCase{"AfterTheCurrent", abc, "/w/a.png", false, std::nullopt, "/w/b.png"},
                      NextCase{"WrapsToTheFirst", abc, "/w/c.png", false, std::nullopt, "/w/a.png"},
                      NextCase{"CurrentNotListed", abc, "/elsewhere.png", false, std::nullopt, "/w/a.png"},
                      NextCase{"SamePictureByItsCleanPath", abc, "/w//./b.png", false, std::nullopt, "/w/c.png"},
                      NextCase{"KeepsAValidCandidate", abc, "/w/a.png", true, "/w/c.png", "/w/c.png"},
                      NextCase{"DropsTheCandidateThatIsCurrent", abc, "/w/c.png", false, "/w/c.png", "/w/a.png"},
                      NextCase{"DropsACandidateNotListed", abc, "/w/a.png", false, "/w/z.png", "/w/b.png"},
                      NextCase{"ShufflePicksAnother", abc, "/w/c.png", true, std::nullopt, "/w/b.png"},
                      NextCase{"ShuffleOfTheCurrentAlone", QStringList{"/w/a.png"}, "/w/a.png", true, std::nullopt,
                               "/w/a.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WallpaperShuffle, never_picks_the_current_picture_while_there_is_another) {
    // Uses the built-in random pick. If the current picture were among three equal choices, 200
    // draws would miss it with a chance of (2/3) to the power of 200, which is practically nil.
    for (int i = 0; i < 200; ++i) EXPECT_NE(WallpaperModel::nextImage(abc, "/w/b.png", true, std::nullopt), "/w/b.png");
}

// current and upNext say which of the two pictures the face has; content is the one it should then
// show.
struct GlyphCase {
    const char* name;
    QSizeF size;
    bool vertical;
    bool current;
    bool upNext;
    WallpaperDockView::Content content;
    double glyphEdge; // 0: none
    bool tag;
};

class WallpaperFaceShapeTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(WallpaperFaceShapeTest, lays_the_glyph_or_the_tag_over_the_picture) {
    const GlyphCase& row = GetParam();
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const WallpaperDockView face{row.current ? picture : QImage(), row.upNext ? picture : QImage(),
                                 {row.size, row.vertical}};
    EXPECT_EQ(face.content(), row.content);
    const std::optional<QRectF> glyph = face.glyphRect();
    // An absent rectangle is read as width 0, to match the table's 0 for none.
    EXPECT_NEAR(glyph ? glyph->width() : 0, row.glyphEdge, 1e-9);
    EXPECT_EQ(face.showsTag(), row.tag);
}

using WallpaperContent = WallpaperDockView::Content;

// The current picture wins when both are there. Its glyph appears only in a slot longer than one
// and a half times its thickness, along the dock: 75 by 50 is exactly 1.5 and gets none, and 100
// by 50 counts as long in a horizontal dock but not in a vertical one. For the next picture it is
// the other way round: the square slot has the glyph and the long one the tag.
INSTANTIATE_TEST_SUITE_P(
    Slots, WallpaperFaceShapeTest,
    ::testing::Values(GlyphCase{"SquareCurrent", {50, 50}, false, true, true, WallpaperContent::current, 0, false},
                      GlyphCase{"LongCurrent", {100, 50}, false, true, false, WallpaperContent::current, 13, false},
                      GlyphCase{"ExactlyOneAndAHalf", {75, 50}, false, true, false, WallpaperContent::current, 0, false},
                      GlyphCase{"AcrossAVerticalDock", {100, 50}, true, true, false, WallpaperContent::current, 0, false},
                      GlyphCase{"SquareUpNext", {50, 50}, false, false, true, WallpaperContent::upNext, 15, false},
                      GlyphCase{"LongUpNext", {100, 50}, false, false, true, WallpaperContent::upNext, 0, true},
                      GlyphCase{"Placeholder", {50, 50}, false, false, false, WallpaperContent::placeholder, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

class WallpaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        desktop.scheduler().takeControl();
        FilesPlatform::install(&desktop.platform());
        auto made = std::make_shared<platform::sim::SimDesktopPicture>();
        // FilesPlatform shares ownership after the move below. The fixture keeps a plain pointer
        // to script the picture and read what was set.
        picture = made.get();
        FilesPlatform::installDesktopPicture(std::move(made));
    }
    void TearDown() override { FilesPlatform::install(nullptr); }

    QString folder() const { return root.path() + "/walls"; }
    QString place(const QString& name, QColor colour = Qt::blue) {
        QDir().mkpath(folder());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder() + u'/' + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    BuiltInWidgetContext context(QSizeF size, bool shuffle = false) {
        BuiltInWidgetContext made;
        made.size = size;
        // storedUpNext() reads with the same id, so the two have to change together.
        made.instanceId = QStringLiteral("w1");
        made.options.descriptors = WallpaperWidget().optionDescriptors();
        // The stored path has a space before it and a line break after it, so each test with this
        // context also relies on the option being trimmed.
        made.options.stored[QStringLiteral("folder")] = WidgetOptionValue::fromString(" " + folder() + "\n");
        if (shuffle) made.options.stored[QStringLiteral("shuffle")] = WidgetOptionValue::fromBool(true);
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        return made;
    }
    std::optional<QString> storedUpNext() {
        // Reads the stored choice directly and not through a model, so it shows what a click would
        // find.
        return WallpaperModel::UpNextStore::store("w1", "upNext", std::nullopt)->value();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir root;
    platform::sim::SimDesktopPicture* picture = nullptr;
};

TEST_F(WallpaperTest, every_drawn_symbol_resolves) {
    for (const char* name : {"photo.artframe", "arrow.forward", "shuffle"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
}

TEST_F(WallpaperTest, the_folder_option_and_the_listing_in_name_order) {
    // An option with nothing but white space counts as not set and gives the default folder.
    EXPECT_EQ(WallpaperModel::folderFromOption(" \n"), "/usr/share/backgrounds");
    EXPECT_EQ(WallpaperModel::folderFromOption("~/Walls"), desktop.fileLocations().homeDirectory() + "/Walls");
    // Numbers are compared by value and letters without case: Img1, img2, img10. Plain character
    // order would put img10 before img2.
    place("img10.png");
    place("img2.png");
    place("Img1.png");
    place(".hidden.png");
    // A folder with an image's extension must be left out, so the name alone does not decide.
    QDir().mkpath(folder() + "/sub.png");
    QFile text(folder() + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    EXPECT_EQ(WallpaperModel::listImages(*desktop.platform().sharedFileSystem(), folder()),
              (QStringList{folder() + "/Img1.png", folder() + "/img2.png", folder() + "/img10.png"}));
    // Unlike the screenshots listing, a folder that cannot be read gives an empty list here, the
    // same as one without images.
    EXPECT_TRUE(WallpaperModel::listImages(*desktop.platform().sharedFileSystem(), root.path() + "/none").isEmpty());
    // A bound of entries: what is read is at most that many, of those listed in full.
    const QStringList all = WallpaperModel::listImages(*desktop.platform().sharedFileSystem(), folder());
    // Which two entries are read depends on the directory's order, so the test checks the size and
    // that each path is in the full list.
    const QStringList bounded = WallpaperModel::listImages(*desktop.platform().sharedFileSystem(), folder(), 2);
    EXPECT_LE(bounded.size(), 2);
    for (const QString& path : bounded) EXPECT_TRUE(all.contains(path)) << path.toStdString();
}

TEST_F(WallpaperTest, the_face_keeps_its_up_next_picture_and_a_click_applies_exactly_it) {
    const QString a = place("a.png", Qt::red);
    const QString b = place("b.png", Qt::green);
    const QString c = place("c.png", Qt::blue);
    picture->setCurrent(a);
    const WallpaperWidget widget;
    std::unique_ptr<BuiltInWidgetFace> built = widget.dockView(context({50, 50}, true));
    auto& face = static_cast<WallpaperLiveDockView&>(*built);
    face.refresh();
    // The next path and the thumbnail can arrive at different times, so both are waited for before
    // the checks.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return face.model().upNextPath().has_value() && !face.model().currentThumbnail().isNull();
    }));
    EXPECT_EQ(face.model().currentPath(), a);
    const std::optional<QString> chosen = face.model().upNextPath();
    // Shuffle is on, so either of the others is right; only the current picture is ruled out.
    ASSERT_TRUE(chosen == b || chosen == c);
    EXPECT_EQ(storedUpNext(), chosen) << "the choice is kept for the click";
    // Shuffle would be free to pick again here. If it did, the picture shown as next could differ
    // from the one a click sets.
    face.refresh();
    desktop.settle();
    EXPECT_EQ(face.model().upNextPath(), chosen) << "a refresh keeps a valid choice, even with shuffle";
    EXPECT_EQ(face.view().content(), WallpaperContent::current);

    // The tap is built from a context and not from the face. The two agree only through the stored
    // choice, which is why the same instance id matters.
    const BuiltInWidgetTap tap = widget.tap(context({50, 50}, true));
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    tap.action();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return face.model().currentPath() == chosen;
    })) << "the change is announced and the face follows it";
    // One entry proves that the click set exactly the chosen picture, once.
    EXPECT_EQ(picture->setPaths(), QStringList{*chosen});
    // The chosen picture is now the current one, so it is no longer a valid candidate and another
    // must replace it in the store.
    EXPECT_NE(storedUpNext(), chosen) << "a new picture is chosen once the desktop changed";

    picture->setReadable(false);
    face.refresh();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return face.view().content() == WallpaperContent::upNext;
    })) << "without a readable picture the face shows the next one";
    // The count below stays at 1 from the earlier change, so a refused one is not recorded as set.
    picture->setSettable(false);
    widget.tap(context({50, 50})).action();
    desktop.settle();
    EXPECT_EQ(picture->setPaths().size(), 1) << "a failed change changes nothing";
    EXPECT_EQ(widget.tooltip(context({50, 50}, true)), "Random wallpaper");
    EXPECT_EQ(widget.tooltip(context({50, 50})), "Next wallpaper");
}

TEST_F(WallpaperTest, the_placeholder_is_drawn_in_the_tint_and_a_picture_edge_to_edge) {
    // A pure green accent makes the tint easy to tell: in the placeholder, green must stand out
    // from red.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{0, 1, 0});
    const auto painted = [](const WallpaperDockView& face) {
        QImage image(face.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        face.paint(painter, QPalette());
        return image;
    };
    const QImage placeholder = painted({{}, {}, {{50, 50}, false}});
    const QColor topLeft = placeholder.pixelColor(12, 12);
    EXPECT_GT(topLeft.green(), topLeft.red() + 40) << "the gradient in the tint";
    // Green minus red measures how strong the tint is over white. It must be larger at 12,12 than
    // at 40,44, so the gradient fades towards the bottom.
    EXPECT_GT(topLeft.green() - topLeft.red(), placeholder.pixelColor(40, 44).green() - placeholder.pixelColor(40, 44).red())
        << "stronger at the top leading corner";
    SettingsStore::write(SettingsKeys::customAccentColor(), std::nullopt);
    // To fill 50 by 50, the 20 by 10 picture is scaled by 5 to 100 by 50, and 25 pixels are cut
    // off on each side.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QImage filled = painted({red, {}, {{50, 50}, false}});
    EXPECT_EQ(filled.pixelColor(25, 2), QColor(Qt::red)) << "filled to the edge, cropped at the sides";
    // The image was white before painting, so a white corner pixel is one the face did not cover.
    EXPECT_EQ(filled.pixelColor(0, 0), QColor(Qt::white)) << "rounded corners";
}

TEST_F(WallpaperTest, the_panel_lists_marks_and_moves_the_mark_with_next) {
    const QString a = place("a.png");
    // Only the last extension is dropped from the tooltip, leaving "Lake.heic". The listing
    // ignores case, so a.png comes first and this is the second cell.
    const QString b = place("Lake.heic.png");
    picture->setCurrent(a);
    std::unique_ptr<QWidget> built(WallpaperWidget().panelView(context({50, 50}), {}));
    auto& live = static_cast<WallpaperLivePanel&>(*built);
    // Not shown yet, so the listing has not come in. Next stays disabled, as there is no list to
    // step through.
    EXPECT_EQ(live.panel()->content(), WallpaperPanel::Content::loading);
    EXPECT_FALSE(live.panel()->nextButton()->isEnabled()) << "while listing";
    live.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return live.panel()->cells().size() == 2;
    }));
    EXPECT_TRUE(live.panel()->nextButton()->isEnabled());
    EXPECT_TRUE(live.panel()->cells()[0]->isCurrent());
    EXPECT_FALSE(live.panel()->cells()[1]->isCurrent());
    EXPECT_EQ(live.panel()->cells()[1]->toolTip(), "Lake.heic");
    live.panel()->nextButton()->click();
    // The cells are fetched again on each poll, with their number checked first, because the grid
    // may have changed since the last look.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return live.panel()->cells().size() == 2 && live.panel()->cells()[1]->isCurrent();
    })) << "the mark follows the change";
    EXPECT_EQ(picture->setPaths(), QStringList{b});
    live.panel()->cells()[0]->click();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return live.panel()->cells().size() == 2 && live.panel()->cells()[0]->isCurrent();
    }));
    EXPECT_TRUE(live.isVisible()) << "the panel stays open";

    // The first panel still stands while its folder goes. The second one is made afterwards, so it
    // lists the missing folder from the start.
    QDir(folder()).removeRecursively();
    std::unique_ptr<QWidget> empty(WallpaperWidget().panelView(context({50, 50}), {}));
    auto& emptyPanel = static_cast<WallpaperLivePanel&>(*empty);
    emptyPanel.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return emptyPanel.panel()->content() == WallpaperPanel::Content::empty;
    }));
    EXPECT_FALSE(emptyPanel.panel()->shuffleButton()->isEnabled());
}

TEST_F(WallpaperTest, a_folder_of_thousands_builds_and_fetches_only_the_cells_in_view) {
    QDir().mkpath(folder());
    QImage tiny(4, 3, QImage::Format_RGB32);
    tiny.fill(Qt::green);
    QByteArray png;
    {
        // The inner scope closes the buffer before png is used. The picture is encoded once and
        // its bytes are written 3000 times, which is much cheaper than saving each file as an
        // image.
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(tiny.save(&buffer, "PNG"));
    }
    constexpr int pictures = 3000;
    for (int i = 0; i < pictures; ++i) {
        // Four padded digits give names of one length, so p0000 is first and p2999 last in the
        // listing.
        QFile file(folder() + QStringLiteral("/p%1.png").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    picture->setCurrent(folder() + "/p0000.png");
    std::unique_ptr<QWidget> built(WallpaperWidget().panelView(context({50, 50}), {}));
    auto& live = static_cast<WallpaperLivePanel&>(*built);
    live.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return live.panel()->content() == WallpaperPanel::Content::grid;
    }));
    const QList<WallpaperGridCell*> first = live.panel()->cells();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LE(first.size(), 24) << "the rows in view and one on each side";
    // Each built cell asks for one thumbnail. A count above the number of cells would mean that
    // pictures out of view were loaded too.
    EXPECT_EQ(live.model().thumbnailRequestCount(), first.size()) << "a thumbnail for each cell shown, no more";
    // Turns null once the cell is deleted, which the end of the test relies on.
    const QPointer<WallpaperGridCell> top = first.front();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return top && top->hasImage();
    }));
    EXPECT_EQ(live.panel()->cells(), first) << "an arriving thumbnail goes to its cell; nothing is built again";
    EXPECT_TRUE(top->isCurrent());

    // Scrolled through in a few jumps: each shows its own rows, and the thumbnails held stay bounded.
    QScrollBar* bar = live.panel()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (const int step : {1, 2, 3, 4}) {
        // The steps go to a quarter, half, three quarters and the end of the range. The cells are
        // read right after, so the grid must swap its rows within setValue().
        bar->setValue(bar->maximum() * step / 4);
        const QList<WallpaperGridCell*> shown = live.panel()->cells();
        EXPECT_LE(shown.size(), 24);
        ASSERT_TRUE(test::waitUntil([&] {
            desktop.settle();
            return std::all_of(shown.begin(), shown.end(), [](WallpaperGridCell* cell) { return cell->hasImage(); });
        }));
    }
    EXPECT_FALSE(top) << "a cell scrolled out of view is dropped";
    // The last cell is number 2999, which has four digits already and needs no padding here.
    EXPECT_EQ(live.panel()->cells().back()->path(), folder() + QStringLiteral("/p%1.png").arg(pictures - 1));
    EXPECT_LE(live.model().thumbnails().size(), WallpaperModel::thumbnailLimit);
    // The first view and four jumps make five views of at most 24 cells, so at most 120 requests
    // for 3000 pictures.
    EXPECT_LE(live.model().thumbnailRequestCount(), 5 * 24) << "only the cells that were shown";
}

} // namespace
} // namespace quayline
