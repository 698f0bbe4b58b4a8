// Two runs of a program over one private set of folders: what the first puts in the tray, with
// `fileTrayPersistItems` on, the second finds again in order. The shelf folder is read with independent tools
// (python3's plistlib for the link files, readlink for the links).

#include "support/PrivatePreferencesFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// The build has to define FILE_TRAY_RUN as a quoted string, since QStringLiteral accepts only a
// literal. It names the program that each run starts.
const QString trayRun = QStringLiteral(FILE_TRAY_RUN);

// A status of -1 with empty texts means that the program did not start, crashed or ran out of
// time; otherwise status is its exit code.
struct Finished {
    int status = -1;
    QString output;
    QString errors;
};

class FileTrayRestart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Spelled out here instead of asked of the tray's code, so a change of the folder's name makes
    // the test fail.
    QString shelf() const { return m_folder.fileLocations().productSupportDirectory() + QStringLiteral("/Shelf"); }
    QString home(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }

    static Finished run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        Finished finished;
        // Waits up to 60 seconds. On a timeout the QProcess destructor kills the child, so none is
        // left working on the folders.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return finished;
        finished.status = process.exitCode();
        finished.output = QString::fromUtf8(process.readAllStandardOutput());
        finished.errors = QString::fromUtf8(process.readAllStandardError());
        return finished;
    }
    // With -c, sys.argv[0] is "-c" itself, so `arguments` start at sys.argv[1].
    static Finished python(const QString& script, const QStringList& arguments) {
        return run(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    }

    // The preferences file, written with plistlib as another program would leave it.
    bool persist(bool on) const {
        const QString folder = m_folder.fileLocations().preferencesDirectory();
        // Python's open() creates the file but not its folder.
        QDir().mkpath(folder);
        // Each call replaces the whole file, leaving this as its one key. Off is stored as an
        // explicit false, not as a missing key.
        return python(QStringLiteral("import plistlib, sys\n"
                                     "with open(sys.argv[1], 'wb') as f:\n"
                                     "    plistlib.dump({'fileTrayPersistItems': sys.argv[2] == 'on'}, f,"
                                     " fmt=plistlib.FMT_BINARY)\n"),
                      {m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
                       on ? QStringLiteral("on") : QStringLiteral("off")})
                   .status == 0;
    }
    // Starts a new process each time, so whatever it prints was read back from disk. The status
    // check tells an empty tray from a run that failed, as both give an empty list.
    QStringList listed() const {
        const Finished listing = run(trayRun, {QStringLiteral("list")});
        EXPECT_EQ(listing.status, 0) << listing.errors.toStdString();
        return listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    quayline::test::PrivatePreferencesFolder m_folder;
};

TEST_F(FileTrayRestart, with_persistence_on_the_tray_returns_in_order_in_the_next_run) {
    ASSERT_TRUE(persist(true));
    ASSERT_TRUE(QDir().mkpath(home(QStringLiteral("Project"))));
    // Opened and closed just to have an empty file on disk before the tray is given its path.
    QFile notes(home(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    const Finished first =
        run(trayRun, {QStringLiteral("add"), home(QStringLiteral("notes.txt")),
                      QStringLiteral("https://example.org/page?q=1"), QStringLiteral("image:DroppedImage-A.png"),
                      home(QStringLiteral("Project")), QStringLiteral("mailto:someone@example.org")});
    ASSERT_EQ(first.status, 0) << first.errors.toStdString();

    // Newest first, the reverse of the order on the command line. Addresses are compared fully
    // encoded, so a space in the folder's path would read %20 here.
    const QStringList expected{
        QStringLiteral("mailto:someone@example.org"),
        QUrl::fromLocalFile(home(QStringLiteral("Project"))).toString(QUrl::FullyEncoded),
        QUrl::fromLocalFile(shelf() + QStringLiteral("/DroppedImage-A.png")).toString(QUrl::FullyEncoded),
        QStringLiteral("https://example.org/page?q=1"),
        QUrl::fromLocalFile(home(QStringLiteral("notes.txt"))).toString(QUrl::FullyEncoded),
    };
    EXPECT_EQ(listed().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // The second listing shows that reading the tray neither uses up nor reorders its entries.
    EXPECT_EQ(listed().join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << "and again the next time";

    // What the shelf folder holds, read by other tools.
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("Project")}) {
        // A file and a folder are both kept as links to the full path; readlink ends its output
        // with a line break, hence the trim.
        const Finished link = run(QStringLiteral("readlink"), {shelf() + QLatin1Char('/') + name});
        EXPECT_EQ(link.output.trimmed(), home(name)) << name.toStdString();
    }
    // The web address is filed under its host, while the mailto address, which has none, is found
    // as Link.webloc.
    const Finished links =
        python(QStringLiteral("import plistlib, sys\n"
                              "for path in sys.argv[1:]:\n"
                              "    print(plistlib.load(open(path, 'rb'))['URL'])\n"),
               {shelf() + QStringLiteral("/example.org.webloc"), shelf() + QStringLiteral("/Link.webloc")});
    EXPECT_EQ(links.status, 0) << links.errors.toStdString();
    // Not trimmed: print ends each address with a line break, and the order is that of the paths
    // passed in.
    EXPECT_EQ(links.output, QStringLiteral("https://example.org/page?q=1\nmailto:someone@example.org\n"));
    EXPECT_TRUE(QFileInfo(shelf() + QStringLiteral("/DroppedImage-A.png")).isFile());

    // Switched off: the next run starts empty and takes the shelf folder away, the user's files stay.
    ASSERT_TRUE(persist(false));
    // Has to come before the folder check, because it is this run that removes the shelf.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(shelf()));
    EXPECT_TRUE(QFileInfo::exists(home(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(QFileInfo(home(QStringLiteral("Project"))).isDir());
}

} // namespace
