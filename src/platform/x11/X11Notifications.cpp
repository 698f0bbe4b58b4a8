/*
 * Shows desktop notifications through the session bus service org.freedesktop.Notifications, at a
 * set moment, at intervals or daily, and keeps the waiting ones in a JSON file. A request waits in
 * m_pending with a timer; fire() decides whether it is really due and passes it to show(), which
 * sends it, or queues it and probes while no server is known to answer. What was sent lives in
 * m_delivered, one entry per identifier, and gets its server number from the asynchronous reply.
 * m_probes and the sequence of an entry tell current answers from outdated ones.
 */
#include "platform/x11/X11Notifications.h"

#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "platform/WholeFileWrite.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace platform::x11 {

namespace {
// The info threshold keeps the debug lines about closed and unshown notifications silent unless
// logging rules turn them on.
Q_LOGGING_CATEGORY(notificationsLog, "quayline.platform.notifications", QtInfoMsg)

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// A server that hangs ends a call with an error after this time, so a probe cannot stay open for
// good and block later ones.
constexpr int callTimeoutMs = 5000;
constexpr qint64 pendingFileLimit = 1024 * 1024;
// Longer waits are cut into pieces of this length (and checked against the wall clock when they end).
constexpr qint64 longestWaitMs = 366LL * 24 * 60 * 60 * 1000;

// Only builds the message; nothing is sent until it is passed to asyncCall.
QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(service, objectPath, interface, method);
}

// The server may read the body as markup when it says so: our texts are plain.
QString plainForMarkup(const QString& text) {
    // An ampersand or angle bracket becomes an entity, so the server displays the character
    // instead of reading a tag.
    return text.toHtmlEscaped();
}

// The next moment, after `after`, whose wall-clock time of the local zone is hour:minute.
QDateTime nextDaily(const NotificationTrigger::Daily& daily, const QDateTime& after) {
    // Clamped because QTime is invalid outside 0 to 23 and 0 to 59, and an invalid time would give
    // no usable wait.
    const QTime time(std::clamp(daily.hour, 0, 23), std::clamp(daily.minute, 0, 59));
    const QDateTime local = after.toLocalTime();
    QDateTime next(local.date(), time);
    // Equal counts as past, so the result is strictly later: for 9:00, Monday 8:30 gives Monday
    // 9:00, but Monday 9:00:00 gives Tuesday. The date is advanced rather than 24 hours added,
    // which keeps the wall-clock time when the zone changes its offset.
    if (next <= local) next = QDateTime(local.date().addDays(1), time);
    return next;
}

// Writes exactly one of the keys "at", "every" and "daily"; fromJson() recognises the trigger by
// which one is present, so both must change together.
QJsonObject toJson(const NotificationRequest& request) {
    QJsonObject object{{QStringLiteral("identifier"), request.identifier},
                       {QStringLiteral("title"), request.title},
                       {QStringLiteral("body"), request.body},
                       {QStringLiteral("silent"), request.silent}};
    if (const auto* at = std::get_if<NotificationTrigger::At>(&request.trigger.when))
        object.insert(QStringLiteral("at"), double(at->date.toMSecsSinceEpoch()));
    else if (const auto* every = std::get_if<NotificationTrigger::Every>(&request.trigger.when))
        object.insert(QStringLiteral("every"), every->seconds);
    else if (const auto* daily = std::get_if<NotificationTrigger::Daily>(&request.trigger.when))
        object.insert(QStringLiteral("daily"),
                      QJsonObject{{QStringLiteral("hour"), daily->hour}, {QStringLiteral("minute"), daily->minute}});
    return object;
}

