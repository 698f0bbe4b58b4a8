/*
 * Checks a gallery card and the tinted face by showing real widgets, sending them mouse and hover
 * events and reading back pixels, shown text and the highlight value. A card's behaviour turns on
 * whether it was given an open action: with one it opens on a completed click and highlights under
 * the pointer, without one it stays inert and lets presses through to its parent. Highlight
 * changes take time at the normal animation speed, so those tests wait for an end value, while at
 * speed four they can compare at once.
 */
#include "widgets/framework/WidgetGalleryCard.h"

#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/framework/WidgetTintedFace.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Counts the presses that reach it, as a grid under a card would.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        // Accepting ends the press here instead of passing it on to a parent.
        event->accept();
    }
};

TEST(WidgetTintedFaceTest, paints_the_tint_of_its_id) {
    struct Case {
        QString id;
        QColor tint;
    };
    // "" hashes to the offset basis: red; "abc": green.
    for (const Case& c : {Case{QString(), QColor(255, 59, 48)}, Case{QStringLiteral("abc"), QColor(52, 199, 89)}}) {
        WidgetTintedFace face(c.id, QStringLiteral("N"), QString());
        face.resize(200, WidgetTintedFace::faceHeight);
        QImage painted(face.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::black);
        // The window background is left out of the flags, so the black fill stays under the
        // translucent gradient and the expected colour can be worked out.
        face.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        // Over black, the gradient shows the tint at 85 % near its top leading corner.
        const QColor corner = painted.pixelColor(12, 4);
        // For the red tint 255 * 0.85 is about 217 and 59 * 0.85 about 50. The tolerance of 12
        // leaves room for the gradient having moved on a little at the sampled pixel.
        EXPECT_NEAR(corner.red(), c.tint.red() * 0.85, 12) << c.id.toStdString();
        EXPECT_NEAR(corner.green(), c.tint.green() * 0.85, 12) << c.id.toStdString();
        EXPECT_NEAR(corner.blue(), c.tint.blue() * 0.85, 12) << c.id.toStdString();
    }
}

TEST(WidgetGalleryCardTest, a_card_without_an_open_action_leaves_clicks_to_what_lies_under_it) {
    PressCounter grid;
    // The grid is the card's parent and deletes it, so the plain pointer needs no cleanup.
    auto* card = new WidgetGalleryCard(QStringLiteral("Title"), QString(), 1, false, {}, nullptr, nullptr, &grid);
    grid.resize(200, 200);
    card->setGeometry(0, 0, 150, 100);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The event goes to the card itself; the counter can reach 1 only if the card ignores the
    // press and Qt hands it to the parent.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(grid.presses, 1);
}

TEST(WidgetGalleryCardTest, a_click_opens_only_when_it_ends_on_the_card) {
    test::TemporarySettingsStore settings;
    int opens = 0;
    WidgetGalleryCard card(
        QStringLiteral("Title"), QString(), 1, true, [&] { ++opens; }, nullptr, nullptr);
    card.resize(150, 100);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(opens, 1);
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(20, 20));
    // The card is 150 wide, so x = 400 lies outside it and the press is abandoned.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_EQ(opens, 1);
    QTest::mouseClick(&card, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(opens, 1);
}

TEST(WidgetGalleryCardTest, the_title_keeps_to_one_line_and_a_long_word_is_cut_within_its_line) {
    const QString longTitle = QStringLiteral("An Extraordinarily Long Widget Name That Would Not Fit Anywhere");
    // The subtitle's own line breaks are not kept: they become spaces and the text is wrapped
    // afresh. The first word is too wide for a line and is cut there, and the second line goes on
    // with "long words".
    WidgetGalleryCard card(longTitle, QStringLiteral("Supercalifragilisticexpialidociously\nlong\n\nwords here"), 2,
                           false, {}, nullptr, nullptr);
    WidgetGalleryCard plain(QStringLiteral("T"), QString(), 2, false, {}, nullptr, nullptr);
    // A long title does not ask for a wider card.
    EXPECT_EQ(card.minimumSizeHint().width(), plain.minimumSizeHint().width());
    card.resize(110, 200);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // The full title stays available although the painted one ends in an ellipsis.
    EXPECT_EQ(card.title(), longTitle);
    EXPECT_TRUE(card.shownTitle().endsWith(QChar(0x2026)));
    const QStringList lines = card.shownSubtitle().split(u'\n');
    // Asserted rather than expected, because the checks below rely on there being a first and a
    // second line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().endsWith(QChar(0x2026))) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("long words"))) << lines.last().toStdString();
}

