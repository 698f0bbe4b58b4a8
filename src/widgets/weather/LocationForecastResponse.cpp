/*
 * Turns a point forecast's JSON reply into a time-ordered series, and that series into the
 * current, daily and hourly figures the views draw. decode() filters while it reads, dropping
 * entries it can't place in time and clearing symbol codes it doesn't know, so forecastData() can
 * work on the series without judging the reply again. Both go through symbol(), which looks a code
 * up in one static table and reads day or night from its suffix. forecastData() relies on the
 * ascending order that decode() gives the series. Apart from that constant table nothing is shared
 * between calls.
 */
#include "widgets/weather/LocationForecastResponse.h"

#include "widgets/weather/ForecastResponse.h"
#include "widgets/weather/SolarDay.h"
#include "widgets/weather/WeatherFigureBounds.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>

namespace quayline {
namespace {

// A missing key, a null and a number written as a string ("12.5") all fail isDouble() and so count
// as absent, never as zero.
std::optional<double> number(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
    return value.toDouble();
}

// Qt turns a missing or mistyped "summary" into an empty object, so a period that is absent
// altogether ends as no code without a check at each level.
std::optional<QString> symbolCode(const QJsonObject& period) {
    const QJsonValue code = period.value(QLatin1String("summary")).toObject().value(QLatin1String("symbol_code"));
    if (!code.isString() || code.toString().isEmpty()) return std::nullopt;
    return code.toString();
}

// Every documented code without its day, night or twilight suffix.
const QHash<QString, WeatherCondition>& conditionTable() {
    // Built on the first call and only read afterwards. C++ makes this initialisation happen once
    // even when several threads arrive together, which decoding on any thread needs.
    static const QHash<QString, WeatherCondition> table = [] {
        using C = WeatherCondition;
        QHash<QString, WeatherCondition> made{{QStringLiteral("clearsky"), C::clear},
                                              {QStringLiteral("fair"), C::mostlyClear},
                                              {QStringLiteral("partlycloudy"), C::partlyCloudy},
                                              {QStringLiteral("cloudy"), C::cloudy},
                                              {QStringLiteral("fog"), C::foggy}};
        struct Kind {
            const char* name;
            C light, normal, heavy;
        };
        const Kind kinds[] = {{"rain", C::drizzle, C::rain, C::heavyRain},
                              {"sleet", C::sleet, C::sleet, C::sleet},
                              {"snow", C::flurries, C::snow, C::heavySnow}};
        // Each kind yields a plain and a "showers" form, and each form six codes. For snow with
        // showers the form is "snowshowers", which gives "lightsnowshowers" as flurries,
        // "snowshowers" as snow and "heavysnowshowersandthunder" as strong storms.
        for (const Kind& kind : kinds) {
            for (const bool showers : {false, true}) {
                const QString form = QLatin1String(kind.name) + (showers ? QStringLiteral("showers") : QString());
                made.insert(QStringLiteral("light") + form, kind.light);
                made.insert(form, kind.normal);
                made.insert(QStringLiteral("heavy") + form, kind.heavy);
                const QString thunder = form + QStringLiteral("andthunder");
                made.insert(QStringLiteral("light") + thunder, C::isolatedThunderstorms);
                made.insert(thunder, showers ? C::scatteredThunderstorms : C::thunderstorms);
                made.insert(QStringLiteral("heavy") + thunder, C::strongStorms);
                // The service's own list spells two of these with a double s.
                if (showers && QLatin1String(kind.name) != QLatin1String("rain"))
                    made.insert(QStringLiteral("lights") + thunder, C::isolatedThunderstorms);
            }
        }
        return made;
    }();
    return table;
}

// The fallback for codes that carry no suffix, such as "cloudy" or "rain"; a suffix takes
// precedence over this calculation.
bool isDayAt(const QDateTime& at, double latitude, double longitude) {
    // Sunrise and sunset as the almanac counts them: the Sun's centre at -0.833°.
    return SolarDay::elevation(at, latitude, longitude) > -0.833;
}

} // namespace

// "lightrainshowers_night" loses its suffix, is found as "lightrainshowers" and returns drizzle
// with isDay false, while "cloudy" returns cloudy with isDay unset. One suffix at most is removed,
// and what remains must match the table exactly, including case.
std::optional<LocationForecastResponse::Symbol> LocationForecastResponse::symbol(const QString& code) {
    QString base = code;
    std::optional<bool> isDay;
    for (const auto& [suffix, day] : {std::pair{QStringLiteral("_day"), true},
                                      {QStringLiteral("_night"), false},
                                      {QStringLiteral("_polartwilight"), false}}) {
        if (base.endsWith(suffix)) {
            base.chop(suffix.size());
            isDay = day;
            break;
        }
    }
    const auto found = conditionTable().constFind(base);
    if (found == conditionTable().constEnd()) return std::nullopt;
    return Symbol{*found, isDay};
}

// The wind has to be in m/s as the entries hold it, not in the km/h of the snapshot. At 20 °C, 50
// percent and 2 m/s the vapour pressure is about 11.66 hPa, so the result is 20 + 3.85 - 1.4 - 4,
// about 18.4 °C.
double LocationForecastResponse::apparentTemperature(double celsius, double humidityPercent,
                                                     double windMetresPerSecond) {
    const double vapourPressure = humidityPercent / 100.0 * 6.105 * std::exp(17.27 * celsius / (237.7 + celsius));
    return celsius + 0.33 * vapourPressure - 0.70 * windMetresPerSecond - 4.00;
}

std::variant<LocationForecastResponse, QString> LocationForecastResponse::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("The data is not valid JSON: %1").arg(error.errorString());
    if (!document.isObject()) return QStringLiteral("The data is not a JSON object");
    // toObject() gives an empty object for anything that isn't one, so a reply without
    // "properties" also ends at the array check below.
    const QJsonValue series =
        document.object().value(QLatin1String("properties")).toObject().value(QLatin1String("timeseries"));
    if (!series.isArray()) return QStringLiteral("The reply has no time series");

