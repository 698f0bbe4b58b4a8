// The Control Center's search: matching and ranking, the results view and its store, the search row, and the
// drawer's key commands and opening of results, offscreen on the simulated desktop.
#include "panels/control/ControlPanelSearchCommands.h"
#include "panels/control/ControlPanelSearchResults.h"
#include "panels/control/ControlPanelSearchRow.h"

#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "kit/DrawerActionRow.h"
#include "kit/DrawerContainer.h"
#include "kit/PanelSection.h"
#include "model/ActionButtonPerformer.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WindowServiceStack.h"

#include "../../kit/PanelRender.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = ControlPanelSearchResult::Kind;

// The entry file's path serves as both the id and the path. An empty identifier becomes an absent
// one, which is what makes the search fall back to comparing names.
AppLauncherResult app(const QString& name, const QString& bundleIdentifier = {}) {
    const QString path = QStringLiteral("/usr/share/applications/%1.desktop").arg(name);
    return {path, name, path, bundleIdentifier.isEmpty() ? std::nullopt : std::optional<QString>(bundleIdentifier),
            QImage()};
}

// The number goes into both the window id and the preview's id. It may be negative: the opening
// tests pass the negated process id to stand for an app without a window.
WindowPreview window(int number, const QString& title, const QString& appName = QStringLiteral("Writer")) {
    WindowPreview preview;
    preview.windowId = number;
    preview.id = QStringLiteral("org.example.writer-%1").arg(number);
    preview.title = title;
    preview.appName = appName;
    return preview;
}

// Without a custom title the item shows the default title of its action.
ActionButtonItem action(const QString& id, ActionButtonAction what, std::optional<QString> customTitle = {}) {
    ActionButtonItem item;
    item.id = id;
    item.action = std::move(what);
    item.sfSymbol = QStringLiteral("folder");
    item.customTitle = std::move(customTitle);
    return item;
}

// What the drawer pins and shows in every case.
std::vector<DockItem> pinnedItems() {
    // Each entry serves some query below: "Quick Note" matches "note" only in its middle,
    // "Éditeur" tests accents, and the last app has no identifier and a name ending in a
    // zero-width space and a blank, so it can be recognised only by its trimmed name.
    return {DockItem::app(QStringLiteral("org.example.Safari"), QStringLiteral("Safari")),
            DockItem::file(QStringLiteral("/home/me/Quick Note.txt"), QStringLiteral("Quick Note")),
            DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes")),
            DockItem::folder(QStringLiteral("/home/me/Éditeur"), QStringLiteral("Éditeur")),
            DockItem::app(QString(), QStringLiteral("Scribe\u200B "))};
}

// Tests pick these by position: the first launches a folder and the third opens the settings. The
// second has a custom title of nothing but white space, which has to count as no title.
std::vector<ActionButtonItem> quickActions() {
    return {action(QStringLiteral("a-notes"),
                   ActionButtonAction::launchItem(
                       DockItem::folder(QStringLiteral("/home/me/Notes"), QStringLiteral("Notes"))),
                   QStringLiteral("Notes Folder")),
            action(QStringLiteral("a-backup"), ActionButtonAction::runShortcut(QStringLiteral("Backup")),
                   QStringLiteral("  \n ")),
            action(QStringLiteral("a-settings"), ActionButtonAction::openSettings())};
}

// A row as "section/title".
QStringList described(const QList<ControlPanelSearchSection>& sections) {
    // Flattens the sections in order, so one list comparison covers the order of sections, the
    // order within them and the number of rows.
    QStringList rows;
    for (const ControlPanelSearchSection& section : sections)
        for (const ControlPanelSearchResult& result : section.results) {
            QString title;
            // The kind selects which alternative of the source is read. If the two ever disagreed,
            // `std::get` would throw and fail the test.
            switch (result.kind()) {
            case Kind::drawerItem:
                title = std::get<DockItem>(result.source).displayName();
                break;
            case Kind::quickAction:
                title = std::get<ActionButtonItem>(result.source).displayTitle();
                break;
            case Kind::window:
                // The title is dereferenced unchecked, so windows passed through here must have
                // one.
                title = *std::get<WindowPreview>(result.source).title;
                break;
            case Kind::application:
                title = std::get<AppLauncherResult>(result.source).name;
                break;
            }
            rows.append(section.id + QLatin1Char('/') + title);
        }
    return rows;
}

