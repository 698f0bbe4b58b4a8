// The Mail reader's parse of the script's answer, its message links and sender names, and a reading and an opening
// on the simulated desktop.

#include "widgets/appdata/MailReader.h"
#include "widgets/appdata/UtilityAppReading.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using MailStatus = UtilityAppReadStatus;

// A fixed UTC instant. parse() takes the time of reading as an argument, so the dates it derives
// from message ages can be compared exactly.
const QDateTime readingTime = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);

// Builds one message record in the field order the parser expects: sender, subject, age in
// seconds, id.
QStringList message(const QString& sender, const QString& subject, const QString& age, const QString& id) {
    return {sender, subject, age, id};
}

TEST(MailReaderParseTest, the_count_alone_is_an_inbox_without_listed_messages) {
    // The first record holds just the unread count. A record list with nothing after it gives an
    // empty message list, not a failure. The parentheses around the expected snapshot keep the
    // macro from splitting it at the commas inside its braces.
    EXPECT_EQ(MailReader::parse(MailStatus::ok, {{QStringLiteral("3")}}, readingTime), (MailSnapshot{MailStatus::ok, 3, {}}));
    // Blanks and tabs around the count are read past; letters, a lone sign or nothing at all are no count.
    EXPECT_EQ(MailReader::parse(MailStatus::ok, {{QStringLiteral(" \t12")}}, readingTime).unread, 12);
    EXPECT_EQ(MailReader::parse(MailStatus::ok, {{QStringLiteral("+7")}}, readingTime).unread, 7);
    // Each of these gives failed with a count of zero, never a partly read number. "1 2" has a
    // blank between digits, the run of nines is beyond 64 bits, and "\n4" shows that a line break
    // is not skipped as blanks and tabs are.
    for (const QString& bad : {QStringLiteral("many"), QStringLiteral("-"), QStringLiteral("1 2"),
                               QStringLiteral("99999999999999999999"), QStringLiteral("\n4")})
        EXPECT_EQ(MailReader::parse(MailStatus::ok, {{bad}}, readingTime), (MailSnapshot{MailStatus::failed, 0, {}}))
            << bad.toStdString();
    // No records at all means no count was given, so this is a failure and not an inbox with
    // nothing unread.
    EXPECT_EQ(MailReader::parse(MailStatus::ok, {}, readingTime).status, MailStatus::failed);
    // A status other than ok passes through with nothing.
    EXPECT_EQ(MailReader::parse(MailStatus::notAuthorized, {{QStringLiteral("3")}}, readingTime),
              (MailSnapshot{MailStatus::notAuthorized, 0, {}}));
}

TEST(MailReaderParseTest, keeps_the_five_newest_complete_records_in_a_stable_order) {
    // The count stands for itself: it stays 9 although eight message records follow and only five
    // are kept.
    QList<QStringList> records{{QStringLiteral("9")}};
    // Ages in seconds; "b" and "c" are as old as each other, "e" has a decimal comma, "x" lacks a field.
    records.append(message("a", "A", "700", "<a@mail>"));
    records.append(message("b", "B", "30", "b"));
    records.append(message("c", "C", "30", "c"));
    // Three fields instead of four. With an age of 1 second it would come second in the list if it
    // were accepted, so its absence below shows that incomplete records are dropped.
    records.append({QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("1")});
    records.append(message("d", "D", "5000", "d"));
    records.append(message("e", "E", "12,5", "e"));
    // The leading blank makes the age unreadable, so it becomes 0 and the message sorts first.
    // Read as 40 it would come after "c". The count is read more leniently, as leading blanks are
    // skipped there.
    records.append(message("f", "F", " 40", "f")); // not a number: read now
    records.append(message("g", "G", "900", ""));
    const MailSnapshot snapshot = MailReader::parse(MailStatus::ok, records, readingTime);
    // The checks below index into the list, so the test stops here if the parse failed.
    ASSERT_EQ(snapshot.status, MailStatus::ok);
    EXPECT_EQ(snapshot.unread, 9);
    QStringList senders;
    for (const MailMessage& m : snapshot.messages)
        senders.append(m.sender);
    // By age the order is f 0, e 12.5, b 30, c 30, a 700, g 900, d 5000. The cut after five drops
    // g and d, and b stays ahead of c because equal ages keep the order of the records.
    EXPECT_EQ(senders, (QStringList{"f", "e", "b", "c", "a"}));
    EXPECT_EQ(snapshot.messages[0].date, readingTime);
    // "12,5" is read as 12.5 seconds, so the date lies 12500 ms before the reading. The fraction
    // is not rounded away.
    EXPECT_EQ(snapshot.messages[1].date, readingTime.addMSecs(-12500));
    // The id is stored with its angle brackets as received. They are dealt with only when the link
    // is built.
    EXPECT_EQ(snapshot.messages[4].id, QStringLiteral("<a@mail>"));
    // A message without an id gets a new one.
    const MailSnapshot withoutId =
        MailReader::parse(MailStatus::ok, {{QStringLiteral("1")}, message("g", "G", "1", "")}, readingTime);
    ASSERT_EQ(withoutId.messages.size(), 1);
    EXPECT_FALSE(withoutId.messages.first().id.isEmpty());
    // The generated id is enough to build a link from, unlike an empty one, which gives none.
    EXPECT_TRUE(withoutId.messages.first().messageURL());
}

