#pragma once

#include <QFont>
#include <QString>

namespace quayline {

// `font` shrunk, down to `minimumScale` of its size, until `text` fits `width`; a font sized in pixels stays so.
QFont fittedFont(QFont font, const QString& text, double width, double minimumScale);

} // namespace quayline
