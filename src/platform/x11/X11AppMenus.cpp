/*
 * Reads the menu bar another process exports over D-Bus and sends a chosen entry back to it.
 * menuBar goes through the process's windows, and readWindow looks for menus behind each: dbusmenu
 * named by window properties, dbusmenu named by the registrar, then GTK menus. The replies become
 * trees of AppMenuEntry, in which an entry that can be pressed carries an AppMenuCommand with the
 * bus name, path and owner pid it was read from. isCurrent later uses that command to ask whether
 * the entry still stands, while press sends it without such a check. Blocking calls go through
 * call(), which holds them to one deadline per reading and tells a silent peer from one that
 * refuses.
 */
#include "platform/x11/X11AppMenus.h"

#include "platform/x11/X11Connection.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace platform::x11 {

namespace {

Q_LOGGING_CATEGORY(menusLog, "quayline.platform.menus")

const QString dbusmenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString gtkMenusInterface = QStringLiteral("org.gtk.Menus");
const QString gtkActionsInterface = QStringLiteral("org.gtk.Actions");
const QString registrarName = QStringLiteral("com.canonical.AppMenu.Registrar");
// An entry's checkmark has three states: unset for an item that cannot be checked, an empty string
// for one that is off, and this mark for one that is on.
const QString checked = QStringLiteral("\u2713");

// The replies read; a reply of another shape counts as no menus.
const QString layoutSignature = QStringLiteral("u(ia{sv}av)");
// The node inside layoutSignature, spelled out again because children arrive wrapped in variants:
// the signature of the reply says nothing about their shape, so layoutOf checks each child against
// this.
const QString layoutNodeSignature = QStringLiteral("(ia{sv}av)");
const QString groupPropertiesSignature = QStringLiteral("a(ia{sv})");
// A list of menus, each with its group number, its menu number and its items as property maps.
const QString menusSignature = QStringLiteral("a(uuaa{sv})");
// Action name to enabled flag, parameter type and state; the state is a list, so that an action
// without one can send it empty.
const QString actionsSignature = QStringLiteral("a{s(bgav)}");

// The end of the reading under way on this thread: its calls share what is left of `readingTimeout`. The bus's own
// thread keeps each call's time-out, so it ends on time whatever the main thread is doing.
thread_local std::optional<std::chrono::steady_clock::time_point> readingEnds;

// Sets the shared end for as long as the outermost instance on this thread lives. An inner
// instance neither extends nor clears it, so nesting cannot give a reading more time.
class ReadingDeadline {
public:
    // m_outermost has to be settled before the body sets readingEnds; read afterwards, every
    // instance would take itself for an inner one.
    ReadingDeadline()
        : m_outermost(!readingEnds) {
        if (m_outermost) readingEnds = std::chrono::steady_clock::now() + AppMenus::readingTimeout;
    }
    ~ReadingDeadline() {
        if (m_outermost) readingEnds.reset();
    }
    // A copy would carry the same m_outermost and clear the deadline when it went, while the first
    // is still counting on it.
    ReadingDeadline(const ReadingDeadline&) = delete;
    ReadingDeadline& operator=(const ReadingDeadline&) = delete;

private:
    const bool m_outermost;
};

// Compares the signature of the whole reply, so extra arguments are refused too. Once it matches
// one of the signatures above, the first argument exists and can be streamed without checking each
// step.
bool hasSignature(const QDBusMessage& reply, const QString& signature) {
    return reply.signature() == signature;
}

// Submenus deeper than this are not read: a loop of GTK links or a runaway exporter must end.
constexpr int maximumDepth = 8;

// Auto-start is off so that looking for menus does not launch a service that is not running; such
// a call ends in an error reply instead.
QDBusMessage methodCall(const QString& service, const QString& path, const QString& interface, const QString& method) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setAutoStartService(false);
    return message;
}

QDBusMessage busCall(const QString& method) {
    return methodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus"), method);
}

// Callers check the type or the signature first: a value of another type gives an empty argument
// that holds nothing to read.
QDBusArgument argumentOf(const QVariant& value) {
    return value.value<QDBusArgument>();
}

QVariantMap mapOf(const QDBusArgument& argument) {
    QVariantMap map;
    argument >> map;
    return map;
}