// The windows and apps are the candidates handed to the search, and `rows` is the whole expected
// outcome as "section/title". An empty `rows` means that no section has a result.
struct SectionsCase {
    const char* name;
    QString query;
    QList<WindowPreview> windows;
    QList<AppLauncherResult> apps;
    QStringList rows;
};

class SearchSections : public ::testing::TestWithParam<SectionsCase> {};

// The pinned items and quick actions are the same in each case. Windows and apps are taken as
// already matched: "notes" still lists "Doc 1" and "Sample 1", so `searchSections` itself filters
// just the Control Center part, drops pinned apps and applies the limits.
TEST_P(SearchSections, rank_control_center_matches_then_windows_then_unpinned_apps) {
    const SectionsCase& c = GetParam();
    EXPECT_EQ(
        described(ControlPanelSearchResults::searchSections(c.query, pinnedItems(), quickActions(), c.windows, c.apps)),
        c.rows);
}

// Numbered from 1 in list order, so a cut list shows which end was kept: of 15 windows the first
// ten must remain.
QList<WindowPreview> windows(int count) {
    QList<WindowPreview> list;
    for (int i = 1; i <= count; ++i)
        list.append(window(i, QStringLiteral("Doc %1").arg(i)));
    return list;
}

// None of the names or identifiers equals a pinned one, so only the limit of twelve can remove a
// sample.
QList<AppLauncherResult> samples(int count) {
    QList<AppLauncherResult> list;
    for (int i = 1; i <= count; ++i)
        list.append(app(QStringLiteral("Sample %1").arg(i), QStringLiteral("org.example.sample%1").arg(i)));
    return list;
}

// The expected counterpart of `samples`, kept separate so a case can offer 15 apps and expect 12.
QStringList sampleRows(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QStringLiteral("applications/Sample %1").arg(i));
    return rows;
}

// The expected counterpart of `windows`, under the section id that `described` puts before each
// title.
QStringList windowRows(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QStringLiteral("windows/Doc %1").arg(i));
    return rows;
}

