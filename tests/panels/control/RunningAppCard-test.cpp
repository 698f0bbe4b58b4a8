// The running app card offscreen on the simulated desktop: its height estimate, the order of its window rows, one
// pane open at a time, the rows a minimized or full-screen window dims, scrolling above the cap, and what its app
// rows ask of the workspace.

#include "panels/control/RunningAppCard.h"

#include "kit/DrawerActionRow.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "panels/control/ActionIconButton.h"
#include "panels/control/RunningAppRow.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Expected heights are multiples of this value, so card() has to pass the same one. Its fraction
// also brings out rounding: 3 rows + 22 make 144.58, which becomes a widget height of 145.
constexpr double rowUnit = 40.86;

// normal and minimized count the windows of each kind. openFirst needs at least one window,
// because the test indexes the first entry to get its id.
struct HeightCase {
    const char* label;
    int normal;
    int minimized;
    bool openFirst;
    bool appActions;
    double width;
    double height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeightCase. Failures then show the label instead of the struct's raw bytes.
void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.label;
}

class RunningAppCardHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(RunningAppCardHeight, follows_the_rows_and_the_open_pane) {
    const HeightCase& c = GetParam();
    // Ids start at 10 and 20, which keeps them distinct for up to ten normal windows; an overlap
    // would make the open id ambiguous.
    QList<RunningWindowEntry> entries;
    for (int i = 0; i < c.normal; ++i)
        entries.append({std::uint32_t(10 + i), QStringLiteral("w"), RunningWindowKind::normal()});
    for (int i = 0; i < c.minimized; ++i)
        entries.append({std::uint32_t(20 + i), QStringLiteral("m"), RunningWindowKind::minimized()});
    const std::optional<std::uint32_t> open = c.openFirst ? std::optional<std::uint32_t>(entries[0].id) : std::nullopt;
    EXPECT_NEAR(RunningAppCard::computeNaturalHeight(entries, {c.width, rowUnit, 8, 1.0}, open, c.appActions), c.height,
                1e-9);
}

// Pane: 5 rows + 20 + r × 36 + (r − 1) × 8 + 8. At width 320 the grid has ⌊(320 − 16 − 34 + 8) / 44⌋ = 6 columns.
constexpr double pane2 = 5 * rowUnit + 20 + 2 * 36 + 8 + 8;
// At width 40 the column formula gives ⌊(40 − 16 − 34 + 8) / 44⌋ = −1, which counts as one column,
// so the eight tiles take eight rows: 204.3 + 20 + 288 + 56 + 8 = 576.3. Six columns need two rows
// and come to 312.3.
constexpr double pane8 = 5 * rowUnit + 20 + 8 * 36 + 7 * 8 + 8;
// Rows are the header, one per window and App Actions; without windows, the header and two quit
// rows. A fixed 22 is added, so two windows give 4 × 40.86 + 22 = 185.44. Minimized windows bring
// a subtitle of 13. Open app actions add six rows and suppress the window pane even though an open
// id is passed, hence 10 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunningAppCardHeight,
    testing::Values(HeightCase{"WithoutWindowsHeaderAndTwoQuitRows", 0, 0, false, false, 320, 3 * rowUnit + 22},
                    HeightCase{"TwoWindowsAndAppActionsRow", 2, 0, false, false, 320, 4 * rowUnit + 22},
                    HeightCase{"SubtitleAddsThirteen", 1, 1, false, false, 320, 4 * rowUnit + 13 + 22},
                    HeightCase{"OpenPane", 2, 0, true, false, 320, 4 * rowUnit + pane2 + 22},
                    HeightCase{"AppActionsHideTheWindowPane", 2, 0, true, true, 320, 10 * rowUnit + 22},
                    HeightCase{"NarrowWidthCountsOneColumn", 1, 0, true, false, 40, 3 * rowUnit + pane8 + 22}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.label); });

// The title is padded with spaces, so the expected "w3" shows that entries trim it.
paneforge::CapturedWindow captured(std::uint32_t id, bool minimized = false) {
    paneforge::CapturedWindow window;
    window.id = id;
    window.title = QStringLiteral("  w%1 ").arg(id);
    window.isMinimized = minimized;
    return window;
}

WindowPreview preview(qint64 id) {
    WindowPreview p;
    p.windowId = id;
    return p;
}

