#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>

TEST(XvfbSession, starts_a_private_display_with_a_window_manager) {
    quayline::test::XvfbSession session;
    ASSERT_TRUE(session.isRunning()) << session.errorMessage().toStdString();
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("window id")) << "openbox did not take the root window";
}
