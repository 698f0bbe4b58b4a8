#pragma once

#include <QCollator>
#include <QString>

namespace quayline {

// The file-manager-like comparison of names for the current locale: letters without regard to case, runs of
// digits by value (file2 before file10), the locale's collation for the rest. The C locale's collator compares
// code points and ignores its options, so there names still sort as English words. One per thread: a collator
// is not shared between threads.
QCollator localizedStandardCollator();

// Case and diacritics folded away, with no locale: "Café" and "CAFE" meet as "cafe".
QString foldedForComparison(const QString& text);

} // namespace quayline
