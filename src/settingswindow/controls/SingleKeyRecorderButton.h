#pragma once

#include "settingswindow/controls/KeyRecordingButton.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quayline {

// Shows one key and, once focused, takes the next key press as the new one. Tab and Escape end recording,
// Delete and Forward Delete ask to clear; a modifier key alone counts only when modifier keys are captured,
// and only as it goes down.
class SingleKeyRecorderButton : public KeyRecordingButton {
    Q_OBJECT
public:
    // Called with a key code, or with none to clear; true accepts and ends recording, false refuses.
    using CaptureHandler = std::function<bool(std::optional<std::uint16_t> keyCode)>;

    explicit SingleKeyRecorderButton(platform::KeyTap* keyTap, QWidget* parent = nullptr);

    std::optional<std::uint16_t> keyCode() const { return m_keyCode; }
    void setKeyCode(std::optional<std::uint16_t> keyCode);
    bool capturesModifierKeys() const { return m_capturesModifierKeys; }
    void setCapturesModifierKeys(bool captures) { m_capturesModifierKeys = captures; }
    void setOnCapture(CaptureHandler handler) { m_onCapture = std::move(handler); }

    QSize sizeHint() const override { return {96, 24}; }

    // The name shown for a key: the desktop's name of the key ("Shift" for a modifier), else its code.
    static QString keyName(std::uint16_t keyCode);

protected:
    QString idleTitle() const override;
    QString recordingTitle() const override;
    void recordKey(const std::optional<platform::KeyTapEvent>& key) override;

private:
    void capture(std::optional<std::uint16_t> keyCode);

    std::optional<std::uint16_t> m_keyCode = 0;
    bool m_capturesModifierKeys = false;
    CaptureHandler m_onCapture;
};

} // namespace quayline
