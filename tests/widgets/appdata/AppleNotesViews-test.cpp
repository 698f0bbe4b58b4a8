// The Notes widget's tile drawn offscreen in its slot shapes, and its panel's notices and buttons on the simulated
// desktop.

#include "widgets/appdata/AppleNotesWidget.h"
#include "widgets/appdata/ClipboardWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include "kit/WidgetPanelNotice.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Status = UtilityAppReadStatus;
using NotesFace = AppleNotesDockView::Face;

const AppleNote note{QStringLiteral("n1"), QStringLiteral("Groceries"), QStringLiteral("milk, eggs"),
                     QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC)};

// One slot shape with one reading. An empty `snapshot` means nothing has been read yet, which
// differs from a reading that found no notes. An empty `status` means the status text is not
// checked.
struct NotesFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    std::optional<AppleNotesSnapshot> snapshot;
    NotesFace face;
    double opacity;
    const char* status;
};

class AppleNotesFaceTest : public ::testing::TestWithParam<NotesFaceCase> {};

// Face, opacity and text are asked of the view directly. The painting at the end has no check on
// its pixels; it shows that paint() runs for the face in a slot of this size.
TEST_P(AppleNotesFaceTest, follows_the_slot_and_the_reading) {
    const NotesFaceCase& c = GetParam();
    const AppleNotesDockView view{c.snapshot, {c.size, c.vertical}};
    EXPECT_EQ(view.face(), c.face);
    EXPECT_DOUBLE_EQ(view.iconOpacity(), c.opacity);
    if (*c.status) {
        EXPECT_EQ(view.statusText(), QString::fromUtf8(c.status));
    }
    QImage image(c.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Declared after the image so that it is destroyed first: a QPainter must end before the
    // device it paints on goes away.
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
}

// Copies `note` during static initialization, which follows the order of definition in a file, so
// it has to stay below `note`.
const AppleNotesSnapshot withNote{Status::ok, {note}};
const AppleNotesSnapshot closed{Status::notRunning, {}};

// A square slot keeps the compact icon with or without a reading, and opacity tells the cases
// apart: 1 before a reading, 0.5 after one that gave no note. In longer slots the vertical flag
// picks column over row. The same closed reading has a short text at 110 by 50 and the full
// sentence at 140 by 64.
INSTANTIATE_TEST_SUITE_P(
    Slots, AppleNotesFaceTest,
    ::testing::Values(
        NotesFaceCase{"square_before_reading", {50, 50}, false, std::nullopt, NotesFace::compactIcon, 1, ""},
        NotesFaceCase{"square_notes_closed", {50, 50}, false, closed, NotesFace::compactIcon, 0.5, ""},
        NotesFaceCase{
            "square_no_notes", {50, 50}, false, AppleNotesSnapshot{Status::ok, {}}, NotesFace::compactIcon, 0.5, ""},
        NotesFaceCase{"long_before_reading", {100, 50}, false, std::nullopt, NotesFace::waitingIcon, 1, ""},
        NotesFaceCase{"wide_with_a_note", {100, 50}, false, withNote, NotesFace::noteRow, 1, ""},
        NotesFaceCase{"vertical_with_a_note", {60, 150}, true, withNote, NotesFace::noteColumn, 1, ""},
        NotesFaceCase{"short_slot_closed", {110, 50}, false, closed, NotesFace::statusRow, 0.5, "Open Notes"},
        NotesFaceCase{"roomy_slot_closed",
                      {140, 64},
                      false,
                      closed,
                      NotesFace::statusRow,
                      0.5,
                      "Open Notes to show your latest note"},
        NotesFaceCase{"refused",
                      {140, 64},
                      false,
                      AppleNotesSnapshot{Status::notAuthorized, {}},
                      NotesFace::statusRow,
                      0.5,
                      "Allow access in Automation settings"},
        NotesFaceCase{"failed_in_a_column",
                      {60, 150},
                      true,
                      AppleNotesSnapshot{Status::failed, {}},
                      NotesFace::statusColumn,
                      0.5,
                      "Can't read Notes"}),
    [](const auto& info) { return std::string(info.param.name); });

// Panels and tiles read through a runner that ignores the script and its timeout and hands back
// `answer`. Tests that need the script to run must add Notes to the desktop first, since otherwise
// the reading ends as notRunning.
class AppleNotesPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        UtilityAppReading::install(
            &desktop.platform(),
            [this](const QString&, std::chrono::milliseconds, std::function<void(UtilityScriptResult)> done) {
                done(answer);
            },
            [this](const QString& source) { detached.append(source); });
    }
    // Removes the lambdas that capture this fixture before its members are destroyed.
    void TearDown() override { UtilityAppReading::install(nullptr); }
    // The cast gives null when the panel's content is not a notice, and the result is then an
    // empty string, so a comparison with an expected title fails instead of crashing.
    QString noticeTitle(const AppleNotesPanel& panel) const {
        const auto* notice = qobject_cast<const WidgetPanelNotice*>(panel.content());
        return notice ? notice->titleLabel()->text() : QString();
    }

    platform::sim::SimDesktop desktop;
    // The marker alone, which reads as ok with no notes.
    UtilityScriptResult answer{UtilityScriptResult::Kind::output, QStringLiteral("OK")};
    QStringList detached;
};

