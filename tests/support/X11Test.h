#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace quayline::test {

// Base of x11 test suites: one private Xvfb session per suite, DISPLAY pointed at it and a
// QApplication on it (TestMain makes no application for the x11 label). A suite that needs other
// session options hides SetUpTestSuite:
//
//     class TrayTest : public X11Test {
//     public:
//         static void SetUpTestSuite() { startSession({.tray = true}); }
//     };
class X11Test : public ::testing::Test {
public:
    static void SetUpTestSuite() { startSession({}); }
    static void TearDownTestSuite() { endSession(); }

protected:
    void SetUp() override;

    // With options.tray, also waits until the application sees the system tray.
    static void startSession(XvfbSession::Options options);
    static void endSession();

    static XvfbSession& session() { return *s_session; }

private:
    static std::unique_ptr<XvfbSession> s_session;
    static std::unique_ptr<ScopedEnvironmentVariable> s_display;
    static std::unique_ptr<ScopedEnvironmentVariable> s_qpaPlatform;
    static std::unique_ptr<QApplication> s_application;
    static QString s_failure;
};

} // namespace quayline::test