// dbusmenu's "shortcut": a list of chords, each a list of names; the first chord is the one shown.
QStringList firstChord(const QVariant& value) {
    // The value comes from another process, so both its type and its signature are checked before
    // streaming; anything but a list of string lists counts as no shortcut.
    if (!value.canConvert<QDBusArgument>()) return {};
    const QDBusArgument argument = argumentOf(value);
    if (argument.currentSignature() != QLatin1String("aas")) return {};
    QList<QStringList> chords;
    argument.beginArray();
    while (!argument.atEnd()) {
        QStringList chord;
        argument >> chord;
        chords.append(chord);
    }
    argument.endArray();
    // [["Control","S"],["Control","Shift","S"]] gives ["Control","S"].
    return chords.isEmpty() ? QStringList{} : chords.first();
}

// The layout as it was sent, hidden items included; dbusmenuMenus turns it into entries and
// applies the visibility rules.
struct LayoutNode {
    int id = 0;
    QVariantMap properties;
    std::vector<LayoutNode> children;
};

// The entries one read may still hold; the first refusal is logged.
class EntryBudget {
public:
    explicit EntryBudget(QString service)
        : m_service(std::move(service)) {}
    // Takes one unit for an entry about to be read. After a refusal the caller stops reading its
    // list but keeps what it has, so a huge menu comes out shortened rather than empty.
    bool take() {
        if (m_left > 0) {
            --m_left;
            return true;
        }
        if (!m_logged)
            qCWarning(menusLog) << "The menus of" << m_service << "hold more than" << X11AppMenus::entryLimit
                                << "entries; the rest is left out";
        m_logged = true;
        return false;
    }

private:
    QString m_service;
    int m_left = X11AppMenus::entryLimit;
    bool m_logged = false;
};

// An item whose id is already on the path from the root is not expanded again.
LayoutNode layoutOf(const QDBusArgument& argument, int depth, EntryBudget& budget, QList<int>& path) {
    LayoutNode node;
    argument.beginStructure();
    argument >> node.id;
    argument >> node.properties;
    // The root is at depth 0, so a node at depth 8 is kept but its children are not read. The
    // check comes before the id is appended, or each node would find itself on the path.
    const bool expand = depth < maximumDepth && !path.contains(node.id);
    path.append(node.id);
    argument.beginArray();
    while (expand && !argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // The child has already been taken off the stream here, so skipping a malformed one moves
        // on to its next sibling.
        if (!child.variant().canConvert<QDBusArgument>() ||
            argumentOf(child.variant()).currentSignature() != layoutNodeSignature)
            continue;
        if (!budget.take()) break;
        // Depth first: the first menu's whole subtree draws on the budget before the second menu
        // is reached.
        node.children.push_back(layoutOf(argumentOf(child.variant()), depth + 1, budget, path));
    }
    // The path holds ancestors, not every id seen, so the same id may still be expanded in two
    // separate branches.
    path.removeLast();
    argument.endArray();
    argument.endStructure();
    return node;
}

// An exporter may leave out properties that have their default value, so a missing "visible" means
// shown; "enabled" below works the same way.
bool isVisible(const QVariantMap& properties) {
    return properties.value(QStringLiteral("visible"), true).toBool();
}

bool isDbusmenuSeparator(const QVariantMap& properties) {
    return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
}

bool isDbusmenuEnabled(const QVariantMap& properties) {
    return properties.value(QStringLiteral("enabled"), true).toBool();
}

// Address of one GTK menu: a group, which is what gets subscribed, and a menu number within it.
// The ordering makes it a map key, by group first: {0,5} comes before {1,0}.
struct GtkLink {
    uint group = 0;
    uint menu = 0;
    bool operator<(const GtkLink& other) const { return std::pair(group, menu) < std::pair(other.group, other.menu); }
};

// Gives no link both when the key is absent and when its value is not a pair of unsigned numbers,
// so a malformed link leaves the item an ordinary one.
std::optional<GtkLink> linkOf(const QVariantMap& item, const QString& key) {
    const auto found = item.constFind(key);
    if (found == item.cend() || !found->canConvert<QDBusArgument>()) return std::nullopt;
    const QDBusArgument argument = argumentOf(*found);
    if (argument.currentSignature() != QLatin1String("(uu)")) return std::nullopt;
    GtkLink link;
    argument.beginStructure();
    argument >> link.group >> link.menu;
    argument.endStructure();
    return link;
}

// What DescribeAll says of one action. An empty state means the action has none, and its items
// then get no checkmark.
struct GtkAction {
    bool enabled = false;
    QVariantList state;
};

