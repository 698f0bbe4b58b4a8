#pragma once

#include <QObject>

#include <functional>

namespace platform {
class Batteries;
}

namespace quayline {

// Follows the system's power sources for as long as it lives: each change notice calls `callback` once more on a
// later turn of the main loop. A notice still queued when the observer goes never reaches it.
class PowerSourceObserver : public QObject {
    Q_OBJECT
public:
    PowerSourceObserver(platform::Batteries& batteries, std::function<void()> callback, QObject* parent = nullptr);
    ~PowerSourceObserver() override;

private:
    std::function<void()> m_callback;
};

} // namespace quayline
