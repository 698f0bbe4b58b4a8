#pragma once

#include <QString>

namespace quayline {

// A byte count as a file manager shows it, in decimal units: "532 bytes", "48 KB", "1.2 MB".
QString fileSizeText(qint64 bytes);

} // namespace quayline