// Returns nothing for an entry without an identifier, without a known trigger or with values out
// of range; load() then drops it and rewrites the file.
std::optional<NotificationRequest> fromJson(const QJsonObject& object) {
    NotificationRequest request;
    request.identifier = object.value(QLatin1String("identifier")).toString();
    if (request.identifier.isEmpty()) return std::nullopt;
    request.title = object.value(QLatin1String("title")).toString();
    request.body = object.value(QLatin1String("body")).toString();
    request.silent = object.value(QLatin1String("silent")).toBool();
    if (const QJsonValue at = object.value(QLatin1String("at")); at.isDouble()) {
        const double msecs = at.toDouble();
        // The bound comes before the cast, since converting a double too large for qint64 is
        // undefined. Up to 1e15 a double also holds whole milliseconds exactly, and that reaches
        // more than 30,000 years from 1970.
        if (!std::isfinite(msecs) || std::abs(msecs) > 1e15) return std::nullopt;
        request.trigger.when = NotificationTrigger::At{QDateTime::fromMSecsSinceEpoch(qint64(msecs))};
    } else if (const QJsonValue every = object.value(QLatin1String("every")); every.isDouble()) {
        // Taken without a range check, because arm() corrects the interval each time it is used.
        request.trigger.when = NotificationTrigger::Every{every.toDouble()};
    } else if (const QJsonValue daily = object.value(QLatin1String("daily")); daily.isObject()) {
        const QJsonObject fields = daily.toObject();
        // A missing, fractional or non-numeric field becomes -1 and is refused below, rather than
        // passing as midnight.
        request.trigger.when = NotificationTrigger::Daily{fields.value(QLatin1String("hour")).toInt(-1),
                                                          fields.value(QLatin1String("minute")).toInt(-1)};
        const auto& when = std::get<NotificationTrigger::Daily>(request.trigger.when);
        if (when.hour < 0 || when.hour > 23 || when.minute < 0 || when.minute > 59) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return request;
}

} // namespace

X11Notifications::X11Notifications(QDBusConnection bus, Scheduler& scheduler, const Clock& clock, Options options)
    : m_bus(std::move(bus))
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_options(std::move(options)) {
    // Comes before the bus check, so waiting requests are restored and their timers run even
    // without a session bus.
    load();
    if (!m_bus.isConnected()) {
        qCWarning(notificationsLog) << "No session bus: no desktop notifications are shown; timers only chime";
        m_reportedMissing = true;
        return;
    }
    // Signals are taken only from the name's current owner.
    m_bus.connect(service, objectPath, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    m_bus.connect(service, objectPath, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_watcher = new QDBusServiceWatcher(
        service, m_bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { probe(); });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Raising the counter makes the handlers of probes and Notify calls still under way return
        // early, so numbers given by the old server never enter the cleared tables.
        ++m_probes; // answers of the old server are no longer ours
        m_probing = false;
        if (m_serverAnswers) qCInfo(notificationsLog) << "The notification server left; timers only chime";
        // Its notifications went with it.
        m_delivered.clear();
        m_unclaimedClosed.clear();
        setServerAnswers(false, {});
        // Due ones waiting for the old server's answer: the bus may have another.
        if (!m_awaitingServer.isEmpty()) probe();
    });
    // A server that is already running sends no registration signal, so it has to be asked once
    // here.
    probe();
}

X11Notifications::~X11Notifications() {
    // The scheduler is only referenced and the timer callbacks hold this object's pointer, so a
    // wait left running would call into a destroyed object.
    for (const Pending& pending : m_pending)
        if (pending.token) m_scheduler.cancel(pending.token);
}

void X11Notifications::probe() {
    // Only the latest probe counts. If the first one makes the bus start a server, its
    // registration begins probe 2; the answer to probe 1 is then ignored, and the queued requests
    // stay for probe 2 to settle.
    const int probe = ++m_probes;
    m_probing = true;
    // A server the bus can start is started by this, as it would be by the first notification.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("GetCapabilities")), callTimeoutMs),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, probe] {
        watcher->deleteLater();
        if (probe != m_probes) return;
        m_probing = false;
        const QDBusPendingReply<QStringList> reply = *watcher;
        // The queue is emptied before anything is shown, because show() may add to it again.
        const QList<NotificationRequest> due = std::exchange(m_awaitingServer, {});
        if (reply.isError()) {
            if (!m_reportedMissing)
                qCWarning(notificationsLog).noquote()
                    << "No notification server answers on the session bus (" + reply.error().message() +
                           "); timers only chime";
            m_reportedMissing = true;
            for (const NotificationRequest& request : due)
                qCDebug(notificationsLog) << "Not shown, no server answers:" << request.identifier;
            setServerAnswers(false, {});
            return;
        }
        m_reportedMissing = false;
        // Must come before the loop: while m_serverAnswers is false, show() would put each request
        // back in the queue.
        setServerAnswers(true, reply.value());
        for (const NotificationRequest& request : due)
            show(request);
    });
}

void X11Notifications::setServerAnswers(bool answers, const QStringList& capabilities) {
    // Replaced even when the answer stays the same, as another server may support other things;
    // the signal is sent only on a real change.
    m_capabilities = capabilities;
    if (m_serverAnswers == answers) return;
    m_serverAnswers = answers;
    Q_EMIT serverAnswersChanged(answers);
}

