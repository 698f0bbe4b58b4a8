#pragma once

#include <QString>

namespace platform {

// What the desktop will do with the application at the user's next login.
enum class LoginItemStatus { notRegistered, enabled };

// The application's login item: whether the desktop starts it when the user logs in. Main thread.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    virtual LoginItemStatus status() const = 0;
    // Makes the desktop start the application at login; false, with the reason in `error`, when it could not.
    virtual bool registerMainApplication(QString* error) = 0;
    // Stops the desktop starting it at login; false, with the reason in `error`, when it still would.
    virtual bool unregisterMainApplication(QString* error) = 0;

protected:
    LoginItems() = default;
};

} // namespace platform
