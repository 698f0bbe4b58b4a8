#pragma once

#include "platform/Notifications.h"
#include "platform/Scheduler.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>

#include <optional>

class QDBusServiceWatcher;

namespace platform {
class Clock;
}

namespace platform::x11 {

// Scheduled notifications on the desktop's notification server (org.freedesktop.Notifications). The server shows
// a notification only when told to, so the requests wait here, in a list kept in a file of the user's own (0600)
// across launches, and each is sent when its moment comes while the program runs (counted on the continuous
// clock, so a moment passed in a sleep is shown soon after waking). Shown ones are tracked by the server's id until
// it reports them closed. Available while the program is on a session bus, whether a server runs or not: the
// requests wait all the same, and at each moment the server is asked (started, if the bus can start one); one that
// comes later is used from then on, and while none answers nothing is shown (the timers chime all the same).
// Main thread.
class X11Notifications : public Notifications {
    Q_OBJECT
public:
    struct Options {
        QString appName;      // the program's name, as the server shows it
        QString appIcon;      // an icon name of the theme
        QString desktopEntry; // the desktop entry's name, without ".desktop"
        QString pendingFile;  // where the waiting requests are kept; none when empty
    };

    X11Notifications(QDBusConnection bus, Scheduler& scheduler, const Clock& clock, Options options);
    ~X11Notifications() override;

    bool isAvailable() const override { return m_bus.isConnected(); }
    QStringList pendingIdentifiers() const override;
    QStringList deliveredIdentifiers() const override;
    void removePending(const QStringList& identifiers) override;
    void removeDelivered(const QStringList& identifiers) override;
    // The desktop asks the user nothing.
    bool requestAuthorization() override { return isAvailable(); }
    void add(const NotificationRequest& request) override;

    // Whether a notification server answered on the bus, and its capabilities as it answered (empty while none).
    bool serverAnswers() const { return m_serverAnswers; }
    // Whether the server has been asked and has not answered yet.
    bool isAsking() const { return m_probing; }
    const QStringList& capabilities() const { return m_capabilities; }

    // Most requests kept waiting; more are refused (logged).
    static constexpr int pendingLimit = 256;

Q_SIGNALS:
    void serverAnswersChanged(bool answers);
    // The server has shown (or replaced) the notification under `identifier` and numbered it `serverId`.
    void shown(const QString& identifier, quint32 serverId);
    // The server reported that the user chose `action` ("default": a click on the notification).
    void actionInvoked(const QString& identifier, const QString& action);

private Q_SLOTS:
    void onNotificationClosed(uint id, uint reason);
    void onActionInvoked(uint id, const QString& action);

private:
    struct Pending {
        NotificationRequest request;
        Scheduler::Token token = 0;
    };
    struct Delivered {
        quint32 serverId = 0; // 0 until the server has answered
        bool inFlight = false;
        quint64 sequence = 0; // of the last Notify sent for it
        // Shown again before the server answered: sent once it has, replacing the first.
        std::optional<NotificationRequest> next;
    };

    void probe();
    void setServerAnswers(bool answers, const QStringList& capabilities);
    void arm(Pending& pending);
    void fire(const QString& identifier);
    void show(const NotificationRequest& request);
    void sendNotify(const NotificationRequest& request, quint32 replacesId);
    void close(quint32 serverId);
    std::optional<QString> identifierOf(quint32 serverId) const;
    void load();
    void save() const;

    QDBusConnection m_bus;
    Scheduler& m_scheduler;
    const Clock& m_clock;
    Options m_options;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_serverAnswers = false;
    bool m_reportedMissing = false;
    int m_probes = 0;
    bool m_probing = false;
    // Due while no server was known to answer: shown if the probe sent for them finds one, else dropped.
    QList<NotificationRequest> m_awaitingServer;
    quint64 m_sequence = 0;
    QStringList m_capabilities;
    QList<Pending> m_pending;
    QHash<QString, Delivered> m_delivered;
    // Ids the server reported closed before they were known here (newest last).
    static constexpr qsizetype unclaimedLimit = 64;
    QList<quint32> m_unclaimedClosed;
};

} // namespace platform::x11
