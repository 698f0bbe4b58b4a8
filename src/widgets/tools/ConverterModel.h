#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// The converter's eight kinds of quantity.
enum class ConverterCategory { length, mass, temperature, volume, speed, area, data, time };

// One unit of a category: its key (what a conversion stores) and how it converts to the category's base unit
// (base = value × coefficient + constant; the constant only for temperatures).
struct ConverterUnit {
    QString key;
    QString symbol;
    double coefficient = 1;
    double constant = 0;

    // The unit's long name, in the user's language.
    QString displayName() const;
    double toBase(double value) const { return value * coefficient + constant; }
    double fromBase(double value) const { return (value - constant) / coefficient; }
    bool operator==(const ConverterUnit& other) const { return key == other.key && symbol == other.symbol; }
};

namespace ConverterCategories {
const std::vector<ConverterCategory>& all();
QString rawValue(ConverterCategory category);
// Exactly one of the eight raw values; none for any other text.
std::optional<ConverterCategory> fromRawValue(const QString& raw);
QString title(ConverterCategory category);
QString symbolName(ConverterCategory category);
const std::vector<ConverterUnit>& units(ConverterCategory category);
// The first unit with exactly this key (keys are case-sensitive: "MB" is not "Mb").
std::optional<ConverterUnit> unit(ConverterCategory category, const QString& key);
} // namespace ConverterCategories

// An amount in one unit, to be shown in another: what a converter instance remembers.
struct ConverterConversion {
    ConverterCategory category = ConverterCategory::length;
    double value = 0;
    QString from;
    QString to;

    static ConverterConversion defaultFor(ConverterCategory category);
    // The stored conversion when it belongs to `category` and both its keys are units of it; else the category's
    // default.
    static ConverterConversion resolved(const std::optional<ConverterConversion>& stored, ConverterCategory category);
    // The amount in the to unit; none when a key is not a unit of the category.
    std::optional<double> result() const;

    QJsonObject toJson() const;
    static std::optional<ConverterConversion> fromJson(const QJsonObject& object);
    bool operator==(const ConverterConversion&) const = default;
};

// The converter's number text: "–" when not finite, scientific below 0.0001 or from 1e12, else 0–1 fraction
// digits from 1,000, 0–2 from 1, and 1–4 significant digits below 1; in the user's locale.
QString formatConverterNumber(double x);
// Typed text as a number: trimmed of blanks, read in the user's locale, else with "," as "." in the C locale.
std::optional<double> parseConverterInput(const QString& text);

} // namespace quayline
