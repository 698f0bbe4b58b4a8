#pragma once

#include "platform/Contacts.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// One favourite person as the quick contacts widget shows it.
struct QuickContact {
    QString id;       // the address book's id of the card
    QString name;     // the full name, else the organization (may be empty)
    QString initials; // one or two characters, upper case; may be empty
    // The card's picture, decoded once off the main thread and no larger than `largestPictureSide`; null when
    // the card has none or it does not decode.
    QImage picture{};
    std::optional<QString> phone; // the first number, as written
    std::optional<QString> email; // the first address

    bool operator==(const QuickContact&) const = default;

    // What Message and FaceTime address: the phone's digits when there is a phone, else the e-mail address.
    std::optional<QString> messageHandle() const;
    // The first word of the name, shown under avatars; the name itself when it has none.
    QString shortName() const;
};

// The favourites of a quick contacts widget: resolved from its option entries and its stored ids, searched, and
// turned into the links of its four actions. Results come back on the main thread; the address book is read
// only on the contacts facility's own threads.
class QuickContacts {
public:
    enum class Action { message, faceTime, call, email };

    static constexpr int mostSearchResults = 8;
    static constexpr const char* storedIdsKey = "contactIDs";

    // The facility the widgets read, and the platform that opens links; the application installs both.
    static void install(platform::Platform* platform);
    static platform::Platform* platform();

    // The instance's stored ids, shared by its face and its panel.
    static std::shared_ptr<WidgetStateStore<QStringList>> storedIds(const QString& instanceId);

    // The longer side of a decoded picture: the largest avatar at twice the pixel density.
    static constexpr int largestPictureSide = 256;
    // A picture's bytes at most that large, decoded once and cached; null past the decoder's limits. For workers.
    static QImage decodedPicture(const QByteArray& bytes);

    static QuickContact fromContact(const platform::Contacts::Contact& contact);
    // The first characters of the given and the family name, else the first of the name (not upper-cased).
    static QString contactInitials(const platform::Contacts::Contact& contact, const QString& name);
    // The digits (any numeric character) and plus signs of a phone number.
    static QString dialableDigits(const QString& phone);
    // Escaped for a link: everything outside the path characters, and "/", "?" and "#".
    static QString percentEncodedForURL(const QString& value);
    // Trimmed of blanks, tabs and other space separators at both ends; line breaks stay.
    static QString trimmedSpaces(const QString& text);

    static std::optional<QUrl> actionURL(Action action, const QuickContact& contact);
    // Whether the panel offers the action: Message and FaceTime only where an installed application takes their
    // links; Call and Email always (dimmed for a card without the number or the address).
    static bool isOffered(Action action);
    static QString actionTitle(Action action);
    static QString actionSymbol(Action action);
    // Opens the link with the desktop's handler of its scheme.
    static void openURL(const QUrl& url);

    // Whether contacts may be read; asks only while the question is open. `done` on the main thread.
    static void requestAccess(std::function<void(bool granted)> done);
    static bool isAuthorized();
    // The favourites: one card per non-empty entry (its first match), then the stored ids in their order, each
    // person once. Empty when access is not given. `done` on the main thread.
    static void fetchContacts(const QStringList& entries, const QStringList& ids,
                              std::function<void(QList<QuickContact>)> done);
    // At most eight cards matching the query; none for a blank query or without access. `done` on the main thread.
    static void searchContacts(const QString& query, std::function<void(QList<QuickContact>)> done);

    // The blocking halves of the two, for a worker thread.
    static QList<QuickContact> resolve(const platform::Contacts& contacts, const QStringList& entries,
                                       const QStringList& ids);
    static QList<QuickContact> search(const platform::Contacts& contacts, const QString& query);
};

} // namespace quayline
