/*
 * Turns colours into copyable text and JSON, and keeps recent picks in one shared list. Text
 * output goes through format(), which scales components to bytes, takes whole degrees and
 * percentages from hsl(), or prints the fractions directly. Recording a pick treats its hex text
 * as the colour's identity, so picks with slightly different components can count as one. Reading
 * from JSON clamps components to 0 to 1, while record() stores them as given.
 */
#include "widgets/tools/ColorPickerModel.h"

#include <QCoreApplication>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

int channelByte(double v) {
    // Testing the top end first keeps huge values away from the int conversion. Below it, 0.5
    // gives 127.5, which rounds to 128, or 80 in hex.
    if (v >= 1) return 255;
    return int(std::round(std::max(v, 0.0) * 255));
}

} // namespace

std::tuple<int, int, int> PickedColor::hsl(double r, double g, double b) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double l = (max + min) / 2;
    const int lightness = int(std::round(l * 100));
    // Equal components have no hue and would divide by zero below, so greys, black and white stop
    // here with hue and saturation 0.
    if (delta <= 0.0001) return {0, 0, lightness};
    double h = 0;
    if (r == max)
        h = std::fmod((g - b) / delta, 6);
    else if (g == max)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h *= 60;
    // With red largest and blue above green the angle is negative: (1, 0, 0.5) gives -30, which
    // becomes 330.
    if (h < 0) h += 360;
    // Rounding can reach 360, as 359.6 does; the remainder turns that into 0.
    const int hue = int(std::round(h)) % 360;
    const int saturation = int(std::round(delta / (1 - std::fabs(2 * l - 1)) * 100));
    return {hue, saturation, lightness};
}

QJsonObject PickedColor::toJson() const {
    return {{QStringLiteral("red"), red}, {QStringLiteral("green"), green}, {QStringLiteral("blue"), blue}};
}

std::optional<PickedColor> PickedColor::fromJson(const QJsonObject& object) {
    const QJsonValue r = object.value(QStringLiteral("red"));
    const QJsonValue g = object.value(QStringLiteral("green"));
    const QJsonValue b = object.value(QStringLiteral("blue"));
    if (!r.isDouble() || !g.isDouble() || !b.isDouble()) return std::nullopt;
    const double components[] = {r.toDouble(), g.toDouble(), b.toDouble()};
    for (double v : components)
        if (!std::isfinite(v)) return std::nullopt;
    // The texts take whole bytes and percentages of these: outside 0 to 1 they would not fit.
    return PickedColor{std::clamp(components[0], 0.0, 1.0), std::clamp(components[1], 0.0, 1.0),
                       std::clamp(components[2], 0.0, 1.0)};
}

namespace PickedColorFormats {

const std::vector<PickedColorFormat>& all() {
    static const std::vector<PickedColorFormat> formats = {PickedColorFormat::hex, PickedColorFormat::rgb,
                                                           PickedColorFormat::hsl, PickedColorFormat::swiftUI};
    return formats;
}

QString rawValue(PickedColorFormat format) {
    // Indexed by the enum's value, so the order must match PickedColorFormat. fromRawValue()
    // compares against these same texts, case included.
    static const char* raw[] = {"hex", "rgb", "hsl", "swiftui"};
    return QString::fromLatin1(raw[int(format)]);
}

std::optional<PickedColorFormat> fromRawValue(const QString& raw) {
    for (PickedColorFormat format : all())
        if (rawValue(format) == raw) return format;
    return std::nullopt;
}

QString title(PickedColorFormat format) {
    static const char* titles[] = {
        QT_TRANSLATE_NOOP("ColorPickerWidget", "Hex"), QT_TRANSLATE_NOOP("ColorPickerWidget", "RGB"),
        QT_TRANSLATE_NOOP("ColorPickerWidget", "HSL"), QT_TRANSLATE_NOOP("ColorPickerWidget", "SwiftUI")};
    //: Color format
    return QCoreApplication::translate("ColorPickerWidget", titles[int(format)]);
}

QString format(PickedColorFormat format, double red, double green, double blue) {
    switch (format) {
    case PickedColorFormat::hex:
        return QString::asprintf("#%02X%02X%02X", channelByte(red), channelByte(green), channelByte(blue));
    case PickedColorFormat::rgb:
        return QStringLiteral("rgb(%1, %2, %3)").arg(channelByte(red)).arg(channelByte(green)).arg(channelByte(blue));
    case PickedColorFormat::hsl: {
        const auto [h, s, l] = PickedColor::hsl(red, green, blue);
        return QStringLiteral("hsl(%1, %2%, %3%)").arg(h).arg(s).arg(l);
    }
    case PickedColorFormat::swiftUI:
        // Components are written unclamped with three decimals, so 0.5 becomes 0.500.
        return QString::asprintf("Color(red: %.3f, green: %.3f, blue: %.3f)", red, green, blue);
    }
    return {};
}

} // namespace PickedColorFormats

std::shared_ptr<ColorPickerRecentsStore> ColorPickerRecents::store() {
    return ColorPickerRecentsStore::store(QStringLiteral("colorPicker"), QStringLiteral("recents"), {});
}

void ColorPickerRecents::record(double red, double green, double blue) {
    const PickedColor picked{red, green, blue};
    const QString hex = PickedColorFormats::format(PickedColorFormat::hex, picked);
    // The new pick goes first and takes one of the 12 places, so a full list of other colours
    // keeps its first 11. An older entry with the same hex is left out, which moves a repeated
    // colour to the front: 0.5 and 0.501 both give 80.
    std::vector<PickedColor> next{picked};
    for (const PickedColor& old : store()->value())
        if (PickedColorFormats::format(PickedColorFormat::hex, old) != hex && int(next.size()) < limit)
            next.push_back(old);
    store()->setValue(std::move(next));
}

void ColorPickerRecents::clear() {
    store()->setValue({});
}

} // namespace quayline
