/*
 * Decodes the weather service's reply in strict steps: parse the JSON, take the three top-level
 * members, then read the current weather, the days and the hours. A missing required key or a
 * wrong type fails the whole reply with a reason in words, while an impossible figure may cost
 * only itself or its entry. A small reader remembers the first failure, so a run of reads needs
 * one check afterwards. Error texts and dates have their own entry points, apart from the main
 * decoding.
 */
#include "widgets/weather/ForecastResponse.h"

#include "widgets/weather/WeatherFigureBounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace quayline {
namespace {

// Reads one object's required members; the first failure is kept as the reason.
class ObjectReader {
public:
    // The path names the object inside messages and is empty for the top level; it must be worded
    // to follow " in ".
    ObjectReader(const QJsonObject& object, QString path)
        : m_object(object)
        , m_path(std::move(path)) {}

    double number(const char* key) {
        const QJsonValue value = member(key);
        // The check must come before the type test: a missing key yields a null value, and testing
        // that first would replace the "missing" reason with "not a number".
        if (!m_reason.isEmpty()) return 0;
        // The comma records the failure and then returns 0, a filler that counts for nothing once
        // a reason is set.
        if (!value.isDouble()) return fail(key, "a number"), 0;
        return value.toDouble();
    }
    QString string(const char* key) {
        const QJsonValue value = member(key);
        if (!m_reason.isEmpty()) return {};
        if (!value.isString()) return fail(key, "a string"), QString();
        return value.toString();
    }
    bool boolean(const char* key) {
        const QJsonValue value = member(key);
        if (!m_reason.isEmpty()) return false;
        if (!value.isBool()) return fail(key, "a boolean"), false;
        return value.toBool();
    }
    QJsonArray array(const char* key) {
        const QJsonValue value = member(key);
        if (!m_reason.isEmpty()) return {};
        if (!value.isArray()) return fail(key, "an array"), QJsonArray();
        return value.toArray();
    }
    QJsonObject object(const char* key) {
        const QJsonValue value = member(key);
        if (!m_reason.isEmpty()) return {};
        if (!value.isObject()) return fail(key, "an object"), QJsonObject();
        return value.toObject();
    }

    const QString& reason() const { return m_reason; }

private:
    QJsonValue member(const char* key) {
        // After a failure later reads do nothing, so the reason names the first bad key.
        if (!m_reason.isEmpty()) return {};
        const auto found = m_object.constFind(QLatin1String(key));
        if (found == m_object.constEnd()) {
            m_reason = QStringLiteral("The key \"%1\" is missing%2").arg(QLatin1String(key), where());
            return {};
        }
        return *found;
    }
    void fail(const char* key, const char* expected) {
        m_reason =
            QStringLiteral("The value of \"%1\"%2 is not %3").arg(QLatin1String(key), where(), QLatin1String(expected));
    }
    QString where() const { return m_path.isEmpty() ? QString() : QStringLiteral(" in ") + m_path; }

    QJsonObject m_object;
    QString m_path;
    QString m_reason;
};

std::optional<QJsonObject> objectAt(const QJsonArray& array, qsizetype index, const QString& name, QString& reason) {
    const QJsonValue value = array.at(index);
    if (!value.isObject()) {
        reason = QStringLiteral("The entry %1 of \"%2\" is not an object").arg(index).arg(name);
        return std::nullopt;
    }
    return value.toObject();
}

} // namespace

