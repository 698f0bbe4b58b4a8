/*
 * Tests how a file viewer reaches other programs: over D-Bus to a file manager, through a
 * workspace that launches applications, and through desktop entries that name default handlers.
 * The D-Bus cases use a private session bus, on which a fake file manager records each call it
 * receives, so a test can compare the exact method names and addresses sent. Answers there come
 * through completions, which the tests wait for with waitUntil. The handler cases use no bus; they
 * point the XDG variables at folders of their own before GIO first reads them, which is why they
 * depend on one process per case.
 */
#include "platform/x11/X11FileViewer.h"

#include "platform/sim/SimWorkspace.h"
#include "platform/x11/BusConnections.h"
#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

using platform::x11::X11FileViewer;
using quayline::test::waitUntil;

// A file manager on the private bus that records what it is asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry per call in order of arrival: the method's name, then the addresses exactly as
    // they came over the bus. The second argument of either call is not kept.
    QList<std::pair<QString, QStringList>> requests;

public Q_SLOTS:
    // The slot's name and parameter types become the D-Bus method and its signature, since the
    // object is registered with ExportAllSlots. Renaming the slot or changing a parameter would
    // make the viewer's call miss it.
    void ShowItems(const QStringList& uris, const QString&) { requests.append({QStringLiteral("ShowItems"), uris}); }
    void ShowFolders(const QStringList& uris, const QString&) {
        requests.append({QStringLiteral("ShowFolders"), uris});
    }
};

class X11FileViewerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString(); }

    // Called only by tests that want a file manager; without it the name has no owner on the
    // private bus. The object is registered before the name, so whoever sees the name taken can
    // already reach the object.
    void serveFileManager() {
        m_service = m_connections.open();
        ASSERT_TRUE(m_service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &m_fileManager,
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }

    // Runs one request and waits for its answer.
    std::optional<bool> answer(const std::function<void(X11FileViewer::Completion)>& request) {
        // Three outcomes stay apart: true and false are the viewer's own answer, while an empty
        // result means that none came within 10 seconds. A comparison with false therefore does
        // not pass on a timeout.
        std::optional<bool> result;
        request([&result](bool succeeded) { result = succeeded; });
        if (!waitUntil([&] { return result.has_value(); }, std::chrono::milliseconds(10000))) return std::nullopt;
        return result;
    }

    // The bus is declared first because the members below are built from it; being destroyed in
    // reverse order, they are gone before it is.
    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    QDBusConnection m_service{QString()};
    FakeFileManager m_fileManager;
    // Built with the fixture, so its connection is opened before SetUp() checks the bus and before
    // a test can call serveFileManager().
    X11FileViewer m_viewer{m_connections.open()};
};

TEST_F(X11FileViewerTest, asks_the_desktops_file_manager_to_select_items_and_show_folders) {
    serveFileManager();
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/user/a b.txt"));
    // An address that is no local file: it has to reach the file manager unchanged, not turned
    // into a path.
    const QUrl trash(QStringLiteral("trash:///"));
    EXPECT_EQ(answer([&](auto done) { m_viewer.selectInFileViewer({file}, done); }), true);
    EXPECT_EQ(answer([&](auto done) { m_viewer.showFoldersInFileViewer({trash}, done); }), true);
    // The space in the file name travels as %20, because the interface takes addresses and not
    // paths. Comparing the whole list also shows that each request made exactly one call.
    EXPECT_EQ(m_fileManager.requests,
              (QList<std::pair<QString, QStringList>>{
                  {QStringLiteral("ShowItems"), {QStringLiteral("file:///home/user/a%20b.txt")}},
                  {QStringLiteral("ShowFolders"), {QStringLiteral("trash:///")}}}));
}

