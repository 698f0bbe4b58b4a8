#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {

// The privacy permissions the product asks for and the settings where the user grants them. The
// trust checks may be made from any thread.
class Permissions : public QObject {
    Q_OBJECT
public:
    ~Permissions() override = default;

    // Whether this process may read and drive other applications' windows.
    virtual bool isAccessibilityTrusted() const = 0;
    // Whether this process may capture images of the screen and of other applications' windows.
    virtual bool isScreenCaptureAllowed() const = 0;
    // Shows the system's prompt for the grant where there is one; the answer comes later, through the
    // checks above.
    virtual void requestAccessibility() = 0;
    virtual void requestScreenCapture() = 0;

    // Opens the desktop's settings at the page that stands for a settings pane identifier (such as
    // "com.apple.preference.security?Privacy_Microphone"); nothing where the desktop has no such page.
    virtual void openSettingsPane(const QString& paneIdentifier) = 0;
    // Whether that pane opens a page here: a button that would open nothing is not offered.
    virtual bool hasSettingsPane(const QString& paneIdentifier) const {
        Q_UNUSED(paneIdentifier);
        return true;
    }

    // Microphone capture: 0 not asked yet, 1 restricted, 2 denied, 3 allowed. The desktop has no such
    // grant, so input is always allowed unless a backend says otherwise.
    virtual int microphoneStatus() const { return 3; }
    // Asks where there is a prompt; `completion` gets the answer later, on the main thread.
    virtual void requestMicrophone(std::function<void(bool granted)> completion) {
        QMetaObject::invokeMethod(
            this, [completion = std::move(completion)] { completion(true); }, Qt::QueuedConnection);
    }

protected:
    Permissions() = default;
};

} // namespace platform
