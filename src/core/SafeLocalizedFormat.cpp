/*
 * Looks up the translation of a printf-style key, compares its specifiers with the key's and fills
 * the accepted text from a list of QVariants. The check parses with specifierPattern(), while
 * fill() has its own pattern that also captures flags, width and precision and hands each
 * specifier to fillSpecifier(). There the conversion letter decides which type the QVariant is
 * converted to, so the argument's stored type need not match the format. Verdicts are shared
 * between threads through a locked cache.
 */
#include "core/SafeLocalizedFormat.h"

#include "settings/store/OptionEnumeration.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace quayline {

namespace {

// `position` is the 1-based number in "%2$@" and absent for a plain "%@"; length modifiers such as
// "ll" are not kept.
struct Specifier {
    std::optional<qint64> position;
    QChar conversion;
};

// A space is a flag, so "50% of" contains the specifier "% o": a literal percent sign must be
// written "%%". The pattern in fill() reads it the same way.
const QRegularExpression& specifierPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(%(?:(\d+)\$)?[-+ 0#]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|q|z|j|t)?([@diouxXeEfgGaAcCsSpn%]))"));
    return pattern;
}

std::vector<Specifier> specifiers(const QString& text) {
    std::vector<Specifier> result;
    const QRegularExpression& pattern = specifierPattern();
    if (!pattern.isValid()) return result;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString conversion = match.captured(2);
        // "%%" takes no argument, so it does not count towards the comparison.
        if (conversion.isEmpty() || conversion.front() == u'%') continue;
        Specifier specifier{std::nullopt, conversion.front()};
        if (match.hasCaptured(1)) {
            bool ok = false;
            const qint64 position = match.captured(1).toLongLong(&ok);
            // A number too large for qint64 leaves the specifier counted as unnumbered.
            if (ok) specifier.position = position;
        }
        result.push_back(specifier);
    }
    return result;
}

// Letters of one class may stand in for each other at the same position: "%1$d" may become "%1$x"
// but not "%1$@". fillSpecifier() switches on the same classes.
QChar conversionClass(QChar conversion) {
    switch (conversion.unicode()) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
    case u'o':
    case u'c':
    case u'C':
        return u'd';
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        return u'f';
    case u'S':
        return u's';
    default:
        return conversion; // "@", "s", "p" and anything else stand for themselves
    }
}

bool compatible(const QString& translation, const QString& key) {
    const auto translated = specifiers(translation);
    const auto original = specifiers(key);
    const auto uses = [](const std::vector<Specifier>& list, QChar conversion) {
        return std::any_of(list.begin(), list.end(), [&](const Specifier& s) { return s.conversion == conversion; });
    };
    // A translation must not bring in a C-string or wide conversion that the English text never passes.
    for (const QChar guarded : {QChar(u's'), QChar(u'S'), QChar(u'C')})
        if (uses(translated, guarded) && !uses(original, guarded)) return false;
    // A translation may leave arguments out but not add specifiers; even repeating "%1$@" is
    // refused when the key has it once.
    if (translated.size() > original.size()) return false;
    if (original.empty() || translated.empty()) return true;
    const auto positional = [](const Specifier& s) { return s.position.has_value(); };
    // Unless every specifier on both sides is numbered, there are no positions to match and the
    // checks above decide. "%d" translated as "%@" passes, and fill() then writes the number as
    // text.
    if (!std::all_of(original.begin(), original.end(), positional) ||
        !std::all_of(translated.begin(), translated.end(), positional))
        return true;
    QHash<qint64, QChar> classes;
    for (const Specifier& s : original)
        classes.insert(*s.position, conversionClass(s.conversion));
    // For the key "%1$@: %2$lld", the translation "%2$lld: %1$@" passes, while one using "%3$@"
    // fails because the key has no third position.
    for (const Specifier& s : translated) {
        const auto found = classes.constFind(*s.position);
        if (found == classes.constEnd() || *found != conversionClass(s.conversion)) return false;
    }
    return true;
}

struct VerdictCache {
    QMutex lock;
    QHash<QString, bool> verdicts;
};

VerdictCache& verdictCache() {
    static VerdictCache cache;
    return cache;
}

// Width counts UTF-16 units and longer text is never cut: "ab" at width 5 gets three spaces, in
// front unless left-aligned.
QString pad(const QString& text, int width, bool leftAligned) {
    if (text.size() >= width) return text;
    const QString fill(width - text.size(), u' ');
    return leftAligned ? text + fill : fill + text;
}

