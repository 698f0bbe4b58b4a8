/*
 * Looks up address book cards through Evolution Data Server, by name, e-mail or id, and reports
 * when they change. connectSources() starts an asynchronous connection per enabled book;
 * clientConnected() stores the client and asks for a live view, and viewReady() starts that view,
 * whose signals call m_changed. Lookups take their own references to the clients through
 * referencedClients(), then run blocking calls in collect() with m_mutex released. That mutex
 * guards m_clients and m_order between these two sides. Callbacks that may outlive the store carry
 * a Pending, which tells them whether it still exists.
 */
#include "platform/x11/calendar/EdsContactStore.h"

#include "platform/Deadline.h"

#include <libebook/libebook.h>
#include <libedataserver/libedataserver.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {

// Opens a client without waiting for a remote book to connect: it starts from its cache.
constexpr guint32 connectWithoutWaiting = guint32(-1);

// A card's id is its book's UID and its own; a book UID names a file, so it has no slash.
QString cardId(const QString& sourceId, const char* uid) {
    return sourceId + u'/' + QString::fromUtf8(uid ? uid : "");
}

// The string belongs to the contact, so it is copied and not freed. A missing field gives an empty
// string, whereas firstValue() gives nullopt.
QString textField(EContact* contact, EContactField field) {
    const char* text = static_cast<const char*>(e_contact_get_const(contact, field));
    return QString::fromUtf8(text ? text : "");
}

// The first value of a field with many ("TEL", "EMAIL"), as written.
std::optional<QString> firstValue(EContact* contact, EContactField field) {
    // Unlike e_contact_get_const(), this call returns a newly allocated list, so both the list and
    // its strings are freed below once the first is copied.
    GList* values = static_cast<GList*>(e_contact_get(contact, field));
    std::optional<QString> first;
    if (values && values->data) first = QString::fromUtf8(static_cast<const char*>(values->data));
    g_list_free_full(values, g_free);
    return first;
}

// The card is only borrowed: all that is kept is copied into the result, so the caller can release
// the card right afterwards.
Contacts::Contact contactOf(const QString& sourceId, EContact* card) {
    Contacts::Contact contact;
    contact.id = cardId(sourceId, static_cast<const char*>(e_contact_get_const(card, E_CONTACT_UID)));
    contact.fullName = textField(card, E_CONTACT_FULL_NAME);
    contact.givenName = textField(card, E_CONTACT_GIVEN_NAME);
    contact.familyName = textField(card, E_CONTACT_FAMILY_NAME);
    contact.organization = textField(card, E_CONTACT_ORG);
    if (auto* photo = static_cast<EContactPhoto*>(e_contact_get(card, E_CONTACT_PHOTO))) {
        // Only a picture carried inside the card is taken. One given as a URI, an empty one or one
        // above largestPicture leaves the thumbnail unset, and the rest of the card is still
        // returned.
        if (photo->type == E_CONTACT_PHOTO_TYPE_INLINED && photo->data.inlined.data &&
            photo->data.inlined.length > 0 && qsizetype(photo->data.inlined.length) <= EdsContactStore::largestPicture)
            contact.thumbnail = QByteArray(reinterpret_cast<const char*>(photo->data.inlined.data),
                                           qsizetype(photo->data.inlined.length));
        e_contact_photo_free(photo);
    }
    contact.phone = firstValue(card, E_CONTACT_TEL);
    contact.email = firstValue(card, E_CONTACT_EMAIL);
    return contact;
}

// A lookup's calls, cancelled at the time-out from a thread of its own.
class LookupDeadline {
public:
    GCancellable* cancellable() const { return m_cancellable.get(); }
    // Also true between calls, so collect() can stop before it starts another query once the time
    // is up.
    bool expired() const { return g_cancellable_is_cancelled(m_cancellable.get()); }

private:
    // Must stay declared before m_timer: members are destroyed in reverse order, so the timer,
    // whose callback holds the bare pointer, goes before the cancellable is released.
    const std::unique_ptr<GCancellable, decltype(&g_object_unref)> m_cancellable{g_cancellable_new(), g_object_unref};
    const Deadline m_timer{std::chrono::milliseconds(EdsContactStore::fetchTimeoutMs),
                           [cancellable = m_cancellable.get()] { g_cancellable_cancel(cancellable); }};
};

