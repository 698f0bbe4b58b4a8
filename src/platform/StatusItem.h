#pragma once

#include <QObject>

namespace platform {

// The menu-bar status item (a tray icon here); where no tray exists there is none.
class StatusItem : public QObject {
    Q_OBJECT
public:
    ~StatusItem() override = default;

    virtual bool isAvailable() const = 0;
    virtual bool isInstalled() const = 0;
    virtual void install() = 0;
    virtual void remove() = 0;

Q_SIGNALS:
    void clicked();

protected:
    StatusItem() = default;
};

} // namespace platform