TEST_F(X11FileViewerTest, fails_when_no_file_manager_serves_the_bus_and_without_a_bus) {
    EXPECT_EQ(answer([&](auto done) { m_viewer.selectInFileViewer({QUrl(QStringLiteral("file:///tmp"))}, done); }),
              false);
    // A connection that was never opened, so the failure comes from the viewer itself and not from
    // a reply on the bus.
    X11FileViewer withoutBus{QDBusConnection(QString())};
    std::optional<bool> result;
    withoutBus.showFoldersInFileViewer({QUrl(QStringLiteral("file:///tmp"))}, [&](bool ok) { result = ok; });
    // Even a failure known at once is told later, from the event loop, so a caller never has its
    // completion run inside its own call.
    EXPECT_FALSE(result.has_value()) << "answered before the call returned";
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

// A local file is handed to the application as its path, or, where its bytes are no UTF-8, as its escaped address,
// which keeps them exactly.
TEST_F(X11FileViewerTest, hands_an_application_a_path_whose_bytes_are_no_utf8_as_its_address) {
    // Declared before the viewer, which is given a pointer to it, so that it outlives the viewer.
    platform::sim::SimWorkspace workspace;
    X11FileViewer viewer(QDBusConnection(QString()), &workspace);
    const QUrl plain = QUrl::fromLocalFile(QStringLiteral("/home/user/a b.txt"));
    // The bytes FF and FE occur in no valid UTF-8 text, so a QString path could not carry them;
    // the escaped address can.
    const QUrl raw = QUrl::fromEncoded("file:///home/user/report%20%FF%FE.txt", QUrl::StrictMode);
    platform::InstalledApplication application;
    application.path = QStringLiteral("/apps/viewer.desktop");
    viewer.openWithApplication({plain, raw}, application, {});
    // Both files go out in a single launch, and it is recorded by the time the call returns:
    // nothing waits here.
    ASSERT_EQ(workspace.launchRequests().size(), 1);
    EXPECT_EQ(workspace.launchRequests().first().urls,
              (QStringList{QStringLiteral("/home/user/a b.txt"), QStringLiteral("file:///home/user/report%20%FF%FE.txt")}));
}

TEST_F(X11FileViewerTest, reads_an_application_entry_and_gives_none_for_other_files) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString entry = folder.filePath(QStringLiteral("viewer.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Tree Viewer\nExec=true %U\n");
    // Closing writes out the buffered text before the entry is read through its path.
    file.close();
    const auto application = m_viewer.applicationAt(entry);
    ASSERT_TRUE(application.has_value());
    EXPECT_EQ(application->displayName, QStringLiteral("Tree Viewer"));
    EXPECT_EQ(application->path, entry);
    // Outside the application folders an entry has no desktop-file id.
    EXPECT_TRUE(application->bundleIdentifier.isEmpty());

    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not an application");
    notes.close();
    // An existing, readable file that is no desktop entry gives no application, and neither does
    // an empty identifier.
    EXPECT_FALSE(m_viewer.applicationAt(text).has_value());
    EXPECT_FALSE(m_viewer.applicationWithIdentifier(QString()).has_value());
}

// GIO reads the XDG folders once per process: each case runs in a process of its own (ctest), with
// application folders, user folders and defaults of the test's own.
class FolderHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // The variables are replaced only for the length of this call. The viewer is made and asked in
    // the return statement, while they still hold, and they are put back once the result exists.
    std::optional<platform::InstalledApplication> folderHandlerWith(const QString& dataDir) {
        using quayline::test::ScopedEnvironmentVariable;
        const auto home = [&](const char* name) {
            return QFile::encodeName(m_home.filePath(QString::fromLatin1(name)));
        };
        ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", QFile::encodeName(dataDir));
        ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", home("data"));
        ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", home("config"));
        ScopedEnvironmentVariable configDirs("XDG_CONFIG_DIRS", home("etc"));
        // Unset, so that no mimeapps.list specific to a desktop can take part in the choice.
        ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", std::nullopt);
        return X11FileViewer(QDBusConnection(QString())).folderHandler();
    }

    QTemporaryDir m_home;
};

