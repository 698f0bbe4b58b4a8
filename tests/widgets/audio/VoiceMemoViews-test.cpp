/*
 * Tests the voice memo display in layers, from pure layout up to live views. Hand-built snapshots
 * go straight into VoiceMemoView, whose layout and texts are compared as values and whose painting
 * goes into an image where pixels are counted by colour. The panel is driven through setState() in
 * the same way, with callbacks that record its clicks. The last tests put a VoiceMemoModel on a
 * simulated desktop and watch the live view and the live panel follow it; the memo list is read
 * there only after the desktop has settled.
 */
#include "widgets/audio/VoiceMemoWidget.h"

#include "core/SymbolCatalog.h"
#include "platform/sim/SimAudioRecorder.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/audio/MediaLevelBars.h"
#include "widgets/audio/VoiceMemoLiveView.h"
#include "widgets/audio/VoiceMemoModel.h"
#include "widgets/audio/VoiceMemoPanel.h"
#include "widgets/audio/VoiceMemoView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

using namespace quayline;

// The 65 seconds are fixed because other tests rely on them: they must read as "1:05" in the
// tooltip and in the panel's subtitle.
VoiceMemoSnapshot recordingSnapshot(double level) {
    VoiceMemoSnapshot snapshot;
    snapshot.permission = 3;
    snapshot.isRecording = true;
    snapshot.elapsed = 65;
    snapshot.level = level;
    return snapshot;
}

// Permission 3 is the state in which recording is offered; the tests pass 1 or 2 to get the denied
// face. The count is set on its own here, with no memos behind it.
VoiceMemoSnapshot idleSnapshot(int memos, int permission = 3) {
    VoiceMemoSnapshot snapshot;
    snapshot.permission = permission;
    snapshot.memoCount = memos;
    return snapshot;
}

// The image starts out transparent, so pixels the view leaves alone have alpha 0 and can't pass
// isRed(). Without the fill, a new QImage holds uninitialised data and the counts would be random.
QImage render(const VoiceMemoView& view) {
    QImage image(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// The bounds are loose so that antialiased edges and slightly different reds still count, while
// the alpha limit rejects a red that is mostly see-through, such as a faint disc or an unlit bar.
bool isRed(const QColor& c) {
    return c.alpha() >= 128 && c.red() > 150 && c.green() < 120 && c.blue() < 120;
}

// Counts the pixels in rect that pass the test. The rectangle is rounded outwards to whole pixels,
// so a pixel it only partly covers is included, then clipped to the image so that pixelColor()
// never gets a position outside it. QRect's bottom() and right() are the last row and column
// inside, hence the <= in both loops; an empty area counts 0.
int countPixels(const QImage& image, const QRectF& rect, const std::function<bool(const QColor&)>& test) {
    int count = 0;
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) ++count;
    return count;
}

// One slot and the layout expected of it while recording. With 0 bars the layout must have no bar
// area at all, and the axis is then not compared.
struct FaceCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    VoiceMemoView::Kind kind;
    double badge; // its side as a share of m
    int bars;
    Qt::Orientation axis;
};

class VoiceMemoFace : public ::testing::TestWithParam<FaceCase> {};