    // Keyed by time, the map sorts the entries whatever their order in the reply and holds each
    // time once.
    std::map<QDateTime, Entry> entries;
    bool anySymbol = false;
    for (const QJsonValue& item : series.toArray()) {
        // The limit counts entries kept, not items read: items skipped for a missing time or
        // temperature don't use it up.
        if (entries.size() == maximumEntries) break;
        const QJsonObject object = item.toObject();
        const std::optional<QDateTime> time =
            ForecastResponse::parseDate(object.value(QLatin1String("time")).toString());
        if (!time) continue;
        const QJsonObject data = object.value(QLatin1String("data")).toObject();
        const QJsonObject instant =
            data.value(QLatin1String("instant")).toObject().value(QLatin1String("details")).toObject();
        using Bounds = WeatherFigureBounds;
        // Temperature is the one figure an entry can't do without. The other figures stay empty
        // when absent, and the entry is still kept.
        const std::optional<double> temperature = Bounds::temperature(number(instant, "air_temperature"));
        if (!temperature) continue;
        Entry entry;
        entry.time = *time;
        entry.airTemperature = *temperature;
        entry.relativeHumidity = Bounds::relativeHumidity(number(instant, "relative_humidity"));
        entry.windSpeed = Bounds::windSpeed(number(instant, "wind_speed"));
        entry.uvIndex = Bounds::uvIndex(number(instant, "ultraviolet_index_clear_sky"));
        const QJsonObject nextHour = data.value(QLatin1String("next_1_hours")).toObject();
        const QJsonObject nextSix = data.value(QLatin1String("next_6_hours")).toObject();
        entry.nextHourSymbol = symbolCode(nextHour);
        entry.nextSixHoursSymbol = symbolCode(nextSix);
        entry.nextTwelveHoursSymbol = symbolCode(data.value(QLatin1String("next_12_hours")).toObject());
        const QJsonObject sixDetails = nextSix.value(QLatin1String("details")).toObject();
        entry.sixHoursMaximum = Bounds::temperature(number(sixDetails, "air_temperature_max"));
        entry.sixHoursMinimum = Bounds::temperature(number(sixDetails, "air_temperature_min"));
        // A code that is not the service's counts as none.
        for (std::optional<QString>* code :
             {&entry.nextHourSymbol, &entry.nextSixHoursSymbol, &entry.nextTwelveHoursSymbol})
            if (*code && !symbol(**code)) code->reset();
        // Tested after the unknown codes were cleared, so a reply whose codes are all unknown is
        // refused below.
        anySymbol = anySymbol || entry.nextHourSymbol || entry.nextSixHoursSymbol || entry.nextTwelveHoursSymbol;
        // For a repeated time the first entry stays, because try_emplace leaves an existing key
        // alone.
        entries.try_emplace(entry.time, std::move(entry));
    }
    if (entries.empty()) return QStringLiteral("The time series has no entry with a time and a temperature");
    // Daily and hourly rows are made only from entries with a code, so a series without any would
    // decode to a forecast with both lists empty.
    if (!anySymbol) return QStringLiteral("The time series names no weather");
    LocationForecastResponse response;
    response.series.reserve(entries.size());
    for (auto& [time, entry] : entries)
        response.series.push_back(std::move(entry));
    return response;
}

