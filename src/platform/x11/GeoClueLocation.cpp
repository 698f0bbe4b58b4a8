/*
 * Gets positions from GeoClue through a chain of asynchronous D-Bus calls: get a client, set its
 * desktop id and accuracy, start it, then read each location object it announces. Each start takes
 * a new number in m_run, and replies carrying an older number are dropped, so a client can be
 * ended at any step. One client serves both access requests and position updates; m_wantsPositions
 * decides whether it keeps running once access is granted. Failures end in refuse(), disable() or
 * the failed signal.
 */
#include "platform/x11/GeoClueLocation.h"

#include "platform/x11/DBusValues.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <cmath>

namespace platform::x11 {
namespace {
Q_LOGGING_CATEGORY(locationLog, "quayline.platform.location")

const QString geoClueService = QStringLiteral("org.freedesktop.GeoClue2");
const QString managerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");
const QString managerInterface = QStringLiteral("org.freedesktop.GeoClue2.Manager");
const QString clientInterface = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString locationInterface = QStringLiteral("org.freedesktop.GeoClue2.Location");
using dbus::propertiesInterface;
constexpr int callTimeoutMs = 10'000;

// Sends the call without blocking and hands the typed reply to the handler. Reply lists the
// expected result types, none for a call that returns nothing; a reply of other types counts as an
// error. The watcher is a child of the context, so no handler runs once the context is destroyed.
template <class... Reply, class Handler>
void whenAnswered(QObject* context, const QDBusConnection& bus, const QDBusMessage& call, Handler handler) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         handler(QDBusPendingReply<Reply...>(*finished));
                     });
}

// Tells a missing service or bus from a call that failed. A timeout is not among these, so it
// leads to the failed signal and leaves the service enabled. NameHasNoOwner is compared by name
// because QDBusError has no type for it.
bool isAbsent(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           error.type() == QDBusError::Disconnected;
}

// GeoClue's Timestamp is (seconds, microseconds) since 1970.
QDateTime timestampOf(const QVariant& value) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    quint64 seconds = 0;
    quint64 microseconds = 0;
    argument.beginStructure();
    argument >> seconds >> microseconds;
    argument.endStructure();
    // Zero seconds means no usable time, and the bound of 2^40 seconds keeps the product below
    // from overflowing. The invalid result makes readLocation() use the current time.
    if (seconds == 0 || seconds > quint64(1) << 40) return {};
    // For example, (1700000000, 250000) becomes 1700000000250 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds) * 1000 + qint64(microseconds / 1000), Qt::UTC);
}

} // namespace

GeoClueLocation::GeoClueLocation(QDBusConnection systemBus, QString desktopId)
    : m_bus(std::move(systemBus))
    , m_desktopId(std::move(desktopId)) {}

GeoClueLocation::~GeoClueLocation() {
    endClient();
}

Location::Authorization GeoClueLocation::authorizationStatus() const {
    // A disabled service hides whatever m_status holds.
    return m_servicesEnabled ? m_status : Authorization::restricted;
}

void GeoClueLocation::requestWhenInUseAuthorization() {
    // GeoClue asks its agent when a client starts; the answer is Start's.
    if (!m_running) startClient();
}

void GeoClueLocation::startUpdating() {
    m_wantsPositions = true;
    if (!m_running) startClient();
}

// Ends the client even while an access request is still waiting on it, since both share the one
// client.
void GeoClueLocation::stopUpdating() {
    m_wantsPositions = false;
    endClient();
}

void GeoClueLocation::startClient() {
    if (!m_bus.isConnected()) {
        // Told later, as every other answer is.
        QMetaObject::invokeMethod(
            this, [this] { disable(QStringLiteral("no system bus")); }, Qt::QueuedConnection);
        return;
    }
    m_running = true;
    m_started = false;
    // Ending a client raises m_run as well: run 1, stopped and started again, is followed by run
    // 3. A late reply for run 1 then fails isCurrent(), where m_running alone would let it
    // through.
    const quint64 run = ++m_run;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(geoClueService, managerPath, managerInterface, QStringLiteral("GetClient"));
    whenAnswered<QDBusObjectPath>(this, m_bus, call, [this, run](const QDBusPendingReply<QDBusObjectPath>& reply) {
        if (!isCurrent(run)) return;
        if (reply.isError()) {
            if (isAbsent(reply.error())) return disable(reply.error().message());
            // There is no client path yet, so nothing has to be disconnected or stopped, and a
            // later request can start afresh.
            m_running = false;
            Q_EMIT failed(1, reply.error().message());
            return;
        }
        m_clientPath = reply.value().path();
        // Connected before Start is sent, so the first location announced is not missed.
        m_bus.connect(geoClueService, m_clientPath, clientInterface, QStringLiteral("LocationUpdated"), this,
                      SLOT(onLocationUpdated(QDBusObjectPath, QDBusObjectPath)));
        configureClient(run);
    });
}