// For "note", the item "Notes" and the action "Notes Folder" match at the start and come first, in
// that order; "Quick Note" is an item too, but matches later in its name and so falls behind the
// action. For "scr", the pinned name trims to "Scribe", so the app "Scribe" is dropped while
// "Scribe Pro" stays.
INSTANTIATE_TEST_SUITE_P(
    Queries, SearchSections,
    ::testing::Values(
        // A pinned app is listed once, under Control Center; another app of the same name part is not pinned.
        SectionsCase{"pinned_app_not_again_under_applications",
                     QStringLiteral("saf"),
                     {},
                     {app(QStringLiteral("Safari"), QStringLiteral("org.example.Safari")),
                      app(QStringLiteral("Safari Tools"), QStringLiteral("org.example.SafariTools"))},
                     {QStringLiteral("controlCenter/Safari"), QStringLiteral("applications/Safari Tools")}},
        SectionsCase{"case_is_ignored", QStringLiteral("SAF"), {}, {}, {QStringLiteral("controlCenter/Safari")}},
        SectionsCase{"accents_are_ignored", QStringLiteral("edi"), {}, {}, {QStringLiteral("controlCenter/Éditeur")}},
        SectionsCase{
            "accents_in_the_query_too", QStringLiteral("ÉDI"), {}, {}, {QStringLiteral("controlCenter/Éditeur")}},
        // Prefix items, prefix actions, then contains items.
        SectionsCase{"prefix_matches_first",
                     QStringLiteral("note"),
                     {},
                     {},
                     {QStringLiteral("controlCenter/Notes"), QStringLiteral("controlCenter/Notes Folder"),
                      QStringLiteral("controlCenter/Quick Note")}},
        SectionsCase{"blank_custom_title_searches_the_default",
                     QStringLiteral("back"),
                     {},
                     {},
                     {QStringLiteral("controlCenter/Backup")}},
        SectionsCase{"spaces_and_tabs_are_trimmed",
                     QStringLiteral("\t open "),
                     {},
                     {},
                     {QStringLiteral("controlCenter/Open Settings")}},
        SectionsCase{"a_line_break_is_part_of_the_query", QStringLiteral("notes\n"), {}, {}, {}},
        SectionsCase{"a_blank_query_has_no_sections", QStringLiteral(" "), windows(2), samples(2), {}},
        SectionsCase{"at_most_ten_windows", QStringLiteral("doc"), windows(15), {}, windowRows(10)},
        SectionsCase{"at_most_twelve_applications", QStringLiteral("sample"), {}, samples(15), sampleRows(12)},
        // A pinned app without an identifier is known by its trimmed name; an app without one by its name.
        SectionsCase{"pinned_by_name",
                     QStringLiteral("scr"),
                     {},
                     {app(QStringLiteral("Scribe")), app(QStringLiteral("Scribe Pro"))},
                     {QStringLiteral("controlCenter/Scribe\u200B "), QStringLiteral("applications/Scribe Pro")}},
        SectionsCase{"sections_in_fixed_order",
                     QStringLiteral("notes"),
                     windows(1),
                     samples(1),
                     {QStringLiteral("controlCenter/Notes"), QStringLiteral("controlCenter/Notes Folder"),
                      QStringLiteral("windows/Doc 1"), QStringLiteral("applications/Sample 1")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The query "s" matches "Safari" at its start and "Open Settings" further in, so both land in the
// first section. The window titled "x" is listed because windows arrive already matched.
TEST(ControlPanelSearchResult, ids_are_the_kind_prefix_and_the_sources_own_id) {
    const auto sections = ControlPanelSearchResults::searchSections(
        QStringLiteral("s"), {DockItem::app(QStringLiteral("org.example.Safari"), QStringLiteral("Safari"))},
        {action(QStringLiteral("a-settings"), ActionButtonAction::openSettings())}, {window(7, QStringLiteral("x"))},
        {app(QStringLiteral("Sample"), QStringLiteral("org.example.sample"))});
    // Asserted rather than expected, since the lines below index all three sections.
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].id, QStringLiteral("controlCenter"));
    EXPECT_EQ(sections[0].title, QStringLiteral("Control Center"));
    EXPECT_EQ(sections[1].title, QStringLiteral("Open Windows"));
    EXPECT_EQ(sections[2].title, QStringLiteral("All Applications"));
    // The prefix "item:" is put before the item's own id, which already reads "app:" and the
    // identifier. The prefixes keep ids of different kinds apart even if the sources' own ids were
    // equal.
    EXPECT_EQ(sections[0].results[0].id, QStringLiteral("item:app:org.example.Safari"));
    EXPECT_EQ(sections[0].results[0].kind(), Kind::drawerItem);
    EXPECT_EQ(sections[0].results[1].id, QStringLiteral("action:a-settings"));
    EXPECT_EQ(sections[0].results[1].kind(), Kind::quickAction);
    EXPECT_EQ(sections[1].results[0].id, QStringLiteral("window:org.example.writer-7"));
    EXPECT_EQ(sections[1].results[0].kind(), Kind::window);
    // The app's own id is its entry file's path, as the helper `app` sets it, and not its bundle
    // identifier.
    EXPECT_EQ(sections[2].results[0].id, QStringLiteral("app:/usr/share/applications/Sample.desktop"));
    EXPECT_EQ(sections[2].results[0].kind(), Kind::application);
}

class ControlPanelSearchViewTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }
    // Waits for pool work first and then settles the desktop, so that what the work leaves with
    // the desktop is handled too. Both happen while the fixture's members still exist.
    void TearDown() override {
        QThreadPool::globalInstance()->waitForDone();
        desktop.settle();
    }

    // Adds a tray action whose title also starts with "Notes", which makes four matches for
    // "note". Opening is only recorded, by result id, so no platform request follows from a click.
    ControlPanelSearchResults::Inputs inputs(const QString& query) {
        ControlPanelSearchResults::Inputs in;
        in.query = query;
        in.drawerItems = pinnedItems();
        in.actions = quickActions();
        in.actions.push_back(
            action(QStringLiteral("a-tray"), ActionButtonAction::fileTrayInfo(), QStringLiteral("Notes Tray")));
        in.fileTrayState = &tray;
        in.resultsStore = store;
        in.onOpen = [this](const ControlPanelSearchResult& result) { opened.append(result.id); };
        return in;
    }
    // Reads the shared store and not the view, which also allows a check after the view is
    // destroyed.
    QStringList storedIds() const {
        QStringList ids;
        for (const ControlPanelSearchResult& result : store->value)
            ids.append(result.id);
        return ids;
    }
    static QStringList rowTitles(const ControlPanelSearchResults& view) {
        QStringList titles;
        for (const DrawerActionRow* row : view.rows())
            titles.append(row->title());
        return titles;
    }

    test::TemporarySettingsStore settings;
    // Declared after the settings store and therefore destroyed before it.
    platform::sim::SimDesktop desktop;
    FileTrayState tray;
    // Shared ownership lets the store outlive the view that writes it.
    std::shared_ptr<ControlPanelSearchResults::ResultsStore> store =
        std::make_shared<ControlPanelSearchResults::ResultsStore>();
    QStringList opened;
};

