/*
 * Checks that a scoped temporary home takes over the environment while it lives and gives it back
 * when it goes. The test notes the environment first, compares inside an inner block what the
 * environment yields with what the folder object reports, and looks again once the end of the
 * block has run the destructor.
 */
#include "support/PrivatePreferencesFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <sys/stat.h>

using quayline::test::PrivatePreferencesFolder;

TEST(PrivatePreferencesFolder, points_the_product_and_the_environment_at_one_temporary_home) {
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so being set
    // is asked for separately.
    const bool runtimeWasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    // Outlives the block, because the path is needed after the folder object is gone.
    QString root;
    {
        PrivatePreferencesFolder folder;
        ASSERT_TRUE(folder.isValid());
        root = folder.path();
        const auto fromEnvironment = platform::FileLocations::fromEnvironment();
        EXPECT_EQ(fromEnvironment.preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
                  folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")));
        EXPECT_EQ(fromEnvironment.productSupportDirectory(), folder.fileLocations().productSupportDirectory());
        EXPECT_TRUE(folder.fileLocations().preferencesDirectory().startsWith(root + QLatin1Char('/')));
        const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
        EXPECT_EQ(folder.fileLocations().temporaryDirectory(), runtime);
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(runtime).constData(), &info), 0);
        // st_mode also carries the file type; the mask leaves the permission bits, which must give
        // the owner everything and others nothing.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), configBefore);
    EXPECT_EQ(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), runtimeWasSet);
    EXPECT_FALSE(QFileInfo::exists(root)) << "the folder is removed with it";
}
