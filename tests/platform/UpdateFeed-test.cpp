/*
 * Feeds JSON documents to UpdateFeed::parse and lists of items to UpdateFeed::bestUpdate, and
 * checks how versions compare. Parsing is strict about the document and lenient about its items: a
 * wrong outer shape fails with a reason, while a bad item is only left out. The choice among items
 * depends on the version order and on the channels allowed, with an empty channel standing for the
 * default one.
 */
#include "platform/UpdateFeed.h"

#include <gtest/gtest.h>

using platform::UpdateFeed;
using platform::UpdateItem;

namespace {

// Relative archive URLs resolve against this, with the last path segment replaced:
// archives/x.tar.gz becomes /quayline/archives/x.tar.gz on the same host.
const QUrl feedUrl(QStringLiteral("https://updates.example.org/quayline/feed.json"));

TEST(UpdateFeed, reads_every_field_and_resolves_the_archive_against_the_feed) {
    // Travels through the document as base64 and must come back as the same 64 raw bytes.
    const QByteArray signature(64, '\x2a');
    const QByteArray document = R"({"items": [{
        "version": "1.4.0", "displayVersion": "1.4 Beta", "channel": "beta",
        "publishedDate": "2025-03-01T12:00:00Z", "releaseNotes": "Faster magnification.",
        "url": "archives/quayline-1.4.0.tar.gz", "length": 8123456, "signature": ")" +
                                signature.toBase64() + R"("}]})";
    QString error;
    const auto items = UpdateFeed::parse(document, feedUrl, &error);
    ASSERT_TRUE(items) << error.toStdString();
    ASSERT_EQ(items->size(), 1);
    const UpdateItem& item = items->first();
    EXPECT_EQ(item.version, QStringLiteral("1.4.0"));
    EXPECT_EQ(item.displayVersion, QStringLiteral("1.4 Beta"));
    EXPECT_EQ(item.channel, QStringLiteral("beta"));
    EXPECT_EQ(item.date, QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(item.description, QStringLiteral("Faster magnification."));
    EXPECT_EQ(item.archiveUrl,
              QUrl(QStringLiteral("https://updates.example.org/quayline/archives/quayline-1.4.0.tar.gz")));
    EXPECT_EQ(item.archiveLength, 8123456u);
    EXPECT_EQ(item.signature, signature);
}

TEST(UpdateFeed, an_item_without_optional_fields_shows_its_version_and_is_on_the_default_channel) {
    // The error pointer may be null when the caller doesn't want the reason.
    const auto items = UpdateFeed::parse(R"({"items": [{"version": "2", "url": "q.tar.gz"}]})", feedUrl, nullptr);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->first().displayVersion, QStringLiteral("2"));
    EXPECT_TRUE(items->first().channel.isEmpty());
    // A missing date and a missing description stay unset, whereas a missing displayVersion takes
    // the version's text.
    EXPECT_FALSE(items->first().date);
    EXPECT_FALSE(items->first().description);
    EXPECT_TRUE(items->first().signature.isEmpty());
}

TEST(UpdateFeed, skips_items_that_break_the_rules_and_keeps_the_rest) {
    // The first five entries each break one rule: a version part that is no number, no url, a
    // negative length, a signature that is not base64, and an entry that is no object. The good
    // one comes last, so parsing must go on past the bad ones.
    const QByteArray document = R"({"items": [
        {"version": "1.x", "url": "a.tar.gz"},
        {"version": "1.5"},
        {"version": "1.6", "url": "b.tar.gz", "length": -3},
        {"version": "1.7", "url": "c.tar.gz", "signature": "not base64!"},
        "text",
        {"version": "1.8", "url": "d.tar.gz"}]})";
    const auto items = UpdateFeed::parse(document, feedUrl, nullptr);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->first().version, QStringLiteral("1.8"));
}