// The view is held by pointer because the test ends by destroying it and then looks at the store.
TEST_F(ControlPanelSearchViewTest, rows_follow_the_query_and_the_store_mirrors_them_while_shown) {
    auto view = std::make_unique<ControlPanelSearchResults>(desktop.platform(), inputs(QStringLiteral("note")));
    test::renderPanel(*view, platform::ColorScheme::light, QStringLiteral("control-panel-search"));
    // The order is that of the ranking: the item and the two actions that start with "note", then
    // the item that merely contains it.
    EXPECT_EQ(rowTitles(*view), (QStringList{QStringLiteral("Notes"), QStringLiteral("Notes Folder"),
                                             QStringLiteral("Notes Tray"), QStringLiteral("Quick Note")}));
    EXPECT_EQ(storedIds(),
              (QStringList{QStringLiteral("item:app:org.example.Notes"), QStringLiteral("action:a-notes"),
                           QStringLiteral("action:a-tray"), QStringLiteral("item:file:/home/me/Quick Note.txt")}));
    // The four matches all belong to the Control Center, and sections without results get no
    // heading.
    EXPECT_EQ(view->findChildren<PanelSection*>().size(), 1);
    EXPECT_EQ(view->emptyState(), nullptr);

    // The tray action carries the tray's file count, and follows it.
    const auto countOf = [&] {
        // The third row is "Notes Tray". A row without a label gives an empty string, so a missing
        // count can't pass for "0". The row is fetched on each call, in case the change replaced
        // it.
        QLabel* label = qobject_cast<QLabel*>(view->rows()[2]->trailing());
        return label ? label->text() : QString();
    };
    EXPECT_EQ(countOf(), QStringLiteral("0"));
    tray.storage().setStoredFiles({FileItem{
        QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QDateTime::currentDateTime(), 1, {}}});
    EXPECT_EQ(countOf(), QStringLiteral("1"));
    // Only a tray action has a trailing count; the pinned app in the first row has nothing there.
    EXPECT_EQ(view->rows()[0]->trailing(), nullptr);

    // A click opens the row's result.
    view->rows()[1]->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("action:a-notes")});

    // Changing the query replaces the stored results at once, without an event loop pass in
    // between.
    view->setQuery(QStringLiteral("safa"));
    EXPECT_EQ(storedIds(), QStringList{QStringLiteral("item:app:org.example.Safari")});
    // A hidden view must leave nothing in the store, because the Return key opens the first stored
    // result. Showing it again restores the results of the current query.
    view->hide();
    EXPECT_TRUE(store->value.isEmpty());
    view->show();
    EXPECT_EQ(storedIds(), QStringList{QStringLiteral("item:app:org.example.Safari")});
    // The view is visible at this point, so its destruction has to empty the store without a hide
    // beforehand.
    view.reset();
    EXPECT_TRUE(store->value.isEmpty());
}

// The callback changes the query while the clicked row is still handling its mouse release. The
// row must survive until that handling ends, although the new results no longer include it.
TEST_F(ControlPanelSearchViewTest, a_click_whose_opening_changes_the_results_is_safe) {
    ControlPanelSearchResults::Inputs in = inputs(QStringLiteral("note"));
    // The callback has to exist before the view does, so it captures this pointer, which is set
    // once the view is built and before the click.
    ControlPanelSearchResults* view = nullptr;
    in.onOpen = [&](const ControlPanelSearchResult&) { view->setQuery(QStringLiteral("safa")); };
    ControlPanelSearchResults results(desktop.platform(), in);
    view = &results;
    test::renderPanel(results, platform::ColorScheme::light);
    DrawerActionRow* first = results.rows()[0];
    // Sends a real press and release through the row's event handling instead of calling
    // `trigger`, because that handler is what must outlast the change. The pointer `first` isn't
    // used after this.
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    ASSERT_EQ(results.rows().size(), 1u);
    EXPECT_EQ(results.rows()[0]->title(), QStringLiteral("Safari"));
    // Runs pending `deleteLater` deletions inside the test, so a bad late deletion would show up
    // here and not in some later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ControlPanelSearchViewTest, nothing_found_shows_no_results) {
    // One query is blank after trimming and the other matches nothing; the view treats them alike.
    for (const QString& query : {QStringLiteral(" "), QStringLiteral("zzz")}) {
        ControlPanelSearchResults view(desktop.platform(), inputs(query));
        test::renderPanel(view, platform::ColorScheme::dark, QStringLiteral("control-panel-search-empty"));
        ASSERT_NE(view.emptyState(), nullptr) << query.toStdString();
        EXPECT_EQ(view.emptyState()->text(), QStringLiteral("No Results"));
        EXPECT_TRUE(view.rows().empty());
        EXPECT_TRUE(store->value.isEmpty());
    }
}

