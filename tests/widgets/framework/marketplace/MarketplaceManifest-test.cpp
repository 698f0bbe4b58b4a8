/*
 * Checks that a marketplace catalogue is decoded from JSON as a whole or refused with an error
 * text, and that a decoded one survives being encoded again. The documents are built from text:
 * withWidget() wraps entries in a catalogue, and several table cases alter a small valid entry by
 * replacing text in it. Two tests look closely at the fields of one entry, while the table asks
 * just whether a document decodes.
 */
#include "widgets/framework/marketplace/MarketplaceManifest.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The text goes between the brackets as it is, so it may hold several entries joined by commas, or
// something that is no entry at all, such as 3.
QByteArray withWidget(const QByteArray& widget) {
    return "{\"schemaVersion\":1,\"widgets\":[" + widget + "]}";
}

// Seven keys and no optional one. The table edits this text, so its wording matters: replacing
// "Ticker" with its quotes changes the name alone, because in the file name a dot follows Ticker,
// not a quote.
const QByteArray minimalEntry = R"({"id":"ticker","name":"Ticker","author":"Ann","description":"Prices",)"
                                R"("iconSymbol":"chart","bundleFilename":"Ticker.bundle.zip","sha256":"ab"})";

TEST(MarketplaceManifestTest, a_full_entry_decodes_every_field_and_encodes_back_the_same) {
    const QByteArray json = withWidget(
        R"({"id":"ticker","name":"Ticker","author":"Ann","description":"Prices","iconSymbol":"chart",)"
        R"("orientations":["horizontal"],"bundleFilename":"Ticker.bundle.zip","sourceHash":"s1","sha256":"ab",)"
        R"("bundleSize":123456,"maxSlotSpan":3,"requiresFeatureLevel":2,"preview":"ticker.png","extra":true})");
    QString error;
    const auto manifest = MarketplaceManifest::decode(json, &error);
    ASSERT_TRUE(manifest) << error.toStdString();
    ASSERT_EQ(manifest->widgets.size(), 1u);
    const MarketplaceWidgetEntry& entry = manifest->widgets[0];
    EXPECT_EQ(entry.orientations, QStringList{QStringLiteral("horizontal")});
    EXPECT_EQ(entry.bundleSize, 123456);
    EXPECT_EQ(entry.maxSlotSpan, 3);
    // With both hashes given, sourceHash wins over sha256: s1, not ab.
    EXPECT_EQ(entry.catalogueHash(), "s1");
    EXPECT_TRUE(entry.isInstallable());
    // Manifests are compared here, not texts, so the unknown key extra may be lost on the way.
    EXPECT_EQ(MarketplaceManifest::fromJson(manifest->toJson()), manifest);
}

TEST(MarketplaceManifestTest, absent_or_null_optional_keys_are_left_out_and_the_archive_hash_stands_in) {
    const auto manifest = MarketplaceManifest::decode(withWidget(
        R"({"id":"t","name":"T","author":"A","description":"D","iconSymbol":"s","bundleFilename":"T.bundle.zip",)"
        R"("sha256":"ab","sourceHash":null,"preview":null})"));
    ASSERT_TRUE(manifest);
    const MarketplaceWidgetEntry& entry = manifest->widgets[0];
    EXPECT_FALSE(entry.sourceHash);
    EXPECT_EQ(entry.catalogueHash(), "ab");
    EXPECT_FALSE(entry.maxSlotSpan);
    // QJsonObject keeps its keys sorted, hence the alphabetical list. The keys that came as null
    // must be missing, not written back as null.
    EXPECT_EQ(entry.toJson().keys(),
              (QStringList{"author", "bundleFilename", "description", "iconSymbol", "id", "name", "sha256"}));
}

struct DecodeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QByteArray json;
    bool decodes;
};

class MarketplaceManifestDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(MarketplaceManifestDecodeTest, decodes_whole_or_not_at_all) {
    QString error;
    const auto manifest = MarketplaceManifest::decode(GetParam().json, &error);
    EXPECT_EQ(manifest.has_value(), GetParam().decodes) << error.toStdString();
    if (!GetParam().decodes) EXPECT_FALSE(error.isEmpty());
}

// A wrong type counts as badly as a missing key: string_span slips "maxSlotSpan":"2" in before
// sha256, and the text "2" is not taken for the number 2.
INSTANTIATE_TEST_SUITE_P(
    Documents, MarketplaceManifestDecodeTest,
    ::testing::Values(
        DecodeCase{"empty_object", "{}", false},
        DecodeCase{"empty_catalogue", R"({"schemaVersion":1,"widgets":[]})", true},
        DecodeCase{"no_schema_version", R"({"widgets":[]})", false},
        DecodeCase{"fractional_schema_version", R"({"schemaVersion":1.5,"widgets":[]})", false},
        DecodeCase{"minimal_entry", withWidget(minimalEntry), true},
        DecodeCase{"one_bad_entry_fails_all", withWidget(minimalEntry + R"(,{"id":"x"})"), false},
        DecodeCase{"number_as_name", withWidget(QByteArray(minimalEntry).replace("\"Ticker\"", "7")), false},
        DecodeCase{"string_span",
                   withWidget(QByteArray(minimalEntry).replace("\"sha256\"", "\"maxSlotSpan\":\"2\",\"sha256\"")),
                   false},
        DecodeCase{"entry_not_an_object", withWidget("3"), false},
        DecodeCase{"an_error_page", "<html>Not Found</html>", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
