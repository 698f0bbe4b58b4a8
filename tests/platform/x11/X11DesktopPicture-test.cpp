// The desktop picture on GNOME (GSettings on its key-file back end in a private folder) and on Xfce (xfconfd on a
// private bus), read back by the desktops' own tools; on any other desktop nothing is read or set.

#include "platform/x11/X11DesktopPicture.h"

#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace platform::x11 {
namespace {

using quayline::test::ScopedEnvironmentVariable;

// GLib keeps the first configuration folder and settings back end it sees: one for the whole suite.
class X11DesktopPictureTest : public ::testing::Test {
protected:
    // The folder comes first because its path goes into XDG_CONFIG_HOME. Both variables are in
    // place before a test creates an X11DesktopPicture or starts gsettings, and the child
    // processes inherit them.
    static void SetUpTestSuite() {
        s_folder = std::make_unique<QTemporaryDir>();
        s_config = std::make_unique<ScopedEnvironmentVariable>("XDG_CONFIG_HOME",
                                                               QFile::encodeName(s_folder->path() + "/config"));
        s_backend = std::make_unique<ScopedEnvironmentVariable>("GSETTINGS_BACKEND", "keyfile");
    }
    // Runs in reverse order of the setup, so the variable that points into the folder is gone
    // before the folder is deleted.
    static void TearDownTestSuite() {
        s_backend.reset();
        s_config.reset();
        s_folder.reset();
    }

    // Returns the program's standard output without its final newline. A program that does not
    // start or needs more than ten seconds gives a marker text that equals no expected value. The
    // exit status is not looked at, so a failed command shows only through the values read
    // afterwards.
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(10000)) return QStringLiteral("<timed out>");
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    // A GVariant string as gsettings prints it (in double quotes when it holds a single one), its quotes and escapes
    // undone.
    static QString unquoted(const QString& printed) {
        // Text without a matching pair of outer quotes is returned as it is. The size test comes
        // first because front and back need a character, and a lone quote would otherwise count as
        // both ends.
        if (printed.size() < 2 || printed.front() != printed.back() ||
            (printed.front() != u'\'' && printed.front() != u'"'))
            return printed;
        QString text;
        for (qsizetype i = 1; i + 1 < printed.size(); ++i) {
            // A backslash is dropped and the character after it is taken literally; the bound
            // keeps the closing quote from being taken as escaped. In the six characters 'a\\b',
            // index 2 is a backslash, so index 3 is appended and the result is a\b.
            if (printed[i] == u'\\' && i + 2 < printed.size()) ++i;
            text += printed[i];
        }
        return text;
    }
    // Asks a separate process, so the tests see what was really stored and not what the
    // X11DesktopPicture object remembers.
    static QString gnomeKey(const char* key) {
        return unquoted(run("gsettings", {"get", "org.gnome.desktop.background", QString::fromLatin1(key)}));
    }

    static std::unique_ptr<QTemporaryDir> s_folder;
    static std::unique_ptr<ScopedEnvironmentVariable> s_config;
    static std::unique_ptr<ScopedEnvironmentVariable> s_backend;
};

std::unique_ptr<QTemporaryDir> X11DesktopPictureTest::s_folder;
std::unique_ptr<ScopedEnvironmentVariable> X11DesktopPictureTest::s_config;
std::unique_ptr<ScopedEnvironmentVariable> X11DesktopPictureTest::s_backend;

TEST_F(X11DesktopPictureTest, on_gnome_a_path_with_a_quote_a_backslash_and_a_space_arrives_as_its_uri) {
    // The variable is a colon-separated list, so GNOME has to be recognised although it is not the
    // first name.
    const ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    ASSERT_EQ(X11DesktopPicture::currentDesktop(), X11DesktopPicture::Desktop::gnome);
    X11DesktopPicture picture;
    // No file is created here: setPicture has to accept an absolute path whether or not something
    // exists there.
    const QString path = s_folder->path() + QStringLiteral("/it's a \\ \"view\".png");
    ASSERT_TRUE(picture.setPicture(path));
    for (const char* key : {"picture-uri", "picture-uri-dark"}) {
        // Strict parsing turns a URI with a raw space into an invalid one with no scheme, so a
        // path stored without percent-encoding fails below.
        const QUrl uri(gnomeKey(key), QUrl::StrictMode);
        EXPECT_EQ(uri.scheme(), "file") << key;
        EXPECT_EQ(uri.toLocalFile(), path) << key;
    }
    EXPECT_EQ(picture.currentPicture(false), path);
    // Only the dark key changes, which shows that the argument of currentPicture selects between
    // the two keys.
    run("gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", "file:///dark.png"});
    // Another program's change reaches this one's settings through the main loop.
    EXPECT_TRUE(quayline::test::waitUntil([&] { return picture.currentPicture(true) == "/dark.png"; }))
        << "the dark scheme's own picture";
    run("gsettings", {"set", "org.gnome.desktop.background", "picture-uri", "https://example.invalid/x.png"});
    EXPECT_TRUE(quayline::test::waitUntil([&] { return !picture.currentPicture(false); })) << "no local file";
    EXPECT_FALSE(picture.setPicture("relative.png"));
}

