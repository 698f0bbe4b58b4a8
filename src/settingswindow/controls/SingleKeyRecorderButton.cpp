/*
 * Sorts the key events of a recording into three outcomes: ending without a change, a captured key
 * code, or a request to clear. Captures and clears both go to the handler, whose answer decides
 * whether recording ends or the press is refused. The captured code is not kept here; the shown
 * key changes when the owner calls setKeyCode.
 */
#include "settingswindow/controls/SingleKeyRecorderButton.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "platform/KeyTap.h"

namespace quayline {
namespace {

constexpr std::uint16_t keyTab = 48;
constexpr std::uint16_t keyDelete = 51;
constexpr std::uint16_t keyForwardDelete = 117;
constexpr std::uint16_t keyEscape = 53;

} // namespace

SingleKeyRecorderButton::SingleKeyRecorderButton(platform::KeyTap* keyTap, QWidget* parent)
    : KeyRecordingButton(keyTap, parent) {
    setGeometry(0, 0, 96, 24);
    refreshTitle();
}

void SingleKeyRecorderButton::setKeyCode(std::optional<std::uint16_t> keyCode) {
    m_keyCode = keyCode;
    refreshTitle();
}

QString SingleKeyRecorderButton::keyName(std::uint16_t keyCode) {
    return platform::KeyTap::keyDisplayTextOrCode(keyCode);
}

QString SingleKeyRecorderButton::idleTitle() const {
    if (!m_keyCode) return tr("Record Key", "Single-key recorder empty placeholder");
    return keyName(*m_keyCode);
}

QString SingleKeyRecorderButton::recordingTitle() const {
    return tr("Press Key", "Single-key recorder active placeholder");
}

void SingleKeyRecorderButton::recordKey(const std::optional<platform::KeyTapEvent>& key) {
    if (!key) {
        refuse();
        return;
    }
    const auto code = std::uint16_t(key->keyCode);
    // Modifiers are dealt with first and always return, so a lone one that is not captured neither
    // reaches the handler nor ends the recording.
    if (modifierFlagForKeyCode(code) || code == 57) {
        // A modifier alone; Caps Lock never counts.
        if (m_capturesModifierKeys && code != 57) capture(code);
        return;
    }
    if (code == keyTab || code == keyEscape) {
        endRecording();
        return;
    }
    if (code == keyDelete || code == keyForwardDelete) {
        capture(std::nullopt);
        return;
    }
    capture(code);
}

void SingleKeyRecorderButton::capture(std::optional<std::uint16_t> keyCode) {
    // With no handler set, a key is refused like one the handler turns down.
    if (!m_onCapture) {
        refuse();
        return;
    }
    if (m_onCapture(keyCode))
        endRecording();
    else
        refuse();
}

} // namespace quayline
