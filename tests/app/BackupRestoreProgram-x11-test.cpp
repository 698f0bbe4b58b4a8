// The About page's "Backup & Restore" of the built `quayline` program on a private X display, driven as a user does:
// changed settings exported to a file, reset (the program starts again on factory settings) and imported back, the
// dock rebuilt once at the exported edge; refused files that change nothing; exports that cannot finish keeping the
// file that was there.

#include "SettingsWindowRun.h"
#include "support/AccessibleTexts.h"

#include <gmock/gmock.h>

#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>

namespace quayline::test {
namespace {

// Python over the export and the preferences file: the backed-up keys of each as JSON, and whether they agree.
QByteArray runPython(const QString& code, const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QStringLiteral("import json, plistlib, sys\n") + code} + arguments);
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput().trimmed();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BackupRestoreRun : public SettingsWindowRun {
protected:
    QString debugLog() const { return m_folder.debugLogPath(); }
    int rebuilds() const { return int(fileBytes(debugLog()).count("[Screen] rebuildWindows")); }
    QString exportPath(const char* name) const {
        return m_folder.fileLocations().roots().dataHome + u'/' + QLatin1String(name);
    }

    // The settings window open on the About page's "Automatic Backups" row, lit where it rests; the section's rows
    // are measured from it.
    void openBackupSection() {
        ASSERT_NO_FATAL_FAILURE(
            openSettingsAndLightTheRowOf(QStringLiteral("automatic backups"), m_inside, m_toggleRow, &m_window));
        ASSERT_TRUE(waitUntil([&] { return litBand(grabFramebuffer(session()).copy(m_inside)).isEmpty(); },
                              helperStartTimeout));
    }
    // The trailing button of the row `rowsAbove` rows above the switch's (Export 2, Import 1): the buttons' faces are
    // found on the column 22 points inside the rows' trailing end, upwards from the switch's row, as runs well darker
    // than the section's ground between the rows (the cards are a little darker than it, the faces more). The pointer
    // is moved off the column first (the screen shows it), and the faces are taken once two looks agree: an alert
    // just closed may still show until the window under it has drawn again.
    QPoint buttonAbove(int rowsAbove) const {
        const QPoint aside = m_inside.topLeft() + QPoint(m_toggleRow.left() + 40, m_inside.height() - 20);
        EXPECT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y())}));
        const auto look = [&]() -> std::optional<QPoint> {
            const QImage shot = grabFramebuffer(session()).copy(m_inside);
            const int x = m_toggleRow.right() - 22;
            const int ground = qGray(shot.pixel(x, std::max(0, m_toggleRow.top() - 2)));
            int found = 0, runEnd = -1;
            for (int y = m_toggleRow.top() - 1; y >= 0; --y) {
                const bool face = qGray(shot.pixel(x, y)) <= ground - 16;
                if (face && runEnd < 0) runEnd = y;
                if (!face && runEnd >= 0) {
                    if (runEnd - y >= 16 && ++found == rowsAbove)
                        return m_inside.topLeft() + QPoint(x, (y + runEnd) / 2);
                    runEnd = -1;
                }
            }
            return std::nullopt;
        };
        const std::optional<QPoint> button = settledLook(look);
        EXPECT_TRUE(button.has_value()) << "no button " << rowsAbove << " rows above the switch";
        return button.value_or(QPoint());
    }
    // The alert titled `title`, once it shows.
    std::optional<quint32> alertTitled(const QString& title) const {
        std::optional<quint32> alert;
        waitUntil([&] { return (alert = windowTitled(title)).has_value(); }, helperStartTimeout);
        return alert;
    }
    // The alert answered with its default button, and gone.
    void acceptAlert(const QString& title) const {
        const std::optional<quint32> alert = alertTitled(title);
        ASSERT_TRUE(alert) << "no alert \"" << title.toStdString() << "\"";
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*alert)}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return !windowTitled(title).has_value(); }, helperStartTimeout))
            << "the alert \"" << title.toStdString() << "\" stayed";
    }
    // The file panel titled `title` given `path`; a file already there is replaced as the panel asks (its question
    // comes under the panel's title).
    void answerPanel(const QString& title, const QString& path, bool replacing = false) const {
        if (!replacing) {
            ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(title, path));
            return;
        }
        quint32 panel = 0;
        ASSERT_NO_FATAL_FAILURE(enterPathInFilePanel(title, path, &panel));
        std::optional<quint32> question;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const quint32 window : windowsOfQuayline(session(), true))
                    if (window != panel && windowNameOf(session(), window) == title) question = window;
                return question.has_value();
            },
            helperStartTimeout))
            << "the panel did not ask to replace the file";
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*question)}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+y")}));
        ASSERT_TRUE(waitUntil([&] { return !windowTitled(title).has_value(); }, helperStartTimeout))
            << "the panel stayed";
    }
    // Export clicked, the save panel given `path`; the alert that follows is left showing.
    void exportTo(const QString& path, bool replacing = false) {
        ASSERT_TRUE(clickAt(session(), buttonAbove(2)));
        ASSERT_NO_FATAL_FAILURE(answerPanel(QStringLiteral("Export Settings"), path, replacing));
    }
    // Import clicked, confirmed, the open panel given `path`; the alert that follows is left showing.
    void importFrom(const QString& path) {
        ASSERT_TRUE(clickAt(session(), buttonAbove(1)));
        ASSERT_NO_FATAL_FAILURE(acceptAlert(QStringLiteral("Replace All Settings?")));
        ASSERT_NO_FATAL_FAILURE(answerPanel(QStringLiteral("Import Settings"), path));
    }
    // The dock along the left edge, as xwininfo reads its window.
    // `seen`, when given, says what the look found: the window, or which step found nothing.
    bool dockAlongTheLeftEdge(QString* seen = nullptr) const {
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (!dock) {
            if (seen) *seen = QStringLiteral("no dock window among %1").arg(windowsOfQuayline(session(), true).size());
            return false;
        }
        const auto info =
            session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(dock->window)});
        const QRegularExpression left(QStringLiteral("Absolute upper-left X:\\s+(\\d+)"));
        const QRegularExpression width(QStringLiteral("Width:\\s+(\\d+)")), height(QStringLiteral("Height:\\s+(\\d+)"));
        const QString text = QString::fromUtf8(info.value_or(QByteArray()));
        if (seen)
            *seen = QStringLiteral("window %1: %2").arg(dock->window).arg(info ? text : QStringLiteral("no xwininfo"));
        const auto x = left.match(text), w = width.match(text), h = height.match(text);
        return x.hasMatch() && w.hasMatch() && h.hasMatch() && x.captured(1).toInt() == 0 &&
               h.captured(1).toInt() > w.captured(1).toInt();
    }
    // The copy the restart started, once it runs; it becomes ours to end.
    void adoptTheRestartedCopy(qint64 first) {
        const QByteArray expected = QByteArray("--wait-for-exit") + '\0' + QByteArray::number(first);
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                    bool number = false;
                    const pid_t pid = pid_t(entry.toInt(&number));
                    if (!number) continue;
                    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
                    if (!commandLine.open(QIODevice::ReadOnly)) continue;
                    const QByteArray arguments = commandLine.readAll();
                    if (arguments.startsWith(quaylineExecutable.toLocal8Bit() + '\0') && arguments.contains(expected)) {
                        m_restarted.emplace_back(pid);
                        return true;
                    }
                }
                return false;
            },
            helperStartTimeout))
            << "no new copy waiting for " << first;
    }

    QRect m_inside, m_toggleRow;
    quint32 m_window = 0;
};

