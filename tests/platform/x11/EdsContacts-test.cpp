// The address books of the desktop's calendar server, on a bus of the test's own that starts the server's registry
// and address-book factory in a temporary home; cards written by another client from vCards.

#include "platform/x11/EdsContacts.h"

#include <libebook/libebook.h>
#include <libedataserver/libedataserver.h>

#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Contact = platform::Contacts::Contact;

// Used twice: SetUp skips the tests when either file is missing, and the private bus is given the
// same list so that it can start the services when they are called.
const QStringList bookServices{
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Sources5.service"),
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.AddressBook10.service")};

// Another program writing to the built-in address book, through libebook.
class OtherBookClient {
public:
    // Blocks until the server has answered, so it must run after SetUp has started the bus. A
    // failure at either step leaves m_client null, with the reason in m_error; add and remove may
    // be called only when isOpen is true.
    OtherBookClient() {
        m_registry = e_source_registry_new_sync(nullptr, &m_error);
        if (!m_registry) return;
        // Gives a reference of our own, released below once the uid has been copied and the client
        // is connected.
        ESource* book = e_source_registry_ref_builtin_address_book(m_registry);
        m_bookId = QString::fromUtf8(e_source_get_uid(book));
        // The cast macro lets null through, so a failed connection is seen by isOpen.
        m_client = E_BOOK_CLIENT(e_book_client_connect_sync(book, guint32(-1), nullptr, &m_error));
        g_object_unref(book);
    }
    ~OtherBookClient() {
        // Either object may be missing after a failed constructor, and g_object_unref does not
        // take null; g_clear_error does accept an unset error.
        if (m_client) g_object_unref(m_client);
        if (m_registry) g_object_unref(m_registry);
        g_clear_error(&m_error);
    }
    bool isOpen() const { return m_client; }
    QString error() const { return QString::fromUtf8(m_error ? m_error->message : ""); }
    const QString& bookId() const { return m_bookId; }

    // The card's uid, empty when it was not added.
    QString add(const QString& vcard) {
        // The calls are synchronous: when add returns, the server has accepted or refused the
        // card. The uid comes back as a string that we must free, so it is copied into the result
        // first; g_free takes the null left by a failure.
        EContact* contact = e_contact_new_from_vcard(vcard.toUtf8().constData());
        gchar* uid = nullptr;
        const bool added = e_book_client_add_contact_sync(m_client, contact, E_BOOK_OPERATION_FLAG_NONE, &uid,
                                                          nullptr, &m_error);
        g_object_unref(contact);
        const QString result = added && uid ? QString::fromUtf8(uid) : QString();
        g_free(uid);
        return result;
    }
    // Takes the card's bare uid, such as "alan", not the "book/card" id that the contacts report.
    bool remove(const QString& uid) {
        return e_book_client_remove_contact_by_uid_sync(m_client, uid.toUtf8().constData(), E_BOOK_OPERATION_FLAG_NONE,
                                                        nullptr, &m_error);
    }

private:
    GError* m_error = nullptr;
    ESourceRegistry* m_registry = nullptr;
    EBookClient* m_client = nullptr;
    QString m_bookId;
};

// The extra text goes straight before END:VCARD, so it must be whole lines, each with its own
// \r\n, or nothing. All three values are filled in by one arg call, so a "%1" inside a name stays
// as it is.
QString vcard(const QString& uid, const QString& fullName, const QString& more = {}) {
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\n%3END:VCARD\r\n").arg(uid, fullName, more);
}

class EdsContactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& service : bookServices)
            if (!QFile::exists(service))
                GTEST_SKIP() << "the address book server is not installed: " << service.toStdString();
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"config", "data", "cache", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        // The XDG specification wants the runtime folder open to its owner alone.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Started here and not as a plain member: by now the variables below are set, so the
        // servers that the bus starts work in the temporary home, and a skipped test starts no
        // bus.
        bus = std::make_unique<test::PrivateSessionBus>(bookServices);
        ASSERT_TRUE(bus->isRunning()) << bus->errorMessage().toStdString();
        // GLib's one session connection of the process: the bus ends before the test does, which must not end it.
        connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_TRUE(connection);
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    }
    // Lookups still running on the pool need the server, so they are waited for before the bus
    // goes. This also runs after a skip, when there is neither a bus nor a connection.
    void TearDown() override {
        platform::Contacts::fetchPool().waitForDone();
        bus.reset();
        if (connection) g_object_unref(connection);
    }
    // False stands for a refusal and for no answer in 30 seconds; the second also fails the test.
    bool granted(platform::x11::EdsContacts& contacts) {
        std::optional<bool> answer;
        contacts.requestAccess([&](bool given) { answer = given; });
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 30s));
        return answer.value_or(false);
    }
    // A lookup as the widgets make it, on the facility's threads, while the main loop runs.
    template <class Work> auto offMain(Work work) {
        // The main loop has to run meanwhile, so the future is polled and not simply waited on.
        // After a time-out result() still blocks until the work is done, so what the work captured
        // by reference stays alive.
        auto future = QtConcurrent::run(&platform::Contacts::fetchPool(), work);
        EXPECT_TRUE(test::waitUntil([&] { return future.isFinished(); }, 30s));
        return future.result();
    }

    // Must stay the first member: the variables below take their values from its path, and they
    // are restored before the folder is deleted.
    QTemporaryDir home;
    test::ScopedEnvironmentVariable homeVariable{"HOME", home.path().toUtf8()};
    test::ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8()};
    test::ScopedEnvironmentVariable data{"XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8()};
    test::ScopedEnvironmentVariable cache{"XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8()};
    test::ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toUtf8()};
    // Keeps GSettings in memory, so the user's stored settings are neither read nor written.
    test::ScopedEnvironmentVariable settings{"GSETTINGS_BACKEND", QByteArray("memory")};
    std::unique_ptr<test::PrivateSessionBus> bus;
    GDBusConnection* connection = nullptr;
};

