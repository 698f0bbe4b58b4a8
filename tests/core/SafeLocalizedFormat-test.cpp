/*
 * Checks how SafeLocalizedFormat chooses between a translation and the English key, and how it
 * fills printf-style specifiers. The format tests install an in-memory translator and compare the
 * finished text, which shows whether the translation was used. The fill tests skip translation and
 * pass a format directly. Verdicts on translations, the installed translator and the default
 * locale are all process-wide, so tests need unique keys and must put things back.
 */
#include "core/SafeLocalizedFormat.h"

#include "settings/store/OptionEnumeration.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>

using quayline::SafeLocalizedFormat;

namespace {

// Translations of the main string table, by English text.
class Translations : public QTranslator {
public:
    explicit Translations(QHash<QByteArray, QString> texts)
        : m_texts(std::move(texts)) {}
    // The base class reports empty while no translation file is loaded, and Qt does not report an
    // empty translator as installed; the texts here live in memory.
    bool isEmpty() const override { return false; }
    // A null string tells Qt that this translator has no text, so lookups in other contexts and of
    // unknown keys fall through.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, quayline::mainStringTableContext) != 0) return {};
        return m_texts.value(sourceText);
    }

private:
    QHash<QByteArray, QString> m_texts;
};

struct TranslationRow {
    const char* name;
    const char* key;
    QString translation;
    QVariantList arguments;
    QString expected;
};
// GoogleTest calls this to describe a row; the name reads better than a dump of the bytes.
void PrintTo(const TranslationRow& row, std::ostream* out) {
    *out << row.name;
}

class SafeLocalizedFormatTest : public ::testing::TestWithParam<TranslationRow> {
protected:
    void SetUp() override {
        // Qt keeps just the pointer, so the translator has to be a member that lives until
        // TearDown has removed it.
        m_translations =
            std::make_unique<Translations>(QHash<QByteArray, QString>{{GetParam().key, GetParam().translation}});
        QCoreApplication::installTranslator(m_translations.get());
    }
    void TearDown() override { QCoreApplication::removeTranslator(m_translations.get()); }

    std::unique_ptr<Translations> m_translations;
};

// A rejected translation is replaced by the key, filled with the same arguments: "%lld Elemente
// (%lld)" asks for two values where the key has one, so the result is "3 items". Numbered
// specifiers are compared by position and class, so %1$u may stand for %1$d, but %1$f may not.
TEST_P(SafeLocalizedFormatTest, uses_a_translation_only_when_its_specifiers_agree) {
    EXPECT_EQ(SafeLocalizedFormat::format(GetParam().key, GetParam().arguments), GetParam().expected);
}

// Every row has a key of its own: verdicts are kept per key for the whole process.
INSTANTIATE_TEST_SUITE_P(
    Rows, SafeLocalizedFormatTest,
    ::testing::Values(
        TranslationRow{"same_count", "%lld files", "%lld Dateien", {3}, "3 Dateien"},
        TranslationRow{"more_specifiers_than_the_key", "%lld items", "%lld Elemente (%lld)", {3}, "3 items"},
        TranslationRow{"positions_swapped_with_matching_classes",
                       "%1$@ has %2$lld windows",
                       "%2$lld Fenster hat %1$@",
                       {"Mail", 2},
                       "2 Fenster hat Mail"},
        TranslationRow{"position_with_another_class", "%1$@ and %2$lld", "%1$lld und %2$@", {"Mail", 2}, "Mail and 2"},
        TranslationRow{"guarded_c_string", "Open %@", "%s öffnen", {"Notes"}, "Open Notes"},
        TranslationRow{"guarded_wide_string", "Close %@", "%S schließen", {"Notes"}, "Close Notes"},
        TranslationRow{"guarded_wide_character", "Key %d", "Taste %C", {65}, "Key 65"},
        TranslationRow{"literal_percent_is_no_specifier", "%@ done", "100%% %@", {"Sync"}, "100% Sync"},
        TranslationRow{"positionless_specifiers_are_not_compared", "%@ %lld", "%lld: %@", {7, 8}, "7: 8"},
        TranslationRow{"same_class_other_conversion", "Item %1$d", "Objekt %1$u", {7}, "Objekt 7"},
        TranslationRow{"float_for_an_integer", "Count %1$d", "Anzahl %1$f", {7}, "Count 7"},
        TranslationRow{"no_specifiers", "Clear All", "Alles löschen", {}, "Alles löschen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeLocalizedFormat, a_verdict_is_kept_for_the_key) {
    // Used in no other test, since an earlier verdict on the same key would decide this one.
    const char* key = "Kept %1$lld";
    // The key's integer becomes an object here, so the first call rejects the translation and that
    // verdict is stored.
    Translations incompatible({{key, QStringLiteral("Behalten %1$@")}});
    QCoreApplication::installTranslator(&incompatible);
    EXPECT_EQ(SafeLocalizedFormat::format(key, 1), "Kept 1");
    QCoreApplication::removeTranslator(&incompatible);

    Translations compatible({{key, QStringLiteral("Behalten %1$lld")}});
    QCoreApplication::installTranslator(&compatible);
    // This translation would agree with the key, yet English comes back: the stored verdict is
    // used without looking at the new text.
    EXPECT_EQ(SafeLocalizedFormat::format(key, 2), "Kept 2") << "the first verdict stands";
    QCoreApplication::removeTranslator(&compatible);
}

struct FillRow {
    const char* name;
    QString format;
    QVariantList arguments;
    QString expected;
};
void PrintTo(const FillRow& row, std::ostream* out) {
    *out << row.name;
}

class FillTest : public ::testing::TestWithParam<FillRow> {};

TEST_P(FillTest, fills_printf_style_specifiers) {
    EXPECT_EQ(SafeLocalizedFormat::fill(GetParam().format, GetParam().arguments), GetParam().expected);
}

// For a star width the arguments supply the width first and then the value, so {4, 5} gives "
// 5". An argument that is missing leaves its place empty, and a percent sign at the very end is
// kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Rows, FillTest,
    ::testing::Values(FillRow{"objects_in_order", "%@ · %@", {"a", "b"}, "a · b"},
                      FillRow{"numbered_arguments", "%2$@ before %1$@", {"x", "y"}, "y before x"},
                      FillRow{"integers_and_width", "[%5lld|%-3d|%03u]", {42, 7, 9}, "[   42|7  |009]"},
                      FillRow{"hex", "%x %X %o", {255, 255, 8}, "ff FF 10"},
                      FillRow{"precision", "%.1f%% %.2e", {12.345, 1234.5}, "12.3% 1.23e+03"},
                      FillRow{"star_width", "%*d|", {4, 5}, "   5|"},
                      FillRow{"string_precision", "%.3s", {"abcdef"}, "abc"},
                      FillRow{"missing_argument", "%@ and %@", {"one"}, "one and "},
                      FillRow{"trailing_percent", "100%", {}, "100%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeLocalizedFormat, fills_decimals_in_the_current_locale) {
    // A default-made QLocale copies the current default, which is what gets restored at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 2.26 is rounded to one decimal and takes the German comma, while 1000 stays without the
    // grouping point that the locale would otherwise use.
    EXPECT_EQ(SafeLocalizedFormat::fill(QStringLiteral("%.1f GB of %lld"), {2.26, 1000}), "2,3 GB of 1000");
    QLocale::setDefault(previous);
}

} // namespace
