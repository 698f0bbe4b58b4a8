#pragma once

#include <QString>

#include <utility>

namespace quayline {

// The count styles of byte figures: file and decimal count in steps of 1000, memory and binary in 1024.
enum class ByteCountStyle { file = 0, memory = 1, decimal = 2, binary = 3 };

// A byte count's number (in the current locale, one fraction digit below 99.95 of a unit above bytes) and its
// unit ("bytes", "KB", "MB", "GB", "TB"); negative counts read as 0.
std::pair<QString, QString> byteCountParts(double bytes, ByteCountStyle style);

// A number in the current locale with at most that many fraction digits, trailing zeros left out.
QString byteCountNumberText(double value, int maximumFractionDigits);

// A byte count as a file manager shows it, in decimal units: "532 bytes", "48 KB", "1.2 MB".
QString fileSizeText(qint64 bytes);

} // namespace quayline
