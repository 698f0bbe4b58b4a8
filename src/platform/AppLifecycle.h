#pragma once

#include <QObject>

namespace platform {

// The application's own lifecycle: accessory application, quit and reopen requests.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    ~AppLifecycle() override = default;

    // Makes the application an accessory: no taskbar entry except for the settings window.
    virtual void becomeAccessory() = 0;

Q_SIGNALS:
    void quitRequested();
    void reopenRequested();

protected:
    AppLifecycle() = default;
};

} // namespace platform