QList<std::uint32_t> idsOf(const QList<RunningWindowEntry>& entries) {
    QList<std::uint32_t> ids;
    for (const RunningWindowEntry& entry : entries)
        ids.append(entry.id);
    return ids;
}

TEST(RunningAppCardEntries, previews_order_first_then_the_windows_they_leave_out) {
    const QList<paneforge::CapturedWindow> windows{captured(1), captured(2), captured(3), captured(2)};
    // 9 has no window, 3 comes twice, 0 and a placeholder are no windows.
    const QList<WindowPreview> previews{preview(3), preview(9), preview(3), preview(0), preview(-5), preview(1)};
    // The previews contribute 3 and 1, in that order. Window 2 has no preview and follows them,
    // once, although it was captured twice.
    const QList<RunningWindowEntry> entries = RunningAppCard::makeWindowEntries(previews, windows, std::nullopt);
    EXPECT_EQ(idsOf(entries), (QList<std::uint32_t>{3, 1, 2}));
    EXPECT_EQ(entries[0].title, QStringLiteral("w3"));
    EXPECT_EQ(idsOf(RunningAppCard::makeWindowEntries({}, windows, std::nullopt)), (QList<std::uint32_t>{1, 2, 3}))
        << "without previews every window in the app's own order";
}

// Runs a real card against a simulated desktop with one app. Window changes go into the simulated
// window server and reach the card through tracking as desktop.advance() moves time on. What the
// card asks for comes back as workspace requests, as collapse and dismiss counts, and as reported
// heights. Cards are locals of each test, so they are destroyed before the service and the
// callbacks they use.
class RunningAppCardTest : public testing::Test {
protected:
    // The simulated process, the app and its windows share this pid, which ties them together.
    static constexpr pid_t term = 300;
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    QList<platform::WindowId> windows;
    int collapses = 0;
    int dismissals = 0;
    // Natural heights in the order the card wrote them; they are not limited by the cap.
    QList<double> reported;

    RunningAppCardTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        platform::sim::SimProcessTable::Process process;
        process.pid = term;
        // Added ahead of the app with the same pid, so the app has a process behind it.
        desktop.processTable().addProcess(process);
        desktop.addApp({.pid = term,
                        .bundleIdentifier = "org.example.term",
                        .name = "Term",
                        .bundlePath = "/usr/share/applications/org.example.term.desktop"});
        // The facade is shared before the service is created and tracking starts after both exist.
        // The simulated second then lets tracking take in the app before a test adds windows.
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        service = std::make_unique<QuaylineService>(desktop.platform());
        facade->startTracking();
        desktop.advance(1s);
    }
    ~RunningAppCardTest() override {
        // Takes down in reverse: tracking stops, the service goes while the facade is still
        // shared, and the shared pointer is cleared before the facade is destroyed. The desktop
        // settles last, while the fixture's members still exist.
        facade->stopTracking();
        service.reset();
        paneforge::Paneforge::setShared(nullptr);
        desktop.settle();
    }
    // Advances a second after adding, so a card built next already finds the window.
    platform::WindowId addWindow(const QString& title, bool minimized = false, bool fullScreen = false) {
        const platform::WindowId id = desktop.addWindow({.ownerPid = term,
                                                         .title = title,
                                                         .frame = {80, 80, 600, 400},
                                                         .isOnScreen = !minimized,
                                                         .isMinimized = minimized,
                                                         .isFullScreen = fullScreen});
        windows.append(id);
        desktop.advance(1s);
        return id;
    }
    // The default cap is far above the heights in these tests, so the content scrolls in tests
    // that pass a smaller one.
    std::unique_ptr<RunningAppCard> card(double cap = 2000) {
        const auto app = desktop.platform().workspace().runningApplication(term);
        RunningAppCard::Inputs inputs;
        inputs.entry = RunningAppEntry::fromRunningApp(desktop.platform(), *app);
        // The card gets a raw pointer; the fixture keeps ownership and must outlive the card.
        inputs.quaylineService = service.get();
        inputs.width = 320;
        inputs.cap = cap;
        // Same unit as in the expected values; with another one the height comparisons would no
        // longer hold.
        inputs.rowUnit = rowUnit;
        inputs.spacing.isNativeMenu = false;
        inputs.naturalHeight = [this](double height) { reported.append(height); };
        inputs.onCollapse = [this] { ++collapses; };
        inputs.onDismiss = [this] { ++dismissals; };
        auto made = std::make_unique<RunningAppCard>(std::move(inputs));
        made->show();
        return made;
    }
    // Includes the rows of an open pane, so a test can tell from the titles what is unfolded.
    static QStringList titles(const RunningAppCard& card) {
        QStringList list;
        for (DrawerActionRow* row : card.rows())
            list.append(row->title());
        return list;
    }
};

