#pragma once

#include <QDateTime>

#include <chrono>

namespace platform {

// A span of time, or a clock's reading, in seconds.
inline double seconds(std::chrono::nanoseconds time) {
    return std::chrono::duration<double>(time).count();
}

// The three clocks the product reads. `sim` runs them on virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    // Never goes back; stops while the machine sleeps.
    virtual std::chrono::nanoseconds monotonicNow() const = 0;
    // Never goes back; keeps counting while the machine sleeps.
    virtual std::chrono::nanoseconds continuousNow() const = 0;
    virtual QDateTime wallNow() const = 0;

    double monotonicSeconds() const { return seconds(monotonicNow()); }
    double continuousSeconds() const { return seconds(continuousNow()); }

protected:
    Clock() = default;
};

} // namespace platform
