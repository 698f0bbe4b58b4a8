#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QThreadPool;

namespace platform {

// The user's address books: every enabled book, the built-in one first. Access state and the request are
// main-thread calls that answer on the main thread; the lookups block and are for worker threads only, which
// hold the facility (a shared pointer) while they run.
class Contacts : public QObject {
    Q_OBJECT
public:
    enum class Status { notDetermined, denied, authorized };

    struct Contact {
        // The book's id and the contact's, so one id names one card across books.
        QString id;
        QString fullName;
        QString givenName;
        QString familyName;
        QString organization;
        // The picture's bytes as stored (a small image), none when the card has none.
        std::optional<QByteArray> thumbnail;
        std::optional<QString> phone; // the first number as written
        std::optional<QString> email; // the first address
        friend bool operator==(const Contact&, const Contact&) = default;
    };

    ~Contacts() override = default;

    virtual Status status() const = 0;
    // Asks once; `done` runs on the main thread with whether access is given.
    virtual void requestAccess(std::function<void(bool granted)> done) = 0;

    // Blocking lookups, off the main thread. The cards that match `text` as an e-mail address ("is") when it holds
    // "@", else those whose full name contains it; at most `limit`, in the books' order. The text is matched as
    // plain text, never read as a query.
    virtual QList<Contact> matching(const QString& text, int limit) const = 0;
    // The cards of those ids that still exist, in no particular order.
    virtual QList<Contact> withIds(const QStringList& ids) const = 0;
    // The threads the lookups run on.
    static QThreadPool& fetchPool();

Q_SIGNALS:
    // A card or a book changed, here or in another application; one signal for a burst of changes.
    void changed();
};

} // namespace platform
