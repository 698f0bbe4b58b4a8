// The built program when its settings cannot be written (the preferences folder's place taken by a file, as a disk
// that cannot be written): a change is kept, the user is told once, the old file stays whole, and once the folder
// can be written again the change is saved within seconds without any further change.

#include "support/AccessibleTexts.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

// The entry `key` of the preferences file at `path` as Python prints it; empty when it cannot be read.
QString storedEntry(const QString& path, const QString& key) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import plistlib, sys\ntry:\n    print(plistlib.load(open(sys.argv[1], 'rb'))"
                                 ".get(sys.argv[2]))\nexcept Exception:\n    pass\n"),
                  path, key});
    if (!python.waitForFinished(10000)) return {};
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

bool quaylinectl(const QStringList& arguments) {
    QProcess ctl;
    ctl.start(QStringLiteral(QUAYLINECTL_PROGRAM), arguments);
    return ctl.waitForFinished(30000) && ctl.exitStatus() == QProcess::NormalExit && ctl.exitCode() == 0;
}

class SettingsSaveFailureRun : public test::ProgramDockTest {
protected:
    test::AccessibleTexts m_texts;
};

TEST_F(SettingsSaveFailureRun, a_change_that_cannot_be_saved_is_told_once_and_saved_once_the_disk_takes_it) {
    ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    const QString file = m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"));
    const QString folder = QFileInfo(file).absolutePath();
    const QString away = folder + QStringLiteral(".away");
    ASSERT_FALSE(launch(QStringLiteral("'dockProfiles': [%1, %2]")
                            .arg(test::profileLiteral(QStringLiteral("default"), QStringLiteral("Default")),
                                 test::profileLiteral(QStringLiteral("work"), QStringLiteral("Work"))))
                     .isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !storedEntry(file, QStringLiteral("hasCompletedOnboarding")).isEmpty(); }));

    // The folder cannot be written from now on: its place holds a file.
    ASSERT_TRUE(QDir().rename(folder, away));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(quaylinectl({QStringLiteral("switch-profile"), QStringLiteral("Work")}));
    const QString title = QStringLiteral("Settings Could Not Be Saved");
    const QStringList said = m_texts.textsOfWindow(m_program.processId(), title);
    ASSERT_FALSE(said.isEmpty()) << "the user was not told";
    EXPECT_EQ(said.filter(QStringLiteral("could not be written")).size(), 1) << said.join(u'|').toStdString();
    const QString kept = away + u'/' + QFileInfo(file).fileName();
    EXPECT_EQ(storedEntry(kept, QStringLiteral("hasCompletedOnboarding")), QStringLiteral("True"))
        << "the old file stays whole";
    EXPECT_NE(storedEntry(kept, QStringLiteral("activeProfileId")), QStringLiteral("work"));

    // The folder can be written again: the change is saved by the program's own tries, without another change.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_TRUE(
        waitUntil([&] { return storedEntry(file, QStringLiteral("activeProfileId")) == QLatin1String("work"); }, 15s))
        << storedEntry(file, QStringLiteral("activeProfileId")).toStdString();
    // Told once for the whole run of failed tries: one alert shows, however many tries failed.
    const std::optional<QByteArray> alerts =
        session().run("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
    ASSERT_TRUE(alerts.has_value());
    EXPECT_EQ(alerts->trimmed().split('\n').size(), 1) << alerts->constData();
}

} // namespace
} // namespace quayline
