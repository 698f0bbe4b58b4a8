/*
 * Tests the searchable application picker at three levels. The first group checks a single row
 * against each place an app can be in the dock. The second runs a whole picker over a temporary
 * folder of desktop entries, with real mouse and key events, and the third checks the sheet that
 * wraps the picker for each context. The picker asks its caller where an app is and reports moves,
 * confirmation and cancelling through callbacks, leaving it to the caller to close it. Results
 * arrive after a delay measured in simulated time, so a test has to advance the desktop after
 * opening or searching before it reads the list.
 */
#include "settingswindow/pages/SearchableAppPickerView.h"

#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "services/search/AppSearchService.h"
#include "settingswindow/pages/AppPickerSheet.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsPrimaryButton.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Location = DockConfiguration::AppKeyLocation;
using Accessory = SearchableAppPickerView::Accessory;

// A default Location stands for an app that is not in the dock.
Location nowhere() {
    return {};
}
Location pinned() {
    return {Location::Kind::topLevel, {}, {}};
}
// The id is what the picker compares with its current group. The name only appears in the note, as
// in "In Games".
Location inGroup(const QString& id, const QString& name) {
    return {Location::Kind::group, id, name};
}

// The path serves as both the first and the third member. The bundle identifier is optional
// because a row's key depends on whether there is one: without it, or with an empty one, the name
// is used.
AppLauncherResult result(const QString& name, std::optional<QString> bundleIdentifier) {
    const QString path = QStringLiteral("/apps/") + name + QStringLiteral(".desktop");
    return {path, name, path, std::move(bundleIdentifier), {}};
}

// Where a row's app is, what the caller allows, and what the row then shows.
struct RowCase {
    const char* label;
    AppLauncherResult app;
    Location location;
    bool allowMoveHere;
    // Whether a move callback is given at all, apart from whether moving is allowed. "Move here"
    // needs both.
    bool hasMoveHere;
    std::optional<QString> currentGroupId;
    SearchableAppPickerView::Row expected;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.label;
}

class AppPickerRowTest : public testing::TestWithParam<RowCase> {
protected:
    platform::sim::SimDesktop desktop;
};

TEST_P(AppPickerRowTest, shows_the_note_and_the_accessory_of_where_the_app_is) {
    const RowCase& c = GetParam();
    // Records each key the picker asks about, to show that the row looks up its app once and under
    // the right key.
    QStringList asked;
    SearchableAppPickerView::Inputs inputs;
    inputs.title = QStringLiteral("Pick");
    inputs.location = [&](const QString& key) {
        asked << key;
        // Only the expected key leads to the case's location. A row that asked under another key
        // would look unplaced and fail.
        return key == c.expected.key ? c.location : nowhere();
    };
    inputs.allowMoveHere = c.allowMoveHere;
    inputs.currentGroupId = c.currentGroupId;
    if (c.hasMoveHere) inputs.onMoveHere = [](const QString&) {};
    SearchableAppPickerView picker(desktop.platform(), std::move(inputs), nullptr);

    EXPECT_EQ(picker.row(c.app), c.expected);
    // Checked before the click, which may look the location up again. It also shows that building
    // the picker asked for nothing.
    EXPECT_EQ(asked, QStringList{c.expected.key});
    // A row that cannot be ticked stays unticked when clicked.
    picker.clickRow(c.app);
    // Ticks are held under the id of the result, which is not the key used for locations.
    EXPECT_EQ(picker.selected().contains(c.app.id), c.expected.clickable);
}

// The group being edited in most cases: the same as in "InThisGroup" and different from
// "group:games".
const std::optional<QString> tools = QStringLiteral("group:tools");

