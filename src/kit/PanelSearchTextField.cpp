/*
 * Offers editing keys to the owner before the line edit acts on them, and can claim the keyboard
 * once shown. A key press goes through commandFor() and onCommand, and falls back to QLineEdit
 * when there is no command or the owner declines it. Tab and Backtab are offered in event(), other
 * keys in keyPressEvent(), so a key is offered once. On showing, showEvent() schedules
 * focusOnWindowAttach(), which requests the keyboard first and sets the focus a turn later.
 */
#include "kit/PanelSearchTextField.h"

#include "kit/PanelKeyboardRequest.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace quayline {

PanelSearchTextField::PanelSearchTextField(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent) {
    setFrame(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setClearButtonEnabled(false);
    setTextMargins(0, 0, 0, 0);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setPlaceholderText(placeholder);
    // textEdited fires for user edits but not for setText(), so an owner can set the text without
    // being called back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (onTextChange) onTextChange(text);
    });
}

std::optional<PanelSearchTextField::Command> PanelSearchTextField::commandFor(const QKeyEvent& event) {
    // Keypad keys carry their own modifier, which must not hide the keypad Enter. Shift is masked
    // here and judged per key below: Shift+Return is still insertNewline, while Shift+Left is left
    // to the field.
    const Qt::KeyboardModifiers held = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != Qt::NoModifier) return std::nullopt;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command::insertNewline;
    case Qt::Key_Escape:
        return Command::cancelOperation;
    case Qt::Key_Tab:
        return shift ? Command::insertBacktab : Command::insertTab;
    case Qt::Key_Backtab:
        return Command::insertBacktab;
    default:
        break;
    }
    // With Shift these extend the selection: the field's own business.
    if (shift) return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up:
        return Command::moveUp;
    case Qt::Key_Down:
        return Command::moveDown;
    case Qt::Key_Left:
        return Command::moveLeft;
    case Qt::Key_Right:
        return Command::moveRight;
    case Qt::Key_PageUp:
        return Command::pageUp;
    case Qt::Key_PageDown:
        return Command::pageDown;
    case Qt::Key_Home:
        return Command::moveToBeginningOfLine;
    case Qt::Key_End:
        return Command::moveToEndOfLine;
    case Qt::Key_Backspace:
        return Command::deleteBackward;
    case Qt::Key_Delete:
        return Command::deleteForward;
    default:
        return std::nullopt;
    }
}

// Returns true only when the owner took the command; otherwise the caller must pass the key on to
// QLineEdit.
bool PanelSearchTextField::offerCommand(QKeyEvent* event) {
    if (!onCommand) return false;
    const std::optional<Command> command = commandFor(*event);
    if (!command || !onCommand(*command)) return false;
    event->accept();
    return true;
}

bool PanelSearchTextField::event(QEvent* event) {
    // Tab and Backtab move the focus before a key press handler sees them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && offerCommand(key)) return true;
    }
    return QLineEdit::event(event);
}

void PanelSearchTextField::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab; // offered in event()
    // A Tab the owner declined can still arrive here, and offering it again would run onCommand
    // twice for one press.
    if (!tab && offerCommand(event)) return;
    QLineEdit::keyPressEvent(event);
}

void PanelSearchTextField::focusOnWindowAttach() {
    if (!isVisible() || !PanelKeyboardRequest::send(this)) return;
    // After the window has the keyboard.
    QTimer::singleShot(0, this, [this] {
        // The field may have been hidden since the timer was set. Its destruction needs no check,
        // because the timer is bound to this object.
        if (!isVisible()) return;
        // With this reason QLineEdit does not select all its text, as it would for focus gained by
        // Tab.
        setFocus(Qt::OtherFocusReason);
        deselect();
        setCursorPosition(int(text().size()));
    });
}

void PanelSearchTextField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    // Spontaneous show events come from the window system, such as a window being restored, and
    // must not take the focus again.
    if (!focusesOnWindowAttach || event->spontaneous()) return;
    // Seconds become whole milliseconds, 0.15 giving 150, and negative delays count as 0. Even
    // then the timer defers the request until control is back in the event loop.
    const auto delay = std::chrono::milliseconds(std::lround(std::max(0.0, attachFocusDelay) * 1000));
    QTimer::singleShot(delay, this, [field = QPointer(this)] {
        if (field && field->window()->isVisible()) field->focusOnWindowAttach();
    });
}

} // namespace quayline