constexpr const char* changedSettings =
    "{'hasCompletedOnboarding': True, 'debugModeEnabled': True, 'enableMagnification': False, "
    "'dockPosition': '\"left\"', 'dockIconSize': 40.0, 'showGroupedAppsWhenRunning': True}";

TEST_F(BackupRestoreRun, export_reset_and_import_bring_every_setting_back_and_rebuild_the_dock_once) {
    ASSERT_TRUE(writePreferences(configHome(), QLatin1String(changedSettings)));
    // The copy the reset starts writes to the same error output, which must outlive the first copy's pipe.
    m_quayline.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return dockAlongTheLeftEdge(); }, helperStartTimeout));
    ASSERT_NO_FATAL_FAILURE(openBackupSection());

    const QString backup = exportPath("Everything.quaylinebackup");
    ASSERT_NO_FATAL_FAILURE(exportTo(backup));
    ASSERT_NO_FATAL_FAILURE(acceptAlert(QStringLiteral("Export Successful")));
    ASSERT_TRUE(QFileInfo::exists(backup));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    const QByteArray exported =
        runPython(QStringLiteral("print(json.dumps(plistlib.load(open(sys.argv[1], 'rb'))['defaults'], sort_keys=True, "
                                 "default=str))"),
                  {backup});
    ASSERT_TRUE(exported.contains("\"dockIconSize\": 40.0")) << exported.toStdString();
    EXPECT_FALSE(exported.contains("debugModeEnabled")); // not backed up

    // Reset, confirmed past the kit's default Cancel: the program starts again on factory settings.
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("reset defaults"), m_inside, m_toggleRow, &m_window));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(m_inside)).isEmpty(); }, helperStartTimeout));
    const QString backups = m_folder.fileLocations().backupsDirectory();
    const auto backupCount = [&] {
        return QDir(backups).entryList({QStringLiteral("*.quaylinebackup")}, QDir::Files).size();
    };
    const qsizetype dailyBackups = backupCount(); // the automatic backup of the first start
    const qint64 first = m_quayline.processId();
    ASSERT_TRUE(clickAt(session(), m_inside.topLeft() + QPoint(m_toggleRow.right() - 40, m_toggleRow.center().y())));
    const std::optional<quint32> confirmation = alertTitled(QStringLiteral("Reset all settings?"));
    ASSERT_TRUE(confirmation);
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*confirmation)}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space")}));
    ASSERT_TRUE(m_quayline.waitForFinished(int(helperStartTimeout.count()))) << "the first copy did not quit";
    ASSERT_NO_FATAL_FAILURE(adoptTheRestartedCopy(first));
    for (const char* key : {"dockPosition", "dockIconSize", "enableMagnification", "showGroupedAppsWhenRunning"})
        EXPECT_EQ(storedPreference(configHome(), QLatin1String(key)), QStringLiteral("None")) << key;
    EXPECT_TRUE(stored("debugModeEnabled", "True"));
    EXPECT_TRUE(stored("hasCompletedOnboarding", "True"));
    ASSERT_TRUE(waitUntil([&] { return (m_dock = dockWindow(session())).has_value(); }, helperStartTimeout))
        << "the new copy shows no dock";
    EXPECT_FALSE(dockAlongTheLeftEdge());

    // Import in the new copy.
    ASSERT_NO_FATAL_FAILURE(openBackupSection());
    const int before = rebuilds();
    ASSERT_NO_FATAL_FAILURE(importFrom(backup));
    ASSERT_NO_FATAL_FAILURE(acceptAlert(QStringLiteral("Import Complete")));
    EXPECT_TRUE(waitUntil([&] { return dockAlongTheLeftEdge(); }, helperStartTimeout))
        << "the dock stayed where it was";
    // The log is written on a thread of its own.
    EXPECT_TRUE(waitUntil([&] { return rebuilds() >= before + 1; }, helperStartTimeout));
    EXPECT_EQ(rebuilds(), before + 1) << "rebuilt more than once";
    // Every backed-up key as exported, the excluded ones as they were.
    EXPECT_EQ(runPython(QStringLiteral("exported = plistlib.load(open(sys.argv[1], 'rb'))['defaults']\n"
                                       "stored = plistlib.load(open(sys.argv[2], 'rb'))\n"
                                       "print([k for k in exported if stored.get(k) != exported[k]], "
                                       "stored.get('debugModeEnabled'), stored.get('hasCompletedOnboarding'))"),
                        {backup, preferencesFile(configHome())}),
              QByteArray("[] True True"));
    // The reset and the import each left a safety backup.
    EXPECT_EQ(backupCount(), dailyBackups + 2);
}

