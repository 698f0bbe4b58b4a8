// The screenshots widget on sim time, offscreen: the name rule and the folder's listing; the model's states; saving
// without replacing; captures of the screen and of picks; the faces in their slot shapes, drawn; the capture face's
// buttons; the panel's states, hover actions and capture after it has closed.

#include "widgets/files/FilesToolkit.h"
#include "widgets/files/ScreenshotCapture.h"
#include "widgets/files/ScreenshotsModel.h"
#include "widgets/files/ScreenshotsViews.h"
#include "widgets/files/ScreenshotsWidget.h"

#include "core/SymbolCatalog.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimScreenPicker.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QEnterEvent>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Checks the screenshots widget from its rules up to its live panel, with simulated platform
// services and real files in a temporary folder. Tables drive the checks on names and slot shapes,
// while the fixture installs the simulated desktop and a scripted picker into the static
// FilesPlatform that the code under test reads. Captures, copies and model loads finish later, so
// tests wait by polling and move virtual time themselves with settle() or advance(). The fixture
// resets the model's static memory of the last listing before each test and uninstalls the
// platform after it.
struct NameCase {
    const char* name;
    bool isScreenshot;
};

class ScreenshotNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScreenshotNameTest, counts_by_its_name_and_extension) {
    EXPECT_EQ(ScreenshotsModel::isScreenshotName(QString::fromUtf8(GetParam().name)), GetParam().isScreenshot);
}

// The prefix is matched without regard to case, as "screen shot 3.jpeg" and ".PNG" show, but it
// must open the name, so "MyScreenshot.png" fails. A fitting prefix is not enough either:
// "Screenshot.txt" has the wrong extension and "Screenshot" has none.
INSTANTIATE_TEST_SUITE_P(Names, ScreenshotNameTest,
                         ::testing::Values(NameCase{"Screenshot 2024-05-17 at 09.41.07.png", true},
                                           NameCase{"Screen Recording 2024-05-17 at 09.41.07.mov", true},
                                           NameCase{"Screenshot from 2024-05-17 09-41-07.png", true},
                                           NameCase{"screen shot 3.jpeg", true}, NameCase{"Screenshot 1.PNG", true},
                                           NameCase{"MyScreenshot.png", false}, NameCase{"Screenshot.txt", false},
                                           NameCase{"Screenshot", false}, NameCase{"scan.pdf", false}));

class ScreenshotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Puts the scheduler under the test's control before the platform is installed, so code
        // that schedules through it starts on virtual time.
        desktop.scheduler().takeControl();
        FilesPlatform::install(&desktop.platform());
        FilesPlatform::setUserFolders(platform::UserFolders{root.path() + "/Pictures", root.path() + "/Desktop"});
        auto picker = std::make_unique<platform::sim::SimScreenPicker>();
        // The pointer is kept before the move, because the local unique_ptr is null afterwards.
        // FilesPlatform then owns the picker, and the tests only script and inspect it through the
        // member, which the local variable hides here.
        this->picker = picker.get();
        FilesPlatform::installScreenPicker(std::move(picker));
        // The last known result is static and outlives a model. Without the reset, an earlier
        // test's answer would decide what this one sees.
        ScreenshotsModel::resetLastKnownForTesting();
    }
    void TearDown() override { FilesPlatform::install(nullptr); }

    QString screenshots() const { return root.path() + "/Pictures/Screenshots"; }
    // A file of the folder, its last change `age` seconds ago.
    QString place(const QString& folder, const QString& name, int age, const QImage& picture = {}) {
        // Placing a file creates its folder too, so placing one in screenshots() also makes that
        // the folder the widget uses instead of the desktop.
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name;
        if (!picture.isNull()) {
            EXPECT_TRUE(picture.save(path, "PNG"));
        } else {
            // Without a picture the file holds a single byte. Its name may pass as a screenshot's,
            // but it cannot be decoded as an image.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        // The time is set through a new handle after the content has been written and closed,
        // since a later write would move the modification time back to now. A smaller age means a
        // newer file: 100 sorts before 200.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
        return path;
    }
    // The one display, of that size, that screen captures take.
    void addDisplay(QSizeF size) {
        platform::DisplayInfo display;
        display.name = QStringLiteral("one");
        display.frame = QRectF(QPointF(0, 0), size);
        display.visibleFrame = display.frame;
        display.isMain = true;
        display.displayID = 1;
        // Without this call the test has set up no display to capture. The frame starts at the
        // origin and the visible frame equals it, so no part is reserved.
        desktop.addDisplay(display);
    }
    static QImage solid(QColor colour, QSize size = {40, 30}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    BuiltInWidgetContext context(QSizeF size, bool vertical = false) {
        BuiltInWidgetContext made;
        made.size = size;
        made.isVertical = vertical;
        made.instanceId = QStringLiteral("s1");
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        made.services.fileManagerRevealTitle = [] { return QStringLiteral("Show in Files"); };
        // Reveals are only recorded, so a test can compare the URLs without a file manager. The
        // lambda holds the fixture, which has to outlive any widget built from this context.
        made.services.revealInFileManager = [this](const QUrl& url) { revealed << url; };
        return made;
    }
    static QStringList names(const std::vector<ScreenshotItem>& items) {
        QStringList made;
        for (const ScreenshotItem& item : items) made << item.url.fileName();
        return made;
    }
    QStringList folderEntries(const QString& folder) const {
        // Hidden entries are listed on purpose: a temporary file left behind by a save would raise
        // the count.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Members are built in this order and destroyed in reverse, so the temporary settings are in
    // place before the simulated desktop and outlast it.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir root;
    // Not owned; set in SetUp when the picker is handed to FilesPlatform.
    platform::sim::SimScreenPicker* picker = nullptr;
    QList<QUrl> revealed;
};

TEST_F(ScreenshotsTest, every_drawn_symbol_resolves) {
    for (const char* name : {"camera.viewfinder", "rectangle.dashed", "macwindow", "display", "doc.on.doc",
                             "magnifyingglass", "trash", "lock"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
}

TEST_F(ScreenshotsTest, the_folder_is_screenshots_under_pictures_else_the_desktop) {
    const platform::UserFolders folders = FilesPlatform::userFolders();
    // Neither folder exists at this point. The desktop is the fallback by its path alone, without
    // being checked for existence.
    EXPECT_EQ(ScreenshotsModel::screenshotFolder(folders), root.path() + "/Desktop");
    QDir().mkpath(root.path() + "/Pictures");
    QFile plain(screenshots());
    // An existence check alone would accept this plain file, so the rule has to ask for a
    // directory. It must be removed again below before mkpath can create a folder of that name.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly)) << "a file of that name is no folder";
    plain.close();
    EXPECT_EQ(ScreenshotsModel::screenshotFolder(folders), root.path() + "/Desktop");
    ASSERT_TRUE(QFile::remove(screenshots()));
    QDir().mkpath(screenshots());
    EXPECT_EQ(ScreenshotsModel::screenshotFolder(folders), screenshots());
}

TEST_F(ScreenshotsTest, a_listing_keeps_the_newest_screenshot_files_newest_first) {
    // Number 0 is 100 seconds old and number 4 is 500, so a limit of three must give 0, 1 and 2 in
    // that order.
    for (int i = 0; i < 5; ++i) place(screenshots(), QStringLiteral("Screenshot %1.png").arg(i), 100 * (i + 1));
    // These two are one second old and would head the list if the name rule or the hidden rule let
    // them through.
    place(screenshots(), "notes.png", 1);
    place(screenshots(), ".Screenshot hidden.png", 1);
    // The folder and the fifo have fitting names and are newer than the five files, so only a
    // check of the entry's type keeps them out. A fifo matters in particular, as opening one for
    // reading normally blocks until a writer comes.
    QDir().mkpath(screenshots() + "/Screenshot folder.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(screenshots() + "/Screenshot fifo.png").constData(), 0600), 0);
    const std::optional<std::vector<ScreenshotItem>> three =
        ScreenshotsModel::scanScreenshots(*desktop.platform().sharedFileSystem(), screenshots(), 3);
    ASSERT_TRUE(three);
    EXPECT_EQ(names(*three), (QStringList{"Screenshot 0.png", "Screenshot 1.png", "Screenshot 2.png"}));
    // The optional separates a folder that cannot be listed from one that is listed and holds no
    // screenshots. The model's denied and empty states rest on this difference.
    EXPECT_FALSE(ScreenshotsModel::scanScreenshots(*desktop.platform().sharedFileSystem(), root.path() + "/none", 3))
        << "a folder that cannot be listed gives nothing";
    // Here the limit on results is 12 but only two entries may be read. Directory order is not
    // fixed and the two may be the ones filtered out, so the check is on the size and not on
    // names.
    const std::optional<std::vector<ScreenshotItem>> bounded =
        ScreenshotsModel::scanScreenshots(*desktop.platform().sharedFileSystem(), screenshots(), 12, 2);
    ASSERT_TRUE(bounded);
    EXPECT_LE(bounded->size(), 2u) << "no more entries read than the bound";
}

TEST_F(ScreenshotsTest, the_model_becomes_ready_follows_the_folder_and_a_stop_leaves_it_as_it_was) {
    QDir().mkpath(screenshots());
    ScreenshotsModel model(&desktop.platform());
    model.start(3, 64);
    desktop.settle();
    EXPECT_EQ(model.status(), ScreenshotsModel::Status::ready);
    EXPECT_TRUE(model.items().empty());
    // The value has three states: nothing known, none found, some found. After the reset in SetUp,
    // false proves that the load has reported.
    EXPECT_EQ(ScreenshotsModel::lastKnownHasScreenshots(), std::optional<bool>(false));

    const QString red = place(screenshots(), "Screenshot red.png", 10, solid(Qt::red));
    // Polling lets real time pass for file events and pool work, while advance() moves the virtual
    // clock for whatever the model has scheduled. Leaving out either could keep the new file from
    // showing up.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.advance(500ms);
        return model.items().size() == 1 && model.thumbnails().contains(red);
    })) << "a new file comes in through the watch, with its thumbnail";
    EXPECT_EQ(ScreenshotsModel::lastKnownHasScreenshots(), std::optional<bool>(true));
    EXPECT_EQ(model.thumbnails().value(red).pixelColor(2, 2), QColor(Qt::red));

    // With the pool left unsettled, the load started by reload() can still be out when stop()
    // comes. The file is then removed, so a load that were still applied could bring an empty
    // list, and the one remaining item shows that the result was dropped.
    desktop.setSettlesThreadPool(false);
    model.reload();
    model.stop();
    QFile::remove(red);
    desktop.setSettlesThreadPool(true);
    desktop.advance(2s);
    EXPECT_EQ(model.items().size(), 1u) << "a load made stale by stop() changes nothing";
    EXPECT_FALSE(model.isRunning());

    ScreenshotsModel denied(&desktop.platform());
    // Neither the pictures folder nor the desktop exists now, so the listing itself fails. The
    // status becomes denied and not ready with no items.
    FilesPlatform::setUserFolders(platform::UserFolders{root.path() + "/nothing", root.path() + "/missing"});
    denied.start(3, 64);
    desktop.settle();
    EXPECT_EQ(denied.status(), ScreenshotsModel::Status::denied);
    // The value was true after the first model, so a denied load overwrites it and does not keep
    // the older answer.
    EXPECT_EQ(ScreenshotsModel::lastKnownHasScreenshots(), std::optional<bool>(false));
}

TEST_F(ScreenshotsTest, two_saves_of_one_name_keep_both_files_and_leave_nothing_hidden) {
    const QString name = screenshotFileName(QDateTime(QDate(2024, 5, 17), QTime(9, 41, 7)));
    EXPECT_EQ(name, "Screenshot 2024-05-17 at 09.41.07.png");
    const std::optional<QString> first = saveScreenshot(solid(Qt::red), screenshots(), name);
    const std::optional<QString> second = saveScreenshot(solid(Qt::blue), screenshots(), name);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, screenshots() + "/Screenshot 2024-05-17 at 09.41.07.png");
    // The counter goes before the extension and starts at 2, so the second file still ends in .png
    // and still counts as a screenshot by its name.
    EXPECT_EQ(*second, screenshots() + "/Screenshot 2024-05-17 at 09.41.07 2.png");
    EXPECT_EQ(QImage(*first).pixelColor(1, 1), QColor(Qt::red)) << "the first is not replaced";
    EXPECT_EQ(QImage(*second).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(folderEntries(screenshots()).size(), 2);
    // A null image has nothing to encode and gives no path. Neither this nor the next call may
    // leave a file in the folder's place.
    EXPECT_FALSE(saveScreenshot(QImage(), screenshots(), name));
    // The name must be a plain file name. Joined to the folder, "../escape.png" would point to its
    // parent.
    EXPECT_FALSE(saveScreenshot(solid(Qt::red), screenshots(), "../escape.png"));
}

TEST_F(ScreenshotsTest, two_captures_at_one_moment_are_named_by_the_clock_and_both_kept) {
    QDir().mkpath(screenshots());
    addDisplay({64, 48});
    std::vector<std::optional<QString>> taken;
    const auto collect = [&](std::optional<QString> path) { taken.push_back(path); };
    // The virtual clock stands still: both captures fall in the same second.
    captureScreenshot(ScreenshotCaptureMode::screen, collect);
    // Paths are collected in the order the captures finish. Waiting for the first one settles
    // which file gets the plain name and which gets the " 2".
    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == 1; }));
    captureScreenshot(ScreenshotCaptureMode::screen, collect);
    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == 2; }));
    // Reading the clock after both captures gives the same second they were named by, since
    // nothing has advanced it.
    const QString name = screenshotFileName(desktop.platform().clock().wallNow());
    ASSERT_TRUE(taken[0] && taken[1]);
    EXPECT_EQ(taken[0]->toStdString(), (screenshots() + u'/' + name).toStdString());
    EXPECT_EQ(taken[1]->toStdString(), (screenshots() + u'/' + QString(name).replace(".png", " 2.png")).toStdString());
    EXPECT_EQ(folderEntries(screenshots()).size(), 2);
}