// Notes is installed but not running: there is an application to launch, yet nothing to read.
TEST_F(AppleNotesPanelTest, with_notes_closed_it_says_so_and_open_notes_launches_them_and_closes) {
    desktop.fileViewer().installApplication(
        {QStringLiteral("com.apple.Notes"), QStringLiteral("/apps/com.apple.Notes.desktop"), QStringLiteral("Notes")});
    int dismissed = 0;
    AppleNotesPanel panel([&] { ++dismissed; });
    desktop.settle();
    // The settle before this check gives any work queued by the constructor a chance to run, so an
    // empty snapshot shows that construction alone starts no reading.
    EXPECT_FALSE(panel.snapshot()) << "nothing is read before the panel shows";
    panel.show();
    // show() returns before the reading is delivered; the snapshot is filled during the next
    // settle.
    EXPECT_FALSE(panel.snapshot()) << "a progress indicator until the reading";
    desktop.settle();
    ASSERT_TRUE(panel.snapshot());
    EXPECT_EQ(panel.snapshot()->status, Status::notRunning);
    EXPECT_EQ(noticeTitle(panel), QStringLiteral("Notes isn't open"));
    QTest::mouseClick(panel.openNotesButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    ASSERT_FALSE(desktop.workspace().launchRequests().isEmpty());
}

// Notes has to be running here, or the reading would end as notRunning and the refusal would never
// be seen. The click must open the Automation pane without calling the dismiss callback, hence the
// count of 0.
TEST_F(AppleNotesPanelTest, a_refused_reading_offers_the_settings_and_stays_open) {
    desktop.addApp({.pid = 77, .bundleIdentifier = QStringLiteral("com.apple.Notes"), .name = "Notes"});
    answer = {UtilityScriptResult::Kind::notAuthorized, {}};
    int dismissed = 0;
    AppleNotesPanel panel([&] { ++dismissed; });
    panel.show();
    desktop.settle();
    const auto* notice = qobject_cast<const WidgetPanelNotice*>(panel.content());
    // Covers both pointers, as the lines below use the notice and its button unchecked.
    ASSERT_TRUE(notice && notice->actionButton());
    EXPECT_EQ(notice->titleLabel()->text(), QStringLiteral("Quayline Pro can't read Notes"));
    QTest::mouseClick(notice->actionButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(desktop.permissions().openedPanes(),
              QStringList{QStringLiteral("com.apple.preference.security?Privacy_Automation")});
}

// Both records have four fields, so an empty title or an empty body still makes a row. The
// untitled n1 is named New Note. Clicking the second row must send the id n2, which ties the order
// of the rows to the order of the records.
TEST_F(AppleNotesPanelTest, a_note_row_shows_the_note_in_notes_and_closes) {
    desktop.addApp({.pid = 77, .bundleIdentifier = QStringLiteral("com.apple.Notes"), .name = "Notes"});
    const QString RS(QChar(0x1E));
    const QString FS(QChar(0x1F));
    answer = {UtilityScriptResult::Kind::output,
              "OK" + RS + "n1" + FS + "" + FS + "60" + FS + "body" + RS + "n2" + FS + "Second" + FS + "90" + FS + ""};
    int dismissed = 0;
    AppleNotesPanel panel([&] { ++dismissed; });
    panel.show();
    desktop.settle();
    ASSERT_EQ(panel.noteRows().size(), 2);
    EXPECT_EQ(panel.noteRows()[0]->accessibleName(), QStringLiteral("New Note"));
    QTest::mouseClick(panel.noteRows()[1], Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(detached.size(), 1);
    EXPECT_TRUE(detached[0].contains(QStringLiteral("show note id \"n2\"")));
}

// Follows the tile through three readings: Notes closed, still closed, then open. Repaints go 1,
// 1, 2, since the second reading equals the first and the third changes the status to ok, even
// though it brings no notes.
TEST_F(AppleNotesPanelTest, the_tile_opens_notes_and_reads_again_only_on_a_change) {
    desktop.fileViewer().installApplication(
        {QStringLiteral("com.apple.Notes"), QStringLiteral("/apps/com.apple.Notes.desktop"), QStringLiteral("Notes")});
    const AppleNotesWidget widget;
    BuiltInWidgetContext context;
    context.size = {100, 50};
    context.services.clock = &desktop.platform().clock();
    context.services.scheduler = &desktop.platform().scheduler();
    EXPECT_EQ(widget.tap(context).kind, BuiltInWidgetTap::Kind::openApp);
    EXPECT_EQ(widget.tap(context).bundleIdentifier, QStringLiteral("com.apple.Notes"));
    EXPECT_TRUE(widget.optionDescriptors().empty());
    auto face = widget.dockView(context);
    // An unchecked cast: it relies on dockView() returning an AppleNotesLiveView for this widget.
    auto* live = static_cast<AppleNotesLiveView*>(face.get());
    int repaints = 0;
    QObject::connect(live, &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    // Emitting the signal by hand makes the face count as shown, so its readings start without a
    // window.
    Q_EMIT live->visibility().visibilityChanged(true);
    desktop.settle();
    ASSERT_TRUE(live->snapshot());
    EXPECT_EQ(live->snapshot()->status, Status::notRunning);
    EXPECT_EQ(repaints, 1);
    // One second more than five minutes, enough for the next periodic reading to fall due.
    desktop.advance(std::chrono::seconds(301));
    EXPECT_EQ(repaints, 1) << "an unchanged reading draws nothing";
    desktop.addApp({.pid = 77, .bundleIdentifier = QStringLiteral("com.apple.Notes"), .name = "Notes"});
    desktop.advance(std::chrono::seconds(301));
    EXPECT_EQ(live->snapshot()->status, Status::ok);
    EXPECT_EQ(repaints, 2);
}

// The shared registry is emptied before, so that modules registered elsewhere cannot affect the
// counts, and again after, so that these two do not reach other tests. The widgets are static and
// therefore outlive the registry's use of them.
TEST(AppDataRegistryTest, both_widgets_register_and_their_names_and_options_are_searchable) {
    BuiltInWidgetRegistry::clearShared();
    static const AppleNotesWidget notes;
    static const ClipboardWidget clipboard;
    ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(clipboard));
    ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(notes));
    const QStringList terms = BuiltInWidgetRegistry::shared().searchTerms();
    EXPECT_TRUE(terms.contains(QStringLiteral("clipboard")));
    EXPECT_TRUE(terms.contains(QStringLiteral("latest note")));
    EXPECT_TRUE(terms.contains(QStringLiteral("pasteboard")));
    int clipboardRows = 0;
    // contains() gives a bool, which adds 0 or 1, so this counts the option rows whose id mentions
    // the clipboard. The Notes widget has no options of its own to add.
    for (const auto& row : BuiltInWidgetRegistry::shared().optionSearchRows())
        clipboardRows += row.id.contains(QStringLiteral("clipboard"));
    EXPECT_EQ(clipboardRows, 2);
    BuiltInWidgetRegistry::clearShared();
}

} // namespace
} // namespace quayline
