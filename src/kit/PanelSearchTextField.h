#pragma once

#include <QLineEdit>

#include <functional>

namespace quayline {

// The search field of panels: a bare single-line field (no frame, background, focus ring, magnifier or clear
// button) that reports each edit of its text and hands its editing commands to the owner before acting on them.
// It can take the keyboard by itself when it is shown.
class PanelSearchTextField : public QLineEdit {
    Q_OBJECT

public:
    // The editing commands a key asks for; the owner may take any of them.
    enum class Command {
        insertNewline,   // Return, Enter
        cancelOperation, // Escape
        moveUp,
        moveDown,
        moveLeft,
        moveRight,
        insertTab,
        insertBacktab,
        pageUp,
        pageDown,
        moveToBeginningOfLine, // Home
        moveToEndOfLine,       // End
        deleteBackward,        // Backspace
        deleteForward,         // Delete
    };

    // An empty placeholder shows none.
    explicit PanelSearchTextField(const QString& placeholder, QWidget* parent = nullptr);

    // The whole text after each edit by the user.
    std::function<void(const QString&)> onTextChange;
    // True when the owner took the command; the field then does nothing further with the key.
    std::function<bool(Command)> onCommand;
    bool focusesOnWindowAttach = false;
    double attachFocusDelay = 0; // seconds between being shown and taking the focus

    // The command a key press asks for, if any: keys held with Control, Alt or Super ask for none.
    static std::optional<Command> commandFor(const QKeyEvent& event);

    // Asks for the keyboard for its window (PanelKeyboardRequest) and, when the window got it, takes the focus on
    // the next turn of the event loop with the caret after the last character and nothing selected. Does nothing
    // outside a shown window or when the window cannot take the keyboard.
    void focusOnWindowAttach();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool offerCommand(QKeyEvent* event);
};

} // namespace quayline