TEST(WidgetGalleryCardTest, the_hover_highlight_animates_at_the_normal_speed) {
    test::TemporarySettingsStore settings;
    WidgetGalleryCard card(
        QStringLiteral("Title"), QString(), 1, false, [] {}, nullptr, nullptr);
    card.resize(150, 100);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // The pointer may already rest on the card, so the test first brings the highlight down to
    // exactly 0.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    ASSERT_TRUE(test::waitUntil([&] { return card.highlight() == 0; }));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&card, &enter);
    // The hover state flips with the event, while the highlight is still on its way; the check
    // below 1 must therefore come before the event loop runs again.
    EXPECT_TRUE(card.isHovered());
    EXPECT_LT(card.highlight(), 1);
    EXPECT_TRUE(test::waitUntil([&] { return card.highlight() == 1; }));
}

TEST(WidgetTintedFaceTest, picks_the_tint_from_the_fnv_hash_of_the_id) {
    // These are the indexes of the two tints painted in the test above: 7 for the red of the empty
    // id, 1 for the green of "abc".
    EXPECT_EQ(WidgetTintedFace::tintIndex(QString()), 7);
    EXPECT_EQ(WidgetTintedFace::tintIndex(QStringLiteral("abc")), 1);
    EXPECT_EQ(
        WidgetTintedFace(QStringLiteral("x"), QStringLiteral("Name"), QStringLiteral("clock")).sizeHint().height(),
        WidgetTintedFace::faceHeight);
}

TEST(WidgetGalleryCardTest, reserves_its_subtitle_lines_and_cuts_a_longer_subtitle) {
    WidgetGalleryCard card(QStringLiteral("Title"), QStringLiteral("one two three four five six seven eight nine ten"),
                           1, false, {}, nullptr, nullptr);
    card.resize(120, 200);
    card.show();
    EXPECT_FALSE(card.shownSubtitle().contains(u'\n'));
    EXPECT_TRUE(card.shownSubtitle().endsWith(QChar(0x2026)));
    // Both cards have the same short text, so the difference in height comes from the reserved
    // lines alone.
    WidgetGalleryCard twoLines(QStringLiteral("Title"), QStringLiteral("short"), 2, false, {}, nullptr, nullptr);
    WidgetGalleryCard oneLine(QStringLiteral("Title"), QStringLiteral("short"), 1, false, {}, nullptr, nullptr);
    EXPECT_GT(twoLines.sizeHint().height(), oneLine.sizeHint().height());
}

TEST(WidgetGalleryCardTest, a_card_without_an_open_action_ignores_clicks_and_is_never_highlighted) {
    WidgetGalleryCard card(QStringLiteral("Title"), QString(), 1, false, {}, nullptr, nullptr);
    card.resize(150, 100);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // Taken before the hover, so that equal pixels afterwards prove the hover left no trace on the
    // card.
    const QImage before = card.grab().toImage();
    QTest::mouseMove(&card, card.rect().center());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&card, &enter);
    EXPECT_FALSE(card.opens());
    EXPECT_EQ(card.grab().toImage(), before);
    // There is no counter to compare: the click just has to pass without the missing action being
    // called.
    QTest::mouseClick(&card, Qt::LeftButton);
}

TEST(WidgetGalleryCardTest, at_animation_speed_four_the_highlight_comes_and_goes_at_once) {
    test::TemporarySettingsStore settings;
    // Set before the card is built and hovered, so the highlight is at its end value as soon as an
    // event returns and needs no waiting.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    WidgetGalleryCard card(
        QStringLiteral("Title"), QString(), 1, false, [] {}, nullptr, nullptr);
    card.resize(150, 100);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // The offscreen pointer may rest on the card when it is shown.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    // The reference for both comparisons: the hovered card must differ from it, and the card must
    // match it again after the pointer leaves.
    const QImage resting = card.grab().toImage();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovered());
    EXPECT_EQ(card.highlight(), 1);
    EXPECT_NE(card.grab().toImage(), resting);
    QApplication::sendEvent(&card, &leave);
    EXPECT_EQ(card.highlight(), 0);
    EXPECT_EQ(card.grab().toImage(), resting);
}

} // namespace
} // namespace quayline