TEST_F(EdsContactsTest, cards_match_by_name_or_address_and_resolve_by_stored_id) {
    OtherBookClient other;
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    ASSERT_FALSE(other
                     .add(vcard("ada", "Ada Lovelace",
                                "N:Lovelace;Ada;;;\r\nORG:Analytical\r\nTEL;TYPE=CELL:+44 (20) 7946-0000\r\n"
                                "TEL;TYPE=HOME:555\r\nEMAIL:ada@example.org\r\nEMAIL:ada@work.example\r\n"))
                     .isEmpty())
        << other.error().toStdString();
    ASSERT_FALSE(other.add(vcard("alan", "Alan Turing", "EMAIL:alan@example.org\r\n")).isEmpty());

    platform::x11::EdsContacts contacts;
    // Making the object asks nothing: the status stays undetermined until requestAccess has been
    // answered, even with the server running.
    EXPECT_EQ(contacts.status(), platform::Contacts::Status::notDetermined);
    ASSERT_TRUE(granted(contacts));
    EXPECT_EQ(contacts.status(), platform::Contacts::Status::authorized);

    // The lower-case text must find "Lovelace", so letter case does not count.
    const QList<Contact> byName = offMain([&] { return contacts.matching(QStringLiteral("lovelace"), 8); });
    ASSERT_EQ(byName.size(), 1);
    const Contact& ada = byName.first();
    // An id is the book's uid, a slash and the card's uid; withIds below takes the same form.
    EXPECT_EQ(ada.id, other.bookId() + QStringLiteral("/ada"));
    EXPECT_EQ(ada.fullName, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(ada.givenName, QStringLiteral("Ada"));
    EXPECT_EQ(ada.familyName, QStringLiteral("Lovelace"));
    EXPECT_EQ(ada.organization, QStringLiteral("Analytical"));
    // The card has two numbers and two addresses. The one written first is expected of each, with
    // the number's punctuation untouched.
    EXPECT_EQ(ada.phone, QStringLiteral("+44 (20) 7946-0000"));
    EXPECT_EQ(ada.email, QStringLiteral("ada@example.org"));
    EXPECT_FALSE(ada.thumbnail);

    // An address is matched whole, and only as an address.
    const QList<Contact> byAddress = offMain([&] { return contacts.matching(QStringLiteral("alan@example.org"), 8); });
    ASSERT_EQ(byAddress.size(), 1);
    EXPECT_EQ(byAddress.first().fullName, QStringLiteral("Alan Turing"));
    EXPECT_TRUE(offMain([&] { return contacts.matching(QStringLiteral("alan@example"), 8); }).isEmpty());

    // Stored ids: the ones that exist, whatever else the list holds.
    const QList<Contact> stored = offMain([&] {
        // Two of the five exist. The others are a known card in an unknown book, an unknown card
        // in the known book, and an id without a slash; each is passed over without spoiling the
        // rest.
        return contacts.withIds({other.bookId() + QStringLiteral("/alan"), QStringLiteral("nobook/ada"),
                                 other.bookId() + QStringLiteral("/gone"), QStringLiteral("no-slash"),
                                 other.bookId() + QStringLiteral("/ada")});
    });
    QStringList ids;
    for (const Contact& contact : stored)
        ids.append(contact.id);
    // Sorted so that the test does not depend on the order of the answer; "/ada" comes before
    // "/alan".
    ids.sort();
    EXPECT_EQ(ids, (QStringList{other.bookId() + QStringLiteral("/ada"), other.bookId() + QStringLiteral("/alan")}));

    // A change in another program is told.
    int changes = 0;
    QObject::connect(&contacts, &platform::Contacts::changed, [&] { ++changes; });
    ASSERT_TRUE(other.remove(QStringLiteral("alan")));
    // The news comes through the bus some time after remove returns. More than one signal is
    // allowed, and the lookup below runs only after the first.
    EXPECT_TRUE(test::waitUntil([&] { return changes > 0; }, 30s));
    EXPECT_TRUE(offMain([&] { return contacts.matching(QStringLiteral("Turing"), 8); }).isEmpty());
}

TEST_F(EdsContactsTest, a_search_is_capped_and_its_text_is_plain_text) {
    OtherBookClient other;
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    // Twelve lies between the two limits used below: a limit of 8 must give 8 of them, and 100
    // must give all 12.
    for (int i = 0; i < 12; ++i)
        ASSERT_FALSE(other.add(vcard(QStringLiteral("zed%1").arg(i), QStringLiteral("Zed Number %1").arg(i))).isEmpty());
    // Quotes, parentheses and a backslash in a name are the server's query syntax.
    const QString odd = QStringLiteral("Pat \"Ace\" O'Neil (work) \\ #t");
    // A vCard writes a backslash as two. The literal's four stand for two in the card, which are
    // read back as the single one in `odd`.
    ASSERT_FALSE(other.add(vcard("odd", QStringLiteral("Pat \"Ace\" O'Neil (work) \\\\ #t"))).isEmpty())
        << other.error().toStdString();

    platform::x11::EdsContacts contacts;
    ASSERT_TRUE(granted(contacts));
    EXPECT_EQ(offMain([&] { return contacts.matching(QStringLiteral("Zed"), 8); }).size(), 8);
    EXPECT_EQ(offMain([&] { return contacts.matching(QStringLiteral("Zed"), 100); }).size(), 12);

    // The searched text starts inside the name, so it must match there and not just at the
    // beginning.
    const QList<Contact> found = offMain([&] { return contacts.matching(QStringLiteral("\"Ace\" O'Neil (work)"), 8); });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().fullName, odd);
    EXPECT_EQ(offMain([&] { return contacts.matching(QStringLiteral("(work) \\ #t"), 8); }).size(), 1);
    // Text that would widen a query written by hand matches nothing.
    for (const QString& attempt : {QStringLiteral("\") (contains \"full_name\" \""), QStringLiteral("\" #t \""),
                                   QStringLiteral("x\") #t (\"")})
        EXPECT_TRUE(offMain([&] { return contacts.matching(attempt, 8); }).isEmpty()) << attempt.toStdString();
}

// Needs no fixture, since no server is to be reached, and so it also runs where the address book
// server is not installed.
TEST(EdsContactsWithoutServerTest, no_bus_means_access_is_denied_without_waiting_for_long) {
    // Declared before the contacts, so that the dead address is in force for as long as they
    // exist.
    test::ScopedEnvironmentVariable address{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quayline-test-bus"};
    // GLib's session connection may already exist in this process; a fresh registry on a dead address fails.
    platform::x11::EdsContacts contacts(3000);
    std::optional<bool> answer;
    contacts.requestAccess([&](bool given) { answer = given; });
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 10s));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(contacts.status(), platform::Contacts::Status::denied);
    // A request after the denial must be answered too, and within 1 second where the first was
    // allowed 10.
    std::optional<bool> again;
    contacts.requestAccess([&](bool given) { again = given; });
    ASSERT_TRUE(test::waitUntil([&] { return again.has_value(); }, 1s));
    EXPECT_FALSE(*again);
}

} // namespace
} // namespace quayline
