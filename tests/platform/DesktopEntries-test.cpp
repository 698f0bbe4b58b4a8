/*
 * Runs DesktopEntries against real .desktop files in a temporary folder. Each test writes files
 * through the fixture, builds an index from an ordered list of folders and a list of locale names,
 * then compares what the lookups by id, window class or executable return. Several files are
 * written or removed after the index was built, so the tests also need lookups to notice changes
 * on disk without being told.
 */
#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using platform::DesktopEntries;

class DesktopEntriesTest : public ::testing::Test {
protected:
    // Makes the parent folders first, because QFile::open creates none. The file closes at the end
    // of the scope, so the contents are on disk before the caller's next lookup. A failed open
    // ends only this helper, not the test that called it.
    void write(const QString& folder, const QString& relativePath, const QByteArray& contents) {
        const QString path = root.filePath(folder + u'/' + relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    QString folder(const QString& name) const { return root.filePath(name); }

    QTemporaryDir root;
};

TEST_F(DesktopEntriesTest, the_first_folder_wins_and_a_hidden_entry_there_hides_the_application) {
    write("user", "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=My Mail\nExec=mail\n");
    // The copy in the system folder is visible, yet the id must stay unfound: the hidden one still
    // takes the id.
    write("user", "org.example.Old.desktop", "[Desktop Entry]\nType=Application\nName=Old\nHidden=true\n");
    write("system", "org.example.Mail.desktop", "[Desktop Entry]\nType=Application\nName=Mail\nExec=mail\n");
    write("system", "org.example.Old.desktop", "[Desktop Entry]\nType=Application\nName=Old\nExec=old\n");
    // A subfolder becomes part of the id, joined with a hyphen: kde/org.example.Viewer.desktop is
    // looked up as kde-org.example.Viewer.
    write("system", "kde/org.example.Viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\n");
    write("system", "org.example.Page.desktop", "[Desktop Entry]\nType=Link\nName=Page\nURL=https://example.org\n");
    const DesktopEntries entries({folder("user"), folder("system")}, {});

    ASSERT_TRUE(entries.entry("org.example.Mail"));
    EXPECT_EQ(entries.entry("org.example.Mail")->name, QStringLiteral("My Mail"));
    EXPECT_EQ(entries.entry("org.example.Old"), std::nullopt);
    EXPECT_EQ(entries.entry("org.example.Page"), std::nullopt);
    ASSERT_TRUE(entries.entry("kde-org.example.Viewer"));
    EXPECT_EQ(entries.entry("kde-org.example.Viewer")->path, folder("system") + "/kde/org.example.Viewer.desktop");
    // Six files leave two applications: Mail counts once, Old is hidden, Page is a link, and
    // Viewer remains.
    EXPECT_EQ(entries.entries().size(), 2);
}

TEST_F(DesktopEntriesTest, values_are_unescaped_localized_and_taken_from_the_main_group_only) {
    write("apps", "org.example.Notes.desktop",
          "# comment\n[Desktop Entry]\nType = Application\nName=Notes\nName[de]=Notizen\nName[pt_BR]=Notas\n"
          "Icon=notes\\sicon\nExec=\"/opt/my notes/bin/no\\\\\\\\tes\" --new %U\nStartupWMClass=NotesWin\n"
          "NoDisplay=true\n\n[Desktop Action quick]\nName=Quick\nExec=/opt/quick\n");
    const DesktopEntries german({folder("apps")}, {"de_DE", "de"});
    const auto entry = german.entry("org.example.Notes");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Notizen"));
    EXPECT_EQ(entry->icon, QStringLiteral("notes icon"));
    // Two rounds of unescaping: the file holds four backslashes, the string value's escapes make
    // them two, and the quoting rules of Exec make them one.
    EXPECT_EQ(entry->program(), QStringLiteral("/opt/my notes/bin/no\\tes"));
    EXPECT_TRUE(entry->noDisplay);
    // With value_or a missing entry yields the German one, whose name differs, so the comparison
    // fails instead of reading an empty optional.
    EXPECT_EQ(DesktopEntries({folder("apps")}, {"pt_BR", "pt"}).entry("org.example.Notes").value_or(*entry).name,
              QStringLiteral("Notas"));
    const auto idOf = [](const std::optional<platform::DesktopEntry>& found) { return found ? found->id : QString(); };
    EXPECT_EQ(idOf(german.entryForWindowClass("NotesWin")), QStringLiteral("org.example.Notes"));
    // Differs from the id in case alone, and is not the StartupWMClass, so this match comes from
    // the id.
    EXPECT_EQ(idOf(german.entryForWindowClass("ORG.EXAMPLE.NOTES")), QStringLiteral("org.example.Notes"));
    EXPECT_EQ(idOf(german.entryForExecutable("/opt/my notes/bin/no\\tes")), QStringLiteral("org.example.Notes"));
    // A percent sign in the program's path is doubled in Exec, quoted or not.
    write("apps", "org.example.Sure.desktop",
          "[Desktop Entry]\nType=Application\nName=Sure\nExec=\"/home/100%% sure/bin/app\" %f\n");
    // The index was built before this file existed, so the lookup has to pick it up first.
    EXPECT_EQ(german.entry("org.example.Sure").value_or(*entry).program(), QStringLiteral("/home/100% sure/bin/app"));
    write("apps", "org.example.Bare.desktop", "[Desktop Entry]\nType=Application\nName=Bare\nExec=/opt/50%%/app %U\n");
    EXPECT_EQ(german.entry("org.example.Bare").value_or(*entry).program(), QStringLiteral("/opt/50%/app"));
    // A group that is not the desktop entry's own comes first: the file is none.
    write("apps", "org.example.Broken.desktop", "[Other]\nA=b\n[Desktop Entry]\nType=Application\nName=Broken\n");
    // Reads one file by its path, so the refusal is seen directly and not as a missing id.
    EXPECT_EQ(german.read(folder("apps") + "/org.example.Broken.desktop"), std::nullopt);
}

TEST_F(DesktopEntriesTest, an_application_installed_after_the_first_question_is_found) {
    const DesktopEntries entries({folder("apps")}, {});
    EXPECT_EQ(entries.entry("org.example.Later"), std::nullopt); // the folder does not even exist yet
    write("apps", "org.example.Later.desktop", "[Desktop Entry]\nType=Application\nName=Later\n");
    EXPECT_NE(entries.entry("org.example.Later"), std::nullopt);
    // The new file lies in a new subfolder, so watching the top folder's own files would not be
    // enough.
    write("apps", "sub/org.example.Deeper.desktop", "[Desktop Entry]\nType=Application\nName=Deeper\n");
    EXPECT_NE(entries.entry("sub-org.example.Deeper"), std::nullopt);
    QFile::remove(folder("apps") + "/org.example.Later.desktop");
    EXPECT_EQ(entries.entry("org.example.Later"), std::nullopt);
}

} // namespace
