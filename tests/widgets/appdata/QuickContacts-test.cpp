// The quick contacts model on the simulated address book: favourites from entries and stored ids, the search, the
// contact record and its action links.

#include "widgets/appdata/QuickContacts.h"

#include "platform/sim/SimContacts.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Contact = platform::Contacts::Contact;

// Builds an address book entry. Phone and email are empty optionals unless given, which is not the
// same as an empty string: the link tests expect different results for the two.
Contact card(const QString& id, const QString& full, const QString& given = {}, const QString& family = {},
             std::optional<QString> phone = {}, std::optional<QString> email = {}) {
    Contact contact;
    contact.id = id;
    contact.fullName = full;
    contact.givenName = given;
    contact.familyName = family;
    contact.phone = std::move(phone);
    contact.email = std::move(email);
    return contact;
}

// Reduces contacts to their ids, so that one comparison checks both which people were found and in
// what order.
QStringList idsOf(const QList<QuickContact>& contacts) {
    QStringList ids;
    for (const QuickContact& contact : contacts)
        ids.append(contact.id);
    return ids;
}

class QuickContactsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three entries differ in what they hold: Ada has a phone and an email, Alan only an
        // email and Adam neither. "Ad" fits both Ada and Adam, so the order in which they are
        // added matters to the tests.
        book.addContact(card("b/ada", "Ada Lovelace", "Ada", "Lovelace", "+44 (20) 7946-0000", "ada@example.org"));
        book.addContact(card("b/alan", "Alan Turing", "Alan", "Turing", std::nullopt, "alan@example.org"));
        book.addContact(card("b/adam", "Adam Smith", "Adam", "Smith"));
    }
    platform::sim::SimContacts book;
};

TEST_F(QuickContactsModelTest, entries_come_first_each_person_once_then_stored_ids_in_order) {
    // "ada@example.org" matches only as an address; "Ad" matches Ada first; blanks and the unknown add nothing.
    const QList<QuickContact> found = QuickContacts::resolve(
        book, {QStringLiteral(" \tAd "), QStringLiteral("ada@example.org"), QStringLiteral("   "),
               QStringLiteral("Nobody"), QStringLiteral("alan@example.org")},
        {QStringLiteral("b/adam"), QStringLiteral("b/gone"), QStringLiteral("b/ada")});
    // " \tAd " is trimmed and finds Ada, and her address finds her again but adds nothing. Alan
    // comes by his address. Of the stored ids Adam is new, "b/gone" has no card and Ada is already
    // listed.
    EXPECT_EQ(idsOf(found), (QStringList{"b/ada", "b/alan", "b/adam"}));
    // An address is never matched as a name.
    EXPECT_TRUE(QuickContacts::resolve(book, {QStringLiteral("Lovelace@")}, {}).isEmpty());
    // A deleted card drops out while its id stays stored, and shows again at its place when it is back.
    book.removeContact(QStringLiteral("b/adam"));
    // The same stored list is used before and after the card returns, so its order decides the
    // place: Adam comes back first although his card is now the last one added to the book.
    const QStringList stored{QStringLiteral("b/adam"), QStringLiteral("b/alan")};
    EXPECT_EQ(idsOf(QuickContacts::resolve(book, {}, stored)), (QStringList{"b/alan"}));
    book.addContact(card("b/adam", "Adam Smith", "Adam", "Smith"));
    EXPECT_EQ(idsOf(QuickContacts::resolve(book, {}, stored)), (QStringList{"b/adam", "b/alan"}));
}

TEST_F(QuickContactsModelTest, a_search_returns_at_most_eight_and_nothing_for_blanks) {
    for (int i = 0; i < 20; ++i)
        book.addContact(card(QStringLiteral("b/z%1").arg(i), QStringLiteral("Zed %1").arg(i)));
    // Remembered so that the blank search can be shown to return without asking the address book
    // at all.
    const int lookups = book.lookupCount();
    EXPECT_TRUE(QuickContacts::search(book, QStringLiteral(" \t ")).isEmpty());
    EXPECT_EQ(book.lookupCount(), lookups);
    const QList<QuickContact> found = QuickContacts::search(book, QStringLiteral("Zed"));
    // Twenty entries match. The eight kept are the first ones added, "b/z0" to "b/z7".
    ASSERT_EQ(found.size(), 8);
    EXPECT_EQ(found.first().id, QStringLiteral("b/z0"));
    EXPECT_EQ(found.last().id, QStringLiteral("b/z7"));
}

