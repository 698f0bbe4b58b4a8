#pragma once

#include <functional>

namespace quayline {

// A two-way binding of a settings view to a value it does not own: `get` reads the current value afresh,
// `set` replaces it.
template <class T> struct WidgetBinding {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

} // namespace quayline
