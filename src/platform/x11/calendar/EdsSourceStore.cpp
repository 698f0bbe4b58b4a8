/*
 * Opens the source registry asynchronously and holds the caller's answer back until no client
 * connection is pending. Once the registry arrives it is stored, its signals are hooked up and the
 * subclass's connectSources() fills m_connecting; connectionEnded() then shrinks that set, and the
 * call that empties it lets the answer out.
 */
#include "platform/x11/calendar/EdsSourceStore.h"

#include <libedataserver/libedataserver.h>

#include <utility>

namespace platform::x11 {

EdsSourceStore::EdsSourceStore()
    : m_cancellable(g_cancellable_new()) {}

EdsSourceStore::~EdsSourceStore() {
    // Expires the callbacks' weak pointers before cancelling, so a reply that still arrives
    // doesn't touch the destroyed store.
    m_alive.reset();
    g_cancellable_cancel(m_cancellable);
    if (m_registry) {
        g_signal_handlers_disconnect_by_data(m_registry, this);
        g_object_unref(m_registry);
    }
    g_object_unref(m_cancellable);
}

void EdsSourceStore::openRegistry(std::function<void(const QString& failure)> answered) {
    struct Opening {
        std::weak_ptr<bool> alive;
        EdsSourceStore* owner;
        std::function<void(const QString&)> answered;
    };
    e_source_registry_new(
        m_cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Opening> opening(static_cast<Opening*>(data));
            GError* error = nullptr;
            ESourceRegistry* registry = e_source_registry_new_finish(result, &error);
            // Must come before any use of `owner`; a registry that arrived too late is released
            // here, as nobody else holds this reference.
            if (opening->alive.expired()) {
                if (registry) g_object_unref(registry);
                g_clear_error(&error);
                return;
            }
            if (!registry) {
                opening->answered(QString::fromUtf8(error && error->message ? error->message : "no answer"));
                g_clear_error(&error);
                return;
            }
            EdsSourceStore* owner = opening->owner;
            owner->m_registry = registry;
            auto sourcesChanged =
                +[](ESourceRegistry*, ESource*, gpointer self) { static_cast<EdsSourceStore*>(self)->connectSources(); };
            for (const char* signal :
                 {"source-added", "source-removed", "source-enabled", "source-disabled", "source-changed"})
                g_signal_connect(registry, signal, G_CALLBACK(sourcesChanged), owner);
            owner->m_answered = std::move(opening->answered);
            owner->connectSources();
            // Covers the case where nothing is connecting: no connectionEnded() would follow to
            // give the answer.
            owner->answerWhenConnected();
        },
        new Opening{m_alive, this, std::move(answered)});
}

void EdsSourceStore::connectionEnded(const QString& sourceId) {
    m_connecting.remove(sourceId);
    answerWhenConnected();
}

void EdsSourceStore::answerWhenConnected() {
    if (!m_connecting.isEmpty() || !m_answered) return;
    // Emptied before the call, so reconnections after later registry signals don't answer again.
    std::exchange(m_answered, {})(QString());
}

void EdsSourceStore::releaseClient(void* client, void* view, void (*stopView)(void* view), void* signalOwner) {
    if (view) {
        // Handlers go first, so stopping the view can't call back into `signalOwner`.
        g_signal_handlers_disconnect_by_data(view, signalOwner);
        stopView(view);
        g_object_unref(view);
    }
    if (client) g_object_unref(client);
}

} // namespace platform::x11
