/*
 * Checks the panel of choice cards: its heading, its selection, the layout of its cards and how
 * they are painted. A fixture owns the selected value and hands the panel a getter and a setter,
 * so every click can be followed from the card to the stored value and back to the highlighted
 * index. Layout is read after the panel has been resized and shown. Most tests set the animation
 * speed to 4, at which the selection changes at once, so that states and pixels are final when
 * they are read.
 */
#include "settingswindow/controls/SettingsChoiceCards.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/SettingsChoiceCard.h"
#include "support/AppearancePalettes.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::Appearance;

// Blends a translucent colour onto an opaque one, giving an opaque result. Layers have to be
// applied from the bottom up, because the order changes the colour.
QColor over(QColor below, QColor above) {
    const float a = above.alphaF();
    return QColor::fromRgbF(above.redF() * a + below.redF() * (1 - a), above.greenF() * a + below.greenF() * (1 - a),
                            above.blueF() * a + below.blueF() * (1 - a));
}

// Returns the text colour still translucent. It has to go through over() before it can be compared
// with a pixel, since distance() ignores alpha.
QColor primaryAt(const QPalette& palette, double opacity) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(float(opacity));
    return colour;
}

// The largest difference in a single channel, so a tolerance of 4 allows each of the three to be
// off by 4.
int distance(QColor a, QColor b) {
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

enum class Pick { first, second, third };

// Three cards over a value of its own, with a plain preview of a fixed size.
class ChoiceCardsFixture {
public:
    // The defaults give a panel with a heading and three cards. Each option's value is its index,
    // so a value and a card position can be compared directly.
    explicit ChoiceCardsFixture(const QString& title = QStringLiteral("Dock Style"),
                                const std::optional<QString>& description = QStringLiteral("How the dock sits"),
                                std::vector<QString> titles = {"First", "Second", "Third"}) {
        std::vector<ChoiceCardOption<int>> options;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            auto* preview = new QWidget;
            // A fixed size keeps the panel's size hint independent of what a preview would ask
            // for.
            preview->setFixedSize(30, 20);
            options.push_back({int(i), titles[i], preview});
        }
        // The getter and setter capture this, so the fixture has to stay where it is while the
        // panel exists. The setter stores the value and also logs it, which lets a test see a
        // repeated write that leaves the value unchanged.
        cards =
            std::make_unique<SettingsChoiceCards<int>>(title, description,
                                                       SettingsChoiceCards<int>::Selection{[this] { return value; },
                                                                                           [this](const int& chosen) {
                                                                                               value = chosen;
                                                                                               writes.push_back(chosen);
                                                                                           }},
                                                       std::move(options), 44);
    }

    SettingsChoiceCard* card(std::size_t index) const { return cards->cards().at(index); }

    // Starts on the second card, so that both clicking an earlier card and clicking a later one
    // change something.
    int value = 1;
    std::vector<int> writes;
    // Declared last and so destroyed first, while the value and the log that its functions use
    // still exist.
    std::unique_ptr<SettingsChoiceCards<int>> cards;
};

class SettingsChoiceCardsTest : public testing::Test {
protected:
    // Written before any panel is built. At lower speeds the selection moves on a spring and a
    // test would read values in between.
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }
    test::TemporarySettingsStore m_store;
};

// An absent description and an empty one are separate rows, because both must leave the label out.
struct HeadingCase {
    const char* name;
    QString title;
    std::optional<QString> description;
    bool showsTitle;
    bool showsDescription;
};

class ChoiceCardsHeadingTest : public testing::TestWithParam<HeadingCase> {};

TEST_P(ChoiceCardsHeadingTest, shows_a_heading_only_for_a_title) {
    const HeadingCase& row = GetParam();
    ChoiceCardsFixture fixture(row.title, row.description);
    // The cards have no final geometry until the panel has a size and has been shown, and the
    // positions below depend on it.
    fixture.cards->resize(420, fixture.cards->sizeHint().height());
    fixture.cards->show();
    EXPECT_EQ(fixture.cards->titleLabel() != nullptr, row.showsTitle);
    EXPECT_EQ(fixture.cards->descriptionLabel() != nullptr, row.showsDescription);
    // Without a heading the row of cards is the panel's first content, under the vertical padding.
    const int cardsTop = fixture.card(0)->geometry().top();
    // With a title the exact position depends on the font, so only the order is checked: the cards
    // start below the title's last row.
    if (!row.showsTitle)
        EXPECT_EQ(cardsTop, 8);
    else
        EXPECT_GT(cardsTop, fixture.cards->titleLabel()->geometry().bottom());
}

