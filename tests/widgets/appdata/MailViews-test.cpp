// The Mail widget's tile in its slot shapes and states, and its panel's notices, rows and buttons on the simulated
// desktop.

#include "widgets/appdata/AppleNotesWidget.h"
#include "widgets/appdata/MailWidget.h"
#include "widgets/appdata/QuickContactsWidget.h"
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

using MailStatus = UtilityAppReadStatus;
using MailFace = MailDockView::Face;
using MailColumn = MailDockView::Column;

// The sender is kept in its raw form, with quotes and address. The panel test relies on this to
// see that a row shows just the name.
const MailMessage newest{QStringLiteral("<m1@x>"), QStringLiteral("\"Ada\" <ada@x>"), QStringLiteral("Hello"),
                         QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC)};

// One row of the table: the slot's size and direction, the "latest" style and the reading go in,
// and everything from face on is what the view must answer. An empty snapshot means that nothing
// has been read yet, which is not the same as a failed reading.
struct MailFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    bool latest;
    std::optional<MailSnapshot> snapshot;
    MailFace face;
    double icon;
    double opacity;
    bool badge;
    MailColumn column;
    // An empty string stands for no status text.
    const char* status;
    int subjectLines;
    bool date;
};

class MailFaceTest : public ::testing::TestWithParam<MailFaceCase> {};

