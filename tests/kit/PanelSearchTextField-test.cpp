/*
 * Sends key events to a search field in a window that stands in for a panel and checks what
 * reaches the field's two callbacks, its text, caret and focus. The fixture records both callbacks
 * in vectors, and `ownerTakes` sets the command callback's answer, so a test can switch between an
 * owner that takes a command and one that declines it. The parameterised test puts a key through
 * both answers from the same starting text. The focus tests run the event loop turn by turn,
 * because the keyboard request and the focus arrive on separate turns, and the last test looks at
 * painted pixels.
 */
#include "kit/PanelSearchTextField.h"

#include "PanelKeyboardWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Command = PanelSearchTextField::Command;

class PanelSearchTextFieldTest : public ::testing::Test {
protected:
    // Declared before `field`, whose initialiser takes its address. As the field's parent it also
    // deletes it.
    test::PanelKeyboardWindow window;
    PanelSearchTextField* field = new PanelSearchTextField(QStringLiteral("Search"), &window);
    std::vector<QString> texts;
    std::vector<Command> commands;
    // The answer `onCommand` gives: true means the owner dealt with the command and the field must
    // do nothing, false lets the field act. It is read at each call, so a test may change it
    // between two keys.
    bool ownerTakes = true;

    void SetUp() override {
        field->onTextChange = [this](const QString& text) { texts.push_back(text); };
        field->onCommand = [this](Command command) {
            commands.push_back(command);
            return ownerTakes;
        };
        field->setGeometry(0, 0, 200, 24);
        window.resize(200, 24);
    }
    // Shows and activates the window before focusing the field, then runs the event loop so that
    // the pending show and focus events are handled before a key is sent. The tests of focus on
    // showing call `show()` themselves instead.
    void open() {
        window.show();
        window.activateWindow();
        field->setFocus();
        QCoreApplication::processEvents();
    }
};

// The letters report "a" and "ab". The first Backspace is taken, so it adds nothing, and the
// declined one reports "a".
TEST_F(PanelSearchTextFieldTest, reports_the_whole_text_after_each_edit_by_the_user) {
    open();
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Backspace); // taken by the owner: the text stays
    ownerTakes = false;
    QTest::keyClick(field, Qt::Key_Backspace);
    // A change made by code is not reported back: the expected list has no fourth entry.
    field->setText(QStringLiteral("set by the owner"));

    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("a")}));
}

// One key press and the command it stands for. With no `command` the key must reach the field
// without the owner being asked.
struct CommandCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Command> command;
};

class PanelSearchTextFieldCommands : public PanelSearchTextFieldTest,
                                     public ::testing::WithParamInterface<CommandCase> {};

// The field holds "abc" with the caret after "b": what the key does on its own is plain from the text and caret.
TEST_P(PanelSearchTextFieldCommands, hands_the_command_to_the_owner_first_and_acts_only_when_declined) {
    const CommandCase& row = GetParam();
    open();
    // Gives both rounds the same start. The `returns` spy is not cleared, so the count of 1 for
    // Return at the end covers both rounds and holds only because the taken round added none.
    const auto reset = [&] {
        field->setText(QStringLiteral("abc"));
        field->setCursorPosition(2);
        commands.clear();
    };
    QSignalSpy returns(field, &QLineEdit::returnPressed);

    reset();
    ownerTakes = true;
    QTest::keyClick(field, row.key, row.modifiers);
    const QString takenText = field->text();
    const int takenCursor = field->cursorPosition();
    if (row.command) {
        EXPECT_EQ(commands, std::vector<Command>{*row.command});
        EXPECT_EQ(takenText, QStringLiteral("abc")) << "the owner took it: the field did nothing";
        EXPECT_EQ(takenCursor, 2);
        EXPECT_EQ(returns.count(), 0);
        EXPECT_TRUE(field->hasFocus()) << "not even a Tab moves the focus";
    } else {
        // Text and caret are not compared for these keys, since the field is free to act on them:
        // X, for one, inserts a letter.
        EXPECT_TRUE(commands.empty());
    }

    reset();
    ownerTakes = false;
    QTest::keyClick(field, row.key, row.modifiers);
    EXPECT_EQ(commands.size(), row.command ? 1u : 0u) << "asked once";
    // From caret 2, Left goes to 1 and Backspace removes the "b", leaving "ac". The caret check
    // also covers the Shift+Left row, where the caret moves to 1 while selecting.
    if (row.key == Qt::Key_Left) EXPECT_EQ(field->cursorPosition(), 1) << "declined: the field moves the caret";
    if (row.key == Qt::Key_Backspace) EXPECT_EQ(field->text(), QStringLiteral("ac"));
    if (row.key == Qt::Key_Return) EXPECT_EQ(returns.count(), 1);
}