// One id and the link expected for it; an empty url means that no link can be built.
struct MailLinkCase {
    const char* id;
    std::optional<const char*> url;
};

class MailMessageLinkTest : public ::testing::TestWithParam<MailLinkCase> {};

TEST_P(MailMessageLinkTest, the_id_is_escaped_inside_encoded_brackets) {
    MailMessage m;
    m.id = QString::fromUtf8(GetParam().id);
    const std::optional<QUrl> url = m.messageURL();
    // Comparing presence first also guards the dereference below: once both sides agree, a url
    // that is there implies an expected one.
    ASSERT_EQ(url.has_value(), GetParam().url.has_value());
    if (url) {
        // The fully encoded form is compared because the default text form of QUrl may decode
        // escapes such as %20 and hide a difference.
        EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(), *GetParam().url);
    }
}

// An id gives the same link with or without its own brackets, since they are removed and then
// added again as %3C and %3E. Inside them "@", "_" and "-" stay, while "+" becomes %2B, "/"
// becomes %2F and a blank becomes %20. "<>" has nothing left between its brackets and so counts as
// empty.
INSTANTIATE_TEST_SUITE_P(Ids, MailMessageLinkTest,
                         ::testing::Values(MailLinkCase{"abc@host.example", "message:%3Cabc@host.example%3E"},
                                           MailLinkCase{"<abc@host.example>", "message:%3Cabc@host.example%3E"},
                                           MailLinkCase{"a+b/c_d-e", "message:%3Ca%2Bb%2Fc_d-e%3E"},
                                           MailLinkCase{"x y", "message:%3Cx%20y%3E"},
                                           MailLinkCase{"<>", std::nullopt}, MailLinkCase{"", std::nullopt}));

TEST(MailReaderSenderTest, shows_the_display_name_or_the_bare_address) {
    EXPECT_EQ(MailReader::senderDisplayName(QStringLiteral("\"Ada Lovelace\" <ada@example.org>")),
              QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(MailReader::senderDisplayName(QStringLiteral("Bob <bob@example.org>")), QStringLiteral("Bob"));
    // With no name before the brackets, the address inside them is shown. The next case has only a
    // quoted address with blanks around it, and both the blanks and the quotes are removed.
    EXPECT_EQ(MailReader::senderDisplayName(QStringLiteral("<carol@example.org>")), QStringLiteral("carol@example.org"));
    EXPECT_EQ(MailReader::senderDisplayName(QStringLiteral(" \"dave@example.org\" ")),
              QStringLiteral("dave@example.org"));
}

// Replaces the script runner by one that records each script and hands back the prepared answer at
// once, so no real script runs. The answer is looked up when the script is run, so a test can
// change it between two readings.
class MailReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        UtilityAppReading::install(&desktop.platform(),
                                   [this](const QString& source, std::chrono::milliseconds,
                                          std::function<void(UtilityScriptResult)> done) {
                                       runs.append(source);
                                       done(answer);
                                   });
    }
    // The installed runner captures this fixture and the platform belongs to its desktop, so both
    // must be uninstalled before the members are destroyed.
    void TearDown() override { UtilityAppReading::install(nullptr); }
    // Turns the callback into a return value. The callback writes to a local variable, so it has
    // to come before settle() returns. If it does not, the test is marked as failed and a failed
    // snapshot is returned, which lets the caller go on comparing.
    MailSnapshot read() {
        std::optional<MailSnapshot> got;
        MailReader::readMailSnapshot([&](MailSnapshot snapshot) { got = snapshot; });
        desktop.settle();
        EXPECT_TRUE(got);
        return got.value_or(MailSnapshot{MailStatus::failed, 0, {}});
    }

    platform::sim::SimDesktop desktop;
    UtilityScriptResult answer;
    QStringList runs;
};

