#pragma once

#include <QString>

#include <functional>
#include <memory>

typedef struct _ESourceRegistry ESourceRegistry;
typedef struct _GCancellable GCancellable;

namespace platform::x11 {

// What the calendar and contact stores share: the desktop's source registry, opened without waiting and followed
// (every source added, removed, enabled, disabled or changed connects the sources anew), the cancellable of every
// call the store starts and the token that tells a late answer whether its store is still there.
class EdsSourceStore {
public:
    virtual ~EdsSourceStore();

    EdsSourceStore(const EdsSourceStore&) = delete;
    EdsSourceStore& operator=(const EdsSourceStore&) = delete;

protected:
    EdsSourceStore();

    // Asks for the registry; once it is there the sources are connected and `registryOpened` runs, else `answered`
    // with the failure.
    void openRegistry(std::function<void(const QString& failure)> answered);
    // Connects the clients of the enabled sources and drops those of the sources gone. Main thread.
    virtual void connectSources() = 0;
    // The registry is there; by default the opening is answered at once.
    virtual void registryOpened(std::function<void(const QString& failure)> answered);

    // A client's live view stopped, both let go; `signalOwner` is what the view's handlers were connected with.
    static void releaseClient(void* client, void* view, void (*stopView)(void* view), void* signalOwner);

    ESourceRegistry* m_registry = nullptr;
    GCancellable* m_cancellable = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::x11
