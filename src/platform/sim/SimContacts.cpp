/*
 * Keeps a list of contacts and an access status behind one mutex, and counts prompts and lookups
 * for tests to check. Access requests made while the status is undetermined wait in a list until
 * `answerPrompt` empties it; others are answered from the current status. Answers are queued to
 * the event loop, so a callback never runs inside the call that caused it. Edits emit `changed`
 * with the mutex released, since a slot that looks contacts up again would lock it a second time.
 */
#include "platform/sim/SimContacts.h"

#include <QMetaObject>

#include <utility>

namespace platform::sim {

Contacts::Status SimContacts::status() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

void SimContacts::requestAccess(std::function<void(bool granted)> done) {
    std::lock_guard lock(m_mutex);
    if (m_status != Status::notDetermined) {
        const bool granted = m_status == Status::authorized;
        QMetaObject::invokeMethod(
            this, [done = std::move(done), granted] { done(granted); }, Qt::QueuedConnection);
        return;
    }
    // Requests that join a waiting one share its prompt: three requests before the answer count as
    // 1.
    if (m_waiting.empty()) ++m_prompts;
    m_waiting.push_back(std::move(done));
}

void SimContacts::setStatus(Status status) {
    std::lock_guard lock(m_mutex);
    // Leaves waiting requests unanswered and emits nothing; only `answerPrompt` calls them back.
    m_status = status;
}

void SimContacts::answerPrompt(bool granted) {
    std::vector<std::function<void(bool)>> waiting;
    {
        std::lock_guard lock(m_mutex);
        m_status = granted ? Status::authorized : Status::denied;
        // Taken out under the lock together with the status change: a later request sees the new
        // status and is not added to this batch.
        waiting = std::exchange(m_waiting, {});
    }
    QMetaObject::invokeMethod(
        this,
        [waiting = std::move(waiting), granted] {
            for (const auto& done : waiting)
                done(granted);
        },
        Qt::QueuedConnection);
}

int SimContacts::promptCount() const {
    std::lock_guard lock(m_mutex);
    return m_prompts;
}

int SimContacts::lookupCount() const {
    std::lock_guard lock(m_mutex);
    return m_lookups;
}

QList<Contacts::Contact> SimContacts::matching(const QString& text, int limit) const {
    std::lock_guard lock(m_mutex);
    ++m_lookups;
    QList<Contact> found;
    const bool byEmail = text.contains(u'@');
    for (const Contact& contact : m_contacts) {
        if (found.size() >= limit) break;
        const bool matches = byEmail ? contact.email && contact.email->compare(text, Qt::CaseInsensitive) == 0
                                     : contact.fullName.contains(text, Qt::CaseInsensitive);
        if (matches) found.append(contact);
    }
    return found;
}

QList<Contacts::Contact> SimContacts::withIds(const QStringList& ids) const {
    std::lock_guard lock(m_mutex);
    ++m_lookups;
    // The result follows the address book's order, not that of `ids`; unknown ids are skipped and
    // a repeated id adds nothing.
    QList<Contact> found;
    for (const Contact& contact : m_contacts)
        if (ids.contains(contact.id)) found.append(contact);
    return found;
}

void SimContacts::addContact(Contact contact) {
    {
        std::lock_guard lock(m_mutex);
        m_contacts.append(std::move(contact));
    }
    Q_EMIT changed();
}

void SimContacts::removeContact(const QString& id) {
    {
        std::lock_guard lock(m_mutex);
        m_contacts.removeIf([&](const Contact& contact) { return contact.id == id; });
    }
    Q_EMIT changed();
}

void SimContacts::replaceContact(Contact contact) {
    {
        std::lock_guard lock(m_mutex);
        // Keeps the contact's place in the order. An unknown id changes no entry, yet `changed` is
        // still emitted.
        for (Contact& existing : m_contacts)
            if (existing.id == contact.id) existing = contact;
    }
    Q_EMIT changed();
}

} // namespace platform::sim
