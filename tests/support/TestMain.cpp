#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// The executable's label (unit, ui or x11), built into it by quayline_test.
const char* quaylineTestLabel();

// `unit` tests get a QCoreApplication and `ui` tests a QApplication on the offscreen platform. x11
// suites derive from X11Test (support/X11Test.h), which starts their Xvfb and builds the QApplication
// on it. Every test sets its session bus itself: PrivateSessionBus where it needs one, none otherwise.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray label(quaylineTestLabel());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("QUAYLINE_PLATFORM", label == "x11" ? "x11" : "sim");
    // No test, and no program a test starts, reaches the public forecast and lyrics services: an address that is
    // not https turns them off. Tests that want them point these at their own loopback server.
    qputenv("QUAYLINE_FORECAST_URL", "off:");
    qputenv("QUAYLINE_LYRICS_URL", "off:");
    if (label == "ui") qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (label == "ui")
        app = std::make_unique<QApplication>(argc, argv);
    else if (label != "x11")
        app = std::make_unique<QCoreApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