WeatherForecastData LocationForecastResponse::forecastData(const QDateTime& now, const QTimeZone& zone, double latitude,
                                                           double longitude) const {
    WeatherForecastData data;
    if (series.empty()) return data;
    // The shortest period's code first: it is what the entry's own hour looks like.
    const auto codeOf = [](const Entry& entry) {
        return entry.nextHourSymbol       ? entry.nextHourSymbol
               : entry.nextSixHoursSymbol ? entry.nextSixHoursSymbol
                                          : entry.nextTwelveHoursSymbol;
    };
    // Dates are counted in the place's zone: 23:00 UTC already belongs to the next day where the
    // zone is two hours ahead.
    const auto dayOf = [&zone](const QDateTime& time) { return time.toTimeZone(zone).date(); };

    // Days of the place: the highest and lowest instant, and the six-hour extremes that end within the day.
    struct Day {
        // Optional, since 0 °C is a real reading and can't mark "nothing seen yet". noonEntry
        // points into series and is used only within this call; noonDistance means something only
        // once noonEntry is set.
        std::optional<double> high, low;
        const Entry* noonEntry = nullptr;
        qint64 noonDistance = 0;
    };
    std::map<QDate, Day> days;
    for (const Entry& entry : series) {
        const QDate date = dayOf(entry.time);
        Day& day = days[date];
        const auto widen = [&day](double high, double low) {
            day.high = day.high ? std::max(*day.high, high) : high;
            day.low = day.low ? std::min(*day.low, low) : low;
        };
        widen(entry.airTemperature, entry.airTemperature);
        // The last second of the six hours must fall on the same date. A period from 18:00 local
        // time ends at 23:59:59 and counts; one from 19:00 reaches into the next day, whose
        // temperatures would distort this day's extremes.
        if (entry.sixHoursMaximum && entry.sixHoursMinimum && dayOf(entry.time.addSecs(6 * 3600 - 1)) == date)
            widen(*entry.sixHoursMaximum, *entry.sixHoursMinimum);
        const QDateTime noon(date, QTime(12, 0), zone);
        const qint64 distance = std::abs(entry.time.secsTo(noon));
        // Only an entry with a code can stand for its day, which is why the daily loop may
        // dereference codeOf() of it. The strict comparison gives a tie to the earlier entry:
        // 09:00 wins over 15:00.
        if (codeOf(entry) && (!day.noonEntry || distance < day.noonDistance)) {
            day.noonEntry = &entry;
            day.noonDistance = distance;
        }
    }

    // Now: the entry that holds the present hour, else the first.
    const Entry* current = &series.front();
    // The series ascends, so the last match is the latest entry not after now: at 11:40 with
    // hourly entries it is 11:00. Past the end of the series, its last entry stays current.
    for (const Entry& entry : series)
        if (entry.time <= now) current = &entry;
    // Its condition, or the next one the series names.
    std::optional<QString> currentCode = codeOf(*current);
    // Starts at the current entry itself and looks only forward. A code found later supplies the
    // condition, while temperature, humidity and wind remain the current entry's.
    for (auto it = series.begin() + (current - series.data()); !currentCode && it != series.end(); ++it)
        currentCode = codeOf(*it);
    const Symbol currentSymbol = currentCode ? symbol(*currentCode).value_or(Symbol{}) : Symbol{};
    // When the whole series lies ahead of now, daylight is judged at the first entry's time, to
    // match the figures shown.
    const QDateTime at = std::max(now, current->time);
    const bool currentIsDay = currentSymbol.isDay.value_or(isDayAt(at, latitude, longitude));
    WeatherSnapshot& snapshot = data.current;
    snapshot.temperature = current->airTemperature;
    if (current->relativeHumidity && current->windSpeed)
        snapshot.feelsLike =
            apparentTemperature(current->airTemperature, *current->relativeHumidity, *current->windSpeed);
    snapshot.condition = currentSymbol.condition;
    snapshot.conditionDescription = weatherConditionDescription(currentSymbol.condition);
    snapshot.symbolName = weatherConditionSymbol(currentSymbol.condition, currentIsDay);
    // The current entry went through the loop above, so its date is already a key and this lookup
    // adds no empty day.
    const Day& today = days[dayOf(current->time)];
    snapshot.highTemperature = today.high.value_or(current->airTemperature);
    snapshot.lowTemperature = today.low.value_or(current->airTemperature);
    if (current->relativeHumidity) snapshot.humidity = std::int64_t(std::llround(*current->relativeHumidity));
    // From m/s to km/h: 5 becomes 18.
    if (current->windSpeed) snapshot.windSpeed = *current->windSpeed * 3.6;
    snapshot.uvIndex = current->uvIndex;
    snapshot.isDay = currentIsDay;

    // The current entry may date from yesterday, such as 23:00 when now is 00:20; taking the later
    // time makes the list begin with today.
    const QDate firstDay = dayOf(std::max(now, current->time));
    for (const auto& [date, day] : days) {
        if (data.daily.size() == WeatherForecastData::maximumDays) break;
        if (date < firstDay || !day.noonEntry || !day.high || !day.low) continue;
        const Symbol daySymbol = symbol(*codeOf(*day.noonEntry)).value_or(Symbol{});
        // Noon is set in the place's zone before the conversion to UTC, so converting back gives
        // the same date. The symbol is the daytime one whatever suffix the noon entry's code has.
        data.daily.push_back({QDateTime(date, QTime(12, 0), zone).toUTC(),
                              weatherConditionSymbol(daySymbol.condition, true), *day.high, *day.low,
                              weatherConditionDescription(daySymbol.condition)});
    }

    for (const Entry& entry : series) {
        if (data.hourly.size() == WeatherForecastData::maximumHours) break;
        const std::optional<QString> code = codeOf(entry);
        // An entry exactly at now is included, an earlier one isn't, even if it is the current
        // one. Rows follow the entries without filling gaps, so where the series turns six-hourly
        // the rows do too.
        if (entry.time < now || !code) continue;
        const Symbol hourSymbol = symbol(*code).value_or(Symbol{});
        const bool isDay = hourSymbol.isDay.value_or(isDayAt(entry.time, latitude, longitude));
        data.hourly.push_back({entry.time, entry.airTemperature, weatherConditionSymbol(hourSymbol.condition, isDay),
                               hourSymbol.condition, isDay});
    }
    return data;
}

} // namespace quayline