void GeoClueLocation::configureClient(quint64 run) {
    QDBusMessage desktopId =
        QDBusMessage::createMethodCall(geoClueService, m_clientPath, propertiesInterface, QStringLiteral("Set"));
    desktopId << clientInterface << QStringLiteral("DesktopId") << QVariant::fromValue(QDBusVariant(m_desktopId));
    QDBusMessage accuracy =
        QDBusMessage::createMethodCall(geoClueService, m_clientPath, propertiesInterface, QStringLiteral("Set"));
    accuracy << clientInterface << QStringLiteral("RequestedAccuracyLevel")
             << QVariant::fromValue(QDBusVariant(QVariant::fromValue(neighbourhoodAccuracyLevel)));
    // The calls are chained so that both properties are answered before Start is sent. A refused
    // property is only logged, and Start then decides the outcome.
    whenAnswered<>(this, m_bus, desktopId, [this, run, accuracy](const QDBusPendingReply<>& first) {
        if (!isCurrent(run)) return;
        if (first.isError()) qCWarning(locationLog) << "GeoClue refused the desktop id:" << first.error().message();
        whenAnswered<>(this, m_bus, accuracy, [this, run](const QDBusPendingReply<>& second) {
            if (!isCurrent(run)) return;
            if (second.isError())
                qCWarning(locationLog) << "GeoClue refused the accuracy level:" << second.error().message();
            startGeoClue(run);
        });
    });
}

void GeoClueLocation::startGeoClue(quint64 run) {
    const QDBusMessage start =
        QDBusMessage::createMethodCall(geoClueService, m_clientPath, clientInterface, QStringLiteral("Start"));
    whenAnswered<>(this, m_bus, start, [this, run](const QDBusPendingReply<>& reply) {
        if (!isCurrent(run)) return;
        if (reply.isError()) {
            // Only AccessDenied counts as a refusal; other errors leave m_status as it was.
            if (reply.error().type() == QDBusError::AccessDenied) return refuse(reply.error().message());
            if (isAbsent(reply.error())) return disable(reply.error().message());
            const QString message = reply.error().message();
            endClient();
            Q_EMIT failed(1, message);
            return;
        }
        m_started = true;
        // Compared before the assignment, so restarting an authorized client does not announce the
        // same status again.
        const bool changed = m_status != Authorization::authorizedWhenInUse;
        m_status = Authorization::authorizedWhenInUse;
        // Told first: a listener that wants positions now keeps this client running.
        if (changed) Q_EMIT authorizationChanged();
        // Access alone was asked for: the answer is in, positions are not wanted.
        if (isCurrent(run) && !m_wantsPositions) endClient();
    });
}

void GeoClueLocation::onLocationUpdated(const QDBusObjectPath&, const QDBusObjectPath& newLocation) {
    // A signal already on its way can arrive after the client was ended, and the path "/" stands
    // for no location.
    if (!m_running || newLocation.path().isEmpty() || newLocation.path() == QLatin1String("/")) return;
    readLocation(newLocation);
}

void GeoClueLocation::readLocation(const QDBusObjectPath& path) {
    QDBusMessage getAll =
        QDBusMessage::createMethodCall(geoClueService, path.path(), propertiesInterface, QStringLiteral("GetAll"));
    getAll << locationInterface;
    // No new run starts here: the read belongs to the current one, and its reply is dropped if
    // that client has ended by then.
    const quint64 run = m_run;
    whenAnswered<QVariantMap>(this, m_bus, getAll, [this, run](const QDBusPendingReply<QVariantMap>& reply) {
        if (!isCurrent(run) || reply.isError()) return;
        const QVariantMap properties = reply.value();
        bool latitudeOk = false;
        bool longitudeOk = false;
        Fix fix;
        fix.latitude = dbus::unwrapped(properties.value(QStringLiteral("Latitude"))).toDouble(&latitudeOk);
        fix.longitude = dbus::unwrapped(properties.value(QStringLiteral("Longitude"))).toDouble(&longitudeOk);
        // A missing property fails its conversion, and NaN has to be caught by isfinite() because
        // it would pass both range comparisons. A rejected reading leaves m_lastFix untouched.
        if (!latitudeOk || !longitudeOk || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude) ||
            std::abs(fix.latitude) > 90 || std::abs(fix.longitude) > 180)
            return;
        fix.timestamp = timestampOf(dbus::unwrapped(properties.value(QStringLiteral("Timestamp"))));
        if (!fix.timestamp.isValid()) fix.timestamp = QDateTime::currentDateTimeUtc();
        m_lastFix = fix;
        Q_EMIT locationsUpdated({fix});
    });
}

void GeoClueLocation::endClient() {
    if (!m_running) return;
    m_running = false;
    ++m_run;
    if (m_clientPath.isEmpty()) return;
    // The arguments have to match those of the connect call in startClient() for the subscription
    // to be removed.
    m_bus.disconnect(geoClueService, m_clientPath, clientInterface, QStringLiteral("LocationUpdated"), this,
                     SLOT(onLocationUpdated(QDBusObjectPath, QDBusObjectPath)));
    if (m_started) {
        const QDBusMessage stop =
            QDBusMessage::createMethodCall(geoClueService, m_clientPath, clientInterface, QStringLiteral("Stop"));
        // The reply is not awaited, so this also works from the destructor.
        m_bus.asyncCall(stop, callTimeoutMs);
    }
    m_started = false;
    m_clientPath.clear();
}

void GeoClueLocation::refuse(const QString& reason) {
    if (!m_refusalLogged) {
        m_refusalLogged = true;
        qCInfo(locationLog) << "GeoClue refused the location:" << reason;
    }
    // Ended before the signal, so a listener that asks again from its handler finds m_running
    // false and gets a new client.
    endClient();
    m_status = Authorization::denied;
    Q_EMIT authorizationChanged();
}

void GeoClueLocation::disable(const QString& reason) {
    if (!m_absenceLogged) {
        m_absenceLogged = true;
        qCInfo(locationLog) << "No GeoClue, so no location:" << reason;
    }
    endClient();
    // Set before the signal, so a listener that reads authorizationStatus() already gets
    // restricted.
    m_servicesEnabled = false;
    Q_EMIT authorizationChanged();
}

} // namespace platform::x11
