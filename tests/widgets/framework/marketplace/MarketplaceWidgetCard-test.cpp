/*
 * Checks how a marketplace card and its status label present a catalogue entry. The label is
 * tested from a table, each row pairing an action state with the text, symbol and colour it must
 * give. The card tests start from one sample entry, show the card in a real window, and then read
 * back its texts, its click handling and the positions in its footer.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetCard.h"

#include "support/TemporarySettingsStore.h"
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"
#include "widgets/framework/marketplace/MarketplaceWidgetStatusLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = MarketplaceWidgetActionState::Kind;

// The tags in the name matter. QLabel guesses the text format by default and would draw them as
// bold type, so the plain-text checks have something to catch.
MarketplaceWidgetEntry ticker() {
    MarketplaceWidgetEntry entry;
    entry.id = QStringLiteral("com.example.ticker");
    entry.name = QStringLiteral("<b>Ticker</b>");
    entry.author = QStringLiteral("Ada");
    entry.description = QStringLiteral("Prices.");
    entry.iconSymbol = QStringLiteral("chart.line.uptrend.xyaxis");
    return entry;
}

// One table row. The name also becomes the suffix of the generated test name, so it must be unique
// and hold only letters, digits and underscores.
struct StatusCase {
    const char* name;
    MarketplaceWidgetActionState state;
    QString text;
    QString symbol;
    QColor symbolColor;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// StatusCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class MarketplaceWidgetStatusLabelTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(MarketplaceWidgetStatusLabelTest, draws_the_states_text_and_symbol_in_its_font) {
    const StatusCase& c = GetParam();
    // Size and weight are set explicitly so that the font comparison below can tell the passed
    // font from the one a label has by default.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    MarketplaceWidgetStatusLabel label(c.state, font);
    EXPECT_EQ(label.text(), c.text);
    EXPECT_EQ(label.symbol(), c.symbol);
    EXPECT_EQ(label.symbolColor(), c.symbolColor);
    EXPECT_EQ(label.font(), font);
    // A state without text must take up no room. QSize::isEmpty is true as soon as either side is
    // zero or less, so a label that has a height but no width passes.
    if (c.text.isEmpty()) EXPECT_TRUE(label.sizeHint().isEmpty() || label.sizeHint().width() <= 0);
    for (QLabel* shown : label.findChildren<QLabel*>())
        if (!shown->text().isEmpty()) EXPECT_EQ(shown->textFormat(), Qt::PlainText);
}

// Rows without a symbol expect QString() and QColor(). An invalid colour is not equal to any valid
// one, black included, so a label that reports black there fails.
INSTANTIATE_TEST_SUITE_P(
    States, MarketplaceWidgetStatusLabelTest,
    ::testing::Values(
        StatusCase{"installed", MarketplaceWidgetActionState::of(Kind::installed), QStringLiteral("Installed"),
                   QStringLiteral("checkmark.circle.fill"), QColor(52, 199, 89)},
        StatusCase{"on_trial", MarketplaceWidgetActionState::of(Kind::onTrial), QStringLiteral("On trial"),
                   QStringLiteral("play.circle.fill"), QColor(255, 149, 0)},
        StatusCase{"requires_app_update", MarketplaceWidgetActionState::of(Kind::requiresAppUpdate),
                   QStringLiteral("Requires app update"), QString(), QColor()},
        StatusCase{"install", MarketplaceWidgetActionState::install(false), QString(), QString(), QColor()},
        StatusCase{"update", MarketplaceWidgetActionState::install(true), QString(), QString(), QColor()}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

class MarketplaceWidgetCardTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the store exists before a body makes its
    // card and outlives the cards on that body's stack.
    test::TemporarySettingsStore settings;
};

TEST_F(MarketplaceWidgetCardTest, shows_the_entry_with_its_artwork_and_opens_on_a_click) {
    int opens = 0;
    int gets = 0;
    auto* get = new QPushButton(QStringLiteral("Get"));
    QObject::connect(get, &QPushButton::clicked, [&] { ++gets; });
    MarketplaceWidgetCard card(
        ticker(), [&] { ++opens; }, get);
    card.resize(320, 320);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // Catalogue texts are shown as they are.
    EXPECT_EQ(card.title(), QStringLiteral("<b>Ticker</b>"));
    EXPECT_EQ(card.subtitle(), QStringLiteral("Prices."));
    for (QLabel* label : card.findChildren<QLabel*>())
        if (!label->text().isEmpty()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    ASSERT_NE(card.artwork(), nullptr);
    EXPECT_EQ(card.artwork()->cornerRadius(), 10);
    EXPECT_EQ(card.artwork()->maxPixelWidth(), 600);
    EXPECT_EQ(card.artwork()->widget(), ticker());
    EXPECT_EQ(card.actionView(), get);
    EXPECT_TRUE(card.isAncestorOf(get));

    // The click lands on the artwork, a child, and not on the card's own surface, so opening has
    // to work through the children too.
    QTest::mouseClick(card.artwork(), Qt::LeftButton, {}, card.artwork()->rect().center());
    EXPECT_EQ(opens, 1);
    // The action view takes its own clicks.
    QTest::mouseClick(get, Qt::LeftButton, {}, get->rect().center());
    EXPECT_EQ(gets, 1);
    // Still 1 from the artwork click. A button click that also reached the card would make it 2.
    EXPECT_EQ(opens, 1);
}

TEST_F(MarketplaceWidgetCardTest, the_description_always_takes_two_lines_and_the_author_gives_way_to_the_action) {
    MarketplaceWidgetEntry shortOne = ticker();
    MarketplaceWidgetEntry longOne = ticker();
    longOne.description = QStringLiteral("A ticker of prices from many markets, refreshed every minute, with a "
                                         "sparkline for each symbol and a colour for its change since the open.");
    longOne.author = QStringLiteral("The Very Long Name Of An Author Collective That Writes Widgets Together");
    MarketplaceWidgetCard shortCard(
        shortOne, {}, new MarketplaceWidgetStatusLabel(MarketplaceWidgetActionState::of(Kind::installed), QFont()));
    auto* status = new MarketplaceWidgetStatusLabel(MarketplaceWidgetActionState::of(Kind::installed), QFont());
    MarketplaceWidgetCard longCard(longOne, {}, status);
    for (MarketplaceWidgetCard* card : {&shortCard, &longCard}) {
        // QWidget::heightForWidth gives -1 when the layout has no height that depends on width.
        // The card then gets 320 instead of a negative height.
        card->resize(260, card->heightForWidth(260) > 0 ? card->heightForWidth(260) : 320);
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    }
    // The two entries differ only in description and author, so equal hints show that a one-line
    // description reserves as much height as a cut one.
    EXPECT_EQ(shortCard.sizeHint().height(), longCard.sizeHint().height());
    EXPECT_EQ(shortCard.shownSubtitle(), QStringLiteral("Prices."));
    // One line break means exactly two lines, and the closing ellipsis, a single U+2026 character,
    // shows that the rest was cut.
    EXPECT_EQ(longCard.shownSubtitle().count(u'\n'), 1);
    EXPECT_TRUE(longCard.shownSubtitle().endsWith(QChar(0x2026)));

    EXPECT_EQ(shortCard.shownAuthor(), QStringLiteral("Ada"));
    EXPECT_TRUE(longCard.shownAuthor().endsWith(QChar(0x2026)));
    EXPECT_FALSE(longCard.shownAuthor().contains(u'\n'));
    // The action view keeps its width at the trailing end, at least 8 points past the author.
    const auto* author = longCard.footer()->findChild<QWidget*>(QStringLiteral("author"));
    ASSERT_NE(author, nullptr);
    // Geometries are in the parent's coordinates, so comparing them like this relies on author and
    // status both sitting directly in the footer.
    EXPECT_GE(status->geometry().left(), author->geometry().right() + 8);
    EXPECT_GE(status->width(), status->sizeHint().width());
    EXPECT_EQ(status->geometry().right(), longCard.footer()->rect().right());
}

} // namespace
} // namespace quayline
