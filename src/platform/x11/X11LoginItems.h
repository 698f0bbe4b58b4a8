#pragma once

#include "platform/LoginItems.h"

#include <QString>

namespace platform::x11 {

// The login item as an XDG autostart entry: the desktop starts every entry of $XDG_CONFIG_HOME/autostart at login.
// Only a regular file of ours that is not marked Hidden counts: a link there may point anywhere, so it is never
// written through and reads as off.
class X11LoginItems : public LoginItems {
public:
    // `entryFile` is where the entry goes, `executable` the program it starts.
    X11LoginItems(QString entryFile, QString executable);

    LoginItemStatus status() const override;
    bool registerMainApplication(QString* error) override;
    bool unregisterMainApplication(QString* error) override;

    // The entry's text for `executable`.
    static QByteArray entryText(const QString& executable);

private:
    QString m_entryFile;
    QString m_executable;
};

} // namespace platform::x11
