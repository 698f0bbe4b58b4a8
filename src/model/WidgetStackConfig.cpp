/*
 * Models widget stacks: the built-in ones, their titles and symbols, which widgets show on a dock,
 * and the JSON form. What it needs to know about widget types comes from four lookup functions set
 * at run time and kept in process-wide variables under one mutex. Methods that need a lookup take
 * a copy through `current` and fall back to a fixed answer while none is set. Stacks read by
 * `fromJson` get their widgets from `WidgetInstance`, either decoded or newly made from type ids.
 */
#include "model/WidgetStackConfig.h"

#include "settings/store/StoredJson.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QMutex>

namespace quayline {

namespace {

using StoredJson::isAbsent;

std::optional<WidgetStackConfig> failed(QString* error, const QString& message) {
    if (error) *error = message;
    return std::nullopt;
}

// The context "Quayline" must match the one in the `QT_TRANSLATE_NOOP` marks below, or the
// translations of the default names would not be found.
QString tr(const char* text) {
    return QCoreApplication::translate("Quayline", text);
}

// One mutex guards all four lookups. Being a function-local static, it is built on first use,
// thread-safely, and so does not depend on the order in which globals elsewhere are initialised.
QMutex& lookupMutex() {
    static QMutex mutex;
    return mutex;
}

// The reference is to the shared variable itself: read it through `current`, and assign it only
// while holding `lookupMutex`. The same holds for the three accessors that follow.
WidgetStackConfig::CatalogueNameLookup& catalogueNameLookup() {
    static WidgetStackConfig::CatalogueNameLookup lookup;
    return lookup;
}

WidgetStackConfig::CatalogueNameLookup& catalogueSymbolLookup() {
    static WidgetStackConfig::CatalogueNameLookup lookup;
    return lookup;
}

WidgetStackConfig::SlotSpanLookup& slotSpanLookup() {
    static WidgetStackConfig::SlotSpanLookup lookup;
    return lookup;
}

WidgetStackConfig::OrientationLookup& orientationLookup() {
    static WidgetStackConfig::OrientationLookup lookup;
    return lookup;
}

// A copy taken under the lock, so that a lookup set meanwhile never runs half replaced.
template <class Lookup> Lookup current(Lookup& lookup) {
    // The lock ends with this function, so the copy is called unlocked; a lookup that itself sets
    // or reads lookups would otherwise deadlock on the non-recursive mutex.
    QMutexLocker locker(&lookupMutex());
    return lookup;
}

// An unknown size reads as double, the middle width.
WidgetStackConfig::SlotSize slotSizeFromRawValue(const QString& raw) {
    if (raw == QLatin1String("single")) return WidgetStackConfig::SlotSize::single;
    if (raw == QLatin1String("triple")) return WidgetStackConfig::SlotSize::triple;
    return WidgetStackConfig::SlotSize::double_;
}

WidgetStackConfig makeDefault(const char* id, const char* name, WidgetStackConfig::SlotSize size,
                              std::initializer_list<const char*> typeIds) {
    WidgetStackConfig stack;
    stack.id = QString::fromLatin1(id);
    stack.name = tr(name);
    stack.slotSize = size;
    for (const char* typeId : typeIds)
        stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(typeId)));
    return stack;
}

} // namespace

QString WidgetStackConfig::slotSizeRawValue(SlotSize size) {
    switch (size) {
    case SlotSize::single:
        return QStringLiteral("single");
    case SlotSize::double_:
        return QStringLiteral("double");
    case SlotSize::triple:
        return QStringLiteral("triple");
    }
    // Reached only by a value outside the enumeration; with no `default` label, compilers can warn
    // when a new size lacks a case.
    return QStringLiteral("single");
}

