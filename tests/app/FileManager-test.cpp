/*
 * Checks which application shows files, folders and the Trash, for every file manager choice and
 * for the cases where the chosen way fails. Tests write the choice to a temporary settings store,
 * call the functions under test, settle the simulated desktop and compare the exact list of
 * requests its file viewer recorded. Order in these lists matters, because a fallback is requested
 * only after an earlier request has failed. The last tests cover the dock's own file viewer item,
 * which goes through the workspace, and the settings section that edits the same keys.
 */
#include "app/DockItemOpening.h"
#include "app/FileManager.h"
#include "app/FileManagerSettingsSection.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/RecordedAlerts.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsViewMarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

namespace {

using namespace quayline;
using platform::InstalledApplication;
using platform::sim::SimFileViewer;
using Request = SimFileViewer::Request;
using Call = SimFileViewer::Call;

// The display name deliberately differs from the generic "Files", so a title made from this
// application, "Show in Folders", can be told from the fallback title "Show in Files".
const InstalledApplication files{QStringLiteral("org.example.Files"), QStringLiteral("/apps/org.example.Files.desktop"),
                                 QStringLiteral("Folders")};
const InstalledApplication commander{QStringLiteral("org.example.Commander"),
                                     QStringLiteral("/apps/org.example.Commander.desktop"),
                                     QStringLiteral("Commander")};

// Gives each test a fresh store and desktop with two installed applications. Neither is the folder
// handler until a test says so.
class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer().installApplication(files);
        viewer().installApplication(commander);
    }

    SimFileViewer& viewer() { return static_cast<SimFileViewer&>(platform().fileViewer()); }
    platform::Platform& platform() { return m_desktop.platform(); }
    void settle() { ASSERT_TRUE(m_desktop.settle()); }
    // The slash at the end is part of the expected value: QUrl treats the same path without it as
    // a different URL.
    QUrl trash() const { return QUrl::fromLocalFile(m_desktop.fileLocations().trashDirectory() + QLatin1Char('/')); }
    // The simulated Trash folder is not there from the start, and its absence changes what
    // openTrash requests, so tests that expect the folder must create it first.
    void makeTrash() { ASSERT_TRUE(QDir().mkpath(m_desktop.fileLocations().trashDirectory())); }

    // Writes both keys each time, so leaving out the identifier also clears one stored earlier.
    void choose(PreferredFileManager choice, const QString& customIdentifier = {}) {
        SettingsStore::write(SettingsKeys::preferredFileManager(), choice);
        SettingsStore::write(SettingsKeys::customFileManagerBundleId(), customIdentifier);
    }

    // Declared before the desktop, so the temporary store is already in place while the desktop is
    // built and outlives it at the end.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
};

const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/user/Documents/report.pdf"));
const QUrl documents = QUrl::fromLocalFile(QStringLiteral("/home/user/Documents/"));

// One combination of settings and desktop, with the title and the acting application it should
// lead to.
struct ChoiceCase {
    const char* name;
    PreferredFileManager choice;
    // Counts only for the custom choice. The Finder row stores Commander here and still expects no
    // application.
    const char* customIdentifier;
    // Counts only for the system default. The custom rows set a handler too, and it is never used
    // in place of a missing custom application.
    const char* folderHandler;
    const char* revealTitle;
    std::optional<QString> application; // which application acts; none: the desktop's file viewer
};

class FileManagerChoice : public FileManagerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FileManagerChoice, decides_who_reveals_and_what_the_reveal_title_says) {
    const ChoiceCase& row = GetParam();
    viewer().setFolderHandler(QLatin1String(row.folderHandler));
    choose(row.choice, QLatin1String(row.customIdentifier));
    EXPECT_EQ(fileManagerRevealTitle(platform()), QLatin1String(row.revealTitle));
    const auto resolved = customFileManagerURL(platform());
    // Reduces the resolved application to its identifier, so that "none" and "this one" can be
    // compared in a single expectation.
    EXPECT_EQ(resolved ? std::optional(resolved->bundleIdentifier) : std::nullopt, row.application);

