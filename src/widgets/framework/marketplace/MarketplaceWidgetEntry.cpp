/*
 * Converts a marketplace catalogue entry between its JSON object and MarketplaceWidgetEntry.
 * Decoding sends each key through a StrictReader, which notes the first problem and carries on, so
 * fromJson reads all the fields in a row and decides once at the end whether the entry stands.
 * Encoding writes the required keys unconditionally and an optional key only when it holds a
 * value, which is the form the decoder reads as absent. Keys the decoder does not ask for are
 * ignored.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace quayline {
namespace {

// Reads the keys of one JSON object the way a strict decoder does: a required key must be there with its
// type; an optional one may be missing or null, but never of another type.
class StrictReader {
public:
    explicit StrictReader(const QJsonObject& object)
        : m_object(object) {}

    // Relies on fail() never recording an empty message: its text contains at least the quotes
    // around the key.
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // After a failure this still returns a string, empty for a wrong type, so the result means
    // nothing until failed() has been checked. An empty string in the JSON is accepted.
    QString string(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // A missing key gives an undefined value and null does not, so a required key set to null
        // is reported as "is not a string".
        if (!value.isString()) fail(key, value.isUndefined() ? "is missing" : "is not a string");
        return value.toString();
    }
    std::optional<QString> optionalString(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value)) return std::nullopt;
        if (!value.isString()) return fail(key, "is not a string"), std::nullopt;
        return value.toString();
    }
    // Both bounds are inclusive and must be exactly representable as doubles, since the comparison
    // is made in double.
    std::optional<qint64> optionalInteger(const char* key, qint64 lowest, qint64 highest) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value)) return std::nullopt;
        const double number = value.toDouble();
        // Tested before the cast, because converting an out-of-range double to an integer is
        // undefined. 2.0 passes as 2, while 2.5 fails as its truncation differs.
        if (!value.isDouble() || std::trunc(number) != number || number < double(lowest) || number > double(highest))
            return fail(key, "is not an integer"), std::nullopt;
        return static_cast<qint64>(number);
    }
    std::optional<QStringList> optionalStrings(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value)) return std::nullopt;
        if (!value.isArray()) return fail(key, "is not an array"), std::nullopt;
        // An empty array gives an empty list, which stays distinct from the nullopt of a missing
        // key.
        QStringList strings;
        for (const QJsonValue item : value.toArray()) {
            if (!item.isString()) return fail(key, "holds a value that is not a string"), std::nullopt;
            strings.append(item.toString());
        }
        return strings;
    }

private:
    static bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }
    void fail(const char* key, const char* problem) {
        // Only the first problem is kept: with both "id" and "name" missing, the error reads "id"
        // is missing, with the key in quotes.
        if (m_error.isEmpty()) m_error = QStringLiteral("\"%1\" %2").arg(QLatin1String(key), QLatin1String(problem));
    }

    // A reference, not a copy, so the object must outlive the reader.
    const QJsonObject& m_object;
    QString m_error;
};

constexpr qint64 intLowest = std::numeric_limits<int>::min();
constexpr qint64 intHighest = std::numeric_limits<int>::max();
// JSON numbers are doubles: whole numbers are exact up to 2^53.
constexpr qint64 sizeHighest = qint64(1) << 53;

// The cast loses nothing as long as the value was read with intLowest and intHighest as its
// bounds.
std::optional<int> narrow(std::optional<qint64> value) {
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

} // namespace

// The order of the reads decides which problem is reported when an entry has several. A null error
// pointer is allowed, and the string is left untouched on success.
std::optional<MarketplaceWidgetEntry> MarketplaceWidgetEntry::fromJson(const QJsonObject& object, QString* error) {
    StrictReader reader(object);
    MarketplaceWidgetEntry entry;
    entry.id = reader.string("id");
    entry.name = reader.string("name");
    entry.author = reader.string("author");
    entry.description = reader.string("description");
    entry.iconSymbol = reader.string("iconSymbol");
    entry.orientations = reader.optionalStrings("orientations");
    entry.bundleFilename = reader.string("bundleFilename");
    entry.sourceHash = reader.optionalString("sourceHash");
    entry.sha256 = reader.string("sha256");
    entry.bundleSize = reader.optionalInteger("bundleSize", -sizeHighest, sizeHighest);
    entry.maxSlotSpan = narrow(reader.optionalInteger("maxSlotSpan", intLowest, intHighest));
    entry.requiresFeatureLevel = narrow(reader.optionalInteger("requiresFeatureLevel", intLowest, intHighest));
    entry.preview = reader.optionalString("preview");
    // A partly filled entry is dropped here, so callers never see one.
    if (reader.failed()) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return entry;
}

QJsonObject MarketplaceWidgetEntry::toJson() const {
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("author"), author},
                       {QStringLiteral("description"), description},
                       {QStringLiteral("iconSymbol"), iconSymbol},
                       {QStringLiteral("bundleFilename"), bundleFilename},
                       {QStringLiteral("sha256"), sha256}};
    if (orientations) object.insert(QStringLiteral("orientations"), QJsonArray::fromStringList(*orientations));
    if (sourceHash) object.insert(QStringLiteral("sourceHash"), *sourceHash);
    // Exact for every size that fromJson accepts, as those stay within 2^53.
    if (bundleSize) object.insert(QStringLiteral("bundleSize"), double(*bundleSize));
    if (maxSlotSpan) object.insert(QStringLiteral("maxSlotSpan"), *maxSlotSpan);
    if (requiresFeatureLevel) object.insert(QStringLiteral("requiresFeatureLevel"), *requiresFeatureLevel);
    if (preview) object.insert(QStringLiteral("preview"), *preview);
    return object;
}

} // namespace quayline
