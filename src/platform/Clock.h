#pragma once

#include <QDateTime>

#include <chrono>

namespace platform {

// The three clocks the product reads. `sim` runs them on virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    // Never goes back; stops while the machine sleeps.
    virtual std::chrono::nanoseconds monotonicNow() const = 0;
    // Never goes back; keeps counting while the machine sleeps.
    virtual std::chrono::nanoseconds continuousNow() const = 0;
    virtual QDateTime wallNow() const = 0;

protected:
    Clock() = default;
};

} // namespace platform