// Files no import takes: each says "Import Failed" and leaves the preferences file byte for byte as it was.
TEST_F(BackupRestoreRun, refused_files_fail_to_import_and_leave_the_preferences_as_they_were) {
    ASSERT_TRUE(writePreferences(configHome(), QLatin1String(changedSettings)));
    const QString fifo = exportPath("pipe.quaylinebackup");
    const QString big = exportPath("big.quaylinebackup");
    const QString text = exportPath("text.quaylinebackup");
    const QString deep = exportPath("deep.quaylinebackup");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        QFile sparse(big);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(64 * 1024 * 1024 + 1));
        QFile words(text);
        ASSERT_TRUE(words.open(QIODevice::WriteOnly));
        words.write("formatVersion = 1");
    }
    runPython(QStringLiteral("v = 1\nfor _ in range(300): v = [v]\n"
                             "open(sys.argv[1], 'wb').write(plistlib.dumps({'defaults': {'k': v}}, "
                             "fmt=plistlib.FMT_BINARY))\nprint('written')"),
              {deep});
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openBackupSection());
    const QDir backups(m_folder.fileLocations().backupsDirectory());
    const QStringList dailyBackups = backups.entryList({QStringLiteral("*.quaylinebackup")}, QDir::Files);
    for (const QString& file : {fifo, big, text, deep}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray preferences = fileBytes(preferencesFile(configHome()));
        ASSERT_NO_FATAL_FAILURE(importFrom(file));
        ASSERT_NO_FATAL_FAILURE(acceptAlert(QStringLiteral("Import Failed")));
        EXPECT_EQ(fileBytes(preferencesFile(configHome())), preferences);
    }
    // Not even a safety backup.
    EXPECT_EQ(backups.entryList({QStringLiteral("*.quaylinebackup")}, QDir::Files), dailyBackups);
    QString seen;
    EXPECT_TRUE(dockAlongTheLeftEdge(&seen)) << seen.toStdString();
}