// The last row has a description but no title and expects neither label, so a description never
// stands alone.
INSTANTIATE_TEST_SUITE_P(Headings, ChoiceCardsHeadingTest,
                         testing::Values(HeadingCase{"both", "Dock Style", QString("How it sits"), true, true},
                                         HeadingCase{"no_description", "Dock Style", std::nullopt, true, false},
                                         HeadingCase{"empty_description", "Dock Style", QString(), true, false},
                                         HeadingCase{"empty_title_hides_description", "", QString("How it sits"), false,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsChoiceCardsTest, a_click_writes_the_cards_value_and_moves_the_selection) {
    ChoiceCardsFixture fixture;
    fixture.cards->resize(420, fixture.cards->sizeHint().height());
    fixture.cards->show();
    EXPECT_EQ(fixture.cards->selectedIndex(), std::optional<std::size_t>(1));

    // The click goes through the setter, and the index is then looked up from the value. The
    // previous card has to lose both its checked state and its heavier title.
    fixture.card(2)->click();
    EXPECT_EQ(fixture.writes, std::vector<int>{2});
    EXPECT_EQ(fixture.cards->selectedIndex(), std::optional<std::size_t>(2));
    EXPECT_TRUE(fixture.card(2)->isChecked());
    EXPECT_FALSE(fixture.card(1)->isChecked());
    EXPECT_EQ(fixture.card(2)->titleLabel()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(fixture.card(1)->titleLabel()->font().weight(), QFont::Normal);

    // The selected card writes its value again and stays selected: there is no deselection.
    fixture.card(2)->click();
    EXPECT_EQ(fixture.writes, (std::vector<int>{2, 2}));
    EXPECT_EQ(fixture.cards->selectedIndex(), std::optional<std::size_t>(2));

    // A stored value that no option has selects none.
    fixture.value = 7;
    // Changing the value from outside sends no signal to the panel, so it keeps the old selection
    // until refresh() reads the getter again.
    fixture.cards->refresh();
    EXPECT_EQ(fixture.cards->selectedIndex(), std::nullopt);
    for (const SettingsChoiceCard* card : fixture.cards->cards())
        EXPECT_EQ(card->titleLabel()->font().weight(), QFont::Normal);
}

TEST_F(SettingsChoiceCardsTest, six_options_stand_in_one_row_of_equal_cards_with_cut_titles) {
    ChoiceCardsFixture fixture(QStringLiteral("Style"), std::nullopt,
                               {"One", "Two", "Three", "Four", "Five", "A title far too long for a narrow card"});
    // Narrow on purpose: 300 points for six cards leaves less than 50 for each, so the last title
    // cannot fit.
    fixture.cards->resize(300, fixture.cards->sizeHint().height());
    fixture.cards->show();
    const QRect first = fixture.card(0)->geometry();
    for (const SettingsChoiceCard* card : fixture.cards->cards()) {
        EXPECT_EQ(card->geometry().top(), first.top());
        // One point of tolerance, because the width is shared out in whole points and need not
        // divide evenly.
        EXPECT_NEAR(card->width(), first.width(), 1);
    }
    const QLabel* longTitle = fixture.card(5)->titleLabel();
    // The title is cut with an ellipsis character. The cut text has to fit its label, while the
    // accessible name keeps the full wording for screen readers.
    EXPECT_TRUE(longTitle->text().endsWith(QChar(0x2026))) << longTitle->text().toStdString();
    EXPECT_LE(longTitle->fontMetrics().horizontalAdvance(longTitle->text()), longTitle->width());
    EXPECT_EQ(fixture.card(5)->accessibleName(), QStringLiteral("A title far too long for a narrow card"));
}

TEST_F(SettingsChoiceCardsTest, the_ring_moves_at_once_at_speed_four_and_on_a_spring_otherwise) {
    ChoiceCardsFixture fixture;
    fixture.cards->show();
    fixture.card(0)->click();
    EXPECT_EQ(fixture.card(0)->selectionAmount(), 1);
    EXPECT_EQ(fixture.card(1)->selectionAmount(), 0);

    // Takes effect for the next click, on a panel that already exists, so the speed is not fixed
    // when the panel is built.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    fixture.card(2)->click();
    // Read straight after the click, with no turn of the event loop in between: the animation may
    // have started but must not have finished.
    EXPECT_LT(fixture.card(2)->selectionAmount(), 1);
    EXPECT_TRUE(test::waitUntil([&] { return fixture.card(2)->selectionAmount() == 1; }));
    // Card 0 was the selected one before this click. Its amount has to be back at 0 by the time
    // the new card reaches 1.
    EXPECT_EQ(fixture.card(0)->selectionAmount(), 0);
}

class ChoiceCardPixelsTest : public testing::TestWithParam<Appearance> {
protected:
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }
    test::TemporarySettingsStore m_store;
};

TEST_P(ChoiceCardPixelsTest, rings_the_selected_card_in_the_accent_and_outlines_the_rest_faintly) {
    ChoiceCardsFixture fixture;
    QPalette palette = test::appearancePalette(GetParam());
    palette.setColor(QPalette::Highlight, QColor(0xe0, 0x30, 0x40)); // the user's accent, through the palette
    fixture.cards->setPalette(palette);
    fixture.cards->resize(420, fixture.cards->sizeHint().height());
    fixture.cards->show();
    const QImage image = test::renderOnWindow(*fixture.cards);
    image.save(QStringLiteral("choice-cards-%1.png").arg(QLatin1String(test::appearanceName(GetParam()))));

    const QRect selected = fixture.card(1)->geometry();
    const QRect plain = fixture.card(0)->geometry();
    // Samples along the middle row stay clear of the rounded corners, where the edge would be
    // blended with the panel.
    const int middle = selected.center().y();
    // The 2-point ring lies inside the selected card's left edge.
    EXPECT_LT(distance(image.pixelColor(selected.left() + 1, middle), palette.color(QPalette::Highlight)), 40);
    EXPECT_GT(distance(image.pixelColor(plain.left(), middle), palette.color(QPalette::Highlight)), 100);
    // The other card's 1-point line: the primary colour at 0.18 over the faint fill.
    const QColor panel = image.pixelColor(plain.left() - 4, middle);
    // With black text on a white panel, the fill would be 0.98 × 255, about 250, and the line over
    // it 0.82 × 250, about 205. The selected fill at 0.06 would be about 240.
    const QColor plainFill = over(panel, primaryAt(palette, 0.02));
    EXPECT_LT(distance(image.pixelColor(plain.left(), middle), over(plainFill, primaryAt(palette, 0.18))), 8);
    // Three points in is past both the 1-point line and the 2-point ring, so the same offset reads
    // the bare fill on either card.
    EXPECT_LT(distance(image.pixelColor(plain.left() + 3, middle), plainFill), 4);
    // The selected fill is deeper than the plain one.
    EXPECT_LT(distance(image.pixelColor(selected.left() + 3, middle), over(panel, primaryAt(palette, 0.06))), 4);
}

INSTANTIATE_TEST_SUITE_P(Appearances, ChoiceCardPixelsTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(test::appearanceName(info.param)); });

// A drawing larger than any preview area.
class RedBlock : public QWidget {
protected:
    // Paints its whole rectangle in one colour, so any red outside the preview area shows that the
    // clipping failed.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

TEST_F(SettingsChoiceCardsTest, clips_a_preview_larger_than_its_area_to_the_rounded_corners) {
    auto* big = new RedBlock;
    // Wider than the 200-point panel and taller than the 40-point area, so it overflows in both
    // directions.
    big->setFixedSize(400, 200);
    // The setter is empty, which is enough here because the card is only painted and never
    // clicked. An empty title also leaves out the heading.
    SettingsChoiceCards<int> cards({}, std::nullopt, {[] { return 0; }, {}}, {{0, QStringLiteral("Big"), big}}, 40);
    cards.setPalette(test::appearancePalette(Appearance::light));
    cards.resize(200, cards.sizeHint().height());
    cards.show();
    const QImage image = test::renderOnWindow(cards);
    image.save(QStringLiteral("choice-cards-clipped.png"));
    // The area is given in the card's own coordinates. Adding the card's position converts it to
    // those of the panel, which is what the image shows.
    const QRect area = cards.cards()[0]->previewArea().translated(cards.cards()[0]->pos());
    EXPECT_EQ(area.height(), 40);
    EXPECT_EQ(image.pixelColor(area.center()), QColor(Qt::red));
    // The corner pixel belongs to the area's rectangle but not to its rounded shape, so clipping
    // to the rectangle alone would fail here.
    EXPECT_NE(image.pixelColor(area.topLeft()), QColor(Qt::red));                       // the rounded corner
    EXPECT_NE(image.pixelColor(area.center().x(), area.bottom() + 3), QColor(Qt::red)); // below the area
}

} // namespace
} // namespace quayline