// The server's query text of a field test, made by the library: the text is one quoted value in it.
QByteArray queryText(EBookQuery* query) {
    // Takes over the caller's reference to the query. A null query gives empty text, which
    // collect() treats as nothing to ask.
    if (!query) return {};
    gchar* text = e_book_query_to_string(query);
    e_book_query_unref(query);
    const QByteArray result(text ? text : "");
    g_free(text);
    return result;
}

// Appends the cards of one query on one book, up to `limit` cards in all: the matching uids first, then only the
// cards kept, in one query by uid, so a broad query never brings every card (and its picture) over the bus.
void collect(EBookClient* client, const QString& sourceId, const QByteArray& query, int limit,
             const LookupDeadline& deadline, QList<Contacts::Contact>& into) {
    GSList* uids = nullptr;
    if (query.isEmpty() || deadline.expired() ||
        !e_book_client_get_contacts_uids_sync(client, query.constData(), &uids, deadline.cancellable(), nullptr))
        return;
    // The cap counts what earlier books already put in `into`: with a limit of 5 and 3 cards
    // there, at most 2 uids are kept. They are copied because the list is freed before the second
    // query.
    std::vector<QByteArray> kept;
    for (GSList* item = uids; item && into.size() + qsizetype(kept.size()) < limit; item = item->next)
        kept.push_back(QByteArray(static_cast<const char*>(item->data)));
    g_slist_free_full(uids, g_free);
    if (kept.empty() || deadline.expired()) return;
    std::vector<EBookQuery*> tests;
    for (const QByteArray& uid : kept)
        tests.push_back(e_book_query_field_test(E_CONTACT_UID, E_BOOK_QUERY_IS, uid.constData()));
    // TRUE hands the tests over to the combined query, and queryText() then releases that one. A
    // single test is passed on directly and released the same way, so no test is unreferenced
    // here.
    const QByteArray byUid =
        queryText(tests.size() == 1 ? tests.front() : e_book_query_or(int(tests.size()), tests.data(), TRUE));
    GSList* cards = nullptr;
    if (byUid.isEmpty() ||
        !e_book_client_get_contacts_sync(client, byUid.constData(), &cards, deadline.cancellable(), nullptr))
        return;
    // In the order the uids came; a card removed since is left out.
    QHash<QByteArray, EContact*> byId;
    // The hash borrows its pointers from `cards`, so that list may be released only after the loop
    // below has converted them.
    for (GSList* item = cards; item; item = item->next)
        byId.insert(QByteArray(static_cast<const char*>(e_contact_get_const(E_CONTACT(item->data), E_CONTACT_UID))),
                    E_CONTACT(item->data));
    for (const QByteArray& uid : kept)
        if (EContact* card = byId.value(uid)) into.append(contactOf(sourceId, card));
    g_slist_free_full(cards, g_object_unref);
}

// Built on first use and then shared by the views of all books.
const QByteArray& everyCard() {
    static const QByteArray query = queryText(e_book_query_any_field_contains(""));
    return query;
}

} // namespace

// A connection's state, handed to GLib: whether the store is still there, and which book it is for.
struct EdsContactStore::Pending {
    // `owner` is a bare pointer and dangles once the store is destroyed, so a callback has to
    // check ownerAlive() before it uses it.
    std::weak_ptr<bool> alive;
    EdsContactStore* owner;
    QString sourceId;

    bool ownerAlive() const { return !alive.expired(); }
};

// Takes an untyped pointer because it is handed to releaseClient() as the way to stop a view.
void EdsContactStore::stopView(void* view) {
    e_book_client_view_stop(E_BOOK_CLIENT_VIEW(view), nullptr);
}

EdsContactStore::EdsContactStore(std::function<void()> changed)
    : m_changed(std::move(changed)) {}

// The hash holds bare GObject pointers, so clearing it would not drop their references; each
// client and view is released first.
EdsContactStore::~EdsContactStore() {
    std::lock_guard lock(m_mutex);
    for (const Client& client : std::as_const(m_clients))
        releaseClient(client.client, client.view, stopView, this);
    m_clients.clear();
}

void EdsContactStore::open(std::function<void(const QString& failure)> answered) {
    openRegistry(std::move(answered));
}