TEST_F(FolderHandlerTest, is_the_default_application_for_folders) {
    const QString fixtures = QStringLiteral(FOLDER_HANDLER_FIXTURES "/with");
    const auto handler = folderHandlerWith(fixtures);
    ASSERT_TRUE(handler.has_value());
    EXPECT_EQ(handler->bundleIdentifier, QStringLiteral("org.example.Files"));
    // The identifier is the entry's file name without its .desktop suffix, for an entry directly
    // in an applications folder: org.example.Files.desktop gives org.example.Files.
    EXPECT_EQ(handler->path, fixtures + QStringLiteral("/applications/org.example.Files.desktop"));
    EXPECT_EQ(handler->displayName, QStringLiteral("Example Files"));
}

TEST_F(FolderHandlerTest, is_none_where_no_application_opens_folders) {
    EXPECT_FALSE(folderHandlerWith(QStringLiteral(FOLDER_HANDLER_FIXTURES "/without")).has_value());
}

// The calendar launcher's questions: the default handler of calendar files and a scheme's handler, from desktop
// entries and a mimeapps.list of the test's own (GIO reads them once per process; ctest runs each case alone).
TEST_F(FolderHandlerTest, tells_the_default_handlers_of_calendar_files_and_of_a_scheme) {
    using quayline::test::ScopedEnvironmentVariable;
    // Creates the missing parent folders first, as m_home starts empty. A failed ASSERT leaves
    // only this lambda, not the test.
    const auto write = [&](const QString& relative, const QByteArray& text) {
        const QString path = m_home.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const auto entry = [](const char* name, const char* types) {
        return QByteArray("[Desktop Entry]\nType=Application\nName=") + name +
               "\nExec=/bin/true %u\nMimeType=" + types + "\n";
    };
    // Planner claims calendar files too, so Agenda can be told as their default only by way of the
    // mimeapps.list below, not for being the sole candidate.
    write("data/applications/org.example.Planner.desktop",
          entry("Planner", "text/calendar;x-scheme-handler/x-fantastical3;"));
    write("data/applications/org.example.Agenda.desktop", entry("Agenda", "text/calendar;"));
    write("config/mimeapps.list", "[Default Applications]\ntext/calendar=org.example.Agenda.desktop\n"
                                  "x-scheme-handler/x-fantastical3=org.example.Planner.desktop\n");
    const auto home = [&](const char* name) { return QFile::encodeName(m_home.filePath(QString::fromLatin1(name))); };
    // The system folders stay: GIO finds the types' relations in the MIME database there.
    ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", "/usr/share");
    // These names match the folders written above: entries are looked up in data/applications and
    // the defaults in config/mimeapps.list.
    ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", home("data"));
    ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", home("config"));
    ScopedEnvironmentVariable configDirs("XDG_CONFIG_DIRS", home("etc"));
    ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    X11FileViewer viewer{QDBusConnection(QString())};

    const auto handler = viewer.defaultHandler(QStringLiteral("text/calendar"));
    ASSERT_TRUE(handler.has_value());
    EXPECT_EQ(handler->bundleIdentifier, QStringLiteral("org.example.Agenda"));
    EXPECT_EQ(handler->displayName, QStringLiteral("Agenda"));
    const auto scheme = viewer.schemeHandler(QStringLiteral("x-fantastical3"));
    ASSERT_TRUE(scheme.has_value());
    EXPECT_EQ(scheme->bundleIdentifier, QStringLiteral("org.example.Planner"));
    // Only the scheme ending in 3 is claimed by an entry; a similar name must not match it.
    EXPECT_FALSE(viewer.schemeHandler(QStringLiteral("x-fantastical2")).has_value());
    EXPECT_FALSE(viewer.defaultHandler(QStringLiteral("application/x-no-such-type")).has_value());
}

} // namespace

#include "X11FileViewer-test.moc"
