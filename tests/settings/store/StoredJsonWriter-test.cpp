/*
 * Checks the exact bytes that StoredJsonWriter produces and that StoredJson reads them back. A
 * table of cases drives one parameterised test: it writes a value, compares the text, then parses
 * that text and checks the result. Separate tests cover what the table cannot hold, namely
 * non-finite numbers, kept nulls, the sign of negative zero and the pretty style. The last two
 * tests turn to StoredJson itself, with the texts, dates and data it must refuse by returning an
 * empty optional.
 */
#include "settings/store/StoredJsonWriter.h"

#include "settings/store/StoredJson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

using quayline::StoredJsonWriter;
namespace StoredJson = quayline::StoredJson;

struct WriterCase {
    const char* name;
    QJsonValue value;
    const char* text;      // UTF-8
    // False where writing loses something: {"kept":1,"gone":null} becomes {"kept":1}, and parsing
    // that cannot bring the null member back.
    bool readsBack = true; // parsing the text gives the value again
    // GoogleTest finds this through argument-dependent lookup when it describes a parameter.
    // Without it the row would be printed as raw bytes, pointers included.
    friend void PrintTo(const WriterCase& row, std::ostream* out) { *out << row.name; }
};

class StoredJsonWriterCases : public ::testing::TestWithParam<WriterCase> {};

TEST_P(StoredJsonWriterCases, writes_exact_text) {
    const WriterCase& row = GetParam();
    const auto text = StoredJsonWriter::write(row.value);
    // The text is dereferenced from here on, so a failed write has to end the test at this point.
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QByteArray(row.text));
    if (row.readsBack) {
        const auto parsed = StoredJson::parse(*text);
        ASSERT_TRUE(parsed);
        // Integers count as doubles here too. Numbers are compared exactly, without a tolerance,
        // so the text must carry enough digits to restore the same double: 0.30000000000000004 may
        // not shrink to 0.3. Other values are written a second time and must give identical bytes.
        if (row.value.isDouble())
            EXPECT_EQ(parsed->toDouble(), row.value.toDouble());
        else
            EXPECT_EQ(StoredJsonWriter::write(*parsed), *text);
    }
}

// Builds an object from key and value pairs. A null value is inserted as a real member, which the
// null cases rely on, and a repeated key would keep its last value.
QJsonObject object(std::initializer_list<std::pair<QString, QJsonValue>> members) {
    QJsonObject result;
    for (const auto& [key, value] : members)
        result.insert(key, value);
    return result;
}

// One day and 1.5 seconds after the start of 2001 in UTC: 86400 + 1.5 = 86401.5, the number
// expected below. It must stay above the table, because globals in one source file are initialised
// in order and a row converts this date.
const QDateTime dayAfterReference(QDate(2001, 1, 2), QTime(0, 0, 1, 500), QTimeZone::utc());

