/*
 * Checks the large text field and its compact variant: counting and limiting characters, pasting,
 * clearing, submitting and the focus outline. Typing, pasting and clearing pass through the limit
 * and reach the owner by textEdited, which the fixture collects in written. A text set by the
 * owner is reported only when the limit cuts it. The pasteboard and the animation time come from
 * the simulated desktop, so a test advances that clock to see a spring begin and end.
 */
#include "tunewell/SettingsHeroTextField.h"

#include "SettingsControlsSim.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

// Four emoji joined by three zero-width joiners. That makes 11 UTF-16 units in the QString, yet a
// reader sees a single picture.
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores.
struct CountCase {
    const char* name;
    QString text;
    int characters;
};

class SettingsHeroTextFieldCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(SettingsHeroTextFieldCountTest, counts_what_a_reader_sees_as_characters) {
    EXPECT_EQ(SettingsHeroTextField::characterCount(GetParam().text), GetParam().characters);
}

// In the flag case two regional indicators, four UTF-16 units, count as 1. In the accent case the
// combining mark joins the "e", so three units count as 2.
INSTANTIATE_TEST_SUITE_P(Texts, SettingsHeroTextFieldCountTest,
                         testing::Values(CountCase{"empty", QString(), 0}, CountCase{"ascii", QStringLiteral("abc"), 3},
                                         CountCase{"family_emoji", family, 1},
                                         CountCase{"flag", QStringLiteral("\U0001F1E9\U0001F1EA"), 1},
                                         CountCase{"combining_accent", QStringLiteral("e\u0301x"), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsHeroTextFieldTest : public testing::Test {
protected:
    test::SettingsControlsSim sim;
    // Each text reported by textEdited, in order. A test that makes several fields clears it in
    // between, as they all write to the same list.
    QStringList written;

    // Builds a shown field in an active window, since a widget gets the keyboard focus only there.
    // The caller owns the field, and it must not outlive the fixture, whose list its handler
    // writes to.
    std::unique_ptr<SettingsHeroTextField> field(std::optional<int> limit, bool secure = false) {
        auto shown = std::make_unique<SettingsHeroTextField>(QStringLiteral("Name"), QStringLiteral("Type a name"),
                                                             true, true, secure, false, limit);
        QObject::connect(shown.get(), &SettingsHeroTextField::textEdited,
                         [this](const QString& text) { written << text; });
        shown->resize(360, shown->sizeHint().height());
        shown->show();
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown.get()));
        return shown;
    }
    // The pasteboard is read again when the field shows.
    void putOnPasteboard(SettingsHeroTextField& shown, const QString& text) {
        sim.desktop.pasteboard().writeText(text);
        shown.hide();
        shown.show();
    }
};

TEST_F(SettingsHeroTextFieldTest, cuts_typing_and_pastes_back_to_the_limit) {
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "plain");
        // Without this, a second pass that reported nothing would still find the first pass's
        // texts in last().
        written.clear();
        auto shown = field(10, secure);
        EXPECT_EQ(shown->counterText(), QStringLiteral("0/10"));
        shown->field()->setFocus();
        // Eleven characters against a limit of ten: the "k" is dropped, both from the field and
        // from what is reported.
        QTest::keyClicks(shown->field(), QStringLiteral("abcdefghijk"));
        EXPECT_EQ(shown->text(), QStringLiteral("abcdefghij"));
        EXPECT_EQ(written.last(), QStringLiteral("abcdefghij"));
        putOnPasteboard(*shown, QStringLiteral("0123456789012345678901234"));
        // Puts the cursor inside the text to show that it has no effect on a paste. Inserted here,
        // the digits would give "abc0123456" after the cut.
        shown->field()->setCursorPosition(3);
        shown->pasteButton()->click();
        // The paste replaces the whole value.
        EXPECT_EQ(written.last(), QStringLiteral("0123456789"));
        EXPECT_EQ(shown->counterText(), QStringLiteral("10/10"));
    }
    // Two passes, each with one typing over the limit and one click on paste, make two haptics in
    // all.
    EXPECT_EQ(sim.haptics().performed().size(), 2);
}

