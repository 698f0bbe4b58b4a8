/*
 * Turns a byte count into localised text: byteCountParts() scales it to a unit and picks the
 * fraction digits, byteCountNumberText() prints the number, and fileSizeText() joins number and
 * unit.
 */
#include "widgets/framework/marketplace/FileSizeText.h"

#include "core/SafeLocalizedFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace quayline {

QString byteCountNumberText(double value, int maximumFractionDigits) {
    const QLocale locale;
    QString text = locale.toString(value, 'f', maximumFractionDigits);
    if (maximumFractionDigits > 0) {
        const QString point = locale.decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(locale.zeroDigit())) text.chop(1);
            if (text.endsWith(point)) text.chop(point.size());
        }
    }
    return text;
}

std::pair<QString, QString> byteCountParts(double bytes, ByteCountStyle style) {
    const double base = style == ByteCountStyle::memory || style == ByteCountStyle::binary ? 1024 : 1000;
    double v = bytes > 0 && std::isfinite(bytes) ? bytes : 0;
    int unit = 0;
    // Steps up just before the base, so that rounding cannot show 1000 KB in decimal units:
    // 999,600 bytes become 999.6 KB, then 0.9996 MB, printed as 1 MB. TB is the last step, however
    // large the count.
    while (unit < 4 && v >= 0.9995 * base) {
        v /= base;
        ++unit;
    }
    // At 99.95 one digit would round to 100.0, so from there on none is shown.
    const int digits = unit > 0 && v < 99.95 ? 1 : 0;
    static const char* const units[] = {QT_TRANSLATE_NOOP("ByteCount", "bytes"), QT_TRANSLATE_NOOP("ByteCount", "KB"),
                                        QT_TRANSLATE_NOOP("ByteCount", "MB"), QT_TRANSLATE_NOOP("ByteCount", "GB"),
                                        QT_TRANSLATE_NOOP("ByteCount", "TB")};
    return {byteCountNumberText(v, digits), QCoreApplication::translate("ByteCount", units[unit])};
}

QString fileSizeText(qint64 bytes) {
    const auto [number, unit] = byteCountParts(double(bytes), ByteCountStyle::file);
    return SafeLocalizedFormat::format("%@ %@", number, unit);
}

} // namespace quayline
