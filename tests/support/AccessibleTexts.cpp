/*
 * Reads what a program publishes to assistive tools and can press one of its parts. The
 * constructor starts an accessibility bus launcher of its own, asks over the session bus for that
 * bus's address until it gets one, and connects; a failure leaves an error text and stops there.
 * Later calls find the program's connection by its process id, pick windows by title and walk
 * their trees over blocking D-Bus calls, repeating the whole pass until it succeeds or the time
 * runs out. A failed call counts as an empty answer, and limits on depth, parts and time bound
 * each walk.
 */
#include "support/AccessibleTexts.h"

#include "support/EndProcess.h"
#include "support/WaitUntil.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcessEnvironment>

#include <chrono>
#include <optional>
#include <utility>

namespace quayline::test {

namespace {

constexpr const char* launcherProgram = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* textInterface = "org.a11y.atspi.Text";
constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";
// Each call waits this long at most; a program that does not answer in time counts as publishing nothing.
constexpr int callTimeout = 2000;
// A window's tree is walked this deep and this wide at most: a program's tree is small, a wrong one stops here.
constexpr int deepestPart = 24;
// Counted over a whole pass, not per level, and also used as the limit on one part's list of
// children.
constexpr int mostParts = 4096;

QString uniqueConnectionName() {
    // Qt keeps connections by name and hands an open one back for a name it knows, so each needs
    // its own. The first object to get that far takes 0 for the session bus and 1 for the
    // accessibility bus.
    static QAtomicInt next;
    return QStringLiteral("quayline-accessible-texts-%1").arg(next.fetchAndAddRelaxed(1));
}

struct Deadline {
    std::chrono::steady_clock::time_point end;
    bool passed() const { return std::chrono::steady_clock::now() >= end; }
};

// One call's reply, or empty when it failed or did not come in time.
std::optional<QList<QVariant>> callOn(const QDBusConnection& bus, const QString& service, const QString& path,
                                      const QString& interface, const QString& method,
                                      const QList<QVariant>& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // Blocks the thread up to callTimeout. An error reply is turned into nullopt below, while a
    // good reply without arguments gives an empty list, so callers test for both.
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    return reply.arguments();
}

using PartReference = std::pair<QString, QString>; // connection, object path

QList<PartReference> childrenOf(const QDBusConnection& bus, const PartReference& part) {
    const auto reply =
        callOn(bus, part.first, part.second, QLatin1String(accessibleInterface), QStringLiteral("GetChildren"));
    QList<PartReference> children;
    // Qt leaves an array of structures undecoded as a QDBusArgument; it is read by hand below, and
    // only after the signature shows pairs of string and object path.
    if (!reply || reply->isEmpty() || !reply->first().canConvert<QDBusArgument>()) return children;
    const QDBusArgument list = reply->first().value<QDBusArgument>();
    if (list.currentSignature() != QLatin1String("a(so)")) return children;
    list.beginArray();
    while (!list.atEnd() && children.size() < mostParts) {
        QString connection;
        QDBusObjectPath path;
        list.beginStructure();
        list >> connection >> path;
        list.endStructure();
        children.append({connection, path.path()});
    }
    list.endArray();
    return children;
}

QString nameOf(const QDBusConnection& bus, const PartReference& part) {
    const auto reply = callOn(bus, part.first, part.second, QStringLiteral("org.freedesktop.DBus.Properties"),
                              QStringLiteral("Get"), {QLatin1String(accessibleInterface), QStringLiteral("Name")});
    if (!reply || reply->isEmpty()) return {};
    // Properties.Get wraps the value in a variant, so it is unwrapped before it becomes a string.
    return reply->first().value<QDBusVariant>().variant().toString();
}

// The part's Text interface's whole text, when it has one.
QString textOf(const QDBusConnection& bus, const PartReference& part) {
    const auto interfaces =
        callOn(bus, part.first, part.second, QLatin1String(accessibleInterface), QStringLiteral("GetInterfaces"));
    if (!interfaces || interfaces->isEmpty() ||
        !interfaces->first().toStringList().contains(QLatin1String(textInterface)))
        return {};
    // From offset 0 to -1, which stands for the end of the text.
    const auto text = callOn(bus, part.first, part.second, QLatin1String(textInterface), QStringLiteral("GetText"),
                             {QVariant(0), QVariant(-1)});
    return text && !text->isEmpty() ? text->first().toString() : QString();
}

// Whether the part is on screen: the SHOWING bit of its state set.
bool isShowing(const QDBusConnection& bus, const PartReference& part) {
    constexpr int showing = 25;
    const auto reply =
        callOn(bus, part.first, part.second, QLatin1String(accessibleInterface), QStringLiteral("GetState"));
    if (!reply || reply->isEmpty() || !reply->first().canConvert<QDBusArgument>()) return false;
    const QDBusArgument words = reply->first().value<QDBusArgument>();
    QList<uint> state;
    words >> state;
    // The state set comes as 32-bit words: bit 25 lies in word 25 / 32 = 0 at position 25 % 32 =
    // 25. Too short a list counts as not showing.
    return state.size() > showing / 32 && (state[showing / 32] & (1u << (showing % 32))) != 0;
}

// Depth first, with a part's name before its text and both before its children. The visited count
// and the deadline are shared by the whole pass; once one is exceeded the walk just stops and
// keeps the texts gathered so far.
void collectTexts(const QDBusConnection& bus, const PartReference& part, int depth, const Deadline& deadline,
                  int& visited, QStringList& texts, bool onlyShown) {
    if (depth > deepestPart || ++visited > mostParts || deadline.passed()) return;
    // A hidden part takes everything below it out too. The window itself, at depth 0, is exempt,
    // having been chosen by its title.
    if (onlyShown && depth > 0 && !isShowing(bus, part)) return;
    const QString name = nameOf(bus, part);
    if (!name.isEmpty()) texts.append(name);
    const QString text = textOf(bus, part);
    // A part whose text equals its name is listed once.
    if (!text.isEmpty() && text != name) texts.append(text);
    for (const PartReference& child : childrenOf(bus, part))
        collectTexts(bus, child, depth + 1, deadline, visited, texts, onlyShown);
}

// The first part on screen named `name` under `part`, tree order.
std::optional<PartReference> shownPartNamed(const QDBusConnection& bus, const PartReference& part, const QString& name,
                                            int depth, const Deadline& deadline, int& visited) {
    if (depth > deepestPart || ++visited > mostParts || deadline.passed()) return std::nullopt;
    if (depth > 0 && !isShowing(bus, part)) return std::nullopt;
    // The window at depth 0 never matches, even when its title equals the name looked for.
    if (depth > 0 && nameOf(bus, part) == name) return part;
    for (const PartReference& child : childrenOf(bus, part))
        if (auto found = shownPartNamed(bus, child, name, depth + 1, deadline, visited)) return found;
    return std::nullopt;
}

} // namespace

AccessibleTexts::AccessibleTexts() {
    // Checked before anything is started, since the address query below goes through the session
    // bus.
    const QString session = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (session.isEmpty()) {
        m_error = QStringLiteral("no session bus");
        return;
    }
    if (!m_runtime.isValid()) {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_runtime.errorString());
        return;
    }
    // The bus's socket goes in the runtime folder; without a display the launcher marks no screen's root window.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.remove(QStringLiteral("DISPLAY"));
    m_launcher.setProcessEnvironment(environment);
    m_launcher.setStandardOutputFile(QProcess::nullDevice());
    m_launcher.setStandardErrorFile(QProcess::nullDevice());
    m_launcher.start(QLatin1String(launcherProgram),
                     {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1")});
    if (!m_launcher.waitForStarted(int(helperStartTimeout.count()))) {
        m_error = QStringLiteral("%1 did not start: %2").arg(QLatin1String(launcherProgram), m_launcher.errorString());
        return;
    }

    const QString sessionName = uniqueConnectionName();
    QString address;
    {
        // The block ends this handle before the name is disconnected, as Qt closes a connection
        // only when the last handle to it is gone.
        const QDBusConnection sessionBus = QDBusConnection::connectToBus(session, sessionName);
        waitUntil(
            [&] {
                // A launcher that has ended will not answer, so the wait is cut short; the empty
                // address then leads to the error with its exit status.
                if (m_launcher.state() != QProcess::Running) return true;
                const auto reply = callOn(sessionBus, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                          QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
                if (reply && !reply->isEmpty()) address = reply->first().toString();
                return !address.isEmpty();
            },
            helperStartTimeout);
    }
    QDBusConnection::disconnectFromBus(sessionName);
    if (address.isEmpty()) {
        m_error =
            m_launcher.state() == QProcess::Running
                ? QStringLiteral("the accessibility bus gave no address")
                : QStringLiteral("%1 ended, status %2").arg(QLatin1String(launcherProgram)).arg(m_launcher.exitCode());
        return;
    }
    // Set before connecting, and so also the sign for the destructor that there is a connection
    // name to give up.
    m_busName = uniqueConnectionName();
    m_bus = QDBusConnection::connectToBus(address, m_busName);
    if (!m_bus.isConnected())
        m_error = QStringLiteral("cannot connect to %1: %2").arg(address, m_bus.lastError().message());
}

AccessibleTexts::~AccessibleTexts() {
    if (!m_busName.isEmpty()) QDBusConnection::disconnectFromBus(m_busName);
    // The launcher ends the bus it started.
    endProcess(m_launcher);
}

QString AccessibleTexts::connectionOf(qint64 pid) const {
    const QString daemon = QStringLiteral("org.freedesktop.DBus");
    const auto names =
        callOn(m_bus, daemon, QStringLiteral("/org/freedesktop/DBus"), daemon, QStringLiteral("ListNames"));
    if (!names || names->isEmpty()) return {};
    for (const QString& name : names->first().toStringList()) {
        // Only unique names such as :1.7 are asked about; well-known names are aliases of the same
        // connections.
        if (!name.startsWith(u':')) continue;
        const auto owner = callOn(m_bus, daemon, QStringLiteral("/org/freedesktop/DBus"), daemon,
                                  QStringLiteral("GetConnectionUnixProcessID"), {name});
        if (owner && !owner->isEmpty() && owner->first().toLongLong() == pid) return name;
    }
    return {};
}

// One pass over all the program's windows: those that share the title all add to the list, under
// one count and one deadline. The deadline is tested between parts, so a call under way may
// overrun it by its own timeout.
QStringList AccessibleTexts::textsOnce(const QString& connection, const QString& title, bool onlyShown) const {
    const Deadline deadline{std::chrono::steady_clock::now() + std::chrono::milliseconds(helperStartTimeout)};
    QStringList texts;
    int visited = 0;
    for (const PartReference& window : childrenOf(m_bus, {connection, QLatin1String(rootPath)}))
        if (nameOf(m_bus, window) == title) collectTexts(m_bus, window, 0, deadline, visited, texts, onlyShown);
    return texts;
}

QStringList AccessibleTexts::textsOfWindow(qint64 pid, const QString& title, std::chrono::milliseconds timeout) const {
    return collect(pid, title, timeout, false);
}

QStringList AccessibleTexts::shownTextsOfWindow(qint64 pid, const QString& title,
                                                std::chrono::milliseconds timeout) const {
    return collect(pid, title, timeout, true);
}

QStringList AccessibleTexts::collect(qint64 pid, const QString& title, std::chrono::milliseconds timeout,
                                     bool onlyShown) const {
    if (!isRunning()) return {};
    QStringList texts;
    waitUntil(
        [&] {
            const QString connection = connectionOf(pid);
            // Each pass replaces the last one's texts instead of adding to them; when time runs
            // out, the latest pass is returned, even if it holds just the title.
            if (!connection.isEmpty()) texts = textsOnce(connection, title, onlyShown);
            // More than the window's own name: its parts are published too.
            return texts.size() > 1;
        },
        timeout);
    return texts;
}

bool AccessibleTexts::press(qint64 pid, const QString& title, const QString& name,
                            std::chrono::milliseconds timeout) const {
    if (!isRunning()) return false;
    // True only once DoAction itself answers true. A refusal or a missing reply ends the pass, and
    // the next one looks the part up and presses it again until the timeout.
    return waitUntil(
        [&] {
            const QString connection = connectionOf(pid);
            if (connection.isEmpty()) return false;
            const Deadline deadline{std::chrono::steady_clock::now() + std::chrono::milliseconds(helperStartTimeout)};
            int visited = 0;
            for (const PartReference& window : childrenOf(m_bus, {connection, QLatin1String(rootPath)})) {
                if (nameOf(m_bus, window) != title) continue;
                const auto part = shownPartNamed(m_bus, window, name, 0, deadline, visited);
                if (!part) continue;
                const auto done = callOn(m_bus, part->first, part->second, QStringLiteral("org.a11y.atspi.Action"),
                                         QStringLiteral("DoAction"), {QVariant(0)});
                return done && !done->isEmpty() && done->first().toBool();
            }
            return false;
        },
        timeout);
}

} // namespace quayline::test
