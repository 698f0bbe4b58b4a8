#include "settings/store/StoredJsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace quayline {

namespace {

class Writer {
public:
    Writer(StoredJsonWriter::Style style, StoredJsonWriter::Nulls nulls)
        : m_pretty(style == StoredJsonWriter::Style::pretty)
        , m_keepsNulls(nulls == StoredJsonWriter::Nulls::kept) {}

    bool writeValue(const QJsonValue& value, int depth) {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_text += "null";
            return true;
        case QJsonValue::Bool:
            m_text += value.toBool() ? "true" : "false";
            return true;
        case QJsonValue::Double: {
            const double number = value.toDouble();
            if (!std::isfinite(number)) {
                m_error = QStringLiteral("JSON cannot hold the number %1").arg(number);
                return false;
            }
            m_text += StoredJsonWriter::numberText(number);
            return true;
        }
        case QJsonValue::String:
            writeString(value.toString());
            return true;
        case QJsonValue::Array:
            return writeArray(value.toArray(), depth);
        case QJsonValue::Object:
            return writeObject(value.toObject(), depth);
        }
        return true;
    }

    QByteArray text() const { return m_text; }
    QString error() const { return m_path.isEmpty() ? m_error : m_error + QStringLiteral(" at ") + m_path; }

private:
    bool writeArray(const QJsonArray& array, int depth) {
        if (array.isEmpty()) {
            m_text += "[]";
            return true;
        }
        m_text += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0) m_text += ',';
            newline(depth + 1);
            if (!writeValue(array.at(i), depth + 1)) {
                m_path.prepend(QStringLiteral("[%1]").arg(i));
                return false;
            }
        }
        newline(depth);
        m_text += ']';
        return true;
    }

    bool writeObject(const QJsonObject& object, int depth) {
        // Each member once, with its value: looking a value up again by its key costs a search and a copy.
        std::vector<std::pair<QString, QJsonValue>> members;
        members.reserve(std::size_t(object.size()));
        for (auto it = object.begin(); it != object.end(); ++it)
            if (m_keepsNulls || (!it.value().isNull() && !it.value().isUndefined()))
                members.emplace_back(it.key(), it.value());
        if (members.empty()) {
            m_text += "{}";
            return true;
        }
        // QString orders by UTF-16 code units.
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        m_text += '{';
        bool first = true;
        for (const auto& [key, value] : members) {
            if (!first) m_text += ',';
            first = false;
            newline(depth + 1);
            writeString(key);
            m_text += m_pretty ? ": " : ":";
            if (!writeValue(value, depth + 1)) {
                m_path.prepend(QLatin1Char('.') + key);
                return false;
            }
        }
        newline(depth);
        m_text += '}';
        return true;
    }

    void writeString(const QString& string) {
        m_text += '"';
        if (string.isValidUtf16()) {
            writeEscaped(string.toUtf8());
        } else {
            // A lone surrogate has no UTF-8 form (it would come out as "?"): written as its escape, it reads back
            // as the same text.
            qsizetype start = 0;
            for (qsizetype i = 0; i < string.size(); ++i) {
                const char16_t unit = string.at(i).unicode();
                if (!QChar::isSurrogate(unit)) continue;
                if (QChar::isHighSurrogate(unit) && i + 1 < string.size() && string.at(i + 1).isLowSurrogate()) {
                    ++i;
                    continue;
                }
                writeEscaped(QStringView(string).sliced(start, i - start).toUtf8());
                m_text += "\\u";
                m_text += QByteArray::number(uint(unit), 16);
                start = i + 1;
            }
            writeEscaped(QStringView(string).sliced(start).toUtf8());
        }
        m_text += '"';
    }

    void writeEscaped(const QByteArray& utf8) {
        static constexpr char hex[] = "0123456789abcdef";
        // Most strings need no escape: taken whole.
        if (std::none_of(utf8.begin(), utf8.end(), [](char byte) {
                return byte == '"' || byte == '\\' || byte == '/' || static_cast<unsigned char>(byte) < 0x20;
            })) {
            m_text += utf8;
            return;
        }
        for (const char byte : utf8) {
            const auto code = static_cast<unsigned char>(byte);
            if (byte == '"' || byte == '\\' || byte == '/') {
                m_text += '\\';
                m_text += byte;
            } else if (code < 0x20) {
                m_text += "\\u00";
                m_text += hex[code >> 4];
                m_text += hex[code & 0xf];
            } else {
                m_text += byte;
            }
        }
    }

    void newline(int depth) {
        if (!m_pretty) return;
        m_text += '\n';
        m_text += QByteArray(depth * 2, ' ');
    }

    bool m_pretty;
    bool m_keepsNulls;
    QByteArray m_text;
    QString m_error;
    QString m_path;
};

} // namespace

std::optional<QByteArray> StoredJsonWriter::write(const QJsonValue& value, Style style, QString* error) {
    return write(value, style, Nulls::dropped, error);
}

std::optional<QByteArray> StoredJsonWriter::write(const QJsonValue& value, Style style, Nulls nulls, QString* error) {
    Writer writer(style, nulls);
    if (!writer.writeValue(value, 0)) {
        if (error) *error = writer.error();
        return std::nullopt;
    }
    return writer.text();
}

QByteArray StoredJsonWriter::numberText(double value) {
    // Shortest round-trip digits, laid out as ECMAScript does: plain notation from 1e-6 up to
    // below 1e21, exponent notation outside. The sign of -0 is kept so it reads back as -0.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view scientific(buffer, result.ptr - buffer);

    QByteArray text;
    if (scientific.front() == '-') {
        text += '-';
        scientific.remove_prefix(1);
    }
    const auto e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c != '.') digits += c;
    std::string_view exponentText = scientific.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int k = int(digits.size());
    const int n = exponent + 1; // value = 0.digits × 10^n
    if (k <= n && n <= 21) {
        text += QByteArray::fromStdString(digits);
        text += QByteArray(n - k, '0');
    } else if (0 < n && n <= 21) {
        text += QByteArray::fromStdString(digits.substr(0, n));
        text += '.';
        text += QByteArray::fromStdString(digits.substr(n));
    } else if (-6 < n && n <= 0) {
        text += "0.";
        text += QByteArray(-n, '0');
        text += QByteArray::fromStdString(digits);
    } else {
        text += digits[0];
        if (k > 1) {
            text += '.';
            text += QByteArray::fromStdString(digits.substr(1));
        }
        text += 'e';
        text += n - 1 < 0 ? '-' : '+';
        text += QByteArray::number(std::abs(n - 1));
    }
    return text;
}

} // namespace quayline
