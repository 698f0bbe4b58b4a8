/*
 * Holds the unit tables and the arithmetic of the unit converter, and turns numbers into text and
 * back. A conversion names its units by key; result() looks both up in their category and goes
 * through that category's base unit, so each unit needs just one factor instead of one per pair.
 * Stored conversions come in through fromJson(), which checks types, and then resolved(), which
 * checks that the units exist and falls back to a default. The tables are built once on first use
 * and do not change afterwards.
 */
#include "widgets/tools/ConverterModel.h"

#include "widgets/tools/ToolNumberFormat.h"
#include "widgets/tools/ToolWidgetTexts.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QLocale>

#include <cmath>
#include <map>

namespace quayline {

namespace {

// One row of the tables, kept as plain C strings so the table can be written as literals; units()
// turns the rows into ConverterUnit values.
struct UnitDefinition {
    const char* key;
    // Held as UTF-8 because of signs such as ° and ², unlike key, which is plain ASCII.
    const char* symbol;
    double coefficient;
    // The offset added after scaling, zero except for Celsius and Fahrenheit. 72 °F is 72 x 5/9 +
    // 255.3722 = 295.3722 K, and taking off Celsius's 273.15 gives 22.2222 °C.
    double constant;
    // The untranslated source text. QT_TRANSLATE_NOOP just marks it for extraction; displayName()
    // translates it when asked, so the static table holds no language.
    const char* name;
};

// The measurement definitions the desktop's own unit tables use: each unit's factor to its dimension's base
// unit (metres, kilograms, kelvins, litres, metres per second, square metres, bytes, seconds), the affine
// temperature scales, decimal and power-of-two data prefixes side by side.
const std::map<ConverterCategory, std::vector<UnitDefinition>>& unitDefinitions() {
    // Being static and const, the rows keep their addresses for the life of the program, and
    // definition() can hand out pointers to them. The order of rows within a category is the order
    // units() returns.
    static const std::map<ConverterCategory, std::vector<UnitDefinition>> table = {
        {ConverterCategory::length,
         {{"mm", "mm", 0.001, 0, QT_TRANSLATE_NOOP("ConverterWidget", "millimeters")},
          {"cm", "cm", 0.01, 0, QT_TRANSLATE_NOOP("ConverterWidget", "centimeters")},
          {"m", "m", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "meters")},
          {"km", "km", 1000, 0, QT_TRANSLATE_NOOP("ConverterWidget", "kilometers")},
          {"in", "in", 0.0254, 0, QT_TRANSLATE_NOOP("ConverterWidget", "inches")},
          {"ft", "ft", 0.3048, 0, QT_TRANSLATE_NOOP("ConverterWidget", "feet")},
          {"yd", "yd", 0.9144, 0, QT_TRANSLATE_NOOP("ConverterWidget", "yards")},
          {"mi", "mi", 1609.34, 0, QT_TRANSLATE_NOOP("ConverterWidget", "miles")},
          {"nmi", "NM", 1852, 0, QT_TRANSLATE_NOOP("ConverterWidget", "nautical miles")}}},
        {ConverterCategory::mass,
         {{"mg", "mg", 1e-6, 0, QT_TRANSLATE_NOOP("ConverterWidget", "milligrams")},
          {"g", "g", 0.001, 0, QT_TRANSLATE_NOOP("ConverterWidget", "grams")},
          {"kg", "kg", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "kilograms")},
          {"t", "t", 1000, 0, QT_TRANSLATE_NOOP("ConverterWidget", "metric tons")},
          {"oz", "oz", 0.0283495, 0, QT_TRANSLATE_NOOP("ConverterWidget", "ounces")},
          {"lb", "lb", 0.453592, 0, QT_TRANSLATE_NOOP("ConverterWidget", "pounds")},
          {"st", "st", 6.35029, 0, QT_TRANSLATE_NOOP("ConverterWidget", "stones")}}},
        {ConverterCategory::temperature,
         {{"c", "°C", 1, 273.15, QT_TRANSLATE_NOOP("ConverterWidget", "degrees Celsius")},
          {"f", "°F", 5.0 / 9.0, 255.37222222222222, QT_TRANSLATE_NOOP("ConverterWidget", "degrees Fahrenheit")},
          {"k", "K", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "kelvins")}}},
        {ConverterCategory::volume,
         {{"ml", "mL", 0.001, 0, QT_TRANSLATE_NOOP("ConverterWidget", "milliliters")},
          {"l", "L", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "liters")},
          {"m3", "m³", 1000, 0, QT_TRANSLATE_NOOP("ConverterWidget", "cubic meters")},
          {"tsp", "tsp", 0.00492892, 0, QT_TRANSLATE_NOOP("ConverterWidget", "teaspoons")},
          {"tbsp", "tbsp", 0.0147868, 0, QT_TRANSLATE_NOOP("ConverterWidget", "tablespoons")},
          {"floz", "fl oz", 0.0295735, 0, QT_TRANSLATE_NOOP("ConverterWidget", "fluid ounces")},
          {"cup", "cup", 0.24, 0, QT_TRANSLATE_NOOP("ConverterWidget", "cups")},
          {"pt", "pt", 0.473176, 0, QT_TRANSLATE_NOOP("ConverterWidget", "pints")},
          {"qt", "qt", 0.946353, 0, QT_TRANSLATE_NOOP("ConverterWidget", "quarts")},
          {"gal", "gal", 3.78541, 0, QT_TRANSLATE_NOOP("ConverterWidget", "gallons")},
          {"impgal", "imp gal", 4.54609, 0, QT_TRANSLATE_NOOP("ConverterWidget", "imperial gallons")}}},
        {ConverterCategory::speed,
         {{"mps", "m/s", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "meters per second")},
          {"kph", "km/h", 0.277778, 0, QT_TRANSLATE_NOOP("ConverterWidget", "kilometers per hour")},
          {"mph", "mph", 0.44704, 0, QT_TRANSLATE_NOOP("ConverterWidget", "miles per hour")},
          {"kn", "kn", 0.514444, 0, QT_TRANSLATE_NOOP("ConverterWidget", "knots")}}},
        {ConverterCategory::area,
         {{"cm2", "cm²", 0.0001, 0, QT_TRANSLATE_NOOP("ConverterWidget", "square centimeters")},
          {"m2", "m²", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "square meters")},
          {"ha", "ha", 10000, 0, QT_TRANSLATE_NOOP("ConverterWidget", "hectares")},
          {"km2", "km²", 1e6, 0, QT_TRANSLATE_NOOP("ConverterWidget", "square kilometers")},
          {"in2", "in²", 0.00064516, 0, QT_TRANSLATE_NOOP("ConverterWidget", "square inches")},
          {"ft2", "ft²", 0.092903, 0, QT_TRANSLATE_NOOP("ConverterWidget", "square feet")},
          {"ac", "ac", 4046.86, 0, QT_TRANSLATE_NOOP("ConverterWidget", "acres")},
          {"mi2", "mi²", 2.59e6, 0, QT_TRANSLATE_NOOP("ConverterWidget", "square miles")}}},
        {ConverterCategory::data,
         {{"b", "bit", 0.125, 0, QT_TRANSLATE_NOOP("ConverterWidget", "bits")},
          {"B", "B", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "bytes")},
          {"KB", "kB", 1e3, 0, QT_TRANSLATE_NOOP("ConverterWidget", "kilobytes")},
          {"MB", "MB", 1e6, 0, QT_TRANSLATE_NOOP("ConverterWidget", "megabytes")},
          {"GB", "GB", 1e9, 0, QT_TRANSLATE_NOOP("ConverterWidget", "gigabytes")},
          {"TB", "TB", 1e12, 0, QT_TRANSLATE_NOOP("ConverterWidget", "terabytes")},
          {"KiB", "KiB", 1024, 0, QT_TRANSLATE_NOOP("ConverterWidget", "kibibytes")},
          {"MiB", "MiB", 1048576, 0, QT_TRANSLATE_NOOP("ConverterWidget", "mebibytes")},
          {"GiB", "GiB", 1073741824, 0, QT_TRANSLATE_NOOP("ConverterWidget", "gibibytes")},
          {"Mb", "Mb", 125000, 0, QT_TRANSLATE_NOOP("ConverterWidget", "megabits")},
          {"Gb", "Gb", 1.25e8, 0, QT_TRANSLATE_NOOP("ConverterWidget", "gigabits")}}},
        {ConverterCategory::time,
         {{"ms", "ms", 0.001, 0, QT_TRANSLATE_NOOP("ConverterWidget", "milliseconds")},
          {"s", "s", 1, 0, QT_TRANSLATE_NOOP("ConverterWidget", "seconds")},
          {"min", "min", 60, 0, QT_TRANSLATE_NOOP("ConverterWidget", "minutes")},
          {"h", "hr", 3600, 0, QT_TRANSLATE_NOOP("ConverterWidget", "hours")},
          //: Unit converter unit name
          {"d", "d", 86400, 0, QT_TRANSLATE_NOOP("ConverterWidget", "days")},
          //: Unit converter unit name
          {"wk", "wk", 604800, 0, QT_TRANSLATE_NOOP("ConverterWidget", "weeks")}}},
    };
    return table;
}

