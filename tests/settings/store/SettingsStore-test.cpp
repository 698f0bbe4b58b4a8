/*
 * Pins down how settings values are stored and what is read when a stored value is damaged,
 * foreign or out of range. Most of the checks are rows of a table. A row receives the preferences
 * domain beneath the store, plants raw values there or writes through SettingsStore, and then
 * compares the raw entry with the typed reading. The keys declared here cover the different stored
 * forms, and rows reach the raw entry by the key's identifier as a string. Two tests at the end
 * run without an installed store, so they stay outside the fixture.
 */
#include "settings/store/SettingsStore.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quayline {

enum class TestSide { left, right };
// The json form is written as a JSON string with its quotes, so TestSide::left is stored as "left"
// including the quote marks. Reading accepts the bare word too.
QUAYLINE_OPTION_ENUMERATION(TestSide, json, {TestSide::left, "left"}, {TestSide::right, "right"});

enum class TestShape { floating, taskbar };
// With rawValue the stored text is the bare word, without JSON quotes.
QUAYLINE_OPTION_ENUMERATION(TestShape, rawValue, {TestShape::floating, "floating"}, {TestShape::taskbar, "taskbar"});

// A record kept as JSON text, used alone, in lists and in dictionaries to show what happens when
// one of several records does not read.
struct TestCard {
    QString title;
    double width = 0;

    QJsonObject toJson() const { return {{QStringLiteral("title"), title}, {QStringLiteral("width"), width}}; }
    // Both members must be present with the right type. A missing member comes back as undefined,
    // which is neither string nor number, so {"title":"y"} gives no card instead of a card of
    // width 0.
    static std::optional<TestCard> fromJson(const QJsonObject& object) {
        const auto title = object.value(QStringLiteral("title"));
        const auto width = object.value(QStringLiteral("width"));
        if (!title.isString() || !width.isDouble()) return std::nullopt;
        return TestCard{title.toString(), width.toDouble()};
    }
    bool operator==(const TestCard&) const = default;
    // GoogleTest finds this through argument-dependent lookup and uses it to show a card in
    // failure messages.
    friend void PrintTo(const TestCard& card, std::ostream* out) {
        *out << "{" << card.title.toStdString() << ", " << card.width << "}";
    }
};

using TestCardsByName = std::map<QString, TestCard>;

} // namespace quayline

namespace quayline::SettingsKeys {
// The second argument is both the accessor's name and the name of the stored entry, so renaming a
// key means changing the strings in the rows as well.
QUAYLINE_SETTINGS_KEY(TestSide, testSide, TestSide::right)
QUAYLINE_SETTINGS_KEY(TestShape, testShape, TestShape::floating)
QUAYLINE_SETTINGS_KEY(bool, testFlag, true)
QUAYLINE_SETTINGS_KEY(int, testCount, 7)
QUAYLINE_SETTINGS_KEY(std::vector<int>, testLevels, {1, 2})
QUAYLINE_SETTINGS_KEY(std::vector<TestCard>, testCards, {})
QUAYLINE_SETTINGS_KEY(TestCardsByName, testCardsByName, {})
QUAYLINE_SETTINGS_KEY(std::optional<QString>, testOptionalTitle, std::nullopt)
QUAYLINE_SETTINGS_KEY(std::set<QString>, testNames, {QStringLiteral("default")})
QUAYLINE_SETTINGS_KEY(std::set<TestSide>, testSides, {TestSide::right})
QUAYLINE_SETTINGS_KEY(TestCard, testCard, TestCard{QStringLiteral("card"), 1})
QUAYLINE_SETTINGS_KEY(double, testScale, 1.5)
QUAYLINE_SETTINGS_KEY(std::vector<double>, testScales, {1})
QUAYLINE_SETTINGS_RANGED_KEY(double, testGap, 4, 0, 16)
using TestGaps = std::map<QString, double>;
// The type goes through an alias because the comma in std::map<QString, double> would split the
// macro's first argument. The bounds 0 and 16 apply to each value in the map.
QUAYLINE_SETTINGS_RANGED_KEY(TestGaps, testGaps, {}, 0, 16)
} // namespace quayline::SettingsKeys

