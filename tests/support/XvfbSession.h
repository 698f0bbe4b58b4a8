#pragma once

#include <QProcess>
#include <QString>

#include <memory>
#include <vector>

namespace quayline::test {

// A private X server with a window manager, for one test suite. Xvfb picks its own display
// number (-displayfd), so suites can run side by side.
class XvfbSession {
public:
    struct Options {
        int width = 1280;
        int height = 800;
        bool windowManager = true; // openbox
        bool compositor = false;   // xcompmgr
        bool tray = false;         // trayer
    };

    explicit XvfbSession(Options options);
    XvfbSession() : XvfbSession(Options{}) {}
    ~XvfbSession();

    bool isRunning() const { return !m_display.isEmpty(); }
    const QString& display() const { return m_display; } // ":N"
    const QString& errorMessage() const { return m_error; }

    // Starts a client on this display; it is ended with the session.
    QProcess* startClient(const QString& program, const QStringList& arguments);

private:
    bool startXvfb(const Options& options);
    QProcess* startHelper(const QString& program, const QStringList& arguments);

    QString m_display;
    QString m_error;
    std::vector<std::unique_ptr<QProcess>> m_processes; // ended in reverse order
};

} // namespace quayline::test