std::variant<ForecastResponse, QString> ForecastResponse::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("The data is not valid JSON: %1").arg(error.errorString());
    if (!document.isObject()) return QStringLiteral("The data is not a JSON object");

    ObjectReader top(document.object(), {});
    const QJsonObject currentObject = top.object("current");
    const QJsonArray dailyArray = top.array("daily");
    const QJsonArray hourlyArray = top.array("hourly");
    // Checked before going deeper, because a failed read leaves an empty object or list that would
    // look like real content.
    if (!top.reason().isEmpty()) return top.reason();

    ForecastResponse response;
    ObjectReader current(currentObject, QStringLiteral("\"current\""));
    response.current.temperature = current.number("temperature");
    response.current.feelsLike = current.number("feelsLike");
    response.current.conditionCode = current.string("conditionCode");
    response.current.humidity = current.number("humidity");
    response.current.windSpeed = current.number("windSpeed");
    response.current.uvIndex = current.number("uvIndex");
    response.current.isDay = current.boolean("isDay");
    response.current.high = current.number("high");
    response.current.low = current.number("low");
    // Must precede the bounds below, which would otherwise judge the zeros left by failed reads.
    if (!current.reason().isEmpty()) return current.reason();
    using Bounds = WeatherFigureBounds;
    // These three have no way to be absent, so one impossible value fails the reply; the optional
    // figures below are merely dropped.
    for (const double temperature : {response.current.temperature, response.current.high, response.current.low})
        if (!Bounds::temperature(temperature))
            return QStringLiteral("A temperature in \"current\" is beyond what the air can be");
    response.current.feelsLike = Bounds::temperature(response.current.feelsLike);
    response.current.humidity = Bounds::relativeHumidity(response.current.humidity);
    // The bound takes metres per second, the field holds km/h: 36 is tested as 10 but stays 36.
    if (!Bounds::windSpeed(response.current.windSpeed.value_or(0) / 3.6)) response.current.windSpeed.reset();
    response.current.uvIndex = Bounds::uvIndex(response.current.uvIndex);

    QString reason;
    response.daily.reserve(std::size_t(dailyArray.size()));
    for (qsizetype i = 0; i < dailyArray.size(); ++i) {
        const std::optional<QJsonObject> object = objectAt(dailyArray, i, QStringLiteral("daily"), reason);
        if (!object) return reason;
        ObjectReader day(*object, QStringLiteral("\"daily\"[%1]").arg(i));
        // Braces evaluate their items from left to right, so the reason names the first bad key in
        // this order.
        WireDay wire{day.string("date"), day.string("conditionCode"), day.number("high"), day.number("low")};
        if (!day.reason().isEmpty()) return day.reason();
        // An impossible temperature skips just this day, so the list may end up shorter than the
        // array, even empty.
        if (!Bounds::temperature(wire.high) || !Bounds::temperature(wire.low)) continue;
        response.daily.push_back(std::move(wire));
    }
    response.hourly.reserve(std::size_t(hourlyArray.size()));
    for (qsizetype i = 0; i < hourlyArray.size(); ++i) {
        const std::optional<QJsonObject> object = objectAt(hourlyArray, i, QStringLiteral("hourly"), reason);
        if (!object) return reason;
        ObjectReader hour(*object, QStringLiteral("\"hourly\"[%1]").arg(i));
        WireHour wire{hour.string("date"), hour.number("temperature"), hour.string("conditionCode"),
                      hour.boolean("isDay")};
        if (!hour.reason().isEmpty()) return hour.reason();
        if (!Bounds::temperature(wire.temperature)) continue;
        response.hourly.push_back(std::move(wire));
    }
    return response;
}

std::optional<QString> ForecastResponse::decodeErrorMessage(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Invalid JSON gives a null document, which is not an object, so it ends here as well.
    if (!document.isObject()) return std::nullopt;
    const QJsonValue message = document.object().value(QLatin1String("error"));
    if (!message.isString()) return std::nullopt;
    return message.toString();
}

std::optional<QDateTime> ForecastResponse::parseDate(const QString& text) {
    // Both forms are fixed once; the fractional form is only tried when the plain one does not fit.
    static const QRegularExpression plain(
        QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})\z)"));
    static const QRegularExpression fractional(
        QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d+(Z|[+-]\d{2}:\d{2})\z)"));
    // Qt's own ISO parser is looser, accepting a date without a time or zone, so the shape is
    // checked first.
    if (!plain.match(text).hasMatch() && !fractional.match(text).hasMatch()) return std::nullopt;
    QString normalized = text;
    // Qt reads at most milliseconds: cut longer fractions down to three digits.
    const qsizetype dot = normalized.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        qsizetype end = dot + 1;
        while (end < normalized.size() && normalized[end].isDigit())
            ++end;
        // Cut, not rounded: in a text ending 00.123456Z with the dot at 19, the digits end at 26
        // and three characters from 23 go, leaving .123Z.
        if (end - dot - 1 > 3) normalized.remove(dot + 4, end - dot - 4);
    }
    const QDateTime parsed = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    // The patterns check only the shape; month 13 passes them and fails here.
    if (!parsed.isValid()) return std::nullopt;
    // Offsets are folded in: 14:00 at +02:00 becomes 12:00 UTC.
    return parsed.toUTC();
}

} // namespace quayline
