#pragma once

#include <QSet>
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

    // Asks for the registry; once it is there the sources are connected and, once the clients of the sources known
    // then have connected or failed to, `answered` runs with no failure (so that a lookup or a save right after the
    // answer finds them), else at once with the failure.
    void openRegistry(std::function<void(const QString& failure)> answered);
    // Connects the clients of the enabled sources and drops those of the sources gone, noting each source whose
    // client is on its way in `m_connecting`. Main thread.
    virtual void connectSources() = 0;
    // The connection of this source's client ended, with a client or without.
    void connectionEnded(const QString& sourceId);

    // A client's live view stopped, both let go; `signalOwner` is what the view's handlers were connected with.
    static void releaseClient(void* client, void* view, void (*stopView)(void* view), void* signalOwner);

    ESourceRegistry* m_registry = nullptr;
    QSet<QString> m_connecting; // the sources whose clients are connecting
    GCancellable* m_cancellable = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    void answerWhenConnected();

    std::function<void(const QString&)> m_answered;
};

} // namespace platform::x11
