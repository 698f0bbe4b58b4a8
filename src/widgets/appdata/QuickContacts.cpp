/*
 * Turns typed names and stored ids into QuickContact cards and builds and opens the links for
 * contacting them. fetchContacts and searchContacts check access on the calling thread, then
 * lookUp runs resolve or search on a pool thread and queues the cards back to the main thread.
 * Everything goes through one platform pointer set by install(); until then lookups answer with
 * empty lists. Cards are made off the main thread, pictures included, which is why the picture
 * cache is guarded by a mutex.
 */
#include "widgets/appdata/QuickContacts.h"

#include "platform/FileViewer.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <mutex>

namespace quayline {

namespace {

// Returns a reference to the static pointer, so install() can write it and platform() read it. It
// is null until installed.
platform::Platform*& installedContactsPlatform() {
    static platform::Platform* platform = nullptr;
    return platform;
}

// The first user-perceived character of the text; empty for an empty text.
QString firstGrapheme(const QString& text) {
    if (text.isEmpty()) return {};
    // A character the user sees may span several code units: an "e" followed by a combining accent
    // is two, and cutting after the first would lose the accent.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype next = finder.toNextBoundary();
    return text.left(next > 0 ? next : 1);
}

// The scheme of an action's links.
QString actionScheme(QuickContacts::Action action) {
    // The same strings start the links in actionURL and are looked up in isOffered, so an action
    // is offered by the scheme it will really use.
    switch (action) {
    case QuickContacts::Action::message:
        return QStringLiteral("sms");
    case QuickContacts::Action::faceTime:
        return QStringLiteral("facetime");
    case QuickContacts::Action::call:
        return QStringLiteral("tel");
    case QuickContacts::Action::email:
        return QStringLiteral("mailto");
    }
    return {};
}

// Matches the tab and the Unicode space separators, the no-break space among them. A line feed is
// a control character and does not match.
bool isSpaceNotBreak(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Runs the lookup on the facility's threads, holding it, and hands the answer to the main thread.
void lookUp(std::function<QList<QuickContact>(const platform::Contacts&)> work,
            std::function<void(QList<QuickContact>)> done) {
    platform::Platform* platform = QuickContacts::platform();
    // The shared pointer is captured by the task, so the contacts stay alive until the work ends,
    // even if the platform lets go of them meanwhile.
    std::shared_ptr<platform::Contacts> contacts = platform ? platform->sharedContacts() : nullptr;
    QObject* mainThread = QCoreApplication::instance();
    // With nothing to ask, the empty answer comes at once, inside this call, and not later through
    // the event loop.
    if (!contacts || !mainThread) {
        if (done) done({});
        return;
    }
    const QPointer<QObject> receiver(mainThread);
    platform::Contacts::fetchPool().start([contacts, work = std::move(work), done = std::move(done), receiver] {
        // Runs on a pool thread, so work must not touch widgets. done is queued to the application
        // object and so runs in the main thread's event loop.
        QList<QuickContact> found = work(*contacts);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [done, found = std::move(found)] { done(found); }, Qt::QueuedConnection);
    });
}

// A picture's decoding may allocate no more than this, and its header may claim no more pixels: a small file that
// claims a huge image is refused before it is read.
constexpr int pictureAllocationLimitMB = 64;
constexpr qint64 mostPicturePixels = 40'000'000;

// Decodes in order of cost: the size is read from the header first, and only an acceptable one
// leads to reading the pixels. Every failure gives a null image.
QImage decodedPictureUncached(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(pictureAllocationLimitMB);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The product is taken in 64 bits, as 65536 * 65536 would overflow an int. 8000 by 5000 is
    // exactly 40,000,000 and still passes.
    if (!full.isValid() || full.isEmpty() || qint64(full.width()) * full.height() > mostPicturePixels) return {};
    const int side = QuickContacts::largestPictureSide;
    // Asking the reader for the smaller size avoids scaling a full picture afterwards. Pictures
    // within the limit keep their size and are not enlarged.
    if (full.width() > side || full.height() > side) reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Premultiplied ARGB is a format QPainter draws quickly, so the conversion is paid once here
    // and not at every paint.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage QuickContacts::decodedPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // Keyed by the bytes themselves: every fetch after a change hands the same cards again.
    static std::mutex mutex;
    // Each entry has the default cost of 1, so the cache holds up to 64 pictures and drops the
    // least recently used first.
    static QCache<QByteArray, QImage> cache(64);
    {
        std::lock_guard lock(mutex);
        // The image is copied while the lock is held, because an insert from another thread may
        // delete the cached object. The copy shares its pixels and is cheap.
        if (const QImage* cached = cache.object(bytes)) return *cached;
    }
    // Decoding happens outside the lock so that other threads are not held up. Two threads may
    // decode the same bytes at once; the later insert simply replaces the earlier one. A null
    // image is cached too, so unreadable bytes are not tried again while it stays there.
    QImage image = decodedPictureUncached(bytes);
    std::lock_guard lock(mutex);
    cache.insert(bytes, new QImage(image));
    return image;
}

// The phone number wins over the email address; with neither there is no handle.
std::optional<QString> QuickContact::messageHandle() const {
    if (phone) return QuickContacts::dialableDigits(*phone);
    return email;
}

// The first word of the name: "Front Desk" gives "Front". A name that is empty or only spaces is
// returned as it is.
QString QuickContact::shortName() const {
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

// Keeps the bare pointer without owning it, so the platform must stay alive as long as it is
// installed.
void QuickContacts::install(platform::Platform* platform) {
    installedContactsPlatform() = platform;
}

platform::Platform* QuickContacts::platform() {
    return installedContactsPlatform();
}

std::shared_ptr<WidgetStateStore<QStringList>> QuickContacts::storedIds(const QString& instanceId) {
    return WidgetStateStore<QStringList>::store(instanceId, QLatin1String(storedIdsKey), {});
}

// Joins the first characters of given and family name; if one is missing the other stands alone.
// Only when both are empty, as with a company's card, does the first character of the shown name
// serve.
QString QuickContacts::contactInitials(const platform::Contacts::Contact& contact, const QString& name) {
    const QString joined = firstGrapheme(contact.givenName) + firstGrapheme(contact.familyName);
    if (!joined.isEmpty()) return joined;
    return firstGrapheme(name);
}

QuickContact QuickContacts::fromContact(const platform::Contacts::Contact& contact) {
    QuickContact made;
    made.id = contact.id;
    // The name is settled before the initials, which fall back on it.
    made.name = contact.fullName.isEmpty() ? contact.organization : contact.fullName;
    made.initials = contactInitials(contact, made.name).toUpper();
    if (contact.thumbnail) made.picture = decodedPicture(*contact.thumbnail);
    made.phone = contact.phone;
    made.email = contact.email;
    return made;
}

// Keeps digits and plus signs and drops the rest: "+1 555-0100" becomes "+15550100".
QString QuickContacts::dialableDigits(const QString& phone) {
    QString digits;
    for (const QChar c : phone)
        if (c.isNumber() || c == u'+') digits.append(c);
    return digits;
}

// Escapes what could end the path of a link early: "a/b?c" becomes "a%2Fb%3Fc", and "#" and "%"
// are escaped as well.
QString QuickContacts::percentEncodedForURL(const QString& value) {
    // The path characters: unreserved, sub-delimiters, ":" and "@"; "/" is a path character too but is escaped.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!$&'()*+,;=:@"));
}

// Moves both ends inwards and leaves inner spaces alone. In a text of nothing but spaces, first
// meets last and the result is empty.
QString QuickContacts::trimmedSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpaceNotBreak(text[first]))
        ++first;
    while (last > first && isSpaceNotBreak(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// Gives no link when the contact lacks what the action needs. Messages and FaceTime accept a phone
// or an email address, a call needs a phone: "+1 555-0100" gives "tel:+15550100".
std::optional<QUrl> QuickContacts::actionURL(Action action, const QuickContact& contact) {
    std::optional<QString> value;
    switch (action) {
    case Action::message:
    case Action::faceTime:
        value = contact.messageHandle();
        break;
    case Action::call:
        if (contact.phone) value = dialableDigits(*contact.phone);
        break;
    case Action::email:
        value = contact.email;
        break;
    }
    if (!value) return std::nullopt;
    const QUrl url(actionScheme(action) + u':' + percentEncodedForURL(*value), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

// Calls and emails are offered everywhere; the other two only where some application handles their
// scheme, so without a platform they are left out.
bool QuickContacts::isOffered(Action action) {
    if (action == Action::call || action == Action::email) return true;
    platform::Platform* platform = QuickContacts::platform();
    return platform && platform->fileViewer().schemeHandler(actionScheme(action)).has_value();
}

QString QuickContacts::actionTitle(Action action) {
    switch (action) {
    case Action::message:
        //: Quick contacts action
        return QCoreApplication::translate("QuickContactsWidget", "Message");
    case Action::faceTime:
        //: Quick contacts action
        return QCoreApplication::translate("QuickContactsWidget", "FaceTime");
    case Action::call:
        //: Quick contacts action
        return QCoreApplication::translate("QuickContactsWidget", "Call");
    case Action::email:
        //: Quick contacts action
        return QCoreApplication::translate("QuickContactsWidget", "Email");
    }
    return {};
}

QString QuickContacts::actionSymbol(Action action) {
    switch (action) {
    case Action::message:
        return QStringLiteral("message.fill");
    case Action::faceTime:
        return QStringLiteral("video.fill");
    case Action::call:
        return QStringLiteral("phone.fill");
    case Action::email:
        return QStringLiteral("envelope.fill");
    }
    return {};
}

void QuickContacts::openURL(const QUrl& url) {
    if (platform::Platform* platform = QuickContacts::platform())
        platform->fileViewer().openWithDefaultApplication(url, {});
}

bool QuickContacts::isAuthorized() {
    platform::Platform* platform = QuickContacts::platform();
    return platform && platform->contacts().status() == platform::Contacts::Status::authorized;
}

// Calls done at once when the answer is known, and asks through the platform only while it is
// undetermined; an earlier denial is not asked again. done is called unchecked, so it must not be
// empty.
void QuickContacts::requestAccess(std::function<void(bool granted)> done) {
    platform::Platform* platform = QuickContacts::platform();
    if (!platform) return done(false);
    platform::Contacts& contacts = platform->contacts();
    switch (contacts.status()) {
    case platform::Contacts::Status::authorized:
        return done(true);
    case platform::Contacts::Status::denied:
        return done(false);
    case platform::Contacts::Status::notDetermined:
        contacts.requestAccess(std::move(done));
        return;
    }
}

void QuickContacts::fetchContacts(const QStringList& entries, const QStringList& ids,
                                  std::function<void(QList<QuickContact>)> done) {
    if (!isAuthorized()) return done({});
    // The lists are captured by value, since the lookup runs after this method has returned.
    lookUp([entries, ids](const platform::Contacts& contacts) { return resolve(contacts, entries, ids); },
           std::move(done));
}

void QuickContacts::searchContacts(const QString& query, std::function<void(QList<QuickContact>)> done) {
    const QString trimmed = trimmedSpaces(query);
    if (!isAuthorized() || trimmed.isEmpty()) return done({});
    lookUp([trimmed](const platform::Contacts& contacts) { return search(contacts, trimmed); }, std::move(done));
}

// Typed entries come first in their order, then the stored ids in theirs. A contact found twice
// appears once, at its first place: if an entry matches A and the ids are A and B, the result is
// A, B.
QList<QuickContact> QuickContacts::resolve(const platform::Contacts& contacts, const QStringList& entries,
                                           const QStringList& ids) {
    QList<QuickContact> found;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        const QString trimmed = trimmedSpaces(entry);
        if (trimmed.isEmpty()) continue;
        const QList<platform::Contacts::Contact> matches = contacts.matching(trimmed, 1);
        if (matches.isEmpty() || seen.contains(matches.first().id)) continue;
        seen.insert(matches.first().id);
        found.append(fromContact(matches.first()));
    }
    if (ids.isEmpty()) return found;
    // All ids are fetched in one request. The loop then walks ids rather than the answer, so the
    // order is that of ids whatever order the contacts come back in.
    const QList<platform::Contacts::Contact> stored = contacts.withIds(ids);
    for (const QString& id : ids) {
        if (seen.contains(id)) continue;
        const auto match = std::find_if(stored.begin(), stored.end(),
                                        [&](const platform::Contacts::Contact& contact) { return contact.id == id; });
        // An id that no longer has a contact is skipped without an error.
        if (match == stored.end()) continue;
        seen.insert(id);
        found.append(fromContact(*match));
    }
    return found;
}

QList<QuickContact> QuickContacts::search(const platform::Contacts& contacts, const QString& query) {
    // Trims again although searchContacts already did, so a direct call follows the same rule and
    // an empty query finds nothing.
    const QString trimmed = trimmedSpaces(query);
    QList<QuickContact> found;
    if (trimmed.isEmpty()) return found;
    for (const platform::Contacts::Contact& contact : contacts.matching(trimmed, mostSearchResults)) {
        // Holds the limit here as well, so a longer answer from matching() does not get through.
        if (found.size() >= mostSearchResults) break;
        found.append(fromContact(contact));
    }
    return found;
}

} // namespace quayline