const std::vector<WidgetStackConfig>& WidgetStackConfig::defaultStacks() {
    // Built on the first call, so the names keep the language in force then; translators must be
    // installed earlier. Stack ids are fixed, but `make` gives the widgets inside new ids in each
    // process.
    static const std::vector<WidgetStackConfig> stacks{
        //: Default widget stack name
        makeDefault("default-now-playing", QT_TRANSLATE_NOOP("Quayline", "Now Playing"), SlotSize::single,
                    {"nowPlaying"}),
        //: Default widget stack name
        makeDefault("default-weather", QT_TRANSLATE_NOOP("Quayline", "Weather"), SlotSize::single, {"weather"}),
        //: Default widget stack name
        makeDefault("default-clock-battery", QT_TRANSLATE_NOOP("Quayline", "Clock + Battery"), SlotSize::double_,
                    {"clock", "battery"}),
        //: Default widget stack name
        makeDefault("default-trash", QT_TRANSLATE_NOOP("Quayline", "Trash"), SlotSize::single, {"trash"}),
    };
    return stacks;
}

int WidgetStackConfig::slotCount(SlotSize size) {
    switch (size) {
    case SlotSize::single:
        return 1;
    case SlotSize::double_:
        return 2;
    case SlotSize::triple:
        return 3;
    }
    return 1;
}

std::vector<WidgetInstance> WidgetStackConfig::visibleInstances(bool vertical, const WidgetStackConfig& stack) {
    const SlotSpanLookup span = current(slotSpanLookup());
    const OrientationLookup fits = current(orientationLookup());
    const int slots = slotCount(stack.slotSize);
    std::vector<WidgetInstance> visible;
    for (const WidgetInstance& instance : stack.widgetInstances) {
        // In a double stack (2 slots) a type spanning 1 is skipped and one spanning 2 or 3 stays.
        // Without a lookup 3 is assumed, which no size exceeds. Skipping shifts positions: if the
        // first of two widgets drops out, the second has index 0 in the result but 1 in
        // `widgetInstances`.
        if ((span ? span(instance.typeId) : 3) < slots) continue;
        if (fits && !fits(instance.typeId, vertical)) continue;
        visible.push_back(instance);
    }
    return visible;
}

std::optional<WidgetStackConfig> WidgetStackConfig::defaultStack(const QString& id) {
    for (const WidgetStackConfig& stack : defaultStacks())
        if (stack.id == id) return stack;
    return std::nullopt;
}

QStringList WidgetStackConfig::widgetIds() const {
    QStringList ids;
    for (const WidgetInstance& instance : widgetInstances)
        ids << instance.typeId;
    return ids;
}

QString WidgetStackConfig::displayTitle() const {
    if (name) {
        // A name of spaces only counts as none. Trimming affects the title alone; the stored name
        // keeps its spaces.
        const QString trimmed = name->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return generatedTitle();
}

QString WidgetStackConfig::generatedTitle() const {
    //: Empty widget stack title
    if (widgetInstances.empty()) return tr("Empty Stack");
    const CatalogueNameLookup lookup = current(catalogueNameLookup());
    QStringList names;
    for (const WidgetInstance& instance : widgetInstances) {
        // A missing lookup and an unknown type both end as nullopt, so each widget still adds one
        // name and the count below stays right.
        std::optional<QString> name = lookup ? lookup(instance.typeId) : std::nullopt;
        //: Generic widget name fallback
        names << name.value_or(tr("Widget"));
    }
    // Three widgets are all named: "A + B + C". From four on, two are named and the others
    // counted: five give "A + B + 3 more".
    if (names.size() < 4) return names.join(QStringLiteral(" + "));
    return names[0] + QStringLiteral(" + ") + names[1] + QStringLiteral(" + ") + QString::number(names.size() - 2) +
           QStringLiteral(" more");
}

void WidgetStackConfig::setCatalogueNameLookup(CatalogueNameLookup lookup) {
    QMutexLocker locker(&lookupMutex());
    catalogueNameLookup() = std::move(lookup);
}

void WidgetStackConfig::setCatalogueSymbolLookup(CatalogueNameLookup lookup) {
    QMutexLocker locker(&lookupMutex());
    catalogueSymbolLookup() = std::move(lookup);
}

QString WidgetStackConfig::iconSymbol() const {
    if (widgetInstances.empty()) return QStringLiteral("square.dashed");
    const CatalogueNameLookup lookup = current(catalogueSymbolLookup());
    // The first widget decides, whatever `activeIndex` says, so paging does not change the symbol.
    const std::optional<QString> found = lookup ? lookup(widgetInstances.front().typeId) : std::nullopt;
    return found.value_or(QStringLiteral("square.grid.2x2"));
}

void WidgetStackConfig::setSlotSpanLookup(SlotSpanLookup lookup) {
    QMutexLocker locker(&lookupMutex());
    slotSpanLookup() = std::move(lookup);
}

void WidgetStackConfig::setOrientationLookup(OrientationLookup lookup) {
    QMutexLocker locker(&lookupMutex());
    orientationLookup() = std::move(lookup);
}

std::size_t qHash(const WidgetStackConfig& stack, std::size_t seed) {
    // Name, widgets and `primaryIndex` are left out, so stacks that differ only there collide and
    // `operator==` separates them. A field added here must also be one that `operator==` compares.
    return qHashMulti(seed, stack.id, int(stack.slotSize), stack.activeIndex);
}

QJsonObject WidgetStackConfig::toJson() const {
    QJsonArray instances;
    for (const WidgetInstance& instance : widgetInstances)
        instances.append(instance.toJson());
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("slotSize"), slotSizeRawValue(slotSize)},
                       {QStringLiteral("widgetIds"), QJsonArray::fromStringList(widgetIds())},
                       {QStringLiteral("widgetInstances"), instances},
                       {QStringLiteral("activeIndex"), activeIndex}};
    if (name) object.insert(QStringLiteral("name"), *name);
    if (primaryIndex) object.insert(QStringLiteral("primaryIndex"), *primaryIndex);
    return object;
}

