/*
 * Turns doubles into text for the tool widgets and reads C-locale text back. The locale forms fix
 * the number of decimals first, then share one helper that strips the zeros this leaves. Zero
 * takes its own branch before any logarithm is taken.
 */
#include "widgets/tools/ToolNumberFormat.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace quayline {

namespace {

// Text without a decimal point returns untouched, so the zeros of "100" survive; "1.500" becomes
// "1.5", and "2.000" loses its point too, giving "2".
QString withoutTrailingZeros(QString text, const QLocale& locale) {
    const QString point = locale.decimalPoint();
    const qsizetype at = text.lastIndexOf(point);
    if (point.isEmpty() || at < 0) return text;
    qsizetype end = text.size();
    while (end > at + point.size() && text[end - 1] == locale.zeroDigit().front())
        --end;
    if (end == at + point.size()) end = at;
    text.truncate(end);
    return text;
}

} // namespace

double roundedToSignificant(double x, int digits) {
    if (x == 0 || !std::isfinite(x)) return x;
    // p is the number of decimals to keep: 0.0123456 at 3 digits has exponent -2, so p is 4, and
    // 123.456 rounds to 123, giving 0.0123.
    const int p = digits - 1 - int(std::floor(std::log10(std::fabs(x))));
    if (p < 1 || p > 299) return x;
    const double scale = std::pow(10.0, p);
    const double rounded = std::round(x * scale) / scale;
    return std::isfinite(rounded) ? rounded : x;
}

QString localeSignificant(double x, int maxDigits) {
    const QLocale locale;
    if (x == 0) return locale.toString(0);
    const int exponent = int(std::floor(std::log10(std::fabs(x))));
    if (exponent >= maxDigits) {
        // Digits beyond the last significant one show as zeros.
        const double unit = std::pow(10.0, exponent - maxDigits + 1);
        // 123456 at 3 digits has exponent 5, so the unit is 1000 and x becomes 123000.
        x = std::round(x / unit) * unit;
    }
    const int decimals = std::max(0, maxDigits - 1 - exponent);
    return withoutTrailingZeros(locale.toString(x, 'f', std::min(decimals, 300)), locale);
}

QString localeFraction(double x, int maxFraction) {
    const QLocale locale;
    QString text = withoutTrailingZeros(locale.toString(x, 'f', maxFraction), locale);
    // A negative value that rounds to zero shows as zero.
    if (std::fabs(x) < 0.5 * std::pow(10.0, -maxFraction)) text = locale.toString(0);
    return text;
}

QString localeScientific(double x, int maxDigits) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (x == 0) return locale.toString(0) + QStringLiteral("E0");
    // The C form rounds the decimal digits exactly, also for subnormal values, where dividing by a
    // power of ten loses digits or overflows.
    const QString exact = QString::number(x, 'e', std::max(0, maxDigits - 1));
    const qsizetype at = exact.indexOf(u'e');
    // Infinity and NaN have no exponent part and return as they are.
    if (at < 0) return exact;
    const double mantissa = exact.left(at).toDouble();
    const int exponent = exact.mid(at + 1).toInt();
    return withoutTrailingZeros(locale.toString(mantissa, 'f', std::max(0, maxDigits - 1)), locale) + u'E' +
           locale.toString(exponent);
}

QString shortestNumberText(double x) {
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> parseCLocaleNumber(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    for (QChar c : text)
        if (c.unicode() > 0x7f) return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    // from_chars ignores the locale and stops at the first character it can't use, so rest must
    // reach the end: "12a" gives none, as do "+5" and the overflowing "1e999".
    const auto [rest, error] = std::from_chars(bytes.constData(), end, value);
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

} // namespace quayline