TEST(QuickContactTest, names_initials_and_handles) {
    // No personal name is set, so the name comes from the organisation. The initials are then one
    // capital, É, and not one per word, and the short name is the first word.
    Contact organisation = card("b/o", QString());
    organisation.organization = QStringLiteral("émigré Works");
    const QuickContact company = QuickContacts::fromContact(organisation);
    EXPECT_EQ(company.name, QStringLiteral("émigré Works"));
    EXPECT_EQ(company.initials, QStringLiteral("É"));
    EXPECT_EQ(company.shortName(), QStringLiteral("émigré"));
    // With neither a person's name nor an organisation, name and initials stay empty; no
    // placeholder is put in.
    const QuickContact nameless = QuickContacts::fromContact(card("b/n", QString()));
    EXPECT_TRUE(nameless.name.isEmpty());
    EXPECT_TRUE(nameless.initials.isEmpty());
    EXPECT_EQ(QuickContacts::fromContact(card("b/g", "grace hopper", "grace", "hopper")).initials, QStringLiteral("GH"));
    // A flag is one character of its own.
    EXPECT_EQ(QuickContacts::fromContact(card("b/f", "x", QStringLiteral("🇫🇷x"))).initials, QStringLiteral("🇫🇷"));
    // A name of blanks has no first word to take, so it is returned unchanged.
    EXPECT_EQ(QuickContact{.name = QStringLiteral("  ")}.shortName(), QStringLiteral("  "));
    // Keeps the plus sign and the digits, and drops blanks, brackets, dashes, dots and letters.
    // Digits are taken in the Unicode sense, so the Arabic-Indic three at the end stays.
    EXPECT_EQ(QuickContacts::dialableDigits(QStringLiteral("+1 (555) 010-99.x٣")), QStringLiteral("+155501099٣"));
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. It starts with all bits set and is
// inverted at the end.
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be widened
        // with ones in its upper bits.
        crc ^= quint8(byte);
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when a set bit is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A few dozen bytes whose header claims an image of `side` by `side` pixels.
QByteArray pngClaiming(quint32 side) {
    // PNG stores its integers with the highest byte first: 60000 becomes 00 00 EA 60.
    auto bigEndian = [](quint32 value) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char(value >> shift));
        return bytes;
    };
    // The length counts the data only, while the checksum covers type and data. Both have to be
    // right for the header to be accepted and its claimed size to be looked at.
    auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        return bigEndian(quint32(data.size())) + type + data + bigEndian(pngCrc(type + data));
    };
    // The length 5 is passed because the literal contains zero bytes, at the first of which a
    // plain conversion would stop.
    const QByteArray header = bigEndian(side) + bigEndian(side) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // The whole picture is 73 bytes long. The zeros in IDAT are only filler, since the size in the
    // header is what has to be refused.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0')) +
           chunk("IEND", {});
}

