// A plug-in that aborts while it is made takes the program down once: the next start sets it aside and loads the
// rest.

#include "MarketplaceBundles.h"

#include "support/PrivatePreferencesFolder.h"
#include "widgets/framework/marketplace/PluginCrashGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace quayline {
namespace {

struct LaunchRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString output;
};

LaunchRun launch() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(WIDGET_PLUGIN_LAUNCH), {});
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus(), program.exitCode(), QString::fromUtf8(program.readAllStandardOutput())};
}

TEST(PluginCrashGuardTest, a_plug_in_aborting_while_it_is_made_kills_one_launch_and_is_quarantined_at_the_next) {
    test::PrivatePreferencesFolder home;
    ASSERT_TRUE(home.isValid());
    const QString widgets = home.fileLocations().productSupportDirectory() + QStringLiteral("/Widgets");
    const QString aborting = test::copyBundle(test::builtBundle(QStringLiteral("AbortingProbe")), widgets);
    ASSERT_FALSE(aborting.isEmpty());
    ASSERT_FALSE(test::copyBundle(test::builtBundle(QStringLiteral("HelloWidget")), widgets).isEmpty());
    const QString marker = home.fileLocations().productSupportDirectory() + QStringLiteral("/WidgetLoading.marker");

    const LaunchRun first = launch();
    EXPECT_TRUE(first.status == QProcess::CrashExit || first.exitCode != 0) << "the abort ends the program";
    EXPECT_EQ(first.output, QString());
    QFile left(marker);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly)) << "the marker outlives the crash";
    EXPECT_EQ(QString::fromUtf8(left.readAll()), aborting);

    const LaunchRun second = launch();
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, test::exampleId + QStringLiteral("\n")) << "the other bundles load";
    EXPECT_FALSE(QFileInfo::exists(aborting));
    EXPECT_TRUE(QFileInfo(aborting + QStringLiteral(".quarantined")).isDir()) << "set aside, not deleted";
    EXPECT_FALSE(QFileInfo::exists(marker));

    EXPECT_EQ(launch().output, test::exampleId + QStringLiteral("\n")) << "and stays aside";
}

TEST(PluginCrashGuardTest, a_marker_naming_no_bundle_folder_is_dropped_without_renaming_anything) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notABundle = folder.filePath(QStringLiteral("Widgets"));
    ASSERT_TRUE(QDir().mkpath(notABundle));
    PluginCrashGuard guard(folder.filePath(QStringLiteral("marker")));
    ASSERT_TRUE(guard.arm(notABundle));
    EXPECT_EQ(guard.quarantineLeftover(), std::nullopt);
    EXPECT_TRUE(QFileInfo(notABundle).isDir());
    EXPECT_FALSE(QFileInfo::exists(guard.markerPath()));

    const QString bundle = folder.filePath(QStringLiteral("X.bundle"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral(".quarantined")));
    ASSERT_TRUE(guard.arm(bundle));
    EXPECT_EQ(guard.quarantineLeftover(), bundle + QStringLiteral(".quarantined.2")) << "an earlier one is kept";
}

} // namespace
} // namespace quayline
