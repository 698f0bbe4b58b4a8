/*
 * Drives a card whose content stays hidden until its flag flips, from three sides: clicks on the
 * header, the owner's setExpanded and a search on the page around it. A click or a search reports
 * the new flag through expandedChanged before the content is shown, while setExpanded reports
 * nothing. The chevron and the frame around the content move on springs at speed 1 and jump at
 * speed 4, so the motion tests write the speed to a temporary store and step a simulated clock.
 */
#include "tunewell/SettingsDisclosure.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsViewMarks.h"

#include "SettingsSearchSimClock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// Returns a widget without a parent, which the caller hands to a card. The target sits on the
// inner row and not on the returned widget, so a search has to look through the children to find
// it.
QWidget* contentWithTarget(const QString& target) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* row = new QLabel(QStringLiteral("Inner setting"));
    row->setFixedHeight(40);
    settingsSearchTarget(row, target);
    layout->addWidget(row);
    return content;
}

TEST(SettingsDisclosureTest, a_click_on_the_summary_flips_the_flag_and_shows_the_content) {
    auto* summary = new QLabel(QStringLiteral("Summary"));
    auto* content = contentWithTarget(QStringLiteral("area.inner"));
    SettingsDisclosure card(false, 10, summary, content);
    card.resize(300, 200);
    card.show();
    std::vector<bool> reported;
    // Every report is kept with its value, so the checks below see the order and any report too
    // many, not just the last state.
    QObject::connect(&card, &SettingsDisclosure::expandedChanged, [&](bool expanded) { reported.push_back(expanded); });
    EXPECT_FALSE(content->isVisible());
    // Collapsed content still carries its targets.
    EXPECT_TRUE(card.holdsSearchTarget(QStringLiteral("area.inner")));

    // On the summary's text, which passes the click to the header.
    QTest::mouseClick(card.header(), Qt::LeftButton, {}, summary->geometry().center());
    EXPECT_TRUE(card.isExpanded());
    EXPECT_TRUE(content->isVisible());
    // Far right, in the empty space before the chevron.
    QTest::mouseClick(card.header(), Qt::LeftButton, {}, QPoint(card.header()->width() - 30, 10));
    EXPECT_FALSE(card.isExpanded());
    // Closing is animated, so the flag is already false while the content can still be visible.
    // Waiting on the content avoids a check in the middle of the motion.
    EXPECT_TRUE(quayline::test::waitUntil([&] { return !content->isVisible(); })) << "once it has closed";
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));

    // The owner's flag is shown without being reported back.
    card.setExpanded(true);
    EXPECT_TRUE(content->isVisible());
    // Still the two reports of the two clicks. An owner that answers expandedChanged by calling
    // setExpanded therefore does not set off a further report.
    EXPECT_EQ(reported.size(), 2u);
}

TEST(SettingsDisclosureTest, a_control_in_the_summary_keeps_its_click_and_the_owner_hears_before_the_content_shows) {
    QWidget window;
    auto* summary = new QWidget;
    auto* summaryRow = new QHBoxLayout(summary);
    auto* button = new QPushButton(QStringLiteral("Mute"));
    auto* label = new QLabel(QStringLiteral("Volume"));
    summaryRow->addWidget(button);
    summaryRow->addWidget(label);
    auto* content = contentWithTarget(QStringLiteral("area.inner"));
    auto* card = new SettingsDisclosure(false, 10, summary, content);
    (new QVBoxLayout(&window))->addWidget(card);
    window.show();
    // The clicks go through the native window, which has to be on screen before it can route them
    // to its children.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int buttonClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++buttonClicks; });
    // Holds the content's visibility at the moment of each report: false for the opening, as
    // nothing is shown yet, then true for the closing, as nothing is hidden yet.
    std::vector<bool> shownWhenHeard;
    QObject::connect(card, &SettingsDisclosure::expandedChanged,
                     [&](bool) { shownWhenHeard.push_back(content->isVisible()); });
    // Through the window, as a pointer picks the view under it.
    const auto clickAt = [&](QWidget* view) {
        // The centre of the view is turned into window coordinates and Qt finds the child there
        // itself. Sending the click straight to the button or the label would skip the choice this
        // test is about.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, view->mapTo(&window, view->rect().center()));
    };

    clickAt(button);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_FALSE(card->isExpanded());
    clickAt(label);
    EXPECT_TRUE(card->isExpanded());
    EXPECT_TRUE(content->isVisible());
    clickAt(label);
    EXPECT_TRUE(quayline::test::waitUntil([&] { return !content->isVisible(); }));
    EXPECT_EQ(shownWhenHeard, (std::vector<bool>{false, true}));
}

// One animation speed and whether a motion is expected to be under way right after a change at
// that speed. The chevron and the content tests share it.
struct ChevronCase {
    double speed;
    bool turns;
    // GoogleTest finds this by argument-dependent lookup and prints the speed in a failure instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ChevronCase& c, std::ostream* out) { *out << "speed " << c.speed; }
};

class SettingsDisclosureChevron : public ::testing::TestWithParam<ChevronCase> {};

