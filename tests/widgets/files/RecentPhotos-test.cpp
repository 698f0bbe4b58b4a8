// The recent photos widget on sim time, offscreen: the walk of a picture tree (order, depth, edits, deletions, a
// FIFO, an unreadable folder); the model's thumbnail sizes; the face in its slot shapes, drawn; the panel's states
// and its opening of the Pictures folder.

#include "widgets/files/FilesToolkit.h"
#include "widgets/files/RecentPhotosModel.h"
#include "widgets/files/RecentPhotosViews.h"
#include "widgets/files/RecentPhotosWidget.h"

#include "core/SymbolCatalog.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/ScopedFilePermissionsObeyed.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Keeps a picture tree in a temporary folder and points the platform's user folders at it, so the
// walk, the face and the panel all read pictures made by place().
class RecentPhotosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        desktop.scheduler().takeControl();
        FilesPlatform::install(&desktop.platform());
        // Neither folder is created here. Pictures comes into being with the first place(), and
        // the panel test relies on it being absent until then.
        FilesPlatform::setUserFolders(platform::UserFolders{pictures(), root.path() + "/Desktop"});
    }
    void TearDown() override { FilesPlatform::install(nullptr); }

    QString pictures() const { return root.path() + "/Pictures"; }
    // A picture below Pictures, changed `age` seconds ago.
    QString place(const QString& relative, int age, QColor colour = Qt::red) {
        const QString path = pictures() + u'/' + relative;
        // QImage::save() creates no folders, so the picture's parents are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        // Saving stamps the file with the present, so the age is set afterwards, through an open
        // file as setFileTime() requires. ReadWrite opens without truncating and the picture stays
        // intact.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
        return path;
    }
    // Runs the walk directly and gives paths relative to Pictures, in the order found. A folder
    // that could not be read becomes the single entry "<denied>", which keeps it apart from an
    // empty list for a folder without pictures.
    QStringList newest(int count) {
        QStringList names;
        const auto found = RecentPhotosModel::newestPictures(*desktop.platform().sharedFileSystem(), pictures(), count);
        if (!found) return {QStringLiteral("<denied>")};
        for (const RecentPhotosModel::Found& each : *found) names << QDir(pictures()).relativeFilePath(each.path);
        return names;
    }
    static QStringList ids(const RecentPhotosModel& model, const QString& base) {
        QStringList names;
        for (const RecentPhotosModel::Photo& photo : model.photos()) names << QDir(base).relativeFilePath(photo.id);
        return names;
    }
    // The callback captures the fixture, so faces and panels made from this context must be gone
    // before the test ends.
    BuiltInWidgetContext context(QSizeF size, bool vertical = false) {
        BuiltInWidgetContext made;
        made.size = size;
        made.isVertical = vertical;
        made.instanceId = QStringLiteral("p1");
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        made.services.openInFileManager = [this](const QUrl& url) { openedFolders << url; };
        return made;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir root;
    QList<QUrl> openedFolders;
};