TEST_F(RunningAppCardTest, an_app_without_windows_offers_only_its_quit_rows) {
    const auto shown = card();
    EXPECT_EQ(titles(*shown), (QStringList{"Quit", "Force Quit"}));
    EXPECT_DOUBLE_EQ(shown->naturalHeight(), 3 * rowUnit + 22);
    // Comparing the whole list also rules out a second, redundant report.
    EXPECT_EQ(reported, QList<double>{3 * rowUnit + 22}) << "written once when shown";
    // A widget height is an integer, so 144.58 is rounded up to 145; rounding down would cut into
    // the last row.
    EXPECT_EQ(shown->height(), int(std::ceil(3 * rowUnit + 22)));

    shown->row(QStringLiteral("Force Quit"))->trigger();
    EXPECT_EQ(collapses, 1);
    // Guards the last() below, which must not be called on an empty list.
    ASSERT_FALSE(desktop.workspace().requests().isEmpty());
    EXPECT_EQ(desktop.workspace().requests().last().request, platform::sim::SimWorkspace::Request::forceTerminate);
}

TEST_F(RunningAppCardTest, one_pane_opens_at_a_time_and_closes_when_its_window_goes) {
    const platform::WindowId first = addWindow(QStringLiteral("first"));
    const platform::WindowId second = addWindow(QStringLiteral("second"));
    const auto shown = card();
    ASSERT_EQ(shown->entries().size(), 2);
    // Kept to show at the end that closing the pane leaves none of its rows behind.
    const qsizetype collapsedRows = shown->rows().size();
    EXPECT_EQ(titles(*shown).last(), QStringLiteral("App Actions"));

    shown->toggleWindow(first);
    EXPECT_EQ(shown->openWindowID(), first);
    EXPECT_TRUE(shown->row(QStringLiteral("Focus Window")));
    // Every window pane has eight tiles here, the number the height estimate assumes for its grid.
    EXPECT_EQ(shown->tiles().size(), 8);
    EXPECT_EQ(shown->tiles()[0]->toolTip(), QStringLiteral("Fill Left Half"));
    EXPECT_EQ(reported.last(), shown->naturalHeight());

    // No closing call is needed in between: opening one pane replaces the other, and the app
    // actions take part in the same exclusion.
    shown->toggleWindow(second);
    EXPECT_EQ(shown->openWindowID(), second) << "another window's row moves the pane";
    shown->toggleAppActions();
    EXPECT_EQ(shown->openWindowID(), std::nullopt) << "the app actions close the window pane";
    EXPECT_TRUE(shown->row(QStringLiteral("Hide")));
    EXPECT_FALSE(shown->row(QStringLiteral("Focus Window")));
    shown->toggleWindow(second);
    EXPECT_FALSE(shown->appActionsOpen());
    shown->toggleWindow(second);
    EXPECT_EQ(shown->openWindowID(), std::nullopt) << "the same row again closes it";
    EXPECT_EQ(shown->rows().size(), collapsedRows);

    shown->toggleWindow(first);
    // The window disappears from outside while its pane is open; the card must drop both the entry
    // and the open id, or the pane would act on a window that is gone.
    desktop.windowServer().removeWindow(first);
    desktop.advance(1s);
    EXPECT_EQ(shown->entries().size(), 1);
    EXPECT_EQ(shown->openWindowID(), std::nullopt);
}

