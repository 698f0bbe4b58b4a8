/*
 * Exercises an editable list of app identifiers kept under one settings key, clicking through it
 * as a user would and comparing both the stored set and the rows on screen. The base fixture puts
 * the list in a real window over a simulated desktop and a temporary store. The derived fixture
 * also answers the file panel and alerts through callbacks, so no dialog waits for input. Tests
 * install apps and seed the store before calling open(), and after a change they call settle()
 * before reading the rows again.
 */
#include "settingswindow/pages/SettingsAppListRows.h"

#include "kit/Dialogs.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "services/search/AppSearchService.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsRow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Ids = std::set<QString>;

// Builds a picker result without creating any file: app("Editor", ...) carries
// "/apps/Editor.desktop" as its path. An absent identifier (nullopt) and an empty one stay
// distinct, as the picker test needs both.
AppLauncherResult app(const QString& name, std::optional<QString> bundleIdentifier) {
    const QString path = QStringLiteral("/apps/") + name + QStringLiteral(".desktop");
    return {path, name, path, std::move(bundleIdentifier), {}};
}

// An item row as shown: name, description and identifier.
struct Shown {
    QString name;
    // No value means the row has no description at all, which does not compare equal to an empty
    // one.
    std::optional<QString> description;
    QString bundleId;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown.
// A missing description prints as "-".
void PrintTo(const Shown& row, std::ostream* os) {
    *os << row.name.toStdString() << " (" << (row.description ? row.description->toStdString() : "-") << ", "
        << row.bundleId.toStdString() << ")";
}

class SettingsAppListRowsTest : public testing::Test {
protected:
    // May be given a null platform. The tests reach the list through `rows`, which is set here, so
    // nothing may use that pointer before this call.
    SettingsAppListRows& open(platform::Platform* platform, bool showsBundleIdentifier = false) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // The braced list near the end holds the withheld identifiers; org.example.Kept is the one
        // that tests try to add in vain.
        rows = new SettingsAppListRows(QStringLiteral("Excluded Apps"), QStringLiteral("Never shown"),
                                       Keys::hiddenRunningApps(), QStringLiteral("dock.excludedApps"),
                                       QStringLiteral("Exclude Running Apps"), 16, showsBundleIdentifier,
                                       {QStringLiteral("org.example.Kept")}, platform);
        // The layout makes the window the parent and thereby the owner of the rows; `rows` is only
        // a borrowed pointer.
        layout->addWidget(rows);
        window->resize(600, 500);
        // Showing the window activates its layout, which gives the rows the real positions that
        // the indent and order checks measure.
        window->show();
        return *rows;
    }
    // An installed app of that name.
    void install(const QString& bundleId, const QString& name) {
        // The file name carries the identifier and the Name key the displayed name. An ASSERT in
        // here returns from this helper only, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile entry(folder + QStringLiteral("/") + bundleId + QStringLiteral(".desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // The data is flushed when `entry` goes out of scope, so the file is complete once the
        // helper returns.
        entry.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
    }
    std::vector<Shown> shown() const {
        std::vector<Shown> listed;
        // Keeps the order of itemRows(), so comparing the result checks sorting as well as
        // content.
        for (const tunewell::SettingsRow* row : rows->itemRows())
            listed.push_back({row->title(), row->description(), SettingsAppListRows::bundleIdentifierOf(*row)});
        return listed;
    }

    // Members are destroyed in reverse, so the window and its rows go first, while the desktop and
    // the store they were built on still exist.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<QWidget> window;
    SettingsAppListRows* rows = nullptr;
};

TEST_F(SettingsAppListRowsTest, add_apps_opens_the_picker_titled_for_the_list_and_adds_the_ticked_apps_once_confirmed) {
    open(&desktop.platform());
    QTest::mouseClick(&rows->addAppsButton(), Qt::LeftButton);
    SearchableAppPickerView* picker = rows->appPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "Exclude Running Apps");
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->inputs().allowMoveHere);
    // A second click while it shows opens no second sheet.
    rows->setShowingAppPicker(true);
    EXPECT_EQ(rows->appPicker(), picker);

    // Empty identifiers and the withheld ones are left out.
    for (const AppLauncherResult& result : {app("Editor", "org.example.Editor"), app("Kept", "org.example.Kept"),
                                            app("Nameless", std::nullopt), app("Blank", QString())})
        picker->clickRow(result);
    QTest::mouseClick(&picker->addButton(), Qt::LeftButton);
    EXPECT_EQ(SettingsStore::read(Keys::hiddenRunningApps()), Ids{"org.example.Editor"});
    EXPECT_FALSE(rows->isShowingAppPicker());
    // Reads the picker after it was closed, so this relies on the object outliving the click; the
    // check has to come before settle().
    EXPECT_FALSE(picker->isVisible());
    desktop.settle();
}

