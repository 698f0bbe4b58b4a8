/*
 * Checks that each switcher feature name is fixed by the language in force at its first use and
 * ignores later translator changes. The result depends on the order of calls, and an earlier use
 * of either name in the same process would break it.
 */
#include "settings/store/SwitcherFeatureNames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

using namespace quayline;

class FrenchNames : public QTranslator {
public:
    // No translation file is loaded, so the base class would report empty and installTranslator
    // would return false.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, mainStringTableContext) != 0) return {};
        if (qstrcmp(sourceText, "Alt Tab Window Switcher") == 0) return QStringLiteral("Sélecteur de fenêtres");
        if (qstrcmp(sourceText, "Current App Alt-Tab") == 0) return QStringLiteral("Alt-Tab de l’app active");
        return {};
    }
};

TEST(SwitcherFeatureNames, keep_the_language_of_their_first_use_for_the_run) {
    FrenchNames french;
    QCoreApplication::installTranslator(&french);
    EXPECT_EQ(currentAppSwitcherFeatureName(), QStringLiteral("Alt-Tab de l’app active"));
    QCoreApplication::removeTranslator(&french);

    // First use of this name, with the translator already removed, so the English source text is
    // what stays.
    EXPECT_EQ(allWindowSwitcherFeatureName(), QStringLiteral("Alt Tab Window Switcher"));
    QCoreApplication::installTranslator(&french);
    EXPECT_EQ(allWindowSwitcherFeatureName(), QStringLiteral("Alt Tab Window Switcher"));
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(currentAppSwitcherFeatureName(), QStringLiteral("Alt-Tab de l’app active"));
}

} // namespace