TEST_F(RunningAppCardTest, a_minimized_or_full_screen_window_dims_what_it_cannot_do) {
    const platform::WindowId folded = addWindow(QStringLiteral("folded"), true);
    const platform::WindowId wide = addWindow(QStringLiteral("wide"), false, true);
    const platform::WindowId plain = addWindow(QStringLiteral("plain"));
    const auto shown = card();
    // Yields an empty optional for a missing row, which equals neither true nor false, so a
    // missing row fails the comparison instead of passing as disabled.
    const auto enabled = [&](const char* title) {
        DrawerActionRow* row = shown->row(QString::fromLatin1(title));
        return row ? std::optional<bool>(row->isEnabled()) : std::nullopt;
    };
    const auto tilesEnabled = [&] {
        int count = 0;
        for (ActionIconButton* tile : shown->tiles())
            count += tile->isEnabled();
        return count;
    };

    // For a minimized window the minimize row turns into Restore Window and stays usable;
    // resizing, full screen and the tiles are dimmed.
    shown->toggleWindow(folded);
    EXPECT_EQ(enabled("Restore Window"), true);
    EXPECT_EQ(enabled("Enter Full Screen"), false);
    EXPECT_EQ(enabled("Maximize Window"), false);
    EXPECT_EQ(tilesEnabled(), 0);

    // Full screen leaves the way out enabled, while minimize, maximize and the tiles have to wait
    // until the window has left it.
    shown->toggleWindow(wide);
    EXPECT_EQ(enabled("Exit Full Screen"), true);
    EXPECT_EQ(enabled("Minimize Window"), false);
    EXPECT_EQ(enabled("Maximize Window"), false);
    EXPECT_EQ(tilesEnabled(), 0);

    shown->toggleWindow(plain);
    EXPECT_EQ(enabled("Minimize Window"), true);
    EXPECT_EQ(enabled("Maximize Window"), true);
    EXPECT_EQ(tilesEnabled(), 8);

    // No simulated time passes between the trigger and the count, so the dismissal cannot depend
    // on the focus having arrived.
    shown->row(QStringLiteral("Focus Window"))->trigger();
    EXPECT_EQ(dismissals, 1) << "at once, without waiting for the focus";
}

TEST_F(RunningAppCardTest, above_the_cap_the_content_scrolls_in_the_cap_less_six) {
    const platform::WindowId first = addWindow(QStringLiteral("first"));
    addWindow(QStringLiteral("second"));
    // Collapsed, header, two windows and App Actions need 185.44 and fit. The open pane adds
    // 312.3, and 497.74 exceeds the cap.
    const auto shown = card(200);
    EXPECT_EQ(shown->scrollArea(), nullptr) << "four rows fit in 200";
    shown->toggleWindow(first);
    ASSERT_NE(shown->scrollArea(), nullptr);
    // 200 − 6 = 194 for the scroll area, while the card itself takes the full cap.
    EXPECT_EQ(shown->scrollArea()->height(), 194);
    EXPECT_EQ(shown->height(), 200);
    EXPECT_GT(reported.last(), 200) << "the list is told what it would need";

    // 4 − 6 would be negative, so the scroll height has to stop at 0.
    const auto tiny = card(4);
    tiny->toggleWindow(first);
    ASSERT_NE(tiny->scrollArea(), nullptr);
    EXPECT_EQ(tiny->scrollArea()->height(), 0);
}

TEST_F(RunningAppCardTest, the_scroll_offset_survives_window_changes_and_a_new_cap) {
    const platform::WindowId first = addWindow(QStringLiteral("first"));
    const platform::WindowId second = addWindow(QStringLiteral("second"));
    const auto shown = card(200);
    shown->toggleWindow(first);
    // A QPointer turns null if the scroll area is deleted, so the comparisons below also notice a
    // replacement.
    const QPointer<QScrollArea> scroll = shown->scrollArea();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // Time for the layout to give the bar its range; setValue() clamps to the maximum, so an
    // earlier call could leave the offset below 100.
    desktop.advance(100ms);
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);

    // A renamed window rebuilds the rows; the assertion on the new title makes sure that this
    // happened before the offset is compared.
    desktop.windowServer().setTitle(second, QStringLiteral("second, renamed"));
    desktop.advance(1s);
    ASSERT_TRUE(shown->row(QStringLiteral("second, renamed")));
    EXPECT_EQ(shown->scrollArea(), scroll.data()) << "one scroll view across rebuilds";
    EXPECT_EQ(bar->value(), 100);

    // The pane moves below the second window's row while the total height stays the same, so an
    // offset of 100 remains reachable.
    shown->toggleWindow(second);
    EXPECT_EQ(bar->value(), 100) << "opening a lower window's pane keeps the place";
    // The new cap changes the scroll height to 240 − 6 = 234 in the existing scroll area;
    // recreating it would lose the offset.
    shown->setBounds(320, 240);
    EXPECT_EQ(shown->scrollArea(), scroll.data());
    EXPECT_EQ(shown->scrollArea()->height(), 234);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(shown->openWindowID(), second) << "a new cap keeps the open pane";
    shown->setBounds(320, 2000);
    EXPECT_EQ(shown->scrollArea(), nullptr) << "no scroll view once it fits";
}