// Keypad Enter arrives with its own modifier and must still give the same command as Return, while
// Shift and Control keep Left and A from being commands. The names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, PanelSearchTextFieldCommands,
    ::testing::Values(CommandCase{"Return", Qt::Key_Return, Qt::NoModifier, Command::insertNewline},
                      CommandCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, Command::insertNewline},
                      CommandCase{"Escape", Qt::Key_Escape, Qt::NoModifier, Command::cancelOperation},
                      CommandCase{"Up", Qt::Key_Up, Qt::NoModifier, Command::moveUp},
                      CommandCase{"Down", Qt::Key_Down, Qt::NoModifier, Command::moveDown},
                      CommandCase{"Left", Qt::Key_Left, Qt::NoModifier, Command::moveLeft},
                      CommandCase{"PageDown", Qt::Key_PageDown, Qt::NoModifier, Command::pageDown},
                      CommandCase{"Tab", Qt::Key_Tab, Qt::NoModifier, Command::insertTab},
                      CommandCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, Command::deleteBackward},
                      CommandCase{"ShiftLeftSelects", Qt::Key_Left, Qt::ShiftModifier, std::nullopt},
                      CommandCase{"ControlA", Qt::Key_A, Qt::ControlModifier, std::nullopt},
                      CommandCase{"Letter", Qt::Key_X, Qt::NoModifier, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// With a null callback nobody is asked: after "abc", Left puts the caret at 2 and Backspace
// removes the "b".
TEST_F(PanelSearchTextFieldTest, without_an_owner_every_key_does_what_it_does_in_a_field) {
    field->onCommand = nullptr;
    open();
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("ac"));
}

TEST_F(PanelSearchTextFieldTest,
       shown_in_a_window_it_asks_for_the_keyboard_and_puts_the_caret_after_the_last_character) {
    field->focusesOnWindowAttach = true;
    // The last character takes two UTF-16 code units.
    field->setText(QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80"));
    // Leaves a selection and the caret at 2, so the checks below pass only if taking the focus
    // moves the caret and drops the selection. The end is 4 because the caret counts UTF-16 units:
    // two letters and a surrogate pair.
    field->setSelection(0, 2);
    window.show();
    EXPECT_EQ(window.requests, 0) << "not before the scheduled block has run";

    QCoreApplication::processEvents(); // the scheduled block asks for the keyboard
    EXPECT_EQ(window.requests, 1);
    QCoreApplication::processEvents(); // then, on the next turn, the focus
    EXPECT_EQ(window.focusWidget(), field);
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_FALSE(field->hasSelectedText());
}

TEST_F(PanelSearchTextFieldTest, a_window_hidden_before_the_focus_block_runs_takes_nothing) {
    field->focusesOnWindowAttach = true;
    field->setText(QStringLiteral("abc"));
    field->setCursorPosition(0);
    window.show();
    window.hide();
    // Two turns, as many as the successful case needs, so a late request or focus would still be
    // noticed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.requests, 0);
    EXPECT_EQ(field->cursorPosition(), 0);
}

// Outside a panel (a window that ignores the request) or in a panel that cannot take the keyboard the field stays
// as it was: nothing takes the desktop's keyboard for it.
TEST_F(PanelSearchTextFieldTest, a_window_without_the_keyboard_leaves_the_field_unfocused) {
    window.grants = false;
    QWidget plain;
    for (QWidget* host : {static_cast<QWidget*>(&window), &plain}) {
        // Holds the focus in each host, so a field that wrongly took it would show up as a changed
        // `focusWidget()`.
        auto* other = new QLineEdit(host);
        PanelSearchTextField* asking = host == &window ? field : new PanelSearchTextField({}, host);
        host->show();
        other->setFocus();
        asking->setText(QStringLiteral("abc"));
        asking->setCursorPosition(0);
        asking->focusOnWindowAttach();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(host->focusWidget(), other) << (host == &plain ? "plain window" : "panel");
        EXPECT_EQ(asking->cursorPosition(), 0);
    }
    // The panel was asked once and refused; the plain window adds nothing to this count.
    EXPECT_EQ(window.requests, 1);
}

TEST_F(PanelSearchTextFieldTest, draws_no_frame_background_magnifier_or_clear_button) {
    // Paints a field without a window onto a transparent image, so a pixel with any alpha was
    // drawn by the field itself, be it frame, background, icon or text.
    const auto render = [&](const QString& placeholder, const QString& text) {
        PanelSearchTextField shown(placeholder);
        shown.setText(text);
        shown.resize(200, 24);
        QImage image(200, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        shown.render(&image);
        return image;
    };
    // Counts the painted pixels in columns `fromX` up to but not including `toX`, over the full
    // height; the comparison adds 1 or 0.
    const auto inkIn = [](const QImage& image, int fromX, int toX) {
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                ink += qAlpha(image.pixel(x, y)) > 0;
        return ink;
    };
    const QImage empty = render({}, {});
    EXPECT_EQ(inkIn(empty, 0, 200), 0) << "no placeholder: nothing at all";

    const QImage typed = render({}, QStringLiteral("abc"));
    typed.save(QStringLiteral("panel-search-field.png"));
    EXPECT_GT(inkIn(typed, 0, 30), 0) << "the text from the very left";
    EXPECT_EQ(inkIn(typed, 40, 200), 0) << "no clear button at the end";

    EXPECT_GT(inkIn(render(QStringLiteral("Search"), {}), 0, 60), 0) << "the placeholder shows";
}

} // namespace
} // namespace quayline
