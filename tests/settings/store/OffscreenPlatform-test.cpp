/*
 * Checks that the tests' QGuiApplication uses Qt's offscreen platform plugin.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

TEST(OffscreenPlatform, view_tests_run_on_the_offscreen_platform) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