// Brings the clients in line with the registry's enabled books, and can run repeatedly: books
// already connected or connecting are skipped, new ones are started, and those no longer listed
// are dropped.
void EdsContactStore::connectSources() {
    QStringList order;
    ESource* builtin = e_source_registry_ref_builtin_address_book(m_registry);
    const QString builtinId = builtin ? QString::fromUtf8(e_source_get_uid(builtin)) : QString();
    if (builtin) g_object_unref(builtin);
    GList* sources = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    for (GList* item = sources; item; item = item->next) {
        ESource* source = E_SOURCE(item->data);
        const QString id = QString::fromUtf8(e_source_get_uid(source));
        // The built-in book goes first, whatever its place in the registry's list. With books A,
        // B, C and B built in, the order becomes B, A, C, and a limited lookup fills up from B
        // first.
        if (id == builtinId)
            order.prepend(id);
        else
            order.append(id);
        if (m_clients.contains(id) || m_connecting.contains(id)) continue;
        m_connecting.insert(id);
        auto* pending = new Pending{m_alive, this, id};
        e_book_client_connect(
            source, connectWithoutWaiting, m_cancellable,
            [](GObject*, GAsyncResult* result, gpointer data) {
                // Owning the Pending here frees it on each way out, including a failed connection
                // or a store that is gone.
                std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                EClient* client = e_book_client_connect_finish(result, nullptr);
                if (!pending->ownerAlive()) {
                    if (client) g_object_unref(client);
                    return;
                }
                // The client is stored before the attempt is marked as ended. A failed connection
                // skips the first step but still ends, so the id does not stay marked as
                // connecting.
                if (client) pending->owner->clientConnected(pending->sourceId, E_BOOK_CLIENT(client));
                pending->owner->connectionEnded(pending->sourceId);
            },
            pending);
    }
    g_list_free_full(sources, g_object_unref);
    {
        // Set before any of the connections started above can finish, since clientConnected()
        // checks its book against this order.
        std::lock_guard lock(m_mutex);
        m_order = order;
    }
    // keys() returns a copy, so dropClient() can remove entries from m_clients while the loop
    // runs.
    for (const QString& id : m_clients.keys())
        if (!order.contains(id)) dropClient(id);
    m_changed();
}

// Takes over the reference to the client: it is either stored in m_clients or released.
void EdsContactStore::clientConnected(const QString& sourceId, EBookClient* client) {
    {
        std::lock_guard lock(m_mutex);
        // The book may have been disabled or removed while its connection was under way, in which
        // case it is no longer in m_order.
        if (m_clients.contains(sourceId) || !m_order.contains(sourceId)) {
            g_object_unref(client);
            return;
        }
        // From here on lookups can use the book; its view stays null until viewReady() and matters
        // only for change reports.
        m_clients.insert(sourceId, Client{sourceId, client, nullptr});
    }
    auto* pending = new Pending{m_alive, this, sourceId};
    e_book_client_get_view(
        client, everyCard().constData(), m_cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            EBookClientView* view = nullptr;
            if (!e_book_client_get_view_finish(E_BOOK_CLIENT(object), result, &view, nullptr)) return;
            if (!pending->ownerAlive()) {
                g_object_unref(view);
                return;
            }
            pending->owner->viewReady(pending->sourceId, view);
        },
        pending);
    // Called after the lock is released, so a handler that starts a lookup can take the mutex.
    m_changed();
}

// Takes over the reference to the view, and releases it if the book was dropped in the meantime or
// already has a view.
void EdsContactStore::viewReady(const QString& sourceId, EBookClientView* view) {
    std::lock_guard lock(m_mutex);
    auto found = m_clients.find(sourceId);
    if (found == m_clients.end() || found->view) {
        g_object_unref(view);
        return;
    }
    found->view = view;
    // The three signals share one handler, since each passes the view, a list and the user data.
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast.
    auto cardsChanged =
        +[](EBookClientView*, gpointer, gpointer self) { static_cast<EdsContactStore*>(self)->m_changed(); };
    for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
        g_signal_connect(view, signal, G_CALLBACK(cardsChanged), this);
    // Only whether something changed matters: the view hands over uids alone, and not the cards it starts with.
    e_book_client_view_set_flags(view, E_BOOK_CLIENT_VIEW_FLAGS_NONE, nullptr);
    const char* uidOnly[] = {e_contact_field_name(E_CONTACT_UID), nullptr};
    // The list only borrows the field name, so g_slist_free() below frees the list cells and not
    // the string.
    GSList* fields = g_slist_prepend(nullptr, const_cast<char*>(uidOnly[0]));
    e_book_client_view_set_fields_of_interest(view, fields, nullptr);
    g_slist_free(fields);
    // Started last, so that the handlers, flags and fields are in place before the first
    // notification.
    e_book_client_view_start(view, nullptr);
}

