// The calculator's keys, evaluation and texts: sequences of keys with the entry, the pending chain and the
// completed calculation they leave, in an English locale and in one with a decimal comma.

#include "widgets/tools/CalculatorEngine.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace quayline {
namespace {

using Key = CalculatorEngine::Key;
using Kind = CalculatorEngine::Key::Kind;
using Operator = CalculatorEngine::Operator;

// "12+3*4=" as keys: digits, + - * / (the operators), . = % c (clear) s (sign) b (backspace).
std::vector<Key> keys(const std::string& text) {
    std::vector<Key> made;
    // A character with no meaning here is skipped without notice, so a typing slip in a sequence
    // shortens it instead of failing.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            made.push_back(Key::ofDigit(c - '0'));
        else if (c == '+')
            made.push_back(Key::ofOp(Operator::add));
        else if (c == '-')
            made.push_back(Key::ofOp(Operator::subtract));
        else if (c == '*')
            made.push_back(Key::ofOp(Operator::multiply));
        else if (c == '/')
            made.push_back(Key::ofOp(Operator::divide));
        else if (c == '.')
            made.push_back(Key::of(Kind::decimal));
        else if (c == '=')
            made.push_back(Key::of(Kind::equals));
        else if (c == '%')
            made.push_back(Key::of(Kind::percent));
        else if (c == 'c')
            made.push_back(Key::of(Kind::clear));
        else if (c == 's')
            made.push_back(Key::of(Kind::sign));
        else if (c == 'b')
            made.push_back(Key::of(Kind::backspace));
    }
    return made;
}

// What a sequence leaves behind: the engine in its final state, and the last calculation it
// completed, if there was one.
struct KeyRun {
    CalculatorEngine engine;
    std::optional<CalculatorEngine::Completed> last;
};

// Most presses complete nothing and must not wipe an earlier result. After "2+3=7" the entry is 7
// while the last calculation is still "2 + 3" with 5.
KeyRun run(const std::string& text) {
    KeyRun made;
    for (const Key& key : keys(text))
        if (auto completed = made.engine.press(key)) made.last = completed;
    return made;
}

// Number texts follow the default locale, so each test starts in US English and the previous
// default is put back afterwards, even when a test has set another one.
class CalculatorEngineTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    // A default-constructed QLocale copies the current default. The member is built before SetUp
    // runs, so it holds the locale from before the change.
    QLocale m_locale;
};

// One sequence and what it leaves. The result is compared only when an expression is given; rows
// without one carry a 0 that is not read.
struct KeysCase {
    const char* name;
    const char* keys;
    const char* entry;
    const char* expression; // of the last completed calculation; null: none
    double result;
    bool error;
};

class CalculatorKeysTest : public CalculatorEngineTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(CalculatorKeysTest, leaves_the_entry_and_the_completed_calculation) {
    const KeysCase& c = GetParam();
    const KeyRun r = run(c.keys);
    EXPECT_EQ(r.engine.entry(), QString::fromUtf8(c.entry));
    EXPECT_EQ(r.engine.isError(), c.error);
    // Nothing may have been completed here, so there is no expression or result to compare.
    if (!c.expression) {
        EXPECT_FALSE(r.last.has_value());
        return;
    }
    ASSERT_TRUE(r.last.has_value());
    EXPECT_EQ(r.last->first, QString::fromUtf8(c.expression));
    // The result keeps more digits than the entry: 1/3 shows 0.333333333333, but the value handed
    // on must match 1.0 / 3 to within a few units in the last place.
    EXPECT_DOUBLE_EQ(r.last->second, c.result);
}