TEST_F(SettingsAppListRowsTest, cancel_closes_the_picker_and_leaves_the_list_as_it_was) {
    SettingsStore::write(Keys::hiddenRunningApps(), Ids{"org.example.Old"});
    open(&desktop.platform());
    rows->setShowingAppPicker(true);
    ASSERT_NE(rows->appPicker(), nullptr);
    // Ticks an app first, so that Cancel has a choice to discard.
    rows->appPicker()->clickRow(app("Editor", "org.example.Editor"));
    QTest::mouseClick(&rows->appPicker()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(rows->isShowingAppPicker());
    EXPECT_EQ(SettingsStore::read(Keys::hiddenRunningApps()), Ids{"org.example.Old"});
    // Reopened, it starts with nothing ticked.
    rows->setShowingAppPicker(true);
    EXPECT_TRUE(rows->appPicker()->selected().isEmpty());
    // Rows taken down with their sheet open take the sheet with them.
    const QPointer<SearchableAppPickerView> open = rows->appPicker();
    // The QPointer turns null only when the picker is destroyed, so hiding the sheet would not
    // pass. Deleting the rows also detaches them from the window, which therefore does not delete
    // them a second time.
    delete rows;
    EXPECT_TRUE(open.isNull());
    desktop.settle();
}

TEST_F(SettingsAppListRowsTest, without_a_platform_there_is_nothing_to_pick_from) {
    open(nullptr);
    EXPECT_FALSE(rows->addAppsButton().isEnabled());
    // A disabled button ignores clicks, so the setter is called directly to show that it refuses
    // too.
    rows->setShowingAppPicker(true);
    EXPECT_FALSE(rows->isShowingAppPicker());
}

// Apps listed by name in any letter case, one not installed among them; the identifier under the name on request.
class SettingsAppListRowsOrder : public SettingsAppListRowsTest, public testing::WithParamInterface<bool> {};

TEST_P(SettingsAppListRowsOrder, lists_each_app_by_name_ignoring_case_under_the_header_row) {
    const bool showsBundleIdentifier = GetParam();
    ASSERT_NO_FATAL_FAILURE(install(QStringLiteral("org.example.Zeta"), QStringLiteral("zeta")));
    ASSERT_NO_FATAL_FAILURE(install(QStringLiteral("org.example.Beta"), QStringLiteral("Beta")));
    ASSERT_NO_FATAL_FAILURE(install(QStringLiteral("org.example.Alpha"), QStringLiteral("alpha")));
    // The set itself sorts by code unit, upper case first: Alpha, Beta, Zeta, absent. Showing the
    // rows in stored order would put absent last, while by name it belongs before zeta.
    SettingsStore::write(Keys::hiddenRunningApps(),
                         Ids{"org.example.Zeta", "org.example.Beta", "org.example.Alpha", "org.example.absent"});
    open(&desktop.platform(), showsBundleIdentifier);
    const auto described = [&](const char* id) {
        return showsBundleIdentifier ? std::optional<QString>(QString::fromLatin1(id)) : std::nullopt;
    };
    // A case-sensitive sort would put Beta before alpha. The app that is not installed has no name
    // to show, so its identifier serves as the name and sorts under "o".
    EXPECT_EQ(shown(),
              (std::vector<Shown>{{"alpha", described("org.example.Alpha"), "org.example.Alpha"},
                                  {"Beta", described("org.example.Beta"), "org.example.Beta"},
                                  {"org.example.absent", described("org.example.absent"), "org.example.absent"},
                                  {"zeta", described("org.example.Zeta"), "org.example.Zeta"}}));
    desktop.settle();
    for (const tunewell::SettingsRow* row : rows->itemRows()) {
        EXPECT_TRUE(row->isVisibleTo(window.get()));
        // Both positions are mapped to the window, so the difference holds whatever widgets lie
        // between the rows and it.
        EXPECT_EQ(row->mapTo(window.get(), QPoint()).x() - rows->row().mapTo(window.get(), QPoint()).x(),
                  SettingsAppListRows::itemIndent);
        EXPECT_GT(row->mapTo(window.get(), QPoint()).y(), rows->row().mapTo(window.get(), QPoint()).y());
    }

    // Another writer's change shows as well.
    SettingsStore::write(Keys::hiddenRunningApps(), Ids{"org.example.Beta"});
    desktop.settle();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Beta", described("org.example.Beta"), "org.example.Beta"}}));
}

// Runs each case with false and then true; the lambda turns these into the name suffixes "hidden"
// and "shown".
INSTANTIATE_TEST_SUITE_P(BundleIdentifier, SettingsAppListRowsOrder, testing::Bool(),
                         [](const auto& info) { return info.param ? "shown" : "hidden"; });

TEST_F(SettingsAppListRowsTest, remove_takes_out_only_its_app_withheld_and_absent_ones_included) {
    ASSERT_NO_FATAL_FAILURE(install(QStringLiteral("org.example.Editor"), QStringLiteral("Editor")));
    // Withheld from adding, but stored before: still listed and removable.
    SettingsStore::write(Keys::hiddenRunningApps(),
                         Ids{"org.example.Editor", "org.example.Kept", "org.example.absent"});
    open(&desktop.platform());
    ASSERT_EQ(rows->itemRows().size(), 3u);
    EXPECT_TRUE(rows->clearAllButton()->isVisibleTo(window.get()));

    QTest::mouseClick(rows->removeButton(QStringLiteral("org.example.Kept")), Qt::LeftButton);
    EXPECT_EQ(SettingsStore::read(Keys::hiddenRunningApps()), (Ids{"org.example.Editor", "org.example.absent"}));
    desktop.settle();
    // removeButton() gives null for an identifier without a row, so the clicks in this test need
    // their row to be listed still.
    EXPECT_EQ(rows->removeButton(QStringLiteral("org.example.Kept")), nullptr);
    EXPECT_EQ(rows->itemRows().size(), 2u);

    QTest::mouseClick(rows->removeButton(QStringLiteral("org.example.absent")), Qt::LeftButton);
    // Settles between the removals so that the next button is looked up in the updated rows.
    desktop.settle();
    QTest::mouseClick(rows->removeButton(QStringLiteral("org.example.Editor")), Qt::LeftButton);
    desktop.settle();
    EXPECT_TRUE(SettingsStore::read(Keys::hiddenRunningApps()).empty());
    EXPECT_TRUE(rows->itemRows().empty());
    EXPECT_FALSE(rows->clearAllButton()->isVisibleTo(window.get()));

    // Adding what is withheld, or nothing at all, writes nothing; an app added twice is listed once.
    rows->addBundleIdentifiers({QStringLiteral("org.example.Kept"), QString()});
    EXPECT_FALSE(SettingsStore::read(Keys::hiddenRunningApps()).contains(QStringLiteral("org.example.Kept")));
    // Covers a duplicate within one call, and the next line one across calls.
    rows->addBundleIdentifiers({QStringLiteral("org.example.Editor"), QStringLiteral("org.example.Editor")});
    rows->addBundleIdentifiers({QStringLiteral("org.example.Editor")});
    desktop.settle();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Editor", std::nullopt, "org.example.Editor"}}));
}


// ---- "Use Finder...": desktop entries chosen in the open panel, which the test answers.

class SettingsAppListRowsFinderTest : public SettingsAppListRowsTest {
protected:
    // Both hooks capture this fixture, so they must not outlive it; the destructor takes them out
    // again.
    SettingsAppListRowsFinderTest() {
        Dialogs::setDesktopEntriesPanel(
            [this](const Dialogs::DesktopEntriesRequest& request, std::function<void(const QStringList&)> chosen) {
                requests << request.directory;
                // Keeps the callback instead of calling it, so the panel counts as open until
                // useFinder() answers.
                answer = std::move(chosen);
            });
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .alertRunner = [this](QMessageBox& alert) {
                                            alerts << alert.text();
                                            plainText = alert.textFormat() == Qt::PlainText;
                                            // Returns at once as if OK had been pressed, without
                                            // running a modal loop.
                                            return int(QMessageBox::Ok);
                                        }});
    }
    ~SettingsAppListRowsFinderTest() override {
        // The destructor body runs before any member or the base's desktop is destroyed, so the
        // hooks go while everything they refer to is alive.
        tunewell::SettingsKit::uninstall();
        Dialogs::setDesktopEntriesPanel({});
    }
    // Writes into the temporary folder, not among the installed apps, and returns the full path.
    // `keys` follows the group header directly.
    QString entry(const QString& file, const QByteArray& keys) {
        const QString path = folder.filePath(file);
        QFile written(path);
        // EXPECT because ASSERT returns without a value, which does not compile in a function
        // returning QString.
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("[Desktop Entry]\n" + keys);
        return path;
    }
    // The file name without its suffix is what ends up stored: org.example.Notes.desktop is
    // expected as org.example.Notes.
    QString appEntry(const char* id, const char* name) {
        return entry(QLatin1String(id) + QStringLiteral(".desktop"),
                     QByteArray("Type=Application\nExec=true\nName=") + name + "\n");
    }
    // "Add Apps...", then the sheet's "Use Finder...", answered with `paths`.
    void useFinder(const QStringList& paths) {
        // This local name hides the shown() method for the rest of the function.
        SettingsAppListRows& shown = open(&desktop.platform());
        QTest::mouseClick(&shown.addAppsButton(), Qt::LeftButton);
        ASSERT_TRUE(shown.appPicker() && shown.appPicker()->useFinderButton());
        shown.appPicker()->useFinderButton()->click();
        EXPECT_FALSE(shown.isShowingAppPicker()) << "the sheet goes before the panel";
        // `answer` is empty until a panel has been requested, and calling an empty std::function
        // would throw.
        ASSERT_TRUE(answer) << "no open panel";
        answer(paths);
        desktop.settle();
    }

    QTemporaryDir folder;
    QStringList requests;
    QStringList alerts;
    bool plainText = false;
    std::function<void(const QStringList&)> answer;
};