// Removal and release happen under one lock, so a worker in referencedClients() either already
// holds its own reference or no longer finds the book.
void EdsContactStore::dropClient(const QString& sourceId) {
    std::lock_guard lock(m_mutex);
    const Client client = m_clients.take(sourceId);
    releaseClient(client.client, client.view, stopView, this);
}

// Returns the connected books in m_order, leaving out those still without a client. The caller
// owns one reference per entry and must release each; this keeps a client alive during a blocking
// call even if dropClient() runs meanwhile.
QList<std::pair<QString, EBookClient*>> EdsContactStore::referencedClients() const {
    QList<std::pair<QString, EBookClient*>> result;
    std::lock_guard lock(m_mutex);
    for (const QString& id : m_order)
        if (auto found = m_clients.find(id); found != m_clients.end())
            result.append({id, E_BOOK_CLIENT(g_object_ref(found->client))});
    return result;
}

// Text containing an @ has to equal an e-mail address of the card; other text only has to occur in
// the full name, so "ann" also finds "Joanna".
QList<Contacts::Contact> EdsContactStore::matching(const QString& text, int limit) const {
    QList<Contact> found;
    if (text.isEmpty() || limit <= 0) return found;
    const QByteArray value = text.toUtf8();
    const QByteArray query =
        queryText(text.contains(u'@') ? e_book_query_field_test(E_CONTACT_EMAIL, E_BOOK_QUERY_IS, value.constData())
                                      : e_book_query_field_test(E_CONTACT_FULL_NAME, E_BOOK_QUERY_CONTAINS,
                                                                value.constData()));
    // One deadline covers all the books together, so a slow book leaves less time for those after
    // it.
    const LookupDeadline deadline;
    for (auto& [sourceId, client] : referencedClients()) {
        // Once the limit is reached the remaining books are not queried, but the loop goes on in
        // order to release their references.
        if (found.size() < limit) collect(client, sourceId, query, limit, deadline, found);
        g_object_unref(client);
    }
    return found;
}

// Cards come back grouped by book, not in the order of `ids`. Ids that are malformed, or whose
// book or card is not found, are left out, so the result can be shorter than the request.
QList<Contacts::Contact> EdsContactStore::withIds(const QStringList& ids) const {
    QHash<QString, QStringList> uidsByBook;
    for (const QString& id : ids) {
        // Splits at the first slash, so a card uid may contain more of them: "a/b/c" is card "b/c"
        // in book "a". Ids with an empty part, such as "/b" or "a/", are ignored.
        const qsizetype slash = id.indexOf(u'/');
        if (slash > 0 && slash + 1 < id.size()) uidsByBook[id.left(slash)].append(id.mid(slash + 1));
    }
    QList<Contact> found;
    if (uidsByBook.isEmpty()) return found;
    const LookupDeadline deadline;
    for (auto& [sourceId, client] : referencedClients()) {
        const QStringList uids = uidsByBook.value(sourceId);
        if (!uids.isEmpty()) {
            std::vector<QByteArray> values;
            std::vector<EBookQuery*> tests;
            for (const QString& uid : uids) {
                values.push_back(uid.toUtf8());
                tests.push_back(e_book_query_field_test(E_CONTACT_UID, E_BOOK_QUERY_IS, values.back().constData()));
            }
            EBookQuery* query =
                tests.size() == 1 ? tests.front() : e_book_query_or(int(tests.size()), tests.data(), TRUE);
            // The limit counts all cards found so far: with 3 from earlier books and 2 uids asked
            // for here, it is 5, which leaves room for both.
            collect(client, sourceId, queryText(query), int(uids.size()) + found.size(), deadline, found);
        }
        g_object_unref(client);
    }
    return found;
}

} // namespace platform::x11
