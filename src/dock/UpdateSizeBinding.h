#pragma once

#include <QSizeF>

namespace quayline {

// Writes a measured size into its binding only when the width or the height differs, so that an observer of
// the binding is not woken for an equal size. Answers whether it wrote.
inline bool updateSizeBinding(QSizeF& binding, const QSizeF& size) {
    if (binding.width() == size.width() && binding.height() == size.height()) return false;
    binding = size;
    return true;
}

} // namespace quayline