TEST_F(ScreenshotsTest, captures_of_the_screen_and_of_picks_write_their_pictures) {
    QDir().mkpath(screenshots());
    addDisplay({320, 200});
    std::vector<std::optional<QString>> taken;
    const auto collect = [&](std::optional<QString> path) { taken.push_back(path); };
    captureScreenshot(ScreenshotCaptureMode::screen, collect);
    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == 1; }));
    ASSERT_TRUE(taken[0]);
    EXPECT_EQ(QImage(*taken[0]).size(), QSize(320, 200));

    // A pick brings its own image, and that is what gets written: the saved file must be 30 by 20,
    // not the display's 320 by 200.
    platform::ScreenPick pick;
    pick.outcome = platform::ScreenPick::Outcome::picked;
    pick.rect = QRect(10, 10, 30, 20);
    pick.image = solid(Qt::green, {30, 20});
    picker->scriptPick(pick);
    captureScreenshot(ScreenshotCaptureMode::selection, collect);
    // Scripted outcomes are used in turn, so this one answers the window capture that follows. The
    // selection capture gets the picture scripted before it.
    picker->scriptPick(platform::ScreenPick::cancelled());
    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == 2; }));
    captureScreenshot(ScreenshotCaptureMode::window, collect);
    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == 3; }));
    ASSERT_TRUE(taken[1]);
    EXPECT_EQ(QImage(*taken[1]).size(), QSize(30, 20));
    // The callback runs for a cancelled pick as well, with an empty optional. That is why the wait
    // above can count to three.
    EXPECT_FALSE(taken[2]) << "a cancelled pick writes nothing";
    // Only two modes are recorded for three captures, because a capture of the whole screen does
    // not go through the picker.
    EXPECT_EQ(picker->startedModes(),
              (QList<platform::ScreenPicker::Mode>{platform::ScreenPicker::Mode::region,
                                                   platform::ScreenPicker::Mode::window}));
    EXPECT_EQ(folderEntries(screenshots()).size(), 2) << "two files, nothing hidden left";
}

