#pragma once

#include "platform/BadgeSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QMutex>

#include <deque>
#include <functional>

class QDBusServiceWatcher;

namespace platform::x11 {

// Badges from the launcher-entry signals on the session bus: "Update" with the application's
// "application://<desktop-id>.desktop" and its count, count-visible, progress, progress-visible and
// urgent properties. An entry lasts while the sender that set it is on the bus. Entries are kept for every
// application `isKnown` names and for at most `otherLimit` others, the oldest going first. Without a bus it
// logs once and stays off.
class X11BadgeSource : public BadgeSource {
    Q_OBJECT
public:
    static constexpr int otherLimit = 32;
    using KnownApp = std::function<bool(const QString& appId)>;

    explicit X11BadgeSource(QDBusConnection bus, KnownApp isKnown = {});
    ~X11BadgeSource() override;

    bool isAvailable() const override { return m_bus.isConnected(); }
    std::optional<LauncherBadge> badge(const QString& appId) const override;

    // The desktop-file id of an "application://" address; empty when it is none.
    static QString appIdOfUri(const QString& uri);

private Q_SLOTS:
    void onUpdate(const QDBusMessage& message);
    void senderLeft(const QString& sender);

private:
    // What one sender has said about one application; absent properties keep their last value.
    struct Entry {
        QString sender;
        qint64 count = 0;
        bool countVisible = false;
        double progress = 0;
        bool progressVisible = false;
        bool urgent = false;
    };

    std::optional<LauncherBadge> badgeLocked(const QString& appId) const;
    // Follows `sender` until it leaves the bus, from now on or already gone.
    void watchSender(const QString& sender);

    QDBusConnection m_bus;
    KnownApp m_isKnown;
    // The senders of the entries: a watch on every name would wake the dock for each program that comes and goes.
    QDBusServiceWatcher* m_senders = nullptr;
    mutable QMutex m_lock;           // the entries, read from any thread
    QHash<QString, Entry> m_entries; // by application id
    std::deque<QString> m_others;    // the ids not known, oldest first
};

} // namespace platform::x11