QStringList X11Notifications::pendingIdentifiers() const {
    QStringList identifiers;
    for (const Pending& pending : m_pending)
        identifiers.append(pending.request.identifier);
    return identifiers;
}

QStringList X11Notifications::deliveredIdentifiers() const {
    // An entry is made before its Notify call goes out, so this includes notifications the server
    // has not confirmed yet, but not those still waiting for a server.
    QStringList identifiers = m_delivered.keys();
    identifiers.sort();
    return identifiers;
}

void X11Notifications::removePending(const QStringList& identifiers) {
    const qsizetype before = m_pending.size();
    m_pending.removeIf([&](const Pending& pending) {
        if (!identifiers.contains(pending.request.identifier)) return false;
        if (pending.token) m_scheduler.cancel(pending.token);
        return true;
    });
    // The file is written only when something was removed, so unknown identifiers cost no disk
    // access.
    if (m_pending.size() != before) save();
}

void X11Notifications::removeDelivered(const QStringList& identifiers) {
    for (const QString& identifier : identifiers) {
        const auto found = m_delivered.constFind(identifier);
        if (found == m_delivered.constEnd()) continue;
        // One the server has not numbered yet is closed when its answer comes.
        if (found->serverId) close(found->serverId);
        m_delivered.erase(found);
    }
}

void X11Notifications::add(const NotificationRequest& request) {
    if (request.identifier.isEmpty()) return;
    // A new request replaces the waiting one of the same identifier. Removing that first also
    // cancels its timer and frees its place, so a replacement succeeds even when the list is full.
    removePending({request.identifier});
    if (m_pending.size() >= pendingLimit) {
        qCWarning(notificationsLog) << "More than" << pendingLimit << "notifications wait; this one is dropped";
        return;
    }
    m_pending.append({request, 0});
    // arm() stores the timer token in the entry it is given, so it must get the element in the
    // list and not a copy.
    arm(m_pending.last());
    save();
}

// Starts a new timer without cancelling an earlier one; callers pass an entry whose token is 0,
// either new or just fired.
void X11Notifications::arm(Pending& pending) {
    const QDateTime now = m_clock.wallNow();
    qint64 waitMs = 0;
    const auto& when = pending.request.trigger.when;
    if (const auto* at = std::get_if<NotificationTrigger::At>(&when)) {
        // A moment already past gives a negative wait, which the clamp below turns into 0, so the
        // request fires at once; an invalid date does the same.
        waitMs = at->date.isValid() ? now.msecsTo(at->date) : 0;
    } else if (const auto* every = std::get_if<NotificationTrigger::Every>(&when)) {
        // At least a second apart, so a damaged interval cannot spin.
        const double seconds = std::isfinite(every->seconds) ? std::max(every->seconds, 1.0) : 60.0;
        // Limited while still a double, so a huge interval cannot overflow the cast. An interval
        // of 0.2 becomes 1 second and waits 1000 ms; one that is not finite waits 60 seconds.
        waitMs = qint64(std::min(seconds * 1000, double(longestWaitMs)));
    } else if (const auto* daily = std::get_if<NotificationTrigger::Daily>(&when)) {
        waitMs = now.msecsTo(nextDaily(*daily, now));
    }
    waitMs = std::clamp<qint64>(waitMs, 0, longestWaitMs);
    // The callback keeps the identifier rather than a reference to the entry, which moves or
    // disappears as the list changes; fire() looks it up again.
    const QString identifier = pending.request.identifier;
    pending.token =
        m_scheduler.scheduleAfterContinuous(std::chrono::milliseconds(waitMs), [this, identifier] { fire(identifier); });
}