TEST_F(ScreenshotsTest, a_copy_puts_the_png_bytes_or_the_file_on_the_clipboard) {
    const QString png = place(screenshots(), "Screenshot a.png", 1, solid(Qt::red));
    copyScreenshotToPasteboard(QUrl::fromLocalFile(png));
    ASSERT_TRUE(test::waitUntil([&] { return desktop.pasteboard().writeCount() == 1; }));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are compared with the file as it stands on disk, so a picture decoded and encoded
    // anew could fail even with equal pixels.
    EXPECT_EQ(desktop.pasteboard().contents().imageData, file.readAll());
    EXPECT_EQ(desktop.pasteboard().contents().fileURLs, QList<QUrl>{QUrl::fromLocalFile(png)})
        << "the file goes with the picture, in the same copy";
    // This file holds one byte and cannot be decoded. The copy must still reach the clipboard and
    // offer the file, so one that will not load can be pasted as a file.
    const QString broken = place(screenshots(), "Screenshot b.jpg", 1);
    copyScreenshotToPasteboard(QUrl::fromLocalFile(broken));
    ASSERT_TRUE(test::waitUntil([&] { return desktop.pasteboard().writeCount() == 2; }));
    EXPECT_EQ(desktop.pasteboard().contents().fileURLs, QList<QUrl>{QUrl::fromLocalFile(broken)});
}