std::optional<WidgetStackConfig> WidgetStackConfig::fromJson(const QJsonObject& object, QString* error) {
    WidgetStackConfig stack;
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue slotSize = object.value(QLatin1String("slotSize"));
    if (!id.isString()) return failed(error, QStringLiteral("Widget stack without an id"));
    if (!slotSize.isString()) return failed(error, QStringLiteral("Widget stack without a slotSize"));
    stack.id = id.toString();
    stack.slotSize = slotSizeFromRawValue(slotSize.toString());

    const QJsonValue name = object.value(QLatin1String("name"));
    if (!isAbsent(name)) {
        if (!name.isString()) return failed(error, QStringLiteral("Type mismatch: name"));
        stack.name = name.toString();
    }

    const QJsonValue instances = object.value(QLatin1String("widgetInstances"));
    // A present `widgetInstances` wins even when its array is empty, and `widgetIds` is then not
    // looked at.
    if (!isAbsent(instances)) {
        if (!instances.isArray()) return failed(error, QStringLiteral("Type mismatch: widgetInstances"));
        for (const QJsonValue& element : instances.toArray()) {
            if (!element.isObject()) return failed(error, QStringLiteral("Type mismatch: widgetInstances"));
            auto instance = WidgetInstance::fromJson(element.toObject(), error);
            if (!instance) return std::nullopt;
            stack.widgetInstances.push_back(std::move(*instance));
        }
    } else {
        const QJsonValue widgetIds = object.value(QLatin1String("widgetIds"));
        if (!widgetIds.isArray()) return failed(error, QStringLiteral("Widget stack without widgets"));
        for (const QJsonValue& element : widgetIds.toArray()) {
            if (!element.isString()) return failed(error, QStringLiteral("Type mismatch: widgetIds"));
            // `make` gives a new id at each read, so reading the same non-empty list twice gives
            // stacks that do not compare equal.
            stack.widgetInstances.push_back(WidgetInstance::make(element.toString()));
        }
    }

    const QJsonValue activeIndex = object.value(QLatin1String("activeIndex"));
    // An absent index keeps its default: 0 here, and nullopt for `primaryIndex` below.
    if (!isAbsent(activeIndex)) {
        auto value = StoredJson::toInteger<int>(activeIndex);
        if (!value) return failed(error, QStringLiteral("Type mismatch: activeIndex"));
        stack.activeIndex = *value;
    }
    const QJsonValue primaryIndex = object.value(QLatin1String("primaryIndex"));
    if (!isAbsent(primaryIndex)) {
        auto value = StoredJson::toInteger<int>(primaryIndex);
        if (!value) return failed(error, QStringLiteral("Type mismatch: primaryIndex"));
        stack.primaryIndex = *value;
    }
    return stack;
}

} // namespace quayline
