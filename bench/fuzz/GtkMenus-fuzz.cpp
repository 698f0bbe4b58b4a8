// org.gtk.Menus Start replies, with org.gtk.Actions DescribeAll: any program on the session bus can name itself a
// window's menu exporter. The bytes choose one reply, given for every group the reading subscribes, so that
// sections and submenus may link anywhere in it, themselves included; and the actions the items name.
#include "BusDelivery.h"

#include "platform/x11/X11AppMenus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusSignature>

#include <functional>

using platform::x11::X11AppMenus;

namespace {

// One menu of a Start reply, on the bus a structure of group number, menu number and an array of
// item dictionaries. The write operator below fixes that order, and the signature follows from it.
struct Menu {
    uint group = 0;
    uint menu = 0;
    QList<QVariantMap> items;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Menu& menu) {
    argument.beginStructure();
    argument << menu.group << menu.menu;
    // Naming the element type keeps the signature complete for a menu without items.
    argument.beginArray(QMetaType::fromType<QVariantMap>());
    for (const QVariantMap& item : menu.items)
        argument << item;
    argument.endArray();
    argument.endStructure();
    return argument;
}
// Registering the type with QtDBus takes a read operator as well as a write operator, so this one
// must exist although it leaves the menu unchanged.
const QDBusArgument& operator>>(const QDBusArgument& argument, Menu&) {
    return argument; // only sent
}

// What DescribeAll tells of one action: whether it is enabled, the signature of its parameter, and
// its state as an array of variants that may be empty.
struct Action {
    bool enabled = false;
    QDBusSignature signature;
    QVariantList state;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Action& action) {
    argument.beginStructure();
    argument << action.enabled << action.signature << action.state;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, Action&) {
    return argument;
}

using Actions = QMap<QString, Action>;

// Items name their actions with or without a prefix, while the action table is keyed by the part
// after the last dot. So "app.save" and "save" both lead to the key "save", and the later of two
// such actions stays.
const char* const actionNames[] = {"app.save", "app.print", "win.close", "save", "print", "close"};

// Seven draws of eight give a pair of numbers from 0 to 3, the range the menus are numbered from,
// so a link can hit its own menu, another one or none.
QVariant link(FuzzedDataProvider& input) {
    if (input.ConsumeIntegralInRange(0, 7) == 0) return fuzzing::value(input);
    QDBusArgument pair;
    pair.beginStructure();
    pair << input.ConsumeIntegralInRange<uint>(0, 3) << input.ConsumeIntegralInRange<uint>(0, 3);
    pair.endStructure();
    return QVariant::fromValue(pair);
}

QVariantMap item(FuzzedDataProvider& input) {
    static const char* const names[] = {"label", "action", "target", "accel", "hidden-when", ":section", ":submenu"};
    static const char* const hidden[] = {"action-missing", "action-disabled"};
    QVariantMap map;
    for (int count = input.ConsumeIntegralInRange(0, 4); count > 0; --count) {
        const QString name = fuzzing::nameOf(input, names);
        if (name.startsWith(u':'))
            map.insert(name, link(input));
        else if (name == QLatin1String("action") && input.ConsumeBool())
            map.insert(name, fuzzing::nameOf(input, actionNames));
        else if (name == QLatin1String("hidden-when") && input.ConsumeBool())
            map.insert(name, fuzzing::nameOf(input, hidden));
        else
            map.insert(name, fuzzing::value(input));
    }
    return map;
}

} // namespace

Q_DECLARE_METATYPE(Menu)
Q_DECLARE_METATYPE(Action)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::startApplication("GtkMenus-fuzz");
    // Runs once per process, before a reply is written. The element types are registered before
    // their containers, because QtDBus derives a container's signature from that of its element.
    static const bool registered = [] {
        qDBusRegisterMetaType<Menu>();
        qDBusRegisterMetaType<QList<Menu>>();
        qDBusRegisterMetaType<Action>();
        qDBusRegisterMetaType<Actions>();
        return true;
    }();
    (void)registered;
    static fuzzing::BusDelivery delivery;
    FuzzedDataProvider input(data, size);

    QList<Menu> menus;
    // Two menus may draw the same pair of numbers; both stay in the list.
    for (int count = input.ConsumeIntegralInRange(0, 6); count > 0 && input.remaining_bytes() > 0; --count) {
        Menu menu{input.ConsumeIntegralInRange<uint>(0, 3), input.ConsumeIntegralInRange<uint>(0, 3), {}};
        for (int items = input.ConsumeIntegralInRange(0, 8); items > 0; --items)
            menu.items.append(item(input));
        menus.append(menu);
    }
    Actions actions;
    for (int count = input.ConsumeIntegralInRange(0, 4); count > 0; --count) {
        Action action{input.ConsumeBool(), QDBusSignature(QStringLiteral("b")), {}};
        for (int state = input.ConsumeIntegralInRange(0, 2); state > 0; --state)
            action.state.append(QVariant::fromValue(QDBusVariant(fuzzing::value(input))));
        actions.insert(fuzzing::nameOf(input, actionNames).section(u'.', -1), action);
    }
    const auto start =
        delivery.carry({input.ConsumeIntegralInRange(0, 9) > 0 ? QVariant::fromValue(menus) : fuzzing::value(input)});
    const auto described = delivery.carry({QVariant::fromValue(actions)});
    if (!start) return 0;
    // The callback gives the same reply whatever group is asked for. The counter starts at zero
    // for each input, so four calls pass and a fifth traps, which also ends a reading that keeps
    // following links in a circle.
    int starts = 0;
    X11AppMenus::gtkMenus(
        [&](uint) -> std::optional<QDBusMessage> {
            if (++starts > 4) __builtin_trap(); // each of the four groups at most once
            return start;
        },
        described, described,
        X11AppMenus::Origin{.service = QStringLiteral(":1.2"),
                            .ownerPid = 2,
                            .path = QStringLiteral("/M"),
                            .appPath = QStringLiteral("/A"),
                            .windowPath = QStringLiteral("/W")});
    return 0;
}