// One slot and what it should show. items is how many screenshots there are and tiles how many
// fit, which may be fewer; column says whether a second tile stands below the first or beside it.
struct ScreenshotsFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    int items;
    int tiles;
    bool caption;
    bool column;
};

class ScreenshotsFaceShapeTest : public ::testing::TestWithParam<ScreenshotsFaceCase> {};

TEST_P(ScreenshotsFaceShapeTest, shows_tiles_by_the_slot) {
    const ScreenshotsFaceCase& row = GetParam();
    ScreenshotsDockView face;
    for (int i = 0; i < row.items; ++i)
        face.items.push_back({QUrl::fromLocalFile(QStringLiteral("/s/Screenshot %1.png").arg(i)), QDateTime()});
    face.status = ScreenshotsModel::Status::ready;
    face.layout = {row.size, row.vertical};
    EXPECT_EQ(face.tileCount(), row.tiles);
    EXPECT_EQ(face.showsCaption(), row.caption);
    const std::vector<QRectF> rects = face.tileRects();
    ASSERT_EQ(int(rects.size()), row.tiles);
    // The direction and the gap need two tiles, so rows with one or none end with the count. For
    // those, the value of column is not checked.
    if (rects.size() > 1) {
        EXPECT_EQ(rects[1].top() > rects[0].top(), row.column);
        // QRectF's right() and bottom() are the true edges, position plus size, so the difference
        // is the gap itself. With a shorter side of 44 it comes to 0.08 × 44 = 3.52.
        const double gap = row.column ? rects[1].top() - rects[0].bottom() : rects[1].left() - rects[0].right();
        EXPECT_NEAR(gap, 0.08 * face.shorterSide(), 1e-9);
    }
}