TEST_P(SettingsDisclosureChevron, turns_a_quarter_on_a_spring_unless_animations_are_off) {
    // Stands before the card, so the speed is in the store when the card starts to move, and it is
    // destroyed after the card.
    quayline::test::TemporarySettingsStore store;
    quayline::SettingsStore::write(quayline::SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    test::SettingsSearchSimClock clock;
    SettingsDisclosure card(false, 10, new QLabel(QStringLiteral("Summary")), new QLabel(QStringLiteral("Body")));
    EXPECT_EQ(card.chevronRotation(), 0);
    card.setExpanded(true);
    // Read before the clock moves: a spring has started but not ended, while a jump has nothing
    // left to do. At speed 4 the wait below is met at once.
    EXPECT_EQ(card.isChevronTurning(), GetParam().turns);
    ASSERT_TRUE(clock.advanceUntil([&] { return !card.isChevronTurning(); }));
    EXPECT_EQ(card.chevronRotation(), 90);
    card.setExpanded(false);
    ASSERT_TRUE(clock.advanceUntil([&] { return !card.isChevronTurning(); }));
    EXPECT_EQ(card.chevronRotation(), 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SettingsDisclosureChevron,
                         ::testing::Values(ChevronCase{1, true}, ChevronCase{2, true}, ChevronCase{4, false}));

class SettingsDisclosureMotion : public ::testing::TestWithParam<ChevronCase> {};

TEST_P(SettingsDisclosureMotion, the_content_opens_and_closes_on_a_spring_and_the_header_answers_press_and_hover) {
    quayline::test::TemporarySettingsStore store;
    quayline::SettingsStore::write(quayline::SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    test::SettingsSearchSimClock clock;
    QWidget window;
    auto* content = contentWithTarget(QStringLiteral("area.inner"));
    auto* card = new SettingsDisclosure(false, 10, new QLabel(QStringLiteral("Summary")), content);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(card);
    column->addStretch();
    window.resize(300, 300);
    window.show();
    // The frame is the content's parent and clips it. Opening changes the frame's height from 0 to
    // the content's full height, while the content itself is not squeezed.
    QWidget* frame = content->parentWidget();
    ASSERT_TRUE(clock.advanceUntil([&] { return card->header()->height() > 0; }));
    EXPECT_EQ(frame->height(), 0);
    const int openHeight = content->sizeHint().height();

    QTest::mouseClick(card->header(), Qt::LeftButton);
    EXPECT_EQ(card->isContentMoving(), GetParam().turns);
    if (GetParam().turns) {
        EXPECT_LT(card->contentOpening(), 1);
        EXPECT_TRUE(content->isVisible()) << "shown while it opens";
    }
    // Both conditions are awaited, so the check does not depend on the layout taking up the last
    // height in the very step in which the motion ends.
    ASSERT_TRUE(clock.advanceUntil([&] { return !card->isContentMoving() && frame->height() == openHeight; }));
    EXPECT_EQ(content->height(), openHeight) << "the content keeps its height and is clipped while it moves";

    card->setExpanded(false);
    // At speed 1 the content stays visible until the frame has closed, at speed 4 it is hidden by
    // the time setExpanded returns.
    EXPECT_EQ(content->isVisible(), GetParam().turns) << "still shown while it closes";
    ASSERT_TRUE(clock.advanceUntil([&] { return frame->height() == 0 && !content->isVisible(); }));

    // The press shrinks the header to 0.98; the hover highlight fades in.
    QTest::mousePress(card->header(), Qt::LeftButton);
    // An exact comparison of doubles works only if the spring ends on its target itself and not
    // merely close to it. The same holds for the 1 and the 0 awaited below.
    ASSERT_TRUE(clock.advanceUntil([&] { return card->headerScale() == 0.98; }));
    QTest::mouseRelease(card->header(), Qt::LeftButton);
    ASSERT_TRUE(clock.advanceUntil([&] { return card->headerScale() == 1; }));
    // The press brought the pointer over the header: take it off and let the highlight go first.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card->header(), &leave);
    ASSERT_TRUE(clock.advanceUntil([&] { return card->headerHighlight() == 0; }));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(card->header(), &enter);
    // Checked for the animated case alone, before the clock moves: the highlight must not be full
    // at once. The final value is the same for both speeds.
    if (GetParam().turns) EXPECT_LT(card->headerHighlight(), 1);
    ASSERT_TRUE(clock.advanceUntil([&] { return card->headerHighlight() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Speeds, SettingsDisclosureMotion,
                         ::testing::Values(ChevronCase{1, true}, ChevronCase{4, false}));

TEST(SettingsDisclosureTest, a_search_for_a_setting_inside_opens_the_card_and_one_outside_does_not) {
    SettingsScrollablePage page(10, 8);
    auto* inside = new SettingsDisclosure(false, 10, new QLabel(QStringLiteral("More")),
                                          contentWithTarget(QStringLiteral("area.inner")));
    auto* other = new QLabel(QStringLiteral("Other"));
    settingsSearchTarget(other, QStringLiteral("area.other"));
    page.addRow(other);
    page.addRow(inside);
    page.resize(400, 300);
    page.show();
    bool reported = false;
    // Starts as true, the opposite of the expected value, so the check at the end also fails if
    // the handler never runs.
    bool shownWhenHeard = true;
    QObject::connect(inside, &SettingsDisclosure::expandedChanged, [&](bool expanded) {
        reported = expanded;
        shownWhenHeard = inside->content()->isVisible();
    });

    // The outside target comes first, while the card is still closed. After the inner search the
    // card is open and this check could no longer tell anything.
    EXPECT_TRUE(page.scrollToSearchTarget(QStringLiteral("area.other")));
    EXPECT_FALSE(inside->isExpanded());
    EXPECT_TRUE(page.scrollToSearchTarget(QStringLiteral("area.inner")));
    EXPECT_TRUE(inside->isExpanded());
    EXPECT_TRUE(reported);
    EXPECT_FALSE(shownWhenHeard) << "the owner hears before the content shows, as after a click";
}

} // namespace
} // namespace tunewell