void X11Notifications::fire(const QString& identifier) {
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                    [&](const Pending& pending) { return pending.request.identifier == identifier; });
    if (found == m_pending.end()) return;
    // The timer has run, so its token must not be cancelled later.
    found->token = 0;
    // Copied because erasing the entry below would leave a reference dangling before show() uses
    // it.
    const NotificationRequest request = found->request;
    if (const auto* at = std::get_if<NotificationTrigger::At>(&request.trigger.when)) {
        // A wait cut short by its length, or by a change of the wall clock: not due yet.
        if (at->date.isValid() && m_clock.wallNow().msecsTo(at->date) > 1000) {
            arm(*found);
            return;
        }
        m_pending.erase(found);
        save();
    } else if (const auto* daily = std::get_if<NotificationTrigger::Daily>(&request.trigger.when)) {
        const QDateTime now = m_clock.wallNow();
        // Looking from a minute back finds today's moment even if the timer ran slightly late. For
        // 9:00, a timer ending at 9:00:20 finds 9:00 and shows it; at 8:30 it finds 9:00 half an
        // hour ahead and waits again; at 9:02 it finds tomorrow's, so today's is skipped.
        if (now.msecsTo(nextDaily(*daily, now.addSecs(-60))) > 1000) {
            arm(*found);
            return;
        }
        // The next one is tomorrow's, not this minute's again.
        const QString id = identifier;
        // Looking from a minute ahead matters when the timer ends early: at 8:59:59.5 the request
        // is shown, and the next moment after 9:00:59.5 is tomorrow's 9:00.
        const qint64 waitMs =
            std::clamp<qint64>(now.msecsTo(nextDaily(*daily, now.addSecs(60))), 0, longestWaitMs);
        found->token =
            m_scheduler.scheduleAfterContinuous(std::chrono::milliseconds(waitMs), [this, id] { fire(id); });
    } else {
        arm(*found);
    }
    show(request);
}

void X11Notifications::show(const NotificationRequest& request) {
    if (!m_bus.isConnected()) return;
    if (!m_serverAnswers) {
        // Asked now: a server may have come without our seeing it, or be one the bus starts on demand.
        m_awaitingServer.removeIf([&](const NotificationRequest& r) { return r.identifier == request.identifier; });
        // A repeated identifier has just been removed, so only its newest request waits; at the
        // limit further ones are dropped.
        if (m_awaitingServer.size() < pendingLimit) m_awaitingServer.append(request);
        if (!m_probing) probe();
        return;
    }
    auto found = m_delivered.find(request.identifier);
    if (found == m_delivered.end()) {
        m_delivered.insert(request.identifier, {});
        sendNotify(request, 0);
        return;
    }
    if (found->inFlight) {
        // One Notify call per identifier runs at a time, and only the newest follow-up is kept. If
        // A, B and C come quickly, A is sent, C overwrites B, and when A returns number 7, C is
        // sent to replace 7.
        found->next = request;
        return;
    }
    sendNotify(request, found->serverId);
}

void X11Notifications::sendNotify(const NotificationRequest& request, quint32 replacesId) {
    Delivered& entry = m_delivered[request.identifier];
    entry.inFlight = true;
    // Marks this very call, so its answer is not credited to an entry removed and made again under
    // the same identifier meanwhile.
    entry.sequence = ++m_sequence;
    const bool markup = m_capabilities.contains(QStringLiteral("body-markup"));
    QVariantMap hints;
    if (!m_options.desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), m_options.desktopEntry);
    if (request.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The order and the integer types must match the signature of Notify. A replaced number of 0
    // asks for a new notification, the empty list means no actions, and -1 leaves the display time
    // to the server.
    message << m_options.appName << replacesId << m_options.appIcon << request.title
            << (markup ? plainForMarkup(request.body) : request.body) << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    const QString identifier = request.identifier;
    const quint64 sequence = entry.sequence;
    const int probe = m_probes;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, identifier, sequence, probe] {
        watcher->deleteLater();
        if (probe != m_probes) return; // another server by now
        const QDBusPendingReply<uint> reply = *watcher;
        auto found = m_delivered.find(identifier);
        const bool ours = found != m_delivered.end() && found->sequence == sequence;
        if (reply.isError()) {
            qCWarning(notificationsLog).noquote()
                << "The notification server refused" << identifier << ":" << reply.error().message();
            // A refused first showing leaves nothing on screen, so its entry goes; after a refused
            // replacement the entry keeps the number of the earlier notification.
            if (ours && !found->serverId) m_delivered.erase(found);
            else if (ours) found->inFlight = false;
            return;
        }
        const quint32 serverId = reply.value();
        if (!ours) {
            // Withdrawn while the server was answering.
            if (found == m_delivered.end() || found->serverId != serverId) close(serverId);
            return;
        }
        found->inFlight = false;
        // The server may report a new notification closed before its answer to Notify is seen here.
        if (m_unclaimedClosed.removeOne(serverId)) {
            if (std::optional<NotificationRequest> next = std::exchange(found->next, std::nullopt))
                sendNotify(*next, 0);
            else
                m_delivered.erase(found);
            return;
        }
        found->serverId = serverId;
        Q_EMIT shown(identifier, serverId);
        if (std::optional<NotificationRequest> next = std::exchange(found->next, std::nullopt))
            sendNotify(*next, serverId);
    });
}