TEST_F(RecentPhotosTest, every_drawn_symbol_resolves) {
    for (const char* name : {"photo.on.rectangle", "photo", "lock"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
}

TEST_F(RecentPhotosTest, the_walk_finds_the_newest_pictures_three_levels_down_and_nothing_else) {
    place("old.png", 500);
    place("a/newer.png", 50);
    place("a/b/c/deep.png", 10);
    // Four folders down, one more than the walk goes. At one second old, this picture and the two
    // hidden ones below would head the list if they were not skipped.
    place("a/b/c/d/too deep.png", 1);
    place(".hidden/secret.png", 1);
    place("a/.dot.png", 1);
    QFile text(pictures() + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    // The FIFO bears a picture's name, so the extension alone must not let it in.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pictures() + "/a.png").constData(), 0600), 0);
    EXPECT_EQ(newest(3), (QStringList{"a/b/c/deep.png", "a/newer.png", "old.png"}));
    EXPECT_EQ(newest(1), QStringList{"a/b/c/deep.png"});

    // Writes over the same path with a new age: 5 seconds instead of 500, now ahead of deep.png at
    // 10.
    place("old.png", 5);
    EXPECT_EQ(newest(1), QStringList{"old.png"}) << "an edited picture is the newest";
    ASSERT_TRUE(QFile::remove(pictures() + "/old.png"));
    EXPECT_EQ(newest(3), (QStringList{"a/b/c/deep.png", "a/newer.png"})) << "a deleted one leaves";

    // The mode is given back after the block, or the pictures could not be reached again and the
    // temporary folder could not be emptied. The check inside has to stay an EXPECT, since a
    // failing ASSERT would return before that.
    ASSERT_EQ(::chmod(QFile::encodeName(pictures()).constData(), 0), 0);
    {
        const test::ScopedFilePermissionsObeyed obeyed;
        EXPECT_EQ(newest(3), QStringList{"<denied>"}) << "an unreadable folder";
    }
    ::chmod(QFile::encodeName(pictures()).constData(), 0755);
    FilesPlatform::setUserFolders(platform::UserFolders{root.path() + "/none", root.path()});
    // The result is dereferenced because a missing folder counts as a successful walk with no
    // pictures; only a denied one gives no value.
    EXPECT_TRUE(RecentPhotosModel::newestPictures(*desktop.platform().sharedFileSystem(), root.path() + "/none", 3)
                    ->empty())
        << "a missing folder holds none";
}

TEST_F(RecentPhotosTest, the_model_keeps_thumbnails_unless_the_size_grows_and_follows_the_folder) {
    place("one.png", 30, Qt::red);
    RecentPhotosModel model(&desktop.platform());
    // The arguments are the number of photos and the thumbnail edge in pixels. The 50 asked for is
    // raised to the minimum of 96.
    model.start(1, 50);
    EXPECT_EQ(model.pixelSize(), 96) << "the smallest thumbnail edge";
    // The list and its thumbnails arrive separately, so both are awaited, and emptiness is tested
    // first because front() on an empty vector is undefined.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return !model.photos().empty() && !model.photos().front().image.isNull();
    }));
    EXPECT_EQ(model.status(), RecentPhotosModel::Status::ready);
    // QImage's cache key changes whenever the pixels are replaced, so an equal key shows that the
    // thumbnail was kept and not fetched again as an identical one.
    const qint64 key = model.photos().front().image.cacheKey();
    model.start(1, 97);
    EXPECT_EQ(model.photos().front().image.cacheKey(), key) << "a pixel more keeps it";
    // Growing from 96 to 300 drops the old thumbnail within the call, while the photo's entry
    // stays; the wait below can therefore use front() without testing for emptiness.
    model.start(1, 300);
    EXPECT_TRUE(model.photos().front().image.isNull()) << "a larger size fetches again";
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return !model.photos().front().image.isNull();
    }));

    place("two.png", 1, Qt::blue);
    // The model still wants one photo, so two.png at one second old has to push out one.png at 30.
    // Each try advances virtual time, as the reload does not follow the watch event at once.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.advance(200ms);
        return ids(model, pictures()) == QStringList{"two.png"} && !model.photos().front().image.isNull();
    })) << "a new picture comes in through the watch";
    EXPECT_EQ(model.photos().front().image.pixelColor(1, 1), QColor(Qt::blue));

    model.stop();
    // The newest picture of all, so any reload would replace two.png with it.
    place("three.png", 0);
    desktop.advance(2s);
    EXPECT_EQ(ids(model, pictures()), QStringList{"two.png"}) << "a stopped model reloads nothing";
}

// One slot and its expected layout. `tiles` is how many rectangles are laid out for the photos at
// hand, `count` how many photos the face asks the model for, and `column` is compared only when
// there is more than one tile.
struct PhotoFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    int photos;
    int tiles;
    bool column;
    int count;
    double pixelSize;
};

class RecentPhotosFaceShapeTest : public ::testing::TestWithParam<PhotoFaceCase> {};