TEST_F(SettingsHeroTextFieldTest, a_family_emoji_is_one_character_of_the_limit) {
    auto shown = field(2);
    putOnPasteboard(*shown, family + family + family);
    shown->pasteButton()->click();
    // The cut falls between whole families: 33 UTF-16 units become 22. Cutting by units would
    // split a family into its members.
    EXPECT_EQ(shown->text(), family + family);
    EXPECT_EQ(shown->counterText(), QStringLiteral("2/2"));
}

TEST_F(SettingsHeroTextFieldTest, a_limit_of_zero_empties_every_edit) {
    auto shown = field(0);
    EXPECT_EQ(shown->counterText(), QStringLiteral("0/0"));
    QTest::keyClicks(shown->field(), QStringLiteral("a"));
    EXPECT_EQ(shown->text(), QString());
    // The key press is reported once, as the empty text that is left of it, so the owner still
    // hears that an edit took place.
    EXPECT_EQ(written, QStringList{QString()});
    // A bound text over the limit is cut back too, and the cut is written.
    shown->setText(QStringLiteral("xyz"));
    EXPECT_EQ(shown->text(), QString());
    EXPECT_EQ(written.size(), 2);
}

// The counterpart to the cut text above: with no limit nothing is changed, so there is nothing to
// tell the owner.
TEST_F(SettingsHeroTextFieldTest, without_a_limit_no_counter_and_a_bound_text_is_not_written_back) {
    auto shown = field(std::nullopt);
    EXPECT_FALSE(shown->isCounterShown());
    shown->setText(QStringLiteral("a very long name indeed"));
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(SettingsHeroTextFieldTest, the_clear_button_shows_with_text_and_gives_the_focus_back) {
    auto shown = field(std::nullopt);
    // isVisibleTo asks about the button's own state relative to the field and does not depend on
    // whether the window is on screen.
    EXPECT_FALSE(shown->clearButton()->isVisibleTo(shown.get()));
    // How much of the symbol is drawn: it scales and fades in from nothing.
    const auto inked = [&] {
        // Drawn at twice the scale, so 18 points become 36 pixels. Pixels with an alpha of 40 or
        // less out of 255 do not count, which leaves out faint edges and the start of the fade.
        const QImage icon = shown->clearButton()->icon().pixmap(QSize(18, 18), 2).toImage();
        int pixels = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (icon.pixelColor(x, y).alpha() > 40) ++pixels;
        return pixels;
    };
    shown->setText(QStringLiteral("abc"));
    EXPECT_TRUE(shown->clearButton()->isVisibleTo(shown.get()));
    EXPECT_EQ(inked(), 0) << "as the text comes";
    sim.desktop.advance(40ms);
    // Taken part way through the spring and compared below with the count after a full second,
    // when the symbol is complete.
    const int coming = inked();
    sim.desktop.advance(1s);
    EXPECT_GT(coming, 0);
    EXPECT_LT(coming, inked());
    // Moves the focus away from the field, which thins the outline to 1. Only then can the click
    // on clear be seen to bring the focus and the width of 2 back.
    shown->clearButton()->setFocus();
    EXPECT_EQ(shown->strokeWidth(), 1);
    shown->clearButton()->click();
    EXPECT_EQ(written, QStringList{QString()});
    EXPECT_TRUE(shown->clearButton()->isVisibleTo(shown.get())) << "on its way out";
    sim.desktop.advance(1s);
    EXPECT_FALSE(shown->clearButton()->isVisibleTo(shown.get()));
    EXPECT_TRUE(shown->field()->hasFocus());
    EXPECT_EQ(shown->strokeWidth(), 2);
}

// The two fields differ in the callback given as the last argument. Return in the field without
// one must do nothing, so the count stays at 1.
TEST_F(SettingsHeroTextFieldTest, return_submits_only_when_asked_to) {
    int submits = 0;
    SettingsHeroTextField submitting(std::nullopt, QString(), false, false, false, true, std::nullopt,
                                     [&] { ++submits; });
    SettingsHeroTextField quiet(std::nullopt, QString(), false, false, false, true);
    QTest::keyClick(submitting.field(), Qt::Key_Return);
    QTest::keyClick(quiet.field(), Qt::Key_Return);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(submitting.field()->font().styleHint(), QFont::Monospace);
}

TEST_F(SettingsHeroTextFieldTest, an_empty_pasteboard_turns_the_large_paste_off_but_not_the_compact_one) {
    auto shown = field(std::nullopt);
    EXPECT_FALSE(shown->pasteButton()->isEnabled());
    SettingsHeroTextFieldCompact compact(QStringLiteral("Token"), true, true);
    EXPECT_TRUE(compact.pasteButton()->isEnabled());
    QSignalSpy edits(&compact, &SettingsHeroTextFieldCompact::textEdited);
    // The compact button stays enabled with nothing to paste, so the click itself has to cope with
    // an empty pasteboard and must not report an empty edit.
    compact.pasteButton()->click();
    EXPECT_EQ(edits.count(), 0);

    sim.desktop.pasteboard().writeText(QStringLiteral("secret-token"));
    // Hiding and showing makes the large field look at the pasteboard again. The compact one needs
    // no such step, as its click reads the text that is there by then.
    shown->hide();
    shown->show();
    EXPECT_TRUE(shown->pasteButton()->isEnabled());
    compact.setText(QStringLiteral("old"));
    compact.pasteButton()->click();
    EXPECT_EQ(compact.text(), QStringLiteral("secret-token"));
    // One edit, from the paste. The setText just before it was the owner's and is not reported.
    EXPECT_EQ(edits.count(), 1);
}

TEST_F(SettingsHeroTextFieldTest, the_focused_outline_is_two_points_of_accent_in_light_and_dark) {
    for (const auto appearance : {quayline::test::Appearance::light, quayline::test::Appearance::dark}) {
        SCOPED_TRACE(quayline::test::appearanceName(appearance));
        auto shown = field(std::nullopt);
        const QPalette palette = quayline::test::appearancePalette(appearance);
        shown->setPalette(palette);
        shown->field()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown->field()->hasFocus());
        QWidget* container = shown->field()->parentWidget();
        // A point half-way down the left side, away from the corners. The container is the field's
        // parent, so its edge is first mapped into the coordinates of the rendered widget.
        const QPoint leftEdge = container->mapTo(shown.get(), QPoint(0, container->height() / 2));
        const QColor accent = palette.color(QPalette::Highlight);
        // The outline turns to the accent on its spring, not at once.
        EXPECT_FALSE(test::near(quayline::test::renderOnWindow(*shown).pixelColor(leftEdge), accent, 10))
            << "as the focus comes";
        sim.desktop.advance(1s);
        const QImage image = quayline::test::renderOnWindow(*shown);
        EXPECT_TRUE(test::near(image.pixelColor(leftEdge), accent, 10))
            << image.pixelColor(leftEdge).name().toStdString();
        // The neighbouring pixel has the accent too, which shows the line is two points wide. A
        // line of one point would pass the check above and fail here.
        EXPECT_TRUE(test::near(image.pixelColor(leftEdge + QPoint(1, 0)), accent, 10));
        // Inside the line: the field's faint fill over the card.
        const QColor inside = image.pixelColor(leftEdge + QPoint(6, 0));
        // The wide tolerance of 60 makes this a strong claim: the inside is clearly another
        // colour, not just a lighter accent.
        EXPECT_FALSE(test::near(inside, accent, 60));
    }
}

TEST_F(SettingsHeroTextFieldTest, the_compact_outline_follows_the_focus_and_the_pointer_at_once) {
    const QPalette palette = quayline::test::appearancePalette(quayline::test::Appearance::light);
    SettingsHeroTextFieldCompact compact(QStringLiteral("Token"), false, false);
    compact.setPalette(palette);
    compact.resize(300, 40);
    compact.show();
    const QPoint leftEdge(0, compact.height() / 2);
    // Renders anew on each call, so every colour below belongs to the state at that moment. No
    // clock is advanced in between, and a spring would therefore show as an unchanged edge.
    const auto edge = [&] { return quayline::test::renderOnWindow(compact).pixelColor(leftEdge); };
    const QColor resting = edge();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&compact, &enter);
    const QColor hovered = edge();
    EXPECT_FALSE(test::near(hovered, resting, 2)) << "the primary colour at 0.15 rather than 0.08, no spring";
    compact.field()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(compact.field()->hasFocus());
    EXPECT_TRUE(test::near(edge(), palette.color(QPalette::Highlight), 10)) << "the accent at once";
}

} // namespace
} // namespace tunewell