// The number rows pin both sides of each switch between plain and exponent form: 1.5e-6 is plain
// while 1e-7 is not, and 1e20 is plain while 1e21 is not. In the data row the bytes of "hi?"
// encode to aGk/, whose slash is then escaped like one in an ordinary string.
const WriterCase writerCases[] = {
    {"keys_sorted_without_white_space", object({{"b", 1}, {"a", QJsonArray{true, false}}, {"B", "x"}}),
     R"({"B":"x","a":[true,false],"b":1})"},
    // U+1F600 is the surrogate pair D83D DE00, which sorts before U+FF5E in UTF-16.
    {"keys_sorted_by_utf16_code_units", object({{QString::fromUtf8("\uff5e"), 1}, {QString::fromUtf8("😀"), 2}}),
     "{\"😀\":2,\"\uff5e\":1}"},
    {"slash_escaped", QJsonValue("a/b"), R"("a\/b")"},
    {"quote_and_backslash_escaped", QJsonValue(R"(say "hi" \ )"), R"("say \"hi\" \\ ")"},
    {"control_characters_as_unicode_escapes", QJsonValue(QStringLiteral("a\nb\tc\x01\x1f")),
     R"("a\u000ab\u0009c\u0001\u001f")"},
    {"non_ascii_as_raw_utf8", QJsonValue(QString::fromUtf8("Écran 😀")), "\"Écran 😀\""},
    // A lone surrogate has no UTF-8 form: its escape reads back as the same text, beside a pair written raw.
    {"lone_surrogates_as_their_escapes",
     QJsonValue(QString(QChar(0xd800)) + QStringLiteral("a/") + QString(QChar(0xdc01)) + QString::fromUtf8("😀") +
                QString(QChar(0xdbff))),
     "\"\\ud800a\\/\\udc01😀\\udbff\""},
    {"tenth", 0.1, "0.1"},
    {"small_number_in_exponent_form", 1e-7, "1e-7"},
    {"smallest_plain_number", 1.5e-6, "0.0000015"},
    {"large_whole_number_in_plain_form", 1e20, "100000000000000000000"},
    {"large_number_in_exponent_form", 1e21, "1e+21"},
    {"whole_double_without_fraction", 3.0, "3"},
    // QJsonValue keeps -0 as the integer 0; numberText itself keeps the sign.
    {"negative_zero_as_json_value", -0.0, "0"},
    {"seventeen_digits", 0.30000000000000004, "0.30000000000000004"},
    {"largest_double", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {"smallest_subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
    {"integer", QJsonValue(qint64(-42)), "-42"},
    {"date_as_seconds_since_2001", StoredJson::fromDate(dayAfterReference), "86401.5"},
    {"data_as_base64", StoredJson::fromData(QByteArray("hi?")), R"("aGk\/")"},
    {"null_members_left_out", object({{"kept", 1}, {"gone", QJsonValue()}}), R"({"kept":1})", false},
    {"empty_containers", object({{"a", QJsonArray()}, {"o", QJsonObject()}}), R"({"a":[],"o":{}})"},
};

// The row name becomes part of the test name, so it must be unique and use just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, StoredJsonWriterCases, ::testing::ValuesIn(writerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredJsonWriter, non_finite_numbers_give_nothing_and_name_the_place) {
    QString error;
    EXPECT_EQ(StoredJsonWriter::write(object({{"size", std::nan("")}}), StoredJsonWriter::Style::compact, &error),
              std::nullopt);
    // The message must give both the bad number and the path to it, here the member "size" written
    // as ".size".
    EXPECT_TRUE(error.contains(QStringLiteral("nan")) && error.contains(QStringLiteral(".size")))
        << error.toStdString();
    // One bad element makes the whole write fail, with no partial array, and the error argument
    // may be omitted.
    EXPECT_EQ(StoredJsonWriter::write(QJsonArray{1, std::numeric_limits<double>::infinity()}), std::nullopt);
}

TEST(StoredJsonWriter, kept_nulls_stay_as_members_at_every_depth) {
    const QJsonObject value =
        object({{"uuid", QJsonValue()}, {"spaces", QJsonArray{object({{"id", 3}, {"x", QJsonValue()}})}}});
    // The inner "x" sits in an object inside an array, so the setting has to be passed down
    // through both kinds of container.
    EXPECT_EQ(StoredJsonWriter::write(value, StoredJsonWriter::Style::compact, StoredJsonWriter::Nulls::kept),
              QByteArray(R"({"spaces":[{"id":3,"x":null}],"uuid":null})"));
    EXPECT_EQ(StoredJsonWriter::write(value), QByteArray(R"({"spaces":[{"id":3}]})"));
}

// Calls numberText directly, since a QJsonValue would already have turned -0.0 into the integer 0.
TEST(StoredJsonWriter, number_text_keeps_the_sign_of_negative_zero) {
    EXPECT_EQ(StoredJsonWriter::numberText(-0.0), QByteArray("-0"));
    EXPECT_EQ(StoredJsonWriter::numberText(-2.5e-9), QByteArray("-2.5e-9"));
}

TEST(StoredJsonWriter, pretty_style_indents_by_two_spaces) {
    const auto text = StoredJsonWriter::write(object({{"b", QJsonArray{1, 2}}, {"a", QJsonObject()}}),
                                              StoredJsonWriter::Style::pretty);
    // Keys are sorted as in the compact style, an empty object stays on one line as {}, and no
    // newline follows the last brace.
    EXPECT_EQ(*text, QByteArray("{\n  \"a\": {},\n  \"b\": [\n    1,\n    2\n  ]\n}"));
}

TEST(StoredJson, parses_any_top_level_value_and_nothing_else) {
    EXPECT_EQ(StoredJson::parse("\"left\""), QJsonValue(QStringLiteral("left")));
    EXPECT_EQ(StoredJson::parse("left"), std::nullopt);
    EXPECT_EQ(StoredJson::parse(""), std::nullopt);
    // Between brackets 1,2 would be a valid array of two elements, but by itself it is not one
    // JSON value.
    EXPECT_EQ(StoredJson::parse("1,2"), std::nullopt);
    EXPECT_EQ(StoredJson::parse(R"("a"],["b")"), std::nullopt);
    EXPECT_EQ(StoredJson::toDate(QJsonValue(86401.5)), dayAfterReference);
    // A number held in a string is not converted, even though its digits would make a valid date.
    EXPECT_EQ(StoredJson::toDate(QJsonValue(QStringLiteral("86401.5"))), std::nullopt);
    EXPECT_EQ(StoredJson::toData(QJsonValue(QStringLiteral("not base64!"))), std::nullopt);
}

// A damaged entry's date fails its record's decode instead of rounding past the 64-bit range.
TEST(StoredJson, dates_beyond_the_millisecond_range_or_not_finite_are_refused) {
    // 9.3e15 seconds is 9.3e18 milliseconds, just past the signed 64-bit limit of about 9.22e18,
    // so these values test close to the edge on both sides.
    for (const double seconds : {1e300, -1e300, 9.3e15, -9.3e15, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(StoredJson::toDate(QJsonValue(seconds)), std::nullopt) << seconds;
    // The same limit has to hold for a number that comes from parsed text, not just for one built
    // in code.
    const auto parsed = StoredJson::parse("1e300");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(StoredJson::toDate(*parsed), std::nullopt);
    // A far date that does fit still decodes.
    const std::optional<QDateTime> far = StoredJson::toDate(QJsonValue(3e11));
    ASSERT_TRUE(far);
    EXPECT_EQ(StoredJson::fromDate(*far).toDouble(), 3e11);
}

} // namespace
