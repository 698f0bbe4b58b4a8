#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace quayline::test {

// What a program's windows say, read as a screen reader reads them: an accessibility bus for the session bus the
// test uses (at-spi-bus-launcher, started with accessibility on, its socket in a folder of its own), and the texts
// the program publishes there. A Qt program started on that session bus once this runs publishes its widgets;
// nothing else of the machine sees the bus. Every call on it is bounded; the launcher and its bus end with this.
class AccessibleTexts {
public:
    AccessibleTexts();
    ~AccessibleTexts();
    AccessibleTexts(const AccessibleTexts&) = delete;
    AccessibleTexts& operator=(const AccessibleTexts&) = delete;

    bool isRunning() const { return m_bus.isConnected(); }
    const QString& errorMessage() const { return m_error; }

    // The names and texts of the parts of the program `pid`'s window named `title` (an alert's title, its text
    // and informative text, its buttons), in tree order; empty when no such window shows its parts within `timeout`.
    QStringList textsOfWindow(qint64 pid, const QString& title,
                              std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // The same of only the parts on screen: a hidden part, and all inside it, is left out.
    QStringList shownTextsOfWindow(qint64 pid, const QString& title,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // Presses the first part on screen named `name` in the window named `title` (a button's default action), as a
    // screen reader's user does; false when none was there and pressed within `timeout`.
    bool press(qint64 pid, const QString& title, const QString& name,
               std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

private:
    QString connectionOf(qint64 pid) const;
    QStringList textsOnce(const QString& connection, const QString& title, bool onlyShown) const;
    QStringList collect(qint64 pid, const QString& title, std::chrono::milliseconds timeout, bool onlyShown) const;

    QTemporaryDir m_runtime;
    QProcess m_launcher;
    QString m_busName;
    QDBusConnection m_bus{QString()};
    QString m_error;
};

} // namespace quayline::test