TEST_F(X11DesktopPictureTest, on_xfce_every_workspace_of_every_monitor_gets_the_picture) {
    const ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "XFCE");
    const quayline::test::PrivateSessionBus bus({"/usr/share/dbus-1/services/org.xfce.Xfconf.service"});
    ASSERT_TRUE(bus.isRunning()) << bus.errorMessage().toStdString();
    const QStringList properties{"/backdrop/screen0/monitorVirtual-1/workspace0/last-image",
                                 "/backdrop/screen0/monitorVirtual-1/workspace1/last-image",
                                 "/backdrop/screen0/monitorHDMI-1/workspace0/last-image"};
    // The -n option creates a property that does not exist yet, and needs the type from -t.
    for (const QString& property : properties)
        run("xfconf-query", {"-c", "xfce4-desktop", "-p", property, "-n", "-t", "string", "-s", "/old.png"});
    // A neighbour of last-image in the same workspace, used below to show that setting the picture
    // leaves other properties alone.
    run("xfconf-query", {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorVirtual-1/workspace0/image-style",
                         "-n", "-t", "int", "-s", "5"});
    X11DesktopPicture picture;
    // All three properties hold the same value, so the result does not depend on which view is
    // taken as the current one.
    EXPECT_EQ(picture.currentPicture(false), "/old.png");
    const QString path = s_folder->path() + QStringLiteral("/it's a \\ view.png");
    ASSERT_TRUE(picture.setPicture(path));
    for (const QString& property : properties)
        EXPECT_EQ(run("xfconf-query", {"-c", "xfce4-desktop", "-p", property}), path) << property.toStdString();
    EXPECT_EQ(run("xfconf-query", {"-c", "xfce4-desktop", "-p",
                                   "/backdrop/screen0/monitorVirtual-1/workspace0/image-style"}),
              "5")
        << "nothing else is touched";
    EXPECT_EQ(picture.currentPicture(false), path);
}

struct XfceViewCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* monitor;
    int workspace;
    const char* expected; // empty: none
};

// Needs neither the settings folder nor a bus, because xfceCurrentImage works on the map it is
// given.
class XfceCurrentImageTest : public ::testing::TestWithParam<XfceViewCase> {};

TEST_P(XfceCurrentImageTest, reads_the_current_monitor_and_workspace) {
    // QVariantMap sorts by key, so HDMI-1 comes before Virtual-1 whatever the order of insertion.
    QVariantMap images;
    images.insert("/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/hdmi-0.png");
    images.insert("/backdrop/screen0/monitorVirtual-1/workspace0/last-image", "/virtual-0.png");
    // This value is wrapped in a QDBusVariant, so the lookup has to unwrap it before it finds the
    // path.
    images.insert("/backdrop/screen0/monitorVirtual-1/workspace1/last-image", QVariant::fromValue(QDBusVariant("/virtual-1.png")));
    images.insert("/backdrop/screen0/monitorVirtual-1/workspace2/last-image", "relative.png");
    // The value looks like a usable path, but the key does not end in last-image, so it must not
    // be chosen.
    images.insert("/backdrop/screen0/monitorVirtual-1/workspace3/image-style", "/style.png");
    const std::optional<QString> chosen =
        X11DesktopPicture::xfceCurrentImage(images, QString::fromLatin1(GetParam().monitor), GetParam().workspace);
    // No result is compared as an empty string, so it fails against a row that names a path.
    EXPECT_EQ(chosen.value_or(QString()), QString::fromLatin1(GetParam().expected));
}

// An exact match wins; otherwise another view stands in. DP-9 has no entry, so workspace 1 is
// found on Virtual-1; HDMI-1 has no workspace 5, so its workspace 0 is used. Workspace 2 of
// Virtual-1 holds a relative path, so the choice falls to workspace 0 of the same monitor, not to
// HDMI-1.
INSTANTIATE_TEST_SUITE_P(
    Views, XfceCurrentImageTest,
    ::testing::Values(XfceViewCase{"ExactSecondWorkspace", "Virtual-1", 1, "/virtual-1.png"},
                      XfceViewCase{"ExactOtherMonitor", "HDMI-1", 0, "/hdmi-0.png"},
                      XfceViewCase{"WorkspaceOnAnotherMonitor", "DP-9", 1, "/virtual-1.png"},
                      XfceViewCase{"MonitorOnAnotherWorkspace", "HDMI-1", 5, "/hdmi-0.png"},
                      XfceViewCase{"RelativePathSkipped", "Virtual-1", 2, "/virtual-0.png"},
                      XfceViewCase{"UnknownViewFirstByName", "", -1, "/hdmi-0.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XfceCurrentImage, nothing_without_a_last_image) {
    QVariantMap images;
    images.insert("/backdrop/screen0/monitorVirtual-1/workspace0/image-style", "/style.png");
    // Monitor and workspace both match the entry here, so only the property's name can rule it
    // out.
    EXPECT_FALSE(X11DesktopPicture::xfceCurrentImage(images, "Virtual-1", 0));
}

TEST_F(X11DesktopPictureTest, elsewhere_nothing_is_read_or_set) {
    const ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "LXQt");
    X11DesktopPicture picture;
    EXPECT_EQ(picture.currentPicture(false), std::nullopt);
    // The path is absolute, unlike the one refused on GNOME, so the refusal comes from the desktop
    // and not from the path.
    EXPECT_FALSE(picture.setPicture(s_folder->path() + "/a.png"));
}

} // namespace
} // namespace platform::x11