// Searches all categories and returns the first match, or null. The comparison has to respect
// case: b is a bit and B a byte, Mb a megabit and MB a megabyte. A new unit must not reuse a key
// from any category, or its name could resolve to the other one.
const UnitDefinition* definition(const QString& key) {
    for (const auto& [category, units] : unitDefinitions())
        for (const UnitDefinition& unit : units)
            if (key == QLatin1String(unit.key)) return &unit;
    return nullptr;
}

} // namespace

QString ConverterUnit::displayName() const {
    // Keys are unique across the tables, so the key finds the name.
    const UnitDefinition* found = definition(key);
    // A unit that is not in the tables shows its symbol instead of a name.
    return found ? converterText(found->name) : symbol;
}

namespace ConverterCategories {

// The list fromRawValue() searches, so a category left out here could be written by toJson() but
// not read back.
const std::vector<ConverterCategory>& all() {
    static const std::vector<ConverterCategory> categories = {
        ConverterCategory::length, ConverterCategory::mass, ConverterCategory::temperature, ConverterCategory::volume,
        ConverterCategory::speed,  ConverterCategory::area, ConverterCategory::data,        ConverterCategory::time};
    return categories;
}

// Indexed by the enum's number, so the strings must stand in the order of its declaration and grow
// with it; an added category without a string would read past the end. toJson() stores these
// strings, so renaming one makes conversions saved under it unreadable.
QString rawValue(ConverterCategory category) {
    static const char* raw[] = {"length", "mass", "temperature", "volume", "speed", "area", "data", "time"};
    return QString::fromLatin1(raw[int(category)]);
}

// Exact, case-sensitive match; anything else gives nullopt.
std::optional<ConverterCategory> fromRawValue(const QString& raw) {
    for (ConverterCategory category : all())
        if (rawValue(category) == raw) return category;
    return std::nullopt;
}

// Titles are display text and differ from the raw values in places: mass reads "Weight" and volume
// "Capacity". They are not meant for storage or lookup.
QString title(ConverterCategory category) {
    switch (category) {
    case ConverterCategory::length:
        //: Unit converter category
        return converterText("Length");
    case ConverterCategory::mass:
        //: Unit converter category
        return converterText("Weight");
    case ConverterCategory::temperature:
        //: Unit converter category
        return converterText("Temperature");
    case ConverterCategory::volume:
        //: Unit converter category for volume units (liters, gallons, cubic meters)
        return converterText("Capacity");
    case ConverterCategory::speed:
        //: Unit converter category
        return converterText("Speed");
    case ConverterCategory::area:
        //: Unit converter category
        return converterText("Area");
    case ConverterCategory::data:
        //: Unit converter category
        return converterText("Data");
    case ConverterCategory::time:
        //: Unit converter category
        return converterText("Time");
    }
    // Reached just for a value outside the enum, as the cases above return.
    return {};
}

// Indexed like rawValue(), so the same rule on order and length holds.
QString symbolName(ConverterCategory category) {
    static const char* names[] = {
        "ruler",         "scalemass", "thermometer.medium", "drop", "gauge.with.dots.needle.67percent", "square.dashed",
        "internaldrive", "clock"};
    return QString::fromLatin1(names[int(category)]);
}

// Converts the whole table on the first call and keeps it, so the returned reference stays valid.
// A category without a table makes at() throw std::out_of_range, so a new enum value needs its
// units in unitDefinitions() first.
const std::vector<ConverterUnit>& units(ConverterCategory category) {
    static const std::map<ConverterCategory, std::vector<ConverterUnit>> built = [] {
        std::map<ConverterCategory, std::vector<ConverterUnit>> made;
        for (const auto& [kind, list] : unitDefinitions())
            for (const UnitDefinition& unit : list)
                made[kind].push_back(
                    {QString::fromLatin1(unit.key), QString::fromUtf8(unit.symbol), unit.coefficient, unit.constant});
        return made;
    }();
    return built.at(category);
}

// Looks in the given category alone: "kg" is found under mass and gives nullopt under length.
// resolved() and result() use this to reject units that do not belong together.
std::optional<ConverterUnit> unit(ConverterCategory category, const QString& key) {
    for (const ConverterUnit& candidate : units(category))
        if (candidate.key == key) return candidate;
    return std::nullopt;
}

} // namespace ConverterCategories