// An app that is nowhere can be ticked. A placed one cannot and carries a note instead. It offers
// "Move here" when moving is allowed, a callback exists and the app is not in the current group,
// where it reads as added. Without a current group even "group:tools" is another group, so the
// same location gives `added` in one case and `moveHere` in the other.
INSTANTIATE_TEST_SUITE_P(Rows, AppPickerRowTest,
                         testing::Values(RowCase{"NotInTheDock",
                                                 result("Alpha", "org.example.Alpha"),
                                                 nowhere(),
                                                 true,
                                                 true,
                                                 tools,
                                                 {"org.example.Alpha", std::nullopt, Accessory::unticked, true}},
                                         RowCase{"PinnedAtTheTopLevel",
                                                 result("Alpha", "org.example.Alpha"),
                                                 pinned(),
                                                 false,
                                                 true,
                                                 std::nullopt,
                                                 {"org.example.Alpha", "Pinned", Accessory::none, false}},
                                         RowCase{"PinnedWithMovingAllowed",
                                                 result("Alpha", "org.example.Alpha"),
                                                 pinned(),
                                                 true,
                                                 true,
                                                 tools,
                                                 {"org.example.Alpha", "Pinned", Accessory::moveHere, false}},
                                         RowCase{"InAnotherGroupMovingAllowed",
                                                 result("Alpha", "org.example.Alpha"),
                                                 inGroup("group:games", "Games"),
                                                 true,
                                                 true,
                                                 tools,
                                                 {"org.example.Alpha", "In Games", Accessory::moveHere, false}},
                                         RowCase{"InAnotherGroupWithoutAMoveAction",
                                                 result("Alpha", "org.example.Alpha"),
                                                 inGroup("group:games", "Games"),
                                                 true,
                                                 false,
                                                 tools,
                                                 {"org.example.Alpha", "In Games", Accessory::none, false}},
                                         RowCase{"InAnotherGroupMovingNotAllowed",
                                                 result("Alpha", "org.example.Alpha"),
                                                 inGroup("group:games", "Games"),
                                                 false,
                                                 true,
                                                 tools,
                                                 {"org.example.Alpha", "In Games", Accessory::none, false}},
                                         RowCase{"InThisGroup",
                                                 result("Alpha", "org.example.Alpha"),
                                                 inGroup("group:tools", "Tools"),
                                                 true,
                                                 true,
                                                 tools,
                                                 {"org.example.Alpha", "In Tools", Accessory::added, false}},
                                         RowCase{"InAGroupWithNoCurrentGroup",
                                                 result("Alpha", "org.example.Alpha"),
                                                 inGroup("group:tools", "Tools"),
                                                 true,
                                                 true,
                                                 std::nullopt,
                                                 {"org.example.Alpha", "In Tools", Accessory::moveHere, false}},
                                         RowCase{"NoBundleIdentifierIsKeyedByName",
                                                 result("Beta", std::nullopt),
                                                 pinned(),
                                                 false,
                                                 false,
                                                 std::nullopt,
                                                 {"Beta", "Pinned", Accessory::none, false}},
                                         RowCase{"AnEmptyBundleIdentifierIsKeyedByName",
                                                 result("Beta", QString()),
                                                 pinned(),
                                                 false,
                                                 false,
                                                 std::nullopt,
                                                 {"Beta", "Pinned", Accessory::none, false}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Installed applications in a folder of the test's own, searched by a picker of the test's own.
class SearchableAppPickerViewTest : public testing::Test {
protected:
    QTemporaryDir data;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<SearchableAppPickerView> picker;
    // Read each time the picker asks, under the row's key. A key that is not here means the app is
    // nowhere.
    std::map<QString, Location> locations;
    // The callback only records the key and leaves `locations` as it was. A row that reads as
    // added after a move therefore gets that from the picker's own memory.
    QStringList moved;
    // One entry for each confirmation, so the tests can tell a second one from a longer first one.
    QList<QList<AppLauncherResult>> confirmed;
    int cancels = 0;

    // Gamma is written before Delta, so a list in alphabetical order cannot simply be the order of
    // writing.
    SearchableAppPickerViewTest() {
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            write(QStringLiteral("org.example.%1.desktop").arg(QLatin1String(name)), QByteArray("Name=") + name + "\n");
    }
    ~SearchableAppPickerViewTest() override {
        // Takes the picker down by hand so that the desktop can settle while the other members
        // still exist.
        picker.reset();
        desktop.settle();
    }

    // A function of its own because GoogleTest's ASSERT macros return from the function they are
    // in, which a constructor does not allow. `keys` is appended to the group opened here, so it
    // must hold whole lines, each with its line end.
    void write(const QString& file, const QByteArray& keys) {
        const QString path = data.filePath(QStringLiteral("applications/") + file);
        QDir().mkpath(QFileInfo(path).path());
        QFile entry(path);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    }

    // With `settle` false the picker is returned before its first results are in, which is the
    // only way here to see the searching state. Opening again replaces the previous picker.
    SearchableAppPickerView& open(bool allowMoveHere = true, std::optional<QString> currentGroupId = std::nullopt,
                                  bool settle = true) {
        SearchableAppPickerView::Inputs inputs;
        inputs.title = QStringLiteral("Add Apps to Group");
        inputs.location = [this](const QString& key) {
            const auto found = locations.find(key);
            return found == locations.end() ? nowhere() : found->second;
        };
        inputs.allowMoveHere = allowMoveHere;
        inputs.currentGroupId = std::move(currentGroupId);
        inputs.onMoveHere = [this](const QString& key) { moved << key; };
        inputs.onConfirm = [this](const QList<AppLauncherResult>& chosen) { confirmed << chosen; };
        inputs.onCancel = [this] { ++cancels; };
        // Lists only the test's own folder, so the applications installed on the machine cannot
        // turn up in the results.
        auto entries = std::make_shared<platform::DesktopEntries>(
            QStringList{data.filePath(QStringLiteral("applications"))}, QStringList{});
        picker = std::make_unique<SearchableAppPickerView>(desktop.platform(), std::move(inputs), nullptr, entries);
        picker->show();
        // Moves simulated time on by just the delay of the search, so the first list is in when
        // this returns.
        if (settle) desktop.advance(AppSearchService::debounce);
        return *picker;
    }
    // Replaces the whole text at once and waits out the delay, so the list belongs to the new
    // search when this returns.
    void search(const QString& text) {
        picker->searchField().setText(text);
        desktop.advance(AppSearchService::debounce);
    }
    // Reads the names through the model of the view, in the order the rows are shown.
    QStringList listed() const {
        QStringList names;
        const QAbstractItemModel* model = picker->resultList().model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }
    // ADD_FAILURE marks the test as failed without stopping it. The caller goes on with an empty
    // result, so checks after it may fail as well.
    AppLauncherResult listedResult(const QString& name) const {
        for (const AppLauncherResult& found : picker->appSearch().results())
            if (found.name == name) return found;
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return {};
    }
    // A click on the row where a user sees it; `fromRight` points from the row's trailing end.
    void clickListed(const QString& name, std::optional<int> fromRight = std::nullopt) {
        const int row = int(listed().indexOf(name));
        // indexOf() gives -1 for a name that is not listed. The assertion keeps that from becoming
        // an invalid index.
        ASSERT_GE(row, 0) << name.toStdString();
        QListView& list = picker->resultList();
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        // With `fromRight` 20 the click lands 20 pixels left of the row's right edge, at half its
        // height. Without it the middle of the row is clicked.
        const QPoint point = fromRight ? QPoint(rect.right() - *fromRight, rect.center().y()) : rect.center();
        // An item view takes its mouse events in the viewport, and visualRect() is in viewport
        // coordinates too.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
    }
    // Sorted so that the checks do not depend on the order in which the picker hands out its
    // ticks.
    static QStringList namesOf(const QList<AppLauncherResult>& results) {
        QStringList names;
        for (const AppLauncherResult& found : results)
            names << found.name;
        names.sort();
        return names;
    }
};

TEST_F(SearchableAppPickerViewTest, opens_on_every_application_with_the_search_focused_and_nothing_ticked) {
    open(true, std::nullopt, false);
    // Until the first list comes in, the sheet says it is searching.
    ASSERT_TRUE(picker->showsEmptyState());
    EXPECT_EQ(picker->emptyState()->title(), "Searching…");
    EXPECT_EQ(picker->emptyState()->systemImage(), "hourglass");
    desktop.advance(AppSearchService::debounce);
    EXPECT_FALSE(picker->showsEmptyState());
    // Watches the model until the end of the test, so the change of rows caused by the later
    // search is checked as well. An inconsistency ends the run at once.
    QAbstractItemModelTester tester(picker->resultList().model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(listed(), (QStringList{"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(picker->searchField().placeholderText(), "Search apps");
    // hasFocus() needs an active window, which a test run may not have. The last alternative asks
    // for the widget that would get the focus inside the picker.
    EXPECT_TRUE(picker->searchField().hasFocus() || QApplication::focusWidget() == &picker->searchField() ||
                picker->focusWidget() == &picker->searchField());
    EXPECT_GE(picker->width(), SearchableAppPickerView::minimumSheetSize.width());
    EXPECT_EQ(picker->minimumSize(), SearchableAppPickerView::minimumSheetSize);
    EXPECT_EQ(picker->addButton().text(), "Add App");
    EXPECT_FALSE(picker->addButton().isEnabled());
    // open() sets nothing up for Finder, so there is no such button. The sheets further down have
    // one.
    EXPECT_EQ(picker->useFinderButton(), nullptr);
    // A search of spaces only lists everything, as the empty one does.
    search(QStringLiteral("   "));
    EXPECT_EQ(listed(), (QStringList{"Alpha", "Beta", "Delta", "Gamma"}));
}

TEST_F(SearchableAppPickerViewTest, ticks_made_under_one_search_survive_the_next_and_are_confirmed_together) {
    open();
    clickListed(QStringLiteral("Alpha"));
    // One tick keeps the singular text without a number. The count appears from two on.
    EXPECT_EQ(picker->addButton().text(), "Add App");
    EXPECT_TRUE(picker->addButton().isEnabled());
    clickListed(QStringLiteral("Beta"));
    EXPECT_EQ(picker->row(listedResult("Beta")).accessory, Accessory::ticked);
    EXPECT_EQ(picker->addButton().text(), "Add 2 Apps");

    search(QStringLiteral("gam"));
    // The search ignores case and finds "Gamma" by its beginning.
    ASSERT_EQ(listed(), QStringList{"Gamma"});
    EXPECT_EQ(picker->addButton().text(), "Add 2 Apps");
    // Nothing listed at all: the empty state, and the earlier ticks still count.
    search(QStringLiteral("zzz"));
    EXPECT_TRUE(picker->showsEmptyState());
    EXPECT_EQ(picker->emptyState()->title(), "No apps found");
    EXPECT_EQ(picker->emptyState()->systemImage(), "magnifyingglass");
    EXPECT_TRUE(picker->addButton().isEnabled());

    QTest::mouseClick(&picker->addButton(), Qt::LeftButton);
    ASSERT_EQ(confirmed.size(), 1);
    // Neither app is listed under "zzz", so the picker must keep the whole results of its ticks
    // and not look them up in the current list.
    EXPECT_EQ(namesOf(confirmed.front()), (QStringList{"Alpha", "Beta"}));
    // Confirming closes nothing: the caller does.
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(SearchableAppPickerViewTest, a_second_click_unticks_and_no_tick_leaves_add_disabled) {
    open();
    clickListed(QStringLiteral("Delta"));
    clickListed(QStringLiteral("Delta"));
    EXPECT_TRUE(picker->selected().isEmpty());
    EXPECT_FALSE(picker->addButton().isEnabled());
    EXPECT_EQ(picker->addButton().text(), "Add App");
    // The disabled button would swallow a click, so this calls the action itself. It must report
    // nothing when nothing is ticked.
    picker->confirm();
    EXPECT_TRUE(confirmed.isEmpty());
}

TEST_F(SearchableAppPickerViewTest, move_here_moves_the_app_once_and_the_row_then_reads_added_and_ignores_clicks) {
    // Alpha is in another group than the one being edited and can be moved. Beta is already in it.
    locations[QStringLiteral("org.example.Alpha")] = inGroup("group:games", "Games");
    locations[QStringLiteral("org.example.Beta")] = inGroup("group:tools", "Tools");
    open(true, QStringLiteral("group:tools"));
    EXPECT_EQ(picker->row(listedResult("Beta")).accessory, Accessory::added);
    ASSERT_EQ(picker->row(listedResult("Alpha")).accessory, Accessory::moveHere);
    // A click beside the button is a row click, which a placed app ignores.
    clickListed(QStringLiteral("Alpha"));
    // The middle of the row lies left of the button, so the click must neither move the app nor
    // tick it.
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_TRUE(picker->selected().isEmpty());
    // Only the row that offers it has the button, at its trailing end.
    const int alpha = int(listed().indexOf(QStringLiteral("Alpha")));
    EXPECT_EQ(picker->moveHereButton(int(listed().indexOf(QStringLiteral("Beta")))), nullptr);
    QAbstractButton* button = picker->moveHereButton(alpha);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Move here");
    const QRect rowRect = picker->resultList().visualRect(picker->resultList().model()->index(alpha, 0));
    // Mapped into the viewport, where the row's rectangle is measured too. Only then can the two
    // be compared.
    const QRect buttonRect(button->mapTo(picker->resultList().viewport(), QPoint()), button->size());
    EXPECT_TRUE(rowRect.contains(buttonRect)) << "the button lies outside its row";
    EXPECT_GT(buttonRect.left(), rowRect.center().x());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(moved, QStringList{"org.example.Alpha"});
    const SearchableAppPickerView::Row row = picker->row(listedResult("Alpha"));
    EXPECT_EQ(row.accessory, Accessory::added);
    // The note "In Games" goes although `locations` still names that group, because the picker
    // remembers the move.
    EXPECT_EQ(row.badge, std::nullopt);
    // The button is removed only once the desktop has settled. `button` must not be used after
    // this.
    desktop.settle();
    EXPECT_EQ(picker->moveHereButton(alpha), nullptr) << "the button stays after the move";
    // Clicks where the button was and then in the middle of the row. Neither may move the app a
    // second time or tick it.
    clickListed(QStringLiteral("Alpha"), 20);
    clickListed(QStringLiteral("Alpha"));
    EXPECT_EQ(moved, QStringList{"org.example.Alpha"});
    EXPECT_TRUE(picker->selected().isEmpty());
    // Moved is kept under other searches too.
    search(QStringLiteral("alp"));
    EXPECT_EQ(picker->row(listedResult("Alpha")).accessory, Accessory::added);
}

TEST_F(SearchableAppPickerViewTest,
       escape_and_cancel_call_on_cancel_and_leave_the_sheet_to_its_caller_while_return_adds) {
    open();
    // Sent to the search field, which holds the focus when the sheet opens, so Escape has to work
    // while typing.
    QTest::keyClick(&picker->searchField(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseClick(&picker->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(picker->isVisible());
    // Return presses the add button, and only once something is ticked.
    QTest::keyClick(&picker->searchField(), Qt::Key_Return);
    // With nothing ticked Return has no effect, just as the add button is disabled then.
    EXPECT_TRUE(confirmed.isEmpty());
    clickListed(QStringLiteral("Alpha"));
    QTest::keyClick(&picker->searchField(), Qt::Key_Return);
    EXPECT_EQ(confirmed.size(), 1);
    picker->dismiss();
    EXPECT_FALSE(picker->isVisible());
    // dismiss() closes the sheet without counting as a cancel, so a caller can use it after either
    // outcome.
    EXPECT_EQ(cancels, 2);
}

// The keyboard alone: Down leaves the search for the rows, Up and Down move over them, Space and Return tick the
// current one (Return there does not add), Tab reaches "Move here", which Space presses.
TEST_F(SearchableAppPickerViewTest, rows_are_ticked_and_apps_moved_with_the_keyboard_alone) {
    locations[QStringLiteral("org.example.Gamma")] = inGroup("group:games", "Games");
    open(true, QStringLiteral("group:tools"));
    // A widget has the keyboard focus only in the active window, and the hasFocus() checks below
    // depend on that.
    QApplication::setActiveWindow(picker.get());
    // The row numbers used below rest on this order: Alpha 0, Beta 1, Delta 2, Gamma 3.
    ASSERT_EQ(listed(), (QStringList{"Alpha", "Beta", "Delta", "Gamma"}));
    QListView& list = picker->resultList();
    picker->searchField().setFocus();

    QTest::keyClick(&picker->searchField(), Qt::Key_Down);
    EXPECT_TRUE(list.hasFocus());
    // The first Down enters the list on its first row and does not skip to the second.
    EXPECT_EQ(list.currentIndex().row(), 0);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(picker->row(listedResult("Alpha")).accessory, Accessory::ticked);
    // What accessibility tools read of the rows: the tick, and the note of a placed app.
    const QAbstractItemModel& model = *list.model();
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable);
    // Gamma is in a group, so its row must not offer a check box to assistive tools either.
    EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.index(3, 0).data(Qt::AccessibleDescriptionRole), "In Games");
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    // Two steps down from Alpha lead to Delta.
    EXPECT_EQ(list.currentIndex().row(), 2);
    // Return ticks Delta, Up goes to Beta, and Enter twice ticks and unticks it, which leaves
    // Alpha and Delta. Qt reports Return and the keypad's Enter as different keys, so both are
    // tried.
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Enter);
    QTest::keyClick(&list, Qt::Key_Enter);
    EXPECT_EQ(namesOf(picker->selected().values()), (QStringList{"Alpha", "Delta"}));
    EXPECT_TRUE(confirmed.isEmpty()) << "Return in the rows pressed Add";
    // A placed row takes no tick from the keys either.
    QTest::keyClick(&list, Qt::Key_End);
    // End went to Gamma, the last row. It is in a group, so Space must leave it unticked.
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_FALSE(picker->selected().contains(listedResult("Gamma").id));

    // Gamma is still the current row, so Tab should go to the button in that row.
    QTest::keyClick(&list, Qt::Key_Tab);
    QAbstractButton* moveHere = picker->moveHereButton(3);
    ASSERT_NE(moveHere, nullptr);
    EXPECT_TRUE(moveHere->hasFocus()) << "Tab went to " << QApplication::focusWidget()->metaObject()->className();
    QTest::keyClick(moveHere, Qt::Key_Space);
    EXPECT_EQ(moved, QStringList{"org.example.Gamma"});

    // Back in the search field, Return adds what is ticked.
    picker->searchField().setFocus();
    // Return adds only from the search field. In the rows it ticked them, as checked above.
    QTest::keyClick(&picker->searchField(), Qt::Key_Return);
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(namesOf(confirmed.front()), (QStringList{"Alpha", "Delta"}));
}

// The ring of the row the keys act on shows once the keys move in the list: a clicked row shows only its tick, so
// that the ring is never read as one.
TEST_F(SearchableAppPickerViewTest, a_clicked_row_takes_the_key_ring_only_once_keys_move_in_the_list) {
    open(false);
    QApplication::setActiveWindow(picker.get());
    QListView& list = picker->resultList();
    // Taken from the palette, so the pixel check below follows whichever accent colour is in use.
    const QColor accent = tunewell::accentColor(list.palette());
    // Accent pixels down the leading edge of `row`, left of its icon: the ring's side and nothing else.
    const auto ringPixels = [&](int row) {
        const QImage shot = list.viewport()->grab().toImage();
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        int count = 0;
        for (int y = rect.top() + 8; y <= rect.bottom() - 8; ++y)
            for (int x = rect.left() + 3; x <= rect.left() + 7; ++x) {
                // The image has more pixels than the widget on a high-density screen: at a ratio
                // of 2, position 5 is read at 10.
                const qreal ratio = shot.devicePixelRatio();
                const QColor pixel = shot.pixelColor(int(x * ratio), int(y * ratio));
                // Adds up the differences in red, green and blue. A sum below 90 counts as accent,
                // which still lets through pixels blended a little with the background.
                count += std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green()) +
                             std::abs(pixel.blue() - accent.blue()) <
                         90;
            }
        return count;
    };
    const QRect first = list.visualRect(list.model()->index(0, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_TRUE(list.hasFocus());
    // The click does make the row current, so the missing ring cannot be put down to the keys
    // acting on another row.
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(picker->row(listedResult("Alpha")).accessory, Accessory::ticked);
    EXPECT_EQ(ringPixels(0), 0) << "a click rang the row";
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_GT(ringPixels(1), 5) << "the keys moved to a row without a ring";
    // Alpha is still ticked here, so this also shows that a tick puts no accent colour into the
    // strip.
    EXPECT_EQ(ringPixels(0), 0);
}

// What the Apps & Profiles page's sheet is for each context.
struct SheetCase {
    const char* label;
    AppPickerContext context;
    QString title;
    bool allowMoveHere;
    std::optional<QString> currentGroupId;
    // Whether the sheet takes the caller's location into account. Where it does not, an app that
    // is in a group shows no note and can be ticked.
    bool reportsPlacement;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.label;
}

class AppPickerSheetTest : public testing::TestWithParam<SheetCase> {
protected:
    platform::sim::SimDesktop desktop;
};

TEST_P(AppPickerSheetTest, is_titled_and_allows_moving_for_its_context_and_closes_on_cancel_and_add_only) {
    const SheetCase& c = GetParam();
    // The close callback only counts. The sheet stays alive and usable, so one test can go through
    // moving, cancelling and adding in turn.
    int closes = 0;
    int useFinder = 0;
    // Keeps the context's identity with the names, to show that the callback is given the context
    // the sheet was made for.
    QList<std::pair<QString, QStringList>> added;
    QList<std::pair<QString, QString>> movedKeys;
    // The function returns a plain pointer and no parent is passed, so the test takes ownership.
    std::unique_ptr<SearchableAppPickerView> sheet(makeAppPickerSheet(
        desktop.platform(), c.context,
        {.location =
             [](const QString& key) {
                 // Alpha alone has a place, in a group other than "group:tools". Every other app
                 // is free to be ticked.
                 return key == QLatin1String("org.example.Alpha") ? inGroup("group:games", "Games") : nowhere();
             },
         .add =
             [&](const AppPickerContext& context, const QList<AppLauncherResult>& chosen) {
                 QStringList names;
                 for (const AppLauncherResult& app : chosen)
                     names << app.name;
                 added.append({context.identity(), names});
             },
         .moveHere =
             [&](const AppPickerContext& context, const QString& key) {
                 movedKeys.append({context.identity(), key});
             },
         .close = [&] { ++closes; },
         .useFinder = [&] { ++useFinder; }},
        nullptr));
    const SearchableAppPickerView::Inputs& inputs = sheet->inputs();
    EXPECT_EQ(sheet->title(), c.title);
    EXPECT_EQ(sheet->windowTitle(), c.title);
    EXPECT_EQ(inputs.allowMoveHere, c.allowMoveHere);
    // Where moving is not allowed the callback is left empty as well, not just switched off by the
    // flag.
    EXPECT_EQ(bool(inputs.onMoveHere), c.allowMoveHere);
    EXPECT_EQ(inputs.currentGroupId, c.currentGroupId);

    // The Alpha that the location callback puts into "Games".
    const AppLauncherResult games = result("Alpha", "org.example.Alpha");
    const SearchableAppPickerView::Row row = sheet->row(games);
    EXPECT_EQ(row.badge.has_value(), c.reportsPlacement);
    EXPECT_EQ(row.clickable, !c.reportsPlacement);
    if (c.allowMoveHere) {
        // A move reports the context and the app's key and leaves the sheet open, so more apps can
        // be moved or ticked.
        sheet->moveHere(games);
        EXPECT_EQ(movedKeys, (QList<std::pair<QString, QString>>{{c.context.identity(), "org.example.Alpha"}}));
        EXPECT_EQ(closes, 0) << "a move closed the sheet";
    }

    // The open panel fallback is the caller's, and leaves the sheet to it.
    ASSERT_NE(sheet->useFinderButton(), nullptr);
    EXPECT_EQ(sheet->useFinderButton()->text(), "Use Finder...");
    sheet->useFinderButton()->click();
    EXPECT_EQ(useFinder, 1);
    EXPECT_EQ(closes, 0);

    sheet->cancelButton().click();
    // The picker itself does not close on cancel. The sheet adds the call to `close`, and adding
    // does the same below.
    EXPECT_EQ(closes, 1);
    const AppLauncherResult free = result("Beta", "org.example.Beta");
    // Beta was made by hand and is in no search result. The row click works on the result it is
    // given, not on the list.
    sheet->clickRow(free);
    sheet->confirm();
    EXPECT_EQ(added, (QList<std::pair<QString, QStringList>>{{c.context.identity(), {"Beta"}}}));
    // One close for the cancel and one for the add. Moving an app and choosing Finder added none.
    EXPECT_EQ(closes, 2);
}

// Only "AddToGroup" allows moving, because only it has a group to move into. "RovOzuvi" is the one
// context that leaves out where an app already is, so Alpha stays free to be ticked there.
INSTANTIATE_TEST_SUITE_P(Contexts, AppPickerSheetTest,
                         testing::Values(SheetCase{"AddToGroup", AppPickerContext::addToGroup("group:tools"),
                                                   "Add Apps to Group", true, QStringLiteral("group:tools"), true},
                                         SheetCase{"RovOzuvi", AppPickerContext::rovOzuvi("work"), "Link RovOzuvi Apps",
                                                   false, std::nullopt, false},
                                         SheetCase{"AddTopLevel", AppPickerContext::addTopLevel(), "Add Applications",
                                                   false, std::nullopt, true},
                                         SheetCase{"NewGroup", AppPickerContext::newGroup(), "New App Group", false,
                                                   std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quayline
