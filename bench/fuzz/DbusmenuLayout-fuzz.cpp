// com.canonical.dbusmenu GetLayout replies: any program on the session bus can name itself a window's menu
// exporter and answer with any layout. The bytes choose the tree: ids from a small range (so that an item may
// hold its own id), known properties of right and wrong types, children that are items or any other value.
#include "BusDelivery.h"

#include "platform/x11/X11AppMenus.h"

#include <QDBusArgument>

using platform::x11::X11AppMenus;

namespace {

// Draws at most four properties. The map keeps one value per name, so a name drawn twice holds the
// later value and the map can be smaller than the count.
QVariantMap properties(FuzzedDataProvider& input) {
    static const char* const names[] = {"label",       "visible",      "enabled",  "type",
                                        "toggle-type", "toggle-state", "shortcut", "children-display"};
    QVariantMap map;
    for (int count = input.ConsumeIntegralInRange(0, 4); count > 0; --count) {
        const QString name = fuzzing::nameOf(input, names);
        // A shortcut is either well formed, an array of string lists, or falls to the last branch
        // and takes a value of whatever type is drawn.
        if (name == QLatin1String("shortcut") && input.ConsumeBool()) {
            QDBusArgument chords;
            // The element type is named up front, so that an array of zero chords still has a
            // signature.
            chords.beginArray(QMetaType::fromType<QStringList>());
            for (int chord = input.ConsumeIntegralInRange(0, 2); chord > 0; --chord)
                chords << QStringList{fuzzing::text(input, 8), fuzzing::text(input, 8)};
            chords.endArray();
            map.insert(name, QVariant::fromValue(chords));
        } else {
            map.insert(name, fuzzing::value(input));
        }
    }
    return map;
}

// Builds one item as a structure of id, property map and array of variants, calling itself for the
// children. The root has depth 0 and an item at depth 8 takes no children, so a tree has at most
// nine levels.
QDBusArgument node(FuzzedDataProvider& input, int depth) {
    QDBusArgument item;
    item.beginStructure();
    item << input.ConsumeIntegralInRange(-1, 8) << properties(input);
    item.beginArray(QMetaType::fromType<QDBusVariant>());
    for (int count = depth < 8 ? input.ConsumeIntegralInRange(0, 6) : 0; count > 0 && input.remaining_bytes() > 0;
         --count) {
        // Draws of 1 to 5 nest another item, and 0 puts in a plain value. Once the bytes run out a
        // draw gives its lower bound, here 0, so the nesting stops.
        if (input.ConsumeIntegralInRange(0, 5) > 0)
            item << QDBusVariant(QVariant::fromValue(node(input, depth + 1)));
        else
            item << QDBusVariant(fuzzing::value(input));
    }
    item.endArray();
    item.endStructure();
    return item;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::startApplication("DbusmenuLayout-fuzz");
    static fuzzing::BusDelivery delivery;
    FuzzedDataProvider input(data, size);
    const uint revision = input.ConsumeIntegral<uint>();
    const QVariant layout =
        input.ConsumeIntegralInRange(0, 9) > 0 ? QVariant::fromValue(node(input, 0)) : fuzzing::value(input);
    const auto reply = delivery.carry({revision, layout});
    if (!reply) return 0;
    const std::vector<platform::AppMenuEntry> menus = X11AppMenus::dbusmenuMenus(
        *reply, X11AppMenus::Origin{.service = QStringLiteral(":1.2"), .ownerPid = 2, .path = QStringLiteral("/M")});
    std::size_t entries = 0;
    const std::function<void(const std::vector<platform::AppMenuEntry>&)> count =
        [&](const std::vector<platform::AppMenuEntry>& level) {
            for (const platform::AppMenuEntry& entry : level) {
                ++entries;
                count(entry.children);
            }
        };
    count(menus);
    // The limit is held against the entries of all levels together: exactly entryLimit of them
    // pass, one more traps.
    if (entries > std::size_t(X11AppMenus::entryLimit)) __builtin_trap();
    return 0;
}
