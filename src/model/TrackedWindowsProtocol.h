#pragma once

#include <QMetaObject>
#include <QStringList>

#include <cstdint>
#include <functional>

class QObject;

namespace quayline {

// What the model needs of the window package, which sits above it: the owners of the windows it
// tracks and word of windows that disappear. The service container hands an implementation down.
class TrackedWindowsProtocol {
public:
    virtual ~TrackedWindowsProtocol() = default;

    // The bundle identifiers of the owners of every tracked window (windows without one left out).
    // `done` runs once on the main thread, possibly before this returns.
    virtual void windowOwnerBundleIds(std::function<void(QStringList)> done) = 0;
    // Calls `handler` on the main thread for every window that disappears from now on, until the
    // connection is disconnected or `context` is destroyed.
    virtual QMetaObject::Connection
    subscribeToWindowDisappeared(QObject* context, std::function<void(std::uint32_t windowId)> handler) = 0;

protected:
    TrackedWindowsProtocol() = default;
};

} // namespace quayline