GtkAction actionOf(const QDBusArgument& argument) {
    GtkAction action;
    QDBusSignature signature;
    argument.beginStructure();
    // The parameter type is not used, but it stands between the flag and the state and has to be
    // read to get past it.
    argument >> action.enabled >> signature;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant value;
        argument >> value;
        action.state.append(value.variant());
    }
    argument.endArray();
    argument.endStructure();
    return action;
}

// A boolean state decides by itself. Otherwise the item is one choice of several and is on when
// its target equals the state: state "left" marks the item with target "left" and gives the one
// with target "right" an empty mark. With another state and no target there is nothing to compare,
// so the item is not checkable.
std::optional<QString> checkmarkOf(const GtkAction& action, const QVariantList& target) {
    if (action.state.isEmpty()) return std::nullopt;
    const QVariant& state = action.state.first();
    if (state.typeId() == QMetaType::Bool) return state.toBool() ? checked : QString();
    if (target.size() == 1) return state == target.first() ? checked : QString();
    return std::nullopt;
}

} // namespace

X11AppMenus::X11AppMenus(std::shared_ptr<X11Connection> x, QDBusConnection bus)
    : m_x(std::move(x))
    , m_bus(std::move(bus)) {}

QString X11AppMenus::withoutMnemonic(const QString& label) {
    QString plain;
    plain.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        // An underscore is dropped and the character after it is taken as it is: "_File" gives
        // "File" and "a__b" gives "a_b". One at the very end has nothing to mark and stays.
        if (label[i] == u'_' && i + 1 < label.size()) ++i;
        plain.append(label[i]);
    }
    return plain;
}

// Returns proper replies only; an error gives nullopt. `noAnswer` is set to true on silence and
// not reset otherwise, so a caller can pass one flag through several calls and look at it once at
// the end.
std::optional<QDBusMessage> X11AppMenus::call(const QDBusMessage& message, bool* noAnswer) const {
    std::chrono::milliseconds timeout = callTimeout;
    if (readingEnds) {
        // Rounded up, so that a remaining 0.4 ms becomes a time-out of 1 ms and not of 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*readingEnds - std::chrono::steady_clock::now());
        // With the time used up, the message is not sent at all and the peer counts as silent.
        if (left <= std::chrono::milliseconds::zero()) {
            if (noAnswer) *noAnswer = true;
            return std::nullopt;
        }
        timeout = std::min(timeout, left);
    }
    // Block mode does not run the event loop while it waits, so no other handler on this thread
    // can interrupt a reading halfway.
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, int(timeout.count()));
    if (reply.type() == QDBusMessage::ReplyMessage) return reply;
    // Other errors, such as an unknown method or object, are answers: they mean there are no menus
    // at that address, and the search may go on elsewhere.
    const QDBusError::ErrorType error = QDBusError(reply).type();
    if (noAnswer && (error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut))
        *noAnswer = true;
    return std::nullopt;
}

// Asks the bus itself and not the service, so the pid is the bus's word. Nullopt covers a name
// without an owner as well as silence; `noAnswer` tells them apart.
std::optional<qint64> X11AppMenus::ownerPid(const QString& service, bool* noAnswer) const {
    QDBusMessage message = busCall(QStringLiteral("GetConnectionUnixProcessID"));
    message << service;
    const auto reply = call(message, noAnswer);
    if (!reply || reply->arguments().isEmpty()) return std::nullopt;
    return qint64(reply->arguments().first().toUInt());
}

