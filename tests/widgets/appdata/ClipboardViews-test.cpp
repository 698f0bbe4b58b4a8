// The clipboard widget's faces drawn offscreen in every slot shape, its count badge and icon buttons, and its panel
// driven through its controls on the simulated desktop.

#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/appdata/ClipboardMonitor.h"
#include "widgets/appdata/ClipboardViews.h"
#include "widgets/appdata/ClipboardWidget.h"
#include "widgets/appdata/UtilityViews.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetSearchField.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = ClipboardClip::Kind;
using Face = ClipboardDockView::Face;

// Dates count back from one fixed UTC instant, so a larger `secondsAgo` makes an older clip and
// results never depend on the day of the run. Clips made with the default of 0 share the same
// date. The id is new on each call, so two clips with equal text are still different clips.
ClipboardClip clipOf(Kind kind, const QString& text, int secondsAgo = 0, bool pinned = false) {
    ClipboardClip clip;
    clip.id = QUuid::createUuid();
    clip.kind = kind;
    clip.text = text;
    clip.date = QDateTime::fromSecsSinceEpoch(1'800'000'000 - secondsAgo, Qt::UTC);
    clip.isPinned = pinned;
    return clip;
}

// The thumbnail is a real PNG of one flat colour, so a test can count that colour to see how much
// of a face the picture covers. The text stays empty, and the pixel sizes are set by hand to match
// the encoded image.
ClipboardClip imageClip(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(20, 200, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ClipboardClip clip = clipOf(Kind::image, {});
    clip.thumbnail = png;
    clip.pixelWidth = width;
    clip.pixelHeight = height;
    return clip;
}

// Channels are compared one by one, bounds included: a tolerance of 30 around (20, 200, 40)
// accepts green from 170 to 230. The alpha limit leaves out faint edge pixels, which would
// otherwise count by colour alone.
int colourCount(const QImage& image, const QColor& colour, int tolerance = 40) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 150 && std::abs(c.red() - colour.red()) <= tolerance &&
                     std::abs(c.green() - colour.green()) <= tolerance &&
                     std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

// Any trace of paint counts, however faint, so this only means something on an image that started
// out fully transparent, as `drawn` makes it.
int drawnCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// The fill comes first because a new QImage holds undefined pixels, which both counters would take
// for paint. The view paints with the application's palette, the one tests take the expected
// accent from, so the two colours agree.
QImage drawn(const ClipboardDockView& view) {
    QImage image(view.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// One slot to try and the face it must choose. `name` becomes the end of the test's name, so it
// must be unique in the list and hold only letters, digits and underscores.
struct FaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    std::vector<ClipboardClip> clips;
    Face face;
};

// The parameterised cases run under the name `Slots/ClipboardFaceTest`, so the plain TESTs below
// can use the same suite name without sharing this fixture.
class ClipboardFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ClipboardFaceTest, follows_the_slot_shape_and_the_newest_clip_and_draws_something) {
    const FaceCase& c = GetParam();
    const ClipboardDockView view{c.clips, {c.size, c.vertical}};
    EXPECT_EQ(view.face(), c.face);
    // A low bar on purpose: it shows that the chosen face painted something, not that it painted
    // the right thing.
    EXPECT_GT(drawnCount(drawn(view)), 20);
}

// These lists are initialised at namespace scope, outside any test, so they may use only what
// works without a QApplication, as QImage and its PNG encoder do.
const std::vector<ClipboardClip> one{clipOf(Kind::text, QStringLiteral("Meeting notes for Monday"))};
// The picture is 60 seconds newer than the text, which is what makes the `wide_image` case a media
// face; swap the ages and the text would lead.
const std::vector<ClipboardClip> image{imageClip(300, 200), clipOf(Kind::text, QStringLiteral("older"), 60)};

// The sizes sit around the points where the face changes. At 50 high, a width of 75 (1.5 sides) is
// still compact and 100 (2 sides) is wide. The same 50 by 120 slot is `narrowTall` on a vertical
// dock and compact on a horizontal one, so the shape alone does not decide. No clips gives the
// empty face in all three shapes tried.
INSTANTIATE_TEST_SUITE_P(Slots, ClipboardFaceTest,
                         ::testing::Values(FaceCase{"empty_square", {50, 50}, false, {}, Face::empty},
                                           FaceCase{"empty_wide", {110, 50}, false, {}, Face::empty},
                                           FaceCase{"empty_tall", {50, 110}, true, {}, Face::empty},
                                           FaceCase{"one_and_a_half_is_square", {75, 50}, false, one, Face::compact},
                                           FaceCase{"twice_as_wide", {100, 50}, false, one, Face::narrowWide},
                                           FaceCase{"wide_and_roomy", {140, 64}, false, one, Face::wideText},
                                           FaceCase{"wide_image", {100, 50}, false, image, Face::wideMedia},
                                           FaceCase{"tall_roomy", {60, 180}, true, one, Face::tall},
                                           FaceCase{"tall_narrow", {50, 120}, true, one, Face::narrowTall},
                                           FaceCase{
                                               "tall_slot_on_a_horizontal_dock", {50, 120}, false, one, Face::compact}),
                         [](const auto& info) { return std::string(info.param.name); });

// 180 / 60 is 3 sides, past the limit of two and a half, while 144 / 60 is 2.4: still a tall face,
// but with two title lines and no count.
TEST(ClipboardFaceTest, a_tall_face_shows_four_title_lines_and_the_count_only_past_two_and_a_half_sides) {
    ClipboardDockView view{one, {{60, 180}, true}};
    EXPECT_EQ(view.tallTitleLines(), 4);
    EXPECT_TRUE(view.tallShowsCount());
    // The same view is resized in place, so the face, line count and count display must be worked
    // out from the layout at each call, not kept from construction.
    view.layout.size = {60, 144};
    EXPECT_EQ(view.face(), Face::tall);
    EXPECT_EQ(view.tallTitleLines(), 2);
    EXPECT_FALSE(view.tallShowsCount());
}

// The pinned clip stands first in the list but is 490 seconds older, so taking the first entry
// instead of the latest date would fail here.
TEST(ClipboardFaceTest, the_newest_clip_is_the_latest_captured_even_behind_pinned_ones) {
    const std::vector<ClipboardClip> clips{clipOf(Kind::text, QStringLiteral("pinned"), 500, true),
                                           clipOf(Kind::url, QStringLiteral("https://example.org"), 10)};
    EXPECT_EQ(ClipboardDockView({clips, {{50, 50}, false}}).newest()->text, QStringLiteral("https://example.org"));
}

TEST(ClipboardFaceTest, a_square_slot_shows_a_glyph_for_links_and_short_slots_and_the_text_from_60_points) {
    const QPalette palette = QApplication::palette();
    const QColor accent = dockAccentColor(palette);
    // The number after the clip is the count of clips; at 1 there is no badge.
    ClipboardCompactClip link{clipOf(Kind::url, QStringLiteral("https://example.org")), 1, {{50, 50}, false}};
    EXPECT_EQ(link.look(), ClipboardCompactClip::Look::glyph);
    EXPECT_FALSE(link.showsBadge());
    const QImage single = drawn({{link.clip}, link.layout});
    EXPECT_GT(colourCount(single, accent), 10) << "the link glyph in the accent";
    // The added clip is 100 seconds older, so the link stays the one drawn and the extra accent
    // pixels can only come from the badge. The comparison is with the single-clip image because
    // the glyph already uses the accent.
    const QImage two = drawn({{link.clip, clipOf(Kind::text, QStringLiteral("x"), 100)}, link.layout});
    EXPECT_GT(colourCount(two, accent), colourCount(single, accent) + 20) << "the badge";

    // 59 and 60 are the two sides of the limit from which text replaces the glyph.
    ClipboardCompactClip text{clipOf(Kind::text, QStringLiteral("hello")), 1, {{59, 59}, false}};
    EXPECT_EQ(text.look(), ClipboardCompactClip::Look::glyph);
    text.layout.size = {60, 60};
    EXPECT_EQ(text.look(), ClipboardCompactClip::Look::text);

    const ClipboardCompactClip picture{imageClip(300, 300), 1, {{50, 50}, false}};
    EXPECT_EQ(picture.look(), ClipboardCompactClip::Look::picture);
    const QImage filled = drawn({{picture.clip}, picture.layout});
    // The slot has 50 x 50 = 2500 pixels, so more than 2000 of the thumbnail's green leaves room
    // for the rounded corners but not for a margin around the picture.
    EXPECT_GT(colourCount(filled, QColor(20, 200, 40), 30), 2000) << "the thumbnail fills the slot";
    EXPECT_EQ(qAlpha(filled.pixel(0, 0)), 0) << "rounded corners";
}

TEST(ClipboardFaceTest, counts_past_99_show_99_plus_while_the_label_keeps_the_number) {
    std::vector<ClipboardClip> many;
    // Each clip is one second older than the one before, so the list runs from newest to oldest.
    for (int i = 0; i < 150; ++i)
        many.push_back(clipOf(Kind::text, QString::number(i), i));
    const ClipboardDockView view{many, {{50, 120}, true}};
    EXPECT_EQ(view.face(), Face::narrowTall);
    EXPECT_EQ(view.narrowCountText(), QStringLiteral("99+"));
    EXPECT_EQ(clipboardCountText(150), QStringLiteral("150 clips"));
    EXPECT_EQ(clipboardCountText(1), QStringLiteral("1 clip"));
}

TEST(UtilityCountBadgeTest, shows_the_number_below_100_and_pads_by_the_dimension) {
    // 99 and 100 are the two sides of the cut; far larger counts keep the same three characters,
    // so the badge stops growing.
    for (const auto& [count, text] :
         std::vector<std::pair<qint64, QString>>{{0, "0"}, {9, "9"}, {99, "99"}, {100, "99+"}, {12345, "99+"}})
        EXPECT_EQ((UtilityCountBadge{count, 40, Qt::red}.text()), text) << count;
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would split the macro's arguments.
    EXPECT_EQ((UtilityCountBadge{5, 20, Qt::red}.horizontalPadding()), 3);
    EXPECT_EQ((UtilityCountBadge{5, 100, Qt::red}.horizontalPadding()), 6);
    EXPECT_GE((UtilityCountBadge{5, 100, Qt::red}.size().height()), 30);
}

TEST(UtilityIconButtonTest, a_disabled_button_is_faded_and_does_not_act) {
    int pressed = 0;
    // Both buttons raise the same counter, so the order of the clicks matters: the disabled one
    // goes first and must leave it at 0, then the enabled one shows that a click does reach the
    // action.
    UtilityIconButton enabled(QStringLiteral("pin"), QStringLiteral("Pin"), Qt::gray, false, [&] { ++pressed; });
    UtilityIconButton disabled(QStringLiteral("pin"), QStringLiteral("Pin"), Qt::gray, true, [&] { ++pressed; });
    EXPECT_EQ(enabled.size(), QSize(22, 22));
    EXPECT_EQ(enabled.toolTip(), QStringLiteral("Pin"));
    QTest::mouseClick(&disabled, Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    EXPECT_DOUBLE_EQ(disabled.drawnOpacity(), 0.35);
    QTest::mouseClick(&enabled, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

TEST(ClipboardSymbolsTest, every_drawn_symbol_resolves) {
    // The list is kept by hand; a symbol newly drawn by the clipboard views is covered only once
    // it is added here.
    for (const char* name : {"doc.on.clipboard", "text.alignleft", "link", "photo", "doc", "pin", "pin.fill", "xmark",
                             "magnifyingglass", "note.text", "lock", "exclamationmark.triangle"})
        EXPECT_TRUE(SymbolCatalog::has(QLatin1String(name))) << name;
}

// Gives an empty string both when the panel has no notice and when the notice is of another type,
// so comparing with a title also checks that a notice is there.
QString noticeTitle(const ClipboardPanel& panel) {
    const auto* notice = qobject_cast<const WidgetPanelNotice*>(panel.notice());
    return notice ? notice->titleLabel()->text() : QString();
}

// Runs the panel against the shared history, installed on a simulated desktop for the length of
// one test. Tests add clips through `add`, then call `settle` before reading what an open panel
// shows after a change.
class ClipboardPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        WidgetStateStoreBase::removeOrphanedKeys({});
        ClipboardHistory::install(&desktop.platform());
        desktop.scheduler().takeControl();
    }
    void TearDown() override {
        // The history goes before the fixture's members do, since it was installed with a pointer
        // to the platform that `desktop` owns.
        ClipboardHistory::install(nullptr);
        WidgetStateStoreBase::removeOrphanedKeys({});
    }
    // Valid only between SetUp and TearDown; outside them no history is installed and this would
    // dereference null.
    ClipboardHistory& history() { return *ClipboardHistory::shared(); }
    // File work and desktop events can each give rise to the other, so the two are drained in
    // turn. Three rounds follow a short chain; a longer one would need more.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            history().waitForFileWork();
            desktop.settle();
        }
    }
    // Replaces the date from `clipOf` with the simulated time, so `secondsAgo` has no effect here.
    // The clock moves on after recording, which gives each added clip a date one second later than
    // the last and makes the order certain.
    void add(ClipboardClip clip) {
        clip.date = desktop.platform().clock().wallNow();
        history().record(clip, 30);
        desktop.advance(1s);
    }

    // Declared before `desktop`, so the temporary settings are in place before the desktop is
    // built and outlive it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
};

TEST_F(ClipboardPanelTest, searches_titles_and_applications_and_tells_why_nothing_shows) {
    ClipboardPanel panel(&history(), {});
    EXPECT_EQ(noticeTitle(panel), QStringLiteral("No clips yet"));
    EXPECT_FALSE(panel.showsFooter());
    // Spaces alone search nothing, but the field is not empty.
    panel.searchField()->setText(QStringLiteral("  "));
    EXPECT_EQ(noticeTitle(panel), QStringLiteral("No matching clips"));
    panel.searchField()->setText(QString());

    ClipboardClip fromEditor = clipOf(Kind::text, QStringLiteral("alpha"));
    fromEditor.sourceApp = QStringLiteral("Text Editor");
    add(fromEditor);
    add(clipOf(Kind::text, QStringLiteral("Beta line")));
    add(clipOf(Kind::url, QStringLiteral("https://example.org/alpha")));
    settle();
    EXPECT_EQ(panel.rows().size(), 3);
    EXPECT_EQ(panel.notice(), nullptr);
    panel.searchField()->setText(QStringLiteral(" \t "));
    EXPECT_EQ(panel.rows().size(), 3) << "spaces alone search nothing";
    // Matches regardless of case: the text "alpha" and the link ending in "/alpha", but not "Beta
    // line".
    panel.searchField()->setText(QStringLiteral("ALPHA"));
    EXPECT_EQ(panel.rows().size(), 2);
    // No clip has this word in its text; the one match comes from `sourceApp`.
    panel.searchField()->setText(QStringLiteral("editor"));
    ASSERT_EQ(panel.rows().size(), 1);
    EXPECT_EQ(panel.rows()[0]->clip().text, QStringLiteral("alpha"));
    EXPECT_TRUE(panel.rows()[0]->subtitleLabel()->text().startsWith(QStringLiteral("Text Editor · ")));
    panel.searchField()->setText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(panel.rows().isEmpty());
    EXPECT_EQ(noticeTitle(panel), QStringLiteral("No matching clips"));
}

TEST_F(ClipboardPanelTest, pins_come_first_show_their_pin_and_survive_clear_history) {
    add(clipOf(Kind::text, QStringLiteral("one")));
    add(clipOf(Kind::text, QStringLiteral("two")));
    ClipboardPanel panel(&history(), {});
    EXPECT_TRUE(panel.showsFooter());
    EXPECT_EQ(panel.footerCount()->text(), QStringLiteral("2 clips"));
    // Rows run newest first, so index 1 is "one". Pinning it must therefore move it, which pinning
    // "two" would not show.
    ClipboardPanelRow* first = panel.rows()[1];
    EXPECT_FALSE(first->pinButton()->isShown()) << "no buttons until hovered";
    EXPECT_FALSE(first->deleteButton()->isShown());
    first->setHovered(true);
    EXPECT_TRUE(first->pinButton()->isShown());
    EXPECT_TRUE(first->deleteButton()->isShown());
    QTest::mouseClick(first->pinButton(), Qt::LeftButton);
    // From here the rows are read again from the panel; `first` is not used after the click, as a
    // refresh may replace the row it points to.
    settle();
    ASSERT_EQ(panel.rows().size(), 2);
    EXPECT_EQ(panel.rows()[0]->clip().text, QStringLiteral("one")) << "the pinned clip goes first";
    // Nothing hovers this row now: a pinned clip keeps its pin in view without it, while the
    // delete button still waits for the pointer.
    EXPECT_TRUE(panel.rows()[0]->pinButton()->isShown());
    EXPECT_EQ(panel.rows()[0]->pinButton()->symbol(), QStringLiteral("pin.fill"));
    EXPECT_EQ(panel.rows()[0]->pinButton()->toolTip(), QStringLiteral("Unpin"));
    EXPECT_FALSE(panel.rows()[0]->deleteButton()->isShown());

    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(panel.rows().size(), 1);
    EXPECT_FALSE(panel.showsFooter()) << "only pinned clips: no Clear History";
    // The new clip lands behind the pinned "one", at index 1, and brings the footer back. The
    // footer's count includes the pinned clip, hence 2.
    add(clipOf(Kind::text, QStringLiteral("three")));
    settle();
    EXPECT_EQ(panel.footerCount()->text(), QStringLiteral("2 clips"));
    QTest::mouseClick(panel.rows()[1]->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel.rows().size(), 1);
}

TEST_F(ClipboardPanelTest, a_click_on_a_row_copies_it_back_and_closes_the_panel) {
    add(clipOf(Kind::text, QStringLiteral("first")));
    add(clipOf(Kind::text, QStringLiteral("second")));
    int dismissed = 0;
    ClipboardPanel panel(&history(), [&] { ++dismissed; });
    // Index 1 is the older clip, "first". Copying it back must put it at the front of the history
    // and leave two clips, not record a third.
    QTest::mouseClick(panel.rows()[1]->copyButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(desktop.pasteboard().text(), QStringLiteral("first"));
    EXPECT_EQ(history().clips().size(), 2u);
    EXPECT_EQ(history().clips()[0].text, QStringLiteral("first"));
}

TEST_F(ClipboardPanelTest, long_titles_are_cut_in_the_middle_for_links_and_at_the_end_on_two_lines_for_text) {
    const QFont font = QApplication::font();
    // About 220 characters, far too wide for 150, so the link has to be cut; both the scheme and
    // "/end" surviving shows that the cut fell in the middle.
    const QString longLink = QStringLiteral("https://example.org/") + QString(200, u'a') + QStringLiteral("/end");
    const QStringList link = ClipboardPanelRow::titleLines(clipOf(Kind::url, longLink), font, 150);
    ASSERT_EQ(link.size(), 1);
    EXPECT_TRUE(link[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(link[0].endsWith(QStringLiteral("/end")));
    const QString words = QStringLiteral("lorem ipsum dolor sit amet ").repeated(20);
    const QStringList text = ClipboardPanelRow::titleLines(clipOf(Kind::text, words), font, 150);
    // Must stop the test on failure, because the next line reads the second entry.
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text[1].endsWith(QChar(0x2026)));
}

TEST_F(ClipboardPanelTest, the_tooltip_counts_the_clips) {
    const ClipboardWidget widget;
    // The context carries no clips, so the counts in the tooltip can only come from the shared
    // history installed in SetUp.
    BuiltInWidgetContext context;
    EXPECT_EQ(widget.tooltip(context), QStringLiteral("Clipboard"));
    add(clipOf(Kind::text, QStringLiteral("one")));
    EXPECT_EQ(widget.tooltip(context), QStringLiteral("Clipboard, 1 clip"));
    add(clipOf(Kind::text, QStringLiteral("two")));
    EXPECT_EQ(widget.tooltip(context), QStringLiteral("Clipboard, 2 clips"));
    EXPECT_TRUE(widget.hasPanel(context));
    EXPECT_EQ(widget.optionDescriptors().size(), 2u);
}

TEST_F(ClipboardPanelTest, shown_faces_and_a_running_monitor_wake_nothing_while_nothing_changes) {
    add(clipOf(Kind::text, QStringLiteral("resting")));
    BuiltInWidgetContext context;
    context.size = {100, 50};
    context.instanceId = QStringLiteral("c1");
    context.services.clock = &desktop.platform().clock();
    context.services.scheduler = &desktop.platform().scheduler();
    const ClipboardWidget widget;
    auto face = widget.dockView(context);
    // The face is not placed in a dock here, so its visibility signal is sent by hand; without it,
    // work done only while shown would go unmeasured.
    Q_EMIT face->visibility().visibilityChanged(true);
    // Registered under the same id as the context's instance, and released under it at the end, so
    // the monitor does not stay held for later tests.
    ClipboardMonitor::acquire(QStringLiteral("c1"), 30, true);
    ClipboardPanel panel(&history(), {});
    panel.show();
    settle();
    // Work from creating and showing the panel must have died down first, or it would be counted
    // as wake-ups at rest.
    ASSERT_TRUE(test::waitForQuietSecond());
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(10));
    // Not a small number but zero: one repeating timer left in a face, the panel or the monitor
    // would fail this, and the message lists the receivers that were woken.
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(u',').toStdString();
    ClipboardMonitor::release(QStringLiteral("c1"));
}

} // namespace
} // namespace quayline
