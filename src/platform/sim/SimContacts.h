#pragma once

#include "platform/Contacts.h"

#include <mutex>
#include <vector>

namespace platform::sim {

// A scripted address book: the access status, a prompt held until the test answers it, and the cards in the
// order the lookups return them. Name matching is case-insensitive "contains", e-mail matching case-insensitive
// equality, as the desktop's address book does.
class SimContacts : public platform::Contacts {
    Q_OBJECT
public:
    Status status() const override;
    void requestAccess(std::function<void(bool granted)> done) override;
    QList<Contact> matching(const QString& text, int limit) const override;
    QList<Contact> withIds(const QStringList& ids) const override;

    void setStatus(Status status);
    // Answers the prompts waiting now (the status follows), on a later turn of the loop.
    void answerPrompt(bool granted);
    int promptCount() const;
    int lookupCount() const;

    // Each notifies a change.
    void addContact(Contact contact);
    void removeContact(const QString& id);
    void replaceContact(Contact contact);

private:
    mutable std::mutex m_mutex;
    Status m_status = Status::authorized;
    std::vector<std::function<void(bool)>> m_waiting;
    int m_prompts = 0;
    mutable int m_lookups = 0;
    QList<Contact> m_contacts;
};

} // namespace platform::sim