TEST_P(MailFaceTest, follows_the_slot_the_style_and_the_reading) {
    const MailFaceCase& c = GetParam();
    const MailDockView view{c.snapshot, c.latest, {c.size, c.vertical}};
    EXPECT_EQ(view.face(), c.face);
    // The side is compared with a tolerance because it is a fraction of the slot that doubles
    // cannot hold exactly, such as 0.84 of 40 for 33.6.
    EXPECT_NEAR(view.iconSide(), c.icon, 1e-9);
    EXPECT_DOUBLE_EQ(view.iconOpacity(), c.opacity);
    EXPECT_EQ(view.showsBadge(), c.badge);
    EXPECT_EQ(view.column(), c.column);
    EXPECT_EQ(view.statusText().value_or(QString()), QString::fromUtf8(c.status));
    EXPECT_EQ(view.subjectLines(), c.subjectLines);
    EXPECT_EQ(view.showsDate(), c.date);
    // Painting is run for each case but its pixels are not compared, so this only shows that every
    // state can be drawn. The fill is needed because a new QImage holds undefined pixels. The
    // painter is declared after the image and so ends before the image is destroyed.
    QImage image(c.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
}

// Copies the message above, which works because objects in one file are initialised in the order
// they are defined. Keep these snapshots below it.
const MailSnapshot threeUnread{MailStatus::ok, 3, {newest}};
// Unread messages but none listed, for the case where the "latest" style has no message to show.
const MailSnapshot countOnly{MailStatus::ok, 3, {}};
// A listed message with nothing unread, which tells what follows the count, such as the badge,
// from what follows the list.
const MailSnapshot allRead{MailStatus::ok, 0, {newest}};
const MailSnapshot many{MailStatus::ok, 150, {}};

// The icon takes 0.84 of the height in the square slot, 0.72 of the width in tall ones, and in
// wide ones 0.62 of the height at 100 by 40 but 0.72 at 160 by 60. Subject lines and date follow
// the slot alone: the tile not read yet still answers 2 lines and a date. Without a listed message
// the latest style falls back to the count. Closed, refused and failed readings halve the opacity,
// but a missing reading does not. The closed text is shorter in a narrow slot: "Mail closed"
// against "Mail isn't open".
INSTANTIATE_TEST_SUITE_P(
    Slots, MailFaceTest,
    ::testing::Values(
        MailFaceCase{"square", {40, 40}, false, false, threeUnread, MailFace::icon, 33.6, 1, true, MailColumn::count, "", 0,
                     false},
        MailFaceCase{"wide_short", {100, 40}, false, true, threeUnread, MailFace::wide, 24.8, 1, true, MailColumn::latest, "",
                     1, false},
        MailFaceCase{"wide_long", {160, 60}, false, true, threeUnread, MailFace::wide, 43.2, 1, true, MailColumn::latest, "", 2,
                     true},
        MailFaceCase{"wide_not_read_yet", {160, 60}, false, true, std::nullopt, MailFace::wide, 43.2, 1, false, MailColumn::nothing,
                     "", 2, true},
        MailFaceCase{"wide_dated", {200, 60}, false, true, threeUnread, MailFace::wide, 43.2, 1, true, MailColumn::latest, "",
                     2, true},
        MailFaceCase{"narrow_closed", {40, 120}, true, false, MailSnapshot{MailStatus::notRunning, 0, {}}, MailFace::tall, 28.8,
                     0.5, false, MailColumn::status, "Mail closed", 3, false},
        MailFaceCase{"narrow_refused", {40, 120}, true, false, MailSnapshot{MailStatus::notAuthorized, 0, {}}, MailFace::tall,
                     28.8, 0.5, false, MailColumn::status, "No access", 3, false},
        MailFaceCase{"narrow_all_read", {40, 120}, true, false, allRead, MailFace::tall, 28.8, 1, false, MailColumn::status,
                     "All read", 3, false},
        MailFaceCase{"narrow_short", {40, 90}, true, true, threeUnread, MailFace::tall, 28.8, 1, true, MailColumn::latest, "",
                     0, false},
        MailFaceCase{"tall_wide", {70, 150}, true, true, threeUnread, MailFace::tall, 50.4, 1, true, MailColumn::latest, "", 2,
                     false},
        MailFaceCase{"tall_long", {70, 200}, true, true, threeUnread, MailFace::tall, 50.4, 1, true, MailColumn::latest, "", 3,
                     false},
        MailFaceCase{"latest_without_listed", {100, 40}, false, true, countOnly, MailFace::wide, 24.8, 1, true,
                     MailColumn::count, "", 1, false},
        MailFaceCase{"latest_when_all_read", {100, 40}, false, true, allRead, MailFace::wide, 24.8, 1, false,
                     MailColumn::latest, "", 1, false},
        MailFaceCase{"wide_failed", {150, 60}, false, false, MailSnapshot{MailStatus::failed, 0, {}}, MailFace::wide, 37.2, 0.5,
                     false, MailColumn::status, "Can't read Mail", 2, false},
        MailFaceCase{"wide_closed", {150, 60}, false, false, MailSnapshot{MailStatus::notRunning, 0, {}}, MailFace::wide, 37.2,
                     0.5, false, MailColumn::status, "Mail isn't open", 2, false},
        MailFaceCase{"many", {40, 40}, false, false, many, MailFace::icon, 33.6, 1, true, MailColumn::count, "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailBadgeTest, counts_past_99_show_99_plus) {
    // 99 is the last number shown as it is. Anything the badge cannot show in two digits, like
    // 150, is cut to "99+".
    EXPECT_EQ((UtilityCountBadge{150, 40, Qt::red}.text()), QStringLiteral("99+"));
    EXPECT_EQ((UtilityCountBadge{99, 40, Qt::red}.text()), QStringLiteral("99"));
}

class MailPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        UtilityAppReading::install(&desktop.platform(), [this](const QString&, std::chrono::milliseconds,
                                                               std::function<void(UtilityScriptResult)> done) {
            // Counts scripts run, not readings: a reading that finds Mail closed leaves it
            // unchanged.
            ++reads;
            done(answer);
        });
        // Without an installed Mail the panel hides its open button and the tile's tap does
        // nothing, so the tests that click or tap need this.
        desktop.fileViewer().installApplication({QStringLiteral("com.apple.mail"),
                                                 QStringLiteral("/apps/com.apple.mail.desktop"), QStringLiteral("Mail")});
    }
    void TearDown() override { UtilityAppReading::install(nullptr); }
    // Adds the process that a reading looks for. This is separate from the installation above, and
    // without it the prepared answer is never used.
    void mailRuns() { desktop.addApp({.pid = 88, .bundleIdentifier = QStringLiteral("com.apple.mail"), .name = "Mail"}); }

    platform::sim::SimDesktop desktop;
    UtilityScriptResult answer{UtilityScriptResult::Kind::output, QStringLiteral("0")};
    int reads = 0;
};

TEST_F(MailPanelTest, reads_once_when_shown_and_open_mail_launches_it_and_closes) {
    int dismissed = 0;
    // With no sample given, the panel has to read for itself.
    MailPanel panel(std::nullopt, [&] { ++dismissed; });
    desktop.settle();
    // Settling before show() leaves the panel loading, so it is showing the panel that starts the
    // reading, not building it.
    EXPECT_EQ(panel.subtitle(), QStringLiteral("Loading…"));
    panel.show();
    desktop.settle();
    ASSERT_TRUE(panel.snapshot());
    EXPECT_EQ(panel.subtitle(), QStringLiteral("Mail isn't open"));
    ASSERT_TRUE(panel.notice());
    // A closed Mail gets a notice without a button of its own, since the panel's open button
    // already covers it.
    EXPECT_FALSE(panel.notice()->actionButton());
    QTest::mouseClick(panel.openMailButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
}

TEST_F(MailPanelTest, a_refused_reading_offers_the_automation_settings_and_stays_open) {
    // Mail has to run, or the reading would end with notRunning before the refusal could be
    // returned.
    mailRuns();
    answer = {UtilityScriptResult::Kind::notAuthorized, {}};
    int dismissed = 0;
    MailPanel panel(std::nullopt, [&] { ++dismissed; });
    panel.show();
    desktop.settle();
    EXPECT_EQ(panel.subtitle(), QStringLiteral("Access needed"));
    // Both pointers are checked before the click, as only the refused state is shown here to have
    // a notice with a button.
    ASSERT_TRUE(panel.notice() && panel.notice()->actionButton());
    QTest::mouseClick(panel.notice()->actionButton(), Qt::LeftButton);
    // Going to the settings leaves the panel open, unlike opening Mail or a message, which close
    // it.
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(desktop.permissions().openedPanes(),
              QStringList{QStringLiteral("com.apple.preference.security?Privacy_Automation")});
}

TEST_F(MailPanelTest, a_row_opens_its_message_and_closes) {
    int dismissed = 0;
    // The sample has 4 unread but lists one message, so the subtitle must come from the count and
    // the rows from the list.
    MailPanel panel(MailSnapshot{MailStatus::ok, 4, {newest}}, [&] { ++dismissed; });
    panel.show();
    desktop.settle();
    EXPECT_EQ(reads, 0) << "a sample is shown instead of reading";
    // Mail is not running in this test, so a reading would have changed the subtitle to "Mail
    // isn't open". That it still shows the sample's count means the sample was kept.
    EXPECT_EQ(panel.subtitle(), QStringLiteral("4 unread"));
    ASSERT_EQ(panel.messageRows().size(), 1);
    // The raw sender is "Ada" in quotes with an address; the row exposes only the display name.
    EXPECT_EQ(panel.messageRows().first()->accessibleName(), QStringLiteral("Ada"));
    QTest::mouseClick(panel.messageRows().first(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    ASSERT_FALSE(desktop.fileViewer().calls().empty());
    EXPECT_EQ(desktop.fileViewer().calls().back().urls, (QList<QUrl>{QUrl(QStringLiteral("message:%3Cm1@x%3E"))}));
}

TEST_F(MailPanelTest, the_tile_opens_mail_reads_every_two_minutes_and_redraws_only_on_a_change) {
    const MailWidget widget;
    BuiltInWidgetContext context;
    context.size = {100, 40};
    // The tile gets the simulated clock and scheduler, so advance() below can bring its next
    // reading due without waiting.
    context.services.clock = &desktop.platform().clock();
    context.services.scheduler = &desktop.platform().scheduler();
    EXPECT_EQ(widget.tap(context).kind, BuiltInWidgetTap::Kind::openApp);
    EXPECT_EQ(widget.tap(context).bundleIdentifier, QStringLiteral("com.apple.mail"));
    EXPECT_EQ(widget.symbol(), QStringLiteral("envelope"));
    auto face = widget.dockView(context);
    // A borrowed pointer to the view that face owns, valid only as long as face is. The cast is
    // unchecked and relies on the widget making a MailLiveView.
    auto* live = static_cast<MailLiveView*>(face.get());
    // With no option set in the context, the tile shows the count and not the latest message.
    EXPECT_FALSE(live->showsLatest());
    int repaints = 0;
    QObject::connect(live, &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    // Stands in for the dock bringing the tile into view, which starts the readings.
    Q_EMIT live->visibility().visibilityChanged(true);
    desktop.settle();
    ASSERT_TRUE(live->snapshot());
    EXPECT_EQ(live->snapshot()->status, MailStatus::notRunning);
    // Going from no reading to notRunning is a change, so the first result repaints.
    EXPECT_EQ(repaints, 1);
    // One second past the two-minute interval, so that one more reading is due. It finds Mail
    // closed again.
    desktop.advance(std::chrono::seconds(121));
    EXPECT_EQ(repaints, 1) << "an unchanged reading draws nothing";
    mailRuns();
    answer = {UtilityScriptResult::Kind::output, QStringLiteral("5")};
    desktop.advance(std::chrono::seconds(121));
    EXPECT_EQ(live->snapshot()->unread, 5);
    EXPECT_EQ(repaints, 2);
    // Readings fell due at the start and after each of the two advances, but only the last found
    // Mail running and ran the script.
    EXPECT_EQ(reads, 1) << "no script runs while Mail does not";
}

TEST(MailWithoutApplicationTest, without_mail_or_notes_installed_the_tiles_and_panels_offer_nothing_to_open) {
    platform::sim::SimDesktop desktop;
    // Installed without a runner: both panels are built but never shown, and the Mail panel is
    // given a sample.
    UtilityAppReading::install(&desktop.platform());
    const BuiltInWidgetContext context;
    EXPECT_EQ(MailWidget().tap(context).kind, BuiltInWidgetTap::Kind::none);
    EXPECT_EQ(AppleNotesWidget().tap(context).kind, BuiltInWidgetTap::Kind::none);
    MailPanel mailPanel(MailSnapshot{MailStatus::ok, 0, {}}, {});
    // isHidden() is asked because the panel is never shown: isVisible() would be false for every
    // child, while isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(mailPanel.openMailButton()->isHidden());
    AppleNotesPanel notesPanel({});
    EXPECT_TRUE(notesPanel.openNotesButton()->isHidden());
    desktop.fileViewer().installApplication(
        {QStringLiteral("com.apple.mail"), QStringLiteral("/apps/com.apple.mail.desktop"), QStringLiteral("Mail")});
    // A widget and a panel made after the installation find Mail, so the earlier negative answer
    // is not kept for later ones.
    EXPECT_EQ(MailWidget().tap(context).kind, BuiltInWidgetTap::Kind::openApp);
    EXPECT_FALSE(MailPanel(MailSnapshot{MailStatus::ok, 0, {}}, {}).openMailButton()->isHidden());
    // There is no fixture to do this, and the desktop is destroyed at the end of the test, so the
    // platform is uninstalled by hand.
    UtilityAppReading::install(nullptr);
}

TEST(MailAndContactsRegistryTest, both_register_and_their_names_words_and_options_are_searchable) {
    // The registry is shared by the whole process. It is emptied first so that modules left by
    // other tests cannot affect the result, and again at the end for the tests that follow.
    BuiltInWidgetRegistry::clearShared();
    // Static, so that the modules outlive the test body and are still there for as long as they
    // are registered.
    static const MailWidget mail;
    static const QuickContactsWidget contacts;
    ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(mail));
    ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(contacts));
    const QStringList terms = BuiltInWidgetRegistry::shared().searchTerms();
    for (const char* term : {"mail", "inbox", "quick contacts", "people", "phone"})
        EXPECT_TRUE(terms.contains(QLatin1String(term))) << term;
    QStringList optionRows;
    for (const auto& row : BuiltInWidgetRegistry::shared().optionSearchRows())
        optionRows.append(row.id);
    // filter() keeps the ids that contain the text, with case respected, so this asks for at least
    // one option row per widget without fixing the full ids.
    EXPECT_TRUE(optionRows.filter(QStringLiteral("mail")).size() >= 1);
    EXPECT_TRUE(optionRows.filter(QStringLiteral("quickContacts")).size() >= 1);
    EXPECT_EQ(contacts.category(), BuiltInWidgetCategory::utilities);
    EXPECT_EQ(mail.category(), BuiltInWidgetCategory::productivity);
    BuiltInWidgetRegistry::clearShared();
}

} // namespace
} // namespace quayline
