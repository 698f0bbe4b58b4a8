/*
 * Checks that registering a login item writes a desktop entry which passes validation and really
 * starts the program, and that status, removal and blocked writes behave as expected on disk. Each
 * test has its own temporary config folder, reached through XDG_CONFIG_HOME, and the entry's path
 * is worked out from that variable, so the variable has to be set first. Helpers put files, links
 * or folders in place and take snapshots of a folder for the tests to compare. Parameter tables
 * supply the awkward program paths, the states of the entry and the obstacles to writing.
 */
#include "platform/x11/X11LoginItems.h"

#include "platform/FileLocations.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <glib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::LoginItemStatus;
using platform::x11::X11LoginItems;
using quayline::test::ScopedEnvironmentVariable;

namespace {

// Makes the parent folders first, so a test can name a path whose folder doesn't exist yet. A
// folder that can't be made shows up as a failed open, and a short write gives false too.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A path that can't be opened gives the same empty bytes as an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses lstat because it doesn't follow links: a link to a regular file gives false here, where
// QFileInfo would look through to the target.
bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Everything in a folder, hidden files too, with each file's bytes.
QMap<QString, QByteArray> folderContents(const QString& path) {
    // The map sorts by name, so two snapshots compare equal whatever order the folder lists its
    // files in.
    QMap<QString, QByteArray> contents;
    const QDir folder(path);
    // Hidden and System bring in dot files and dangling links, so a leftover temporary file can't
    // go unseen. A subfolder can't be read as a file and appears with empty bytes.
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        contents.insert(name, readFile(folder.filePath(name)));
    return contents;
}

// Starts an entry's Exec as the desktop-entry rules read it: the value's escapes undone by GLib's key-file reader,
// field codes expanded (an entry of ours may hold only "%%"), the words split by the rules' quoting, which GLib's
// shell parser follows. GIO's own loaders can't be used here: GDesktopAppInfo looks for the program before it
// expands "%%", and a command line's "%" is taken for a field code, so both lose a "%" in the path. Gives the
// problem, empty once the program is started.
QString launchExec(const QString& entryFile) {
    GKeyFile* keys = g_key_file_new();
    GError* error = nullptr;
    gchar* exec = nullptr;
    if (g_key_file_load_from_file(keys, QFile::encodeName(entryFile).constData(), G_KEY_FILE_NONE, &error))
        exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", &error);
    // The string from g_key_file_get_string is a copy of its own, so the key file can go now while
    // exec is freed later.
    g_key_file_free(keys);
    QString problem;
    QByteArray command;
    if (exec) {
        // For "%%" the inner step moves to the second "%", which is added once. For "%u" it lands
        // on "u", which sets the problem and keeps the command from being started.
        for (const char* c = exec; *c; ++c) {
            if (*c == '%' && *++c != '%') problem = QStringLiteral("a field code in Exec");
            // A lone "%" at the end has already moved c onto the terminator; without this break
            // the loop's own step would run past the string.
            if (!*c) break;
            command += *c;
        }
        g_free(exec);
    }
    gchar** argv = nullptr;
    // Each GLib step runs only if the one before it succeeded, so error is set at most once and is
    // never overwritten.
    if (exec && problem.isEmpty() && g_shell_parse_argv(command.constData(), nullptr, &argv, &error)) {
        // Without a search-path flag the first word must be the program's path itself. The call
        // doesn't wait for the program to end.
        g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
        g_strfreev(argv);
    }
    if (error) {
        problem = QString::fromUtf8(error->message);
        g_error_free(error);
    }
    return problem;
}

// Members are built in the order they are declared, and each uses those above it: the variable
// needs the folder, entryFile needs the variable, and items needs entryFile.
class X11LoginItemsTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    ScopedEnvironmentVariable configHome{"XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config"))};
    const QString autostart = root.filePath("config/autostart");
    const QString entryFile = platform::FileLocations::fromEnvironment().loginItemFile();
    X11LoginItems items{entryFile, QStringLiteral("/opt/quayline/bin/quayline")};
};

TEST_F(X11LoginItemsTest, the_entry_is_ours_in_the_autostart_folder_of_the_config_home) {
    EXPECT_EQ(entryFile, autostart + QStringLiteral("/com.vovudidazov.quayline.desktop"));
}

// The program sits in a folder whose name the Exec line must carry through quoting, escapes and field codes.
struct ProgramFolder {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    const char* folder;
};