// Checks the geometry first and then paints the same view, so the pixel checks look exactly where
// the layout says each part is.
TEST_P(VoiceMemoFace, lays_out_a_running_recording_by_the_slot) {
    const FaceCase& face = GetParam();
    const VoiceMemoView view{face.size, face.isVertical, recordingSnapshot(0.5)};
    const VoiceMemoView::Layout parts = view.layout();
    // The badge scales with the short side, whichever way the slot runs: 0.78 of 44 gives 34.32 in
    // both the 132 × 44 and the 44 × 88 slot.
    const double m = std::min(face.size.width(), face.size.height());
    EXPECT_EQ(parts.kind, face.kind);
    EXPECT_NEAR(parts.badge.width(), face.badge * m, 1e-9);
    EXPECT_EQ(parts.barCount, face.bars);
    EXPECT_EQ(parts.bars.has_value(), face.bars > 0);
    if (parts.bars) EXPECT_EQ(parts.barAxis, face.axis);
    ASSERT_TRUE(parts.elapsed);
    // In the wide face the time sits below the status line; the other faces have no status, so
    // there it is compared with the badge instead.
    EXPECT_GT(parts.elapsed->top(), face.kind == VoiceMemoView::Kind::wide ? parts.status->top() : parts.badge.top());
    EXPECT_EQ(parts.status.has_value(), face.kind == VoiceMemoView::Kind::wide);
    // Half a point of slack on each side lets a part touch or slightly overrun the slot's edge
    // through rounding without failing.
    const QRectF slot = QRectF(QPointF(0, 0), face.size).adjusted(-0.5, -0.5, 0.5, 0.5);
    EXPECT_TRUE(slot.contains(parts.badge));
    EXPECT_TRUE(slot.contains(*parts.elapsed));
    if (parts.bars) EXPECT_TRUE(slot.contains(*parts.bars)) << parts.bars->top() << " " << parts.bars->bottom();

    // A red badge with a white stop square; half the bars lit red.
    const QImage image = render(view);
    // The badge's bounding square can't be all red, since the stop square is cut out of it and the
    // round shape leaves the corners free. For the 26.4 point badge of the square slot, more than
    // 278 of about 697 pixels have to be red.
    EXPECT_GT(countPixels(image, parts.badge, isRed), int(0.4 * parts.badge.width() * parts.badge.height()));
    // The middle fifth of the badge, from 0.1 of its width before the centre to 0.1 after it. It
    // only has to contain some white, so the stop square may be drawn larger than this.
    const QRectF stop(parts.badge.center() - QPointF(0.1 * parts.badge.width(), 0.1 * parts.badge.width()),
                      QSizeF(0.2 * parts.badge.width(), 0.2 * parts.badge.width()));
    EXPECT_GT(
        countPixels(image, stop, [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }),
        0);
    if (parts.bars) {
        // Built with the same level, count and axis as the snapshot and layout, so barRects()
        // gives the places where the view drew its bars. At level 0.5 the first bar must be lit
        // and the last must not, which also fixes the direction in which they fill.
        const MediaLevelBars bars{0.5, parts.barCount, VoiceMemoView::red(), parts.barAxis};
        const std::vector<QRectF> rects = bars.barRects(*parts.bars);
        EXPECT_GT(countPixels(image, rects.front(), isRed), 0);
        EXPECT_EQ(countPixels(image, rects.back(), isRed), 0);
    }
}

