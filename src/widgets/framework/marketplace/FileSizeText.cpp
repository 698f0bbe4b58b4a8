#include "widgets/framework/marketplace/FileSizeText.h"

#include "core/SafeLocalizedFormat.h"

#include <QCoreApplication>
#include <QLocale>

namespace quayline {

QString fileSizeText(qint64 bytes) {
    const QLocale locale;
    if (bytes <= 0) return QCoreApplication::translate("FileSizeText", "Zero KB");
    if (bytes < 1000) return SafeLocalizedFormat::format("%lld bytes", qlonglong(bytes));
    if (bytes < 1000 * 1000) return locale.toString(double(bytes) / 1e3, 'f', 0) + QStringLiteral(" KB");
    if (bytes < qint64(1000) * 1000 * 1000) return locale.toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
    return locale.toString(double(bytes) / 1e9, 'f', 2) + QStringLiteral(" GB");
}

} // namespace quayline
