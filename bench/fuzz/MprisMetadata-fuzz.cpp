// MPRIS PropertiesChanged signals: any program on the session bus can own an org.mpris.MediaPlayer2 name and say
// anything of its item. The bytes choose the changed properties, "Metadata" among them: a dictionary of the known
// keys and others, with values of every type.
#include "BusDelivery.h"

#include "platform/x11/X11MediaPlayers.h"

#include <QDBusArgument>

using platform::x11::X11MediaPlayers;

namespace {

QVariantMap metadata(FuzzedDataProvider& input) {
    static const char* const names[] = {"xesam:title",   "xesam:artist", "xesam:album",
                                        "mpris:trackid", "mpris:length", "mpris:artUrl"};
    QVariantMap map;
    for (int count = input.ConsumeIntegralInRange(0, 8); count > 0; --count)
        map.insert(fuzzing::nameOf(input, names), fuzzing::value(input));
    return map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::startApplication("MprisMetadata-fuzz");
    static fuzzing::BusDelivery delivery;
    FuzzedDataProvider input(data, size);
    QVariantMap changed;
    changed.insert(QStringLiteral("Metadata"), input.ConsumeIntegralInRange(0, 7) > 0
                                                   ? QVariant::fromValue(QDBusVariant(metadata(input)))
                                                   : fuzzing::value(input));
    const auto signal = delivery.carry({QStringLiteral("org.mpris.MediaPlayer2.Player"), changed, QStringList{}});
    if (!signal || signal->arguments().size() < 2) return 0;
    const QVariantMap arrived = qdbus_cast<QVariantMap>(signal->arguments().at(1));
    const X11MediaPlayers::Item item = X11MediaPlayers::itemOf(arrived.value(QStringLiteral("Metadata")));
    for (const auto& text : {item.title, item.artist, item.album})
        if (text && text->size() > 4096) __builtin_trap();
    return 0;
}