// The starting conversion of each category. The keys must exist in that category's table, because
// resolved() returns this without checking it again. The values are chosen per category: 90 min,
// for instance, comes out as 1.5 h, and 1 GB as about 953.67 MiB.
ConverterConversion ConverterConversion::defaultFor(ConverterCategory category) {
    switch (category) {
    case ConverterCategory::length:
        return {category, 1, QStringLiteral("mi"), QStringLiteral("km")};
    case ConverterCategory::mass:
        return {category, 1, QStringLiteral("lb"), QStringLiteral("kg")};
    case ConverterCategory::temperature:
        return {category, 72, QStringLiteral("f"), QStringLiteral("c")};
    case ConverterCategory::volume:
        return {category, 1, QStringLiteral("gal"), QStringLiteral("l")};
    case ConverterCategory::speed:
        return {category, 60, QStringLiteral("mph"), QStringLiteral("kph")};
    case ConverterCategory::area:
        return {category, 1, QStringLiteral("ac"), QStringLiteral("m2")};
    case ConverterCategory::data:
        return {category, 1, QStringLiteral("GB"), QStringLiteral("MiB")};
    case ConverterCategory::time:
        return {category, 90, QStringLiteral("min"), QStringLiteral("h")};
    }
    return {};
}

// Accepts the stored conversion whole or not at all: if the category differs or one key is
// unknown, its value and its other unit are dropped too. The number itself is not examined.
ConverterConversion ConverterConversion::resolved(const std::optional<ConverterConversion>& stored,
                                                  ConverterCategory category) {
    if (stored && stored->category == category && ConverterCategories::unit(category, stored->from) &&
        ConverterCategories::unit(category, stored->to))
        return *stored;
    return defaultFor(category);
}