namespace {

using namespace quayline;
using platform::PlistValue;
namespace Keys = quayline::SettingsKeys;

// Makes a string value exactly as given. Quotes that belong to JSON have to be in the argument:
// text("left") and text("\"left\"") are different stored values.
PlistValue text(const char* utf8) {
    return PlistValue(QString::fromUtf8(utf8));
}

struct StoreCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(platform::PreferencesDomain& domain)> check;
    // Prints the name in place of the bytes of the struct, which say nothing about the row.
    friend void PrintTo(const StoreCase& row, std::ostream* out) { *out << row.name; }
};

class SettingsStoreCases : public ::testing::TestWithParam<StoreCase> {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_P(SettingsStoreCases, behaves) {
    // The row gets the domain itself so that it can see and set entries beneath the typed
    // interface.
    GetParam().check(m_store.domain());
}

const StoreCase storeCases[] = {
    {"never_written_key_reads_default_and_domain_finds_it_once_key_is_used",
     [](platform::PreferencesDomain& domain) {
         // Looked up before the row uses the key; the read on the next line is what makes the
         // default visible to the domain.
         EXPECT_EQ(domain.value(QStringLiteral("testSide")), std::nullopt);
         EXPECT_EQ(SettingsStore::read(Keys::testSide()), TestSide::right);
         EXPECT_EQ(domain.value(QStringLiteral("testSide")), text("\"right\""));
         // The domain's value() also finds defaults, while persistentValue() finds only entries
         // really set. Reading a default must not create an entry.
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testSide")), std::nullopt);
     }},
    {"json_enumeration_stored_as_bare_word_reads_case_and_writes_json_form",
     [](platform::PreferencesDomain& domain) {
         domain.setValue(QStringLiteral("testSide"), text("left"));
         EXPECT_EQ(SettingsStore::read(Keys::testSide()), TestSide::left);
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testSide")), text("left")) << "reading changes nothing";
         // Writes the value the key already reads as, yet the entry changes from the bare word to
         // the quoted form.
         SettingsStore::write(Keys::testSide(), TestSide::left);
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testSide")), text("\"left\""));
         // Only the case of the first letter differs, and that is enough to fall back to the
         // default, right.
         domain.setValue(QStringLiteral("testSide"), text("Left"));
         EXPECT_EQ(SettingsStore::read(Keys::testSide()), TestSide::right) << "no other spelling";
     }},
    {"json_enumeration_stored_as_quoted_word_reads_case",
     [](platform::PreferencesDomain& domain) {
         domain.setValue(QStringLiteral("testSide"), text("\"left\""));
         EXPECT_EQ(SettingsStore::read(Keys::testSide()), TestSide::left);
         SettingsStore::write(Keys::testSide(), TestSide::right);
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testSide")), text("\"right\""));
     }},
    {"raw_value_enumeration_compares_case_sensitively",
     [](platform::PreferencesDomain& domain) {
         // The unknown spelling reads as floating, the default, and the exact word below reads as
         // taskbar, so the two outcomes can be told apart.
         domain.setValue(QStringLiteral("testShape"), text("Taskbar"));
         EXPECT_EQ(SettingsStore::read(Keys::testShape()), TestShape::floating);
         domain.setValue(QStringLiteral("testShape"), text("taskbar"));
         EXPECT_EQ(SettingsStore::read(Keys::testShape()), TestShape::taskbar);
     }},
    {"real_key_holding_nan_or_infinity_reads_default_and_refuses_them_as_writes",
     [](platform::PreferencesDomain& domain) {
         for (const double outside : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::infinity()}) {
             domain.setValue(QStringLiteral("testScale"), PlistValue(outside));
             EXPECT_EQ(SettingsStore::read(Keys::testScale()), 1.5) << outside;
             EXPECT_EQ(SettingsStore::read(Keys::testScales()), (std::vector<double>{1}))
                 << "an array of reals is all or nothing";
         }
         // The largest magnitudes are fine as long as they are finite. The same number is cut to
         // 16 in the next row, where the key has a range.
         domain.setValue(QStringLiteral("testScale"), PlistValue(1e308));
         EXPECT_EQ(SettingsStore::read(Keys::testScale()), 1e308) << "a key without a range keeps a finite value";
         ::testing::internal::CaptureStdout();
         SettingsStore::write(Keys::testScale(), std::numeric_limits<double>::quiet_NaN());
         ::testing::internal::GetCapturedStdout();
         // The 1e308 set above is gone as well: a refused write removes the entry and does not
         // leave the old value behind.
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testScale")), std::nullopt);
     }},
    {"ranged_real_is_read_inside_its_range",
     [](platform::PreferencesDomain& domain) {
         // Pairs of stored value and expected reading. Finite numbers move to the nearest bound,
         // so 1e308 gives 16 and -1e308 gives 0, and the bound 16 itself is kept. NaN has no
         // nearest bound and gives the default 4.
         const std::pair<double, double> cases[] = {
             {1e308, 16}, {-1e308, 0}, {7.5, 7.5}, {16, 16}, {std::numeric_limits<double>::quiet_NaN(), 4}};
         for (const auto& [stored, read] : cases) {
             domain.setValue(QStringLiteral("testGap"), PlistValue(stored));
             EXPECT_EQ(SettingsStore::read(Keys::testGap()), read) << stored;
         }
         // Values in a dictionary are limited one by one: a becomes 16 while b keeps its 3, and
         // neither is dropped.
         domain.setValue(QStringLiteral("testGaps"), PlistValue::Dictionary{{QStringLiteral("a"), PlistValue(1e308)},
                                                                            {QStringLiteral("b"), PlistValue(3.0)}});
         EXPECT_EQ(SettingsStore::read(Keys::testGaps()),
                   (std::map<QString, double>{{QStringLiteral("a"), 16}, {QStringLiteral("b"), 3}}));
     }},
    {"bool_key_holding_a_string_reads_default",
     [](platform::PreferencesDomain& domain) {
         // The default is true, so a conversion of the text "false" would show up here as a false
         // reading.
         domain.setValue(QStringLiteral("testFlag"), text("false"));
         EXPECT_TRUE(SettingsStore::read(Keys::testFlag()));
         // A number is accepted for a bool, unlike a string: 0 reads as false.
         domain.setValue(QStringLiteral("testFlag"), PlistValue(0));
         EXPECT_FALSE(SettingsStore::read(Keys::testFlag()));
     }},
    {"array_of_records_drops_the_damaged_element_and_keeps_order",
     [](platform::PreferencesDomain& domain) {
         // Two of the four elements cannot be read: a text cut off after its first member, and a
         // plain number. The cards a and c remain, in stored order.
         domain.setValue(QStringLiteral("testCards"),
                         PlistValue::Array{text(R"({"title":"a","width":1})"), text(R"({"title":"b",)"), PlistValue(3),
                                           text(R"({"title":"c","width":2.5})")});
         EXPECT_EQ(SettingsStore::read(Keys::testCards()),
                   (std::vector<TestCard>{{QStringLiteral("a"), 1}, {QStringLiteral("c"), 2.5}}));
     }},
    {"array_of_records_is_stored_as_an_array_of_json_texts",
     [](platform::PreferencesDomain& domain) {
         SettingsStore::write(Keys::testCards(), {{QStringLiteral("a/b"), 0.5}});
         // The slash in the title is stored with a backslash before it. The raw string literal
         // keeps that backslash as a real character of the expected text.
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCards")),
                   PlistValue(PlistValue::Array{text(R"({"title":"a\/b","width":0.5})")}));
     }},
    {"array_of_native_values_with_one_bad_element_reads_default",
     [](platform::PreferencesDomain& domain) {
         // The text "5" is not taken as a number, and it spoils the whole list: the result is the
         // default {1, 2}, not a shortened {4}. Lists of records drop only the bad element.
         domain.setValue(QStringLiteral("testLevels"), PlistValue::Array{PlistValue(4), text("5")});
         EXPECT_EQ(SettingsStore::read(Keys::testLevels()), (std::vector<int>{1, 2}));
         // A real with a whole value passes as an int, so this list reads as {4, 5}.
         domain.setValue(QStringLiteral("testLevels"), PlistValue::Array{PlistValue(4), PlistValue(5.0)});
         EXPECT_EQ(SettingsStore::read(Keys::testLevels()), (std::vector<int>{4, 5}));
     }},
    // A write never loses what a read left out: the elements that do not read stay among the others, and one stored
    // in another form than the writer's (by hand, by another version) keeps its text while its value is unchanged.
    {"writing_a_list_of_records_keeps_what_its_read_left_out_and_the_text_of_unchanged_elements",
     [](platform::PreferencesDomain& domain) {
         // Holds the same card as the writer's form would, but with other spacing and member
         // order, so any rewriting of the element shows in the stored text.
         const PlistValue handWritten = text(R"({ "width": 1, "title": "a" })");
         domain.setValue(QStringLiteral("testCards"),
                         PlistValue::Array{handWritten, text(R"({"title":"b",)"), PlistValue(3),
                                           text(R"({"title":"c","width":2.5})")});
         // Reads as a and c, which sit at positions 0 and 3 of the stored list. The write has to
         // match them back to those places.
         std::vector<TestCard> cards = SettingsStore::read(Keys::testCards());
         cards.push_back({QStringLiteral("d"), 4});
         SettingsStore::write(Keys::testCards(), cards);
         // The new card d goes to the end. The two unreadable elements keep their places between a
         // and c, and a keeps its handwritten text because its value did not change.
         EXPECT_EQ(
             domain.persistentValue(QStringLiteral("testCards")),
             PlistValue(PlistValue::Array{handWritten, text(R"({"title":"b",)"), PlistValue(3),
                                          text(R"({"title":"c","width":2.5})"), text(R"({"title":"d","width":4})")}));
         // Index 1 is c in the list as read, though it is the fourth stored element. Only c may
         // disappear from the entry.
         cards.erase(cards.begin() + 1);
         // Changing the width makes the handwritten text out of date, so a is now stored in the
         // writer's own form, at the same place.
         cards.front().width = 2;
         SettingsStore::write(Keys::testCards(), cards);
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCards")),
                   PlistValue(PlistValue::Array{text(R"({"title":"a","width":2})"), text(R"({"title":"b",)"),
                                                PlistValue(3), text(R"({"title":"d","width":4})")}));
     }},
    {"a_list_of_records_stored_as_no_list_stays_as_the_first_element_of_the_next_write",
     [](platform::PreferencesDomain& domain) {
         // The member inside would read as a card on its own, but a dictionary is not a list, so
         // the entry as a whole counts as unreadable.
         const PlistValue noList(PlistValue::Dictionary{{QStringLiteral("a"), text(R"({"title":"a","width":1})")}});
         domain.setValue(QStringLiteral("testCards"), noList);
         EXPECT_TRUE(SettingsStore::read(Keys::testCards()).empty());
         // Receives how many stored elements the reading skipped. An entry that is no list at all
         // counts as one.
         std::size_t leftOut = 0;
         SettingsStore::read(Keys::testCards(), leftOut);
         EXPECT_EQ(leftOut, 1u);
         SettingsStore::write(Keys::testCards(), {{QStringLiteral("b"), 2}});
         // The old dictionary is wrapped as an element of the new list, so the write loses
         // nothing.
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCards")),
                   PlistValue(PlistValue::Array{noList, text(R"({"title":"b","width":2})")}));
         EXPECT_EQ(SettingsStore::read(Keys::testCards(), leftOut), (std::vector<TestCard>{{QStringLiteral("b"), 2}}));
         // Still one, now for the dictionary as an unreadable element beside the readable b.
         EXPECT_EQ(leftOut, 1u);
     }},
    {"writing_a_dictionary_of_records_keeps_the_members_that_do_not_read",
     [](platform::PreferencesDomain& domain) {
         domain.setValue(QStringLiteral("testCardsByName"),
                         PlistValue::Dictionary{{QStringLiteral("x"), text(R"({ "title": "x", "width": 1 })")},
                                                {QStringLiteral("y"), text(R"({"title":"y"})")},
                                                {QStringLiteral("z"), text(R"({"title":"z","width":1})")}});
         // Contains x and z only, since y has no width. The caller therefore never learns of y and
         // cannot mean to delete it.
         TestCardsByName cards = SettingsStore::read(Keys::testCardsByName());
         cards.erase(QStringLiteral("z"));
         SettingsStore::write(Keys::testCardsByName(), cards);
         // z was read and then left out, so it is removed. y was never read, so it stays, and the
         // unchanged x keeps its spaced text.
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCardsByName")),
                   PlistValue(PlistValue::Dictionary{{QStringLiteral("x"), text(R"({ "title": "x", "width": 1 })")},
                                                     {QStringLiteral("y"), text(R"({"title":"y"})")}}));
     }},
    {"a_lone_surrogate_in_a_record_reads_back_as_written",
     [](platform::PreferencesDomain&) {
         // Half of a surrogate pair has no valid UTF-8 form, and an ordinary conversion would put
         // a replacement character in its place. The title must survive the trip through JSON text
         // unchanged.
         const QString title = QString(QChar(0xd800)) + QStringLiteral("name");
         SettingsStore::write(Keys::testCards(), {{title, 1}});
         EXPECT_EQ(SettingsStore::read(Keys::testCards()), (std::vector<TestCard>{{title, 1}}));
     }},
    {"dictionary_of_records_drops_bad_entries",
     [](platform::PreferencesDomain& domain) {
         // y lacks a width and is dropped from the reading, while x is unaffected.
         domain.setValue(QStringLiteral("testCardsByName"),
                         PlistValue::Dictionary{{QStringLiteral("x"), text(R"({"title":"x","width":1})")},
                                                {QStringLiteral("y"), text(R"({"title":"y"})")}});
         EXPECT_EQ(SettingsStore::read(Keys::testCardsByName()),
                   (TestCardsByName{{QStringLiteral("x"), {QStringLiteral("x"), 1}}}));
     }},
    {"optional_key_reads_no_value_and_writing_no_value_removes_entry",
     [](platform::PreferencesDomain& domain) {
         EXPECT_EQ(SettingsStore::read(Keys::testOptionalTitle()), std::nullopt);
         SettingsStore::write(Keys::testOptionalTitle(), QStringLiteral("Dock"));
         EXPECT_EQ(SettingsStore::read(Keys::testOptionalTitle()), QStringLiteral("Dock"));
         // No value is expressed by the absence of an entry, not by a stored null.
         SettingsStore::write(Keys::testOptionalTitle(), std::nullopt);
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testOptionalTitle")), std::nullopt);
         EXPECT_EQ(SettingsStore::read(Keys::testOptionalTitle()), std::nullopt);
     }},
    {"writing_the_default_creates_an_entry",
     [](platform::PreferencesDomain& domain) {
         // 7 is also the default. The entry must exist all the same, since the domain then holds
         // an explicit choice.
         SettingsStore::write(Keys::testCount(), 7);
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCount")), PlistValue(7));
         SettingsStore::remove(Keys::testCount());
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCount")), std::nullopt);
         // With the entry removed, value() still answers 7 from the default, which is why the
         // check above uses persistentValue().
         EXPECT_EQ(domain.value(QStringLiteral("testCount")), PlistValue(7));
     }},
    {"set_is_stored_as_an_array_and_reads_back_whatever_the_order",
     [](platform::PreferencesDomain& domain) {
         const std::set<QString> names{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
         SettingsStore::write(Keys::testNames(), names);
         const auto stored = domain.persistentValue(QStringLiteral("testNames"));
         // Fatal, because the next line dereferences both the optional and the array pointer.
         ASSERT_TRUE(stored && stored->array());
         EXPECT_EQ(stored->array()->size(), 3u);
         EXPECT_EQ(SettingsStore::read(Keys::testNames()), names);
         // Four stored elements in another order, with "a" twice, read as the same three names.
         domain.setValue(QStringLiteral("testNames"), PlistValue::Array{text("c"), text("a"), text("b"), text("a")});
         EXPECT_EQ(SettingsStore::read(Keys::testNames()), names);
     }},
    {"set_with_one_bad_element_reads_default",
     [](platform::PreferencesDomain& domain) {
         // The misspelled element discards the whole set. Had it only been dropped, the reading
         // would be {left}; the default {right} shows that it was not.
         domain.setValue(QStringLiteral("testSides"), PlistValue::Array{text("\"left\""), text("Left")});
         EXPECT_EQ(SettingsStore::read(Keys::testSides()), std::set<TestSide>{TestSide::right});
         domain.setValue(QStringLiteral("testSides"), PlistValue::Array{text("\"left\"")});
         EXPECT_EQ(SettingsStore::read(Keys::testSides()), std::set<TestSide>{TestSide::left});
     }},
    {"record_that_cannot_be_encoded_removes_entry_and_prints_the_error",
     [](platform::PreferencesDomain& domain) {
         // Puts an entry in place first, so that its removal by the failing write can be seen.
         SettingsStore::write(Keys::testCard(), TestCard{QStringLiteral("kept"), 2});
         ::testing::internal::CaptureStdout();
         // JSON has no form for NaN, so this card cannot be encoded. The write reports that on
         // standard output, which is captured to look for the word.
         SettingsStore::write(Keys::testCard(), TestCard{QStringLiteral("bad"), std::nan("")});
         const std::string output = ::testing::internal::GetCapturedStdout();
         EXPECT_NE(output.find("nan"), std::string::npos) << output;
         EXPECT_EQ(domain.persistentValue(QStringLiteral("testCard")), std::nullopt);
         // With the entry gone the key reads its default, not the card "kept" from before.
         EXPECT_EQ(SettingsStore::read(Keys::testCard()), (TestCard{QStringLiteral("card"), 1}));
     }},
    {"record_with_damaged_json_reads_default",
     [](platform::PreferencesDomain& domain) {
         // Only the closing brace is missing. Complete members do not rescue a text that is not
         // valid JSON, and the corrected text below reads normally.
         domain.setValue(QStringLiteral("testCard"), text(R"({"title":"x","width":1)"));
         EXPECT_EQ(SettingsStore::read(Keys::testCard()), (TestCard{QStringLiteral("card"), 1}));
         domain.setValue(QStringLiteral("testCard"), text(R"({"title":"x","width":1})"));
         EXPECT_EQ(SettingsStore::read(Keys::testCard()), (TestCard{QStringLiteral("x"), 1}));
     }},
};

