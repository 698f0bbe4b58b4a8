#include "platform/x11/X11Updater.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using platform::x11::X11Updater;

namespace {

struct StartCase {
    const char* name;
    const char* feedUrl;
    const char* publicKey;
    bool starts;
    const char* errorPart; // a part of the reason when it does not start
};

class X11UpdaterStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(X11UpdaterStart, starts_only_with_an_https_feed_and_a_signing_key) {
    const StartCase& row = GetParam();
    X11Updater updater(QString::fromLatin1(row.feedUrl), QString::fromLatin1(row.publicKey));
    QString error;
    EXPECT_EQ(updater.start(&error), row.starts);
    EXPECT_EQ(updater.isStarted(), row.starts);
    if (row.starts)
        EXPECT_TRUE(error.isEmpty());
    else
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
    // No feed reader in this build: nothing can be checked either way.
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(updater.lastUpdateCheckDate().isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, X11UpdaterStart,
    ::testing::Values(StartCase{"NoFeed", "", "", false, "No update feed address is configured"},
                      StartCase{"PlainHttp", "http://updates.example.org/feed.xml", "a2V5", false, "not an https"},
                      StartCase{"NotAnAddress", "updates", "a2V5", false, "not an https"},
                      StartCase{"NoKey", "https://updates.example.org/feed.xml", "", false, "public key"},
                      StartCase{"Configured", "https://updates.example.org/feed.xml", "a2V5", true, ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(X11Updater, automatic_checks_stay_off_until_started) {
    X11Updater updater(QStringLiteral("https://updates.example.org/feed.xml"), QStringLiteral("a2V5"));
    QSignalSpy changes(&updater, &X11Updater::automaticallyChecksForUpdatesChanged);
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    ASSERT_TRUE(updater.start(nullptr));
    updater.setAutomaticallyChecksForUpdates(true);
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
