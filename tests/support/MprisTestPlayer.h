#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

namespace quayline::test {

// A media player on its own bus connection, as a program on the session bus offers one: the name
// "org.mpris.MediaPlayer2.<suffix>", the object /org/mpris/MediaPlayer2 with its two interfaces' properties,
// which the test sets, and the player's methods, which it records. Property changes are signalled as players do:
// PropertiesChanged with the changed values, never for Position.
class MprisTestPlayer : public QDBusVirtualObject {
    Q_OBJECT
public:
    // The connection is the player's own; it should not be shared with anything under test.
    MprisTestPlayer(QDBusConnection connection, const QString& suffix, QVariantMap application, QVariantMap player);
    ~MprisTestPlayer() override;

    bool isRegistered() const { return m_registered; }
    QString serviceName() const { return m_serviceName; }
    QDBusConnection& connection() { return m_connection; }

    // Sets player properties and signals them (a Position is stored silently).
    void setPlayer(const QVariantMap& changes);
    void seeked(qlonglong microseconds);
    // The method calls received, as "Name" or "Name arg arg".
    const QStringList& calls() const { return m_calls; }

    // A PropertiesChanged of the player interface from any connection: what a stranger could send.
    static void sendPlayerChange(QDBusConnection& from, const QVariantMap& changes);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection;
    QString m_serviceName;
    QVariantMap m_application;
    QVariantMap m_player;
    QStringList m_calls;
    bool m_registered = false;
};

} // namespace quayline::test
