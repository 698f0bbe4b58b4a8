#pragma once

#include "widgets/framework/WidgetStateStore.h"
#include "widgets/tools/ToolStoredLists.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace quayline {

// A picked colour: three sRGB components, normally 0 to 1, no alpha.
struct PickedColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    // Hue, saturation and lightness as the HSL copy text shows them.
    static std::tuple<int, int, int> hsl(double red, double green, double blue);
    QJsonObject toJson() const;
    // Components beyond 0 to 1 are brought to the nearest end; none for a component that is no finite number.
    static std::optional<PickedColor> fromJson(const QJsonObject& object);
    bool operator==(const PickedColor&) const = default;
};

enum class PickedColorFormat { hex, rgb, hsl, swiftUI };

namespace PickedColorFormats {
const std::vector<PickedColorFormat>& all();
QString rawValue(PickedColorFormat format);
// Exactly the four raw values; none for anything else.
std::optional<PickedColorFormat> fromRawValue(const QString& raw);
QString title(PickedColorFormat format);
QString format(PickedColorFormat format, double red, double green, double blue);
inline QString format(PickedColorFormat f, const PickedColor& c) {
    return format(f, c.red, c.green, c.blue);
}
} // namespace PickedColorFormats

using ColorPickerRecentsStore = WidgetStateStore<std::vector<PickedColor>>;

// The recent colours every colour picker shares: newest first, at most 12, no two with the same hex text.
struct ColorPickerRecents {
    static constexpr int limit = 12;

    static std::shared_ptr<ColorPickerRecentsStore> store();
    static void record(double red, double green, double blue);
    static void clear();
};

template <>
struct WidgetStateCoding<std::vector<PickedColor>> : CappedListCoding<PickedColor, ColorPickerRecents::limit> {};

} // namespace quayline
