#include "core/PlainToolTip.h"

namespace quayline {

QString plainToolTip(const QString& text) {
    if (text.isEmpty()) return text;
    // white-space: pre keeps runs of spaces and line breaks that rich text would fold.
    return QStringLiteral("<qt><span style=\"white-space:pre\">%1</span></qt>").arg(text.toHtmlEscaped());
}

} // namespace quayline