// The slots lie on both sides of the layout's limits. 79.2 × 44 and 108 × 60 have the same ratio
// of 1.8, yet only the larger one gets bars, so the room in points matters as well as the shape.
// Between 88 and 120 points of height the tall face turns its bars from horizontal to vertical.
INSTANTIATE_TEST_SUITE_P(
    Slots, VoiceMemoFace,
    ::testing::Values(FaceCase{"square", {44, 44}, false, VoiceMemoView::Kind::compact, 0.6, 0, Qt::Horizontal},
                      FaceCase{
                          "wide_three_times", {132, 44}, false, VoiceMemoView::Kind::wide, 0.78, 10, Qt::Horizontal},
                      FaceCase{"wide_small", {79.2, 44}, false, VoiceMemoView::Kind::wide, 0.78, 0, Qt::Horizontal},
                      FaceCase{"wide_large", {108, 60}, false, VoiceMemoView::Kind::wide, 0.78, 5, Qt::Horizontal},
                      FaceCase{"tall", {44, 88}, true, VoiceMemoView::Kind::tall, 0.78, 5, Qt::Horizontal},
                      FaceCase{"tall_very_long", {44, 120}, true, VoiceMemoView::Kind::tall, 0.78, 6, Qt::Vertical}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceMemoFaceIdle, shows_the_badge_status_and_count_where_there_is_room) {
    // Square: the badge alone, a red dot on a faint disc.
    const VoiceMemoView square{{44, 44}, false, idleSnapshot(2)};
    const VoiceMemoView::Layout compact = square.layout();
    EXPECT_NEAR(compact.badge.width(), 0.86 * 44, 1e-9);
    // None of the four optional parts may be present, although the snapshot has two memos to
    // count.
    EXPECT_FALSE(compact.elapsed || compact.status || compact.count || compact.bars);
    const QImage image = render(square);
    const QPointF centre = compact.badge.center();
    EXPECT_TRUE(isRed(image.pixelColor(centre.toPoint())));
    // Three points below the badge's top edge is still on the disc but outside the dot, so red
    // here would mean that the dot fills the badge.
    EXPECT_FALSE(isRed(image.pixelColor(QPointF(centre.x(), compact.badge.top() + 3).toPoint())));

    // The count shows only beyond 2.5 × the short side, singular for one.
    EXPECT_FALSE(VoiceMemoView({96, 44}, false, idleSnapshot(2)).layout().count);
    // With a short side of 44 the limit is 110 points, so 96 is too short while 132 and 120 are
    // long enough. A count of zero stays hidden even where there is room.
    EXPECT_TRUE(VoiceMemoView({132, 44}, false, idleSnapshot(2)).layout().count);
    EXPECT_FALSE(VoiceMemoView({132, 44}, false, idleSnapshot(0)).layout().count);
    EXPECT_TRUE(VoiceMemoView({44, 120}, true, idleSnapshot(1)).layout().count);
    EXPECT_EQ(VoiceMemoView::countText(1), "1 memo");
    EXPECT_EQ(VoiceMemoView::countText(2), "2 memos");
    EXPECT_FALSE(VoiceMemoView::countText(0));
    EXPECT_EQ(VoiceMemoView::statusText(idleSnapshot(0)), "Record");
    EXPECT_EQ(VoiceMemoView::statusText(recordingSnapshot(0)), "Recording");
}

// Statuses 1 and 2 must look the same. The tall slot of 120 points is long enough for a count and
// three memos exist, so the count is missing there because of the permission and not for want of
// room.
TEST(VoiceMemoFaceIdle, denied_access_crosses_out_the_microphone_and_says_so) {
    for (int status : {1, 2}) {
        const VoiceMemoView::Layout wide = VoiceMemoView({96, 44}, false, idleSnapshot(3, status)).layout();
        ASSERT_TRUE(wide.status);
        EXPECT_EQ(wide.statusLines, 2);
        EXPECT_FALSE(wide.count);
        const VoiceMemoView::Layout tall = VoiceMemoView({44, 120}, true, idleSnapshot(3, status)).layout();
        EXPECT_EQ(tall.statusLines, 3);
        EXPECT_FALSE(tall.count);
        EXPECT_EQ(VoiceMemoView::statusText(idleSnapshot(0, status)), "Microphone access needed");
    }
    const VoiceMemoView square{{44, 44}, false, idleSnapshot(0, 2)};
    const QImage image = render(square);
    EXPECT_EQ(countPixels(image, square.layout().badge, isRed), 0) << "no red dot when denied";
}

// The names are listed by hand, so a symbol newly used by the views is covered only once it is
// added here.
TEST(VoiceMemoFaceIdle, every_symbol_it_draws_resolves) {
    for (const char* name : {"record.circle", "mic.slash", "mic.slash.fill", "folder", "play.circle.fill",
                             "stop.circle.fill", "magnifyingglass", "trash"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
}

TEST(VoiceMemoWidgetTexts, durations_and_tooltips) {
    VoiceMemoSnapshot long_ = recordingSnapshot(0);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Minutes are padded to two digits only
    // behind an hour: 65 seconds give "1:05", not "01:05" or "0:01:05".
    long_.elapsed = 3725;
    EXPECT_EQ(VoiceMemoWidget::tooltipText(long_), "Recording 1:02:05");
    EXPECT_EQ(VoiceMemoWidget::tooltipText(recordingSnapshot(0)), "Recording 1:05");
    EXPECT_EQ(VoiceMemoWidget::tooltipText(idleSnapshot(0)), "Click to record a voice memo");
    const VoiceMemoWidget widget;
    EXPECT_EQ(widget.id(), "voiceMemo");
    EXPECT_FALSE(widget.fillsSlot());
    EXPECT_TRUE(widget.optionDescriptors().empty());
}

// Memos in order from newest to oldest, each a minute older and a second longer than the one
// before: number 0 lasts 60 seconds, number 1 lasts 61. The addresses differ but no files are
// created, so these serve only tests that hand the list straight to the panel.
std::vector<VoiceMemo> someMemos(int count) {
    std::vector<VoiceMemo> memos;
    const QDateTime base(QDate(2026, 3, 7), QTime(14, 5, 9));
    for (int i = 0; i < count; ++i)
        memos.push_back(
            {QUrl::fromLocalFile(QStringLiteral("/memos/Memo %1.m4a").arg(i)), base.addSecs(-60 * i), double(60 + i)});
    return memos;
}

TEST(VoiceMemoPanelView, lists_memos_with_playback_and_calls_its_actions) {
    QList<QUrl> played;
    QList<QUrl> revealed;
    QList<QUrl> deleted;
    int toggles = 0;
    int folders = 0;
    VoiceMemoActions actions;
    actions.toggleRecording = [&] { ++toggles; };
    actions.togglePlayback = [&](const QUrl& url) { played.append(url); };
    actions.reveal = [&](const QUrl& url) { revealed.append(url); };
    actions.delete_ = [&](const QUrl& url) { deleted.append(url); };
    actions.openFolder = [&] { ++folders; };
    VoiceMemoPanel panel(actions, "Show in Files");
    // A child widget reports isVisible() only when its parents are shown too, so without this the
    // visibility checks below would fail for the label and prove nothing for hidden parts.
    panel.show();

    EXPECT_TRUE(panel.emptyLabel()->isVisible());
    EXPECT_EQ(panel.emptyLabel()->text(), "No memos yet");
    EXPECT_EQ(panel.titleLabel()->text(), "New Memo");
    EXPECT_EQ(panel.subtitleLabel()->text(), "Click to start recording");
    EXPECT_EQ(panel.recordButton()->toolTip(), "Start Recording");

    const std::vector<VoiceMemo> memos = someMemos(2);
    // The second memo is passed as the one playing, so its button alone must offer "Stop" while
    // the first still offers "Play".
    panel.setState(recordingSnapshot(0), memos, memos[1].url);
    EXPECT_FALSE(panel.emptyLabel()->isVisible());
    ASSERT_EQ(panel.rows().size(), 2u);
    EXPECT_EQ(panel.titleLabel()->text(), "Recording");
    EXPECT_EQ(panel.subtitleLabel()->text(), "1:05");
    EXPECT_EQ(panel.recordButton()->toolTip(), "Stop Recording");
    EXPECT_EQ(panel.rows()[0].play->toolTip(), "Play");
    EXPECT_EQ(panel.rows()[1].play->toolTip(), "Stop");
    EXPECT_EQ(panel.rows()[0].duration->text(), "1:00");
    EXPECT_EQ(panel.rows()[0].date->text(), VoiceMemoPanel::dateText(memos[0].date));
    EXPECT_EQ(panel.rows()[0].reveal->toolTip(), "Show in Files");
    EXPECT_EQ(panel.rows()[0].trash->toolTip(), "Move to Trash");
    EXPECT_EQ(panel.folderButton()->toolTip(), "Open Voice Memos Folder");

    // click() runs the callbacks before it returns, so the results can be read without an event
    // loop. Reveal is pressed on the second row and the others on the first, which would show a
    // button tied to the wrong memo.
    panel.recordButton()->click();
    panel.folderButton()->click();
    panel.rows()[0].play->click();
    panel.rows()[1].reveal->click();
    panel.rows()[0].trash->click();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(played, QList<QUrl>{memos[0].url});
    EXPECT_EQ(revealed, QList<QUrl>{memos[1].url});
    EXPECT_EQ(deleted, QList<QUrl>{memos[0].url});

    // When playback ends the symbol returns to play.
    panel.setState(idleSnapshot(2), memos, std::nullopt);
    EXPECT_EQ(panel.rows()[1].play->toolTip(), "Play");
}

TEST(VoiceMemoPanelView, the_list_grows_to_360_points_and_scrolls_beyond) {
    VoiceMemoPanel panel({}, {});
    panel.show();
    panel.setState(idleSnapshot(2), someMemos(2), std::nullopt);
    // Two rows must stay below the limit, otherwise the list could not grow for the third. Forty
    // rows then have to stop exactly at the limit.
    const int two = panel.list()->height();
    EXPECT_LT(two, VoiceMemoPanel::maximumListHeight);
    panel.setState(idleSnapshot(3), someMemos(3), std::nullopt);
    EXPECT_GT(panel.list()->height(), two);
    panel.setState(idleSnapshot(40), someMemos(40), std::nullopt);
    EXPECT_EQ(panel.list()->height(), VoiceMemoPanel::maximumListHeight);
}

TEST(VoiceMemoPanelView, denied_access_shows_only_the_notice) {
    int opened = 0;
    VoiceMemoActions actions;
    actions.openPrivacySettings = [&] { ++opened; };
    VoiceMemoPanel panel(actions, {});
    panel.show();
    // Two memos are passed along with the denied permission, so the content is hidden because of
    // the permission and not because the list is empty.
    panel.setState(idleSnapshot(2, 2), someMemos(2), std::nullopt);
    EXPECT_TRUE(panel.deniedNotice()->isVisible());
    EXPECT_FALSE(panel.content()->isVisible());
    panel.privacyButton()->click();
    EXPECT_EQ(opened, 1);
}

// Runs the model and the live views on a simulated desktop. Microphone access is granted in the
// constructor, before a test creates its model, so toggleRecording() can start at once.
class VoiceMemoLiveTest : public ::testing::Test {
protected:
    VoiceMemoLiveTest() { m_desktop.permissions().setMicrophoneStatus(3); }

    // The clock and scheduler are borrowed from the same simulated platform the model gets. They
    // belong to m_desktop, so a view made from this context must not outlive the fixture.
    BuiltInWidgetContext context(QSizeF size) const {
        BuiltInWidgetContext context;
        context.size = size;
        context.instanceId = "voiceMemo";
        context.services.clock = &m_desktop.platform().clock();
        context.services.scheduler = &m_desktop.platform().scheduler();
        return context;
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
};

// Both views watch one model and must follow each toggle at once, without settling. The square
// face has no bars, so a level tick would only cost wakeups there. The model is declared first and
// is therefore destroyed after the views that point to it.
TEST_F(VoiceMemoLiveTest, faces_tick_only_while_recording_and_meter_only_when_elongated) {
    VoiceMemoModel model(m_desktop.platform());
    VoiceMemoLiveView square(context({44, 44}), &model);
    VoiceMemoLiveView wide(context({132, 44}), &model);
    EXPECT_FALSE(square.hasTimeline() || wide.hasTimeline());
    model.toggleRecording();
    EXPECT_TRUE(square.hasTimeline());
    EXPECT_FALSE(square.hasLevelTick());
    EXPECT_TRUE(wide.hasTimeline());
    EXPECT_TRUE(wide.hasLevelTick());
    model.toggleRecording();
    EXPECT_FALSE(square.hasTimeline() || wide.hasTimeline() || wide.hasLevelTick());
}

TEST_F(VoiceMemoLiveTest, the_panel_lists_the_memos_each_time_it_shows) {
    VoiceMemoModel model(m_desktop.platform());
    // The two toggles start and stop a recording, which leaves one memo in the model's list once
    // the desktop has settled.
    model.toggleRecording();
    model.toggleRecording();
    m_desktop.settle();
    QDir().mkpath(model.memosFolder());
    // The file is put into the folder behind the model's back, after its list was made. The panel
    // therefore opens with one row, and only showing it brings in the second; an empty file is
    // enough to be listed.
    QFile extra(model.memosFolder() + "/Memo from elsewhere.m4a");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    BuiltInWidgetServices services;
    services.fileManagerRevealTitle = [] { return QStringLiteral("Show in Files"); };
    VoiceMemoLivePanel live(model, services);
    EXPECT_EQ(live.panel().rows().size(), 1u);
    live.show();
    m_desktop.settle();
    EXPECT_EQ(live.panel().rows().size(), 2u);
    EXPECT_EQ(live.panel().rows()[0].reveal->toolTip(), "Show in Files");
}

} // namespace