TEST(UpdateFeed, a_document_that_is_not_a_feed_is_refused_with_a_reason) {
    // In turn: not JSON, an array at the top, items that are no array, and a document one byte
    // over the size limit.
    for (const QByteArray& document : {QByteArray("<rss/>"), QByteArray("[]"), QByteArray(R"({"items": {}})"),
                                       QByteArray(UpdateFeed::maxSize + 1, ' ')}) {
        // Declared inside the loop, so a reason left by one document can't pass for the next
        // one's.
        QString error;
        // Cut to 20 bytes, so that a failure of the oversized document doesn't print it whole.
        EXPECT_FALSE(UpdateFeed::parse(document, feedUrl, &error)) << document.left(20).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Builds an item with just the two fields that the choice is tested on; the others keep their
// defaults.
UpdateItem item(const char* version, const char* channel = "") {
    UpdateItem result;
    result.version = QString::fromLatin1(version);
    result.channel = QString::fromLatin1(channel);
    return result;
}

struct BestCase {
    const char* name;
    QList<UpdateItem> items;
    QSet<QString> allowedChannels;
    const char* expected; // "" for none
};

class UpdateFeedBest : public ::testing::TestWithParam<BestCase> {};

TEST_P(UpdateFeedBest, offers_the_newest_release_above_the_current_one_on_an_allowed_channel) {
    const BestCase& row = GetParam();
    // The current version is the same for all rows, so the versions in the table are to be read
    // against 1.2.0.
    const auto best = UpdateFeed::bestUpdate(row.items, QStringLiteral("1.2.0"), row.allowedChannels);
    if (*row.expected == 0)
        EXPECT_FALSE(best);
    else
        EXPECT_EQ(best.value_or(UpdateItem()).version, QString::fromLatin1(row.expected));
}

// Stands above the table because objects at namespace scope in one file are initialised in order,
// and the rows copy it.
const QSet<QString> beta{QStringLiteral("beta")};

// SameVersion relies on 1.2 being equal to 1.2.0, and NewestOfSeveral on 1.10 being above 1.9,
// which a comparison as text would turn round. Allowing beta adds to the default channel and
// doesn't replace it: StableNewerThanBeta still picks 1.5.
INSTANTIATE_TEST_SUITE_P(
    Channels, UpdateFeedBest,
    ::testing::Values(BestCase{"NewerStable", {item("1.3")}, {}, "1.3"}, BestCase{"SameVersion", {item("1.2")}, {}, ""},
                      BestCase{"OlderOnly", {item("1.1.9")}, {}, ""},
                      BestCase{"NewestOfSeveral", {item("1.3"), item("1.10"), item("1.9")}, {}, "1.10"},
                      BestCase{"BetaHiddenOnStable", {item("1.3"), item("1.4", "beta")}, {}, "1.3"},
                      BestCase{"BetaOfferedOnBeta", {item("1.3"), item("1.4", "beta")}, beta, "1.4"},
                      BestCase{"StableNewerThanBeta", {item("1.5"), item("1.4", "beta")}, beta, "1.5"},
                      BestCase{"UnknownChannelNeverOffered", {item("1.9", "nightly")}, beta, ""}),
    [](const ::testing::TestParamInfo<BestCase>& info) { return std::string(info.param.name); });

TEST(UpdateFeed, compares_versions_part_by_part_as_numbers) {
    EXPECT_EQ(UpdateFeed::compareVersions(QStringLiteral("1.10"), QStringLiteral("1.9")), 1);
    // A missing part counts as 0. In the next line the first parts, 0 and 1, settle the order and
    // the nines don't matter.
    EXPECT_EQ(UpdateFeed::compareVersions(QStringLiteral("1.2"), QStringLiteral("1.2.0")), 0);
    EXPECT_EQ(UpdateFeed::compareVersions(QStringLiteral("0.9.9"), QStringLiteral("1")), -1);
    // Text that is not numbers between single dots has no order at all: a suffix, an empty string
    // and a doubled dot are refused.
    EXPECT_FALSE(UpdateFeed::compareVersions(QStringLiteral("1.2-beta"), QStringLiteral("1.2")));
    EXPECT_FALSE(UpdateFeed::compareVersions(QStringLiteral(""), QStringLiteral("1")));
    EXPECT_FALSE(UpdateFeed::compareVersions(QStringLiteral("1..2"), QStringLiteral("1")));
}

} // namespace
