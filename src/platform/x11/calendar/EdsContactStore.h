#pragma once

#include "platform/x11/calendar/ContactsModuleInterface.h"
#include "platform/x11/calendar/EdsSourceStore.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <mutex>

typedef struct _EBookClient EBookClient;
typedef struct _EBookClientView EBookClientView;

namespace platform::x11 {

// The desktop's address books: the source registry lists them, a client per enabled book looks cards up
// (blocking `_sync` calls with a time-out, on workers only) and a live view per client reports every change. A
// lookup's text enters only an EBookQuery field test, which the library turns into the server's query.
class EdsContactStore : public ModuleContactStore, private EdsSourceStore {
public:
    using Contact = Contacts::Contact;

    explicit EdsContactStore(std::function<void()> changed);
    ~EdsContactStore() override;

    void open(std::function<void(const QString& failure)> answered) override;
    QList<Contact> matching(const QString& text, int limit) const override;
    QList<Contact> withIds(const QStringList& ids) const override;

    // How long one lookup may take, counted on a thread of its own, and the largest picture kept.
    static constexpr int fetchTimeoutMs = 10000;
    static constexpr qsizetype largestPicture = 1 << 20;

private:
    struct Client {
        QString sourceId;
        EBookClient* client = nullptr;
        EBookClientView* view = nullptr;
    };
    struct Pending;

    void connectSources() override;
    static void stopView(void* view);
    void clientConnected(const QString& sourceId, EBookClient* client);
    void viewReady(const QString& sourceId, EBookClientView* view);
    void dropClient(const QString& sourceId);
    // The clients, referenced, the built-in book first, then in the registry's order.
    QList<std::pair<QString, EBookClient*>> referencedClients() const;

    std::function<void()> m_changed;
    QHash<QString, Client> m_clients;
    QStringList m_order;        // the enabled books, the built-in one first
    mutable std::mutex m_mutex; // guards the clients and their order against workers
};

} // namespace platform::x11
