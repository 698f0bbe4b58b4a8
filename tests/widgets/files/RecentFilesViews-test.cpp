// The recent files widget offscreen: the face's arrangement in each slot shape, drawn with the badge in the tint;
// the live face running its model only while seen; the panel's progress, notice and rows, which open a file and
// close the panel or show it in the file manager.

#include "widgets/files/FilesFileRow.h"
#include "widgets/files/FilesIconButton.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/RecentFilesViews.h"
#include "widgets/files/RecentFilesWidget.h"

#include "RecentBookmarksFixture.h"
#include "core/SymbolCatalog.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The paths need not exist, since the faces and panels given these items only lay them out and
// draw them. Every icon is one flat blue square, which the drawing test later finds again by
// counting pixels of that colour.
std::vector<RecentFileItem> itemsOf(int count) {
    std::vector<RecentFileItem> items;
    IconImage icon;
    icon.pixels = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.pixels.fill(QColor(40, 40, 200));
    icon.size = QSizeF(64, 64);
    for (int i = 0; i < count; ++i)
        items.push_back({QUrl::fromLocalFile(QStringLiteral("/tmp/file%1.txt").arg(i)),
                         QStringLiteral("file%1.txt").arg(i), QDateTime::currentDateTime().addSecs(-120), icon});
    return items;
}

// One slot and the layout expected of it. `names` is compared only for strips and `showsAge` only
// for the stacked and side-by-side arrangements; in other rows the value is not looked at.
struct ShapeCase {
    const char* name;
    QSizeF size;
    bool vertical;
    int items;
    RecentFilesDockView::Arrangement arrangement;
    double iconSide;
    bool names;   // the strip's names
    bool showsAge;
};

using Arrangement = RecentFilesDockView::Arrangement;

class RecentFilesFaceShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RecentFilesFaceShapeTest, arranges_by_the_slot) {
    const ShapeCase& row = GetParam();
    const RecentFilesDockView face{itemsOf(row.items), {row.size, row.vertical}, QDateTime::currentDateTime()};
    EXPECT_EQ(face.arrangement(), row.arrangement);
    // Sides such as 50.4 or 34.8 have no exact double, so they are compared within a tiny
    // tolerance.
    EXPECT_NEAR(face.iconSide(), row.iconSide, 1e-9);
    if (row.arrangement == Arrangement::strip) {
        EXPECT_EQ(face.stripShowsNames(), row.names);
    }
    if (row.arrangement == Arrangement::stacked || row.arrangement == Arrangement::sideBySide) {
        EXPECT_EQ(face.showsAge(), row.showsAge);
    }
}

