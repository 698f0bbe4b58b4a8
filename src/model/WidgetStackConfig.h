#pragma once

#include "model/WidgetInstance.h"
#include "settings/store/OptionEnumeration.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// One widget stack: a dock tile that pages through its widgets. Profiles refer to it by id.
struct WidgetStackConfig {
    enum class SlotSize { single, double_, triple };

    QString id;
    std::optional<QString> name;
    SlotSize slotSize = SlotSize::single;
    std::vector<WidgetInstance> widgetInstances;
    int activeIndex = 0;
    std::optional<int> primaryIndex;

    // The stored name of a size: "single", "double" or "triple".
    static QString slotSizeRawValue(SlotSize size);

    // The four built-in stacks, "default-trash" among them, built once per process.
    static const std::vector<WidgetStackConfig>& defaultStacks();
    static std::optional<WidgetStackConfig> defaultStack(const QString& id);
    // The slots the stack spans: 1, 2 or 3.
    static int slotCount(SlotSize size);
    // The instances that can show on a dock of that orientation (vertical: left or right), in stack order:
    // those whose type spans at least the stack's slots and, for marketplace widgets, supports the
    // orientation. None means the stack shows nothing there.
    static std::vector<WidgetInstance> visibleInstances(bool vertical, const WidgetStackConfig& stack);

    QStringList widgetIds() const;
    // The trimmed name when it is not empty, else the generated title.
    QString displayTitle() const;
    // Built from the catalogue names of the widgets; never empty.
    QString generatedTitle() const;

    // The widget framework hands in the catalogue's name of a widget type; until then, and for types
    // it does not know, a widget is named "Widget".
    using CatalogueNameLookup = std::function<std::optional<QString>(const QString& typeId)>;
    static void setCatalogueNameLookup(CatalogueNameLookup lookup);
    // Likewise the catalogue's symbol of a widget type.
    static void setCatalogueSymbolLookup(CatalogueNameLookup lookup);
    // The stack's symbol: "square.dashed" when empty, else its first widget type's catalogue symbol,
    // "square.grid.2x2" for a type the catalogue does not know.
    QString iconSymbol() const;

    // The widget marketplace hands in the largest span of a widget type (built-in types: 3) and whether a
    // type can show on a dock of an orientation (built-in types: always). Until then every type spans 3
    // slots in either orientation.
    using SlotSpanLookup = std::function<int(const QString& typeId)>;
    using OrientationLookup = std::function<bool(const QString& typeId, bool vertical)>;
    static void setSlotSpanLookup(SlotSpanLookup lookup);
    static void setOrientationLookup(OrientationLookup lookup);

    // "widgetIds" is written beside "widgetInstances" for older readers; a stack with only
    // "widgetIds" is read as one new instance per type id.
    QJsonObject toJson() const;
    static std::optional<WidgetStackConfig> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const WidgetStackConfig&) const = default;
};

// Over the identity only: coarse, and never apart for equal stacks.
std::size_t qHash(const WidgetStackConfig& stack, std::size_t seed = 0);

} // namespace quayline
