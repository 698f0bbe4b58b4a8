#pragma once

#include <utility>
#include <variant>

namespace platform {

// A value or the error that took its place, for operations that may fail.
//
//     Result<QImage, ScreenshotError> r = service.captureWindow(id);
//     if (r) show(r.value()); else log(r.error());
template <class T, class E> class Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E error)
        : m_state(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const E& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

} // namespace platform