TEST_F(RunningAppCardTest, a_press_survives_a_title_change_before_its_release) {
    const platform::WindowId first = addWindow(QStringLiteral("first"));
    const auto shown = card();
    // The QPointer shows whether a rebuild deletes the row during the press; a plain pointer would
    // dangle.
    QPointer<DrawerActionRow> pressed = shown->row(QStringLiteral("first"));
    ASSERT_TRUE(pressed);
    QWindow* window = shown->windowHandle();
    // Mouse events go to the native window below, so it must be exposed first. Qt then picks the
    // target widget itself, as with real input.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Mapped to the card, which is the top-level widget, so the point is also valid in window
    // coordinates.
    const QPoint centre = pressed->mapTo(shown.get(), pressed->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    desktop.windowServer().setTitle(first, QStringLiteral("first, busy"));
    desktop.advance(1s);
    // Deleting the row under a held button would lose the click, so the rebuild has to be held
    // back until the release.
    ASSERT_TRUE(pressed) << "the pressed row stays while the button is down";
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(shown->openWindowID(), first);
    EXPECT_TRUE(shown->row(QStringLiteral("first, busy"))) << "the change shows once the press is done";

    // A release away from the row runs nothing and still brings the change in.
    pressed = shown->row(QStringLiteral("first, busy"));
    // Measured anew, because the rebuilt row is another widget and the open pane may have changed
    // the layout.
    const QPoint start = pressed->mapTo(shown.get(), pressed->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    desktop.windowServer().setTitle(first, QStringLiteral("first, idle"));
    desktop.advance(1s);
    EXPECT_FALSE(shown->row(QStringLiteral("first, idle")));
    // 50 below the card's bottom edge, so the release hits no row.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(start.x(), shown->height() + 50));
    desktop.advance(100ms);
    EXPECT_TRUE(shown->row(QStringLiteral("first, idle")));
    // A trigger would have closed this pane, as the row belongs to the open window; it still being
    // open shows that the click was dropped.
    EXPECT_EQ(shown->openWindowID(), first);

    // The row of a window that closed during the press opens no pane for it.
    const platform::WindowId second = addWindow(QStringLiteral("second"));
    pressed = shown->row(QStringLiteral("second"));
    ASSERT_TRUE(pressed);
    const QPoint lower = pressed->mapTo(shown.get(), pressed->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, lower);
    desktop.windowServer().removeWindow(second);
    desktop.advance(1s);
    QTest::mouseRelease(window, Qt::LeftButton, {}, lower);
    // The first window's pane was open before this press. The click takes effect, but its target
    // has gone, so no pane is left open.
    EXPECT_EQ(shown->openWindowID(), std::nullopt);
    EXPECT_FALSE(shown->row(QStringLiteral("second")));
}

TEST_F(RunningAppCardTest, a_window_title_with_markup_shows_as_plain_text) {
    // QLabel detects rich text by default and would draw this title in bold without its tags; the
    // explicit plain format keeps it literal.
    addWindow(QStringLiteral("<b>bold</b> &amp;"));
    const auto shown = card();
    DrawerActionRow* row = shown->row(QStringLiteral("<b>bold</b> &amp;"));
    ASSERT_TRUE(row);
    bool found = false;
    for (QLabel* label : row->findChildren<QLabel*>()) {
        // Other labels of the row are skipped. The flag makes the test fail if no label carries
        // the title, since the loop would then have compared nothing.
        if (label->text() != row->title()) continue;
        found = true;
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_TRUE(found);
}

TEST_F(RunningAppCardTest, close_window_closes_the_pane_first_and_relaunch_collapses_the_card) {
    const platform::WindowId first = addWindow(QStringLiteral("first"));
    addWindow(QStringLiteral("second"));
    const auto shown = card();
    shown->toggleWindow(first);
    shown->row(QStringLiteral("Close Window"))->trigger();
    // Read before time advances: the pane closes at the trigger, and the window itself goes away
    // afterwards.
    EXPECT_EQ(shown->openWindowID(), std::nullopt);
    EXPECT_FALSE(shown->row(QStringLiteral("Focus Window")));
    desktop.advance(1s);
    EXPECT_FALSE(desktop.windowServer().window(first));
    EXPECT_EQ(shown->entries().size(), 1);

    shown->toggleAppActions();
    shown->row(QStringLiteral("Relaunch"))->trigger();
    EXPECT_EQ(collapses, 1);
    ASSERT_FALSE(desktop.workspace().requests().isEmpty());
    // Relaunching begins by asking the app to end, so the last request at this point is a
    // terminate.
    EXPECT_EQ(desktop.workspace().requests().last().request, platform::sim::SimWorkspace::Request::terminate);
}

TEST_F(RunningAppCardTest, without_a_window_service_the_card_still_builds) {
    addWindow(QStringLiteral("first"));
    // Besides the service, the callbacks stay unset, so building the card must not rely on them.
    // With a window present, App Actions appears even though the header is missing.
    RunningAppCard::Inputs inputs;
    inputs.entry =
        RunningAppEntry::fromRunningApp(desktop.platform(), *desktop.platform().workspace().runningApplication(term));
    inputs.width = 320;
    inputs.cap = 2000;
    inputs.rowUnit = rowUnit;
    RunningAppCard shown(std::move(inputs));
    EXPECT_EQ(shown.header(), nullptr);
    EXPECT_TRUE(shown.row(QStringLiteral("App Actions")));
}

TEST_F(RunningAppCardTest, hide_follows_the_apps_own_flag_and_quit_asks_it_to_end) {
    addWindow(QStringLiteral("first"));
    const auto shown = card();
    shown->toggleAppActions();
    shown->row(QStringLiteral("Hide"))->trigger();
    EXPECT_EQ(desktop.workspace().requests().last().request, platform::sim::SimWorkspace::Request::hide);
    // Hiding leaves the card as it is, so the same row can offer the way back.
    EXPECT_TRUE(shown->appActionsOpen()) << "the pane stays open";
    desktop.advance(1s);
    // The title follows the app's hidden state once the simulated desktop has reported it; the row
    // would be unreachable if the card dropped its pane along with the hidden windows.
    ASSERT_TRUE(shown->row(QStringLiteral("Show"))) << "every window is hidden with its app";
    shown->row(QStringLiteral("Show"))->trigger();
    EXPECT_EQ(desktop.workspace().requests().last().request, platform::sim::SimWorkspace::Request::unhide);

    shown->row(QStringLiteral("Quit"))->trigger();
    // A single collapse in total: Hide and Show added none, Quit did.
    EXPECT_EQ(collapses, 1);
    EXPECT_EQ(desktop.workspace().requests().last().request, platform::sim::SimWorkspace::Request::terminate);
}

TEST_F(RunningAppCardTest, minimize_all_restores_when_all_are_minimized_and_new_window_dismisses_at_once) {
    const platform::WindowId first = addWindow(QStringLiteral("first"), true);
    const platform::WindowId second = addWindow(QStringLiteral("second"), true);
    const auto shown = card();
    shown->toggleAppActions();
    // The title stays the same in both directions. With both windows already minimized the action
    // restores them.
    shown->row(QStringLiteral("Minimize All Windows"))->trigger();
    // Time for the service's requests to reach both windows before their state is read.
    desktop.advance(2s);
    for (platform::WindowId id : {first, second}) {
        const auto info = desktop.windowServer().window(id);
        // Stops the test before the dereference below if the window is not found.
        ASSERT_TRUE(info);
        EXPECT_FALSE(info->isMinimized) << id;
    }
    shown->row(QStringLiteral("Minimize All Windows"))->trigger();
    desktop.advance(2s);
    EXPECT_TRUE(desktop.windowServer().window(first)->isMinimized) << "with one open, all are minimized";

    shown->row(QStringLiteral("New Window"))->trigger();
    // Counted without advancing the desktop, so the dismissal does not wait for the new window;
    // the two minimize actions before it added none.
    EXPECT_EQ(dismissals, 1);
}

} // namespace
} // namespace quayline
