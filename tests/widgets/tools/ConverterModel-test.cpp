// The converter's unit tables, conversions, resolution of a remembered conversion, and its number texts.

#include "widgets/tools/ConverterModel.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace quayline {
namespace {

// Checks the converter's arithmetic and texts without a widget: unit lookup, conversion, the
// fallback for a remembered conversion, its JSON form, and the formatting and parsing of numbers.
// The number functions take no locale argument and follow the process-wide default, so this
// fixture pins US English for the test and puts the earlier default back afterwards. The two
// parameterised fixtures derive from it to get the same locale, which the expected texts with
// their commas and points depend on.
class ConverterModelTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    // A default-constructed QLocale takes on the current default. The member is built before SetUp
    // runs, so it holds the locale that was in force before the test.
    QLocale m_locale;
};

TEST_F(ConverterModelTest, every_category_has_its_fixed_units_and_keys_are_case_sensitive) {
    std::vector<std::size_t> counts;
    for (ConverterCategory category : ConverterCategories::all())
        counts.push_back(ConverterCategories::units(category).size());
    // The vector compares order as well as sizes, so reordering the categories fails here just as
    // adding a unit does. The eight sizes add up to 59 units.
    EXPECT_EQ(counts, (std::vector<std::size_t>{9, 7, 3, 11, 4, 8, 11, 6}));
    EXPECT_FALSE(ConverterCategories::unit(ConverterCategory::data, QStringLiteral("mb")));
    EXPECT_EQ(ConverterCategories::unit(ConverterCategory::data, QStringLiteral("MB"))->displayName(),
              QStringLiteral("megabytes"));
    // MB and Mb are different units, a factor of eight apart, so a lookup that ignored case could
    // not tell them from each other.
    EXPECT_EQ(ConverterCategories::unit(ConverterCategory::data, QStringLiteral("Mb"))->displayName(),
              QStringLiteral("megabits"));
    EXPECT_EQ(ConverterCategories::unit(ConverterCategory::time, QStringLiteral("d"))->displayName(),
              QStringLiteral("days"));
    EXPECT_EQ(ConverterCategories::fromRawValue(QStringLiteral("mass")), ConverterCategory::mass);
    EXPECT_FALSE(ConverterCategories::fromRawValue(QStringLiteral("Mass")));
    // The title shown to the user need not match the enumerator's name; the raw value is what gets
    // stored.
    EXPECT_EQ(ConverterCategories::title(ConverterCategory::volume), QStringLiteral("Capacity"));
}

struct ConversionCase {
    const char* name;
    ConverterCategory category;
    double value;
    const char* from;
    const char* to;
    double expected;
};

// The base fixture already is a ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ConverterConversionTest : public ConverterModelTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConverterConversionTest, converts_through_the_base_unit) {
    const ConversionCase& c = GetParam();
    const auto result = ConverterConversion{c.category, c.value, c.from, c.to}.result();
    ASSERT_TRUE(result.has_value());
    // The tolerance is relative: for 953.674316 it is about 0.0095, for 1.60934 about 0.000016. A
    // row expecting 0 would get a tolerance of 0 and need an exact match.
    EXPECT_NEAR(*result, c.expected, std::fabs(c.expected) * 1e-5);
}

// GB is decimal and MiB binary: 1e9 / 1048576 = 953.674. Temperature needs an offset besides a
// factor: (72 − 32) × 5 / 9 = 22.2222.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConverterConversionTest,
    ::testing::Values(ConversionCase{"GigabyteToMebibytes", ConverterCategory::data, 1, "GB", "MiB", 953.674316},
                      ConversionCase{"KibibyteToBytes", ConverterCategory::data, 1, "KiB", "B", 1024},
                      ConversionCase{"FahrenheitToCelsius", ConverterCategory::temperature, 72, "f", "c", 22.2222},
                      ConversionCase{"CelsiusToKelvin", ConverterCategory::temperature, 0, "c", "k", 273.15},
                      ConversionCase{"MinutesToHours", ConverterCategory::time, 90, "min", "h", 1.5},
                      ConversionCase{"DaysToHours", ConverterCategory::time, 2, "d", "h", 48},
                      ConversionCase{"WeekToDays", ConverterCategory::time, 1, "wk", "d", 7},
                      ConversionCase{"MileToKilometers", ConverterCategory::length, 1, "mi", "km", 1.60934}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterModelTest, a_stored_conversion_is_shown_only_in_its_own_category_with_known_units) {
    const ConverterConversion speed{ConverterCategory::speed, 30, QStringLiteral("kn"), QStringLiteral("mph")};
    EXPECT_EQ(ConverterConversion::resolved(speed, ConverterCategory::speed), speed);
    // A conversion of another category is replaced as a whole by the default, so the amount
    // becomes 1 and the 30 knots are not carried over.
    EXPECT_EQ(ConverterConversion::resolved(speed, ConverterCategory::length),
              (ConverterConversion{ConverterCategory::length, 1, QStringLiteral("mi"), QStringLiteral("km")}));
    // One unknown unit is enough to lose the rest: the amount 5 and the valid "km" are given up
    // for the default. On its own such a conversion has no result.
    const ConverterConversion stale{ConverterCategory::length, 5, QStringLiteral("league"), QStringLiteral("km")};
    EXPECT_EQ(ConverterConversion::resolved(stale, ConverterCategory::length),
              ConverterConversion::defaultFor(ConverterCategory::length));
    EXPECT_FALSE(stale.result().has_value());
    // With nothing stored the category's default is used; for time it starts at 90, not 1.
    EXPECT_EQ(ConverterConversion::resolved(std::nullopt, ConverterCategory::time).value, 90);
}

