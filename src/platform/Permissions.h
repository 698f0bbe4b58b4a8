#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The privacy permissions the product asks for and the settings where the user grants them.
class Permissions : public QObject {
    Q_OBJECT
public:
    ~Permissions() override = default;

    // Opens the desktop's settings at the page that stands for a settings pane identifier (such as
    // "com.apple.preference.security?Privacy_Microphone"); nothing where the desktop has no such page.
    virtual void openSettingsPane(const QString& paneIdentifier) = 0;

protected:
    Permissions() = default;
};

} // namespace platform
