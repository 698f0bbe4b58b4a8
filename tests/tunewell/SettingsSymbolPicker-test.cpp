#include "tunewell/SettingsSymbolPicker.h"

#include "core/SymbolCatalog.h"
#include "support/AppearancePalettes.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::SymbolCatalog;

class SettingsSymbolPickerTest : public testing::Test {
protected:
    QStringList chosen;
    SettingsSymbolPicker picker{QStringLiteral("globe"), [this](const QString& name) { chosen << name; }};

    SettingsSymbolPickerTest() {
        picker.resize(520, 420);
        picker.show();
        QCoreApplication::processEvents();
    }
    void type(const QString& text) {
        picker.searchField().clear();
        QTest::keyClicks(&picker.searchField(), text);
    }
    void click(const QString& name) {
        const auto found = picker.grid().findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        picker.grid().scrollToItem(found.first());
        QTest::mouseClick(picker.grid().viewport(), Qt::LeftButton, {},
                          picker.grid().visualItemRect(found.first()).center());
    }
};

TEST_F(SettingsSymbolPickerTest, lists_the_whole_catalogue_with_the_current_symbol_selected) {
    EXPECT_EQ(picker.shownSymbols(), SymbolCatalog::names());
    const auto selected = picker.grid().selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->text(), QStringLiteral("globe"));
}

struct SearchCase {
    const char* name;
    const char* query;
    std::vector<const char*> expected; // empty: checked by the rule alone
};

class SymbolSearchTest : public SettingsSymbolPickerTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(SymbolSearchTest, filters_the_catalogue_by_every_word_typed) {
    type(QLatin1String(GetParam().query));
    QStringList expected;
    for (const QString& name : SymbolCatalog::names())
        if (SettingsSymbolPicker::matches(name, QLatin1String(GetParam().query))) expected << name;
    EXPECT_EQ(picker.shownSymbols(), expected);
    for (const char* name : GetParam().expected)
        EXPECT_TRUE(picker.shownSymbols().contains(QLatin1String(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Queries, SymbolSearchTest,
    testing::Values(SearchCase{"one_word", "arrow", {"arrow.right", "arrow.up.right", "arrow.clockwise"}},
                    SearchCase{"ignores_case", "CLOUD", {"cloud.fill", "cloud.rain.fill"}},
                    SearchCase{"every_word", "circle fill", {"xmark.circle.fill", "plus.circle.fill"}},
                    SearchCase{"blank_shows_all", "   ", {"plus", "globe"}}, SearchCase{"nothing_matches", "zzzz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSymbolPickerTest, search_rule_needs_every_word_in_the_name) {
    EXPECT_TRUE(SettingsSymbolPicker::matches(QStringLiteral("xmark.circle.fill"), QStringLiteral("Fill xmark")));
    EXPECT_FALSE(SettingsSymbolPicker::matches(QStringLiteral("xmark.circle.fill"), QStringLiteral("xmark plus")));
    type(QStringLiteral("zzzz"));
    EXPECT_TRUE(picker.shownSymbols().isEmpty());
    type(QString());
    EXPECT_EQ(picker.shownSymbols().size(), SymbolCatalog::names().size());
}

TEST_F(SettingsSymbolPickerTest, choosing_writes_the_name_reports_it_and_copies_it) {
    QSignalSpy changes(&picker, &SettingsSymbolPicker::selectedSymbolChanged);
    type(QStringLiteral("star"));
    click(QStringLiteral("star.fill"));
    click(QStringLiteral("star"));
    EXPECT_EQ(picker.selectedSymbol(), QStringLiteral("star"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("star.fill"), QStringLiteral("star")}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("star"));
    // Choosing the current one again reports it again but changes nothing.
    click(QStringLiteral("star"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(chosen.size(), 3);
}

class SymbolPickerRenderTest : public testing::TestWithParam<quayline::test::Appearance> {};

TEST_P(SymbolPickerRenderTest, draws_its_symbols_in_the_text_colour_of_the_appearance) {
    SettingsSymbolPicker picker(QStringLiteral("cloud.rain.fill"));
    picker.setPalette(quayline::test::appearancePalette(GetParam()));
    picker.resize(520, 300);
    picker.show();
    QTest::keyClicks(&picker.searchField(), QStringLiteral("cloud"));
    QCoreApplication::processEvents();
    quayline::test::renderOnWindow(picker).save(
        QStringLiteral("settings-symbol-picker-cloud-%1.png").arg(quayline::test::appearanceName(GetParam())));
    const QIcon icon = picker.grid().findItems(QStringLiteral("cloud.fill"), Qt::MatchExactly).first()->icon();
    const QImage drawn = icon.pixmap(24, 24).toImage();
    QColor darkest = Qt::transparent; // the most opaque pixel
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(drawn.pixel(x, y)) > darkest.alpha()) darkest = drawn.pixelColor(x, y);
    const bool dark = GetParam() == quayline::test::Appearance::dark;
    EXPECT_EQ(darkest.toRgb().red(), dark ? 255 : 0);
    EXPECT_NEAR(darkest.alpha(), 194, 2); // the primary colour at 0.76
}

INSTANTIATE_TEST_SUITE_P(Appearances, SymbolPickerRenderTest,
                         testing::Values(quayline::test::Appearance::light, quayline::test::Appearance::dark),
                         [](const auto& info) { return std::string(quayline::test::appearanceName(info.param)); });

} // namespace
} // namespace tunewell