class LoginItemExecTest : public X11LoginItemsTest, public ::testing::WithParamInterface<ProgramFolder> {};

TEST_P(LoginItemExecTest, registering_writes_a_valid_entry_whose_exec_starts_the_program) {
    const QString folder = root.filePath(QString::fromUtf8(GetParam().folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/quayline");
    // QFile::copy carries the permissions over, so the copy can be executed like the probe it came
    // from.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOGIN_ITEM_PROBE), program));
    X11LoginItems programItems(entryFile, program);
    EXPECT_EQ(programItems.status(), LoginItemStatus::notRegistered);

    QString error;
    ASSERT_TRUE(programItems.registerMainApplication(&error)) << error.toStdString();
    EXPECT_EQ(programItems.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(isRegularFile(entryFile));
    // The exact list of names also proves that writing left no temporary file beside the entry.
    EXPECT_EQ(folderContents(autostart).keys(), QStringList{QStringLiteral("com.vovudidazov.quayline.desktop")});

    QProcess validate;
    // Merged channels put whatever the validator prints, on either stream, into one report.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entryFile});
    // Also false when the validator can't be started, so the tool has to be installed where the
    // tests run.
    ASSERT_TRUE(validate.waitForFinished(30000));
    const QByteArray report = validate.readAll();
    EXPECT_EQ(validate.exitCode(), 0) << report.toStdString();
    EXPECT_EQ(report, QByteArray()) << "no error, warning or hint";

    const QString problem = launchExec(entryFile);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString() << "\n" << readFile(entryFile).toStdString();
    const QString launched = folder + QStringLiteral("/launched");
    // launchExec returns without waiting for the program, so the file it leaves beside itself has
    // to be polled for.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return QFileInfo::exists(launched); }, std::chrono::seconds(20)));
    // Started as that very file, with no argument added.
    EXPECT_EQ(QString::fromUtf8(readFile(launched)), QFileInfo(program).canonicalFilePath() + QStringLiteral("\n1\n"));
}

// The percent case holds text that looks like field codes, so "%u" has to stand as "%%u" in Exec
// to come back as "%u". The last case has the characters that need escaping inside double quotes;
// the raw string keeps its backslash single.
const ProgramFolder programFolders[] = {
    {"space", "Quayline Pro"},
    {"percent", "100% sure %u %f"},
    {"shell_characters", R"(say "$HOME" `id` 'back\slash')"},
};

INSTANTIATE_TEST_SUITE_P(ProgramFolders, LoginItemExecTest, ::testing::ValuesIn(programFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// What stands at the entry's path, and whether the desktop would start us from it.
struct StatusCase {
    const char* name;
    // For a link, the bytes go to the file it points to; for nothing and folder they are unused.
    enum { nothing, file, link, folder } kind;
    QByteArray bytes;
    LoginItemStatus expected;
};

class LoginItemStatusTest : public X11LoginItemsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(LoginItemStatusTest, reads_enabled_only_for_a_regular_entry_not_marked_hidden) {
    const StatusCase& row = GetParam();
    // The target has the same file name and a valid entry's text, so being a link is the only
    // thing that can turn the status off.
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere/com.vovudidazov.quayline.desktop"));
    switch (row.kind) {
    case StatusCase::nothing:
        break;
    case StatusCase::file:
        ASSERT_TRUE(writeFile(entryFile, row.bytes));
        break;
    case StatusCase::link:
        ASSERT_TRUE(writeFile(elsewhere, row.bytes));
        // writeFile made only the target's folder, and a link can't be created in a folder that
        // doesn't exist.
        ASSERT_TRUE(QDir().mkpath(autostart));
        ASSERT_TRUE(QFile::link(elsewhere, entryFile));
        break;
    case StatusCase::folder:
        // Makes the autostart folder as well, with a folder standing under the entry's own name.
        ASSERT_TRUE(QDir().mkpath(entryFile));
        break;
    }
    EXPECT_EQ(items.status(), row.expected);
}

// The hidden rows append a line to this text, so it must end with a newline and with the group
// that Hidden belongs to.
const QByteArray ourEntry = X11LoginItems::entryText(QStringLiteral("/opt/quayline/bin/quayline"));

INSTANTIATE_TEST_SUITE_P(
    Entries, LoginItemStatusTest,
    ::testing::Values(
        StatusCase{"no_entry", StatusCase::nothing, {}, LoginItemStatus::notRegistered},
        StatusCase{"our_entry", StatusCase::file, ourEntry, LoginItemStatus::enabled},
        StatusCase{"hidden", StatusCase::file, ourEntry + "Hidden=true\n", LoginItemStatus::notRegistered},
        StatusCase{"hidden_false", StatusCase::file, ourEntry + "Hidden=false\n", LoginItemStatus::enabled},
        StatusCase{"link_to_an_entry", StatusCase::link, ourEntry, LoginItemStatus::notRegistered},
        StatusCase{"folder", StatusCase::folder, {}, LoginItemStatus::notRegistered},
        StatusCase{"not_an_entry", StatusCase::file, "quayline\n", LoginItemStatus::notRegistered}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11LoginItemsTest, unregistering_removes_only_our_entry) {
    // A neighbour that must survive: it is compared below by name and by bytes.
    ASSERT_TRUE(writeFile(autostart + QStringLiteral("/other.desktop"), "[Desktop Entry]\nType=Application\n"));
    QString error;
    ASSERT_TRUE(items.registerMainApplication(&error)) << error.toStdString();
    ASSERT_TRUE(items.unregisterMainApplication(&error)) << error.toStdString();
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(folderContents(autostart),
              (QMap<QString, QByteArray>{{QStringLiteral("other.desktop"), "[Desktop Entry]\nType=Application\n"}}));
    // Nothing to remove is no failure.
    EXPECT_TRUE(items.unregisterMainApplication(&error)) << error.toStdString();
}

TEST_F(X11LoginItemsTest, a_link_at_the_entry_is_replaced_or_removed_but_what_it_points_to_is_left_alone) {
    const QString target = root.filePath(QStringLiteral("system/com.vovudidazov.quayline.desktop"));
    // Names another program path than items does, so writing through the link would change these
    // bytes and be noticed.
    const QByteArray targetBytes = X11LoginItems::entryText(QStringLiteral("/usr/bin/quayline"));
    ASSERT_TRUE(writeFile(target, targetBytes));
    ASSERT_TRUE(QDir().mkpath(autostart));
    ASSERT_TRUE(QFile::link(target, entryFile));
    QString error;
    ASSERT_TRUE(items.registerMainApplication(&error)) << error.toStdString();
    EXPECT_TRUE(isRegularFile(entryFile));
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    EXPECT_EQ(readFile(target), targetBytes);

    // Registering left a regular file here, and QFile::link doesn't replace an existing file.
    ASSERT_TRUE(QFile::remove(entryFile));
    ASSERT_TRUE(QFile::link(target, entryFile));
    ASSERT_TRUE(items.unregisterMainApplication(&error)) << error.toStdString();
    // Looks at the link itself, so a link left in place would be caught even if its target were
    // gone.
    EXPECT_FALSE(QFileInfo(entryFile).isSymLink());
    EXPECT_EQ(folderContents(autostart), (QMap<QString, QByteArray>{}));
    EXPECT_EQ(readFile(target), targetBytes);
}

// Something in the way of the entry; tests run as root, so permissions would not stop the write.
struct BlockedWriteCase {
    const char* name;
    bool autostartIsAFile; // else the entry's path is a folder
};

class LoginItemBlockedWriteTest : public X11LoginItemsTest, public ::testing::WithParamInterface<BlockedWriteCase> {};

TEST_P(LoginItemBlockedWriteTest, a_failed_write_reports_the_reason_and_leaves_the_item_off) {
    if (GetParam().autostartIsAFile)
        ASSERT_TRUE(writeFile(autostart, "not a folder"));
    else
        ASSERT_TRUE(QDir().mkpath(entryFile));
    // The folder where a half-written file would be left behind.
    const QString folder = GetParam().autostartIsAFile ? root.filePath("config") : autostart;
    // Taken after the obstacle is in place, so the comparison at the end shows both a leftover
    // file and a changed obstacle.
    const QMap<QString, QByteArray> before = folderContents(folder);
    QString error;
    EXPECT_FALSE(items.registerMainApplication(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(folderContents(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, LoginItemBlockedWriteTest,
                         ::testing::Values(BlockedWriteCase{"autostart_is_a_file", true},
                                           BlockedWriteCase{"entry_is_a_folder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
