/*
 * Turns key presses into a proposed shortcut for one stored name. The base button passes each
 * press to recordKey(), which ignores it, refuses it, cancels, clears or emits recorded(). The
 * button's own m_shortcut comes from the registry alone, so after storing a recorded value the
 * caller must call reload() before the new text shows.
 */
#include "settingswindow/controls/KeyboardShortcutRecorder.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "platform/KeyTap.h"

namespace quayline {
namespace {

constexpr std::uint16_t keyTab = 48;
constexpr std::uint16_t keyDelete = 51;
constexpr std::uint16_t keyForwardDelete = 117;
constexpr std::uint16_t keyEscape = 53;

} // namespace

KeyboardShortcutRecorder::KeyboardShortcutRecorder(platform::KeyTap* keyTap, const QString& name, QWidget* parent)
    : KeyRecordingButton(keyTap, parent)
    , m_name(name) {
    reload();
}

void KeyboardShortcutRecorder::reload() {
    m_shortcut = KeyboardShortcutRegistry::shortcut(m_name);
    refreshTitle();
}

QSize KeyboardShortcutRecorder::sizeHint() const {
    const QSize base = KeyRecordingButton::sizeHint();
    return {std::max(base.width(), 130), base.height()};
}

QString KeyboardShortcutRecorder::idleTitle() const {
    if (!m_shortcut) return tr("Record Shortcut", "Shortcut recorder empty placeholder");
    return platform::KeyTap::chordDisplayText(
        {m_shortcut->keyCode, m_shortcut->modifiers & KeyboardShortcut::modifierMask});
}

QString KeyboardShortcutRecorder::recordingTitle() const {
    return tr("Type Shortcut", "Shortcut recorder active placeholder");
}

void KeyboardShortcutRecorder::recordKey(const std::optional<platform::KeyTapEvent>& key) {
    if (!key) {
        refuse();
        return;
    }
    const auto code = std::uint16_t(key->keyCode);
    // Modifiers go down first; the combination is the key that follows them.
    if (modifierFlagForKeyCode(code) || code == 57) return;
    // Flags outside the mask are dropped before the tests, so they can't make a bare Escape look
    // modified. With a masked modifier held, Escape, Tab and the two delete keys pass both tests
    // and are recorded.
    const quint64 modifiers = key->modifierFlags & KeyboardShortcut::modifierMask;
    if (!modifiers && (code == keyEscape || code == keyTab)) {
        endRecording();
        return;
    }
    if (!modifiers && (code == keyDelete || code == keyForwardDelete)) {
        endRecording();
        Q_EMIT recorded(std::nullopt);
        return;
    }
    // Recording ends first, so slots run with the button already idle.
    endRecording();
    Q_EMIT recorded(KeyboardShortcut{code, modifiers});
}

} // namespace quayline
