#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quayline {

// Writes the JSON text of stored records and exported files, the same bytes for the same value:
// object keys sorted by UTF-16 code units, "/" written as "\/", non-ASCII text as raw UTF-8 (a lone
// surrogate, which has none, as its \u escape), control characters as \u00xx, numbers in the shortest
// form that reads back to the same double (3.0 as "3", 1e21 as "1e+21", 1e-7 as "1e-7"). Object members
// that are null or undefined are left out (unless Nulls::kept): an optional without a value is absent,
// never null. Reading is QJsonDocument's job.
class StoredJsonWriter {
public:
    enum class Style {
        compact, // no white space: the stored form
        pretty   // two-space indentation, for exported files
    };

    enum class Nulls {
        dropped, // the stored form: an absent optional is no member
        kept     // answers whose readers expect a member that is null
    };

    // Nothing when the value holds NaN or an infinity; `error` then says where.
    static std::optional<QByteArray> write(const QJsonValue& value, Style style = Style::compact,
                                           QString* error = nullptr);
    static std::optional<QByteArray> write(const QJsonValue& value, Style style, Nulls nulls, QString* error = nullptr);

    // The shortest text that reads back to `value`, which must be finite.
    static QByteArray numberText(double value);
};

} // namespace quayline