    revealInFileManager(platform(), file);
    openInFileManager(platform(), documents);
    settle();
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/user/Documents/"));
    if (row.application) {
        // An application is only asked to open URLs, so revealing report.pdf becomes opening its
        // parent folder, and the file itself is not named. Opening a folder passes it on as it is.
        EXPECT_EQ(viewer().calls(), (std::vector<Call>{{Request::openWithApplication, {folder}, *row.application},
                                                       {Request::openWithApplication, {documents}, *row.application}}));
    } else {
        // The desktop's file viewer can select, so here the reveal names the file itself, and the
        // folder goes to the default application.
        EXPECT_EQ(viewer().calls(), (std::vector<Call>{{Request::selectInFileViewer, {file}, {}},
                                                       {Request::openWithDefaultApplication, {documents}, {}}}));
    }
}

// The rows pair each choice with a case where it finds an application and one where it does not.
// In CustomNotInstalled, for example, org.example.Gone is not among the applications installed in
// SetUp, so the result is the desktop's file viewer, although Files is the folder handler.
INSTANTIATE_TEST_SUITE_P(
    Choices, FileManagerChoice,
    ::testing::Values(ChoiceCase{"SystemDefaultWithAFolderHandler", PreferredFileManager::systemDefault, "",
                                 "org.example.Files", "Show in Folders", QStringLiteral("org.example.Files")},
                      ChoiceCase{"SystemDefaultWithoutOne", PreferredFileManager::systemDefault, "", "",
                                 "Show in Files", std::nullopt},
                      ChoiceCase{"Finder", PreferredFileManager::finder, "org.example.Commander", "org.example.Files",
                                 "Show in Files", std::nullopt},
                      ChoiceCase{"CustomApplication", PreferredFileManager::custom, "org.example.Commander",
                                 "org.example.Files", "Show in Commander", QStringLiteral("org.example.Commander")},
                      ChoiceCase{"CustomWithoutIdentifier", PreferredFileManager::custom, "", "org.example.Files",
                                 "Show in Files", std::nullopt},
                      ChoiceCase{"CustomNotInstalled", PreferredFileManager::custom, "org.example.Gone",
                                 "org.example.Files", "Show in Files", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileManagerTest, a_folder_url_ending_with_a_slash_is_opened_itself_and_without_one_its_parent) {
    choose(PreferredFileManager::custom, files.bundleIdentifier);
    // The slash in the URL decides: "/home/user/Music/" is taken as the folder to open, while
    // "/home/user/Music" is taken as an entry inside "/home/user/", which is opened instead.
    revealInFileManager(platform(), QUrl::fromLocalFile(QStringLiteral("/home/user/Music/")));
    revealInFileManager(platform(), QUrl::fromLocalFile(QStringLiteral("/home/user/Music")));
    settle();
    EXPECT_EQ(viewer().calls(), (std::vector<Call>{{Request::openWithApplication,
                                                    {QUrl::fromLocalFile(QStringLiteral("/home/user/Music/"))},
                                                    files.bundleIdentifier},
                                                   {Request::openWithApplication,
                                                    {QUrl::fromLocalFile(QStringLiteral("/home/user/"))},
                                                    files.bundleIdentifier}}));
}

TEST_F(FileManagerTest, when_the_chosen_application_fails_the_desktop_file_viewer_takes_over) {
    choose(PreferredFileManager::custom, commander.bundleIdentifier);
    // The application stays installed and is still chosen; only its opening fails. Each request is
    // therefore recorded once for Commander before its fallback.
    viewer().setApplicationFails(commander.bundleIdentifier, true);
    makeTrash();
    revealInFileManager(platform(), file);
    openInFileManager(platform(), documents);
    openTrash(platform());
    settle();
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/user/Documents/"));
    // All three requests to Commander come first because failures are handled only while settling.
    // Each action then falls back in its own way: the reveal selects the original file, the folder
    // goes to the default application and the Trash is shown as a folder.
    EXPECT_EQ(viewer().calls(), (std::vector<Call>{
                                    {Request::openWithApplication, {folder}, commander.bundleIdentifier},
                                    {Request::openWithApplication, {documents}, commander.bundleIdentifier},
                                    {Request::openWithApplication, {trash()}, commander.bundleIdentifier},
                                    {Request::selectInFileViewer, {file}, {}},
                                    {Request::openWithDefaultApplication, {documents}, {}},
                                    {Request::showFoldersInFileViewer, {trash()}, {}},
                                }));
}

TEST_F(FileManagerTest, without_a_file_viewer_reveal_and_trash_fall_back_to_the_default_applications) {
    choose(PreferredFileManager::finder);
    viewer().setFileViewerAvailable(false);
    // With the default applications gone as well, every step of each fallback chain fails, so the
    // whole chain becomes visible in the recorded calls.
    viewer().setDefaultApplicationAvailable(false);
    makeTrash();
    test::RecordedAlerts alerts;
    alerts.answer = false;
    revealInFileManager(platform(), file);
    openTrash(platform());
    settle();
    // Where nothing could show them, each says that no file manager is set.
    ASSERT_EQ(alerts.texts.size(), 2);
    for (const QString& said : alerts.texts)
        EXPECT_TRUE(said.startsWith(QStringLiteral("No File Manager Set|"))) << said.toStdString();
    const QUrl unified(QStringLiteral("trash:///"));
    EXPECT_EQ(viewer().calls(), (std::vector<Call>{
                                    {Request::selectInFileViewer, {file}, {}},
                                    {Request::showFoldersInFileViewer, {trash()}, {}},
                                    {Request::openWithDefaultApplication, {documents}, {}},
                                    {Request::openWithDefaultApplication, {trash()}, {}},
                                    {Request::showFoldersInFileViewer, {unified}, {}},
                                    {Request::openWithDefaultApplication, {unified}, {}},
                                }));
}

// One combination of the unified setting, an existing Trash folder and a chosen application, with
// the single request it should cause.
struct TrashCase {
    const char* name;
    bool unified;
    bool trashExists;
    // None selects the desktop's own file viewer; otherwise this becomes the custom file manager
    // and must be one that SetUp installs.
    std::optional<QString> application;
    const char* opened; // "trash" (the user's Trash folder) or "unified" (trash:///)
    Request request;
};

class OpenTrash : public FileManagerTest, public ::testing::WithParamInterface<TrashCase> {};

TEST_P(OpenTrash, opens_the_right_trash_with_the_right_application) {
    const TrashCase& row = GetParam();
    if (row.application)
        choose(PreferredFileManager::custom, *row.application);
    else
        choose(PreferredFileManager::finder);
    // Written in every row, also when an application is chosen, to show that the setting has no
    // effect there.
    SettingsStore::write(SettingsKeys::openUnifiedTrash(), row.unified);
    if (row.trashExists) makeTrash();
    openTrash(platform());
    settle();
    const QUrl expected =
        QLatin1String(row.opened) == QLatin1String("trash") ? trash() : QUrl(QStringLiteral("trash:///"));
    // Exactly one call means that no fallback ran. It is an assertion because the next line reads
    // the first element.
    ASSERT_EQ(viewer().calls().size(), 1u);
    // A request without an application is recorded with an empty identifier, which is what
    // value_or supplies for rows that have none.
    EXPECT_EQ(viewer().calls()[0], (Call{row.request, {expected}, row.application.value_or(QString())}));
}

INSTANTIATE_TEST_SUITE_P(
    Trash, OpenTrash,
    ::testing::Values(
        TrashCase{"FinderOpensTheTrashFolder", false, true, std::nullopt, "trash", Request::showFoldersInFileViewer},
        TrashCase{"FinderWithUnifiedTrash", true, true, std::nullopt, "unified", Request::showFoldersInFileViewer},
        TrashCase{"NoTrashFolderYet", false, false, std::nullopt, "unified", Request::showFoldersInFileViewer},
        // The unified Trash belongs to the desktop's file viewer only.
        TrashCase{"ChosenApplicationWithUnifiedTrash", true, true, QStringLiteral("org.example.Files"), "trash",
                  Request::openWithApplication}),
    [](const auto& info) { return std::string(info.param.name); });

// The dock's file viewer item stands for whatever opens folders here; with nothing to open them a click says so.
TEST_F(FileManagerTest, the_file_viewer_item_with_nothing_to_open_folders_says_where_to_choose_one) {
    // The item carries an identifier and a name but no path, so what it launches has to be worked
    // out at each click. That is why the same item can behave differently further down.
    const DockItem item = DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(),
                                        platform::FileViewer::fileViewerDisplayName());
    test::RecordedAlerts alerts;
    alerts.answer = false;
    openDockItem(platform(), item);
    settle();
    ASSERT_EQ(alerts.texts.size(), 1) << "the click said nothing";
    EXPECT_TRUE(alerts.texts[0].startsWith(QStringLiteral("No File Manager Set|")));
    EXPECT_TRUE(alerts.texts[0].contains(QStringLiteral("Open Folders With"))) << alerts.texts[0].toStdString();
    // Both buttons are recorded as one entry, joined by a bar, so a single alert gives a list with
    // one string.
    EXPECT_EQ(alerts.buttons, QStringList{QStringLiteral("Open Settings|OK")});
    EXPECT_TRUE(m_desktop.workspace().launchRequests().isEmpty());

    // Only the desktop changes here, not the item. The second click must pick up the new folder
    // handler and launch its entry through the workspace.
    viewer().setFolderHandler(files.bundleIdentifier);
    openDockItem(platform(), item);
    settle();
    // The count includes the alert from the first click, so staying at 1 means the second click
    // raised none.
    EXPECT_EQ(alerts.texts.size(), 1) << "a file manager to open: no alert";
    EXPECT_EQ(m_desktop.workspace().launchRequests(), QList<platform::LaunchRequest>{{.bundlePath = files.path}});
}

TEST_F(FileManagerTest, the_settings_section_offers_the_three_choices_and_the_custom_row_only_for_other_app) {
    // Built before any choice is written, so the first expectations describe the section as it
    // looks with default settings.
    FileManagerSettingsSection section(platform());
    EXPECT_EQ(section.title(), QStringLiteral("File Manager"));
    EXPECT_EQ(section.picker().optionTexts(), (QStringList{QStringLiteral("System Default"), QStringLiteral("Files"),
                                                           QStringLiteral("Other App\u2026")}));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&section.picker()), QStringLiteral("interactions.fileManager"));
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&section.picker()), QStringLiteral("interactions.fileManager"));
    // isVisibleTo asks whether the row would be visible if the section were shown, so the check
    // works although the section never appears on screen.
    EXPECT_FALSE(section.customRow().isVisibleTo(&section));
    EXPECT_EQ(section.chooseButton().text(), QStringLiteral("Choose App\u2026"));

    // Choosing in the picker has to write the setting, and the row then has to appear. Both are
    // checked after settling.
    section.picker().choose(QStringLiteral("custom"));
    settle();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::preferredFileManager()), PreferredFileManager::custom);
    EXPECT_TRUE(section.customRow().isVisibleTo(&section));
    EXPECT_EQ(section.customRowTitle(), QStringLiteral("No App Selected"));

    // Something that is not an application entry changes nothing; an application does.
    section.applicationChosen(QStringLiteral("/home/user/notes.txt"));
    // The path to a text file matches no application, so the stored identifier stays empty and the
    // row keeps asking for one.
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::customFileManagerBundleId()).isEmpty());
    section.applicationChosen(commander.path);
    settle();
    // The section is given a path but stores the identifier that belongs to it; the row's title
    // then uses the application's display name.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::customFileManagerBundleId()), commander.bundleIdentifier);
    EXPECT_EQ(section.customRowTitle(), QStringLiteral("Commander"));

    // Written straight to the store, past the section, to show that the picker and the row also
    // follow changes made elsewhere.
    SettingsStore::write(SettingsKeys::preferredFileManager(), PreferredFileManager::systemDefault);
    settle();
    EXPECT_EQ(section.picker().selection().toString(), QStringLiteral("systemDefault"));
    EXPECT_FALSE(section.customRow().isVisibleTo(&section));
}

} // namespace