TEST(QuickContactTest, a_picture_is_decoded_once_downscaled_and_refused_past_the_limits) {
    // 1200 by 800 is scaled by 256/1200, which makes the height 170.67. Hence the tolerance of one
    // pixel around 171 below.
    QImage large(1200, 800, QImage::Format_RGB32);
    large.fill(Qt::blue);
    Contact pictured = card("b/p", "Pat");
    pictured.thumbnail = encoded(large, "PNG");
    const QuickContact contact = QuickContacts::fromContact(pictured);
    EXPECT_EQ(contact.picture.width(), 256) << "the longer side bounded";
    EXPECT_NEAR(contact.picture.height(), 171, 1) << "the aspect kept";
    EXPECT_EQ(contact.picture.pixelColor(100, 100), QColor(Qt::blue));
    // Equal cache keys mean that both results share the same image data, so the second call with
    // the same bytes did not decode them again.
    EXPECT_EQ(QuickContacts::decodedPicture(*pictured.thumbnail).cacheKey(), contact.picture.cacheKey()) << "cached";
    QImage small(8, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    EXPECT_EQ(QuickContacts::decodedPicture(encoded(small, "PNG")).size(), QSize(8, 4)) << "never enlarged";
    // A header claiming a huge image, and bytes that are no image, decode to nothing.
    EXPECT_TRUE(QuickContacts::decodedPicture(pngClaiming(60000)).isNull());
    EXPECT_TRUE(QuickContacts::decodedPicture(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(QuickContacts::fromContact(card("b/n", "Nil")).picture.isNull());
}

// Expected links are given without their scheme. An empty optional means no link at all, while an
// empty string means a link that is the scheme alone.
struct ContactLinkCase {
    const char* name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> message; // also FaceTime's, after its scheme
    std::optional<QString> call;
    std::optional<QString> mail;
};

class QuickContactLinkTest : public ::testing::TestWithParam<ContactLinkCase> {};

TEST_P(QuickContactLinkTest, each_action_has_its_link_or_none) {
    QuickContact contact{.id = QStringLiteral("b/x"), .phone = GetParam().phone, .email = GetParam().email};
    // Gives the link as encoded text, or nothing when the action has none, so that it compares
    // directly with the expected value.
    const auto text = [&](QuickContacts::Action action) -> std::optional<QString> {
        const std::optional<QUrl> url = QuickContacts::actionURL(action, contact);
        if (!url) return std::nullopt;
        return url->toString(QUrl::FullyEncoded);
    };
    // Puts the scheme before an expected value and passes a missing one through, so "no link" is
    // not mistaken for a bare scheme.
    const auto with = [](const char* scheme, const std::optional<QString>& value) -> std::optional<QString> {
        if (!value) return std::nullopt;
        return QLatin1String(scheme) + *value;
    };
    EXPECT_EQ(text(QuickContacts::Action::message), with("sms:", GetParam().message));
    // FaceTime is expected to reach the same address as a message: the phone if there is one,
    // otherwise the email.
    EXPECT_EQ(text(QuickContacts::Action::faceTime), with("facetime:", GetParam().message));
    // A call needs a phone number and does not fall back to the email.
    EXPECT_EQ(text(QuickContacts::Action::call), with("tel:", GetParam().call));
    EXPECT_EQ(text(QuickContacts::Action::email), with("mailto:", GetParam().mail));
}

// "+1 (555) 010" is reduced to +1555010. In an address "/", "?" and "#" become %2F, %3F and %23,
// as they would otherwise end the address and begin another part of the URL, while "+" and "@"
// stay. A phone without digits still counts as a phone and gives the bare scheme.
INSTANTIATE_TEST_SUITE_P(
    Contacts, QuickContactLinkTest,
    ::testing::Values(
        ContactLinkCase{"phone_and_mail", "+1 (555) 010", "a+b@x.org", "+1555010", "+1555010", "a+b@x.org"},
        ContactLinkCase{"mail_only", std::nullopt, "a/b?c#d@x.org", "a%2Fb%3Fc%23d@x.org", std::nullopt, "a%2Fb%3Fc%23d@x.org"},
        ContactLinkCase{"phone_without_digits", "ext", std::nullopt, "", "", std::nullopt},
        ContactLinkCase{"neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class QuickContactsAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuickContacts::install(&desktop.platform());
        book().addContact(card("b/ada", "Ada Lovelace", "Ada", "Lovelace"));
    }
    void TearDown() override {
        // Fetches run on this pool and may still be using the platform, so they have to finish
        // before it is uninstalled and the desktop destroyed.
        platform::Contacts::fetchPool().waitForDone();
        QuickContacts::install(nullptr);
    }
    // Gives access to the simulation's own controls for status, prompts and counts. The cast is
    // unchecked and holds because the desktop's address book is the simulated one.
    platform::sim::SimContacts& book() { return static_cast<platform::sim::SimContacts&>(desktop.platform().contacts()); }
    // Waits for a fetch that answers through a callback. An empty optional means that no answer
    // came in time, an empty list that the answer was nobody.
    std::optional<QList<QuickContact>> fetch() {
        std::optional<QList<QuickContact>> got;
        QuickContacts::fetchContacts({QStringLiteral("Ada")}, {}, [&](QList<QuickContact> found) { got = found; });
        test::waitUntil([&] { return got.has_value(); });
        return got;
    }
    platform::sim::SimDesktop desktop;
};

TEST_F(QuickContactsAccessTest, reads_only_with_access_and_asks_only_while_the_question_is_open) {
    book().setStatus(platform::Contacts::Status::notDetermined);
    // Fetching never asks: nothing without access.
    EXPECT_EQ(fetch(), QList<QuickContact>());
    // The fetch above did answer, with an empty list. These two counts show that it neither asked
    // for access nor looked into the address book.
    EXPECT_EQ(book().promptCount(), 0);
    EXPECT_EQ(book().lookupCount(), 0);
    std::optional<bool> granted;
    QuickContacts::requestAccess([&](bool answer) { granted = answer; });
    // The question is open now and stays so until the test answers it, so granted has no value
    // yet.
    EXPECT_EQ(book().promptCount(), 1);
    book().answerPrompt(true);
    // The answer may reach the callback later than answerPrompt() returns, so it is waited for.
    EXPECT_TRUE(test::waitUntil([&] { return granted.has_value(); }));
    EXPECT_EQ(granted, true);
    const auto found = fetch();
    ASSERT_TRUE(found);
    EXPECT_EQ(idsOf(*found), QStringList{"b/ada"});
    // Denied: no prompt again, and nothing read.
    book().setStatus(platform::Contacts::Status::denied);
    // Clears the earlier true, so that the check below can only pass on a new answer.
    granted.reset();
    QuickContacts::requestAccess([&](bool answer) { granted = answer; });
    // Checked without waiting: when access is already denied, the callback comes before
    // requestAccess() returns.
    EXPECT_EQ(granted, false);
    EXPECT_EQ(book().promptCount(), 1);
}

} // namespace
} // namespace quayline