TEST_F(ConverterModelTest, the_stored_form_needs_all_four_members_and_a_known_category) {
    const ConverterConversion conversion{ConverterCategory::data, 2.5, QStringLiteral("GB"), QStringLiteral("MiB")};
    EXPECT_EQ(ConverterConversion::fromJson(conversion.toJson()), conversion);
    QJsonObject missing = conversion.toJson();
    missing.remove(QStringLiteral("to"));
    EXPECT_FALSE(ConverterConversion::fromJson(missing));
    // Starts again from the full object, so the unknown category is the one reason left for the
    // refusal.
    QJsonObject unknown = conversion.toJson();
    unknown[QStringLiteral("category")] = QStringLiteral("energy");
    EXPECT_FALSE(ConverterConversion::fromJson(unknown));
}

struct FormatCase {
    const char* name;
    double value;
    const char* english;
};

class ConverterFormatTest : public ConverterModelTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ConverterFormatTest, shows_the_number_by_its_magnitude) {
    // Read as UTF-8 because the dash shown for NaN and infinity is not ASCII.
    EXPECT_EQ(formatConverterNumber(GetParam().value), QString::fromUtf8(GetParam().english));
}

// Decimals shrink as the number grows: 0.123456 keeps four significant digits, 22.2222 two
// decimals, 1234.56 one. Rounding can add a group separator, as 999.999 becomes 1,000. The
// subnormal rows guard the scientific form at the edge of double: scaling 5e-324 by 10^324 in one
// step would overflow.
INSTANTIATE_TEST_SUITE_P(
    Values, ConverterFormatTest,
    ::testing::Values(FormatCase{"Zero", 0, "0"}, FormatCase{"Half", 0.5, "0.5"},
                      FormatCase{"FourSignificant", 0.123456, "0.1235"}, FormatCase{"TwoFraction", 22.2222, "22.22"},
                      FormatCase{"RoundsToThousand", 999.999, "1,000"}, FormatCase{"OneFraction", 1234.56, "1,234.6"},
                      FormatCase{"TinyScientific", 0.00005, "5E-5"}, FormatCase{"HugeScientific", 2e12, "2E12"},
                      FormatCase{"SmallestSubnormal", 5e-324, "4.941E-324"},
                      FormatCase{"Subnormal", 1e-310, "1E-310"}, FormatCase{"NearTheTop", 1e300, "1E300"},
                      FormatCase{"NegativeSubnormal", -2.5e-320, "-2.5E-320"},
                      FormatCase{"Negative", -1234.56, "-1,234.6"}, FormatCase{"NaN", NAN, "–"},
                      FormatCase{"Infinite", INFINITY, "–"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterModelTest, typed_text_is_read_in_the_locale_then_as_a_plain_literal) {
    EXPECT_EQ(parseConverterInput(QStringLiteral("  42\t")), 42);
    EXPECT_FALSE(parseConverterInput(QStringLiteral("")));
    EXPECT_FALSE(parseConverterInput(QStringLiteral("   ")));
    EXPECT_FALSE(parseConverterInput(QStringLiteral("abc")));
    // The comma is not taken for English grouping here, which would give 35, while in "1,234.5" it
    // is.
    EXPECT_EQ(parseConverterInput(QStringLiteral("3,5")), 3.5);
    EXPECT_EQ(parseConverterInput(QStringLiteral("1e3")), 1000);
    EXPECT_EQ(parseConverterInput(QStringLiteral("1,234.5")), 1234.5);
    // Infinity counts as read, so a caller has to expect a non-finite amount; the formatter shows
    // it as a dash.
    const auto infinite = parseConverterInput(QStringLiteral("inf"));
    ASSERT_TRUE(infinite.has_value());
    EXPECT_TRUE(std::isinf(*infinite));
    // The same process now reads and writes German numbers, which shows that the default locale is
    // looked up at the call. TearDown undoes the switch.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(parseConverterInput(QStringLiteral("2,5")), 2.5);
    EXPECT_EQ(formatConverterNumber(1234.56), QStringLiteral("1.234,6"));
}

} // namespace
} // namespace quayline
