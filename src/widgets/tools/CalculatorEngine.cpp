/*
 * Runs the calculator as a state machine: press changes the typed text, the pending lists and the
 * flags, and returns a value only when equals completes a calculation. The entry is C-locale text
 * and becomes a number when an operator, equals or percent needs it; the pending chain holds plain
 * numbers. Between keys the two lists have equal length, each operand followed by its operator.
 * The same evaluate gives the running value after an operator and the final result, and the text
 * functions format both for display.
 */
#include "widgets/tools/CalculatorEngine.h"

#include "widgets/tools/ToolNumberFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace quayline {

QString CalculatorEngine::symbol(Operator op) {
    switch (op) {
    case Operator::add:
        return QStringLiteral("+");
    case Operator::subtract:
        return QString(QChar(0x2212));
    case Operator::multiply:
        return QString(QChar(0x00D7));
    case Operator::divide:
        return QString(QChar(0x00F7));
    }
    return {};
}

std::optional<CalculatorEngine::Operator> CalculatorEngine::operatorFromSymbol(const QString& text) {
    for (Operator op : {Operator::add, Operator::subtract, Operator::multiply, Operator::divide})
        if (symbol(op) == text) return op;
    return std::nullopt;
}

void CalculatorEngine::allClear() {
    *this = CalculatorEngine();
}

double CalculatorEngine::parsedEntry() const {
    return parseCLocaleNumber(m_entry).value_or(0);
}