// Percent depends on the pending operator: in 200+10% it takes 10% of 200 and leaves 20, while in
// 50*10% it just divides by 100 and leaves 0.1. A division by zero raises the error only at
// equals; 8/0+ shows 0 without one, and a following equals reports it. The first clear sets the
// entry to 0 and keeps the chain, so 2+3c= completes "2 + 0"; a second clear drops the chain as
// well. The limit of fifteen digits counts a leading zero but neither sign nor point.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorKeysTest,
    ::testing::Values(KeysCase{"SixteenDigitsKeepFifteen", "1234567890123456", "123456789012345", nullptr, 0, false},
                      KeysCase{"SignAndPointDontCount", "0s.123456789012345", "-0.12345678901234", nullptr, 0, false},
                      KeysCase{"LeadingZeroReplaced", "07", "7", nullptr, 0, false},
                      KeysCase{"PointFirst", ".", "0.", nullptr, 0, false},
                      KeysCase{"SecondPointIgnored", "1.2.3", "1.23", nullptr, 0, false},
                      KeysCase{"SignAfterOperator", "2+s5", "-5", nullptr, 0, false},
                      KeysCase{"PrecedenceShowsTerm", "2+3*", "3", nullptr, 0, false},
                      KeysCase{"RunningTotal", "2+3*4+", "14", nullptr, 0, false},
                      KeysCase{"Precedence", "2+3*4=", "14", "2 + 3 × 4", 14, false},
                      KeysCase{"TwoProducts", "2*3+4*5=", "26", "2 × 3 + 4 × 5", 26, false},
                      KeysCase{"OperatorReplaced", "5+*2=", "10", "5 × 2", 10, false},
                      KeysCase{"TrailingOperatorDropped", "5+=", "5", "5", 5, false},
                      KeysCase{"EqualsAgainDoesNothing", "2+3==", "5", "2 + 3", 5, false},
                      KeysCase{"OperatorContinuesResult", "2+3=*2=", "10", "5 × 2", 10, false},
                      KeysCase{"DigitAfterResultStartsNew", "2+3=7", "7", "2 + 3", 5, false},
                      KeysCase{"DivisionByZero", "8/0=", "0", nullptr, 0, true},
                      KeysCase{"DigitClearsError", "8/0=3", "3", nullptr, 0, false},
                      KeysCase{"OperatorOnlyClearsError", "8/0=+", "0", nullptr, 0, false},
                      KeysCase{"PartialFailureFlagsNothing", "8/0+", "0", nullptr, 0, false},
                      KeysCase{"PartialFailureThenEquals", "8/0+=", "0", nullptr, 0, true},
                      KeysCase{"PercentOfBase", "200+10%", "20", nullptr, 0, false},
                      KeysCase{"PercentOfBaseEquals", "200+10%=", "220", "200 + 20", 220, false},
                      KeysCase{"PercentAfterMultiply", "50*10%", "0.1", nullptr, 0, false},
                      KeysCase{"PercentAfterMultiplyEquals", "50*10%=", "5", "50 × 0.1", 5, false},
                      KeysCase{"PercentAlone", "10%", "0.1", nullptr, 0, false},
                      KeysCase{"SignOnInitialZero", "s", "0", nullptr, 0, false},
                      KeysCase{"SignOnTypedZero", "0s", "-0", nullptr, 0, false},
                      KeysCase{"SignTwice", "5ss", "5", nullptr, 0, false},
                      KeysCase{"BackspaceOnResult", "2+3=b", "5", "2 + 3", 5, false},
                      KeysCase{"BackspaceOnNegative", "5sb", "0", nullptr, 0, false},
                      KeysCase{"BackspaceOnPoint", ".b", "0", nullptr, 0, false},
                      KeysCase{"ClearEntryKeepsChain", "2+3c=", "2", "2 + 0", 2, false},
                      KeysCase{"SecondClearEmptiesChain", "2+3cc=", "0", nullptr, 0, false},
                      KeysCase{"FloatingSum", "0.1+0.2=", "0.3", "0.1 + 0.2", 0.30000000000000004, false},
                      KeysCase{"Third", "1/3=", "0.333333333333", "1 ÷ 3", 1.0 / 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorEngineTest, the_clear_key_clears_the_entry_only_while_a_nonzero_number_is_typed) {
    CalculatorEngine engine;
    EXPECT_FALSE(engine.clearsEntryOnly()) << "AC on an empty panel";
    // Typing 4 makes the entry a nonzero number. Clearing returns it to zero, so the next press of
    // the key would empty the whole chain.
    engine.press(Key::ofDigit(4));
    EXPECT_TRUE(engine.clearsEntryOnly()) << "C after a digit";
    engine.press(Key::of(Kind::clear));
    EXPECT_FALSE(engine.clearsEntryOnly()) << "AC again after one press";
}

TEST_F(CalculatorEngineTest, pending_parts_show_the_chain_without_the_operand_being_typed) {
    const KeyRun r = run("2+3*4");
    // Each part joins an operand with the operator typed after it. The 4 has no operator yet and
    // is left out. The product stays unevaluated at this point, so 3 appears as its own part.
    EXPECT_EQ(CalculatorEngine::pendingParts(r.engine.operands(), r.engine.operators()), QStringList({"2 +", "3 ×"}));
}

// A value and its text in US English, the locale the fixture sets.
struct ReadoutCase {
    const char* name;
    double value;
    const char* english;
};

class CalculatorReadoutTest : public CalculatorEngineTest, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(CalculatorReadoutTest, formats_in_the_locale_with_scientific_notation_outside_its_range) {
    EXPECT_EQ(CalculatorEngine::readoutText(GetParam().value), QString::fromUtf8(GetParam().english));
}

// The form is chosen before rounding: 999999999999999 lies below 1e15 and stays in plain notation,
// although rounding to twelve digits turns it into 1,000,000,000,000,000. At the small end 1e-9 is
// still plain and 1e-10 is not. 5e-324 is stored as the smallest subnormal, about 4.94e-324, which
// is why its digits differ from those written here.
INSTANTIATE_TEST_SUITE_P(
    Values, CalculatorReadoutTest,
    ::testing::Values(ReadoutCase{"Zero", 0, "0"}, ReadoutCase{"Grouped", 1234567.5, "1,234,567.5"},
                      ReadoutCase{"TwelveDigits", 1.0 / 3, "0.333333333333"}, ReadoutCase{"Negative", -42, "-42"},
                      ReadoutCase{"AtE15", 1e15, "1E15"},
                      ReadoutCase{"BelowE15RoundsToTwelveDigits", 999999999999999.0, "1,000,000,000,000,000"},
                      ReadoutCase{"AtEMinus9", 1e-9, "0.000000001"}, ReadoutCase{"BelowEMinus9", 1e-10, "1E-10"},
                      ReadoutCase{"SmallestSubnormal", 5e-324, "4.9406565E-324"},
                      ReadoutCase{"NegativeSubnormal", -2.5e-320, "-2.4999722E-320"},
                      ReadoutCase{"Infinite", INFINITY, "Error"}, ReadoutCase{"NaN", NAN, "Error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorEngineTest, a_sum_reaching_1e15_completes_and_reads_in_scientific_notation) {
    // Fifteen nines are the longest number that can be typed, so adding 1 is the shortest way past
    // the plain range.
    const KeyRun r = run("999999999999999+1=");
    ASSERT_TRUE(r.last.has_value());
    // Compared exactly: whole numbers of this size are held without loss in a double, which is
    // exact up to 2^53, about 9e15.
    EXPECT_EQ(r.last->second, 1e15);
    EXPECT_EQ(CalculatorEngine::readoutText(r.last->second), QStringLiteral("1E15"));
    // The entry has a notation of its own, with a small e and a plus sign, and does not follow the
    // readout's "1E15".
    EXPECT_EQ(r.engine.entry(), QStringLiteral("1e+15")) << "integral but not below 1e15: the shortest form";
}

TEST_F(CalculatorEngineTest, rounding_leaves_huge_tiny_and_special_values_alone) {
    // Thirteen significant digits, one more than the readout shows, and still returned unchanged.
    EXPECT_EQ(CalculatorEngine::roundedToSignificantDigits(123456789012.5), 123456789012.5);
    // The plain sum is 0.30000000000000004. Exact equality holds only because rounding lands on
    // the double nearest to 0.3.
    EXPECT_EQ(CalculatorEngine::roundedToSignificantDigits(0.1 + 0.2), 0.3);
    EXPECT_TRUE(std::isinf(CalculatorEngine::roundedToSignificantDigits(INFINITY)));
    // Scaling this value to twelve digits by a power of ten would take a factor of 1e311, beyond
    // the largest double, about 1.8e308. It has to come back as it is, neither infinite nor zero.
    EXPECT_EQ(CalculatorEngine::roundedToSignificantDigits(1e-300), 1e-300);
    // Negative zero equals zero in a comparison, so only the text can show that its sign is
    // dropped. A zero typed and then negated does keep it, as "-0".
    EXPECT_EQ(CalculatorEngine::entryText(-0.0), QStringLiteral("0"));
}

TEST_F(CalculatorEngineTest, only_the_four_operator_signs_name_operators) {
    EXPECT_EQ(CalculatorEngine::operatorFromSymbol(QStringLiteral("-")), std::nullopt) << "the hyphen is no minus";
    // U+2212 is the minus sign and U+00F7 the division sign. They are given by code point because
    // the minus is hard to tell from a hyphen in source text.
    EXPECT_EQ(CalculatorEngine::operatorFromSymbol(QString(QChar(0x2212))), Operator::subtract);
    EXPECT_EQ(CalculatorEngine::operatorFromSymbol(QString(QChar(0x00F7))), Operator::divide);
}

TEST_F(CalculatorEngineTest, a_decimal_comma_locale_groups_and_separates_its_own_way) {
    // Replaces the fixture's English for this test; TearDown restores the earlier default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CalculatorEngine::readoutText(1234.5), QStringLiteral("1.234,5"));
    // The keys are pressed under the German locale too. The entry is kept in a form that does not
    // depend on the locale, and the readout alone writes the comma.
    EXPECT_EQ(run("1.5+1=").engine.entry(), QStringLiteral("2.5")) << "the entry keeps its point";
}

} // namespace
} // namespace quayline