// The generator names each test after its row, so a failure points to the row by name instead of
// by index.
INSTANTIATE_TEST_SUITE_P(StoredForms, SettingsStoreCases, ::testing::ValuesIn(storeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, reads_defaults_and_ignores_writes_while_nothing_is_installed) {
    // Checks the precondition: an installed store would receive the write below and spoil the
    // test. This is a plain TEST because the fixture would install one.
    ASSERT_EQ(SettingsStore::domain(), nullptr);
    SettingsStore::write(Keys::testCount(), 3);
    // The write of 3 has nowhere to go and is dropped without an error, so the default 7 is read.
    EXPECT_EQ(SettingsStore::read(Keys::testCount()), 7);
}

TEST(SettingsStore, key_is_one_object_with_its_identifier_as_name) {
    // The accessor must return the same object on each call, since code such as
    // SettingsStore::changes is given the addresses of keys.
    EXPECT_EQ(&Keys::testCards(), &Keys::testCards());
    EXPECT_EQ(Keys::testCardsByName().name(), QStringLiteral("testCardsByName"));
    // The braced default contains a comma, so this also shows that the key macro passes such a
    // list through whole.
    EXPECT_EQ(Keys::testLevels().defaultValue(), (std::vector<int>{1, 2}));
}

} // namespace
