#include "settingswindow/controls/KeyRecordingButton.h"

#include "platform/KeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace quayline {

namespace {

// Recordings begun so far, by any button: a recording's end waits, and must not end one begun meanwhile.
quint64 recordingsBegun = 0;

} // namespace

KeyRecordingButton::KeyRecordingButton(platform::KeyTap* keyTap, QWidget* parent)
    : QPushButton(parent)
    , m_keyTap(keyTap) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &KeyRecordingButton::beginRecording);
}

KeyRecordingButton::~KeyRecordingButton() {
    // No focus-out comes to a button destroyed while it records.
    if (m_recording) KeyboardShortcutRegistry::setRecording(false);
}

void KeyRecordingButton::beginRecording() {
    setFocus(Qt::OtherFocusReason);
    // Focus already here (or the window not active): recording starts all the same.
    if (!m_recording && isVisible()) setRecording(true);
}

void KeyRecordingButton::endRecording() {
    if (hasFocus()) clearFocus();
    setRecording(false);
}

void KeyRecordingButton::setRecording(bool recording) {
    if (m_recording == recording) return;
    m_recording = recording;
    if (recording) {
        ++recordingsBegun;
        KeyboardShortcutRegistry::setRecording(true);
    } else {
        // The key that ended the recording came to this window first; the dock's key taps have it still to come,
        // and would take it as the shortcut it has just become.
        const auto stop = [begun = recordingsBegun] {
            if (recordingsBegun == begun) KeyboardShortcutRegistry::setRecording(false);
        };
        if (m_keyTap)
            m_keyTap->afterKeysSeenSoFar(stop);
        else
            stop();
    }
    refreshTitle();
    Q_EMIT recordingChanged(recording);
}

void KeyRecordingButton::refreshTitle() {
    setText(m_recording ? recordingTitle() : idleTitle());
}

void KeyRecordingButton::refuse() {
    QApplication::beep();
    Q_EMIT refused();
}

bool KeyRecordingButton::event(QEvent* event) {
    // The window's own shortcuts must not take the keys being recorded.
    if (m_recording && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void KeyRecordingButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    // A window coming forward hands focus back to its last focused widget: that is no wish to record.
    if (event->reason() == Qt::ActiveWindowFocusReason) return;
    setRecording(true);
}

void KeyRecordingButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    setRecording(false);
}

void KeyRecordingButton::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    endRecording();
}

void KeyRecordingButton::keyPressEvent(QKeyEvent* event) {
    if (!m_recording) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    const auto key = m_keyTap ? m_keyTap->keyTapEventOf(*event) : std::nullopt;
    // A modifier the desktop gives no key code goes down before the key it modifies: nothing to refuse yet.
    static constexpr int modifierKeys[] = {Qt::Key_Shift,   Qt::Key_Control, Qt::Key_Alt,      Qt::Key_Meta,
                                           Qt::Key_Super_L, Qt::Key_Super_R, Qt::Key_CapsLock, Qt::Key_AltGr};
    if (!key && std::find(std::begin(modifierKeys), std::end(modifierKeys), event->key()) != std::end(modifierKeys))
        return;
    recordKey(key);
}

void KeyRecordingButton::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(event);
}

} // namespace quayline