// Fills one specifier with its argument; an argument that is missing reads as empty or zero.
QString fillSpecifier(QChar conversion, const QString& flags, std::optional<int> width, std::optional<int> precision,
                      const QVariant& value) {
    const bool leftAligned = flags.contains(u'-');
    // The C format is rebuilt without the text's own length modifier; the integer cases add "ll"
    // to match the 64-bit value they pass.
    QString cFormat = u'%' + flags;
    if (width) cFormat += QString::number(*width);
    if (precision) cFormat += u'.' + QString::number(*precision);
    switch (conversionClass(conversion).unicode()) {
    case u'@':
        return pad(value.toString(), width.value_or(0), leftAligned);
    case u's': {
        QString text = value.toString();
        if (precision) text.truncate(*precision);
        return pad(text, width.value_or(0), leftAligned);
    }
    case u'p':
        return pad(QStringLiteral("0x") + QString::number(value.toULongLong(), 16), width.value_or(0), leftAligned);
    case u'd':
        // A string argument gives its first UTF-16 unit; anything else is read as a character
        // code, so 65 gives "A".
        if (conversion == u'c' || conversion == u'C') {
            const QString text = value.typeId() == QMetaType::QString ? value.toString().left(1)
                                                                      : QString(QChar(char16_t(value.toUInt())));
            return pad(text, width.value_or(0), leftAligned);
        }
        if (conversion == u'd' || conversion == u'i')
            return QString::asprintf(qPrintable(cFormat + QStringLiteral("lld")), value.toLongLong());
        return QString::asprintf(qPrintable(cFormat + QStringLiteral("ll") + conversion), value.toULongLong());
    case u'f': {
        const QString text = QString::asprintf(qPrintable(cFormat + conversion), value.toDouble());
        // The formatted number has a "." here, so a locale with a decimal comma turns 3.5 into
        // "3,5".
        const QString decimalPoint = QLocale().decimalPoint();
        return decimalPoint == QStringLiteral(".") ? text : QString(text).replace(u'.', decimalPoint);
    }
    default:
        return {}; // "%n" writes nothing here
    }
}

} // namespace

QString SafeLocalizedFormat::fill(const QString& format, const QVariantList& arguments) {
    static const QRegularExpression parts(QStringLiteral(
        R"(%(?:(\d+)\$)?([-+ 0#]*)(\d+|\*)?(?:\.(\d+|\*))?(?:hh|h|ll|l|L|q|z|j|t)?([@diouxXeEfgGaAcCsSpn%]))"));
    QString result;
    qsizetype copied = 0;
    qsizetype nextArgument = 0;
    // A numbered specifier reads its argument without moving `nextArgument`; an unnumbered one
    // takes the next in line. An index outside the list, including position 0, gives an invalid
    // QVariant.
    const auto take = [&](std::optional<qint64> position) -> QVariant {
        const qint64 index = position ? *position - 1 : nextArgument++;
        return index >= 0 && index < arguments.size() ? arguments.at(index) : QVariant();
    };
    auto matches = parts.globalMatch(format);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(format).mid(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        const QChar conversion = match.captured(5).front();
        if (conversion == u'%') {
            result += u'%';
            continue;
        }
        std::optional<qint64> position;
        if (match.hasCaptured(1)) position = match.captured(1).toLongLong();
        const auto amount = [&](int group) -> std::optional<int> {
            if (!match.hasCaptured(group)) return std::nullopt;
            if (match.captured(group) == QStringLiteral("*")) return take(std::nullopt).toInt();
            return match.captured(group).toInt();
        };
        // A "*" consumes an argument, so width, precision and value must be taken in this order:
        // "%*.*f" with 8, 2 and 3.14159 gives 3.14 padded to eight characters.
        std::optional<int> width = amount(3);
        QString flags = match.captured(2);
        if (width && *width < 0) { // a negative "*" width means left-aligned
            flags += u'-';
            width = -*width;
        }
        const std::optional<int> precision = amount(4);
        result += fillSpecifier(conversion, flags, width, precision, take(position));
    }
    // Copies the text after the last specifier, or the whole format when it has none.
    result += QStringView(format).mid(copied);
    return result;
}

QString SafeLocalizedFormat::format(const char* key, const QVariantList& arguments) {
    if (!key) return {};
    const QString english = QString::fromUtf8(key);
    const QString translation = QCoreApplication::translate(mainStringTableContext, key);
    // translate() returns the source text when it finds no translation, so there is nothing to
    // compare.
    if (translation == english) return fill(english, arguments);

    VerdictCache& cache = verdictCache();
    std::optional<bool> verdict;
    {
        QMutexLocker locker(&cache.lock);
        const auto found = cache.verdicts.constFind(english);
        if (found != cache.verdicts.constEnd()) verdict = *found;
    }
    // The comparison runs outside the lock. Two threads may both work out the same key; the second
    // insert just overwrites the first.
    if (!verdict) {
        verdict = compatible(translation, english);
        QMutexLocker locker(&cache.lock);
        cache.verdicts.insert(english, *verdict);
    }
    return fill(*verdict ? translation : english, arguments);
}

} // namespace quayline