std::optional<CalculatorEngine::Completed> CalculatorEngine::press(const Key& key) {
    using Kind = Key::Kind;
    // After an error any key first resets everything. A digit or the point then goes on as the
    // first key of a new number; other keys do no more than the reset.
    if (m_isError) {
        allClear();
        if (key.kind == Kind::digit || key.kind == Kind::decimal) {
            m_isTyping = true;
        } else {
            return std::nullopt;
        }
    }
    switch (key.kind) {
    case Kind::digit: {
        if (!m_isTyping) {
            m_entry = QStringLiteral("0");
            m_isTyping = true;
        }
        m_awaitingOperand = false;
        int digits = 0;
        for (QChar c : m_entry)
            if (c.isDigit()) ++digits;
        // Fifteen decimal digits are what a double is sure to keep, so a further digit is ignored.
        // The zero in "0.5" counts as one of them.
        if (digits >= 15) return std::nullopt;
        const QString d = QString::number(key.digit);
        // A lone zero is replaced rather than extended, with its sign kept: 5 turns "0" into "5"
        // and "-0" into "-5".
        if (m_entry == QLatin1String("0"))
            m_entry = d;
        else if (m_entry == QLatin1String("-0"))
            m_entry = QStringLiteral("-") + d;
        else
            m_entry += d;
        return std::nullopt;
    }
    case Kind::decimal:
        if (!m_isTyping) {
            m_entry = QStringLiteral("0");
            m_isTyping = true;
        }
        m_awaitingOperand = false;
        if (!m_entry.contains(u'.')) m_entry += u'.';
        return std::nullopt;
    case Kind::op:
        // Two operators in a row: the second replaces the first and no operand is added, so 5 + ×
        // 2 is worked out as 5 × 2.
        if (m_awaitingOperand && !m_operators.empty()) {
            m_operators.back() = key.op;
        } else {
            m_operands.push_back(parsedEntry());
            m_operators.push_back(key.op);
            // After × or ÷ only the current term is shown, as the sum can't be settled yet: 2 + 3
            // × shows 3, while 2 + 3 + shows 5. If there is no value, as after ÷ 0, the entry
            // stays and the error comes with equals.
            const bool termOnly = key.op == Operator::multiply || key.op == Operator::divide;
            if (const auto value = evaluate(m_operands, m_operators, termOnly)) m_entry = entryText(*value);
        }
        m_isTyping = false;
        m_awaitingOperand = true;
        return std::nullopt;
    case Kind::equals: {
        if (m_operators.empty()) return std::nullopt;
        // An operator without a right side is dropped: 2 + 3 × = gives 5.
        if (m_awaitingOperand)
            m_operators.pop_back();
        else
            m_operands.push_back(parsedEntry());
        // Both the text and the value are taken before the lists are cleared.
        const QString expression = expressionText(m_operands, m_operators);
        const auto value = evaluate(m_operands, m_operators, false);
        m_operands.clear();
        m_operators.clear();
        m_isTyping = false;
        m_awaitingOperand = false;
        if (!value) {
            m_isError = true;
            return std::nullopt;
        }
        // A calculation that goes on from here uses the entry, rounded to 12 digits, while the
        // caller gets the unrounded value.
        m_entry = entryText(*value);
        return Completed{expression, *value};
    }
    case Kind::clear:
        // Clearing the entry keeps the pending chain. The entry is then an untyped "0", so a
        // second clear empties the chain as well.
        if (clearsEntryOnly()) {
            m_entry = QStringLiteral("0");
            m_isTyping = false;
        } else {
            allClear();
        }
        return std::nullopt;
    case Kind::sign:
        // A sign right after an operator begins the next operand: "-0" stands until a digit makes
        // it "-5", say.
        if (m_awaitingOperand) {
            m_entry = QStringLiteral("-0");
            m_isTyping = true;
            m_awaitingOperand = false;
        } else if (m_entry.startsWith(u'-')) {
            m_entry.remove(0, 1);
        } else if (parsedEntry() != 0 || m_isTyping) {
            m_entry.prepend(u'-');
        }
        return std::nullopt;
    case Kind::percent: {
        double v = parsedEntry();
        // After + or - the percentage is taken of the number before the operator: 200 + 10 % makes
        // the entry 20. Otherwise it is a plain hundredth: 200 × 10 % makes it 0.1.
        if (!m_operators.empty() && !m_operands.empty() && !m_awaitingOperand &&
            (m_operators.back() == Operator::add || m_operators.back() == Operator::subtract))
            v *= m_operands.back();
        m_entry = entryText(v / 100);
        m_isTyping = false;
        m_awaitingOperand = false;
        return std::nullopt;
    }
    case Kind::backspace:
        // Only typed text can be shortened, not a result.
        if (!m_isTyping) return std::nullopt;
        m_entry.chop(1);
        if (m_entry.isEmpty() || m_entry == QLatin1String("-")) m_entry = QStringLiteral("0");
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> CalculatorEngine::evaluate(const std::vector<double>& operands,
                                                 const std::vector<Operator>& operators, bool lastTermOnly) {
    if (operands.empty()) return std::nullopt;
    // Products and quotients are folded into the last term as they come, and + or - opens a new
    // one. 2 + 3 × 4 - 5 gives the terms 2, 12, 5 and the signs +, -, hence 9. There is always one
    // sign fewer than terms, so signs[i - 1] stands before terms[i].
    std::vector<double> terms{operands.front()};
    std::vector<Operator> signs;
    for (std::size_t i = 0; i < operators.size(); ++i) {
        // The operator just pressed has no right operand yet and is passed over.
        if (i + 1 >= operands.size()) continue;
        const double right = operands[i + 1];
        switch (operators[i]) {
        case Operator::multiply:
            terms.back() *= right;
            break;
        case Operator::divide:
            // Fails the whole chain, even when only a later term was asked for.
            if (right == 0) return std::nullopt;
            terms.back() /= right;
            break;
        case Operator::add:
        case Operator::subtract:
            terms.push_back(right);
            signs.push_back(operators[i]);
            break;
        }
    }
    double result = terms.back();
    if (!lastTermOnly) {
        result = terms.front();
        for (std::size_t i = 1; i < terms.size(); ++i)
            result = signs[i - 1] == Operator::add ? result + terms[i] : result - terms[i];
    }
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

double CalculatorEngine::roundedToSignificantDigits(double x) {
    return roundedToSignificant(x, 12);
}

QString CalculatorEngine::entryText(double x) {
    // Rounding to 12 digits hides binary residue: 0.1 + 0.2 is entered as 0.3.
    if (std::isfinite(x) && x != 0) x = roundedToSignificantDigits(x);
    // Whole numbers below 1e15 fit qint64 and are written without an exponent; a negative zero
    // becomes "0".
    if (std::isfinite(x) && std::round(x) == x && std::fabs(x) < 1e15) return QString::number(qint64(x));
    return shortestNumberText(x);
}

QString CalculatorEngine::readoutText(double x) {
    //: Calculator error readout
    if (!std::isfinite(x)) return QCoreApplication::translate("CalculatorEngine", "Error");
    const double r = roundedToSignificantDigits(x);
    if (r != 0 && (std::fabs(r) >= 1e15 || std::fabs(r) < 1e-9)) return localeScientific(r, 8);
    return localeSignificant(r, 12);
}

QString CalculatorEngine::expressionText(const std::vector<double>& operands, const std::vector<Operator>& operators) {
    QStringList pieces;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        pieces << readoutText(operands[i]);
        if (i < operators.size()) pieces << symbol(operators[i]);
    }
    return pieces.join(u' ');
}

QStringList CalculatorEngine::pendingParts(const std::vector<double>& operands,
                                           const std::vector<Operator>& operators) {
    QStringList parts;
    // Pairs only, so an operand still without an operator is left out.
    for (std::size_t i = 0; i < std::min(operands.size(), operators.size()); ++i)
        parts << readoutText(operands[i]) + u' ' + symbol(operators[i]);
    return parts;
}

} // namespace quayline