// The caption appears only in the 80 by 44 row, beside a single tile. A slot of 120 with one
// screenshot has more room but still shows one tile and no caption, so the slot's shape decides
// this and not the space left over.
INSTANTIATE_TEST_SUITE_P(
    Slots, ScreenshotsFaceShapeTest,
    ::testing::Values(ScreenshotsFaceCase{"LongRowOfThree", {120, 44}, false, 5, 3, false, false},
                      ScreenshotsFaceCase{"Square", {44, 44}, false, 5, 1, false, false},
                      ScreenshotsFaceCase{"WideWithCaption", {80, 44}, false, 5, 1, true, false},
                      ScreenshotsFaceCase{"TallPair", {44, 100}, true, 5, 2, false, true},
                      ScreenshotsFaceCase{"OneInAStripOfThree", {120, 44}, false, 1, 1, false, false},
                      ScreenshotsFaceCase{"Empty", {44, 44}, false, 0, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// titles counts only when buttons is true, and glyphTitle only when it is false. The test skips
// the field that does not apply, so its value in the table then means nothing.
struct CaptureFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    bool buttons;
    bool titles;
    const char* glyphTitle;
};

class ScreenshotCaptureFaceShapeTest : public ::testing::TestWithParam<CaptureFaceCase> {};

TEST_P(ScreenshotCaptureFaceShapeTest, shows_buttons_in_a_long_slot_else_the_glyph) {
    const CaptureFaceCase& row = GetParam();
    const ScreenshotCaptureDockView face{{row.size, row.vertical}};
    EXPECT_EQ(face.showsButtons(), row.buttons);
    if (row.buttons) EXPECT_EQ(face.showsTitles(), row.titles);
    if (!row.buttons) EXPECT_EQ(face.glyphTitle(), QString::fromLatin1(row.glyphTitle));
}

// A length of 150 gives buttons in both directions, but titles only in the row, not in the 44 wide
// stack. Without buttons the wording follows the slot: "Screenshot" in the square one and
// "Capture" in the vertical 44 by 60.
INSTANTIATE_TEST_SUITE_P(
    Slots, ScreenshotCaptureFaceShapeTest,
    ::testing::Values(CaptureFaceCase{"TallStackWithoutTitles", {44, 150}, true, true, false, ""},
                      CaptureFaceCase{"LongRowWithTitles", {150, 44}, false, true, true, ""},
                      CaptureFaceCase{"Square", {44, 44}, false, false, false, "Screenshot"},
                      CaptureFaceCase{"Tall", {44, 60}, true, false, false, "Capture"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotsTest, the_faces_draw_the_thumbnail_the_empty_texts_and_the_buttons) {
    // Takes either face, as both have a layout and a paint(), and also accepts temporaries. The
    // image is filled with white first, so any darker pixel was put there by the face.
    const auto painted = [](auto&& face) {
        QImage image(face.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        face.paint(painter, QPalette());
        return image;
    };
    ScreenshotsDockView face;
    face.layout = {{80, 44}, false};
    face.now = QDateTime::currentDateTime();
    face.items.push_back({QUrl::fromLocalFile("/s/Screenshot.png"), face.now.addSecs(-300)});
    // Thumbnails are keyed by the local path, while an item holds a URL. A key written as a URL
    // would not be found.
    face.thumbnails.insert("/s/Screenshot.png", solid(QColor(0, 160, 0), {80, 44}));
    const QImage drawn = painted(face);
    // The point is in the upper half, clear of the age capsule at the bottom left.
    EXPECT_EQ(drawn.pixelColor(40, 10), QColor(0, 160, 0)) << "the thumbnail fills the tile";
    int dark = 0;
    // Counts dark pixels in the bottom left quarter only. The thumbnail's green has a grey value
    // of 160 × 16 / 32 = 80, above the limit of 60, so it does not count and the capsule's ink
    // does.
    for (int y = 22; y < 44; ++y)
        for (int x = 0; x < 40; ++x) dark += qGray(drawn.pixel(x, y)) < 60;
    EXPECT_GT(dark, 20) << "the age's dark capsule at the bottom left";

    face.items.clear();
    // The status has not been set yet and is still the initial one, so an empty list here means
    // loading. It turns to ready only on the next line.
    EXPECT_EQ(face.emptyText(), std::nullopt) << "while loading, the symbol alone";
    face.status = ScreenshotsModel::Status::ready;
    const QImage empty = painted(face);
    EXPECT_NE(empty, QImage()) << "drawn";

    const QImage buttons = painted(ScreenshotCaptureDockView{{{150, 44}, false}});
    EXPECT_LT(qGray(buttons.pixel(3, 22)), 255) << "the buttons' fill";
    const QImage glyph = painted(ScreenshotCaptureDockView{{{44, 44}, false}});
    int ink = 0;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) ink += qGray(glyph.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20) << "the glyph tile's camera";
}

TEST_F(ScreenshotsTest, the_module_reads_its_style_and_a_capture_button_captures_at_once) {
    const ScreenshotsWidget widget;
    BuiltInWidgetContext recent = context({150, 44});
    recent.options.descriptors = widget.optionDescriptors();
    EXPECT_FALSE(ScreenshotsWidget::isCaptureStyle(recent));
    // The descriptors supply a default of "recent"-type behaviour, and a stored value of the wrong
    // kind must fall back to it and not be converted.
    recent.options.stored[QStringLiteral("style")] = WidgetOptionValue::fromNumber(1);
    EXPECT_FALSE(ScreenshotsWidget::isCaptureStyle(recent)) << "a value that is no string is the default";
    EXPECT_EQ(widget.tooltip(recent), "Open the latest screenshot");

    BuiltInWidgetContext capture = recent;
    capture.options.stored[QStringLiteral("style")] = WidgetOptionValue::fromString("capture");
    EXPECT_TRUE(ScreenshotsWidget::isCaptureStyle(capture));
    EXPECT_EQ(widget.tooltip(capture), "Take a screenshot");
    std::unique_ptr<BuiltInWidgetFace> face = widget.dockView(capture);
    ASSERT_TRUE(dynamic_cast<ScreenshotCaptureFace*>(face.get()));
    // A plain view with the same layout gives the rectangles, so the press lands on the button
    // that the live face lays out for this slot.
    const std::vector<QRectF> rects = ScreenshotCaptureDockView{{{150, 44}, false}}.buttonRects();
    ASSERT_EQ(rects.size(), 3u);
    // A button acts on a press and a release over the same place, so both are sent to the centre
    // of the second one, which stands for the window capture.
    EXPECT_TRUE(face->handleEvent({BuiltInWidgetFaceEvent::Type::press, rects[1].center(), Qt::LeftButton, {}, {}}));
    EXPECT_TRUE(face->handleEvent({BuiltInWidgetFaceEvent::Type::release, rects[1].center(), {}, {}, {}}));
    desktop.settle();
    EXPECT_EQ(picker->startedModes(), QList<platform::ScreenPicker::Mode>{platform::ScreenPicker::Mode::window});
    // Ends the pending pick, so the next capture starts with the picker free.
    picker->cancel();
    desktop.settle();

    // With no screenshot, the recent face's click takes a selection.
    const BuiltInWidgetTap tap = widget.tap(recent);
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    tap.action();
    // The action has to find out first that there is no screenshot to open, so the pick may start
    // only after a while. The window pick above is already in the list, hence a size of 2.
    ASSERT_TRUE(test::waitUntil([&] { return picker->startedModes().size() == 2; }));
    EXPECT_EQ(picker->startedModes().back(), platform::ScreenPicker::Mode::region);
    picker->cancel();
}

TEST_F(ScreenshotsTest, an_arriving_thumbnail_goes_to_its_cell_which_keeps_its_hover) {
    ScreenshotsPanel panel({});
    const std::vector<ScreenshotItem> items{{QUrl::fromLocalFile("/s/Screenshot a.png"), {}},
                                            {QUrl::fromLocalFile("/s/Screenshot b.png"), {}}};
    panel.show(items, {}, ScreenshotsModel::Status::ready);
    ASSERT_EQ(panel.cells().size(), 2);
    // A QPointer turns null when its object is deleted. That tells a cell that was kept from a new
    // one, where a raw pointer would dangle.
    const QPointer<ScreenshotGridCell> first = panel.cells()[0];
    // Sent straight to the cell, because no real pointer moves over an offscreen widget. The panel
    // itself is never shown as a window here.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(first, &enter);
    ASSERT_TRUE(first->isHovered());
    // The items are the same and only the thumbnails differ. Building the grid again would drop
    // the hover, and with it the buttons under the user's pointer.
    panel.show(items, {{"/s/Screenshot a.png", solid(Qt::red)}}, ScreenshotsModel::Status::ready);
    ASSERT_TRUE(first) << "the cell is not built again";
    EXPECT_EQ(panel.cells()[0], first.data());
    EXPECT_TRUE(first->hasImage());
    EXPECT_TRUE(first->isHovered()) << "and keeps its buttons";
    EXPECT_FALSE(panel.cells()[1]->hasImage());
}

TEST_F(ScreenshotsTest, the_panel_shows_its_states_and_its_cells_open_copy_reveal_and_trash) {
    const ScreenshotsWidget widget;
    int dismissed = 0;
    // panelView() returns a plain pointer without a parent taking it, so the test owns the panel.
    std::unique_ptr<QWidget> built(widget.panelView(context({44, 44}), [&] { ++dismissed; }));
    // The cast is unchecked and relies on the widget returning a ScreenshotsLivePanel from
    // panelView().
    auto& live = static_cast<ScreenshotsLivePanel&>(*built);
    // The panel has not been shown yet. Its model starts when it is, so it says loading and not
    // empty.
    EXPECT_EQ(live.panel()->content(), ScreenshotsPanel::Content::loading);
    EXPECT_EQ(live.panel()->captureButtons().size(), 3);

    // The Pictures folder has not been created and the desktop path is missing, so no folder can
    // be listed.
    FilesPlatform::setUserFolders(platform::UserFolders{root.path() + "/Pictures", root.path() + "/missing"});
    live.show();
    desktop.settle();
    EXPECT_EQ(live.panel()->content(), ScreenshotsPanel::Content::denied);
    live.hide();

    FilesPlatform::setUserFolders(std::nullopt);
    FilesPlatform::setUserFolders(platform::UserFolders{root.path() + "/Pictures", root.path() + "/Desktop"});
    QDir().mkpath(screenshots());
    // Hiding and showing again makes the panel look at the folder anew, which is how each state is
    // reached with the same panel.
    live.show();
    desktop.settle();
    EXPECT_EQ(live.panel()->content(), ScreenshotsPanel::Content::empty);
    live.hide();

    const QString path = place(screenshots(), "Screenshot one.png", 5, solid(Qt::red));
    live.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return live.panel()->cells().size() == 1 && !live.model().thumbnails().isEmpty();
    }));
    ScreenshotGridCell* cell = live.panel()->cells().front();
    EXPECT_EQ(cell->toolTip(), "Screenshot one.png");
    ASSERT_EQ(cell->actionButtons().size(), 3);
    // isVisibleTo() asks whether the button would show once the cell does, so the answer depends
    // on the hover alone and not on the window.
    EXPECT_FALSE(cell->actionButtons()[0]->isVisibleTo(cell));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(cell, &enter);
    EXPECT_TRUE(cell->isHovered());
    EXPECT_TRUE(cell->actionButtons()[0]->isVisibleTo(cell));
    EXPECT_EQ(cell->actionButtons()[1]->toolTip(), "Show in Files");
    cell->actionButtons()[1]->click();
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(path)});
    cell->actionButtons()[2]->click();
    // Moved on the main thread before the click returns: no worker touches the viewer.
    EXPECT_EQ(desktop.fileViewer().trashedURLs(), QList<QUrl>{QUrl::fromLocalFile(path)});
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cell, &leave);
    EXPECT_FALSE(cell->actionButtons()[0]->isVisibleTo(cell));
    // A click on the cell itself opens the file and closes the panel. The reveal and trash clicks
    // before it left the panel open, as the count of one shows.
    cell->click();
    EXPECT_EQ(dismissed, 1);
    ASSERT_FALSE(desktop.fileViewer().calls().empty());
    EXPECT_EQ(desktop.fileViewer().calls().back().urls, QList<QUrl>{QUrl::fromLocalFile(path)});

    // A capture button closes the panel, and the capture starts 0.35 s later.
    live.panel()->captureButtons()[0]->click();
    EXPECT_EQ(dismissed, 2);
    // At 300 ms nothing may have started; another 100 ms makes 400, past the 350 ms delay. The
    // delay runs on the scheduler and not in the panel, so the capture still comes after the close
    // was asked for.
    desktop.advance(300ms);
    EXPECT_TRUE(picker->startedModes().isEmpty());
    desktop.advance(100ms);
    EXPECT_EQ(picker->startedModes(), QList<platform::ScreenPicker::Mode>{platform::ScreenPicker::Mode::region});
    picker->cancel();
}

} // namespace
} // namespace quayline