TEST_F(ControlPanelSearchViewTest, window_rows_show_the_title_and_the_app_as_plain_text) {
    // The markup must come back unchanged in the row's title, tags included.
    const WindowPreview preview = window(3, QStringLiteral("<b>Report</b>"), QStringLiteral("Writer"));
    EXPECT_EQ(ControlPanelSearchResults::windowRowTitle(preview), QStringLiteral("<b>Report</b>  \u00B7  Writer"));
    WindowPreview untitled = preview;
    untitled.title.reset();
    // A missing title counts as an empty one, and the separator stays in front of the app's name.
    EXPECT_EQ(ControlPanelSearchResults::windowRowTitle(untitled), QStringLiteral("  \u00B7  Writer"));
    // Without a window service there are no windows to match.
    EXPECT_TRUE(ControlPanelSearchResults::matchingWindows(QStringLiteral("report"), nullptr).isEmpty());
}

// The row reports edits through one closure and key commands through another; the second answers
// whether the command was taken.
TEST_F(ControlPanelSearchViewTest, the_row_writes_edits_back_and_hands_on_key_commands) {
    QStringList queries;
    std::vector<ControlPanelSearchRow::Command> commands;
    ControlPanelSearchRow row(
        QString(), [&](const QString& text) { queries.append(text); },
        [&](ControlPanelSearchRow::Command command) {
            commands.push_back(command);
            return command != ControlPanelSearchRow::Command::moveUp;
        });
    test::renderPanel(row, platform::ColorScheme::light, QStringLiteral("control-panel-search-row"));
    EXPECT_EQ(row.field()->placeholderText(), QStringLiteral("Type to search"));
    EXPECT_TRUE(row.field()->focusesOnWindowAttach);
    EXPECT_DOUBLE_EQ(row.field()->attachFocusDelay, 0.26);
    EXPECT_TRUE(row.card()->darkened());

    // Each key stroke is an edit of its own and delivers the whole text so far, not just the new
    // character.
    QTest::keyClicks(row.field(), QStringLiteral("ab"));
    EXPECT_EQ(queries, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    // The keys map to commands in this order: Escape to `cancelOperation`, Return to
    // `insertNewline`, Page Down to `pageDown`. None of them changes the text, so no further query
    // is reported.
    QTest::keyClick(row.field(), Qt::Key_Escape);
    QTest::keyClick(row.field(), Qt::Key_Return);
    QTest::keyClick(row.field(), Qt::Key_PageDown);
    EXPECT_EQ(commands,
              (std::vector{ControlPanelSearchRow::Command::cancelOperation,
                           ControlPanelSearchRow::Command::insertNewline, ControlPanelSearchRow::Command::pageDown}));

    // The query the drawer holds replaces the field's text only when they differ, so typing keeps its caret.
    row.field()->setCursorPosition(1);
    row.setQuery(QStringLiteral("ab"));
    EXPECT_EQ(row.field()->cursorPosition(), 1);
    // An empty query differs from "ab", so this time the text is replaced, and still without being
    // reported as an edit.
    row.setQuery(QString());
    EXPECT_TRUE(row.field()->text().isEmpty());
    EXPECT_EQ(queries.size(), 2) << "a query set by the drawer is no edit";
}

// The drawer's side of the commands, recorded.
struct FakeDrawer {
    // Tests initialise this struct by position with the query and the page flag, so these two
    // members must stay first and in this order.
    QString query;
    bool showsActionsPage = false;
    QStringList events;
    std::shared_ptr<ControlPanelSearchResults::ResultsStore> results =
        std::make_shared<ControlPanelSearchResults::ResultsStore>();

    // The closures capture this object, so it must outlive the returned drawer. The results store
    // is shared and not copied, so results set on the fake are visible through the drawer.
    ControlPanelSearchCommands::Drawer drawer(platform::Platform* platform) {
        ControlPanelSearchCommands::Drawer d;
        d.platform = platform;
        d.query = [this] { return query; };
        // Changes the state as well as recording the event, so a later question about the query
        // gets the new answer.
        d.clearQuery = [this] {
            query.clear();
            events.append(QStringLiteral("cleared"));
        };
        d.showsActionsPage = [this] { return showsActionsPage; };
        d.leaveActionsPage = [this] {
            showsActionsPage = false;
            events.append(QStringLiteral("home"));
        };
        // Refuses to page while a query is present and records nothing then. The refusal is what
        // the command handler passes on as "not taken".
        d.movePage = [this](int delta) {
            if (!query.isEmpty()) return false;
            events.append(QStringLiteral("page %1").arg(delta));
            return true;
        };
        d.openItem = [this](const DockItem& item) { events.append(QStringLiteral("open ") + item.id()); };
        d.onDismiss = [this] { events.append(QStringLiteral("dismissed")); };
        d.results = results;
        return d;
    }
};

// `handled` is the value returned to the search row and `events` is what the drawer was asked to
// do. They are separate because a command can be taken without doing anything.
struct CommandCase {
    const char* name;
    QString query;
    bool actionsPage;
    bool hasResults;
    ControlPanelSearchCommands::Command command;
    bool handled;
    QStringList events;
};

class SearchCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SearchCommands, act_on_the_drawer_and_answer_whether_they_were_taken) {
    const CommandCase& c = GetParam();
    // Starts the fake with the case's query and page flag; its event list and results are empty.
    FakeDrawer fake{c.query, c.actionsPage};
    // Two results are stored so that opening the first can be told from opening the last.
    if (c.hasResults)
        fake.results->value = {
            ControlPanelSearchResult::drawerItem(DockItem::folder(QStringLiteral("/home/me/A"), QStringLiteral("A"))),
            ControlPanelSearchResult::drawerItem(DockItem::folder(QStringLiteral("/home/me/B"), QStringLiteral("B")))};
    // No platform is needed: the one kind of result stored here is a drawer item, which opens
    // through the drawer's `openItem`.
    EXPECT_EQ(ControlPanelSearchCommands::handleSearchCommand(fake.drawer(nullptr), c.command), c.handled);
    EXPECT_EQ(fake.events, c.events);
}

