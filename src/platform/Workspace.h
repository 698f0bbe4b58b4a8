#pragma once

#include "platform/RunningApp.h"

#include <QList>
#include <QObject>

#include <optional>

namespace platform {

// Running applications and the frontmost one.
class Workspace : public QObject {
    Q_OBJECT
public:
    ~Workspace() override = default;

    virtual QList<RunningApp> runningApplications() const = 0;
    virtual std::optional<RunningApp> frontmostApplication() const = 0;

Q_SIGNALS:
    void applicationLaunched(const platform::RunningApp& app);
    void applicationTerminated(const platform::RunningApp& app);
    void frontmostApplicationChanged(const platform::RunningApp& app);

protected:
    Workspace() = default;
};

} // namespace platform
