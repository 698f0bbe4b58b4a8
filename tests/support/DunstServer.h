#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quayline::test {

// A real notification server (dunst) on the session bus and display the test has (DBUS_SESSION_BUS_ADDRESS and
// DISPLAY), with a configuration of its own; ended with this object. Not running when dunst is not installed.
class DunstServer {
public:
    DunstServer();
    ~DunstServer();
    DunstServer(const DunstServer&) = delete;
    DunstServer& operator=(const DunstServer&) = delete;

    bool isRunning() const { return m_running; }
    void stop();

    // What it shows now and what it has closed (newest first), read from its own command interface; none when
    // it does not answer.
    std::optional<int> displayedCount() const;
    // The summaries and application names of the closed notifications, newest first.
    struct Closed {
        QString summary;
        QString body;
        QString appName;
    };
    std::optional<QList<Closed>> history() const;
    // Closes everything it shows, as the user dismissing them does.
    bool closeAll() const;

private:
    QDBusConnection bus() const;

    QTemporaryDir m_folder;
    QProcess m_daemon;
    bool m_running = false;
};

} // namespace quayline::test