std::vector<xcb_window_t> X11AppMenus::windowsOf(pid_t pid) const {
    std::vector<xcb_window_t> windows;
    if (!m_x || !m_x->isValid()) return windows;
    const auto stacking = m_x->cardinals(m_x->rootWindow(), m_x->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (!stacking) return windows;
    // The window manager lists windows from bottom to top, so walking backwards puts the process's
    // topmost window first, and menuBar tries that one first.
    for (auto window = stacking->crbegin(); window != stacking->crend(); ++window) {
        if (m_x->ownerPid(*window) == pid || m_x->clientPid(*window) == pid) windows.push_back(*window);
    }
    return windows;
}

std::optional<std::vector<AppMenuEntry>> X11AppMenus::menuBar(pid_t pid) const {
    if (!m_bus.isConnected() || pid <= 0) return std::nullopt;
    // One deadline covers all windows tried below, not each of them.
    const ReadingDeadline deadline;
    for (const xcb_window_t window : windowsOf(pid)) {
        Reading reading = readWindow(window);
        if (reading.outcome == Outcome::menus) return std::move(reading.menus);
        // Ends the search instead of trying the next window: its menus would probably hang on the
        // same silent peer, and what is left of the time would go on waiting for it.
        if (reading.outcome == Outcome::noAnswer) return std::nullopt;
    }
    return std::nullopt;
}

// Tries the sources in turn. A source without menus hands over to the next, while menus or silence
// are returned at once.
X11AppMenus::Reading X11AppMenus::readWindow(xcb_window_t window) const {
    const QString kdeService = m_x->text(window, m_x->atom("_KDE_NET_WM_APPMENU_SERVICE_NAME")).value_or(QString());
    const QString kdePath = m_x->text(window, m_x->atom("_KDE_NET_WM_APPMENU_OBJECT_PATH")).value_or(QString());
    if (!kdeService.isEmpty() && !kdePath.isEmpty()) {
        Reading reading = readDbusmenu(kdeService, kdePath);
        if (reading.outcome != Outcome::none) return reading;
    }

    QString registeredPath;
    bool noAnswer = false;
    if (const auto service = registrarMenu(window, &registeredPath, &noAnswer)) {
        Reading reading = readDbusmenu(*service, registeredPath);
        if (reading.outcome != Outcome::none) return reading;
    }
    // registrarMenu returns nullopt for a silent registrar as well as for an unregistered window;
    // just the second may go on to the GTK properties.
    if (noAnswer) return {Outcome::noAnswer, {}};

    const QString gtkService = m_x->text(window, m_x->atom("_GTK_UNIQUE_BUS_NAME")).value_or(QString());
    const QString menuPath = m_x->text(window, m_x->atom("_GTK_MENUBAR_OBJECT_PATH")).value_or(QString());
    if (gtkService.isEmpty() || menuPath.isEmpty()) return {};
    // The two action paths may be empty: the menus are still read, but items whose actions are not
    // described come out disabled.
    return readGtk(gtkService, menuPath,
                   m_x->text(window, m_x->atom("_GTK_APPLICATION_OBJECT_PATH")).value_or(QString()),
                   m_x->text(window, m_x->atom("_GTK_WINDOW_OBJECT_PATH")).value_or(QString()));
}

// `path` means something only when a service is returned; it may have been written even when the
// result is nullopt.
std::optional<QString> X11AppMenus::registrarMenu(xcb_window_t window, QString* path, bool* noAnswer) const {
    // The bus is asked first, so that on a desktop without a registrar the answer comes from the
    // bus and no call goes to an absent service.
    QDBusMessage hasOwner = busCall(QStringLiteral("NameHasOwner"));
    hasOwner << registrarName;
    const auto owned = call(hasOwner, noAnswer);
    if (!owned || owned->arguments().isEmpty() || !owned->arguments().first().toBool()) return std::nullopt;
    QDBusMessage message = methodCall(registrarName, QStringLiteral("/com/canonical/AppMenu/Registrar"), registrarName,
                                      QStringLiteral("GetMenuForWindow"));
    message << uint(window);
    const auto reply = call(message, noAnswer);
    if (!reply || reply->arguments().size() < 2) return std::nullopt;
    const QString service = reply->arguments().at(0).toString();
    *path = reply->arguments().at(1).value<QDBusObjectPath>().path();
    // The root path "/" is taken as a window that has no menu registered.
    if (service.isEmpty() || path->isEmpty() || *path == QLatin1String("/")) return std::nullopt;
    return service;
}

X11AppMenus::Reading X11AppMenus::readDbusmenu(const QString& service, const QString& path) const {
    bool noAnswer = false;
    // The pid goes into every command made from this reply, and isCurrent compares it to notice
    // that the name has changed hands.
    const std::optional<qint64> owner = ownerPid(service, &noAnswer);
    if (!owner) return {noAnswer ? Outcome::noAnswer : Outcome::none, {}};
    QDBusMessage message = methodCall(service, path, dbusmenuInterface, QStringLiteral("GetLayout"));
    // From the root item 0, to unlimited depth, with every property; layoutOf then sets its own
    // limits on what comes back.
    message << 0 << -1 << QStringList{};
    const auto reply = call(message, &noAnswer);
    if (!reply) return {noAnswer ? Outcome::noAnswer : Outcome::none, {}};
    Reading reading;
    reading.menus = dbusmenuMenus(*reply, Origin{.service = service, .ownerPid = *owner, .path = path});
    // A valid layout without a usable menu counts as none, so readWindow goes on to its next
    // source.
    reading.outcome = reading.menus.empty() ? Outcome::none : Outcome::menus;
    return reading;
}

std::vector<AppMenuEntry> X11AppMenus::dbusmenuMenus(const QDBusMessage& reply, const Origin& origin) {
    std::vector<AppMenuEntry> menus;
    if (!hasSignature(reply, layoutSignature) || reply.arguments().size() < 2) return menus;
    EntryBudget budget(origin.service);
    QList<int> path;
    // The first argument is the layout's revision number; the tree is the second.
    const LayoutNode root = layoutOf(argumentOf(reply.arguments().at(1)), 0, budget, path);

    const std::function<std::optional<AppMenuEntry>(const LayoutNode&)> entryOf =
        [&](const LayoutNode& node) -> std::optional<AppMenuEntry> {
        // A hidden item takes its whole subtree with it.
        if (!isVisible(node.properties)) return std::nullopt;
        AppMenuEntry entry;
        if (isDbusmenuSeparator(node.properties)) {
            entry.isSeparator = true;
            entry.isEnabled = false;
            return entry;
        }
        entry.title = withoutMnemonic(node.properties.value(QStringLiteral("label")).toString());
        entry.isEnabled = isDbusmenuEnabled(node.properties);
        // Both kinds of toggle use the same mark. State 1 is on; every other value, including an
        // undetermined one, gives the empty string, which still shows the item as checkable.
        const QString toggle = node.properties.value(QStringLiteral("toggle-type")).toString();
        if (toggle == QLatin1String("checkmark") || toggle == QLatin1String("radio"))
            entry.checkmark = node.properties.value(QStringLiteral("toggle-state")).toInt() == 1 ? checked : QString();
        entry.shortcut = firstChord(node.properties.value(QStringLiteral("shortcut")));
        // An item may announce a submenu it has not filled yet, so it counts as one even without
        // children.
        entry.hasSubmenu =
            !node.children.empty() ||
            node.properties.value(QStringLiteral("children-display")).toString() == QLatin1String("submenu");
        for (const LayoutNode& child : node.children)
            if (auto item = entryOf(child)) entry.children.push_back(std::move(*item));
        // The label is kept without its mnemonic, and isCurrent strips the present label the same
        // way before comparing the two.
        entry.command = AppMenuCommand{.protocol = AppMenuCommand::Protocol::dbusmenu,
                                       .busName = origin.service,
                                       .objectPath = origin.path,
                                       .itemId = node.id,
                                       .ownerPid = origin.ownerPid,
                                       .label = entry.title};
        return entry;
    };

    // The root stands for the bar itself and gives no entry; its direct children are the menus,
    // and separators and untitled items have no place there.
    for (const LayoutNode& bar : root.children) {
        std::optional<AppMenuEntry> menu = entryOf(bar);
        if (menu && !menu->isSeparator && !menu->title.isEmpty()) menus.push_back(std::move(*menu));
    }
    return menus;
}

X11AppMenus::Reading X11AppMenus::readGtk(const QString& service, const QString& menuPath, const QString& appPath,
                                          const QString& windowPath) const {
    bool noAnswer = false;
    const std::optional<qint64> owner = ownerPid(service, &noAnswer);
    if (!owner) return {noAnswer ? Outcome::noAnswer : Outcome::none, {}};

    // Groups are subscribed as links reach them, and let go of at the end.
    QList<uint> subscribed;
    const auto start = [&](uint group) -> std::optional<QDBusMessage> {
        // After one silence no further group is asked for, or each link left in the menu would
        // wait again.
        if (noAnswer) return std::nullopt;
        QDBusMessage message = methodCall(service, menuPath, gtkMenusInterface, QStringLiteral("Start"));
        message << QVariant::fromValue(QList<uint>{group});
        subscribed.append(group);
        return call(message, &noAnswer);
    };
    // Group 0 holds the bar. Asking for it before the actions means that a service without GTK
    // menus costs one call here and not three.
    std::optional<QDBusMessage> first = start(0);
    if (!first || !hasSignature(*first, menusSignature)) return {noAnswer ? Outcome::noAnswer : Outcome::none, {}};
    const auto describe = [&](const QString& path) -> std::optional<QDBusMessage> {
        if (path.isEmpty() || noAnswer) return std::nullopt;
        return call(methodCall(service, path, gtkActionsInterface, QStringLiteral("DescribeAll")), &noAnswer);
    };
    const std::optional<QDBusMessage> appActions = describe(appPath);
    const std::optional<QDBusMessage> windowActions = describe(windowPath);
    if (noAnswer) return {Outcome::noAnswer, {}};

    Reading reading;
    reading.menus = gtkMenus(
        [&](uint group) {
            // The reply fetched above is handed over once, so group 0 is not subscribed a second
            // time.
            if (group == 0 && first) return std::exchange(first, std::nullopt);
            return start(group);
        },
        appActions, windowActions,
        Origin{.service = service, .ownerPid = *owner, .path = menuPath, .appPath = appPath, .windowPath = windowPath});
    // Names every group that was started, once gtkMenus has followed its last link. It is sent
    // without waiting, as nothing depends on the reply.
    if (!subscribed.isEmpty() && !noAnswer) {
        QDBusMessage end = methodCall(service, menuPath, gtkMenusInterface, QStringLiteral("End"));
        end << QVariant::fromValue(subscribed);
        m_bus.send(end);
    }
    // Silence partway leaves a bar with holes, so the entries read so far are dropped rather than
    // shown as complete.
    if (noAnswer) return {Outcome::noAnswer, {}};
    reading.outcome = reading.menus.empty() ? Outcome::none : Outcome::menus;
    return reading;
}

// Builds the bar from replies alone. It reaches the bus just through `start`, which it calls for
// group 0 and then for each new group a link leads to.
std::vector<AppMenuEntry> X11AppMenus::gtkMenus(const StartCall& start, const std::optional<QDBusMessage>& appActions,
                                                const std::optional<QDBusMessage>& windowActions,
                                                const Origin& origin) {
    EntryBudget budget(origin.service);
    std::map<GtkLink, QList<QVariantMap>> menus;
    QSet<uint> asked;
    // Counts menus as well as items, over all groups: a menu with three items adds four. Many
    // empty menus therefore reach the limit too.
    qsizetype stored = 0;
    // Each group once: what a group's reply leaves out stays out. Items past what a read may hold are not kept.
    const auto subscribe = [&](uint group) {
        // Marked before the call, so a group that fails or sends a malformed reply is not asked
        // again by the next link to it.
        asked.insert(group);
        const std::optional<QDBusMessage> reply = start(group);
        if (!reply || !hasSignature(*reply, menusSignature)) return;
        const QDBusArgument argument = argumentOf(reply->arguments().first());
        argument.beginArray();
        for (; !argument.atEnd() && stored < X11AppMenus::entryLimit; ++stored) {
            GtkLink link;
            QList<QVariantMap> items;
            argument.beginStructure();
            argument >> link.group >> link.menu;
            argument.beginArray();
            for (; !argument.atEnd() && stored < X11AppMenus::entryLimit; ++stored)
                items.append(mapOf(argument));
            argument.endArray();
            argument.endStructure();
            menus.try_emplace(link, std::move(items)); // the first reply that has a menu keeps it
        }
        argument.endArray();
    };

    std::map<QString, GtkAction> actions;
    const auto describe = [&](const std::optional<QDBusMessage>& reply, const QString& prefix) {
        if (!reply || !hasSignature(*reply, actionsSignature)) return;
        const QDBusArgument argument = argumentOf(reply->arguments().first());
        argument.beginMap();
        while (!argument.atEnd()) {
            QString name;
            argument.beginMapEntry();
            argument >> name;
            // Items name their action with its scope, so "quit" from the application's actions is
            // stored as "app.quit" to match.
            actions[prefix + name] = actionOf(argument);
            argument.endMapEntry();
        }
        argument.endMap();
    };

    subscribe(0);
    if (menus.empty()) return {};
    describe(appActions, QStringLiteral("app."));
    describe(windowActions, QStringLiteral("win."));

    // A copy: reading its items subscribes further groups, whose replies may name any menu.
    const auto itemsOf = [&](const GtkLink& link) -> std::optional<QList<QVariantMap>> {
        // A link to (3,1) subscribes group 3 unless that menu is known or the group was asked
        // before. If the menu is still missing afterwards, the link leads nowhere.
        if (!menus.count(link) && !asked.contains(link.group)) subscribe(link.group);
        const auto found = menus.find(link);
        if (found == menus.end()) return std::nullopt;
        return found->second;
    };

    // Menus are a graph: one already on the path from the bar is not expanded again. Sections are runs of items
    // with a separator between them, as GTK draws them.
    QList<GtkLink> path;
    // `separateSections` is false for the bar, whose sections run together into one row of menus,
    // and true inside every submenu. A section passes on the value it was given.
    std::function<std::vector<AppMenuEntry>(const GtkLink&, bool)> entriesOf =
        [&](const GtkLink& link, bool separateSections) -> std::vector<AppMenuEntry> {
        std::vector<AppMenuEntry> entries;
        const bool onPath = std::any_of(path.cbegin(), path.cend(), [&](const GtkLink& other) {
            return other.group == link.group && other.menu == link.menu;
        });
        // Sections lengthen the path like submenus do, so the depth limit counts both.
        const std::optional<QList<QVariantMap>> items =
            path.size() < maximumDepth && !onPath ? itemsOf(link) : std::nullopt;
        if (!items) return entries;
        path.append(link);
        // Remembers a section boundary until an entry follows it. The items A, section [B, C], D
        // become A, separator, B, C, separator, D; two adjoining sections get one separator
        // between them, and none is left at the start or the end.
        bool separatorDue = false;
        const auto append = [&](AppMenuEntry entry) {
            if (separatorDue && !entries.empty() && separateSections) {
                AppMenuEntry separator;
                separator.isSeparator = true;
                separator.isEnabled = false;
                entries.push_back(std::move(separator));
            }
            separatorDue = false;
            entries.push_back(std::move(entry));
        };
        for (const QVariantMap& item : *items) {
            if (const auto section = linkOf(item, QStringLiteral(":section"))) {
                // Menus shared through sections alone would be read again along every path to them.
                if (!budget.take()) break;
                std::vector<AppMenuEntry> inner = entriesOf(*section, separateSections);
                // An empty section leaves separatorDue alone, so it draws no line.
                if (inner.empty()) continue;
                separatorDue = true;
                for (AppMenuEntry& entry : inner) {
                    append(std::move(entry));
                }
                separatorDue = true;
                continue;
            }
            // Taken before hidden items are sorted out, so these use up the budget as well.
            if (!budget.take()) break;
            AppMenuEntry entry;
            entry.title = withoutMnemonic(item.value(QStringLiteral("label")).toString());
            const QString action = item.value(QStringLiteral("action")).toString();
            QVariantList target;
            // An empty list means no target, and press then activates the action without a
            // parameter; an invalid variant would not show that difference as plainly.
            if (item.contains(QStringLiteral("target"))) target.append(item.value(QStringLiteral("target")));
            if (const auto submenu = linkOf(item, QStringLiteral(":submenu"))) {
                entry.hasSubmenu = true;
                entry.children = entriesOf(*submenu, true);
            } else {
                const auto described = actions.find(action);
                // GTK leaves such items out of the menu it draws.
                const QString hiddenWhen = item.value(QStringLiteral("hidden-when")).toString();
                if ((hiddenWhen == QLatin1String("action-missing") && described == actions.end()) ||
                    (hiddenWhen == QLatin1String("action-disabled") &&
                     (described == actions.end() || !described->second.enabled)))
                    continue;
                // An action nobody described counts as disabled. This also covers scopes other
                // than "app." and "win.", as no actions are collected for them.
                entry.isEnabled = described != actions.end() && described->second.enabled;
                if (described != actions.end()) entry.checkmark = checkmarkOf(described->second, target);
                const QString accel = item.value(QStringLiteral("accel")).toString();
                if (!accel.isEmpty()) entry.shortcut = QStringList{accel};
            }
            const QString group = action.section(u'.', 0, 0);
            const QString actionsPath = group == QLatin1String("app")   ? origin.appPath
                                        : group == QLatin1String("win") ? origin.windowPath
                                                                        : QString();
            // A command needs an action and the object that serves it, so submenus and actions of
            // other scopes stay without one.
            if (!entry.hasSubmenu && !action.isEmpty() && !actionsPath.isEmpty())
                entry.command = AppMenuCommand{.protocol = AppMenuCommand::Protocol::gtkActions,
                                               .busName = origin.service,
                                               .objectPath = actionsPath,
                                               .menuPath = origin.path,
                                               .action = action,
                                               .target = target,
                                               .ownerPid = origin.ownerPid,
                                               .label = entry.title};
            append(std::move(entry));
        }
        // Must match the append above on the way out, or a menu reached again by another route
        // would look like a loop and come out empty.
        path.removeLast();
        return entries;
    };

    std::vector<AppMenuEntry> bar;
    for (AppMenuEntry& menu : entriesOf(GtkLink{0, 0}, false))
        if (!menu.isSeparator && !menu.title.isEmpty()) bar.push_back(std::move(menu));
    return bar;
}

// Asks the application again, within one deadline, and answers true just when the entry can still
// be found, is enabled and has the same label. Silence or a malformed reply gives false.
bool X11AppMenus::isCurrent(const AppMenuCommand& command) const {
    if (!m_bus.isConnected() || command.busName.isEmpty()) return false;
    const ReadingDeadline deadline;
    // A bus name can pass to another process after the menus were read; the same item id or action
    // could mean something else there.
    if (ownerPid(command.busName) != command.ownerPid) return false;
    if (command.protocol == AppMenuCommand::Protocol::dbusmenu) {
        QDBusMessage message =
            methodCall(command.busName, command.objectPath, dbusmenuInterface, QStringLiteral("GetGroupProperties"));
        message << QVariant::fromValue(QList<int>{command.itemId}) << QStringList{};
        const auto reply = call(message);
        if (!reply || !hasSignature(*reply, groupPropertiesSignature)) return false;
        const QDBusArgument argument = argumentOf(reply->arguments().first());
        // Stays false when the reply leaves the item out, as it may for one that has been removed.
        bool current = false;
        argument.beginArray();
        while (!argument.atEnd()) {
            int id = 0;
            QVariantMap properties;
            argument.beginStructure();
            argument >> id >> properties;
            argument.endStructure();
            if (id == command.itemId)
                current = isVisible(properties) && !isDbusmenuSeparator(properties) && isDbusmenuEnabled(properties) &&
                          withoutMnemonic(properties.value(QStringLiteral("label")).toString()) == command.label;
        }
        argument.endArray();
        return current;
    }
    if (command.protocol == AppMenuCommand::Protocol::gtkActions) {
        // The label from the menus as they are now, the enabled state from the action.
        const QString group = command.action.section(u'.', 0, 0);
        // Reads the whole menu again but describes just the scope the command belongs to. The
        // other path stays empty, so entries of that scope get no command and cannot match.
        const Reading reading =
            readGtk(command.busName, command.menuPath, group == QLatin1String("app") ? command.objectPath : QString(),
                    group == QLatin1String("win") ? command.objectPath : QString());
        const std::function<bool(const std::vector<AppMenuEntry>&)> holds =
            [&](const std::vector<AppMenuEntry>& entries) {
                // The same action and target may appear in several places under different labels.
                // A match with another label or a disabled one does not end the search; one
                // fitting entry is enough.
                return std::any_of(entries.begin(), entries.end(), [&](const AppMenuEntry& entry) {
                    if (entry.command && entry.command->action == command.action &&
                        entry.command->target == command.target && entry.command->objectPath == command.objectPath)
                        return entry.isEnabled && entry.title == command.label;
                    return holds(entry.children);
                });
            };
        return holds(reading.menus);
    }
    return false;
}

// Sends and returns at once, so the caller does not learn whether the application acted on it.
void X11AppMenus::press(const AppMenuCommand& command) {
    if (!m_bus.isConnected()) return;
    if (command.protocol == AppMenuCommand::Protocol::dbusmenu) {
        QDBusMessage event =
            methodCall(command.busName, command.objectPath, dbusmenuInterface, QStringLiteral("Event"));
        // The event carries a placeholder value and the X server's time, or 0 without an X
        // connection.
        event << command.itemId << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
              << uint(m_x ? m_x->serverTime() : 0);
        m_bus.send(event);
    } else if (command.protocol == AppMenuCommand::Protocol::gtkActions) {
        QDBusMessage activate =
            methodCall(command.busName, command.objectPath, gtkActionsInterface, QStringLiteral("Activate"));
        QVariantList parameter;
        for (const QVariant& value : command.target)
            parameter.append(QVariant::fromValue(QDBusVariant(value)));
        // The scope belongs to the menu and not to the action's own name, so it is cut at the
        // first dot: "win.zoom.in" activates "zoom.in". The parameter list is empty or holds the
        // one target.
        activate << command.action.section(u'.', 1) << parameter << QVariantMap{};
        m_bus.send(activate);
    }
}

} // namespace platform::x11