TEST_F(MailReadingTest, reads_mail_only_while_it_runs_with_the_inbox_script) {
    // No Mail process exists yet, so the reading ends with notRunning before a script is run.
    EXPECT_EQ(read(), (MailSnapshot{MailStatus::notRunning, 0, {}}));
    EXPECT_TRUE(runs.isEmpty());
    desktop.addApp({.pid = 88, .bundleIdentifier = QStringLiteral("com.apple.mail"), .name = "Mail"});
    // \x1e separates records and \x1f separates fields: the count 2, then one message of sender,
    // subject, age 60 and id. The literal is split before 60 because a hex escape takes in all hex
    // digits that follow, and \x1f60 would be one character.
    answer = {UtilityScriptResult::Kind::output, QStringLiteral("2\x1e\"Ada\" <ada@x>\x1fHello\x1f" "60\x1f<m1@x>")};
    const MailSnapshot snapshot = read();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first(), MailReader::unreadMailScript());
    // The exact length and number of line breaks pin the script's text, so an edit to the script
    // has to update both numbers.
    EXPECT_EQ(MailReader::unreadMailScript().size(), 1065);
    EXPECT_EQ(MailReader::unreadMailScript().count(u'\n'), 31);
    EXPECT_EQ(snapshot.unread, 2);
    ASSERT_EQ(snapshot.messages.size(), 1);
    EXPECT_EQ(snapshot.messages.first().subject, QStringLiteral("Hello"));
    answer = {UtilityScriptResult::Kind::notAuthorized, QString()};
    EXPECT_EQ(read().status, MailStatus::notAuthorized);
    // None of the three readings, with Mail closed, answering or refusing, may start Mail.
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty());
}

TEST_F(MailReadingTest, opening_a_message_follows_its_link_else_opens_mail_then_dismisses) {
    desktop.fileViewer().installApplication({.bundleIdentifier = QStringLiteral("com.apple.mail"),
                                             .path = QStringLiteral("/usr/share/applications/mail.desktop")});
    int dismissed = 0;
    MailMessage linked;
    linked.id = QStringLiteral("<m1@x>");
    MailReader::openMailMessage(linked, [&] { ++dismissed; });
    MailMessage bare;
    // Only the brackets are there, so messageURL() gives nothing and the opening has to fall back
    // to launching Mail.
    bare.id = QStringLiteral("<>");
    MailReader::openMailMessage(bare, [&] { ++dismissed; });
    desktop.settle();
    // Both ways of opening call the dismiss callback, once each.
    EXPECT_EQ(dismissed, 2);
    ASSERT_FALSE(desktop.fileViewer().calls().empty());
    EXPECT_EQ(desktop.fileViewer().calls().front().urls, (QList<QUrl>{QUrl(QStringLiteral("message:%3Cm1@x%3E"))}));
    // Two openings but one launch request: the linked message goes through the file viewer and
    // does not also launch Mail.
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().launchRequests().first().bundleIdentifier, QStringLiteral("com.apple.mail"));
}

} // namespace
} // namespace quayline