void X11Notifications::close(quint32 serverId) {
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << serverId;
    // The answer holds nothing we need; an id the server already forgot is no error of ours.
    m_bus.asyncCall(message, callTimeoutMs);
}

// The server speaks in numbers while entries are keyed by identifier, hence the search; numbers of
// other programs' notifications find nothing.
std::optional<QString> X11Notifications::identifierOf(quint32 serverId) const {
    for (auto it = m_delivered.constBegin(); it != m_delivered.constEnd(); ++it)
        if (it->serverId == serverId) return it.key();
    return std::nullopt;
}

void X11Notifications::onNotificationClosed(uint id, uint reason) {
    const std::optional<QString> identifier = identifierOf(id);
    if (!identifier) {
        // Perhaps one of ours whose number has not come back yet; others' ids are forgotten in turn.
        if (std::any_of(m_delivered.cbegin(), m_delivered.cend(), [](const Delivered& d) { return d.inFlight; })) {
            m_unclaimedClosed.append(id);
            // Bounded because closings of other programs' notifications may land here too; the
            // oldest number is given up first.
            if (m_unclaimedClosed.size() > unclaimedLimit) m_unclaimedClosed.removeFirst();
        }
        return;
    }
    qCDebug(notificationsLog) << "Closed" << *identifier << "reason" << reason;
    auto found = m_delivered.find(*identifier);
    // Being shown again: the answer brings its new id.
    if (found->inFlight)
        found->serverId = 0;
    else
        m_delivered.erase(found);
}

void X11Notifications::onActionInvoked(uint id, const QString& action) {
    if (const std::optional<QString> identifier = identifierOf(id)) Q_EMIT actionInvoked(*identifier, action);
}

void X11Notifications::load() {
    if (m_options.pendingFile.isEmpty() || !QFileInfo::exists(m_options.pendingFile)) return;
    const std::optional<QByteArray> bytes = readRegularFile(m_options.pendingFile, pendingFileLimit);
    QJsonParseError error;
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes, &error) : QJsonDocument();
    // A file that cannot be read, is not JSON or holds something other than an array all end here,
    // as each leaves a document without an array.
    if (!document.isArray()) {
        qCWarning(notificationsLog).noquote() << "The waiting notifications in" << m_options.pendingFile
                                              << "cannot be read; none are kept";
        return;
    }
    const QDateTime now = m_clock.wallNow();
    bool dropped = false;
    for (const QJsonValue& value : document.array()) {
        std::optional<NotificationRequest> request = fromJson(value.toObject());
        // One whose moment passed while the program was not running is not shown late.
        const auto* at = request ? std::get_if<NotificationTrigger::At>(&request->trigger.when) : nullptr;
        // Of two entries with the same identifier the first is kept, since timers and removal find
        // a request by identifier alone.
        if (!request || (at && at->date < now) || m_pending.size() >= pendingLimit ||
            std::any_of(m_pending.cbegin(), m_pending.cend(),
                        [&](const Pending& p) { return p.request.identifier == request->identifier; })) {
            dropped = true;
            continue;
        }
        m_pending.append({*request, 0});
        // An interval starts afresh here because only its length is stored: an hourly request with
        // ten minutes left when the program ended waits a full hour again.
        arm(m_pending.last());
    }
    if (dropped) save();
}

// Rewrites the whole list, so it must follow each change to which requests wait. An empty path
// turns storage off, and a failed write is only logged while the requests stay in memory.
void X11Notifications::save() const {
    if (m_options.pendingFile.isEmpty()) return;
    QJsonArray requests;
    for (const Pending& pending : m_pending)
        requests.append(toJson(pending.request));
    QDir().mkpath(QFileInfo(m_options.pendingFile).absolutePath());
    if (const std::optional<QString> failed =
            writeFileWhole(m_options.pendingFile, QJsonDocument(requests).toJson(QJsonDocument::Compact),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qCWarning(notificationsLog).noquote() << "Cannot write" << m_options.pendingFile << ":" << *failed;
}

} // namespace platform::x11
