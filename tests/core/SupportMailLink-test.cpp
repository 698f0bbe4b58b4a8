/*
 * Checks the mailto link for support mail: its exact encoded form in English, the default address,
 * translated texts with characters that have a meaning in a query, and the absence of a link when
 * there is no address. The translated case installs a small translator just while the link is
 * built.
 */
#include "core/SupportMailLink.h"

#include "BuildInfo.h"
#include "settings/store/OptionEnumeration.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <QUrlQuery>

namespace {

using namespace quayline;

class GermanSupportTexts : public QTranslator {
public:
    // No message file is loaded, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        // A null string tells Qt that this translator has no entry, and the lookup goes on, in the
        // end to the source text.
        if (qstrcmp(context, mainStringTableContext) != 0) return {};
        if (qstrcmp(sourceText, "Quayline Pro Support") == 0) return QStringLiteral("Hilfe & Support=Quayline+");
        if (qstrcmp(sourceText, "Describe the issue here:") == 0) return QStringLiteral("Beschreibe das Problem hier:");
        return {};
    }
};

TEST(SupportMailLink, encodes_the_english_subject_before_the_body) {
    const auto url = supportMailURL(QStringLiteral("help@example.org"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(),
              "mailto:help@example.org?subject=Quayline%20Pro%20Support&body=Describe%20the%20issue%20here:");
}

TEST(SupportMailLink, goes_to_the_support_address_of_the_build) {
    const auto url = supportMailURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url->path(), QString::fromUtf8(BuildInfo::supportAddress));
}

TEST(SupportMailLink, carries_translations_whole_whatever_characters_they_hold) {
    GermanSupportTexts german;
    QCoreApplication::installTranslator(&german);
    const auto url = supportMailURL(QStringLiteral("help@example.org"));
    QCoreApplication::removeTranslator(&german);
    ASSERT_TRUE(url);

    const QUrlQuery query(*url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Left unencoded, the "&" in the subject would end it after "Hilfe " and make three items
    // instead of two.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, QStringLiteral("subject"));
    EXPECT_EQ(items[0].second, QStringLiteral("Hilfe & Support=Quayline+"));
    EXPECT_EQ(items[1].first, QStringLiteral("body"));
    EXPECT_EQ(items[1].second, QStringLiteral("Beschreibe das Problem hier:"));
    // A "+" would read as a space in many mail programs.
    EXPECT_FALSE(url->toEncoded().contains('+'));
}

TEST(SupportMailLink, gives_no_link_without_an_address) {
    EXPECT_EQ(supportMailURL(QString()), std::nullopt);
    // An address of nothing but spaces counts as missing, just like a null string.
    EXPECT_EQ(supportMailURL(QStringLiteral("  ")), std::nullopt);
}

} // namespace
