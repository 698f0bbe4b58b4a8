#pragma once

#include "platform/Contacts.h"

#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

namespace platform::x11 {

class ModuleContactStore;

// The desktop's address books, through the calendar module (platform/x11/calendar), opened on the first request
// for access: until then no address-book library is mapped. Access is given once the server's source registry
// answers within `answerTimeoutMs`; without an answer (no server, no session bus, no module) it is denied.
class EdsContacts : public Contacts {
    Q_OBJECT
public:
    explicit EdsContacts(int answerTimeoutMs = 10000);
    ~EdsContacts() override;

    Status status() const override;
    void requestAccess(std::function<void(bool granted)> done) override;
    QList<Contact> matching(const QString& text, int limit) const override;
    QList<Contact> withIds(const QStringList& ids) const override;

private:
    enum class State { unasked, asking, answered, failed };
    void answer(State state, const QString& failure);

    std::atomic<State> m_state = State::unasked;
    std::vector<std::function<void(bool)>> m_waiting;
    std::unique_ptr<ModuleContactStore> m_ownedStore;
    // The store once answered, for the workers that look up while the main thread makes it.
    std::atomic<ModuleContactStore*> m_store = nullptr;
    QTimer m_answerTimeout;
    QTimer m_changeCoalescer;
};

} // namespace platform::x11
