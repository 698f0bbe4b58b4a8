#pragma once

#include <QString>

namespace quayline {

// A tooltip that shows `text` as it stands. Qt renders a tooltip as rich text when it merely looks like markup,
// so a file name or window title such as "<b>notes</b>" would otherwise lose its tags or load an image.
QString plainToolTip(const QString& text);

} // namespace quayline