// Several rows differ in one input to pin a limit. At height 60 with three items, width 160 gives
// a strip and 140 does not; at 160 by 60, one item instead of three gives side by side; a tall
// slot 100 high shows the age at width 60 but not at 50. Both badged rows have a side of 50.4,
// which follows the height of 60 and not the width.
INSTANTIATE_TEST_SUITE_P(
    Slots, RecentFilesFaceShapeTest,
    ::testing::Values(ShapeCase{"SquareBadged", {60, 60}, false, 3, Arrangement::badged, 50.4, false, true},
                      ShapeCase{"WideStripRow", {160, 60}, false, 3, Arrangement::strip, 34.8, true, true},
                      ShapeCase{"WideOneItem", {160, 60}, false, 1, Arrangement::sideBySide, 42, false, true},
                      ShapeCase{"NotLongEnoughForAStrip", {140, 60}, false, 3, Arrangement::sideBySide, 42, false, true},
                      ShapeCase{"TallStripWithoutNames", {60, 160}, true, 2, Arrangement::strip, 39.6, false, true},
                      ShapeCase{"TallStripWithNames", {80, 210}, true, 3, Arrangement::strip, 52.8, true, true},
                      ShapeCase{"TallOneWithAge", {60, 100}, true, 1, Arrangement::stacked, 37.2, false, true},
                      ShapeCase{"NarrowWithoutAge", {50, 100}, true, 1, Arrangement::stacked, 31, false, false},
                      ShapeCase{"ShortWideBadged", {90, 60}, false, 1, Arrangement::badged, 50.4, false, true},
                      ShapeCase{"Empty", {60, 60}, false, 0, Arrangement::empty, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Height decides between the first two, 80 giving two lines and 70 one. The vertical slot of 80 by
// 200 stays at one line although it is larger.
TEST(RecentFilesFaceText, the_name_takes_two_lines_only_in_a_roomy_slot_that_is_not_tall) {
    EXPECT_EQ((RecentFilesDockView{itemsOf(1), {{160, 80}, false}, {}}).nameLines(), 2);
    EXPECT_EQ((RecentFilesDockView{itemsOf(1), {{160, 70}, false}, {}}).nameLines(), 1);
    EXPECT_EQ((RecentFilesDockView{itemsOf(1), {{80, 200}, true}, {}}).nameLines(), 1);
    // 0.34 of the 60 pixel side is 20.4. The expected value is written as the product, so the
    // exact comparison is not upset by rounding a decimal literal.
    EXPECT_EQ((RecentFilesDockView{itemsOf(1), {{60, 60}, false}, {}}).badgeSide(), 0.34 * 60);
}

// Supplies widgets with a context on the simulated desktop, paints faces into images and records
// what was asked to be revealed.
class RecentFilesViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        FilesPlatform::install(&desktop.platform());
    }
    // The installed platform is reached globally and belongs to this fixture. TearDown runs before
    // the members are destroyed, so the pointer is withdrawn while `desktop` still exists.
    void TearDown() override { FilesPlatform::install(nullptr); }
    // Fills in just the services these tests use. The reveal callback captures the fixture, so
    // nothing built from a context may outlive the test; the widgets here are locals and go first.
    BuiltInWidgetContext context(QSizeF size, bool vertical = false) {
        BuiltInWidgetContext made;
        made.size = size;
        made.isVertical = vertical;
        made.instanceId = QStringLiteral("r1");
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        made.services.fileManagerRevealTitle = [] { return QStringLiteral("Show in Files"); };
        made.services.revealInFileManager = [this](const QUrl& url) { revealed << url; };
        return made;
    }
    // Paints on white, so uncovered parts can be told from icons and badge. Setting
    // RECENT_FILES_FACE_DUMP also saves each image: its value is a plain prefix to which
    // "60x60.png" and the like is added, so a folder needs its trailing slash, and a later face of
    // equal size replaces the earlier picture.
    static QImage painted(const RecentFilesDockView& face) {
        QImage image(face.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        face.paint(painter, QPalette());
        painter.end();
        if (!qEnvironmentVariableIsEmpty("RECENT_FILES_FACE_DUMP"))
            image.save(qEnvironmentVariable("RECENT_FILES_FACE_DUMP") + QString::number(image.width()) + u'x' +
                       QString::number(image.height()) + QStringLiteral(".png"));
        return image;
    }
    // Counts the pixels whose red, green and blue differences add up to no more than the
    // tolerance. Against (40, 40, 200), a pixel of (60, 50, 210) differs by 20 + 10 + 10 = 40 and
    // counts at the default of 50. The comparison's true or false is added as 1 or 0.
    static int near(const QImage& image, const QColor& colour, int tolerance = 50) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                count += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                             std::abs(p.blue() - colour.blue()) <=
                         tolerance;
            }
        return count;
    }
    QString makeFile(const QString& name) {
        const QString path = files.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    bool writeList() {
        const QString xbel = desktop.fileLocations().recentlyUsedBookmarksFile();
        QDir().mkpath(QFileInfo(xbel).absolutePath());
        return bookmarks.write(xbel);
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    test::RecentBookmarksFixture bookmarks;
    QList<QUrl> revealed;
};

TEST_F(RecentFilesViewsTest, every_drawn_symbol_resolves) {
    // The list is kept by hand, so a symbol newly drawn by these views has to be added here to be
    // checked.
    for (const char* name : {"doc.on.doc", "clock", "clock.circle.fill", "magnifyingglass"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
}

TEST_F(RecentFilesViewsTest, each_slot_draws_its_icons_and_the_badge_in_the_tint) {
    const QColor iconBlue(40, 40, 200);
    struct Slot {
        QSizeF size;
        bool vertical;
        int items;
    };
    for (const Slot& row : {Slot{{60, 60}, false, 3}, Slot{{160, 60}, false, 3}, Slot{{60, 160}, true, 2},
                            Slot{{60, 100}, true, 1}, Slot{{160, 60}, false, 1}}) {
        const RecentFilesDockView face{itemsOf(row.items), {row.size, row.vertical}, QDateTime::currentDateTime()};
        const QImage image = painted(face);
        const int iconPixels = near(image, iconBlue);
        const double side = face.iconSide();
        // A strip draws one icon for each place it has; the other arrangements used here draw a
        // single icon.
        const int expected = face.arrangement() == Arrangement::strip ? face.stripCount() : 1;
        // The 0.7 leaves room for rounded edges and for the badge covering part of the icon. In
        // the 60 by 60 slot the side is 50.4, so more than int(0.7 * 50.4 * 50.4) = 1778 blue
        // pixels are needed.
        EXPECT_GT(iconPixels, int(0.7 * expected * side * side)) << row.size.width() << "x" << row.size.height();
    }
    // The badge takes its tint from the settings at the time of painting. Pure green occurs
    // nowhere else in the face, so counting it measures the badge alone.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{0, 1, 0});
    const QImage badged = painted({itemsOf(1), {{60, 60}, false}, QDateTime::currentDateTime()});
    EXPECT_GT(near(badged, QColor(0, 255, 0)), 80) << "the badge's disc";
    EXPECT_GT(near(badged, Qt::white, 10), 0) << "its hands";
    // With the setting removed, the same face must show no green at all, which ties the earlier
    // count to the accent and not to the icon.
    SettingsStore::write(SettingsKeys::customAccentColor(), std::nullopt);
    EXPECT_EQ(near(painted({itemsOf(1), {{60, 60}, false}, QDateTime::currentDateTime()}), QColor(0, 255, 0)), 0);
}

TEST_F(RecentFilesViewsTest, the_live_face_reads_only_while_seen_with_three_files_at_most) {
    // Two more files than the face may hold, so the three found below show the limit and not the
    // length of the list.
    for (int i = 0; i < 5; ++i)
        bookmarks.addFile(makeFile(QStringLiteral("f%1.txt").arg(i)), desktop.platform().clock().wallNow().addSecs(-60 - i));
    ASSERT_TRUE(writeList());
    const RecentFilesWidget widget;
    std::unique_ptr<BuiltInWidgetFace> built = widget.dockView(context({160, 60}));
    auto& face = static_cast<RecentFilesLiveDockView&>(*built);
    desktop.settle();
    EXPECT_FALSE(face.model().isRunning()) << "nothing is read before the face is seen";
    // Loading is also the status of a model that was never started, so isRunning() is what tells
    // whether it is at work.
    EXPECT_EQ(face.model().status(), RecentFilesModel::Status::loading);

    QWindow window;
    window.resize(60, 60);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    // Visibility depends on a window that is really exposed, which takes real event processing;
    // hence the waits before and after attaching instead of a settle().
    face.visibility().attach(&window);
    ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }));
    EXPECT_TRUE(face.model().isRunning());
    desktop.settle();
    EXPECT_EQ(face.model().items().size(), 3u);
    EXPECT_EQ(face.view().arrangement(), Arrangement::strip);

    // The model stops within this call: it is checked right after, with no event processing in
    // between.
    face.visibility().setOnScreen(false);
    EXPECT_FALSE(face.model().isRunning());
    EXPECT_EQ(face.model().items().size(), 3u) << "a hidden face keeps its files";
}

TEST_F(RecentFilesViewsTest, the_panel_shows_progress_then_rows_that_open_and_reveal) {
    const QString path = makeFile("report.txt");
    bookmarks.addFile(path, desktop.platform().clock().wallNow().addSecs(-120));
    ASSERT_TRUE(writeList());
    const RecentFilesWidget widget;
    int dismissed = 0;
    // The panel comes as a raw pointer without a parent and is owned here. The callback stands in
    // for closing the panel and only counts.
    std::unique_ptr<QWidget> built(widget.panelView(context({60, 60}), [&] { ++dismissed; }));
    auto& live = static_cast<RecentFilesLivePanel&>(*built);
    EXPECT_FALSE(live.model().isRunning()) << "a panel built only to ask whether there is one reads nothing";
    EXPECT_EQ(live.panel()->content(), RecentFilesPanel::Content::loading);

    // Showing the widget is what starts the model. The limit is the panel's own 20, against three
    // for the face.
    live.show();
    EXPECT_TRUE(live.model().isRunning());
    EXPECT_EQ(live.model().limit(), 20);
    desktop.settle();
    ASSERT_EQ(live.panel()->content(), RecentFilesPanel::Content::rows);
    const QList<FilesFileRow*> rows = live.panel()->rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front()->openButton()->toolTip(), path);
    // With a single file the list is exactly one row high; it does not reserve its maximum.
    EXPECT_EQ(live.panel()->scrollArea()->height(), FilesFileRow::rowHeight);

    ASSERT_NE(rows.front()->revealButton(), nullptr);
    EXPECT_EQ(rows.front()->revealButton()->toolTip(), "Show in Files");
    // Revealing goes through the context's callback and so ends up in `revealed`; opening, further
    // down, goes to the platform's file viewer instead.
    rows.front()->revealButton()->click();
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(dismissed, 0) << "revealing leaves the panel open";

    rows.front()->openButton()->click();
    // The open request is carried out by scheduled work, so it has to be settled before the
    // viewer's calls are read.
    desktop.settle();
    const auto& calls = desktop.fileViewer().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().request, platform::sim::SimFileViewer::Request::openWithDefaultApplication);
    EXPECT_EQ(calls.back().urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(dismissed, 1);

    live.hide();
    EXPECT_FALSE(live.model().isRunning());
}

