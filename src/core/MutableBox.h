#pragma once

#include <utility>

namespace quayline {

// One mutable value shared by reference: views and closures that hold the same box (through a shared
// pointer) read and change it in place. Nobody is told about a change.
template <class T> class MutableBox {
public:
    MutableBox() = default;
    explicit MutableBox(T initial)
        : value(std::move(initial)) {}

    T value{};
};

} // namespace quayline
