#pragma once

#include <QPushButton>

#include <optional>

namespace platform {
class KeyTap;
struct KeyTapEvent;
} // namespace platform

namespace quayline {

// A push button that records keys while it has keyboard focus. While it records, the global shortcuts are
// paused, so the dock and the switcher let every key through to it; the pause ends when focus leaves, when
// the button is hidden and when it is destroyed, whichever comes first.
class KeyRecordingButton : public QPushButton {
    Q_OBJECT
public:
    explicit KeyRecordingButton(platform::KeyTap* keyTap, QWidget* parent = nullptr);
    ~KeyRecordingButton() override;

    bool isRecording() const { return m_recording; }
    // Takes keyboard focus, which starts recording.
    void beginRecording();
    // Gives keyboard focus back, which ends recording.
    void endRecording();
    void refreshTitle();

Q_SIGNALS:
    void recordingChanged(bool recording);
    // A key was refused; the system beep sounded.
    void refused();

protected:
    // The title while not recording.
    virtual QString idleTitle() const = 0;
    virtual QString recordingTitle() const = 0;
    // A key press while recording, as the desktop's key taps would see it; none for a key without a virtual
    // key code.
    virtual void recordKey(const std::optional<platform::KeyTapEvent>& key) = 0;
    void refuse();

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setRecording(bool recording);

    platform::KeyTap* m_keyTap;
    bool m_recording = false;
};

} // namespace quayline