using Command = ControlPanelSearchCommands::Command;

// Escape undoes one step at a time: a query is cleared before the actions page is left, and the
// page is left before the drawer is dismissed. The first case has both a query and the page, and
// only the query goes. Return is taken in all its cases but opens something only with a query and
// a result, even if the store isn't empty. An arrow key is refused, so the field keeps it.
INSTANTIATE_TEST_SUITE_P(
    Commands, SearchCommands,
    ::testing::Values(
        CommandCase{"escape_clears_a_query",
                    QStringLiteral("ab"),
                    true,
                    true,
                    Command::cancelOperation,
                    true,
                    {QStringLiteral("cleared")}},
        CommandCase{"escape_leaves_the_actions_page",
                    {},
                    true,
                    false,
                    Command::cancelOperation,
                    true,
                    {QStringLiteral("home")}},
        CommandCase{
            "escape_dismisses", {}, false, false, Command::cancelOperation, true, {QStringLiteral("dismissed")}},
        CommandCase{"return_opens_the_first_result",
                    QStringLiteral("a"),
                    false,
                    true,
                    Command::insertNewline,
                    true,
                    {QStringLiteral("open folder:/home/me/A"), QStringLiteral("dismissed")}},
        CommandCase{"return_without_results_is_taken_and_does_nothing",
                    QStringLiteral("a"),
                    false,
                    false,
                    Command::insertNewline,
                    true,
                    {}},
        CommandCase{"return_without_a_query_does_nothing", {}, false, true, Command::insertNewline, true, {}},
        CommandCase{"page_up_pages_back", {}, false, false, Command::pageUp, true, {QStringLiteral("page -1")}},
        CommandCase{"page_down_pages_on", {}, false, false, Command::pageDown, true, {QStringLiteral("page 1")}},
        CommandCase{"page_up_with_a_query_is_not_taken", QStringLiteral("a"), false, true, Command::pageUp, false, {}},
        CommandCase{"arrows_stay_with_the_field", QStringLiteral("a"), false, true, Command::moveDown, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class OpenSearchResultTest : public ::testing::Test {
protected:
    // Runs after each test, including those that install no services, so no test inherits
    // another's closures.
    void TearDown() override { ActionButtonPerformer::uninstall(); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    FakeDrawer fake;
};

// The dismissal is expected right after the call, before the desktop has settled; the launch
// request is read after settling.
TEST_F(OpenSearchResultTest, an_application_launches_by_its_entry_file_and_dismisses) {
    ControlPanelSearchCommands::openSearchResult(
        fake.drawer(&desktop.platform()),
        ControlPanelSearchResult::application(app(QStringLiteral("Sample"), QStringLiteral("org.example.sample"))));
    EXPECT_EQ(fake.events, QStringList{QStringLiteral("dismissed")});
    desktop.settle();
    // Exactly one launch is asserted before it is indexed, and its path must be the entry file's
    // path from the result.
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().launchRequests()[0].bundlePath,
              QStringLiteral("/usr/share/applications/Sample.desktop"));
}

// Both actions are performed, but just the folder launch counts as completed. The same drawer is
// used twice, so its event list must still be empty after the first action and hold one dismissal
// after the second.
TEST_F(OpenSearchResultTest, a_quick_action_dismisses_only_when_it_completes) {
    QStringList performed;
    ActionButtonPerformer::Services services;
    // The closures record into the local list, so the test sees which service an action reached.
    services.openItem = [&](const DockItem& item) { performed.append(item.id()); };
    services.openSettingsWindow = [&] { performed.append(QStringLiteral("settings")); };
    ActionButtonPerformer::install(services);
    const auto drawer = fake.drawer(&desktop.platform());
    ControlPanelSearchCommands::openSearchResult(drawer, ControlPanelSearchResult::quickAction(quickActions()[2]));
    EXPECT_EQ(performed, QStringList{QStringLiteral("settings")});
    EXPECT_TRUE(fake.events.isEmpty()) << "opening the settings leaves the drawer open";
    ControlPanelSearchCommands::openSearchResult(drawer, ControlPanelSearchResult::quickAction(quickActions()[0]));
    EXPECT_EQ(performed.last(), QStringLiteral("folder:/home/me/Notes"));
    EXPECT_EQ(fake.events, QStringList{QStringLiteral("dismissed")});
}

TEST_F(OpenSearchResultTest, a_window_of_an_app_that_no_longer_runs_only_dismisses) {
    // A negative number stands for an app without a window, here process 4242. No such app was
    // added to the desktop, so there is nothing to activate.
    WindowPreview placeholder = window(-4242, QStringLiteral("Gone"));
    ControlPanelSearchCommands::openSearchResult(fake.drawer(&desktop.platform()),
                                                 ControlPanelSearchResult::window(placeholder));
    EXPECT_EQ(fake.events, QStringList{QStringLiteral("dismissed")});
}

TEST_F(OpenSearchResultTest, a_windowless_app_is_unhidden_and_activated) {
    platform::RunningApp hidden;
    // The process id 321 is matched by the window number −321 below: negating the number gives the
    // process to bring forward.
    hidden.pid = 321;
    hidden.bundleIdentifier = QStringLiteral("org.example.writer");
    hidden.name = QStringLiteral("Writer");
    hidden.isHidden = true;
    desktop.workspace().addApp(hidden);
    ControlPanelSearchCommands::openSearchResult(
        fake.drawer(&desktop.platform()), ControlPanelSearchResult::window(window(-321, QStringLiteral("Writer"))));
    EXPECT_EQ(fake.events, QStringList{QStringLiteral("dismissed")});
    using Request = platform::sim::SimWorkspace::Request;
    // The order matters: the app is unhidden first and activated second, both for the same
    // process.
    EXPECT_EQ(desktop.workspace().requests(),
              (QList<platform::sim::SimWorkspace::RecordedRequest>{{Request::unhide, 321}, {Request::activate, 321}}));
}

// Window titles are matched in the window service's cached previews of the tracked apps.
class MatchingWindowsTest : public ::testing::Test {
protected:
    // The display is added before any window, and the windows' frame, 600 by 400 at (50, 50), lies
    // well inside its 1440 by 900.
    MatchingWindowsTest() {
        desktop.addDisplay(
            {.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    }
    // The service is stopped first, then the desktop settles what that left pending, and only
    // afterwards are the members destroyed.
    ~MatchingWindowsTest() override {
        test::stopWindowService(facade, service);
        desktop.settle();
    }
    // Writes a real entry file under the simulated data folder, so the app's bundle path names a
    // file that exists. A failed ASSERT leaves just this helper, which is why callers wrap it in
    // `ASSERT_NO_FATAL_FAILURE`.
    void addApp(pid_t pid, const QString& identifier, const QStringList& titles) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + identifier + QStringLiteral(".desktop");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + identifier.toUtf8() + "\nExec=true\n");
        file.close();
        // The identifier doubles as the app's name, so a found window's app name can be compared
        // with a tracked app's identifier.
        desktop.addApp({.pid = pid, .bundleIdentifier = identifier, .name = identifier, .bundlePath = path});
        for (const QString& title : titles)
            desktop.addWindow({.ownerPid = pid, .title = title, .frame = {50, 50, 600, 400}, .isOnScreen = true});
    }
    // Puts the app's name before the title, so a test can tell which app a window belongs to. A
    // missing title would appear as nothing after the colon.
    QStringList matching(const QString& query) {
        QStringList titles;
        for (const WindowPreview& preview : ControlPanelSearchResults::matchingWindows(query, service.get()))
            titles.append(preview.appName + u':' + preview.title.value_or(QString()));
        return titles;
    }

    // Members are destroyed in reverse order: the service, then the facade, then the desktop they
    // ran on, and the settings last.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
};

// Eleven titles contain "report", eight in one app and three in the other, so the limit of ten
// must drop exactly one.
TEST_F(MatchingWindowsTest, titles_match_without_case_but_with_accents_at_most_ten_in_tracked_order) {
    QStringList reports;
    for (int i = 1; i <= 8; ++i)
        reports.append(QStringLiteral("Report %1").arg(i));
    // The window titled "Éditeur" doesn't match "report"; it is there for the accent checks at the
    // end.
    ASSERT_NO_FATAL_FAILURE(
        addApp(100, QStringLiteral("org.example.writer"), reports + QStringList{QStringLiteral("Éditeur")}));
    // The three titles differ in case, and the empty one checks that an untitled window does no
    // harm.
    ASSERT_NO_FATAL_FAILURE(
        addApp(200, QStringLiteral("org.example.viewer"),
               {QStringLiteral("report 9"), QStringLiteral("REPORT 10"), QStringLiteral("Report 11"), QString()}));
    // Apps and windows are in place before the service starts, and the simulated second after it
    // gives the service time to track them and cache their previews.
    test::startWindowService(desktop.platform(), facade, service);
    ASSERT_TRUE(desktop.advance(std::chrono::seconds(1)));
    ASSERT_EQ(facade->trackedApplications().size(), 2);
    // The tracking order is read from the facade and not assumed, so the test holds whichever app
    // comes first.
    const QString first = facade->trackedApplications()[0].bundleIdentifier;

    // The query has blanks around it and mixed case, so it finds windows only if it is trimmed and
    // compared without case.
    const QStringList found = matching(QStringLiteral(" rEpOrT "));
    ASSERT_EQ(found.size(), 10);
    // Every window of the first tracked app comes before any of the second.
    int boundary = 0;
    // Counts the leading entries of the first tracked app. With the writer first that is 8,
    // followed by 2 of the viewer; with the viewer first it is 3, followed by 7.
    while (boundary < found.size() && found[boundary].startsWith(first))
        ++boundary;
    for (int i = boundary; i < found.size(); ++i)
        EXPECT_FALSE(found[i].startsWith(first)) << found[i].toStdString();
    EXPECT_TRUE(matching(QStringLiteral("edi")).isEmpty()) << "accents count in window titles";
    // Lower case "é" finds "É", so case folding also covers accented letters even though the
    // accent itself counts.
    EXPECT_EQ(matching(QStringLiteral("édi")), QStringList{QStringLiteral("org.example.writer:Éditeur")});
    // A blank query matches nothing here, although an empty string is contained in every title.
    EXPECT_TRUE(matching(QStringLiteral("  ")).isEmpty());
    // Both apps' names contain this text, so a search that looked at names would return windows.
    EXPECT_TRUE(matching(QStringLiteral("org.example")).isEmpty()) << "only titles are searched";
}

} // namespace
} // namespace quayline