// The runs whose alerts are read as a screen reader reads them, from the accessibility bus of their session.
class ExportFailureRun : public BackupRestoreRun {
protected:
    void SetUp() override {
        BackupRestoreRun::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    }
    // What the "Export Failed" alert says, once it shows; it is left showing.
    std::vector<std::string> exportFailure() const {
        EXPECT_TRUE(alertTitled(QStringLiteral("Export Failed"))) << "no \"Export Failed\"";
        std::vector<std::string> said;
        for (const QString& text : m_texts.textsOfWindow(m_quayline.processId(), QStringLiteral("Export Failed")))
            said.push_back(text.toStdString());
        return said;
    }

    // Made after the session bus of the base, and on it.
    AccessibleTexts m_texts;
};

// An export the file system stops part-way (the program ignores SIGXFSZ, its file size limit lowered from outside)
// keeps the file that was there; one into a "folder" that is a regular file writes nothing. Each alert says why. The
// export, with a setting of 2 MB, goes over the lowered limit while the debug log stays under it.
TEST_F(ExportFailureRun, exports_that_cannot_finish_keep_the_old_file_and_say_why) {
    using ::testing::Contains;
    using ::testing::HasSubstr;
    QString settings = QLatin1String(changedSettings);
    settings.replace(QStringLiteral("{"), QStringLiteral("{'longNote': 'n' * (2 * 1024 * 1024), "));
    ASSERT_TRUE(writePreferences(configHome(), settings));
    m_quayline.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_IGN); });
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openBackupSection());

    const QString old = exportPath("Old.quaylinebackup");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'o'));
    }
    const pid_t pid = pid_t(m_quayline.processId());
    rlimit before{};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, nullptr, &before), 0);
    rlimit small = before;
    small.rlim_cur = rlim_t(QFileInfo(debugLog()).size() + 512 * 1024);
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &small, nullptr), 0);
    ASSERT_NO_FATAL_FAILURE(exportTo(old, true));
    const std::optional<quint32> failed = alertTitled(QStringLiteral("Export Failed"));
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &before, nullptr), 0);
    ASSERT_TRUE(failed) << "no \"Export Failed\"";
    EXPECT_THAT(exportFailure(), Contains(HasSubstr("“Old.quaylinebackup” could not be written: File too large")));
    ASSERT_NO_FATAL_FAILURE(acceptAlert(QStringLiteral("Export Failed")));
    EXPECT_EQ(fileBytes(old), QByteArray(4096, 'o'));
    EXPECT_EQ(
        QDir(QFileInfo(old).path()).entryList({QStringLiteral("Old.quaylinebackup.*")}, QDir::Files | QDir::Hidden),
        QStringList());

    const QString plain = exportPath("plain");
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_NO_FATAL_FAILURE(exportTo(plain + QStringLiteral("/Backup.quaylinebackup")));
    const std::vector<std::string> notAFolder = exportFailure();
    EXPECT_THAT(notAFolder, Contains(HasSubstr("“Backup.quaylinebackup” could not be written: ")));
    EXPECT_THAT(notAFolder, Contains(HasSubstr("Not a directory")));
    ASSERT_NO_FATAL_FAILURE(acceptAlert(QStringLiteral("Export Failed")));
    EXPECT_EQ(QFileInfo(plain).size(), 0);
}

} // namespace
} // namespace quayline::test
