#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Software updates: feed check, download, signature check. None is configured by default.
class Updater : public QObject {
    Q_OBJECT
public:
    ~Updater() override = default;

    // False (with a reason) when the updater cannot start, for example without a feed address.
    virtual bool start(QString* errorMessage) = 0;

protected:
    Updater() = default;
};

} // namespace platform
