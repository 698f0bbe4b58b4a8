#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// `unit` tests run without a display; `ui` and `x11` tests get a QApplication. x11 fixtures start
// their own Xvfb and connect to it themselves, so their QApplication is built by the fixture.
// Every test sets its session bus itself: a private one where it needs a bus, none otherwise.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray label = qgetenv("QUAYLINE_TEST_LABEL");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("QUAYLINE_PLATFORM", label == "x11" ? "x11" : "sim");
    if (label == "ui") qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (label == "ui")
        app = std::make_unique<QApplication>(argc, argv);
    else if (label != "x11")
        app = std::make_unique<QCoreApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
