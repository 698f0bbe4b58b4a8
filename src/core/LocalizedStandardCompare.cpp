#include "core/LocalizedStandardCompare.h"

#include <QLocale>

namespace quayline {

QCollator localizedStandardCollator() {
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace quayline