TEST_F(SettingsAppListRowsFinderTest, the_chosen_applications_join_the_list_but_an_excluded_one_does_not) {
    SettingsStore::write(Keys::hiddenRunningApps(), Ids{QStringLiteral("org.example.Old")});
    ASSERT_NO_FATAL_FAILURE(useFinder({appEntry("org.example.Notes", "Notes"), appEntry("org.example.Kept", "Kept")}));
    // value(0) yields an empty string if there are no application folders, where indexing would be
    // out of range.
    EXPECT_EQ(requests, QStringList{desktop.platform().desktopEntries().applicationFolders().value(0)});
    // A withheld app is still an application, so it is dropped without an alert.
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'\n').toStdString();
    EXPECT_EQ(SettingsStore::read(Keys::hiddenRunningApps()),
              (Ids{QStringLiteral("org.example.Old"), QStringLiteral("org.example.Notes")}));
}

TEST_F(SettingsAppListRowsFinderTest, anything_but_an_application_is_refused_by_name_and_nothing_is_added) {
    const QString notes = appEntry("org.example.Notes", "Notes");
    // The file name holds markup on purpose: an alert shown as rich text would swallow the tags
    // and misstate the name.
    const QString link = entry(QStringLiteral("<b>Site<i>.desktop"), "Type=Link\nURL=https://example.org\nName=Site\n");
    ASSERT_NO_FATAL_FAILURE(useFinder({notes, link}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.front().contains(QStringLiteral("<b>Site<i>.desktop"))) << alerts.front().toStdString();
    EXPECT_TRUE(plainText);
    // One bad file refuses the whole choice, so the valid Notes entry chosen with it is not stored
    // either.
    EXPECT_TRUE(SettingsStore::read(Keys::hiddenRunningApps()).empty());
}

TEST_F(SettingsAppListRowsFinderTest, a_cancelled_panel_adds_nothing) {
    // An empty list of paths stands for a cancelled panel; unlike a refused file, it must raise no
    // alert.
    ASSERT_NO_FATAL_FAILURE(useFinder({}));
    EXPECT_TRUE(SettingsStore::read(Keys::hiddenRunningApps()).empty());
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace
} // namespace quayline
