/*
 * Looks up contacts in a store that a separately loaded module makes on the first access request.
 * requestAccess() queues its callback, opens the store and starts a timer; whichever of the
 * store's answer and the timeout comes first goes through answer(), which settles m_state and runs
 * the queue. Lookups read the atomic m_store and give empty lists until access is granted.
 */
#include "platform/x11/EdsContacts.h"

#include "platform/x11/ProgramModule.h"
#include "platform/x11/calendar/ContactsModuleInterface.h"

#include <QDebug>

#include <utility>

namespace platform::x11 {

namespace {

QuaylineMakeContactStore contactStoreMaker() {
    static const std::optional<ProgramModule> module =
        ProgramModule::open(QStringLiteral("quayline-calendar.so"), {quaylineMakeContactStoreName},
                            "Contacts: the calendar module cannot be opened, contacts access is off.");
    return module ? reinterpret_cast<QuaylineMakeContactStore>(module->entryPoint(quaylineMakeContactStoreName))
                  : nullptr;
}

} // namespace

EdsContacts::EdsContacts(int answerTimeoutMs) {
    m_changeCoalescer.setSingleShot(true);
    m_changeCoalescer.setInterval(100);
    connect(&m_changeCoalescer, &QTimer::timeout, this, &Contacts::changed);
    m_answerTimeout.setSingleShot(true);
    m_answerTimeout.setInterval(answerTimeoutMs);
    connect(&m_answerTimeout, &QTimer::timeout, this,
            [this] { answer(State::failed, QStringLiteral("the address book server did not answer in time")); });
}

// The store goes first: its pending calls then find it gone and call nothing here.
EdsContacts::~EdsContacts() {
    m_store = nullptr;
    m_ownedStore.reset();
}

Contacts::Status EdsContacts::status() const {
    switch (m_state.load()) {
    case State::answered:
        return Status::authorized;
    case State::failed:
        return Status::denied;
    default:
        return Status::notDetermined;
    }
}

void EdsContacts::requestAccess(std::function<void(bool granted)> done) {
    const State state = m_state;
    if (state == State::answered || state == State::failed) {
        // Queued, so that the callback does not run inside requestAccess() even where the outcome
        // is already known.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), granted = state == State::answered] { done(granted); },
            Qt::QueuedConnection);
        return;
    }
    m_waiting.push_back(std::move(done));
    if (state == State::asking) return;
    m_state = State::asking;
    const QuaylineMakeContactStore make = contactStoreMaker();
    if (!make) {
        // Opening it said why.
        QMetaObject::invokeMethod(
            this, [this] { answer(State::failed, {}); }, Qt::QueuedConnection);
        return;
    }
    m_ownedStore.reset(make([this] {
        if (!m_changeCoalescer.isActive()) m_changeCoalescer.start();
    }));
    // Started before open(), so that an answer given from within open() still finds the timer
    // running and stops it.
    m_answerTimeout.start();
    m_ownedStore->open([this](const QString& failure) {
        answer(failure.isEmpty() ? State::answered : State::failed, failure);
    });
}

void EdsContacts::answer(State state, const QString& failure) {
    // Only the first outcome counts. With a timeout of 10000 ms, a store that answers after 12 s
    // finds the state failed and changes nothing: access stays denied.
    if (m_state != State::asking) return;
    m_answerTimeout.stop();
    if (!failure.isEmpty())
        qWarning().noquote() << "Contacts: no address book server, contacts access is off:" << failure;
    // Set before the callbacks run, so one that is granted access can look up contacts at once.
    // After a failure it stays null, though the store is still owned.
    if (state == State::answered) m_store = m_ownedStore.get();
    m_state = state;
    // The list is taken out first, so a callback may call requestAccess() again without disturbing
    // the loop.
    for (auto& done : std::exchange(m_waiting, {}))
        done(state == State::answered);
}

QList<Contacts::Contact> EdsContacts::matching(const QString& text, int limit) const {
    const ModuleContactStore* store = m_store;
    return store ? store->matching(text, limit) : QList<Contact>();
}

QList<Contacts::Contact> EdsContacts::withIds(const QStringList& ids) const {
    const ModuleContactStore* store = m_store;
    return store ? store->withIds(ids) : QList<Contact>();
}

} // namespace platform::x11