TEST_F(RecentFilesViewsTest, the_panel_without_files_shows_the_notice_and_many_rows_scroll) {
    RecentFilesPanel panel({});
    // This show() takes items and a status and rebuilds the content; it is not QWidget's show(),
    // and the panel is never put on screen here.
    panel.show({}, RecentFilesModel::Status::ready);
    EXPECT_EQ(panel.content(), RecentFilesPanel::Content::notice);
    panel.show(itemsOf(20), RecentFilesModel::Status::ready);
    ASSERT_EQ(panel.rows().size(), 20);
    // Twenty rows would be taller than the maximum, so the height is capped and the rest is
    // reached by scrolling, although no scroll bar is drawn. Going back to three rows below must
    // shrink the same panel to their exact height.
    EXPECT_EQ(panel.scrollArea()->height(), RecentFilesPanel::listMaxHeight);
    EXPECT_EQ(panel.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    panel.show(itemsOf(3), RecentFilesModel::Status::ready);
    EXPECT_EQ(panel.scrollArea()->height(), 3 * FilesFileRow::rowHeight);
}

TEST(RecentFilesWidgetModule, answers_as_the_recent_files_widget) {
    const RecentFilesWidget widget;
    EXPECT_EQ(widget.id(), "recentFiles");
    EXPECT_EQ(widget.name(), "Recent Files");
    EXPECT_EQ(widget.category(), BuiltInWidgetCategory::files);
    EXPECT_EQ(widget.keywords(), (QStringList{"documents", "recent"}));
    // An empty context is enough for the tap and the tooltip; neither answer depends on a service
    // or a slot size.
    EXPECT_EQ(widget.tap({}).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_EQ(widget.tooltip({}), QString("Recent Files"));
    EXPECT_TRUE(widget.optionDescriptors().empty());
}

} // namespace
} // namespace quayline