TEST_P(RecentPhotosFaceShapeTest, shows_one_photo_or_a_strip) {
    const PhotoFaceCase& row = GetParam();
    RecentPhotosDockView face;
    for (int i = 0; i < row.photos; ++i) face.photos.push_back({QStringLiteral("/p/%1.png").arg(i), {}, {}});
    face.status = RecentPhotosModel::Status::ready;
    face.layout = {row.size, row.vertical};
    const std::vector<QRectF> rects = face.tileRects();
    ASSERT_EQ(int(rects.size()), row.tiles);
    if (rects.size() > 1) EXPECT_EQ(rects[1].top() > rects[0].top(), row.column);
    EXPECT_EQ(face.wantedCount(), row.count);
    EXPECT_DOUBLE_EQ(face.wantedPixelSize(), row.pixelSize);
}

// StripOfTwo lays out two tiles but still asks for three photos, so a third can fill the strip. A
// strip runs only along the dock: 130 by 40 gives three tiles on a horizontal dock and one on a
// vertical dock. A single photo wants three times the slot's longer side, 100 giving 300, and a
// strip three times the shorter, 40 giving 120.
INSTANTIATE_TEST_SUITE_P(
    Slots, RecentPhotosFaceShapeTest,
    ::testing::Values(PhotoFaceCase{"Square", {40, 40}, false, 5, 1, false, 1, 120},
                      PhotoFaceCase{"LongRow", {130, 40}, false, 5, 3, false, 3, 120},
                      PhotoFaceCase{"TallStrip", {40, 130}, true, 5, 3, true, 3, 120},
                      PhotoFaceCase{"WideOnAVerticalDock", {130, 40}, true, 5, 1, false, 1, 390},
                      PhotoFaceCase{"NotLongEnough", {100, 40}, false, 5, 1, false, 1, 300},
                      PhotoFaceCase{"StripOfTwo", {130, 40}, false, 2, 2, false, 3, 120},
                      PhotoFaceCase{"Tiny", {20, 20}, false, 1, 1, false, 1, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecentPhotosTest, the_face_draws_thumbnails_or_the_glyph_and_runs_while_seen) {
    RecentPhotosDockView face;
    QImage green(30, 30, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    // The second photo has no image yet, so its tile falls back to the glyph.
    face.photos = {{"/p/a.png", {}, green}, {"/p/b.png", {}, {}}};
    face.status = RecentPhotosModel::Status::ready;
    face.layout = {{130, 40}, false};
    QImage image(130, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    face.paint(painter, QPalette());
    painter.end();
    // Two photos share the 130 pixel width, so x = 30 falls in the first tile and x = 97 in the
    // second.
    EXPECT_EQ(image.pixelColor(30, 20), QColor(0, 160, 0)) << "the first tile's thumbnail";
    EXPECT_NE(image.pixelColor(97, 20), QColor(0, 160, 0));
    // The expression is true only for an opaque corner pixel that is not white. Expecting false
    // means the white fill must still show there.
    EXPECT_EQ(image.pixelColor(0, 0).alpha() == 255 && image.pixelColor(0, 0) != QColor(Qt::white), false)
        << "the face's corner is rounded off";

    place("one.png", 30);
    const RecentPhotosWidget widget;
    EXPECT_TRUE(widget.fillsSlot());
    std::unique_ptr<BuiltInWidgetFace> built = widget.dockView(context({40, 40}));
    auto& live = static_cast<RecentPhotosLiveDockView&>(*built);
    desktop.settle();
    EXPECT_FALSE(live.model().isStarted()) << "nothing runs before the face is seen";
    // Being on screen is not enough by itself; the face counts as visible once it is also attached
    // to an exposed window.
    live.visibility().setOnScreen(true);
    QWindow window;
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    live.visibility().attach(&window);
    ASSERT_TRUE(test::waitUntil([&] { return live.visibility().isVisible(); }));
    EXPECT_TRUE(live.model().isStarted());
    // The 40 by 40 slot holds one photo at three times its side, as in the Square row above.
    EXPECT_EQ(live.model().count(), 1);
    EXPECT_EQ(live.model().pixelSize(), 120);
    // A wider slot fetches again for its size once the frame is drawn, never from inside the drawing.
    QImage wider(130, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter widerPainter(&wider);
    // Painting at another size than the context gave is how the face learns that its slot has
    // grown.
    live.paint(widerPainter, QSizeF(130, 40));
    widerPainter.end();
    EXPECT_EQ(live.model().count(), 1) << "nothing started while painting";
    // No virtual time is advanced here, so the restart must come from the ordinary event loop. At
    // 130 by 40 the face wants three photos.
    ASSERT_TRUE(test::waitUntil([&] { return live.model().count() > 1; }));
    live.visibility().setOnScreen(false);
    EXPECT_FALSE(live.model().isStarted());

    const BuiltInWidgetTap tap = widget.tap(context({40, 40}));
    // Unlike the recent files widget, whose tap shows its panel, this one hands back an action for
    // the caller to run.
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    tap.action();
    EXPECT_EQ(openedFolders, QList<QUrl>{QUrl::fromLocalFile(pictures())}) << "a click opens the Pictures folder";
}

TEST_F(RecentPhotosTest, the_panel_shows_its_states_and_opens_the_pictures_folder_then_closes) {
    const RecentPhotosWidget widget;
    int dismissed = 0;
    std::unique_ptr<QWidget> built(widget.panelView(context({40, 40}), [&] { ++dismissed; }));
    auto& live = static_cast<RecentPhotosLivePanel&>(*built);
    EXPECT_EQ(live.panel()->content(), RecentPhotosPanel::Content::loading);
    // The Pictures folder does not exist yet, so this first showing ends in the empty state and
    // not in the denied one.
    live.show();
    desktop.settle();
    EXPECT_EQ(live.panel()->content(), RecentPhotosPanel::Content::empty) << "no Pictures folder: no photos";
    live.hide();

    // Ages run from 10 to 23 seconds, two pictures more than the panel takes, so p12 and p13 fall
    // outside. They are placed while the panel is hidden and found by the reading that the next
    // show() starts.
    for (int i = 0; i < 14; ++i) place(QStringLiteral("p%1.png").arg(i), 10 + i);
    live.show();
    desktop.settle();
    EXPECT_EQ(live.model().count(), 12);
    EXPECT_EQ(live.model().pixelSize(), 144);
    ASSERT_EQ(live.panel()->cells().size(), 12);
    // A cell does not open its own photo: clicking one opens the Pictures folder and dismisses the
    // panel, as the button below the check does.
    live.panel()->cells()[3]->click();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(openedFolders, QList<QUrl>{QUrl::fromLocalFile(pictures())});
    live.panel()->openButton()->click();
    EXPECT_EQ(dismissed, 2);
    live.hide();

    // A thumbnail that arrives goes into its cell: the grid is not built again.
    RecentPhotosPanel panel({});
    std::vector<RecentPhotosModel::Photo> photos{{"/p/a.png", {}, {}}, {"/p/b.png", {}, {}}};
    panel.show(photos, RecentPhotosModel::Status::ready);
    ASSERT_EQ(panel.cells().size(), 2);
    // A QPointer turns null when its button is deleted. That exposes a rebuilt grid even if a new
    // button happened to be given the old address.
    const QPointer<QAbstractButton> second = panel.cells()[1];
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    // Only the image changes; the ids and their order stay the same, which lets show() update the
    // existing cell.
    photos[1].image = green;
    panel.show(photos, RecentPhotosModel::Status::ready);
    ASSERT_TRUE(second);
    EXPECT_EQ(panel.cells()[1], second.data());
    QImage drawn(second->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Renders the cell by itself, off screen, so the middle pixel shows whether the kept button
    // really draws its new thumbnail.
    second->render(&drawn);
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::green));

    // Feeds the panel inside the hidden live widget directly. Its grid held twelve cells from the
    // earlier showing, and the denied state has to remove them all.
    live.panel()->show({}, RecentPhotosModel::Status::denied);
    EXPECT_EQ(live.panel()->content(), RecentPhotosPanel::Content::denied);
    EXPECT_TRUE(live.panel()->cells().isEmpty());
}

} // namespace
} // namespace quayline
