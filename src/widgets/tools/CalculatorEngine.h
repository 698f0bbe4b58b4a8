#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quayline {

// The calculator's arithmetic: one key at a time, the number being typed, the pending chain (multiplication and
// division before addition and subtraction), and every text the calculator shows. A plain value; main thread.
class CalculatorEngine {
public:
    enum class Operator { add, subtract, multiply, divide };

    struct Key {
        enum class Kind { digit, decimal, op, equals, clear, sign, percent, backspace };
        Kind kind = Kind::digit;
        int digit = 0;               // digit only
        Operator op = Operator::add; // op only

        static Key ofDigit(int d) { return {Kind::digit, d, Operator::add}; }
        static Key ofOp(Operator o) { return {Kind::op, 0, o}; }
        static Key of(Kind kind) { return {kind, 0, Operator::add}; }
        bool operator==(const Key& other) const {
            return kind == other.kind && (kind != Kind::digit || digit == other.digit) &&
                   (kind != Kind::op || op == other.op);
        }
    };

    // A completed calculation: the expression text and its unrounded result.
    using Completed = std::pair<QString, double>;

    static QString symbol(Operator op);
    // None for any text that is not one of the four symbols.
    static std::optional<Operator> operatorFromSymbol(const QString& symbol);

    std::optional<Completed> press(const Key& key);

    const QString& entry() const { return m_entry; }
    const std::vector<double>& operands() const { return m_operands; }
    const std::vector<Operator>& operators() const { return m_operators; }
    bool isError() const { return m_isError; }
    bool isTyping() const { return m_isTyping; }
    bool awaitingOperand() const { return m_awaitingOperand; }
    // The clear key clears only the entry (and reads "C"), rather than all ("AC").
    bool clearsEntryOnly() const { return m_isTyping && m_entry != QLatin1String("0") && !m_isError; }
    // The entry read as a number: C locale, the whole text, 0 when it doesn't parse.
    double parsedEntry() const;

    static std::optional<double> evaluate(const std::vector<double>& operands, const std::vector<Operator>& operators,
                                          bool lastTermOnly);
    static double roundedToSignificantDigits(double x);
    static QString entryText(double x);
    // In the user's locale (grouping and separator); the "Error" text for a value that is not finite.
    static QString readoutText(double x);
    static QString expressionText(const std::vector<double>& operands, const std::vector<Operator>& operators);
    static QStringList pendingParts(const std::vector<double>& operands, const std::vector<Operator>& operators);

private:
    void allClear();

    QString m_entry = QStringLiteral("0");
    std::vector<double> m_operands;
    std::vector<Operator> m_operators;
    bool m_isError = false;
    bool m_isTyping = false;
    bool m_awaitingOperand = false;
};

} // namespace quayline