std::optional<double> ConverterConversion::result() const {
    const auto fromUnit = ConverterCategories::unit(category, from);
    const auto toUnit = ConverterCategories::unit(category, to);
    if (!fromUnit || !toUnit) return std::nullopt;
    // Skips the trip through the base unit, where multiplying and dividing could change the last
    // digits of a number that should come back unchanged.
    if (fromUnit->key == toUnit->key) return value;
    return toUnit->fromBase(fromUnit->toBase(value));
}

QJsonObject ConverterConversion::toJson() const {
    return {{QStringLiteral("category"), ConverterCategories::rawValue(category)},
            {QStringLiteral("value"), value},
            {QStringLiteral("from"), from},
            {QStringLiteral("to"), to}};
}

// A missing key yields an undefined value, which fails the type checks like a wrong type does.
// Unit keys are taken as they are, even unknown ones; checking them is left to resolved().
std::optional<ConverterConversion> ConverterConversion::fromJson(const QJsonObject& object) {
    const QJsonValue category = object.value(QStringLiteral("category"));
    const QJsonValue value = object.value(QStringLiteral("value"));
    const QJsonValue from = object.value(QStringLiteral("from"));
    const QJsonValue to = object.value(QStringLiteral("to"));
    if (!category.isString() || !value.isDouble() || !from.isString() || !to.isString()) return std::nullopt;
    const auto kind = ConverterCategories::fromRawValue(category.toString());
    if (!kind) return std::nullopt;
    return ConverterConversion{*kind, value.toDouble(), from.toString(), to.toString()};
}

// Picks the notation by size, ignoring the sign: 4046.86 gets the one-decimal form, 953.674 the
// two-decimal form, 0.0254 four significant digits, and 0.00005 or 1e12 the scientific form. Zero
// is kept out of the scientific branch and ends in the last line.
QString formatConverterNumber(double x) {
    // Has to come first: comparisons with NaN are false, so it would otherwise fall through to the
    // last line. NaN and both infinities show as an en dash.
    if (!std::isfinite(x)) return QString(QChar(0x2013));
    const double magnitude = std::fabs(x);
    if (x != 0 && (magnitude < 0.0001 || magnitude >= 1e12)) return localeScientific(x, 4);
    if (magnitude >= 1000) return localeFraction(x, 1);
    if (magnitude >= 1) return localeFraction(x, 2);
    return localeSignificant(x, 4);
}

// Returns nullopt for blank text, otherwise the number as the user's locale reads it, with a more
// lenient second attempt.
std::optional<double> parseConverterInput(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Strips tabs and Unicode space separators, the no-break space among them, but not line
    // breaks.
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    const QString trimmed = text.mid(first, last - first);
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    // The locale goes first so that its grouping counts: in English "1,234" is read as 1234, where
    // the fallback would make it 1.234.
    const double read = QLocale().toDouble(trimmed, &ok);
    if (ok) return read;
    // For text the locale rejects, each comma becomes a point, so a decimal comma or point foreign
    // to the locale still has a chance. The replacement works on a copy because it edits in place
    // and trimmed is const.
    return parseCLocaleNumber(QString(trimmed).replace(u',', u'.'));
}

} // namespace quayline
